/*
 * Builds a map and a set from the same two parts: an array that holds the elements in order, and a
 * hash index from key to array position. Lookups go through the index, iteration through the
 * array. Each change must keep both in step, so removals rebuild the index and cost time linear in
 * the size.
 */
#pragma once
// Stand-in for the engine's TMap and TSet. Both keep insertion order; FString
// keys hash and compare ignoring case (through FString's == and GetTypeHash).

#include "Core/Array.h"

#include <unordered_map>
#include <utility>

template <typename KeyType, typename ValueType>
struct TPair
{
	KeyType Key;
	ValueType Value;
};

template <typename KeyType, typename ValueType>
class TMap
{
public:
	using PairType = TPair<KeyType, ValueType>;

	TMap() = default;
	TMap(std::initializer_list<PairType> InItems)
	{
		for (const PairType& Item : InItems) Add(Item.Key, Item.Value);
	}

	int32 Num() const { return Pairs.Num(); }
	bool IsEmpty() const { return Pairs.IsEmpty(); }

	// Replaces the value of a key already present but keeps its position and first spelling:
	// adding "Foo" with 1 and then "foo" with 2 leaves one pair, "Foo" with 2. The returned
	// reference points into the array, so a later addition or removal may invalidate it.
	ValueType& Add(const KeyType& Key, ValueType Value)
	{
		if (ValueType* Existing = Find(Key))
		{
			*Existing = std::move(Value);
			return *Existing;
		}
		// Taken before the append, so Num() is the position the new pair is about to get.
		Index.emplace(Key, Pairs.Num());
		return Pairs.Emplace_GetRef(PairType{Key, std::move(Value)}).Value;
	}
	ValueType& Emplace(const KeyType& Key, ValueType Value) { return Add(Key, std::move(Value)); }
	ValueType& FindOrAdd(const KeyType& Key)
	{
		if (ValueType* Existing = Find(Key)) return *Existing;
		return Add(Key, ValueType());
	}
	ValueType* Find(const KeyType& Key)
	{
		const auto It = Index.find(Key);
		return It == Index.end() ? nullptr : &Pairs[It->second].Value;
	}
	const ValueType* Find(const KeyType& Key) const
	{
		const auto It = Index.find(Key);
		return It == Index.end() ? nullptr : &Pairs[It->second].Value;
	}
	// Gives a copy, or a default value for a missing key; unlike FindOrAdd it adds nothing.
	ValueType FindRef(const KeyType& Key) const
	{
		const ValueType* Found = Find(Key);
		return Found ? *Found : ValueType();
	}
	// Searches linearly, since only keys are indexed; with equal values the earliest pair wins.
	const KeyType* FindKey(const ValueType& Value) const
	{
		for (const PairType& Pair : Pairs)
			if (Pair.Value == Value) return &Pair.Key;
		return nullptr;
	}
	bool Contains(const KeyType& Key) const { return Index.find(Key) != Index.end(); }
	// The key must be present: unlike std::map, this does not insert it.
	ValueType& operator[](const KeyType& Key)
	{
		ValueType* Found = Find(Key);
		check(Found);
		return *Found;
	}
	const ValueType& operator[](const KeyType& Key) const
	{
		const ValueType* Found = Find(Key);
		check(Found);
		return *Found;
	}

	int32 Remove(const KeyType& Key)
	{
		const auto It = Index.find(Key);
		if (It == Index.end()) return 0;
		// Pairs behind the removed one move down, so their stored positions are stale until
		// Reindex has run.
		Pairs.RemoveAt(It->second);
		Reindex();
		return 1;
	}
	template <typename Predicate>
	int32 RemoveAll(Predicate Pred)
	{
		const int32 Removed = Pairs.RemoveAll(Pred);
		if (Removed > 0) Reindex();
		return Removed;
	}
	void Empty()
	{
		Pairs.Empty();
		Index.clear();
	}
	void Reset()
	{
		Pairs.Reset();
		Index.clear();
	}

	TArray<KeyType> GetKeys() const
	{
		TArray<KeyType> Keys;
		for (const PairType& Pair : Pairs) Keys.Add(Pair.Key);
		return Keys;
	}
	int32 GetKeys(TArray<KeyType>& Out) const
	{
		Out = GetKeys();
		return Out.Num();
	}
	void GenerateKeyArray(TArray<KeyType>& Out) const { Out = GetKeys(); }
	void GenerateValueArray(TArray<ValueType>& Out) const
	{
		Out.Reset();
		for (const PairType& Pair : Pairs) Out.Add(Pair.Value);
	}

	// Values may be changed through this, but changing a Key would leave the index pointing from
	// the old one.
	auto begin() { return Pairs.begin(); }
	auto end() { return Pairs.end(); }
	auto begin() const { return Pairs.begin(); }
	auto end() const { return Pairs.end(); }

private:
	TArray<PairType> Pairs;
	// For each pair, holds its key and its current position in Pairs.
	std::unordered_map<KeyType, int32> Index;

	void Reindex()
	{
		Index.clear();
		for (int32 Position = 0; Position < Pairs.Num(); ++Position) Index.emplace(Pairs[Position].Key, Position);
	}
};

template <typename ElementType>
class TSet
{
public:
	TSet() = default;
	TSet(std::initializer_list<ElementType> InItems)
	{
		for (const ElementType& Item : InItems) Add(Item);
	}

	int32 Num() const { return Items.Num(); }
	bool IsEmpty() const { return Items.IsEmpty(); }
	// Adding an element that is already there (in any letter case, for FString) keeps the first.
	void Add(const ElementType& Item)
	{
		if (!Contains(Item))
		{
			Index.emplace(Item, Items.Num());
			Items.Add(Item);
		}
	}
	bool Contains(const ElementType& Item) const { return Index.find(Item) != Index.end(); }
	const ElementType* Find(const ElementType& Item) const
	{
		const auto It = Index.find(Item);
		return It == Index.end() ? nullptr : &Items[It->second];
	}
	// Returns how many elements went, 0 or 1, and renumbers the rest as TMap does.
	int32 Remove(const ElementType& Item)
	{
		const auto It = Index.find(Item);
		if (It == Index.end()) return 0;
		Items.RemoveAt(It->second);
		Index.clear();
		for (int32 Position = 0; Position < Items.Num(); ++Position) Index.emplace(Items[Position], Position);
		return 1;
	}
	void Empty()
	{
		Items.Empty();
		Index.clear();
	}
	void Reset()
	{
		Items.Reset();
		Index.clear();
	}
	TArray<ElementType> Array() const { return Items; }

	auto begin() const { return Items.begin(); }
	auto end() const { return Items.end(); }

private:
	TArray<ElementType> Items;
	std::unordered_map<ElementType, int32> Index;
};
