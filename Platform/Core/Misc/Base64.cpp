/*
 * Converts bytes to Base64 text and back. Both Encode overloads end in EncodeBytes, which turns
 * three bytes at a time into four characters. Decode looks each character up in a reverse table
 * built at compile time from the same alphabet, so the two directions cannot drift apart.
 */
#include "Core/Misc/Base64.h"

#include <array>

namespace
{
constexpr char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr uint8 NotInAlphabet = 0xFF;

constexpr std::array<uint8, 128> MakeReverse()
{
	std::array<uint8, 128> Table{};
	for (uint8& Entry : Table) Entry = NotInAlphabet;
	for (uint8 Index = 0; Index < 64; ++Index) Table[uint8(Alphabet[Index])] = Index;
	return Table;
}
constexpr std::array<uint8, 128> Reverse = MakeReverse();

FString EncodeBytes(const uint8* Bytes, size_t Count)
{
	FString Out;
	Out.Reserve(int32((Count + 2) / 3 * 4));
	for (size_t Index = 0; Index < Count; Index += 3)
	{
		const size_t Left = Count - Index;
		// Missing bytes count as zero bits. The single byte 0x4D gives the group 0x4D0000, sextets
		// 19 and 16, and so the text "TQ==".
		const uint32 Group = uint32(Bytes[Index]) << 16 | (Left > 1 ? uint32(Bytes[Index + 1]) << 8 : 0u)
			| (Left > 2 ? uint32(Bytes[Index + 2]) : 0u);
		Out.AppendChar(TCHAR(Alphabet[Group >> 18 & 63]));
		Out.AppendChar(TCHAR(Alphabet[Group >> 12 & 63]));
		Out.AppendChar(Left > 1 ? TCHAR(Alphabet[Group >> 6 & 63]) : u'=');
		Out.AppendChar(Left > 2 ? TCHAR(Alphabet[Group & 63]) : u'=');
	}
	return Out;
}

uint8 SextetOf(TCHAR C)
{
	// The range test must come before the lookup, because the table has only 128 entries and a
	// TCHAR can be larger.
	return C < 128 ? Reverse[C] : NotInAlphabet;
}
} // namespace

FString FBase64::Encode(const TArray<uint8>& Bytes)
{
	return EncodeBytes(Bytes.GetData(), size_t(Bytes.Num()));
}

FString FBase64::Encode(const FString& Text)
{
	const std::string Utf8 = Text.ToUtf8();
	return EncodeBytes(reinterpret_cast<const uint8*>(Utf8.data()), Utf8.size());
}

bool FBase64::Decode(const FString& Text, TArray<uint8>& OutBytes)
{
	const int32 Length = Text.Len();
	if (Length % 4 != 0) return false;
	int32 Padding = 0;
	// Reading Length - 2 is in range because a non-empty text has at least four characters here. A
	// "=" anywhere else reaches the loop and fails as not in the alphabet.
	if (Length > 0 && Text[Length - 1] == u'=') Padding = (Text[Length - 2] == u'=') ? 2 : 1;
	const int32 DataChars = Length - Padding;

	TArray<uint8> Bytes;
	Bytes.Reserve(Length / 4 * 3);
	uint32 Bits = 0;
	int32 BitCount = 0;
	for (int32 Index = 0; Index < DataChars; ++Index)
	{
		const uint8 Sextet = SextetOf(Text[Index]);
		if (Sextet == NotInAlphabet) return false;
		// At most 12 bits are pending at once, so the mask drops only bits already written out.
		Bits = (Bits << 6 | Sextet) & 0xFFFFFF;
		BitCount += 6;
		if (BitCount >= 8)
		{
			BitCount -= 8;
			Bytes.Add(uint8(Bits >> BitCount));
		}
	}
	// The bits left over after the last whole byte carry no data and must be zero.
	if ((Bits & ((1u << BitCount) - 1)) != 0) return false;
	// Assigned only after every check has passed, which keeps OutBytes untouched on failure.
	OutBytes = std::move(Bytes);
	return true;
}
