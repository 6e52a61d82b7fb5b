#pragma once
// The writer's core: prints values into UTF-16 text, pretty or condensed (the
// formats are described in JsonWriter.h). It writes into a buffer of its own
// with direct stores; most pieces are a few units long, where a call to copy
// them would cost more than the copy.

#include "Core/Array.h"
#include "Core/CoreTypes.h"
#include "Core/SharedPointer.h"

#include <string>
#include <string_view>

class FJsonObject;
class FJsonValue;

class FJsonPrinter
{
public:
	explicit FJsonPrinter(bool bInPretty);

	void Object(const FJsonObject& Object);
	void Value(const FJsonValue& Value);
	void Elements(const TArray<TSharedPtr<FJsonValue>>& Elements);

	// The text written; the printer is done with it afterwards.
	std::u16string TakeText();
	// Nesting deeper than the reader takes (or a value that contains itself) is not written.
	bool Failed() const { return bTooDeep; }

private:
	std::u16string Buffer;
	TCHAR* Cursor;
	TCHAR* Limit;
	bool bPretty;
	int32 Depth = 0;
	bool bTooDeep = false;

	// Room for Count more units.
	TCHAR* Room(size_t Count)
	{
		if (size_t(Limit - Cursor) < Count)
		{
			Grow(Count);
		}
		return Cursor;
	}
	void Grow(size_t Count);
	void Put(TCHAR C)
	{
		*Room(1) = C;
		++Cursor;
	}
	void Put(const char16_t* Text, size_t Count);

	void Array(const FJsonValue& Array);
	void String(std::u16string_view Text);
	static TCHAR* Escape(TCHAR* Write, TCHAR C);
	void Number(double Number);
	void Key(std::u16string_view Key);
	bool Open(TCHAR Bracket);
	void Separate(bool bFirst);
	void Close(TCHAR Bracket, bool bEmpty);
	void NewLine();
};
