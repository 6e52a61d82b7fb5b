/*
 * Writes pixels with libpng's row interface and reads them with its simplified one. Both work from
 * top to bottom on tightly packed four-byte pixels, and both report failure by returning false.
 */
#include "Render/PngFile.h"

#include <png.h>

#include <cstdio>
#include <memory>

namespace
{
struct FCloseFile
{
	void operator()(std::FILE* File) const { std::fclose(File); }
};
using FFile = std::unique_ptr<std::FILE, FCloseFile>;
} // namespace

bool FPngFile::Write(const FString& Path, const FPngImage& Image)
{
	if (Image.Width <= 0 || Image.Height <= 0 || Image.Pixels.Num() != Image.Width * Image.Height * 4) return false;
	FFile File(std::fopen(Path.ToUtf8().c_str(), "wb"));
	if (!File) return false;
	png_structp Png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
	png_infop Info = Png ? png_create_info_struct(Png) : nullptr;
	if (!Info)
	{
		// libpng accepts a null struct here, so this covers the failure of either creation.
		png_destroy_write_struct(&Png, nullptr);
		return false;
	}
	// Filled before setjmp, so a jump back from libpng skips no construction, and the normal
	// return still releases the rows and the file.
	TArray<png_bytep> Rows;
	for (int32 Row = 0; Row < Image.Height; ++Row)
	{
		Rows.Add(const_cast<png_bytep>(Image.Pixels.GetData() + size_t(Row) * Image.Width * 4));
	}
	// libpng reports errors in the calls below by jumping back here with a nonzero value.
	if (setjmp(png_jmpbuf(Png)))
	{
		png_destroy_write_struct(&Png, &Info);
		return false;
	}
	png_init_io(Png, File.get());
	png_set_IHDR(Png, Info, png_uint_32(Image.Width), png_uint_32(Image.Height), 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
		PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
	png_set_rows(Png, Info, Rows.GetData());
	png_write_png(Png, Info, PNG_TRANSFORM_IDENTITY, nullptr);
	png_destroy_write_struct(&Png, &Info);
	// Buffered data may fail to reach the disk only now, and closing the file ignores its result.
	return std::fflush(File.get()) == 0;
}

bool FPngFile::Read(const FString& Path, FPngImage& Out)
{
	png_image Image{};
	Image.version = PNG_IMAGE_VERSION;
	if (!png_image_begin_read_from_file(&Image, Path.ToUtf8().c_str())) return false;
	// Set between the two read steps: libpng converts to this format, and PNG_IMAGE_SIZE depends
	// on it.
	Image.format = PNG_FORMAT_RGBA;
	FPngImage Read;
	Read.Width = int32(Image.width);
	Read.Height = int32(Image.height);
	Read.Pixels.SetNum(int32(PNG_IMAGE_SIZE(Image)));
	if (!png_image_finish_read(&Image, nullptr, Read.Pixels.GetData(), 0, nullptr))
	{
		png_image_free(&Image);
		return false;
	}
	// Moved only after a complete read, which keeps Out intact on failure.
	Out = std::move(Read);
	return true;
}
