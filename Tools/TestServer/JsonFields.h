#pragma once

// Lenient reading of received JSON, as the client reads ours: field names and
// naming values compare ignoring ASCII case, and a missing or mistyped field
// reads as the caller's default. Parsing and writing never throw.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

using FJson = nlohmann::json;

bool EqualsIgnoreCase(std::string_view A, std::string_view B);
std::string ToLowerAscii(std::string_view Text);
std::string TrimWhite(std::string_view Text);

// The field whose name matches ignoring case, or null (also for a non-object).
const FJson* FindField(const FJson& Object, std::string_view Name);

std::string ReadString(const FJson& Object, std::string_view Name, std::string_view Default = {});

// A number field saturated into [Min, Max]; non-finite or missing gives Default.
int64_t ReadInteger(const FJson& Object, std::string_view Name, int64_t Default, int64_t Min, int64_t Max);

// An id given as text or as a number ("17" either way).
std::string ReadIdText(const FJson& Object, std::string_view Name);

// UTF-16 code units of a UTF-8 text, as the client counts; nothing for invalid UTF-8.
std::optional<size_t> Utf16Length(std::string_view Text);
// At most MaxBytes, cut before a UTF-8 sequence rather than inside it.
std::string ClipUtf8(std::string_view Text, size_t MaxBytes);

// Nothing for malformed JSON, and for JSON nested deeper than 512 levels.
std::optional<FJson> ParseJson(std::string_view Text);

// Compact text; invalid UTF-8 inside strings is replaced rather than refused.
std::string WriteJson(const FJson& Value);
