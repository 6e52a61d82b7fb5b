#pragma once
// Stand-in for the engine's 2D texture: a size, a pixel format and one mip
// level of pixels on the game side, and the render resource built from it.
// Transient textures are made at run time (a minimap); changed pixels reach
// the resource either by UpdateResource (everything anew) or by region
// updates straight into the resource.

#include "Core/Function.h"
#include "Engine/Assets/Texture.h"

enum EBulkDataLockFlags : uint32
{
	LOCK_READ_ONLY = 1,
	LOCK_READ_WRITE = 2,
};

// The bytes of one mip level, reached by Lock and handed back by Unlock.
class FByteBulkData
{
public:
	// Null while it is locked already.
	void* Lock(uint32 LockFlags);
	void Unlock() { bLocked = false; }
	int64 GetBulkDataSize() const { return Bytes.Num(); }

private:
	friend class UTexture2D;

	TArray<uint8> Bytes;
	bool bLocked = false;
};

struct FTexture2DMipMap
{
	int32 SizeX = 0;
	int32 SizeY = 0;
	FByteBulkData BulkData;
};

struct FTexturePlatformData
{
	int32 SizeX = 0;
	int32 SizeY = 0;
	EPixelFormat PixelFormat = PF_Unknown;
	TArray<FTexture2DMipMap> Mips;
};

// A rectangle copied from a source buffer to the texture.
struct FUpdateTextureRegion2D
{
	int32 DestX = 0;
	int32 DestY = 0;
	int32 SrcX = 0;
	int32 SrcY = 0;
	uint32 Width = 0;
	uint32 Height = 0;

	FUpdateTextureRegion2D() = default;
	FUpdateTextureRegion2D(int32 InDestX, int32 InDestY, int32 InSrcX, int32 InSrcY, uint32 InWidth, uint32 InHeight)
		: DestX(InDestX), DestY(InDestY), SrcX(InSrcX), SrcY(InSrcY), Width(InWidth), Height(InHeight)
	{
	}
};

class UTexture2D : public UTexture
{
	DECLARE_VELMORA_CLASS(UTexture2D, UTexture)
public:
	static constexpr int32 MaxSize = 16384;

	// A texture owned by the transient package, with one mip level of zeroed
	// pixels and no resource yet; null for a side outside 1..MaxSize or a
	// format other than PF_B8G8R8A8.
	static UTexture2D* CreateTransient(
		int32 InSizeX, int32 InSizeY, EPixelFormat InFormat = PF_B8G8R8A8, const FName InName = NAME_None);

	int32 GetSizeX() const { return PlatformData.SizeX; }
	int32 GetSizeY() const { return PlatformData.SizeY; }
	EPixelFormat GetPixelFormat() const { return PlatformData.PixelFormat; }
	FTexturePlatformData* GetPlatformData() { return &PlatformData; }
	const FTexturePlatformData* GetPlatformData() const { return &PlatformData; }

	// The resource becomes a copy of mip level 0.
	void UpdateResource() override;

	// Copies each region from SrcData (rows SrcPitch bytes apart, SrcBpp bytes
	// per pixel) into the resource; what lies outside the texture is cut off.
	// Only mip 0 of a texture that has a resource, with 4 bytes per pixel,
	// takes the copy. DataCleanupFunc runs afterwards in every case, so the
	// caller frees its buffers there.
	void UpdateTextureRegions(int32 MipIndex, uint32 NumRegions, const FUpdateTextureRegion2D* Regions, uint32 SrcPitch,
		uint32 SrcBpp, uint8* SrcData,
		TFunction<void(uint8* SrcData, const FUpdateTextureRegion2D* Regions)> DataCleanupFunc = nullptr);

private:
	FTexturePlatformData PlatformData;

	void CopyRegion(const FUpdateTextureRegion2D& Region, uint32 SrcPitch, const uint8* SrcData);
};
