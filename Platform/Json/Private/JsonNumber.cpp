/*
 * Reads and writes JSON numbers. Scan checks the grammar and collects the digits in one walk,
 * keeping up to 19 significant digits as an integer along with a decimal scale. Short numbers are
 * then finished with one multiplication or division, and the rest go to std::from_chars through
 * SlowPath. Write goes the other way and picks between integer form and shortest form.
 */
#include "Json/Private/JsonNumber.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <system_error>

namespace
{
// 10^22 is the largest power of ten that a double holds exactly, which sets the limit of 22 for
// the scale in Scan.
constexpr double PowersOfTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16,
	1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr uint64 MaxExactInteger = uint64(1) << 53;
// Digits are added only while the exponent is below this, so it stays under 10^9 and fits an
// int32.
constexpr int32 ExponentCap = 100000000;

template <typename CharType>
bool IsDigit(const CharType* P, const CharType* End)
{
	return P != End && *P >= '0' && *P <= '9';
}

// The grammar's findings about one number.
struct FNumberParts
{
	uint64 Mantissa = 0;
	int32 MantissaDigits = 0;
	int32 FractionDigitsInMantissa = 0;
	bool bMantissaFull = false;
	bool bNegative = false;
	// Decimal position of the first significant digit (value about 10^Magnitude).
	int64 Magnitude = 0;
	bool bAllZero = true;
	int32 Exponent = 0;
};

// The end of the run of digits from P.
template <typename CharType>
const CharType* DigitRunEnd(const CharType* P, const CharType* End)
{
	// The subtraction wraps for characters below '0', so one comparison checks both ends of the
	// range.
	while (P != End && uint32(*P) - uint32('0') <= 9)
	{
		++P;
	}
	return P;
}

// The run of significant digits from P, taken into the mantissa as far as it holds them
// (19 digits) in one pass; the end of the run. bFraction: they stand after the point.
template <typename CharType>
inline __attribute__((always_inline)) const CharType* TakeSignificant(
	FNumberParts& Parts, const CharType* P, const CharType* End, bool bFraction)
{
	// 19 digits always fit a uint64; a 20th could overflow it.
	const CharType* Limit = P + std::min<ptrdiff_t>(End - P, 19 - Parts.MantissaDigits);
	const CharType* From = P;
	uint64 Mantissa = Parts.Mantissa;
	while (P != Limit && uint32(*P) - uint32('0') <= 9)
	{
		Mantissa = Mantissa * 10 + uint64(*P - '0');
		++P;
	}
	Parts.Mantissa = Mantissa;
	Parts.MantissaDigits += int32(P - From);
	if (bFraction)
	{
		Parts.FractionDigitsInMantissa += int32(P - From);
	}
	const CharType* RunEnd = DigitRunEnd(P, End);
	if (RunEnd != P)
	{
		// Digits were left out, so the mantissa no longer stands for the whole number and Scan
		// must take the slow path.
		Parts.bMantissaFull = true;
	}
	return RunEnd;
}

double SlowPath(const char* Begin, const char* End, const FNumberParts& Parts)
{
	double Value = 0;
	const auto Result = std::from_chars(Begin, End, Value);
	if (Result.ec == std::errc::result_out_of_range)
	{
		// from_chars reports too large and too small alike and leaves Value unset, so the
		// magnitude decides: "1e400" gives 1 + 400 > 0 and infinity, "1e-400" gives 1 - 400 < 0
		// and zero.
		const bool bOverflow = !Parts.bAllZero && Parts.Magnitude + Parts.Exponent > 0;
		Value = bOverflow ? std::numeric_limits<double>::infinity() : 0.0;
		return Parts.bNegative ? -Value : Value;
	}
	return Value;
}

double SlowPath(const char16_t* Begin, const char16_t* End, const FNumberParts& Parts)
{
	// Only ASCII reaches here: the grammar checked every character.
	const size_t Count = size_t(End - Begin);
	char Small[64];
	std::string Large;
	char* Narrow = Small;
	if (Count > sizeof(Small))
	{
		Large.resize(Count);
		Narrow = Large.data();
	}
	for (size_t Index = 0; Index < Count; ++Index)
	{
		Narrow[Index] = char(Begin[Index]);
	}
	return SlowPath(Narrow, Narrow + Count, Parts);
}
}

template <typename CharType>
const CharType* JsonNumber::Scan(const CharType* Begin, const CharType* End, double& Out)
{
	FNumberParts Parts;
	const CharType* P = Begin;
	if (P != End && *P == '-')
	{
		Parts.bNegative = true;
		++P;
	}
	if (!IsDigit(P, End))
	{
		return nullptr;
	}
	if (*P == '0')
	{
		// A leading zero ends the integer part. For "012" the scan stops after the 0, and the
		// caller finds digits left over.
		++P;
		Parts.Magnitude = 0;
	}
	else
	{
		// Starts with a non-zero digit: every digit is significant.
		const CharType* IntEnd = TakeSignificant(Parts, P, End, false);
		Parts.bAllZero = false;
		Parts.Magnitude = IntEnd - P;
		P = IntEnd;
	}
	if (P != End && *P == '.')
	{
		++P;
		if (!IsDigit(P, End))
		{
			return nullptr;
		}
		if (Parts.bAllZero)
		{
			// Leading zeros only shift the value.
			const CharType* Significant = P;
			while (Significant != End && *Significant == '0')
			{
				++Significant;
			}
			// These zeros count for the scale but not toward the 19 digits. "0.005" has two of
			// them and then the digit 5, so the mantissa is 5 and the scale -3, giving 5 / 1000.
			Parts.FractionDigitsInMantissa += int32(Significant - P);
			if (IsDigit(Significant, End))
			{
				Parts.bAllZero = false;
				Parts.Magnitude = -(Significant - P);
			}
			P = Significant;
		}
		P = TakeSignificant(Parts, P, End, true);
	}
	if (P != End && (*P == 'e' || *P == 'E'))
	{
		++P;
		bool bNegativeExponent = false;
		if (P != End && (*P == '+' || *P == '-'))
		{
			bNegativeExponent = *P == '-';
			++P;
		}
		if (!IsDigit(P, End))
		{
			return nullptr;
		}
		while (IsDigit(P, End))
		{
			if (Parts.Exponent < ExponentCap)
			{
				Parts.Exponent = Parts.Exponent * 10 + int32(*P - '0');
			}
			// Digits past the cap are still consumed, as they belong to the number.
			++P;
		}
		if (bNegativeExponent)
		{
			Parts.Exponent = -Parts.Exponent;
		}
	}
	const int32 Scale = Parts.Exponent - Parts.FractionDigitsInMantissa;
	// "12.50" has mantissa 1250 and scale -2, so it is read as 1250 / 100 = 12.5.
	if (!Parts.bMantissaFull && Parts.Mantissa <= MaxExactInteger && Scale >= -22 && Scale <= 22)
	{
		// Both factors are exact, so one rounding gives the correctly rounded value.
		double Value = double(Parts.Mantissa);
		Value = Scale >= 0 ? Value * PowersOfTen[Scale] : Value / PowersOfTen[-Scale];
		Out = Parts.bNegative ? -Value : Value;
	}
	else
	{
		Out = SlowPath(Begin, P, Parts);
	}
	return P;
}

template const char* JsonNumber::Scan<char>(const char*, const char*, double&);
template const char16_t* JsonNumber::Scan<char16_t>(const char16_t*, const char16_t*, double&);

bool JsonNumber::FromText(std::u16string_view Text, double& Out)
{
	const char16_t* End = Text.data() + Text.size();
	double Value = 0;
	// Comparing with End refuses both a failed scan (null) and text left after the number.
	if (Text.empty() || Scan(Text.data(), End, Value) != End)
	{
		return false;
	}
	Out = Value;
	return true;
}

size_t JsonNumber::Write(char16_t* Out, double Value)
{
	char Buffer[MaxUnits];
	char* Last = Buffer;
	if (Value == 0)
	{
		// -0 equals 0, so only the sign bit tells them apart.
		Last = std::signbit(Value) ? std::strcpy(Buffer, "-0") + 2 : std::strcpy(Buffer, "0") + 1;
	}
	else if (std::trunc(Value) == Value && std::fabs(Value) <= double(MaxExactInteger))
	{
		// Printed as an integer because the shortest form of a double may use an exponent: 100000
		// would become "1e+05".
		Last = std::to_chars(Buffer, Buffer + sizeof(Buffer), int64(Value)).ptr;
	}
	else
	{
		Last = std::to_chars(Buffer, Buffer + sizeof(Buffer), Value).ptr;
	}
	const size_t Count = size_t(Last - Buffer);
	for (size_t Index = 0; Index < Count; ++Index)
	{
		Out[Index] = char16_t(Buffer[Index]);
	}
	return Count;
}

std::u16string JsonNumber::ToText(double Value)
{
	char16_t Text[MaxUnits];
	return std::u16string(Text, Write(Text, Value));
}
