/*
 * Parses UTF-16 or UTF-8 text through one shared template, so both encodings treat success and
 * failure alike.
 */
#include "Json/JsonSerializer.h"

#include "Json/Private/JsonParser.h"

namespace
{
template <typename TextType>
bool Read(TextType Text, TSharedPtr<FJsonValue>& Out)
{
	std::shared_ptr<FJsonValue> Root = JsonParser::Parse(Text);
	if (!Root)
	{
		return false;
	}
	// Reached only with a parsed root, so failure keeps the caller's value.
	Out = TSharedPtr<FJsonValue>(std::move(Root));
	return true;
}
}

bool FJsonSerializer::ReadValue(std::u16string_view Text, TSharedPtr<FJsonValue>& Out)
{
	return Read(Text, Out);
}

bool FJsonSerializer::ReadValue(std::string_view Utf8, TSharedPtr<FJsonValue>& Out)
{
	return Read(Utf8, Out);
}
