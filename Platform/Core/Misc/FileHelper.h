#pragma once
// Stand-in for the engine's whole-file helpers. Text files are UTF-8: a leading
// byte-order mark is skipped when loading and never written; a file that is not
// valid UTF-8 does not load. Saving never creates folders and leaves no half file.

#include "Core/String.h"
#include "Core/Array.h"

struct FFileHelper
{
	// Both write UTF-8 without a byte-order mark; the engine's default form differs.
	enum class EEncodingOptions : uint8
	{
		AutoDetect,
		ForceUTF8WithoutBOM,
	};

	// Result stays untouched when the file cannot be read or is not UTF-8.
	static bool LoadFileToString(FString& Result, const TCHAR* Filename);
	static bool LoadFileToArray(TArray<uint8>& Result, const TCHAR* Filename);
	static bool SaveStringToFile(
		const FString& Text, const TCHAR* Filename, EEncodingOptions Encoding = EEncodingOptions::AutoDetect);
	static bool SaveArrayToFile(const TArray<uint8>& Bytes, const TCHAR* Filename);
};
