#pragma once
// PNG files through libpng: 8-bit RGBA pixels, rows from the top.

#include "Core/Array.h"
#include "Core/String.h"

struct FPngImage
{
	int32 Width = 0;
	int32 Height = 0;
	// Four bytes per pixel: red, green, blue, alpha.
	TArray<uint8> Pixels;
};

struct FPngFile
{
	// False when the image is empty or the file cannot be written.
	static bool Write(const FString& Path, const FPngImage& Image);
	// False (Out unchanged) when the file cannot be read as a PNG.
	static bool Read(const FString& Path, FPngImage& Out);
};
