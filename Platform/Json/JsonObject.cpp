/*
 * Wraps plain values into JSON value nodes for storing, and reads fields back through the
 * conversions of the value class. Setters end in the field list's Set, which replaces an existing
 * field or appends a new one. Plain getters start from a default and call the matching TryGet,
 * whose result they ignore, so a missing or unsuitable field yields that default. The TryGet calls
 * look at the stored value through a raw pointer and share nothing for the lookup itself.
 */
#include "Json/JsonObject.h"

#include <cmath>
#include <limits>

void FJsonObject::SetField(FJsonFieldName Key, const TSharedPtr<FJsonValue>& Value)
{
	// Storing a null node instead of an empty pointer lets the readers below dereference a found
	// field's value.
	Values.Set(Key.View(), Value ? Value.Native() : std::make_shared<FJsonValueNull>());
}

void FJsonObject::SetStringField(FJsonFieldName Key, const FString& Value)
{
	Values.Set(Key.View(), std::make_shared<FJsonValueString>(Value));
}

void FJsonObject::SetNumberField(FJsonFieldName Key, double Value)
{
	Values.Set(Key.View(), std::make_shared<FJsonValueNumber>(Value));
}

void FJsonObject::SetBoolField(FJsonFieldName Key, bool bValue)
{
	Values.Set(Key.View(), std::make_shared<FJsonValueBoolean>(bValue));
}

void FJsonObject::SetObjectField(FJsonFieldName Key, const TSharedPtr<FJsonObject>& Value)
{
	// Without this check the field would be of object kind with no object behind it.
	if (!Value)
	{
		Values.Set(Key.View(), std::make_shared<FJsonValueNull>());
		return;
	}
	Values.Set(Key.View(), std::make_shared<FJsonValueObject>(Value));
}

void FJsonObject::SetArrayField(FJsonFieldName Key, const TArray<TSharedPtr<FJsonValue>>& Value)
{
	Values.Set(Key.View(), std::make_shared<FJsonValueArray>(Value));
}

FString FJsonObject::GetStringField(FJsonFieldName Key) const
{
	FString Out;
	TryGetStringField(Key, Out);
	return Out;
}

double FJsonObject::GetNumberField(FJsonFieldName Key) const
{
	double Out = 0;
	TryGetNumberField(Key, Out);
	return Out;
}

int32 FJsonObject::GetIntegerField(FJsonFieldName Key) const
{
	const double Number = GetNumberField(Key);
	// NaN compares false with both bounds, so it would otherwise reach the cast.
	if (std::isnan(Number))
	{
		return 0;
	}
	if (Number <= double(std::numeric_limits<int32>::min()))
	{
		return std::numeric_limits<int32>::min();
	}
	if (Number >= double(std::numeric_limits<int32>::max()))
	{
		return std::numeric_limits<int32>::max();
	}
	return int32(Number);
}

bool FJsonObject::GetBoolField(FJsonFieldName Key) const
{
	bool bOut = false;
	TryGetBoolField(Key, bOut);
	return bOut;
}

TSharedPtr<FJsonObject> FJsonObject::GetObjectField(FJsonFieldName Key) const
{
	TSharedPtr<FJsonObject> Out;
	TryGetObjectField(Key, Out);
	return Out;
}

TArray<TSharedPtr<FJsonValue>> FJsonObject::GetArrayField(FJsonFieldName Key) const
{
	TArray<TSharedPtr<FJsonValue>> Out;
	TryGetArrayField(Key, Out);
	return Out;
}

bool FJsonObject::TryGetStringField(FJsonFieldName Key, FString& Out) const
{
	const FJsonValue* Value = Values.FindRaw(Key);
	return Value && Value->TryGetString(Out);
}

bool FJsonObject::TryGetNumberField(FJsonFieldName Key, double& Out) const
{
	const FJsonValue* Value = Values.FindRaw(Key);
	return Value && Value->TryGetNumber(Out);
}

bool FJsonObject::TryGetNumberField(FJsonFieldName Key, int32& Out) const
{
	const FJsonValue* Value = Values.FindRaw(Key);
	return Value && Value->TryGetNumber(Out);
}

bool FJsonObject::TryGetNumberField(FJsonFieldName Key, int64& Out) const
{
	const FJsonValue* Value = Values.FindRaw(Key);
	return Value && Value->TryGetNumber(Out);
}

bool FJsonObject::TryGetNumberField(FJsonFieldName Key, uint32& Out) const
{
	const FJsonValue* Value = Values.FindRaw(Key);
	return Value && Value->TryGetNumber(Out);
}

bool FJsonObject::TryGetBoolField(FJsonFieldName Key, bool& Out) const
{
	const FJsonValue* Value = Values.FindRaw(Key);
	return Value && Value->TryGetBool(Out);
}

bool FJsonObject::TryGetObjectField(FJsonFieldName Key, TSharedPtr<FJsonObject>& Out) const
{
	const FJsonValue* Value = Values.FindRaw(Key);
	return Value && Value->TryGetObject(Out);
}

bool FJsonObject::TryGetArrayField(FJsonFieldName Key, TArray<TSharedPtr<FJsonValue>>& Out) const
{
	const FJsonValue* Value = Values.FindRaw(Key);
	return Value && Value->TryGetArray(Out);
}

// Reads each element with the text conversion, so ["a", true] gives "a" and "true", while ["a",
// null] fails as a whole. An empty array succeeds and empties Out.
bool FJsonObject::TryGetStringArrayField(FJsonFieldName Key, TArray<FString>& Out) const
{
	TArray<TSharedPtr<FJsonValue>> Elements;
	if (!TryGetArrayField(Key, Elements))
	{
		return false;
	}
	// Texts are gathered aside, so a failure at a later element leaves Out untouched.
	TArray<FString> Texts;
	Texts.Reserve(Elements.Num());
	for (const TSharedPtr<FJsonValue>& Element : Elements)
	{
		if (!Element->TryGetString(Texts.AddDefaulted_GetRef()))
		{
			return false;
		}
	}
	Out = std::move(Texts);
	return true;
}
