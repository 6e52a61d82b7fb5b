/*
 * Keeps the fields of a JSON object in insertion order and finds them ignoring case. A lookup
 * tests the object's key mask first, then probes the hash index or scans the fields, comparing
 * prefilters before keys. Parsed fields borrow key and value from the document's arena; fields set
 * later copy their key and may own their value, so the list then registers to be destroyed with
 * the arena. Mask, index and field positions must agree after a change: appending extends them,
 * removal rebuilds them.
 */
#include "Json/JsonFieldList.h"

#include "Json/JsonValue.h"
#include "Json/Private/JsonAdopter.h"
#include "Json/Private/JsonKeyFold.h"

#include <algorithm>

FJsonField::FJsonField(std::u16string_view InKey, uint32 InPrefilter, std::shared_ptr<FJsonValue> InValue, bool bCopyKey)
	: Value(std::move(InValue)), Prefilter(InPrefilter)
{
	SetKey(InKey, bCopyKey);
}

FJsonField::FJsonField(FJsonField&& Other) noexcept
	: Value(std::move(Other.Value)), Prefilter(Other.Prefilter), KeyLength(Other.KeyLength), KeyData(Other.KeyData)
{
	// The source gives up the key, or both destructors would delete the same copied array.
	Other.KeyData = nullptr;
	Other.KeyLength = 0;
}

FJsonField& FJsonField::operator=(FJsonField&& Other) noexcept
{
	if (this != &Other)
	{
		FreeKey();
		Prefilter = Other.Prefilter;
		Value = std::move(Other.Value);
		KeyData = Other.KeyData;
		KeyLength = Other.KeyLength;
		Other.KeyData = nullptr;
		Other.KeyLength = 0;
	}
	return *this;
}

// InKey must not view this field's own copied key, which is freed first. A borrowed key must
// outlive the field.
void FJsonField::SetKey(std::u16string_view InKey, bool bCopyKey)
{
	FreeKey();
	if (!bCopyKey)
	{
		KeyData = InKey.data();
		KeyLength = uint32(InKey.size());
		return;
	}
	TCHAR* Copy = new TCHAR[InKey.size() + 1];
	std::copy(InKey.begin(), InKey.end(), Copy);
	Copy[InKey.size()] = 0;
	KeyData = Copy;
	// The top bit marks a copied key: three units are stored as 0x80000003, and Key() masks that
	// back to 3.
	KeyLength = uint32(InKey.size()) | OwnedBit;
}

void FJsonField::FreeKey()
{
	if (KeyLength & OwnedBit)
	{
		delete[] KeyData;
	}
	KeyData = nullptr;
	KeyLength = 0;
}

// Refills the one entry held by the iterator, so the returned reference shows another field after
// the next step and dereference.
const FJsonFieldRef& FJsonFieldList::FIterator::operator*() const
{
	const FJsonField& Field = List->Fields[size_t(Index)];
	Current.Key = FString(Field.Key());
	Current.Value = List->Share(Field);
	return Current;
}

FJsonFieldList::FJsonFieldList(FJsonArena* InArena) : Fields(TJsonArenaAllocator<FJsonField>(InArena)) {}

FJsonFieldList::~FJsonFieldList()
{
	ResetIndex(0);
}

TSharedPtr<FJsonValue> FJsonFieldList::Find(FJsonFieldName Key) const
{
	const int32 Position = IndexOf(Key.View());
	return Position == INDEX_NONE ? nullptr : Share(Fields[size_t(Position)]);
}

const FJsonValue* FJsonFieldList::FindRaw(FJsonFieldName Key) const
{
	const int32 Position = IndexOf(Key.View());
	return Position == INDEX_NONE ? nullptr : Fields[size_t(Position)].Value.get();
}

int32 FJsonFieldList::IndexOf(std::u16string_view Key) const
{
	return IndexOf(Key, JsonKeyFold::Prefilter(Key));
}

int32 FJsonFieldList::IndexOf(std::u16string_view Key, uint32 Prefilter) const
{
	// A clear bit proves that the key is absent; a set bit may come from another key, so the
	// search goes on.
	if ((KeyMask & JsonKeyFold::MaskBit(Prefilter)) == 0)
	{
		return INDEX_NONE;
	}
	const auto Matches = [&](int32 Position) {
		const FJsonField& Field = Fields[size_t(Position)];
		return Field.Prefilter == Prefilter && JsonKeyFold::Equal(Field.Key(), Key);
	};
	if (Index)
	{
		// The size is a power of two, so the mask wraps the probe. At most half the slots are
		// filled, so a free one ends the loop, and its INDEX_NONE is the result.
		const uint32 Mask = IndexSize - 1;
		for (uint32 Slot = JsonKeyFold::Hash(Key) & Mask;; Slot = (Slot + 1) & Mask)
		{
			const int32 Position = Index[Slot];
			if (Position == INDEX_NONE || Matches(Position))
			{
				return Position;
			}
		}
	}
	for (int32 Position = 0; Position < Num(); ++Position)
	{
		if (Matches(Position))
		{
			return Position;
		}
	}
	return INDEX_NONE;
}

TSharedPtr<FJsonValue> FJsonFieldList::Share(const FJsonField& Field) const
{
	// A count of zero means the document holds the value, so the pointer handed out shares
	// ownership of the whole arena.
	if (Field.Value.use_count() == 0)
	{
		return TSharedPtr<FJsonValue>(Arena()->Share(Field.Value.get()));
	}
	return TSharedPtr<FJsonValue>(Field.Value);
}

void FJsonFieldList::Set(std::u16string_view Key, std::shared_ptr<FJsonValue> Value)
{
	if (FJsonArena* Document = Arena())
	{
		if (FJsonValue* Adopted = FJsonAdopter(*Document).Adopt(Value))
		{
			// An owning pointer kept inside its own document would hold the arena's count above
			// zero forever.
			Value = JsonUnowned(Adopted);
		}
	}
	Put(Key, std::move(Value));
}

void FJsonFieldList::Put(std::u16string_view Key, std::shared_ptr<FJsonValue> Value)
{
	NeedsDestructor();
	const uint32 Prefilter = JsonKeyFold::Prefilter(Key);
	const int32 Position = IndexOf(Key, Prefilter);
	if (Position != INDEX_NONE)
	{
		FJsonField& Field = Fields[size_t(Position)];
		// Only the spelling differs here, so prefilter, mask and index stay valid: setting "name"
		// over "Name" changes the key at its old position.
		if (Field.Key() != Key)
		{
			Field.SetKey(Key, true);
		}
		Field.Value = std::move(Value);
		return;
	}
	Fields.emplace_back(Key, Prefilter, std::move(Value), true);
	Appended();
}

bool FJsonFieldList::Remove(std::u16string_view Key)
{
	const int32 Position = IndexOf(Key);
	if (Position == INDEX_NONE)
	{
		return false;
	}
	Fields.erase(Fields.begin() + Position);
	// Several keys can share a mask bit, so the mask is gathered anew from the fields left. The
	// index follows because later positions moved down by one.
	KeyMask = 0;
	for (const FJsonField& Field : Fields)
	{
		KeyMask |= JsonKeyFold::MaskBit(Field.Prefilter);
	}
	RebuildIndex();
	return true;
}

void FJsonFieldList::ReserveParsed(int32 Count)
{
	Fields.reserve(size_t(Count));
	if (Count > IndexedFrom)
	{
		ResetIndex(IndexSizeFor(Count));
	}
}

void FJsonFieldList::AddParsed(std::u16string_view Key, uint32 Prefilter, FJsonValue* Value)
{
	// Most fields: a key whose mask bit is still clear, in an object too small for an index.
	const uint64 Bit = JsonKeyFold::MaskBit(Prefilter);
	if ((KeyMask & Bit) == 0 && !Index && Num() < IndexedFrom)
	{
		Fields.emplace_back(Key, Prefilter, Value);
		KeyMask |= Bit;
		return;
	}
	const int32 Position = IndexOf(Key, Prefilter);
	if (Position != INDEX_NONE)
	{
		// For {"a":1,"A":2} this leaves one field, spelled "A" with value 2.
		Fields[size_t(Position)].SetKey(Key, false);
		Fields[size_t(Position)].Value = JsonUnowned(Value);
		return;
	}
	Fields.emplace_back(Key, Prefilter, Value);
	Appended();
}

void FJsonFieldList::Appended()
{
	KeyMask |= JsonKeyFold::MaskBit(Fields.back().Prefilter);
	// An index, once there, holds every field (the reader makes it before the first field).
	if (Index && IndexSize >= IndexSizeFor(Num()))
	{
		IndexInsert(Num() - 1);
	}
	else if (Num() > IndexedFrom)
	{
		RebuildIndex();
	}
}

// Doubles from 64 until at least half the slots stay free: 32 fields fit in 64 slots, 33 need 128.
uint32 FJsonFieldList::IndexSizeFor(int32 Count)
{
	uint32 Size = 64;
	while (Size < uint32(Count) * 2)
	{
		Size *= 2;
	}
	return Size;
}

// Size is zero or a power of two. An index in the arena is dropped without freeing, since its
// memory goes with the document.
void FJsonFieldList::ResetIndex(uint32 Size)
{
	FJsonArena* Document = Arena();
	if (!Document)
	{
		delete[] Index;
	}
	Index = nullptr;
	IndexSize = Size;
	if (Size > 0)
	{
		Index = Document ? static_cast<int32*>(Document->Allocate(Size * sizeof(int32), alignof(int32))) : new int32[Size];
		std::fill(Index, Index + Size, INDEX_NONE);
	}
}

// The key must not be indexed yet, as no check for duplicates is made.
void FJsonFieldList::IndexInsert(int32 Position)
{
	const uint32 Mask = IndexSize - 1;
	uint32 Slot = JsonKeyFold::Hash(Fields[size_t(Position)].Key()) & Mask;
	while (Index[Slot] != INDEX_NONE)
	{
		Slot = (Slot + 1) & Mask;
	}
	Index[Slot] = Position;
}

void FJsonFieldList::RebuildIndex()
{
	ResetIndex(Num() > IndexedFrom ? IndexSizeFor(Num()) : 0);
	if (!Index)
	{
		return;
	}
	for (int32 Position = 0; Position < Num(); ++Position)
	{
		IndexInsert(Position);
	}
}

void FJsonFieldList::NeedsDestructor()
{
	FJsonArena* Document = Arena();
	if (Document && !bDestroyWithArena)
	{
		// The flag prevents a second registration, which would run the destructor twice.
		bDestroyWithArena = true;
		Document->DestroyWithArena(this);
	}
}
