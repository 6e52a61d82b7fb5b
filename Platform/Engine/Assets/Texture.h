#pragma once
// Stand-in for the engine's texture base: sampling settings and the render
// resource, which holds the pixels that drawing reads. The game thread is
// also the render side here, so a resource update takes effect at once.

#include "Core/Array.h"
#include "Core/SharedPointer.h"
#include "CoreUObject/Object.h"

enum EPixelFormat : uint8
{
	PF_Unknown,
	// Four bytes per pixel in memory: blue, green, red, alpha (FColor's order).
	PF_B8G8R8A8,
};

enum TextureFilter : uint8
{
	TF_Nearest,
	TF_Bilinear,
	TF_Trilinear,
	TF_Default,
};

// The pixels as last uploaded: rows of SizeX pixels, top row first. The
// revision grows with every upload, so a presenter knows when to send the
// pixels to its own texture again.
class FTextureResource
{
public:
	FTextureResource(int32 InSizeX, int32 InSizeY, TArray<uint8> InPixels)
		: SizeX(InSizeX), SizeY(InSizeY), Pixels(std::move(InPixels))
	{
	}

	int32 GetSizeX() const { return SizeX; }
	int32 GetSizeY() const { return SizeY; }
	const TArray<uint8>& GetPixels() const { return Pixels; }
	uint32 GetRevision() const { return Revision; }

private:
	friend class UTexture2D;

	int32 SizeX = 0;
	int32 SizeY = 0;
	TArray<uint8> Pixels;
	uint32 Revision = 1;

	// The pixels to change in place; counts as an upload.
	TArray<uint8>& EditPixels()
	{
		++Revision;
		return Pixels;
	}
};

class UTexture : public UObject
{
	DECLARE_VELMORA_CLASS(UTexture, UObject)
public:
	bool SRGB = true;
	bool NeverStream = false;
	TextureFilter Filter = TF_Default;

	// Builds the render resource anew from the texture's own data.
	virtual void UpdateResource() {}
	// Null until the first UpdateResource.
	FTextureResource* GetResource() const { return Resource.Get(); }

protected:
	TUniquePtr<FTextureResource> Resource;
};
