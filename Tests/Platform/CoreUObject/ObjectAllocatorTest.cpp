/*
 * Checks how object memory is handed out: aligned blocks that never overlap, neighbours for
 * objects made in a row, and reuse of freed blocks within one size. The first two tests drive an
 * FObjectAllocator directly and must pass Free the size they asked for. The last goes through
 * NewObject and FreeObject, so it holds for whichever allocator stands behind them.
 */
#include "CoreUObject/Object.h"
#include "CoreUObject/ObjectAllocator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace
{
bool OnCacheLine(const void* Memory)
{
	return reinterpret_cast<std::uintptr_t>(Memory) % FObjectAllocator::Granule == 0;
}

struct FBlock
{
	// The size travels with the pointer because Free needs it as well as the address.
	unsigned char* Memory;
	std::size_t Bytes;
};

// Each block filled with its own byte: an overlap shows as a foreign byte.
void ExpectIntact(const std::vector<FBlock>& Blocks)
{
	for (std::size_t Index = 0; Index < Blocks.size(); ++Index)
	{
		const FBlock& Block = Blocks[Index];
		for (std::size_t Offset = 0; Offset < Block.Bytes; ++Offset)
		{
			// The cast wraps the index at 256, as the mask does where the block is filled; both
			// must change together. A failed ASSERT leaves only this helper, so the caller still
			// frees its blocks.
			ASSERT_EQ(Block.Memory[Offset], static_cast<unsigned char>(Index)) << "block " << Index;
		}
	}
}
} // namespace

TEST(ObjectAllocator, BlocksOfMixedSizesAreAlignedAndApartAcrossChunks)
{
	FObjectAllocator Allocator;
	// The sizes sit on both sides of the 64-byte step and of LargestPooled.
	const std::size_t Sizes[]
		= {1, 63, 64, 65, 200, 1500, 3000, FObjectAllocator::LargestPooled, FObjectAllocator::LargestPooled + 1};
	std::vector<FBlock> Blocks;
	std::size_t Total = 0;
	// Past two chunks' worth, so blocks come from fresh chunks too.
	for (std::size_t Round = 0; Total < 3 * FObjectAllocator::ChunkBytes; ++Round)
	{
		const std::size_t Bytes = Sizes[Round % std::size(Sizes)];
		auto* const Memory = static_cast<unsigned char*>(Allocator.Allocate(Bytes));
		ASSERT_TRUE(OnCacheLine(Memory)) << Bytes;
		std::memset(Memory, int(Blocks.size() & 0xff), Bytes);
		Blocks.push_back(FBlock{Memory, Bytes});
		Total += Bytes;
	}
	// Checking waits until the last block is filled, so that a later block writing into an earlier
	// one is seen.
	ExpectIntact(Blocks);
	for (const FBlock& Block : Blocks) Allocator.Free(Block.Memory, Block.Bytes);
}

TEST(ObjectAllocator, ObjectsMadeInARowStandInARowAndAFreedBlockServesItsSizeOnly)
{
	FObjectAllocator Allocator;
	char* const First = static_cast<char*>(Allocator.Allocate(700));
	char* const Second = static_cast<char*>(Allocator.Allocate(700));
	// 700 rounds up to 704, which is 11 steps of 64 bytes. Every size from 641 to 704 shares that
	// block size, while 100 needs only 128.
	EXPECT_EQ(Second - First, 704);

	Allocator.Free(First, 700);
	char* const Other = static_cast<char*>(Allocator.Allocate(100));
	EXPECT_NE(Other, First) << "a block of another size reused it";
	// Any size that rounds to the same blocks takes it.
	EXPECT_EQ(Allocator.Allocate(641), First);
}

namespace
{
class UAllocatedThing : public UObject
{
	DECLARE_VELMORA_CLASS(UAllocatedThing, UObject)
public:
	// Makes this object larger than a plain UObject, so the test covers two sizes.
	alignas(16) char Payload[300] = {};
};

IMPLEMENT_VELMORA_CLASS(UAllocatedThing, "/Script/Tests") {}
} // namespace

// Whichever allocator serves them (the sanitizer's in checked builds).
TEST(ObjectAllocator, ObjectsStartOnACacheLine)
{
	// Later rounds can receive blocks freed by earlier ones, so reused memory is checked as well.
	for (int32 Round = 0; Round < 3; ++Round)
	{
		UAllocatedThing* const Thing = NewObject<UAllocatedThing>();
		UObject* const Plain = NewObject<UObject>();
		ASSERT_TRUE(Thing && Plain);
		EXPECT_TRUE(OnCacheLine(Thing));
		EXPECT_TRUE(OnCacheLine(Plain));
		FreeObject(Thing);
		FreeObject(Plain);
	}
}
