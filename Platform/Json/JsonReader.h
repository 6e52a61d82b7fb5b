#pragma once
// Stand-in for the engine's JSON readers: a reader holds its own copy of the
// text that FJsonSerializer::Deserialize parses (move the text in to spare the
// copy, or read a text that outlives the reader through CreateFromView).
// TJsonReaderFactory<>::Create takes an FString (UTF-16);
// TJsonReaderFactory<UTF8CHAR>::Create takes UTF-8 bytes as they come from the
// network or a file, and invalid UTF-8 anywhere makes the parse fail. A \u
// escape gives its UTF-16 unit: an escaped pair becomes its character, a lone
// surrogate stays a lone unit (the writer escapes it again, so it survives).

#include "Core/SharedPointer.h"
#include "Core/String.h"

#include <string>
#include <string_view>
#include <type_traits>

template <typename CharType = TCHAR>
class TJsonReader
{
	static_assert(std::is_same_v<CharType, TCHAR> || std::is_same_v<CharType, UTF8CHAR>, "JSON is read from UTF-16 or UTF-8");

public:
	using FText = std::conditional_t<std::is_same_v<CharType, TCHAR>, FString, std::string>;

	using FView = std::basic_string_view<CharType>;

	explicit TJsonReader(FText InText) : Text(std::move(InText)), Borrowed(), bBorrowed(false) {}
	// Reads Text where it stands: it must outlive the reader.
	explicit TJsonReader(FView InBorrowed) : Borrowed(InBorrowed), bBorrowed(true) {}

	FView View() const
	{
		if (bBorrowed)
		{
			return Borrowed;
		}
		if constexpr (std::is_same_v<CharType, TCHAR>)
		{
			return Text.View();
		}
		else
		{
			return std::string_view(Text);
		}
	}

private:
	FText Text;
	FView Borrowed;
	bool bBorrowed;
};

template <typename CharType = TCHAR>
struct TJsonReaderFactory
{
	static TSharedRef<TJsonReader<CharType>> Create(typename TJsonReader<CharType>::FText Text)
	{
		return MakeShared<TJsonReader<CharType>>(std::move(Text));
	}

	// No copy: for a large text that stays unchanged until the read is done.
	static TSharedRef<TJsonReader<CharType>> CreateFromView(typename TJsonReader<CharType>::FView Text)
	{
		return MakeShared<TJsonReader<CharType>>(Text);
	}
};
