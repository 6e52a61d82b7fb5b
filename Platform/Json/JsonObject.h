#pragma once
// Stand-in for the engine's JSON object: fields in insertion order, found
// ignoring case; setting a field that exists in another letter case replaces
// it in place (the new spelling is kept). Getters never fail: a missing or
// mistyped field gives the default (or false for a TryGet, leaving Out as it
// was), with the value conversions written at the top of JsonValue.h (a text
// read of 17 gives "17", a number read of true gives 1 and of "2.5" gives 2.5).
//
// Objects are shared, never copied. An object handed out of a parsed document
// keeps the whole document alive and can be changed like any other. A value
// set into a parsed object that is, or through new arrays and objects holds, a
// part of the same document is linked into the document instead of holding it
// (the new arrays and objects on the way are copied), so a document never keeps
// itself alive; a value changed to hold a part of a document after it was set
// into that document does keep it alive. Reading one object from several
// threads is fine while nobody changes it.

#include "Core/Array.h"
#include "Core/SharedPointer.h"
#include "Core/String.h"
#include "Json/JsonFieldList.h"
#include "Json/JsonFieldName.h"
#include "Json/JsonTypes.h"
#include "Json/JsonValue.h"

class FJsonObject
{
public:
	FJsonObject() = default;
	FJsonObject(const FJsonObject&) = delete;
	FJsonObject& operator=(const FJsonObject&) = delete;

	FJsonFieldList Values;

	bool HasField(FJsonFieldName Key) const { return Values.Contains(Key); }
	template <EJson Kind>
	bool HasTypedField(FJsonFieldName Key) const
	{
		const FJsonValue* Value = Values.FindRaw(Key);
		return Value && Value->Type == Kind;
	}
	// The field's value, or null when it is missing (GetField: also when it is of another kind;
	// EJson::None takes any kind).
	TSharedPtr<FJsonValue> TryGetField(FJsonFieldName Key) const { return Values.Find(Key); }
	template <EJson Kind>
	TSharedPtr<FJsonValue> GetField(FJsonFieldName Key) const
	{
		return (Kind == EJson::None || HasTypedField<Kind>(Key)) ? Values.Find(Key) : nullptr;
	}

	// The field's value without sharing it (null when missing): valid while the field is unchanged.
	const FJsonValue* FindField(FJsonFieldName Key) const { return Values.FindRaw(Key); }

	// A null value is stored as JSON null.
	void SetField(FJsonFieldName Key, const TSharedPtr<FJsonValue>& Value);
	void SetStringField(FJsonFieldName Key, const FString& Value);
	void SetNumberField(FJsonFieldName Key, double Value);
	void SetBoolField(FJsonFieldName Key, bool bValue);
	void SetObjectField(FJsonFieldName Key, const TSharedPtr<FJsonObject>& Value);
	void SetArrayField(FJsonFieldName Key, const TArray<TSharedPtr<FJsonValue>>& Value);
	void RemoveField(FJsonFieldName Key) { Values.Remove(Key.View()); }

	FString GetStringField(FJsonFieldName Key) const;
	double GetNumberField(FJsonFieldName Key) const;
	// Saturating: NaN reads as 0, values beyond int32 as its bounds.
	int32 GetIntegerField(FJsonFieldName Key) const;
	bool GetBoolField(FJsonFieldName Key) const;
	TSharedPtr<FJsonObject> GetObjectField(FJsonFieldName Key) const;
	TArray<TSharedPtr<FJsonValue>> GetArrayField(FJsonFieldName Key) const;

	bool TryGetStringField(FJsonFieldName Key, FString& Out) const;
	bool TryGetNumberField(FJsonFieldName Key, double& Out) const;
	bool TryGetNumberField(FJsonFieldName Key, int32& Out) const;
	bool TryGetNumberField(FJsonFieldName Key, int64& Out) const;
	bool TryGetNumberField(FJsonFieldName Key, uint32& Out) const;
	bool TryGetBoolField(FJsonFieldName Key, bool& Out) const;
	bool TryGetObjectField(FJsonFieldName Key, TSharedPtr<FJsonObject>& Out) const;
	bool TryGetArrayField(FJsonFieldName Key, TArray<TSharedPtr<FJsonValue>>& Out) const;
	// Every element read as text; false (Out unchanged) when the field is no array
	// or an element has no text form.
	bool TryGetStringArrayField(FJsonFieldName Key, TArray<FString>& Out) const;

private:
	friend class FJsonArenaObject;

	explicit FJsonObject(FJsonArena* Arena) : Values(Arena) {}
};
