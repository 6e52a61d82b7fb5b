#pragma once
// A standard allocator that takes memory from a document's arena, or from the
// heap when it has none. Memory from the arena is given back with the arena.

#include "Json/JsonArena.h"

#include <memory>
#include <type_traits>

template <typename T>
struct TJsonArenaAllocator
{
	using value_type = T;
	using propagate_on_container_copy_assignment = std::true_type;
	using propagate_on_container_move_assignment = std::true_type;
	using propagate_on_container_swap = std::true_type;

	FJsonArena* Arena = nullptr;

	TJsonArenaAllocator() = default;
	explicit TJsonArenaAllocator(FJsonArena* InArena) : Arena(InArena) {}
	template <typename U>
	TJsonArenaAllocator(const TJsonArenaAllocator<U>& Other) : Arena(Other.Arena)
	{
	}

	T* allocate(size_t Count)
	{
		if (Arena)
		{
			return static_cast<T*>(Arena->Allocate(Count * sizeof(T), alignof(T)));
		}
		return std::allocator<T>().allocate(Count);
	}
	void deallocate(T* Pointer, size_t Count)
	{
		if (!Arena)
		{
			std::allocator<T>().deallocate(Pointer, Count);
		}
	}

	template <typename U>
	friend bool operator==(const TJsonArenaAllocator& A, const TJsonArenaAllocator<U>& B)
	{
		return A.Arena == B.Arena;
	}
};
