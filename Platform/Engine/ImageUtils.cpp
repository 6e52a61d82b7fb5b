/*
 * Decodes PNG bytes into a new texture in two libpng steps. The header is read first and its size
 * checked, then the pixels are decoded into a temporary array and copied into the texture's first
 * mip.
 */
#include "Engine/ImageUtils.h"

#include "Engine/Assets/Texture2D.h"

#include <png.h>

#include <cstring>

namespace
{
// 64 MiB of pixels at most, whatever a file's header claims.
constexpr uint64 MaxPixels = uint64(4096) * 4096;
} // namespace

UTexture2D* FImageUtils::ImportBufferAsTexture2D(const TArray<uint8>& Buffer)
{
	if (Buffer.IsEmpty()) return nullptr;
	png_image Image;
	// libpng expects this structure zeroed, with its version set, before the first call.
	std::memset(&Image, 0, sizeof(Image));
	Image.version = PNG_IMAGE_VERSION;
	if (!png_image_begin_read_from_memory(&Image, Buffer.GetData(), size_t(Buffer.Num()))) return nullptr;
	// The size is checked before any pixel memory is taken.
	if (Image.width < 1 || Image.height < 1 || Image.width > uint32(UTexture2D::MaxSize)
		|| Image.height > uint32(UTexture2D::MaxSize) || uint64(Image.width) * Image.height > MaxPixels)
	{
		png_image_free(&Image);
		return nullptr;
	}
	// Has libpng convert whatever the file holds to four bytes per pixel in the order of
	// PF_B8G8R8A8, so a plain copy is enough later.
	Image.format = PNG_FORMAT_BGRA;
	TArray<uint8> Pixels;
	// The largest picture let through, 4096 x 4096, needs 67,108,864 bytes, which fits an int32.
	Pixels.SetNum(int32(PNG_IMAGE_SIZE(Image)));
	if (!png_image_finish_read(&Image, nullptr, Pixels.GetData(), 0, nullptr))
	{
		png_image_free(&Image);
		return nullptr;
	}
	UTexture2D* Texture = UTexture2D::CreateTransient(int32(Image.width), int32(Image.height), PF_B8G8R8A8);
	if (!Texture) return nullptr;
	FByteBulkData& Bulk = Texture->GetPlatformData()->Mips[0].BulkData;
	void* Destination = Bulk.Lock(LOCK_READ_WRITE);
	std::memcpy(Destination, Pixels.GetData(), size_t(Pixels.Num()));
	Bulk.Unlock();
	Texture->UpdateResource();
	return Texture;
}
