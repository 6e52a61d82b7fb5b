/*
 * Serves the memory behind UObject's new and delete. A request is rounded to a size class, taken
 * from that class's free list or else cut from the current chunk, and a freed block goes to the
 * head of its list. One mutex guards both. The size given to Free must fall in the class that
 * Allocate served.
 */
#include "CoreUObject/ObjectAllocator.h"

#include <cstdint>
#include <new>
#include <sys/mman.h>

namespace
{
#if defined(__SANITIZE_ADDRESS__)
constexpr bool bPooled = false;
#else
constexpr bool bPooled = true;
#endif

FObjectAllocator& ForObjects()
{
	// Never destroyed: objects may be freed during static destruction.
	static FObjectAllocator* const Instance = new FObjectAllocator;
	return *Instance;
}

std::size_t SizeClassOf(std::size_t Bytes)
{
	// Bytes must be at least 1: 1 to 64 give class 0, 65 gives 1 and 16384 gives 255, the last
	// list.
	return (Bytes + FObjectAllocator::Granule - 1) / FObjectAllocator::Granule - 1;
}
} // namespace

void* FObjectAllocator::NewObjectMemory(std::size_t Bytes)
{
	return bPooled ? ForObjects().Allocate(Bytes) : ::operator new(Bytes, std::align_val_t(Granule));
}

void FObjectAllocator::DeleteObjectMemory(void* Memory, std::size_t Bytes)
{
	if (bPooled)
	{
		ForObjects().Free(Memory, Bytes);
	}
	else
	{
		::operator delete(Memory, std::align_val_t(Granule));
	}
}

void* FObjectAllocator::Allocate(std::size_t Bytes)
{
	if (Bytes > LargestPooled) return ::operator new(Bytes, std::align_val_t(Granule));
	const std::size_t Class = SizeClassOf(Bytes);
	const std::size_t Rounded = (Class + 1) * Granule;
	const std::lock_guard<std::mutex> Guard(Lock);
	if (FFreeBlock* const Block = FreeBlocks[Class])
	{
		FreeBlocks[Class] = Block->Next;
		return Block;
	}
	// Both pointers start as null, so the first request finds 0 bytes left and maps a chunk.
	if (std::size_t(End - Next) < Rounded && !NewChunk()) throw std::bad_alloc();
	void* const Block = Next;
	Next += Rounded;
	return Block;
}

void FObjectAllocator::Free(void* Memory, std::size_t Bytes)
{
	if (!Memory) return;
	if (Bytes > LargestPooled)
	{
		::operator delete(Memory, std::align_val_t(Granule));
		return;
	}
	const std::size_t Class = SizeClassOf(Bytes);
	const std::lock_guard<std::mutex> Guard(Lock);
	FFreeBlock* const Block = static_cast<FFreeBlock*>(Memory);
	Block->Next = FreeBlocks[Class];
	FreeBlocks[Class] = Block;
}

// Twice the size is mapped so that an aligned chunk lies inside: huge pages
// need that alignment. The rest of the old chunk is left unused.
bool FObjectAllocator::NewChunk()
{
	const std::size_t Mapped = 2 * ChunkBytes;
	void* const Memory = mmap(nullptr, Mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
	if (Memory == MAP_FAILED) return false;
	char* const Start = static_cast<char*>(Memory);
	const std::uintptr_t Mask = ChunkBytes - 1;
	// Rounds up to a 2 MB boundary. If Start lies 1 MB past one, 1 MB is unmapped in front and 1
	// MB behind.
	char* const Aligned = reinterpret_cast<char*>((reinterpret_cast<std::uintptr_t>(Start) + Mask) & ~Mask);
	char* const AlignedEnd = Aligned + ChunkBytes;
	if (Aligned > Start) munmap(Start, std::size_t(Aligned - Start));
	if (Start + Mapped > AlignedEnd) munmap(AlignedEnd, std::size_t(Start + Mapped - AlignedEnd));
	madvise(Aligned, ChunkBytes, MADV_HUGEPAGE);
	Next = Aligned;
	End = AlignedEnd;
	return true;
}
