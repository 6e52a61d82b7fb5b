#pragma once
// The reader: parses one JSON text into a document of arena nodes and hands out
// its root. UTF-8 input must be valid UTF-8 throughout; UTF-16 input is taken
// unit by unit. \u escapes give their code units, so a surrogate pair becomes
// its pair and a lone surrogate stays a lone unit (written back as an escape).
// Nesting deeper than MaxDepth arrays and objects is refused.

#include "Core/CoreTypes.h"

#include <memory>
#include <string_view>

class FJsonValue;

namespace JsonParser
{
constexpr int32 MaxDepth = 512;

// The root value, sharing the document; null when the text is not one JSON value.
std::shared_ptr<FJsonValue> Parse(std::string_view Utf8);
std::shared_ptr<FJsonValue> Parse(std::u16string_view Utf16);
}
