/*
 * Takes memory for a document in malloc'ed chunks, linked in a list, and frees them together in
 * the destructor. AllocateSlow opens a new chunk and places the request at its aligned start. The
 * size planned for the next chunk is double the last one, at most 16 MB.
 */
#include "Json/JsonArena.h"

#include <algorithm>
#include <cstdlib>

namespace
{
constexpr size_t ChunkHeader = alignof(std::max_align_t) > sizeof(void*) ? alignof(std::max_align_t) : sizeof(void*);
constexpr size_t MinChunkBytes = 4096;
constexpr size_t MaxChunkBytes = size_t(16) << 20;
}

FJsonArena::FJsonArena(size_t FirstChunkBytes) : NextChunkBytes(std::max(FirstChunkBytes, MinChunkBytes)) {}

FJsonArena::~FJsonArena()
{
	// The registered objects lie inside the chunks, so they must be destroyed before the chunks
	// are freed.
	for (const FRegistered& Entry : Registered)
	{
		Entry.Destroy(Entry.Object);
	}
	while (Chunks)
	{
		FChunk* Next = Chunks->Next;
		std::free(Chunks);
		Chunks = Next;
	}
}

void* FJsonArena::AllocateSlow(size_t Bytes, size_t Align)
{
	const size_t ChunkBytes = std::max(NextChunkBytes, Bytes + Align + ChunkHeader);
	FChunk* Chunk = static_cast<FChunk*>(std::malloc(ChunkBytes));
	check(Chunk != nullptr);
	Chunk->Next = Chunks;
	Chunks = Chunk;
	NextChunkBytes = std::min(ChunkBytes * 2, MaxChunkBytes);
	const uintptr_t Base = reinterpret_cast<uintptr_t>(Chunk);
	const uintptr_t Start = (Base + ChunkHeader + Align - 1) & ~(uintptr_t(Align) - 1);
	End = Base + ChunkBytes;
	Cursor = Start + Bytes;
	return reinterpret_cast<void*>(Start);
}
