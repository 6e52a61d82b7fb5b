/*
 * Turns UTF-8 or UTF-16 text into a tree of value nodes by recursive descent. ParseText creates
 * the document's arena, lets a TJsonParser fill it and shares the root, so the returned handle
 * keeps the tree alive. ParseValue picks a method by the first character, and that method moves
 * the common position P past what it reads. A null node, or false or -1 from the helpers, means
 * invalid text and is passed straight up, which ends the parse. JSON null is a node of its own,
 * not a null pointer.
 */
#include "Json/Private/JsonParser.h"

#include "Core/Utf8.h"
#include "Json/Private/JsonArenaValues.h"
#include "Json/Private/JsonKeyFold.h"
#include "Json/Private/JsonNumber.h"

#include <algorithm>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace
{
// One set of literal nodes serves all documents. They hold no changeable state and take no room in
// an arena.
FJsonValueBoolean TrueValue(true);
FJsonValueBoolean FalseValue(false);
FJsonValueNull NullValue;

int32 HexDigit(uint32 C)
{
	if (C >= '0' && C <= '9') return int32(C - '0');
	if (C >= 'a' && C <= 'f') return int32(C - 'a' + 10);
	if (C >= 'A' && C <= 'F') return int32(C - 'A' + 10);
	return -1;
}
}

namespace
{
// The first unit at or after Q that is not plain text (a quote, a backslash, a control
// character or, in UTF-8, a byte of a longer sequence), or a point before it: long texts
// are skipped a block of units at a time.
const char16_t* SkipPlainRun(const char16_t* Q, const char16_t* End)
{
#if defined(__SSE2__)
	const __m128i Quote = _mm_set1_epi16(u'"');
	const __m128i Backslash = _mm_set1_epi16(u'\\');
	const __m128i LastControl = _mm_set1_epi16(0x1F);
	while (End - Q >= 8)
	{
		const __m128i Units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Q));
		// The saturating subtraction turns every unit up to 0x1F into 0, so a single comparison
		// with zero finds all control characters.
		const __m128i Special = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(Units, Quote), _mm_cmpeq_epi16(Units, Backslash)),
			_mm_cmpeq_epi16(_mm_subs_epu16(Units, LastControl), _mm_setzero_si128()));
		const int Mask = _mm_movemask_epi8(Special);
		if (Mask != 0)
		{
			// The mask has one bit per byte and so two per unit. A quote in unit 3 sets bits 6 and
			// 7, and 6 / 2 gives 3.
			return Q + __builtin_ctz(unsigned(Mask)) / 2;
		}
		Q += 8;
	}
#endif
	// Fewer than 8 units are left here, or nothing was skipped without SSE2; the loop in
	// ScanString checks the rest one by one.
	return Q;
}

const char* SkipPlainRun(const char* Q, const char* End)
{
#if defined(__SSE2__)
	const __m128i Quote = _mm_set1_epi8('"');
	const __m128i Backslash = _mm_set1_epi8('\\');
	const __m128i LastControl = _mm_set1_epi8(0x1F);
	while (End - Q >= 16)
	{
		const __m128i Units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Q));
		// Bytes from 0x80 up have their top bit set, which movemask reads directly.
		const __m128i Special = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(Units, Quote), _mm_cmpeq_epi8(Units, Backslash)),
			_mm_or_si128(_mm_cmpeq_epi8(_mm_subs_epu8(Units, LastControl), _mm_setzero_si128()), Units));
		const int Mask = _mm_movemask_epi8(Special);
		if (Mask != 0)
		{
			return Q + __builtin_ctz(unsigned(Mask));
		}
		Q += 16;
	}
#endif
	return Q;
}
}

// Holds the state for reading one text, and is used for a single document. The grammar is the same
// for both character types; DecodeWide has a version for each.
template <typename CharType>
class TJsonParser
{
public:
	TJsonParser(const CharType* Begin, const CharType* InEnd, FJsonArena& InArena) : P(Begin), End(InEnd), Arena(InArena)
	{
		Elements.reserve(64);
		Fields.reserve(64);
	}

	FJsonValue* ParseDocument()
	{
		SkipBlanks();
		FJsonValue* Root = ParseValue();
		SkipBlanks();
		// Text left after the root makes the whole document invalid, as in "1 2".
		return P == End ? Root : nullptr;
	}

private:
	// A field that waits on the Fields stack until its object is closed and the number of fields
	// is known.
	struct FPendingField
	{
		std::u16string_view Key;
		uint32 Prefilter;
		FJsonValue* Value;
	};

	const CharType* P;
	const CharType* End;
	FJsonArena& Arena;
	// Open arrays and objects. It is not lowered on failure, because a failure ends the whole
	// parse.
	int32 Depth = 0;
	// Elements and Fields are stacks shared by all nesting levels, which saves a vector per
	// container. Each level remembers the size at its start as Mark, owns only what lies above it,
	// and cuts the stack back to Mark when done.
	std::vector<FJsonValue*> Elements;
	std::vector<FPendingField> Fields;

	// Goes through the unsigned type so that a UTF-8 byte such as 0xC3 becomes 195 and not a huge
	// number from sign extension.
	static uint32 Unit(CharType C) { return uint32(std::make_unsigned_t<CharType>(C)); }

	void SkipBlanks()
	{
		// Most documents have no blank between tokens: anything above a space ends the run at once.
		while (P != End && Unit(*P) <= uint32(' ') && (*P == ' ' || *P == '\n' || *P == '\r' || *P == '\t'))
		{
			++P;
		}
	}

	bool Take(CharType C)
	{
		if (P != End && *P == C)
		{
			++P;
			return true;
		}
		return false;
	}

	FJsonValue* ParseValue()
	{
		if (P == End)
		{
			return nullptr;
		}
		switch (*P)
		{
		case '{': return ParseObject();
		case '[': return ParseArray();
		case '"': return ParseStringValue();
		case 't': return ParseLiteral("true", &TrueValue);
		case 'f': return ParseLiteral("false", &FalseValue);
		case 'n': return ParseLiteral("null", &NullValue);
		default: return ParseNumber();
		}
	}

	// Does not look at what follows the word: for "truex" it stops at the x, which the caller then
	// refuses.
	FJsonValue* ParseLiteral(const char* Word, FJsonValue* Value)
	{
		for (const char* W = Word; *W; ++W, ++P)
		{
			if (P == End || Unit(*P) != uint32(*W))
			{
				return nullptr;
			}
		}
		return Value;
	}

	FJsonValue* ParseNumber()
	{
		double Number = 0;
		const CharType* After = JsonNumber::Scan(P, End, Number);
		if (!After)
		{
			return nullptr;
		}
		P = After;
		return Arena.New<FJsonValueNumber>(Number);
	}

	FJsonValue* ParseArray()
	{
		++P;
		// Bounds the recursion, so very deep nesting fails instead of using up the call stack.
		if (++Depth > JsonParser::MaxDepth)
		{
			return nullptr;
		}
		const size_t Mark = Elements.size();
		SkipBlanks();
		// The empty array is handled before the loop. Inside it a value must follow each comma, so
		// "[1,]" fails.
		if (!Take(']'))
		{
			do
			{
				SkipBlanks();
				FJsonValue* Element = ParseValue();
				if (!Element)
				{
					return nullptr;
				}
				Elements.push_back(Element);
				SkipBlanks();
			} while (Take(','));
			if (!Take(']'))
			{
				return nullptr;
			}
		}
		// In [1,[2,3],4] the inner array starts with Mark 1, copies the two pointers above it and
		// cuts the stack back to one entry; the outer array then adds the inner node and 4, and
		// copies three.
		FJsonValue* Node = FJsonArenaArray::Make(Arena, Elements.data() + Mark, int32(Elements.size() - Mark));
		Elements.resize(Mark);
		--Depth;
		return Node;
	}

	FJsonValue* ParseObject()
	{
		++P;
		if (++Depth > JsonParser::MaxDepth)
		{
			return nullptr;
		}
		const size_t Mark = Fields.size();
		SkipBlanks();
		if (!Take('}'))
		{
			do
			{
				SkipBlanks();
				// Kept in a local until complete, since ParseValue may push the fields of nested
				// objects onto the same vector and move its storage.
				FPendingField Field;
				if (!ParseKey(Field.Key))
				{
					return nullptr;
				}
				SkipBlanks();
				if (!Take(':'))
				{
					return nullptr;
				}
				SkipBlanks();
				Field.Value = ParseValue();
				if (!Field.Value)
				{
					return nullptr;
				}
				Field.Prefilter = JsonKeyFold::Prefilter(Field.Key);
				Fields.push_back(Field);
				SkipBlanks();
			} while (Take(','));
			if (!Take('}'))
			{
				return nullptr;
			}
		}
		FJsonArenaObject* Node = Arena.New<FJsonArenaObject>(Arena);
		FJsonFieldList& List = Node->Object.Values;
		List.ReserveParsed(int32(Fields.size() - Mark));
		for (size_t Index = Mark; Index < Fields.size(); ++Index)
		{
			List.AddParsed(Fields[Index].Key, Fields[Index].Prefilter, Fields[Index].Value);
		}
		Fields.resize(Mark);
		--Depth;
		return Node;
	}

	FJsonValue* ParseStringValue()
	{
		const FStringSpan Span = ScanString();
		FJsonArenaString* Node = FJsonArenaString::Start(Arena, Span.Capacity);
		// Decoding allocates nothing from the arena, so the string is still its last block when
		// Finish trims it.
		const int32 Length = DecodeString(Node->Data(), Span);
		if (Length < 0)
		{
			return nullptr;
		}
		Node->Finish(Arena, Length);
		return Node;
	}

	bool ParseKey(std::u16string_view& Out)
	{
		if (P == End || *P != '"')
		{
			return false;
		}
		const FStringSpan Span = ScanString();
		// The key must not be empty, because SharedKey reads its first, middle and last unit. Keys
		// with escapes or UTF-8 sequences, and long keys, are decoded into memory of their own.
		if (Span.bPlain && Span.Capacity > 1 && Span.Capacity - 1 <= MaxSharedKey)
		{
			Out = SharedKey(P + 1, Span.Capacity - 1);
			// Capacity counts the opening quote: for "abc" it is 4, the key has 3 units, and 5
			// units are passed to get behind the closing quote.
			P += Span.Capacity + 1;
			return true;
		}
		TCHAR* Text = static_cast<TCHAR*>(Arena.Allocate(Span.Capacity * sizeof(TCHAR), alignof(TCHAR)));
		const int32 Length = DecodeString(Text, Span);
		if (Length < 0)
		{
			return false;
		}
		Arena.ShrinkLast(Text, size_t(Length) * sizeof(TCHAR));
		Out = std::u16string_view(Text, size_t(Length));
		return true;
	}

	// Documents repeat a few short keys in every entry: each spelling is stored once and
	// shared (keys are never written through), which keeps the document small.
	static constexpr size_t MaxSharedKey = 24;
	static constexpr size_t SharedKeySlots = 64;
	std::u16string_view SharedKeys[SharedKeySlots] = {};

	// Finds a key stored earlier with exactly the same spelling, or stores it. Each slot remembers
	// one key: "id" gives 2*31 + 105*7 + 100*3 + 100 = 1197, which is slot 45 of 64. Another key
	// in the same slot replaces it there, while views of the old one stay valid because its text
	// remains in the arena.
	std::u16string_view SharedKey(const CharType* Begin, size_t Length)
	{
		const size_t Slot
			= (Length * 31 + Unit(Begin[0]) * 7 + Unit(Begin[Length / 2]) * 3 + Unit(Begin[Length - 1])) % SharedKeySlots;
		std::u16string_view& Known = SharedKeys[Slot];
		// An unused slot has size 0 and cannot match, as Length is at least 1.
		if (Known.size() == Length && std::equal(Begin, Begin + Length, Known.begin()))
		{
			return Known;
		}
		TCHAR* Text = static_cast<TCHAR*>(Arena.Allocate(Length * sizeof(TCHAR), alignof(TCHAR)));
		std::copy(Begin, Begin + Length, Text);
		Known = std::u16string_view(Text, Length);
		return Known;
	}

	struct FStringSpan
	{
		// Input units up to the closing quote: never fewer than the UTF-16 units they decode to.
		size_t Capacity;
		// Closed, and every unit stands for itself (no escape, no control character, no UTF-8 sequence).
		bool bPlain;
	};

	FStringSpan ScanString() const
	{
		const CharType* Q = SkipPlainRun(P + 1, End);
		bool bPlain = true;
		while (Q != End && *Q != '"')
		{
			const uint32 C = Unit(*Q);
			if (C == '\\')
			{
				bPlain = false;
				// Skips the escaped unit too, so that \" does not end the string. A backslash at
				// the very end moves by one only, to stay within End.
				Q += End - Q > 1 ? 2 : 1;
				continue;
			}
			bPlain = bPlain && C >= 0x20 && (sizeof(CharType) > 1 || C < 0x80);
			++Q;
		}
		// An unclosed string is not plain, so it goes through the checking loop of DecodeString,
		// which fails at End.
		return {size_t(Q - P), bPlain && Q != End};
	}

	// Decodes the string at P (on its opening quote) into Out; the length, or -1 when invalid.
	int32 DecodeString(TCHAR* Out, const FStringSpan& Span)
	{
		if (Span.bPlain)
		{
			const size_t Length = Span.Capacity - 1;
			std::copy(P + 1, P + 1 + Length, Out);
			P += Span.Capacity + 1;
			return int32(Length);
		}
		// No bounds check is needed while writing, since no form of input decodes to more units
		// than it takes up.
		TCHAR* Write = Out;
		++P;
		while (true)
		{
			if (P == End)
			{
				return -1;
			}
			const uint32 C = Unit(*P);
			if (C == '"')
			{
				++P;
				return int32(Write - Out);
			}
			if (C == '\\')
			{
				if (!DecodeEscape(Write))
				{
					return -1;
				}
			}
			else if (C < 0x20)
			{
				return -1;
			}
			else if (C < 0x80)
			{
				*Write++ = TCHAR(C);
				++P;
			}
			else if (!DecodeWide(Write))
			{
				return -1;
			}
		}
	}

	bool DecodeEscape(TCHAR*& Write)
	{
		++P;
		if (P == End)
		{
			return false;
		}
		switch (Unit(*P))
		{
		case '"': *Write++ = u'"'; break;
		case '\\': *Write++ = u'\\'; break;
		case '/': *Write++ = u'/'; break;
		case 'b': *Write++ = u'\b'; break;
		case 'f': *Write++ = u'\f'; break;
		case 'n': *Write++ = u'\n'; break;
		case 'r': *Write++ = u'\r'; break;
		case 't': *Write++ = u'\t'; break;
		case 'u':
		{
			// The u and its four digits must all be there before they are read.
			if (End - P < 5)
			{
				return false;
			}
			uint32 Code = 0;
			for (int32 Index = 1; Index <= 4; ++Index)
			{
				const int32 Digit = HexDigit(Unit(P[Index]));
				if (Digit < 0)
				{
					return false;
				}
				Code = Code * 16 + uint32(Digit);
			}
			*Write++ = TCHAR(Code);
			// Stops on the last digit; the step after the switch passes it. A surrogate pair
			// written as two escapes simply becomes two units in a row, and a lone surrogate is
			// kept.
			P += 4;
			break;
		}
		default: return false;
		}
		++P;
		return true;
	}

	// One character beyond ASCII.
	bool DecodeWide(TCHAR*& Write);
};

// UTF-16 input needs no decoding, so units are copied as they are, surrogates included. Both
// versions must stand before ParseText, which makes use of them.
template <>
bool TJsonParser<char16_t>::DecodeWide(TCHAR*& Write)
{
	*Write++ = *P++;
	return true;
}

template <>
bool TJsonParser<char>::DecodeWide(TCHAR*& Write)
{
	char32_t Code = 0;
	int32 Count = 0;
	if (!FUtf8::Decode(P, End, Code, Count))
	{
		return false;
	}
	P += Count;
	if (Code < 0x10000)
	{
		*Write++ = TCHAR(Code);
	}
	else
	{
		// Splits the character into a surrogate pair: U+1F600 leaves 0xF600, whose upper bits 0x3D
		// give 0xD83D and whose lower ten bits 0x200 give 0xDE00.
		Code -= 0x10000;
		*Write++ = TCHAR(0xD800 + (Code >> 10));
		*Write++ = TCHAR(0xDC00 + (Code & 0x3FF));
	}
	return true;
}

namespace
{
template <typename CharType>
std::shared_ptr<FJsonValue> ParseText(const CharType* Begin, const CharType* End)
{
	const size_t Units = size_t(End - Begin);
	// A document of objects and numbers takes five to six bytes of nodes for each character
	// of its text; room that stays unused is never touched.
	const std::shared_ptr<FJsonArena> Document = std::make_shared<FJsonArena>(Units * 6 + 1024);
	TJsonParser<CharType> Parser(Begin, End, *Document);
	FJsonValue* Root = Parser.ParseDocument();
	// On failure the arena's only owner goes out of scope here, which frees all nodes made so far.
	return Root ? Document->Share(Root) : nullptr;
}
}

// Gives null for empty or invalid text. The text is not needed after the call, because strings and
// keys are copied into the arena.
std::shared_ptr<FJsonValue> JsonParser::Parse(std::string_view Utf8)
{
	return ParseText(Utf8.data(), Utf8.data() + Utf8.size());
}

std::shared_ptr<FJsonValue> JsonParser::Parse(std::u16string_view Utf16)
{
	return ParseText(Utf16.data(), Utf16.data() + Utf16.size());
}
