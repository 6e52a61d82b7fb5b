/*
 * Converts a JSON value to the type a caller asks for, switching on the stored kind. The As calls
 * give a default when conversion fails, while the TryGet calls report it. Integer reads go through
 * the double read first, so they accept numbers, booleans and numeric text alike.
 */
#include "Json/JsonValue.h"

#include "Json/JsonObject.h"
#include "Json/Private/JsonNumber.h"

#include <cmath>

FJsonValueArray::FJsonValueArray(TArray<TSharedPtr<FJsonValue>> InValue) : FJsonValue(EJson::Array), Value(std::move(InValue))
{
	// Empty pointers become JSON null nodes, so code walking the array can dereference its
	// elements.
	for (TSharedPtr<FJsonValue>& Element : Value)
	{
		if (!Element)
		{
			Element = MakeShared<FJsonValueNull>();
		}
	}
}

FString FJsonValue::AsString() const
{
	FString Out;
	TryGetString(Out);
	return Out;
}

double FJsonValue::AsNumber() const
{
	double Out = 0;
	TryGetNumber(Out);
	return Out;
}

bool FJsonValue::AsBool() const
{
	bool bOut = false;
	TryGetBool(bOut);
	return bOut;
}

TArray<TSharedPtr<FJsonValue>> FJsonValue::AsArray() const
{
	return Type == EJson::Array ? ShareElements() : TArray<TSharedPtr<FJsonValue>>();
}

TSharedPtr<FJsonObject> FJsonValue::AsObject() const
{
	return Type == EJson::Object ? ShareObject() : nullptr;
}

bool FJsonValue::TryGetString(FString& Out) const
{
	switch (Type)
	{
	case EJson::String: Out = FString(StringView()); return true;
	case EJson::Number:
	{
		const double Number = NumberValue();
		// JSON has no notation for infinity or NaN, so such a number has no text form and Out
		// stays as it was.
		if (!std::isfinite(Number))
		{
			return false;
		}
		Out = FString(JsonNumber::ToText(Number));
		return true;
	}
	case EJson::Boolean: Out = BoolValue() ? FString(TEXT("true")) : FString(TEXT("false")); return true;
	default: return false;
	}
}

bool FJsonValue::TryGetNumber(double& Out) const
{
	switch (Type)
	{
	case EJson::Number: Out = NumberValue(); return true;
	case EJson::Boolean: Out = BoolValue() ? 1.0 : 0.0; return true;
	case EJson::String: return JsonNumber::FromText(StringView(), Out);
	default: return false;
	}
}

bool FJsonValue::TryGetNumber(int32& Out) const
{
	double Number = 0;
	return TryGetNumber(Number) && JsonNumber::ToInteger(Number, Out);
}

// The value passes through a double, so integers beyond 2^53 are exact only where a double can
// hold them.
bool FJsonValue::TryGetNumber(int64& Out) const
{
	double Number = 0;
	return TryGetNumber(Number) && JsonNumber::ToInteger(Number, Out);
}

bool FJsonValue::TryGetNumber(uint32& Out) const
{
	double Number = 0;
	return TryGetNumber(Number) && JsonNumber::ToInteger(Number, Out);
}

// Takes booleans only: the number 1 and the text "true" both fail, although a number read accepts
// true as 1.
bool FJsonValue::TryGetBool(bool& Out) const
{
	if (Type != EJson::Boolean)
	{
		return false;
	}
	Out = BoolValue();
	return true;
}

bool FJsonValue::TryGetArray(TArray<TSharedPtr<FJsonValue>>& Out) const
{
	if (Type != EJson::Array)
	{
		return false;
	}
	Out = ShareElements();
	return true;
}

bool FJsonValue::TryGetObject(TSharedPtr<FJsonObject>& Out) const
{
	TSharedPtr<FJsonObject> Object = AsObject();
	// Covers both another kind and an object value that yields no object.
	if (!Object)
	{
		return false;
	}
	Out = std::move(Object);
	return true;
}
