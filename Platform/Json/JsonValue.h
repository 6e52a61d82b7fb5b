#pragma once
// Stand-in for the engine's JSON values (null, bool, number, text, array,
// object), shared by reference count and never changed once made. A value
// handed out of a parsed document keeps that document alive.
//
// Conversions, used by the As... and TryGet... calls here and by every typed
// field getter of FJsonObject:
// - Text read: a text gives itself; a number gives its shortest decimal form
//   (17 gives "17", 2.5 gives "2.5", 1e300 gives "1e+300"); a bool gives "true"
//   or "false". Null, arrays, objects and non-finite numbers give the default.
// - Number read: a number gives itself; a bool gives 1 or 0; a text that is
//   exactly one JSON number ("2.5", "-1e3", no blanks) gives that number.
//   Everything else gives the default.
// - Integer read (int32, int64, uint32): the number read, truncated toward
//   zero; a TryGet refuses NaN, infinities and values outside the type.
// - Bool read: only true and false. Array and object reads: only those kinds.
// The As... calls give the empty default ("", 0, false, an empty array, null).

#include "Core/Array.h"
#include "Core/SharedPointer.h"
#include "Core/String.h"
#include "Json/JsonTypes.h"

#include <string_view>

class FJsonObject;

class FJsonValue
{
public:
	virtual ~FJsonValue() = default;
	FJsonValue(const FJsonValue&) = delete;
	FJsonValue& operator=(const FJsonValue&) = delete;

	const EJson Type;

	FString AsString() const;
	double AsNumber() const;
	bool AsBool() const;
	TArray<TSharedPtr<FJsonValue>> AsArray() const;
	TSharedPtr<FJsonObject> AsObject() const;

	bool TryGetString(FString& Out) const;
	bool TryGetNumber(double& Out) const;
	bool TryGetNumber(int32& Out) const;
	bool TryGetNumber(int64& Out) const;
	bool TryGetNumber(uint32& Out) const;
	bool TryGetBool(bool& Out) const;
	bool TryGetArray(TArray<TSharedPtr<FJsonValue>>& Out) const;
	bool TryGetObject(TSharedPtr<FJsonObject>& Out) const;
	bool IsNull() const { return Type == EJson::Null || Type == EJson::None; }
	// A text value's own units, not copied (valid while this value lives); false for every
	// other kind, whose text forms only TryGetString gives.
	bool TryGetStringView(std::u16string_view& Out) const
	{
		if (Type != EJson::String)
		{
			return false;
		}
		Out = StringView();
		return true;
	}

	// Reads that share nothing, for values read once in a hot loop: the pointers stay valid
	// while this value lives. An array's length (0 for other kinds) and its elements; an
	// object's own fields (null for other kinds).
	int32 ArrayNum() const { return Type == EJson::Array ? ElementCount() : 0; }
	const FJsonValue* ArrayAt(int32 Index) const { return Index >= 0 && Index < ArrayNum() ? ElementAt(Index) : nullptr; }
	const FJsonObject* ObjectView() const { return Type == EJson::Object ? ObjectPointer() : nullptr; }

protected:
	explicit FJsonValue(EJson InType) : Type(InType) {}

private:
	friend class FJsonPrinter;

	// What a kind holds; each kind overrides its own.
	virtual std::u16string_view StringView() const { return {}; }
	virtual double NumberValue() const { return 0; }
	virtual bool BoolValue() const { return false; }
	virtual int32 ElementCount() const { return 0; }
	virtual const FJsonValue* ElementAt(int32 /*Index*/) const { return nullptr; }
	virtual const FJsonObject* ObjectPointer() const { return nullptr; }
	// Shared handles for arrays and objects (they keep a parsed document alive).
	virtual TArray<TSharedPtr<FJsonValue>> ShareElements() const { return {}; }
	virtual TSharedPtr<FJsonObject> ShareObject() const { return nullptr; }
};

class FJsonValueString : public FJsonValue
{
public:
	explicit FJsonValueString(FString InValue) : FJsonValue(EJson::String), Value(std::move(InValue)) {}

private:
	FString Value;
	std::u16string_view StringView() const override { return Value.View(); }
};

class FJsonValueNumber : public FJsonValue
{
public:
	explicit FJsonValueNumber(double InValue) : FJsonValue(EJson::Number), Value(InValue) {}

private:
	double Value;
	double NumberValue() const override { return Value; }
};

class FJsonValueBoolean : public FJsonValue
{
public:
	explicit FJsonValueBoolean(bool bInValue) : FJsonValue(EJson::Boolean), bValue(bInValue) {}

private:
	bool bValue;
	bool BoolValue() const override { return bValue; }
};

class FJsonValueNull : public FJsonValue
{
public:
	FJsonValueNull() : FJsonValue(EJson::Null) {}
};

// Null elements are stored as JSON null.
class FJsonValueArray : public FJsonValue
{
public:
	explicit FJsonValueArray(TArray<TSharedPtr<FJsonValue>> InValue);

private:
	friend class FJsonAdopter;

	TArray<TSharedPtr<FJsonValue>> Value;
	int32 ElementCount() const override { return Value.Num(); }
	const FJsonValue* ElementAt(int32 Index) const override { return Value[Index].Get(); }
	TArray<TSharedPtr<FJsonValue>> ShareElements() const override { return Value; }
};

// A null object pointer is written as null and reads as no object.
class FJsonValueObject : public FJsonValue
{
public:
	explicit FJsonValueObject(TSharedPtr<FJsonObject> InValue) : FJsonValue(EJson::Object), Value(std::move(InValue)) {}

private:
	friend class FJsonAdopter;

	TSharedPtr<FJsonObject> Value;
	const FJsonObject* ObjectPointer() const override { return Value.Get(); }
	TSharedPtr<FJsonObject> ShareObject() const override { return Value; }
};
