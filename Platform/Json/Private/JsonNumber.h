#pragma once
// Number text for JSON: the reader's number grammar (shared by the parser and
// the text-to-number conversion) and the shortest form the writer prints.

#include "Core/CoreTypes.h"

#include <cmath>
#include <limits>
#include <string>
#include <string_view>

namespace JsonNumber
{
// Reads one JSON number starting at Begin; returns where it ends, or nullptr
// when the text there is no JSON number. Magnitudes beyond the double range
// read as infinity, those below it as zero (both keep their sign).
template <typename CharType>
const CharType* Scan(const CharType* Begin, const CharType* End, double& Out);

// True when the whole text is one JSON number.
bool FromText(std::u16string_view Text, double& Out);

// Whole numbers up to 2^53 without fraction or exponent, others in the
// shortest form that reads back the same. Only for finite values. Write
// needs room for MaxUnits and returns how many it wrote.
constexpr size_t MaxUnits = 32;
size_t Write(char16_t* Out, double Value);
std::u16string ToText(double Value);

template <typename IntType>
bool ToInteger(double Value, IntType& Out)
{
	if (!std::isfinite(Value))
	{
		return false;
	}
	const double Whole = std::trunc(Value);
	// The upper bound of the type plus one is a power of two, so exact as a double.
	const double Above = double(std::numeric_limits<IntType>::max() / 2 + 1) * 2.0;
	if (Whole < double(std::numeric_limits<IntType>::min()) || Whole >= Above)
	{
		return false;
	}
	Out = IntType(Whole);
	return true;
}
}
