// PlistBuddy -c "Print :Key[:Key...]" FILE: reads an XML property list and
// prints one value: a text, number or date as written (entities decoded),
// true or false, or a dictionary or array in a short block form.

#include "MacTools.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <utility>
#include <vector>

namespace
{
constexpr std::streamsize MaxFileBytes = 4 * 1024 * 1024;
// Bounds the recursion in Value, and with it the one in Print, which goes as deep as the tree. The
// root value has depth 0.
constexpr int MaxDepth = 64;

// Kind is the tag name. A boolean has its value there and leaves Text empty; dictionaries and
// arrays use only Children.
struct FValue
{
	std::string Kind;
	std::string Text;
	// Dictionary entries in order (arrays leave the keys empty).
	std::vector<std::pair<std::string, std::unique_ptr<FValue>>> Children;
};

// Recursive descent over Text with one shared cursor, At. Nothing backtracks: a failed step makes
// its caller fail too, until Document returns null. At never passes Text.size(), which the compare
// calls rely on, as std::string::compare throws for a start beyond the end.
class FParser
{
public:
	explicit FParser(std::string InText) : Text(std::move(InText)) {}

	// Accepts exactly one value between the plist tags. What follows the closing tag is not looked
	// at.
	std::unique_ptr<FValue> Document()
	{
		SkipMisc();
		std::string Name;
		bool bEmpty = false;
		if (!OpenTag(Name, bEmpty) || Name != "plist" || bEmpty)
		{
			return nullptr;
		}
		std::unique_ptr<FValue> Root = Value(0);
		SkipMisc();
		return Root && CloseTag("plist") ? std::move(Root) : nullptr;
	}

private:
	void SkipBlanks()
	{
		while (At < Text.size() && (Text[At] == ' ' || Text[At] == '\t' || Text[At] == '\n' || Text[At] == '\r'))
		{
			++At;
		}
	}

	// Blanks, the XML declaration, a document type and comments.
	void SkipMisc()
	{
		for (;;)
		{
			SkipBlanks();
			// Comments must be tested before the "<!" case, which would match them too and stop at
			// the first '>' inside the comment.
			if (Text.compare(At, 4, "<!--") == 0)
			{
				const size_t End = Text.find("-->", At + 4);
				// An unterminated comment moves the cursor to the end, where the next tag read
				// fails.
				At = End == std::string::npos ? Text.size() : End + 3;
			}
			else if (Text.compare(At, 2, "<?") == 0 || Text.compare(At, 2, "<!") == 0)
			{
				const size_t End = Text.find('>', At);
				At = End == std::string::npos ? Text.size() : End + 1;
			}
			else
			{
				return;
			}
		}
	}

	// Reads one opening tag and drops its attributes: <plist version="1.0"> gives "plist", and
	// <true/> gives "true" with bOutEmpty set. A closing tag is left unread for CloseTag.
	bool OpenTag(std::string& OutName, bool& bOutEmpty)
	{
		SkipMisc();
		if (At >= Text.size() || Text[At] != '<' || Text.compare(At, 2, "</") == 0)
		{
			return false;
		}
		const size_t End = Text.find('>', At);
		if (End == std::string::npos)
		{
			return false;
		}
		std::string Inside = Text.substr(At + 1, End - At - 1);
		At = End + 1;
		bOutEmpty = !Inside.empty() && Inside.back() == '/';
		if (bOutEmpty)
		{
			Inside.pop_back();
		}
		OutName = Inside.substr(0, Inside.find_first_of(" \t\r\n"));
		return !OutName.empty();
	}

	bool CloseTag(const std::string& Name)
	{
		SkipMisc();
		const std::string Tag = "</" + Name + ">";
		if (Text.compare(At, Tag.size(), Tag) != 0)
		{
			return false;
		}
		At += Tag.size();
		return true;
	}

	// Looks without consuming, and matches a closing tag of any name; CloseTag checks the name
	// afterwards. At the end of the text it is false, so the loop in Value goes on to OpenTag,
	// which fails and ends it.
	bool IsClosing()
	{
		SkipMisc();
		return Text.compare(At, 2, "</") == 0;
	}

	// Decodes in a single pass, so decoded characters are not read again: "&amp;lt;" becomes
	// "&lt;" and stays so. An unknown entity, or an '&' with no ';' after it, fails the whole
	// text.
	static bool Decode(const std::string& Raw, std::string& Out)
	{
		for (size_t Index = 0; Index < Raw.size(); ++Index)
		{
			if (Raw[Index] != '&')
			{
				Out += Raw[Index];
				continue;
			}
			const size_t End = Raw.find(';', Index);
			if (End == std::string::npos)
			{
				return false;
			}
			const std::string Name = Raw.substr(Index + 1, End - Index - 1);
			if (Name == "amp")
				Out += '&';
			else if (Name == "lt")
				Out += '<';
			else if (Name == "gt")
				Out += '>';
			else if (Name == "quot")
				Out += '"';
			else if (Name == "apos")
				Out += '\'';
			else if (Name.size() > 1 && Name[0] == '#')
			{
				const long Code
					= Name[1] == 'x' ? std::strtol(Name.c_str() + 2, nullptr, 16) : std::strtol(Name.c_str() + 1, nullptr, 10);
				// strtol returns 0 when there are no digits, so "&#x;" is refused here as well.
				// The upper bound is the last Unicode code point.
				if (Code <= 0 || Code > 0x10ffff)
				{
					return false;
				}
				AppendUtf8(Out, uint32_t(Code));
			}
			else
			{
				return false;
			}
			Index = End;
		}
		return true;
	}

	// Writes one to four bytes, the lead byte first, with six bits in each following byte. 0x20ac
	// becomes e2 82 ac.
	static void AppendUtf8(std::string& Out, uint32_t Code)
	{
		if (Code < 0x80)
		{
			Out += char(Code);
		}
		else if (Code < 0x800)
		{
			Out += char(0xc0 | (Code >> 6));
			Out += char(0x80 | (Code & 0x3f));
		}
		else if (Code < 0x10000)
		{
			Out += char(0xe0 | (Code >> 12));
			Out += char(0x80 | ((Code >> 6) & 0x3f));
			Out += char(0x80 | (Code & 0x3f));
		}
		else
		{
			Out += char(0xf0 | (Code >> 18));
			Out += char(0x80 | ((Code >> 12) & 0x3f));
			Out += char(0x80 | ((Code >> 6) & 0x3f));
			Out += char(0x80 | (Code & 0x3f));
		}
	}

	// Must be called right after OpenTag: blanks are not skipped, so they stay part of the value.
	// Any '<' before the closing tag, such as a comment or nested tag, makes it fail.
	bool TextUntilClose(const std::string& Name, std::string& Out)
	{
		const std::string Tag = "</" + Name + ">";
		const size_t End = Text.find(Tag, At);
		if (End == std::string::npos)
		{
			return false;
		}
		const std::string Raw = Text.substr(At, End - At);
		At = End + Tag.size();
		return Raw.find('<') == std::string::npos && Decode(Raw, Out);
	}

	std::unique_ptr<FValue> Value(int Depth)
	{
		std::string Name;
		bool bEmpty = false;
		if (Depth > MaxDepth || !OpenTag(Name, bEmpty))
		{
			return nullptr;
		}
		auto Result = std::make_unique<FValue>();
		Result->Kind = Name;
		if (Name == "true" || Name == "false")
		{
			// Both <true/> and <true></true> are accepted.
			return bEmpty || CloseTag(Name) ? std::move(Result) : nullptr;
		}
		if (bEmpty)
		{
			// A number or date with no content has no value to print and is refused, while an
			// empty text or container is a valid value.
			return Name == "string" || Name == "dict" || Name == "array" || Name == "data" ? std::move(Result) : nullptr;
		}
		if (Name == "string" || Name == "integer" || Name == "real" || Name == "date" || Name == "data")
		{
			return TextUntilClose(Name, Result->Text) ? std::move(Result) : nullptr;
		}
		if (Name != "dict" && Name != "array")
		{
			return nullptr;
		}
		while (!IsClosing())
		{
			std::string Key;
			if (Name == "dict")
			{
				std::string KeyTag;
				bool bKeyEmpty = false;
				// Each dictionary entry needs its key first. <key/> gives an empty key; a key
				// without a value fails in the call below, which meets the closing tag.
				if (!OpenTag(KeyTag, bKeyEmpty) || KeyTag != "key" || (!bKeyEmpty && !TextUntilClose("key", Key)))
				{
					return nullptr;
				}
			}
			std::unique_ptr<FValue> Child = Value(Depth + 1);
			if (!Child)
			{
				return nullptr;
			}
			Result->Children.emplace_back(std::move(Key), std::move(Child));
		}
		return CloseTag(Name) ? std::move(Result) : nullptr;
	}

	std::string Text;
	size_t At = 0;
};

// The caller has already written the indentation and key of the first line, so only inner lines
// and the closing brace are padded here. At Indent 0, an entry a with value 1 prints as four
// blanks and "a = 1".
void Print(const FValue& Value, int Indent, std::string& Out)
{
	const std::string Pad(size_t(Indent) * 4, ' ');
	if (Value.Kind == "dict" || Value.Kind == "array")
	{
		Out += Value.Kind == "dict" ? "Dict {\n" : "Array {\n";
		for (const auto& [Key, Child] : Value.Children)
		{
			Out += Pad + "    " + (Value.Kind == "dict" ? Key + " = " : std::string());
			Print(*Child, Indent + 1, Out);
		}
		Out += Pad + "}\n";
		return;
	}
	Out += (Value.Kind == "true" || Value.Kind == "false" ? Value.Kind : Value.Text) + "\n";
}

// Walks one dictionary per colon-separated part: "A:B" looks up A, then B inside it. Arrays cannot
// be entered. The result points into Root's tree and is valid only as long as that tree.
const FValue* Find(const FValue& Root, const std::string& Path)
{
	const FValue* Current = &Root;
	std::stringstream Parts(Path);
	std::string Key;
	while (std::getline(Parts, Key, ':'))
	{
		if (Current->Kind != "dict")
		{
			return nullptr;
		}
		const FValue* Next = nullptr;
		for (const auto& [Name, Child] : Current->Children)
		{
			if (Name == Key)
			{
				// The loop runs on after a match, so the last of several equal keys wins.
				Next = Child.get();
			}
		}
		if (!Next)
		{
			return nullptr;
		}
		Current = Next;
	}
	return Current;
}
} // namespace

int RunPlistBuddy(const FToolWords& Words)
{
	const std::string Command = Words.size() == 3 && Words[0] == "-c" ? Words[1] : std::string();
	// rfind with position 0 is a prefix test. The prefix has 7 characters, so a command of just
	// that size names no key.
	if (Command.rfind("Print :", 0) != 0 || Command.size() == 7)
	{
		std::fprintf(stderr, "usage: PlistBuddy -c \"Print :Key\" FILE\n");
		return 2;
	}
	std::ifstream File(Words[2], std::ios::binary);
	std::string Text;
	if (File)
	{
		Text.assign(std::istreambuf_iterator<char>(File), std::istreambuf_iterator<char>());
	}
	if (!File.is_open() || std::streamsize(Text.size()) > MaxFileBytes)
	{
		std::fprintf(stderr, "Error Reading File: %s\n", Words[2].c_str());
		return 1;
	}
	const std::unique_ptr<FValue> Root = FParser(std::move(Text)).Document();
	if (!Root)
	{
		std::fprintf(stderr, "Error Reading File: %s\n", Words[2].c_str());
		return 1;
	}
	const std::string Path = Command.substr(7);
	const FValue* Found = Find(*Root, Path);
	if (!Found)
	{
		std::fprintf(stderr, "Print: Entry, \":%s\", Does Not Exist\n", Path.c_str());
		return 1;
	}
	std::string Out;
	Print(*Found, 0, Out);
	std::fputs(Out.c_str(), stdout);
	return 0;
}
