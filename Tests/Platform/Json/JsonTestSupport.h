/*
 * Wraps the serializer so that a test can parse or print in one expression. The parse helpers drop
 * the success flag: a refused text leaves the returned pointer null, which is what tests check.
 * Printing is condensed, so results compare as plain strings.
 */
#pragma once
// Small helpers shared by the JSON tests.

#include "Json/Json.h"

#include <string>

namespace JsonTest
{
inline TSharedPtr<FJsonValue> ParseUtf8(const std::string& Bytes)
{
	TSharedPtr<FJsonValue> Value;
	FJsonSerializer::Deserialize(TJsonReaderFactory<UTF8CHAR>::Create(Bytes), Value);
	return Value;
}

// Also null when the text is valid JSON whose root is not an object.
inline TSharedPtr<FJsonObject> ParseObject(const FString& Text)
{
	TSharedPtr<FJsonObject> Object;
	FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Text), Object);
	return Object;
}

inline FString Condensed(const TSharedPtr<FJsonValue>& Value)
{
	FString Out;
	FJsonSerializer::Serialize(Value, TJsonWriterFactory<TCHAR, TCondensedJsonPrintPolicy<TCHAR>>::Create(&Out));
	return Out;
}

inline FString Condensed(const TSharedPtr<FJsonObject>& Object)
{
	FString Out;
	FJsonSerializer::Serialize(Object, TJsonWriterFactory<TCHAR, TCondensedJsonPrintPolicy<TCHAR>>::Create(&Out));
	return Out;
}
}
