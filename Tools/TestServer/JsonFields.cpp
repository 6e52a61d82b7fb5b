/*
 * Parses, reads and writes JSON without keeping any state. ParseJson limits the nesting before it
 * builds a value, the Read functions fetch fields from that value through FindField, and WriteJson
 * turns a value back into text. Strings are handled as raw UTF-8 bytes: case folding touches ASCII
 * letters only, while ClipUtf8 and Utf16Length look at the bit patterns of the bytes to find where
 * a character starts.
 */
#include "JsonFields.h"

#include <algorithm>
#include <cmath>

namespace
{
char LowerAscii(char C)
{
	return (C >= 'A' && C <= 'Z') ? static_cast<char>(C - 'A' + 'a') : C;
}

// Length in bytes of the UTF-8 sequence that starts with Lead, 0 when invalid.
size_t SequenceLength(unsigned char Lead)
{
	// The ranges leave out 0x80 to 0xbf, which only continue a sequence, 0xc0 and 0xc1, which
	// could only start overlong forms, and 0xf5 upwards, which would lie beyond U+10FFFF.
	if (Lead < 0x80)
	{
		return 1;
	}
	if (Lead >= 0xc2 && Lead <= 0xdf)
	{
		return 2;
	}
	if (Lead >= 0xe0 && Lead <= 0xef)
	{
		return 3;
	}
	return (Lead >= 0xf0 && Lead <= 0xf4) ? 4 : 0;
}

// Converts by cutting off the fraction, so 2.9 gives 2 and -2.9 gives -2. NaN and the infinities
// give Default rather than a bound.
int64_t SaturateToInteger(double Value, int64_t Default, int64_t Min, int64_t Max)
{
	if (!std::isfinite(Value))
	{
		return Default;
	}
	if (Value <= static_cast<double>(Min))
	{
		return Min;
	}
	// INT64_MAX rounds up to 2^63 as a double, so the comparison must include equality: casting
	// 2^63 to int64_t would be undefined.
	if (Value >= static_cast<double>(Max))
	{
		return Max;
	}
	return static_cast<int64_t>(Value);
}

bool IsWhite(char C)
{
	return C == ' ' || C == '\t' || C == '\n' || C == '\r' || C == '\f' || C == '\v';
}

constexpr size_t MaxJsonNesting = 512;

// Building, copying and writing a value recurse once per level, so deeper
// input would end the server by stack overflow.
bool IsNestedWithin(std::string_view Text, size_t MaxDepth)
{
	size_t Depth = 0;
	bool bInString = false;
	bool bEscaped = false;
	for (const char C : Text)
	{
		if (bInString)
		{
			// An escaped quote does not end the string. In "a\"[b" the bracket therefore still
			// counts as text and adds no depth.
			bInString = bEscaped || C != '"';
			bEscaped = !bEscaped && C == '\\';
		}
		else if (C == '"')
		{
			bInString = true;
		}
		else if (C == '[' || C == '{')
		{
			// Depth 512 still passes and the 513th open bracket fails. Bracket kinds are not
			// matched here, since the parser refuses a mismatch.
			if (++Depth > MaxDepth) return false;
		}
		else if ((C == ']' || C == '}') && Depth > 0)
		{
			// The check for Depth above 0 keeps a stray closing bracket from wrapping the unsigned
			// counter.
			--Depth;
		}
	}
	return true;
}
}

bool EqualsIgnoreCase(std::string_view A, std::string_view B)
{
	if (A.size() != B.size())
	{
		return false;
	}
	for (size_t Index = 0; Index < A.size(); ++Index)
	{
		if (LowerAscii(A[Index]) != LowerAscii(B[Index]))
		{
			return false;
		}
	}
	return true;
}

std::string ToLowerAscii(std::string_view Text)
{
	std::string Result(Text);
	for (char& C : Result)
	{
		C = LowerAscii(C);
	}
	return Result;
}

std::string TrimWhite(std::string_view Text)
{
	size_t Begin = 0;
	size_t End = Text.size();
	while (Begin < End && IsWhite(Text[Begin]))
	{
		++Begin;
	}
	while (End > Begin && IsWhite(Text[End - 1]))
	{
		--End;
	}
	return std::string(Text.substr(Begin, End - Begin));
}

const FJson* FindField(const FJson& Object, std::string_view Name)
{
	if (!Object.is_object())
	{
		return nullptr;
	}
	// An exact match wins over one that differs in case. Otherwise the first match in the object's
	// key order is taken. The pointer refers into Object and lasts only as long as that field
	// does.
	const auto Exact = Object.find(std::string(Name));
	if (Exact != Object.end())
	{
		return &*Exact;
	}
	for (auto It = Object.begin(); It != Object.end(); ++It)
	{
		if (EqualsIgnoreCase(It.key(), Name))
		{
			return &It.value();
		}
	}
	return nullptr;
}

std::string ReadString(const FJson& Object, std::string_view Name, std::string_view Default)
{
	const FJson* Field = FindField(Object, Name);
	return (Field && Field->is_string()) ? Field->get<std::string>() : std::string(Default);
}

int64_t ReadInteger(const FJson& Object, std::string_view Name, int64_t Default, int64_t Min, int64_t Max)
{
	const FJson* Field = FindField(Object, Name);
	if (!Field || !Field->is_number())
	{
		return Default;
	}
	if (Field->is_number_integer())
	{
		if (Field->is_number_unsigned())
		{
			const uint64_t Value = Field->get<uint64_t>();
			// Compared as unsigned before the cast, because a value above INT64_MAX would turn
			// negative and end up at Min.
			return Value > static_cast<uint64_t>(Max) ? Max : std::max(Min, static_cast<int64_t>(Value));
		}
		return std::clamp(Field->get<int64_t>(), Min, Max);
	}
	return SaturateToInteger(Field->get<double>(), Default, Min, Max);
}

std::string ReadIdText(const FJson& Object, std::string_view Name)
{
	const FJson* Field = FindField(Object, Name);
	if (!Field)
	{
		return {};
	}
	if (Field->is_string())
	{
		return Field->get<std::string>();
	}
	if (Field->is_number_float())
	{
		const double Value = Field->get<double>();
		// Whole floats lose their fraction, so 17.0 reads as "17" instead of "17.0", while 17.5
		// goes on to WriteJson. Below 1e15 the cast is exact and in range.
		if (std::isfinite(Value) && Value == std::floor(Value) && std::fabs(Value) < 1e15)
		{
			return std::to_string(static_cast<int64_t>(Value));
		}
	}
	return Field->is_number() ? WriteJson(*Field) : std::string();
}

std::string ClipUtf8(std::string_view Text, size_t MaxBytes)
{
	size_t End = std::min(Text.size(), MaxBytes);
	// Steps back while the first byte to be dropped continues a sequence. Clipping the two bytes
	// of "ü" to 1 gives an empty string, not half a character.
	while (End > 0 && End < Text.size() && (static_cast<unsigned char>(Text[End]) & 0xc0) == 0x80)
	{
		--End;
	}
	return std::string(Text.substr(0, End));
}

std::optional<FJson> ParseJson(std::string_view Text)
{
	if (!IsNestedWithin(Text, MaxJsonNesting))
	{
		return std::nullopt;
	}
	// With exceptions turned off, a syntax error comes back as a discarded value.
	FJson Value = FJson::parse(Text.begin(), Text.end(), nullptr, false);
	if (Value.is_discarded())
	{
		return std::nullopt;
	}
	return Value;
}

std::string WriteJson(const FJson& Value)
{
	return Value.dump(-1, ' ', false, FJson::error_handler_t::replace);
}

std::optional<size_t> Utf16Length(std::string_view Text)
{
	size_t Units = 0;
	for (size_t Index = 0; Index < Text.size();)
	{
		const unsigned char Lead = static_cast<unsigned char>(Text[Index]);
		const size_t Length = SequenceLength(Lead);
		if (Length == 0 || Index + Length > Text.size())
		{
			return std::nullopt;
		}
		// The mask keeps the payload bits of the lead byte: 0x1f for two bytes, 0x0f for three,
		// 0x07 for four. E2 82 AC starts with 2 and becomes 0x20AC, one unit.
		uint32_t Point = Length == 1 ? Lead : (Lead & (0x7f >> Length));
		for (size_t Next = 1; Next < Length; ++Next)
		{
			const unsigned char Byte = static_cast<unsigned char>(Text[Index + Next]);
			if ((Byte & 0xc0) != 0x80)
			{
				return std::nullopt;
			}
			Point = (Point << 6) | (Byte & 0x3f);
		}
		// Two-byte overlong forms need no test, as SequenceLength already refuses their lead
		// bytes.
		const bool bOverlong = (Length == 3 && Point < 0x800) || (Length == 4 && Point < 0x10000);
		if (bOverlong || Point > 0x10ffff || (Point >= 0xd800 && Point <= 0xdfff))
		{
			return std::nullopt;
		}
		// Points from 0x10000 up take a surrogate pair in UTF-16, hence two units.
		Units += Point >= 0x10000 ? 2 : 1;
		Index += Length;
	}
	return Units;
}
