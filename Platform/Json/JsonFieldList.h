#pragma once
// Stand-in for the engine's field map of a JSON object (FJsonObject::Values):
// the fields in insertion order, found ignoring case. It is a flat list with a
// cheap prefilter per field and a 64-bit key mask per object; objects with many
// fields also keep a small hash index. Iteration shows each field as a key and
// a shared value; change the fields only through FJsonObject, never while
// iterating.

#include "Core/SharedPointer.h"
#include "Core/String.h"
#include "Json/JsonFieldName.h"
#include "Json/JsonArenaAllocator.h"

#include <memory>
#include <string_view>
#include <vector>

class FJsonValue;

// One field: its key (inside a parsed document, or a copy of its own) and its value.
class FJsonField
{
public:
	FJsonField(std::u16string_view InKey, uint32 InPrefilter, std::shared_ptr<FJsonValue> InValue, bool bCopyKey);
	// A field of a parsed document: key and value both live in it.
	FJsonField(std::u16string_view InKey, uint32 InPrefilter, FJsonValue* InValue)
		: Value(std::shared_ptr<FJsonValue>(), InValue), Prefilter(InPrefilter), KeyLength(uint32(InKey.size())),
		  KeyData(InKey.data())
	{
	}
	FJsonField(FJsonField&& Other) noexcept;
	FJsonField& operator=(FJsonField&& Other) noexcept;
	~FJsonField() { FreeKey(); }

	std::u16string_view Key() const { return std::u16string_view(KeyData, KeyLength & LengthMask); }
	void SetKey(std::u16string_view InKey, bool bCopyKey);

	// Inside a parsed document a value has no control block of its own; it is
	// shared through the document's (see FJsonFieldList::Share).
	std::shared_ptr<FJsonValue> Value;
	uint32 Prefilter;

private:
	static constexpr uint32 OwnedBit = 0x80000000u;
	static constexpr uint32 LengthMask = ~OwnedBit;

	// After Prefilter, so that the two share eight bytes: a document holds many fields.
	uint32 KeyLength = 0;
	const TCHAR* KeyData = nullptr;

	void FreeKey();
};

// One field as iteration shows it.
struct FJsonFieldRef
{
	FString Key;
	TSharedPtr<FJsonValue> Value;
};

class FJsonFieldList
{
public:
	class FIterator
	{
	public:
		FIterator(const FJsonFieldList& InList, int32 InIndex) : List(&InList), Index(InIndex) {}
		const FJsonFieldRef& operator*() const;
		const FJsonFieldRef* operator->() const { return &**this; }
		FIterator& operator++()
		{
			++Index;
			return *this;
		}
		friend bool operator==(const FIterator& A, const FIterator& B) { return A.Index == B.Index && A.List == B.List; }

	private:
		const FJsonFieldList* List;
		int32 Index;
		mutable FJsonFieldRef Current;
	};

	explicit FJsonFieldList(FJsonArena* InArena = nullptr);
	~FJsonFieldList();
	FJsonFieldList(const FJsonFieldList&) = delete;
	FJsonFieldList& operator=(const FJsonFieldList&) = delete;

	int32 Num() const { return int32(Fields.size()); }
	bool IsEmpty() const { return Fields.empty(); }
	// The field's value, or null when there is none.
	TSharedPtr<FJsonValue> Find(FJsonFieldName Key) const;
	bool Contains(FJsonFieldName Key) const { return IndexOf(Key.View()) != INDEX_NONE; }

	FIterator begin() const { return FIterator(*this, 0); }
	FIterator end() const { return FIterator(*this, Num()); }

private:
	friend class FJsonObject;
	friend class FJsonArenaObject;
	friend class FJsonArenaObjectLink;
	friend class FJsonAdopter;
	friend class FJsonPrinter;
	template <typename>
	friend class TJsonParser;

	// Its allocator holds the document's arena (none outside a document).
	std::vector<FJsonField, TJsonArenaAllocator<FJsonField>> Fields;
	uint64 KeyMask = 0;
	// Open addressing over field positions (INDEX_NONE marks a free slot); only above IndexedFrom fields.
	int32* Index = nullptr;
	uint32 IndexSize = 0;
	bool bDestroyWithArena = false;

	static constexpr int32 IndexedFrom = 16;

	int32 IndexOf(std::u16string_view Key) const;
	int32 IndexOf(std::u16string_view Key, uint32 Prefilter) const;
	const FJsonValue* FindRaw(FJsonFieldName Key) const;
	TSharedPtr<FJsonValue> Share(const FJsonField& Field) const;

	// Sets a field, replacing one of the same name in any letter case (at its position, with the new
	// spelling). A value that reaches into this list's own document is adopted into it (see FJsonAdopter).
	void Set(std::u16string_view Key, std::shared_ptr<FJsonValue> Value);
	void Put(std::u16string_view Key, std::shared_ptr<FJsonValue> Value);
	bool Remove(std::u16string_view Key);
	// The reader's way in: room for Count fields, then each field whose key lives in the
	// document; a repeated key replaces the earlier value and spelling at its first position.
	void ReserveParsed(int32 Count);
	void AddParsed(std::u16string_view Key, uint32 Prefilter, FJsonValue* Value);

	FJsonArena* Arena() const { return Fields.get_allocator().Arena; }
	// Brings the key mask and the index up to date with the field just added last.
	void Appended();
	static uint32 IndexSizeFor(int32 Count);
	void ResetIndex(uint32 Size);
	void IndexInsert(int32 Position);
	void RebuildIndex();
	void NeedsDestructor();
};
