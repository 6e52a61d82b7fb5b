#pragma once
// Stand-in for the engine's JSON serializer: text to values through a reader,
// values to text through a writer. Deserialize fails (false, Out unchanged)
// for anything but exactly one JSON value of the asked kind, for invalid
// UTF-8 and for nesting deeper than 512 arrays and objects. A repeated key
// keeps its first position and takes the last value. Numbers beyond the double
// range read as plus or minus infinity. Serialize fails for a null input and
// for nesting deeper than 512, and then writes nothing.

#include "Core/Array.h"
#include "Core/SharedPointer.h"
#include "Json/JsonObject.h"
#include "Json/JsonReader.h"
#include "Json/JsonValue.h"
#include "Json/JsonWriter.h"

#include <memory>
#include <string_view>

class FJsonSerializer
{
public:
	template <typename CharType>
	static bool Deserialize(const TSharedRef<TJsonReader<CharType>>& Reader, TSharedPtr<FJsonValue>& Out)
	{
		return ReadValue(Reader->View(), Out);
	}

	template <typename CharType>
	static bool Deserialize(const TSharedRef<TJsonReader<CharType>>& Reader, TSharedPtr<FJsonObject>& Out)
	{
		TSharedPtr<FJsonValue> Root;
		return ReadValue(Reader->View(), Root) && Root->TryGetObject(Out);
	}

	template <typename CharType>
	static bool Deserialize(const TSharedRef<TJsonReader<CharType>>& Reader, TArray<TSharedPtr<FJsonValue>>& Out)
	{
		TSharedPtr<FJsonValue> Root;
		return ReadValue(Reader->View(), Root) && Root->TryGetArray(Out);
	}

	template <typename CharType, typename PrintPolicy>
	static bool Serialize(const TSharedPtr<FJsonObject>& Object, const TSharedRef<TJsonWriter<CharType, PrintPolicy>>& Writer)
	{
		return Object && Writer->Write(*Object);
	}

	template <typename CharType, typename PrintPolicy>
	static bool Serialize(const TSharedPtr<FJsonValue>& Value, const TSharedRef<TJsonWriter<CharType, PrintPolicy>>& Writer)
	{
		return Value && Writer->Write(*Value);
	}

	template <typename CharType, typename PrintPolicy>
	static bool Serialize(
		const TArray<TSharedPtr<FJsonValue>>& Elements, const TSharedRef<TJsonWriter<CharType, PrintPolicy>>& Writer)
	{
		return Writer->Write(Elements);
	}

private:
	static bool ReadValue(std::u16string_view Text, TSharedPtr<FJsonValue>& Out);
	static bool ReadValue(std::string_view Utf8, TSharedPtr<FJsonValue>& Out);
};
