#pragma once
// The memory of one parsed document: every node, key and text of the document
// lives in a few large chunks, freed together when the last value handed out
// of the document is released. Nodes are never freed one by one; the few
// objects that gained outside values or keys register to be destroyed.

#include "Core/CoreTypes.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <vector>

class FJsonValue;

class FJsonArena : public std::enable_shared_from_this<FJsonArena>
{
public:
	explicit FJsonArena(size_t FirstChunkBytes);
	~FJsonArena();
	FJsonArena(const FJsonArena&) = delete;
	FJsonArena& operator=(const FJsonArena&) = delete;

	void* Allocate(size_t Bytes, size_t Align = alignof(std::max_align_t))
	{
		const uintptr_t Start = (Cursor + Align - 1) & ~(uintptr_t(Align) - 1);
		if (Start + Bytes > End)
		{
			return AllocateSlow(Bytes, Align);
		}
		Cursor = Start + Bytes;
		return reinterpret_cast<void*>(Start);
	}

	// Gives back the unused end of the allocation made last.
	void ShrinkLast(void* Last, size_t Bytes) { Cursor = reinterpret_cast<uintptr_t>(Last) + Bytes; }

	template <typename T, typename... ArgTypes>
	T* New(ArgTypes&&... Args)
	{
		return new (Allocate(sizeof(T), alignof(T))) T(std::forward<ArgTypes>(Args)...);
	}

	// A node that now owns memory or values outside the arena: destroyed with the arena.
	template <typename T>
	void DestroyWithArena(T* Object)
	{
		Registered.push_back({Object, [](void* Pointer) { static_cast<T*>(Pointer)->~T(); }});
	}

	// A shared pointer to Node that keeps the whole document alive.
	template <typename T>
	std::shared_ptr<T> Share(T* Node)
	{
		return std::shared_ptr<T>(shared_from_this(), Node);
	}

private:
	struct FChunk
	{
		FChunk* Next;
	};

	uintptr_t Cursor = 0;
	uintptr_t End = 0;
	FChunk* Chunks = nullptr;
	size_t NextChunkBytes;
	struct FRegistered
	{
		void* Object;
		void (*Destroy)(void*);
	};
	std::vector<FRegistered> Registered;

	void* AllocateSlow(size_t Bytes, size_t Align);
};

// A value inside a document, held without a control block: the document holds it.
inline std::shared_ptr<FJsonValue> JsonUnowned(FJsonValue* Value)
{
	return std::shared_ptr<FJsonValue>(std::shared_ptr<FJsonValue>(), Value);
}
