/*
 * Wraps one vector and builds its interface from a few basic operations. Single-element access
 * goes through operator[], whose check aborts on a bad index, and Last and Top inherit that.
 * Searches go through Find or IndexOfByPredicate, which scan from the front and give INDEX_NONE on
 * a miss. As with the vector itself, growing or removing can invalidate references, pointers and
 * iterators obtained earlier.
 */
#pragma once
// Stand-in for the engine's TArray: a std::vector with the engine's names,
// int32 sizes and checked indexing.

#include "Core/CoreTypes.h"

#include <algorithm>
#include <initializer_list>
#include <utility>
#include <vector>

template <typename T>
class TArray
{
public:
	using ElementType = T;

	TArray() = default;
	TArray(std::initializer_list<T> InItems) : Items(InItems) {}
	explicit TArray(std::vector<T> From) : Items(std::move(From)) {}
	TArray(const T* Data, int32 Count) : Items(Data, Data + Count) {}

	int32 Num() const { return int32(Items.size()); }
	bool IsEmpty() const { return Items.empty(); }
	bool IsValidIndex(int32 Index) const { return Index >= 0 && Index < Num(); }
	T* GetData() { return Items.data(); }
	const T* GetData() const { return Items.data(); }
	std::vector<T>& Native() { return Items; }
	const std::vector<T>& Native() const { return Items; }

	// The check comes before the cast because a negative index would otherwise turn into a huge
	// size_t.
	T& operator[](int32 Index)
	{
		check(IsValidIndex(Index));
		return Items[size_t(Index)];
	}
	const T& operator[](int32 Index) const
	{
		check(IsValidIndex(Index));
		return Items[size_t(Index)];
	}
	// Counts back from the end: with five elements, Last(1) is index 3. On an empty array the
	// index becomes -1 and the check aborts.
	T& Last(int32 FromEnd = 0) { return (*this)[Num() - 1 - FromEnd]; }
	const T& Last(int32 FromEnd = 0) const { return (*this)[Num() - 1 - FromEnd]; }
	T& Top() { return Last(); }

	int32 Add(const T& Item)
	{
		Items.push_back(Item);
		return Num() - 1;
	}
	int32 Add(T&& Item)
	{
		Items.push_back(std::move(Item));
		return Num() - 1;
	}
	template <typename... ArgTypes>
	int32 Emplace(ArgTypes&&... Args)
	{
		Items.emplace_back(std::forward<ArgTypes>(Args)...);
		return Num() - 1;
	}
	// The reference lasts until the storage next moves, so finish using it before adding more
	// elements.
	template <typename... ArgTypes>
	T& Emplace_GetRef(ArgTypes&&... Args)
	{
		return Items.emplace_back(std::forward<ArgTypes>(Args)...);
	}
	T& AddDefaulted_GetRef() { return Items.emplace_back(); }
	// Returns the index of the first new element: with three elements, AddDefaulted(2) returns 3
	// and leaves five.
	int32 AddDefaulted(int32 Count = 1)
	{
		const int32 First = Num();
		Items.resize(Items.size() + size_t(Count));
		return First;
	}
	// Scans the whole array when the item is new, so filling a large array this way takes
	// quadratic time.
	int32 AddUnique(const T& Item)
	{
		const int32 Index = Find(Item);
		return Index != INDEX_NONE ? Index : Add(Item);
	}
	// Index may equal Num(), which appends.
	void Insert(const T& Item, int32 Index)
	{
		check(Index >= 0 && Index <= Num());
		Items.insert(Items.begin() + Index, Item);
	}
	void Append(const TArray& Other) { Items.insert(Items.end(), Other.Items.begin(), Other.Items.end()); }
	void Append(std::initializer_list<T> Other) { Items.insert(Items.end(), Other.begin(), Other.end()); }
	T Pop()
	{
		check(!Items.empty());
		T Item = std::move(Items.back());
		Items.pop_back();
		return Item;
	}

	// Removes the half-open range from Index to Index + Count and closes the gap, keeping the
	// order. RemoveAt(1, 2) on {a, b, c, d} leaves {a, d}.
	void RemoveAt(int32 Index, int32 Count = 1)
	{
		check(Index >= 0 && Count >= 0 && Index + Count <= Num());
		Items.erase(Items.begin() + Index, Items.begin() + Index + Count);
	}
	// Removes every element equal to Item; returns how many.
	int32 Remove(const T& Item)
	{
		return RemoveAll([&Item](const T& Other) { return Other == Item; });
	}
	template <typename Predicate>
	int32 RemoveAll(Predicate Pred)
	{
		// remove_if moves the kept elements to the front in their old order and returns where they
		// end. The count must be taken before erase, which invalidates these iterators. Removing 2
		// from {1, 2, 3, 2} leaves {1, 3} and returns 2.
		const auto NewEnd = std::remove_if(Items.begin(), Items.end(), Pred);
		const int32 Removed = int32(Items.end() - NewEnd);
		Items.erase(NewEnd, Items.end());
		return Removed;
	}
	// Unlike Reset, which keeps the capacity for refilling, this asks the vector to give its
	// memory back when no slack is wanted.
	void Empty(int32 Slack = 0)
	{
		Items.clear();
		if (Slack > 0)
			Items.reserve(size_t(Slack));
		else
			Items.shrink_to_fit();
	}
	void Reset() { Items.clear(); }
	// Negative counts are treated as zero here and in the next two methods, since casting them to
	// size_t would ask for an enormous size.
	void Reserve(int32 Count) { Items.reserve(size_t(Count > 0 ? Count : 0)); }
	void SetNum(int32 Count) { Items.resize(size_t(Count > 0 ? Count : 0)); }
	void Init(const T& Value, int32 Count) { Items.assign(size_t(Count > 0 ? Count : 0), Value); }

	int32 Find(const T& Item) const
	{
		for (int32 Index = 0; Index < Num(); ++Index)
		{
			if (Items[size_t(Index)] == Item) return Index;
		}
		return INDEX_NONE;
	}
	bool Find(const T& Item, int32& OutIndex) const
	{
		OutIndex = Find(Item);
		return OutIndex != INDEX_NONE;
	}
	bool Contains(const T& Item) const { return Find(Item) != INDEX_NONE; }
	template <typename Predicate>
	int32 IndexOfByPredicate(Predicate Pred) const
	{
		for (int32 Index = 0; Index < Num(); ++Index)
		{
			if (Pred(Items[size_t(Index)])) return Index;
		}
		return INDEX_NONE;
	}
	// Returns a pointer into the array's own storage, or null when nothing matches.
	template <typename Predicate>
	T* FindByPredicate(Predicate Pred)
	{
		const int32 Index = IndexOfByPredicate(Pred);
		return Index == INDEX_NONE ? nullptr : &Items[size_t(Index)];
	}
	template <typename Predicate>
	const T* FindByPredicate(Predicate Pred) const
	{
		const int32 Index = IndexOfByPredicate(Pred);
		return Index == INDEX_NONE ? nullptr : &Items[size_t(Index)];
	}
	template <typename Predicate>
	bool ContainsByPredicate(Predicate Pred) const
	{
		return IndexOfByPredicate(Pred) != INDEX_NONE;
	}
	template <typename Predicate>
	TArray FilterByPredicate(Predicate Pred) const
	{
		TArray Result;
		for (const T& Item : Items)
			if (Pred(Item)) Result.Add(Item);
		return Result;
	}

	// Like the engine, Sort is not stable; StableSort is.
	void Sort() { std::sort(Items.begin(), Items.end()); }
	// Pred(A, B) must return true just when A belongs before B, and false for equal elements, as
	// std::sort requires a strict ordering.
	template <typename Predicate>
	void Sort(Predicate Pred)
	{
		std::sort(Items.begin(), Items.end(), Pred);
	}
	void StableSort() { std::stable_sort(Items.begin(), Items.end()); }
	template <typename Predicate>
	void StableSort(Predicate Pred)
	{
		std::stable_sort(Items.begin(), Items.end(), Pred);
	}

	friend bool operator==(const TArray& A, const TArray& B) { return A.Items == B.Items; }

	auto begin() { return Items.begin(); }
	auto end() { return Items.end(); }
	auto begin() const { return Items.begin(); }
	auto end() const { return Items.end(); }

private:
	std::vector<T> Items;
};
