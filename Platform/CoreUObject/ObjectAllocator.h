#pragma once
// Where objects live. A frame walks thousands of actors and their
// components: objects come one after another, in creation order, from 2 MB
// chunks backed by huge pages where the system grants them, so the walk
// reads neighbouring memory and few pages instead of one page per object.
// Freed blocks are kept per size for the next object of that size; chunks
// stay mapped for the life of the program. Under AddressSanitizer objects
// come from the sanitizer's allocator, which checks every one.

#include <cstddef>
#include <mutex>

class FObjectAllocator
{
public:
	// Sizes are rounded up to this; every block starts on a cache line.
	static constexpr std::size_t Granule = 64;
	// Larger objects come from the general heap.
	static constexpr std::size_t LargestPooled = 16 * 1024;
	static constexpr std::size_t ChunkBytes = 2 * 1024 * 1024;

	// For UObject's new and delete.
	static void* NewObjectMemory(std::size_t Bytes);
	static void DeleteObjectMemory(void* Memory, std::size_t Bytes);

	void* Allocate(std::size_t Bytes);
	// Bytes: what Allocate was asked for.
	void Free(void* Memory, std::size_t Bytes);

private:
	struct FFreeBlock
	{
		FFreeBlock* Next;
	};

	std::mutex Lock;
	FFreeBlock* FreeBlocks[LargestPooled / Granule] = {};
	char* Next = nullptr;
	char* End = nullptr;

	bool NewChunk();
};
