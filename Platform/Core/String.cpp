/*
 * Implements a UTF-16 string with UTF-8 conversion, searching, slicing, number parsing and printf
 * formatting. Text from outside is decoded on construction and encoded again by ToUtf8, with
 * U+FFFD standing in for what cannot be converted. Comparison, prefix, suffix and substring tests
 * meet in RangeEquals, and the slicing methods meet in Mid, which does the clamping. PrintfImpl
 * works on UTF-8 and rebuilds each format specifier for snprintf from typed arguments. Lengths and
 * positions count UTF-16 units, so a character outside the basic plane takes two.
 */
#include "Core/String.h"

#include "Core/Array.h"
#include "Core/Utf8.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ostream>

namespace
{
constexpr char32_t ReplacementChar = 0xFFFD;

// The lead byte tells the length and each following byte carries six bits: 0x20AC becomes E2 82
// AC.
void AppendUtf8(std::string& Out, char32_t Code)
{
	if (Code < 0x80)
	{
		Out.push_back(char(Code));
	}
	else if (Code < 0x800)
	{
		Out.push_back(char(0xC0 | (Code >> 6)));
		Out.push_back(char(0x80 | (Code & 0x3F)));
	}
	else if (Code < 0x10000)
	{
		Out.push_back(char(0xE0 | (Code >> 12)));
		Out.push_back(char(0x80 | ((Code >> 6) & 0x3F)));
		Out.push_back(char(0x80 | (Code & 0x3F)));
	}
	else
	{
		Out.push_back(char(0xF0 | (Code >> 18)));
		Out.push_back(char(0x80 | ((Code >> 12) & 0x3F)));
		Out.push_back(char(0x80 | ((Code >> 6) & 0x3F)));
		Out.push_back(char(0x80 | (Code & 0x3F)));
	}
}

void AppendUtf16(std::u16string& Out, char32_t Code)
{
	if (Code < 0x10000)
	{
		Out.push_back(char16_t(Code));
	}
	else
	{
		// The remaining 20 bits are split in halves: 0x1F600 leaves 0xF600, which gives 0xD83D and
		// 0xDE00.
		Code -= 0x10000;
		Out.push_back(char16_t(0xD800 + (Code >> 10)));
		Out.push_back(char16_t(0xDC00 + (Code & 0x3FF)));
	}
}

// Appends to Out. In strict mode a bad sequence stops the decoding with the text before it already
// in Out, so a caller that must not show partial text passes a temporary.
bool DecodeUtf8Into(std::string_view Text, std::u16string& Out, bool bStrict)
{
	// Well-formed UTF-8 needs at most one UTF-16 unit per byte, so one reservation is enough for
	// it.
	Out.reserve(Text.size());
	const char* P = Text.data();
	const char* const End = P + Text.size();
	while (P != End)
	{
		if (static_cast<unsigned char>(*P) < 0x80)
		{
			Out.push_back(char16_t(*P++));
			continue;
		}
		char32_t Code = 0;
		int32 Count = 0;
		// P advances by Count on failure too, so the loop relies on Decode to set it above zero in
		// both cases.
		if (!FUtf8::Decode(P, End, Code, Count))
		{
			if (bStrict) return false;
			Code = ReplacementChar;
		}
		P += Count;
		AppendUtf16(Out, Code);
	}
	return true;
}

// FChar::ToLower, with the ASCII range folded in line: most compared texts are keys and names.
TCHAR Folded(TCHAR C)
{
	if (C < 0x80) return (C >= u'A' && C <= u'Z') ? TCHAR(C + 32) : C;
	return FChar::ToLower(C);
}

// The first unit that still differs after folding decides; if there is none, the shorter text
// comes first. "abc" against "ABD" gives -1 because c is below d. The order follows code unit
// values, not a language's alphabet.
int32 FoldedCompare(std::u16string_view A, std::u16string_view B)
{
	const size_t Count = std::min(A.size(), B.size());
	for (size_t Index = 0; Index < Count; ++Index)
	{
		if (A[Index] == B[Index]) continue;
		const TCHAR X = Folded(A[Index]);
		const TCHAR Y = Folded(B[Index]);
		if (X != Y) return X < Y ? -1 : 1;
	}
	return A.size() == B.size() ? 0 : (A.size() < B.size() ? -1 : 1);
}

std::u16string_view TextView(const TCHAR* Text)
{
	// A null pointer counts as empty text, since building a view from null is undefined.
	return Text ? std::u16string_view(Text) : std::u16string_view();
}

bool RangeEquals(std::u16string_view A, std::u16string_view B, ESearchCase Case)
{
	// Folding maps one unit to one unit, so texts of different length can never be equal and the
	// scan can be skipped.
	if (A.size() != B.size()) return false;
	if (Case == ESearchCase::CaseSensitive) return A == B;
	return FoldedCompare(A, B) == 0;
}

// Widths and precisions beyond this are taken as this: a format or an
// argument cannot make one field take unbounded memory.
constexpr int64 MaxPrintfField = 4096;

int BoundedField(int64 Value)
{
	return int(std::clamp<int64>(Value, 0, MaxPrintfField));
}

// The digits at Cursor as a bounded number; Default when there are none.
int ReadField(const std::string& Fmt, size_t& Cursor, int Default)
{
	int64 Value = -1;
	while (Cursor < Fmt.size() && std::isdigit(static_cast<unsigned char>(Fmt[Cursor])))
	{
		// Clamping after each digit keeps the product from overflowing however long the number is:
		// "99999" goes 9, 99, 999, 4096, 4096. The starting -1 tells "no digits" from a written 0.
		Value = std::min<int64>((Value < 0 ? 0 : Value) * 10 + (Fmt[Cursor++] - '0'), MaxPrintfField);
	}
	return Value < 0 ? Default : int(Value);
}

std::string NarrowFormat(const TCHAR* Format)
{
	return FString(Format).ToUtf8();
}

uint64 AsUnsigned(const FString::FPrintfArg& Arg)
{
	using EKind = FString::FPrintfArg::EKind;
	switch (Arg.Kind)
	{
	case EKind::Signed:
		// A negative value is cut to the size it was passed with, so a four-byte -1 prints as
		// ffffffff with %x and not as sixteen digits.
		switch (Arg.Size)
		{
		case 1: return uint8(Arg.Signed);
		case 2: return uint16(Arg.Signed);
		case 4: return uint32(Arg.Signed);
		default: return uint64(Arg.Signed);
		}
	case EKind::Unsigned: return Arg.Unsigned;
	case EKind::Double:
		// The limit is 2^64. Converting a double outside the target's range is undefined, so such
		// values, negatives and NaN become 0.
		return std::isfinite(Arg.Double) && Arg.Double >= 0 && Arg.Double < 18446744073709551616.0 ? uint64(Arg.Double) : 0;
	case EKind::Pointer: return uint64(reinterpret_cast<uintptr_t>(Arg.Pointer));
	default: return 0;
	}
}

int64 AsSigned(const FString::FPrintfArg& Arg)
{
	using EKind = FString::FPrintfArg::EKind;
	switch (Arg.Kind)
	{
	case EKind::Signed: return Arg.Signed;
	case EKind::Unsigned: return int64(Arg.Unsigned);
	case EKind::Double:
		if (!std::isfinite(Arg.Double)) return 0;
		// As a double this literal rounds up to 2^63, so the test catches the first value that no
		// longer fits in int64.
		if (Arg.Double >= 9223372036854775807.0) return INT64_MAX;
		if (Arg.Double <= -9223372036854775808.0) return INT64_MIN;
		return int64(Arg.Double);
	default: return 0;
	}
}

double AsDouble(const FString::FPrintfArg& Arg)
{
	using EKind = FString::FPrintfArg::EKind;
	switch (Arg.Kind)
	{
	case EKind::Signed: return double(Arg.Signed);
	case EKind::Unsigned: return double(Arg.Unsigned);
	case EKind::Double: return Arg.Double;
	default: return 0;
	}
}

// Lets %s take a number as well as text. A pointer argument is not followed; it prints as
// "(null)".
std::string AsText(const FString::FPrintfArg& Arg)
{
	using EKind = FString::FPrintfArg::EKind;
	switch (Arg.Kind)
	{
	case EKind::Text: return Arg.Text;
	case EKind::Signed: return std::to_string(Arg.Signed);
	case EKind::Unsigned: return std::to_string(Arg.Unsigned);
	case EKind::Double: return FString::SanitizeFloat(Arg.Double).ToUtf8();
	default: return "(null)";
	}
}

template <typename ValueType>
void AppendFormatted(std::string& Out, const std::string& Spec, ValueType Value)
{
	char Buffer[512];
	// snprintf returns the full length even when it had to cut. With a width of 600 it returns
	// 600, which does not fit, so a second pass writes into 601 bytes, one of them for the
	// terminator. The type of Value must match the conversion in Spec.
	const int Written = std::snprintf(Buffer, sizeof(Buffer), Spec.c_str(), Value);
	if (Written < 0) return;
	if (size_t(Written) < sizeof(Buffer))
	{
		Out.append(Buffer, size_t(Written));
		return;
	}
	std::string Large(size_t(Written) + 1, '\0');
	std::snprintf(Large.data(), Large.size(), Spec.c_str(), Value);
	Out.append(Large.data(), size_t(Written));
}

// %s pads and cuts in UTF-16 code units, as the engine counts characters.
void AppendText(std::string& Out, const std::string& Utf8, bool bLeft, int Width, int Precision)
{
	FString Text(Utf8);
	// The cut comes before the padding: "abcdef" with width 5 and precision 3 becomes "abc" and
	// two spaces. A negative precision means no cut.
	if (Precision >= 0 && Text.Len() > Precision) Text = Text.Left(Precision);
	const int Pad = Width > Text.Len() ? Width - Text.Len() : 0;
	if (!bLeft) Out.append(size_t(Pad), ' ');
	Out += Text.ToUtf8();
	if (bLeft) Out.append(size_t(Pad), ' ');
}
} // namespace

FString::FString(const TCHAR* Text)
{
	if (Text) Data = Text;
}

FString::FString(const TCHAR* Text, int32 Count)
{
	if (Text && Count > 0) Data.assign(Text, size_t(Count));
}

FString::FString(const char* Utf8)
{
	if (Utf8) DecodeUtf8Into(Utf8, Data, false);
}

FString::FString(const std::string& Utf8)
{
	DecodeUtf8Into(Utf8, Data, false);
}

bool FString::FromUtf8(std::string_view Utf8, FString& Out)
{
	// Decoding into a temporary leaves Out as it was when the input is malformed.
	std::u16string Decoded;
	if (!DecodeUtf8Into(Utf8, Decoded, true)) return false;
	Out.Data = std::move(Decoded);
	return true;
}

std::string FString::ToUtf8() const
{
	std::string Out;
	Out.reserve(Data.size());
	for (size_t Index = 0; Index < Data.size(); ++Index)
	{
		const char16_t Unit = Data[Index];
		if (Unit < 0x80)
		{
			Out.push_back(char(Unit));
		}
		else if (FChar::IsHighSurrogate(Unit) && Index + 1 < Data.size() && FChar::IsLowSurrogate(Data[Index + 1]))
		{
			const char32_t Code = 0x10000 + ((char32_t(Unit) - 0xD800) << 10) + (char32_t(Data[Index + 1]) - 0xDC00);
			AppendUtf8(Out, Code);
			++Index;
		}
		else if (FChar::IsHighSurrogate(Unit) || FChar::IsLowSurrogate(Unit))
		{
			// Half a surrogate pair has no valid UTF-8 form.
			AppendUtf8(Out, ReplacementChar);
		}
		else
		{
			AppendUtf8(Out, Unit);
		}
	}
	return Out;
}

TCHAR& FString::operator[](int32 Index)
{
	check(IsValidIndex(Index));
	return Data[size_t(Index)];
}

const TCHAR& FString::operator[](int32 Index) const
{
	check(IsValidIndex(Index));
	return Data[size_t(Index)];
}

FString& FString::AppendInt(int64 Value)
{
	return Append(FromInt(Value));
}

int32 FString::Compare(const FString& Other, ESearchCase Case) const
{
	if (Case == ESearchCase::IgnoreCase) return FoldedCompare(Data, Other.Data);
	// The library promises just the sign of the result; this narrows it to -1, 0 or 1, as
	// FoldedCompare returns.
	const int Result = Data.compare(Other.Data);
	return Result == 0 ? 0 : (Result < 0 ? -1 : 1);
}

bool FString::Equals(const FString& Other, ESearchCase Case) const
{
	return RangeEquals(Data, Other.Data, Case);
}

bool FString::Equals(const TCHAR* Other, ESearchCase Case) const
{
	return RangeEquals(Data, TextView(Other), Case);
}

// Tries each start position in turn, forwards or backwards, and returns the first hit. An empty
// Sub matches at the first position tried, so a plain forward search returns 0 and a backward one
// returns the length.
int32 FString::Find(const FString& Sub, ESearchCase Case, ESearchDir Dir, int32 StartPosition) const
{
	const int32 SubLen = Sub.Len();
	const int32 Length = Len();
	// This also keeps Length - SubLen from going negative in the backward search.
	if (SubLen > Length) return INDEX_NONE;
	const std::u16string_view Whole(Data);
	if (Dir == ESearchDir::FromStart)
	{
		const int32 First = StartPosition == INDEX_NONE ? 0 : std::max(0, StartPosition);
		for (int32 Index = First; Index + SubLen <= Length; ++Index)
		{
			if (RangeEquals(Whole.substr(size_t(Index), size_t(SubLen)), Sub.Data, Case)) return Index;
		}
		return INDEX_NONE;
	}
	int32 Last = Length - SubLen;
	// Searching backwards, a match must end at or before StartPosition. For "/" in "a/b/c" with
	// position 3, Last is min(4, 2) = 2, so the slash at 3 is passed over and the result is 1.
	if (StartPosition != INDEX_NONE) Last = std::min(Last, StartPosition - SubLen);
	for (int32 Index = Last; Index >= 0; --Index)
	{
		if (RangeEquals(Whole.substr(size_t(Index), size_t(SubLen)), Sub.Data, Case)) return Index;
	}
	return INDEX_NONE;
}

namespace
{
bool HasPrefix(std::u16string_view Whole, std::u16string_view Prefix, ESearchCase Case)
{
	return Prefix.size() <= Whole.size() && RangeEquals(Whole.substr(0, Prefix.size()), Prefix, Case);
}

bool HasSuffix(std::u16string_view Whole, std::u16string_view Suffix, ESearchCase Case)
{
	// The size test must come first: the sizes are unsigned, and the subtraction would wrap for a
	// suffix longer than the text.
	return Suffix.size() <= Whole.size() && RangeEquals(Whole.substr(Whole.size() - Suffix.size()), Suffix, Case);
}
} // namespace

bool FString::StartsWith(const FString& Prefix, ESearchCase Case) const
{
	return HasPrefix(Data, Prefix.Data, Case);
}

bool FString::StartsWith(const TCHAR* Prefix, ESearchCase Case) const
{
	return HasPrefix(Data, TextView(Prefix), Case);
}

bool FString::EndsWith(const FString& Suffix, ESearchCase Case) const
{
	return HasSuffix(Data, Suffix.Data, Case);
}

bool FString::EndsWith(const TCHAR* Suffix, ESearchCase Case) const
{
	return HasSuffix(Data, TextView(Suffix), Case);
}

bool FString::FindChar(TCHAR C, int32& OutIndex) const
{
	const size_t Pos = Data.find(C);
	OutIndex = Pos == std::u16string::npos ? INDEX_NONE : int32(Pos);
	return OutIndex != INDEX_NONE;
}

bool FString::FindLastChar(TCHAR C, int32& OutIndex) const
{
	const size_t Pos = Data.rfind(C);
	OutIndex = Pos == std::u16string::npos ? INDEX_NONE : int32(Pos);
	return OutIndex != INDEX_NONE;
}

bool FString::Split(const FString& Delimiter, FString* OutLeft, FString* OutRight, ESearchCase Case, ESearchDir Dir) const
{
	// The direction picks the delimiter: "a=b=c" splits at "=" into "a" and "b=c" from the start,
	// or "a=b" and "c" from the end. Without a hit the outputs stay untouched.
	const int32 Index = Find(Delimiter, Case, Dir);
	if (Index == INDEX_NONE) return false;
	if (OutLeft) *OutLeft = Left(Index);
	if (OutRight) *OutRight = Mid(Index + Delimiter.Len());
	return true;
}

FString FString::Left(int32 Count) const
{
	return Mid(0, Count);
}

FString FString::LeftChop(int32 Count) const
{
	// A Count above the length makes the argument negative, which Mid treats as 0, so the result
	// is empty.
	return Left(Len() - std::max(0, Count));
}

FString FString::Right(int32 Count) const
{
	const int32 Keep = std::clamp(Count, 0, Len());
	return Mid(Len() - Keep, Keep);
}

FString FString::RightChop(int32 Count) const
{
	return Mid(std::max(0, Count));
}

FString FString::Mid(int32 Start, int32 Count) const
{
	// Both ends are worked out in 64 bits, so that Start plus a very large Count cannot overflow.
	// A negative Start uses up part of Count before the text begins: Mid(-2, 5) ends at 3 and
	// returns the first three units.
	const int64 First = std::clamp<int64>(Start, 0, Len());
	const int64 Last = std::clamp<int64>(int64(Start) + std::max(0, Count), First, Len());
	return FString(Data.substr(size_t(First), size_t(Last - First)));
}

FString FString::TrimStart() const
{
	int32 First = 0;
	while (First < Len() && FChar::IsWhitespace(Data[size_t(First)])) ++First;
	return Mid(First);
}

FString FString::TrimEnd() const
{
	int32 Last = Len();
	while (Last > 0 && FChar::IsWhitespace(Data[size_t(Last - 1)])) --Last;
	return Left(Last);
}

FString FString::TrimStartAndEnd() const
{
	return TrimStart().TrimEnd();
}

FString FString::ToUpper() const
{
	FString Out(*this);
	for (TCHAR& C : Out.Data) C = FChar::ToUpper(C);
	return Out;
}

FString FString::ToLower() const
{
	FString Out(*this);
	for (TCHAR& C : Out.Data) C = FChar::ToLower(C);
	return Out;
}

FString FString::Replace(const FString& From, const FString& To, ESearchCase Case) const
{
	FString Out(*this);
	Out.ReplaceInline(From, To, Case);
	return Out;
}

int32 FString::ReplaceInline(const FString& From, const FString& To, ESearchCase Case)
{
	// An empty From would match at the same position forever, and the loop below would not end.
	if (From.IsEmpty()) return 0;
	FString Out;
	int32 Count = 0;
	int32 Pos = 0;
	while (true)
	{
		const int32 Hit = Find(From, Case, ESearchDir::FromStart, Pos);
		if (Hit == INDEX_NONE) break;
		Out.Data.append(Data, size_t(Pos), size_t(Hit - Pos));
		Out.Data += To.Data;
		// The search goes on after the match in the old text, so inserted text is not searched
		// again. Replacing "aa" by "b" in "aaa" gives "ba" and a count of 1.
		Pos = Hit + From.Len();
		++Count;
	}
	if (Count > 0)
	{
		// The rest after the last match still has to be copied. Without a match Data is left
		// alone.
		Out.Data.append(Data, size_t(Pos), std::u16string::npos);
		Data = std::move(Out.Data);
	}
	return Count;
}

int32 FString::ParseIntoArray(TArray<FString>& Out, const FString& Delimiter, bool bCullEmpty) const
{
	Out.Reset();
	if (Delimiter.IsEmpty())
	{
		// An empty delimiter cannot split, so the whole string is the one piece.
		if (!(bCullEmpty && IsEmpty())) Out.Add(*this);
		return Out.Num();
	}
	int32 Pos = 0;
	// The end position itself is included so that a trailing delimiter yields a last empty piece:
	// "a,b," gives "a", "b" and "" when empty pieces are kept. After that piece Pos lies past the
	// end and the loop stops.
	while (Pos <= Len())
	{
		int32 Hit = Find(Delimiter, ESearchCase::CaseSensitive, ESearchDir::FromStart, Pos);
		if (Hit == INDEX_NONE) Hit = Len();
		FString Piece = Mid(Pos, Hit - Pos);
		if (!(bCullEmpty && Piece.IsEmpty())) Out.Add(std::move(Piece));
		Pos = Hit + Delimiter.Len();
	}
	return Out.Num();
}

FString FString::Join(const TArray<FString>& Parts, const FString& Separator)
{
	FString Out;
	for (int32 Index = 0; Index < Parts.Num(); ++Index)
	{
		if (Index > 0) Out += Separator;
		Out += Parts[Index];
	}
	return Out;
}

// Accepts one leading sign, at most one dot and at least one digit: "+1." and ".5" pass, while
// "-", "." and "1e5" do not.
bool FString::IsNumeric() const
{
	if (IsEmpty()) return false;
	int32 Index = 0;
	if (Data[0] == u'-' || Data[0] == u'+') Index = 1;
	bool bDot = false;
	bool bDigit = false;
	for (; Index < Len(); ++Index)
	{
		const TCHAR C = Data[size_t(Index)];
		if (C == u'.')
		{
			if (bDot) return false;
			bDot = true;
		}
		else if (FChar::IsDigit(C))
		{
			bDigit = true;
		}
		else
		{
			return false;
		}
	}
	return bDigit;
}

FString FString::FromInt(int64 Value)
{
	return FString(std::to_string(Value));
}

FString FString::SanitizeFloat(double Value)
{
	if (std::isnan(Value)) return FString(TEXT("nan"));
	if (std::isinf(Value)) return FString(Value > 0 ? TEXT("inf") : TEXT("-inf"));
	char Buffer[64];
	// to_chars without a format writes the shortest text that reads back as the same double,
	// whatever the locale.
	const auto Result = std::to_chars(Buffer, Buffer + sizeof(Buffer), Value);
	std::string Text(Buffer, Result.ptr);
	// Keeps whole numbers recognisable as floating point: 3 becomes "3.0", while a text with an
	// exponent stays as it is.
	if (Text.find_first_of(".eEn") == std::string::npos) Text += ".0";
	return FString(Text);
}

// Each specifier is parsed, its width and precision are bounded, and it is put together again with
// a length that fits the converted argument. The caller's own length modifiers are skipped,
// because the argument carries its type. A missing argument prints as zero, a space or empty text,
// depending on the conversion, and reads nothing past Args.
FString FString::PrintfImpl(const TCHAR* Format, const FPrintfArg* Args, int32 Count)
{
	// Searching for '%' byte by byte works in UTF-8, because bytes below 0x80 do not occur inside
	// a longer sequence.
	const std::string Fmt = NarrowFormat(Format);
	std::string Out;
	int32 Next = 0;
	auto TakeArg = [&](FPrintfArg& Into) -> bool {
		if (Next >= Count) return false;
		Into = Args[Next++];
		return true;
	};
	for (size_t Pos = 0; Pos < Fmt.size();)
	{
		if (Fmt[Pos] != '%')
		{
			const size_t Percent = Fmt.find('%', Pos);
			const size_t Stop = Percent == std::string::npos ? Fmt.size() : Percent;
			Out.append(Fmt, Pos, Stop - Pos);
			Pos = Stop;
			continue;
		}
		if (Pos + 1 < Fmt.size() && Fmt[Pos + 1] == '%')
		{
			Out.push_back('%');
			Pos += 2;
			continue;
		}
		// flags, width, precision, length, conversion
		const size_t SpecStart = Pos;
		size_t Cursor = Pos + 1;
		std::string Flags;
		while (Cursor < Fmt.size() && std::strchr("-+ #0", Fmt[Cursor])) Flags.push_back(Fmt[Cursor++]);
		int Width = -1;
		int Precision = -1;
		FPrintfArg Star{};
		if (Cursor < Fmt.size() && Fmt[Cursor] == '*')
		{
			// Arguments are used in C's order: a "*" width first, then a "*" precision, then the
			// value.
			const int64 Given = TakeArg(Star) ? AsSigned(Star) : 0;
			// As in C, a negative width means left alignment: -8 acts like the flag '-' with width
			// 8.
			if (Given < 0) Flags.push_back('-');
			// The magnitude is taken after the bound, so INT64_MIN stays defined.
			Width = BoundedField(Given < 0 ? -std::max<int64>(Given, -MaxPrintfField) : Given);
			++Cursor;
		}
		else
		{
			Width = ReadField(Fmt, Cursor, Width);
		}
		if (Cursor < Fmt.size() && Fmt[Cursor] == '.')
		{
			++Cursor;
			// A dot without digits means precision 0, so "%.f" prints no decimals.
			Precision = 0;
			if (Cursor < Fmt.size() && Fmt[Cursor] == '*')
			{
				// A negative one counts as none, as in C.
				const int64 Given = TakeArg(Star) ? AsSigned(Star) : 0;
				Precision = Given < 0 ? -1 : BoundedField(Given);
				++Cursor;
			}
			else
			{
				Precision = ReadField(Fmt, Cursor, Precision);
			}
		}
		while (Cursor < Fmt.size() && std::strchr("hlLqjzt", Fmt[Cursor])) ++Cursor;
		// The text ended before a conversion letter, as in "50%"; the unfinished piece is copied
		// as written.
		if (Cursor >= Fmt.size())
		{
			Out.append(Fmt, Pos, std::string::npos);
			break;
		}
		const char Conversion = Fmt[Cursor++];
		Pos = Cursor;

		// Uses the bounded numbers instead of the original text, so snprintf sees no "*":
		// "%-8.3hd" becomes "%-8.3lld".
		std::string Spec(1, '%');
		Spec += Flags;
		if (Width >= 0) Spec += std::to_string(Width);
		if (Precision >= 0)
		{
			Spec += '.';
			Spec += std::to_string(Precision);
		}

		FPrintfArg Arg{};
		const bool bHave = TakeArg(Arg);
		switch (Conversion)
		{
		case 'd':
		// Varargs are not converted to the type the format names, so the cast must match "lld"
		// exactly.
		case 'i': AppendFormatted(Out, Spec + "lld", (long long)(bHave ? AsSigned(Arg) : 0)); break;
		case 'u':
		case 'x':
		case 'X':
		case 'o': AppendFormatted(Out, Spec + "ll" + Conversion, (unsigned long long)(bHave ? AsUnsigned(Arg) : 0)); break;
		case 'f':
		case 'F':
		case 'e':
		case 'E':
		case 'g':
		case 'G':
		case 'a':
		case 'A': AppendFormatted(Out, Spec + Conversion, bHave ? AsDouble(Arg) : 0.0); break;
		case 'c':
		{
			std::string One;
			// The mask keeps a single UTF-16 unit, the size of a TCHAR.
			AppendUtf8(One, char32_t(bHave ? AsUnsigned(Arg) & 0xFFFF : u' '));
			AppendText(Out, One, Flags.find('-') != std::string::npos, Width, -1);
			break;
		}
		case 's':
			AppendText(Out, bHave ? AsText(Arg) : std::string(), Flags.find('-') != std::string::npos, Width, Precision);
			break;
		case 'p':
			// An argument of another kind prints as a null pointer; its bits are not taken for an
			// address.
			AppendFormatted(Out, Spec + "p", bHave && Arg.Kind == FPrintfArg::EKind::Pointer ? Arg.Pointer : nullptr);
			break;
		// An unknown conversion is copied through unchanged, though the argument taken for it
		// stays used.
		default: Out.append(Fmt, SpecStart, Cursor - SpecStart); break;
		}
	}
	return FString(Out);
}

FString operator/(const FString& A, const FString& B)
{
	// An empty side adds no slash, so joining a relative path to nothing does not make it
	// absolute.
	if (A.IsEmpty()) return B;
	if (B.IsEmpty()) return A;
	const bool bASlash = A.EndsWith(TEXT("/"));
	const bool bBSlash = B.StartsWith(TEXT("/"));
	if (bASlash && bBSlash) return A + B.Mid(1);
	if (bASlash || bBSlash) return A + B;
	return A + TEXT("/") + B;
}

std::ostream& operator<<(std::ostream& Stream, const FString& Text)
{
	return Stream << Text.ToUtf8();
}

// Folding the case before hashing gives strings that differ only in case the same hash. FName
// needs this, since its equality ignores case. Both bytes of a unit are mixed in, the low one
// first, so the result does not depend on the machine's byte order.
uint32 GetTypeHash(const FString& Text)
{
	// FNV-1a over the folded code units.
	uint32 Hash = 2166136261u;
	for (const TCHAR C : Text)
	{
		const TCHAR Folded = FChar::ToLower(C);
		Hash = (Hash ^ uint32(Folded & 0xFF)) * 16777619u;
		Hash = (Hash ^ uint32(Folded >> 8)) * 16777619u;
	}
	return Hash;
}

namespace
{
// Copies ASCII up to the first other character, so that the C parsers can read it. A null text
// gives an empty string, which they read as 0.
std::string NumberPrefix(const TCHAR* Text)
{
	std::string Out;
	if (!Text) return Out;
	while (*Text && FChar::IsWhitespace(*Text)) ++Text;
	for (; *Text && *Text < 0x80; ++Text) Out.push_back(char(*Text));
	return Out;
}
} // namespace

int64 FCString::Atoi64(const TCHAR* Text)
{
	const std::string Narrow = NumberPrefix(Text);
	errno = 0;
	// Parsing stops at the first character that does not fit, so "12abc" gives 12 and text without
	// a number gives 0. Values out of range end at the nearest limit.
	const long long Value = std::strtoll(Narrow.c_str(), nullptr, 10);
	return Value;
}

int32 FCString::Atoi(const TCHAR* Text)
{
	const int64 Value = Atoi64(Text);
	// Clamps instead of cutting off high bits: "3000000000" gives 2147483647.
	return int32(std::clamp<int64>(Value, INT32_MIN, INT32_MAX));
}

double FCString::Atod(const TCHAR* Text)
{
	const std::string Narrow = NumberPrefix(Text);
	// strtod takes its decimal point from the current C locale.
	return std::strtod(Narrow.c_str(), nullptr);
}

int32 FCString::Strlen(const TCHAR* Text)
{
	int32 Count = 0;
	while (Text && Text[Count]) ++Count;
	return Count;
}

FString LexToString(int32 Value)
{
	return FString::FromInt(Value);
}
FString LexToString(int64 Value)
{
	return FString::FromInt(Value);
}
FString LexToString(double Value)
{
	return FString::SanitizeFloat(Value);
}

bool LexTryParseString(double& Out, const TCHAR* Text)
{
	const std::string Narrow = FString(Text).TrimStartAndEnd().ToUtf8();
	// Without this test an empty text would pass as 0, because End would equal both the start and
	// the end.
	if (Narrow.empty()) return false;
	char* End = nullptr;
	const double Value = std::strtod(Narrow.c_str(), &End);
	// The whole trimmed text must be a number: " 1.5 " parses, "1.5x" does not. Out is written on
	// success alone.
	if (End != Narrow.c_str() + Narrow.size()) return false;
	Out = Value;
	return true;
}

bool LexTryParseString(int64& Out, const TCHAR* Text)
{
	const std::string Narrow = FString(Text).TrimStartAndEnd().ToUtf8();
	int64 Value = 0;
	// from_chars accepts no leading "+", and it reports a value out of range as an error where
	// Atoi64 would give the limit.
	const auto Result = std::from_chars(Narrow.data(), Narrow.data() + Narrow.size(), Value);
	if (Narrow.empty() || Result.ec != std::errc() || Result.ptr != Narrow.data() + Narrow.size()) return false;
	Out = Value;
	return true;
}

bool LexTryParseString(int32& Out, const TCHAR* Text)
{
	int64 Wide = 0;
	// Parsing in 64 bits first lets a number too large for int32 be refused: "3000000000" fails
	// here, while Atoi clamps it.
	if (!LexTryParseString(Wide, Text) || Wide < INT32_MIN || Wide > INT32_MAX) return false;
	Out = int32(Wide);
	return true;
}
