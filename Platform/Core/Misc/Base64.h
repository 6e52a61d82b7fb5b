#pragma once
// Stand-in for the engine's Base64: the standard alphabet of RFC 4648 with "="
// padding and no line breaks. Decoding is strict: only the canonical text of
// some bytes is accepted (no blanks, no stray or missing padding, unused bits zero).

#include "Core/String.h"
#include "Core/Array.h"

struct FBase64
{
	static FString Encode(const TArray<uint8>& Bytes);
	// Encodes the text's UTF-8 bytes.
	static FString Encode(const FString& Text);
	// False for anything but canonical Base64; OutBytes is untouched then.
	static bool Decode(const FString& Text, TArray<uint8>& OutBytes);
};
