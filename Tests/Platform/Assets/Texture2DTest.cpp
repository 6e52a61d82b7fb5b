/*
 * Checks transient textures from creation to region updates by reading pixels back. A new texture
 * has a mip but no resource, so MakeGreyTexture locks the mip, fills it, unlocks it and calls
 * UpdateResource, in that order. Region updates then write to the resource, and PixelAt shows what
 * changed. Updates that cannot apply must leave the pixels alone and still run the clean-up
 * callback.
 */
#include "Core/Math/Color.h"
#include "Engine/Assets/Texture2D.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
// The pixel (X, Y) of a resource, as blue, green, red, alpha.
FColor PixelAt(const FTextureResource& Resource, int32 X, int32 Y)
{
	// Rows are packed at 4 bytes a pixel: in a 4 x 3 texture, (3, 2) starts at byte (2 * 4 + 3) *
	// 4 = 44 of 48. There is no range check, so X and Y must lie inside the texture.
	const uint8* Pixel = Resource.GetPixels().GetData() + (Y * Resource.GetSizeX() + X) * 4;
	return FColor(Pixel[2], Pixel[1], Pixel[0], Pixel[3]);
}

// A 4 x 3 transient texture whose resource was built from a grey first mip.
UTexture2D* MakeGreyTexture()
{
	UTexture2D* Texture = UTexture2D::CreateTransient(4, 3);
	FByteBulkData& Bulk = Texture->GetPlatformData()->Mips[0].BulkData;
	void* Data = Bulk.Lock(LOCK_READ_WRITE);
	// Alpha is filled too, so an untouched pixel reads 0x40 in all four channels.
	std::memset(Data, 0x40, size_t(Bulk.GetBulkDataSize()));
	Bulk.Unlock();
	Texture->UpdateResource();
	return Texture;
}
} // namespace

TEST(Texture2DTest, TransientTexturesHaveASizeAndOneMipLevel)
{
	UTexture2D* Texture = UTexture2D::CreateTransient(4, 3);
	ASSERT_NE(Texture, nullptr);
	EXPECT_EQ(Texture->GetSizeX(), 4);
	EXPECT_EQ(Texture->GetSizeY(), 3);
	EXPECT_EQ(Texture->GetPixelFormat(), PF_B8G8R8A8);
	ASSERT_EQ(Texture->GetPlatformData()->Mips.Num(), 1);
	EXPECT_EQ(Texture->GetPlatformData()->Mips[0].BulkData.GetBulkDataSize(), 4 * 3 * 4);
	EXPECT_EQ(Texture->GetResource(), nullptr);
	// Locked once at a time.
	FByteBulkData& Bulk = Texture->GetPlatformData()->Mips[0].BulkData;
	EXPECT_NE(Bulk.Lock(LOCK_READ_WRITE), nullptr);
	// A second lock while the first is held gives null; it does not wait.
	EXPECT_EQ(Bulk.Lock(LOCK_READ_WRITE), nullptr);
	Bulk.Unlock();

	EXPECT_EQ(UTexture2D::CreateTransient(0, 3), nullptr);
	EXPECT_EQ(UTexture2D::CreateTransient(4, -1), nullptr);
	EXPECT_EQ(UTexture2D::CreateTransient(UTexture2D::MaxSize + 1, 1), nullptr);
	EXPECT_EQ(UTexture2D::CreateTransient(4, 3, PF_Unknown), nullptr);
}

TEST(Texture2DTest, RegionUpdatesWriteTheirPixelsIntoTheResource)
{
	UTexture2D* Texture = MakeGreyTexture();
	FTextureResource* Resource = Texture->GetResource();
	ASSERT_NE(Resource, nullptr);
	EXPECT_EQ(PixelAt(*Resource, 3, 2), FColor(0x40, 0x40, 0x40, 0x40));
	// Taken after UpdateResource, so that a higher number later can only come from the region
	// update.
	const uint32 Revision = Resource->GetRevision();

	// A 3 x 2 source, rows 3 pixels apart; its right 2 x 2 goes to (2, 1),
	// where only 2 x 2 of it fits anyway.
	const FColor Source[] = {FColor::Red, FColor::Green, FColor::Blue, FColor::White, FColor::Black, FColor(1, 2, 3, 4)};
	// Buffer and region live on the heap because the clean-up callback below deletes both.
	uint8* Buffer = new uint8[sizeof(Source)];
	std::memcpy(Buffer, Source, sizeof(Source));
	// Destination (2, 1), source (1, 0), size 5 x 2. From column 2 of 4 only two columns are left,
	// so the width of 5 is cut to 2.
	auto* Region = new FUpdateTextureRegion2D(2, 1, 1, 0, 5, 2);
	bool bCleanedUp = false;
	Texture->UpdateTextureRegions(
		0, 1, Region, 3 * 4, 4, Buffer, [&bCleanedUp](uint8* Data, const FUpdateTextureRegion2D* Regions) {
			delete[] Data;
			delete Regions;
			bCleanedUp = true;
		});
	EXPECT_TRUE(bCleanedUp);
	EXPECT_GT(Resource->GetRevision(), Revision);
	// Source (1, 0) lands on (2, 1), and source (2, 1), the last entry, on (3, 2).
	EXPECT_EQ(PixelAt(*Resource, 2, 1), FColor::Green);
	EXPECT_EQ(PixelAt(*Resource, 3, 1), FColor::Blue);
	EXPECT_EQ(PixelAt(*Resource, 2, 2), FColor::Black);
	EXPECT_EQ(PixelAt(*Resource, 3, 2), FColor(1, 2, 3, 4));
	EXPECT_EQ(PixelAt(*Resource, 1, 1), FColor(0x40, 0x40, 0x40, 0x40));
	EXPECT_EQ(PixelAt(*Resource, 2, 0), FColor(0x40, 0x40, 0x40, 0x40));
}

TEST(Texture2DTest, RegionUpdatesThatCannotApplyStillHandTheBuffersBack)
{
	FColor Pixel = FColor::Red;
	const FUpdateTextureRegion2D Whole(0, 0, 0, 0, 1, 1);
	int32 CleanUps = 0;
	// Only counts: the pixel and the regions are locals here and must not be deleted.
	const auto CountCleanUp = [&CleanUps](uint8*, const FUpdateTextureRegion2D*) { ++CleanUps; };

	// No resource yet: nothing is written, the next frame tries again.
	UTexture2D* Fresh = UTexture2D::CreateTransient(2, 2);
	Fresh->UpdateTextureRegions(0, 1, &Whole, 4, 4, reinterpret_cast<uint8*>(&Pixel), CountCleanUp);
	EXPECT_EQ(Fresh->GetResource(), nullptr);

	UTexture2D* Texture = MakeGreyTexture();
	// Another mip level, another pixel size, and a region wholly outside.
	Texture->UpdateTextureRegions(1, 1, &Whole, 4, 4, reinterpret_cast<uint8*>(&Pixel), CountCleanUp);
	Texture->UpdateTextureRegions(0, 1, &Whole, 3, 3, reinterpret_cast<uint8*>(&Pixel), CountCleanUp);
	// Column 4 is the first one past a texture 4 pixels wide.
	const FUpdateTextureRegion2D Outside(4, 0, 0, 0, 1, 1);
	Texture->UpdateTextureRegions(0, 1, &Outside, 4, 4, reinterpret_cast<uint8*>(&Pixel), CountCleanUp);
	// One clean-up for each refused call: one on Fresh, three on Texture.
	EXPECT_EQ(CleanUps, 4);
	EXPECT_EQ(PixelAt(*Texture->GetResource(), 0, 0), FColor(0x40, 0x40, 0x40, 0x40));
}
