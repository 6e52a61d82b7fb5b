/*
 * Makes transient 2D textures and moves their pixels from the game side to the render resource.
 * CreateTransient allocates one zeroed mip, the caller fills it through Lock, and UpdateResource
 * copies it into a new resource. UpdateTextureRegions writes to the resource alone and leaves the
 * mip as it was, so a later UpdateResource replaces those regions with the mip's pixels.
 */
#include "Engine/Assets/Texture2D.h"

#include <algorithm>
#include <cstring>

IMPLEMENT_VELMORA_CLASS(UTexture2D, "/Script/Engine") {}

namespace
{
constexpr int64 BytesPerPixel = 4;
}

void* FByteBulkData::Lock(uint32)
{
	// The flags play no part: a second lock gets null even when both only read.
	if (bLocked) return nullptr;
	bLocked = true;
	return Bytes.GetData();
}

UTexture2D* UTexture2D::CreateTransient(int32 InSizeX, int32 InSizeY, EPixelFormat InFormat, const FName InName)
{
	if (InSizeX < 1 || InSizeY < 1 || InSizeX > MaxSize || InSizeY > MaxSize || InFormat != PF_B8G8R8A8) return nullptr;
	UTexture2D* Texture = NewObject<UTexture2D>(nullptr, InName);
	if (!Texture) return nullptr;
	FTexturePlatformData& Data = Texture->PlatformData;
	Data.SizeX = InSizeX;
	Data.SizeY = InSizeY;
	Data.PixelFormat = InFormat;
	FTexture2DMipMap& Mip = Data.Mips.AddDefaulted_GetRef();
	Mip.SizeX = InSizeX;
	Mip.SizeY = InSizeY;
	Mip.BulkData.Bytes.SetNum(int32(int64(InSizeX) * InSizeY * BytesPerPixel));
	return Texture;
}

void UTexture2D::UpdateResource()
{
	if (PlatformData.Mips.IsEmpty()) return;
	// The revision goes on from the resource it replaces, so a presenter sees the change.
	const uint32 Revision = Resource ? Resource->Revision + 1 : 1;
	// Replaces the resource object, so a pointer from an earlier GetResource no longer holds.
	Resource = MakeUnique<FTextureResource>(PlatformData.SizeX, PlatformData.SizeY, PlatformData.Mips[0].BulkData.Bytes);
	Resource->Revision = Revision;
}

void UTexture2D::UpdateTextureRegions(int32 MipIndex, uint32 NumRegions, const FUpdateTextureRegion2D* Regions, uint32 SrcPitch,
	uint32 SrcBpp, uint8* SrcData, TFunction<void(uint8* SrcData, const FUpdateTextureRegion2D* Regions)> DataCleanupFunc)
{
	if (Resource && MipIndex == 0 && SrcBpp == BytesPerPixel && Regions && SrcData)
	{
		for (uint32 Index = 0; Index < NumRegions; ++Index) CopyRegion(Regions[Index], SrcPitch, SrcData);
	}
	// Outside the check above, so the caller's buffers are released even when nothing was copied.
	if (DataCleanupFunc) DataCleanupFunc(SrcData, Regions);
}

// Clipped to the texture first; a region that starts before the source buffer is skipped.
void UTexture2D::CopyRegion(const FUpdateTextureRegion2D& Region, uint32 SrcPitch, const uint8* SrcData)
{
	const int64 SizeX = Resource->GetSizeX();
	const int64 SizeY = Resource->GetSizeY();
	int64 DestX = Region.DestX, DestY = Region.DestY, SrcX = Region.SrcX, SrcY = Region.SrcY;
	int64 Width = Region.Width, Height = Region.Height;
	if (DestX < 0)
	{
		// DestX is negative here, so this moves the source right by the part cut off: DestX -3,
		// SrcX 0 and Width 10 become 0, 3 and 7.
		SrcX -= DestX;
		Width += DestX;
		DestX = 0;
	}
	if (DestY < 0)
	{
		SrcY -= DestY;
		Height += DestY;
		DestY = 0;
	}
	Width = std::min(Width, SizeX - DestX);
	Height = std::min(Height, SizeY - DestY);
	if (Width <= 0 || Height <= 0 || SrcX < 0 || SrcY < 0) return;

	// Fetched only after the clipping, so a region with nothing to copy leaves the revision alone.
	TArray<uint8>& Pixels = Resource->EditPixels();
	for (int64 Row = 0; Row < Height; ++Row)
	{
		const uint8* From = SrcData + (SrcY + Row) * int64(SrcPitch) + SrcX * BytesPerPixel;
		uint8* To = Pixels.GetData() + ((DestY + Row) * SizeX + DestX) * BytesPerPixel;
		std::memcpy(To, From, size_t(Width * BytesPerPixel));
	}
}
