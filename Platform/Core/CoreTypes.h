#pragma once
// Stand-in for the engine's basic types: fixed-size integers, the UTF-16
// character type and the TEXT literal. Checks abort with a message instead of
// breaking into a debugger.

#include <cstddef>
#include <cstdint>

using int8 = std::int8_t;
using int16 = std::int16_t;
using int32 = std::int32_t;
using int64 = std::int64_t;
using uint8 = std::uint8_t;
using uint16 = std::uint16_t;
using uint32 = std::uint32_t;
using uint64 = std::uint64_t;

// One UTF-16 code unit; FString is a sequence of them.
using TCHAR = char16_t;
using UTF8CHAR = char;

#define VELMORA_TEXT_PASTE(x) u##x
#define TEXT(x) VELMORA_TEXT_PASTE(x)

#define INDEX_NONE (-1)

[[noreturn]] void VelmoraCheckFailed(const char* Expression, const char* File, int Line);

#define check(expr) ((expr) ? (void)0 : VelmoraCheckFailed(#expr, __FILE__, __LINE__))
#define checkNoEntry() VelmoraCheckFailed("unreachable", __FILE__, __LINE__)

enum class ESearchCase : uint8
{
	CaseSensitive,
	IgnoreCase,
};

enum class ESearchDir : uint8
{
	FromStart,
	FromEnd,
};
