/*
 * Turns a tree of JSON values into UTF-16 text, compact or indented with tabs, by appending to one
 * growing buffer. Cursor marks the next free unit; writers ask Room for space, write through the
 * raw pointer and only then move Cursor. Value sends nested objects and arrays back into Object
 * and Array, where Open, Separate and Close frame them and keep Depth. Once nesting passes the
 * parser's limit, bTooDeep stays set and no further container is written. TakeText hands the text
 * over and ends the printing.
 */
#include "Json/JsonPrinter.h"

#include "Core/Char.h"
#include "Json/JsonObject.h"
#include "Json/JsonValue.h"
#include "Json/Private/JsonNumber.h"
#include "Json/Private/JsonParser.h"

#include <cmath>
#include <cstring>

namespace
{
constexpr char16_t HexDigits[] = u"0123456789abcdef";

// Units that go out as they are: everything but control characters, '"', '\\' and surrogates
// (pairs are checked one by one, a lone surrogate is escaped so that no text is lost).
bool IsPlain(TCHAR C)
{
	return C >= 0x20 && C != u'"' && C != u'\\' && (C < 0xD800 || C > 0xDFFF);
}

constexpr size_t FirstCapacity = 256;

// Texts written one after the other tend to be alike (messages, snapshots of one
// kind), so a printer starts with room for as much as the last one on this thread.
thread_local size_t LastLength = FirstCapacity;
}

FJsonPrinter::FJsonPrinter(bool bInPretty) : bPretty(bInPretty)
{
	// Resized rather than reserved, because units are stored through raw pointers and must already
	// belong to the string.
	Buffer.resize(LastLength);
	Cursor = Buffer.data();
	Limit = Buffer.data() + Buffer.size();
}

// Doubles until the request fits: 256 units with 250 used and 300 wanted skip 512 and become 1024.
// The buffer must not be empty, or doubling would never end; the constructor gives it at least
// 256. Pointers got from Room earlier are stale afterwards.
void FJsonPrinter::Grow(size_t Count)
{
	const size_t Used = size_t(Cursor - Buffer.data());
	size_t Capacity = Buffer.size() * 2;
	while (Capacity < Used + Count)
	{
		Capacity *= 2;
	}
	// Cut to the used part first, so a reallocation copies only what was written.
	Buffer.resize(Used);
	Buffer.resize(Capacity);
	Cursor = Buffer.data() + Used;
	Limit = Buffer.data() + Buffer.size();
}

std::u16string FJsonPrinter::TakeText()
{
	const size_t Used = size_t(Cursor - Buffer.data());
	// A sixteenth is added as slack: after 1600 units the next printer starts with 1700.
	LastLength = Used > FirstCapacity ? Used + Used / 16 : FirstCapacity;
	Buffer.resize(Used);
	Cursor = Limit = nullptr;
	return std::move(Buffer);
}

void FJsonPrinter::Put(const char16_t* Text, size_t Count)
{
	TCHAR* Write = Room(Count);
	for (size_t Index = 0; Index < Count; ++Index)
	{
		Write[Index] = Text[Index];
	}
	Cursor += Count;
}

void FJsonPrinter::Object(const FJsonObject& Object)
{
	const auto& Fields = Object.Values.Fields;
	if (!Open(u'{'))
	{
		return;
	}
	bool bFirst = true;
	for (const FJsonField& Field : Fields)
	{
		Separate(bFirst);
		bFirst = false;
		Key(Field.Key());
		Value(*Field.Value);
	}
	Close(u'}', Fields.empty());
}

void FJsonPrinter::Value(const FJsonValue& Value)
{
	switch (Value.Type)
	{
	case EJson::String: String(Value.StringView()); break;
	case EJson::Number: Number(Value.NumberValue()); break;
	case EJson::Boolean: Value.BoolValue() ? Put(u"true", 4) : Put(u"false", 5); break;
	case EJson::Array: Array(Value); break;
	case EJson::Object:
		// An object value that holds no object is written as null.
		if (const FJsonObject* Inner = Value.ObjectPointer())
		{
			Object(*Inner);
			break;
		}
		[[fallthrough]];
	default: Put(u"null", 4); break;
	}
}

void FJsonPrinter::Elements(const TArray<TSharedPtr<FJsonValue>>& Elements)
{
	if (!Open(u'['))
	{
		return;
	}
	for (int32 Index = 0; Index < Elements.Num(); ++Index)
	{
		Separate(Index == 0);
		// A null pointer still takes its place as null, so later elements keep their index.
		if (Elements[Index])
		{
			Value(*Elements[Index]);
		}
		else
		{
			Put(u"null", 4);
		}
	}
	Close(u']', Elements.IsEmpty());
}

void FJsonPrinter::Array(const FJsonValue& Array)
{
	const int32 Count = Array.ElementCount();
	if (!Open(u'['))
	{
		return;
	}
	for (int32 Index = 0; Index < Count; ++Index)
	{
		Separate(Index == 0);
		Value(*Array.ElementAt(Index));
	}
	Close(u']', Count == 0);
}

void FJsonPrinter::String(std::u16string_view Text)
{
	Put(u'"');
	// In pieces, each with room for the longest escape of every unit.
	constexpr size_t Piece = 1024;
	const TCHAR* P = Text.data();
	const TCHAR* const End = Text.data() + Text.size();
	while (P != End)
	{
		const TCHAR* const PieceEnd = size_t(End - P) > Piece ? P + Piece : End;
		// Fetched anew for each piece, as Room may move the buffer. Working in pieces keeps the
		// sixfold reserve small for long texts.
		TCHAR* Write = Room(size_t(PieceEnd - P) * 6 + 1);
		// A pair may straddle the piece's end and leave P one past PieceEnd, hence < and not !=. P
		// cannot pass End, since a pair is taken only when its second unit lies before End.
		for (; P < PieceEnd; ++P)
		{
			const TCHAR C = *P;
			if (IsPlain(C))
			{
				*Write++ = C;
			}
			else if (FChar::IsHighSurrogate(C) && P + 1 != End && FChar::IsLowSurrogate(P[1]))
			{
				*Write++ = C;
				*Write++ = *++P;
			}
			else
			{
				Write = Escape(Write, C);
			}
		}
		Cursor = Write;
	}
	Put(u'"');
}

TCHAR* FJsonPrinter::Escape(TCHAR* Write, TCHAR C)
{
	*Write++ = u'\\';
	switch (C)
	{
	case u'"': *Write++ = u'"'; break;
	case u'\\': *Write++ = u'\\'; break;
	case u'\b': *Write++ = u'b'; break;
	case u'\f': *Write++ = u'f'; break;
	case u'\n': *Write++ = u'n'; break;
	case u'\r': *Write++ = u'r'; break;
	case u'\t': *Write++ = u't'; break;
	default:
		*Write++ = u'u';
		*Write++ = HexDigits[(C >> 12) & 0xF];
		*Write++ = HexDigits[(C >> 8) & 0xF];
		*Write++ = HexDigits[(C >> 4) & 0xF];
		*Write++ = HexDigits[C & 0xF];
		break;
	}
	return Write;
}

void FJsonPrinter::Number(double Number)
{
	if (std::isfinite(Number))
	{
		TCHAR* Write = Room(JsonNumber::MaxUnits);
		Cursor = Write + JsonNumber::Write(Write, Number);
	}
	else
	{
		// So that every text we write parses again.
		Put(u"null", 4);
	}
}

void FJsonPrinter::Key(std::u16string_view Key)
{
	String(Key);
	if (bPretty)
	{
		Put(u": ", 2);
	}
	else
	{
		Put(u':');
	}
}

bool FJsonPrinter::Open(TCHAR Bracket)
{
	// Depth counts the containers now open, so the 513th level is refused, and after it every
	// later container at whatever level. On false the caller must return without Close, which
	// would lower Depth once too often.
	if (bTooDeep || Depth >= JsonParser::MaxDepth)
	{
		bTooDeep = true;
		return false;
	}
	Put(Bracket);
	++Depth;
	return true;
}

void FJsonPrinter::Separate(bool bFirst)
{
	if (!bFirst)
	{
		Put(u',');
	}
	if (bPretty)
	{
		NewLine();
	}
}

void FJsonPrinter::Close(TCHAR Bracket, bool bEmpty)
{
	// Lowered before the line break, so the bracket aligns with the line that opened it. An empty
	// container stays together as [] or {}.
	--Depth;
	if (bPretty && !bEmpty)
	{
		NewLine();
	}
	Put(Bracket);
}

void FJsonPrinter::NewLine()
{
	TCHAR* Write = Room(size_t(Depth) + 1);
	*Write++ = u'\n';
	for (int32 Tab = 0; Tab < Depth; ++Tab)
	{
		*Write++ = u'\t';
	}
	Cursor = Write;
}
