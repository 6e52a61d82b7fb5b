/*
 * Writes small images as PNG files in a temporary folder, reads one back, and checks that bad
 * input is refused.
 */
#include "Render/PngFile.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

namespace
{
TEST(PngFile, WritesPixelsThatReadBackTopRowFirst)
{
	FTempFolder Folder;
	const FString Path(Folder.Path() + "/shot.png");
	FPngImage Image;
	Image.Width = 3;
	Image.Height = 2;
	for (int32 Index = 0; Index < 6; ++Index)
	{
		// Pixels are four bytes each and all differ: index 5 gives 200, 250, 5, 255. A row or
		// channel swapped on one side only would show.
		Image.Pixels.Append({uint8(Index * 40), uint8(255 - Index), uint8(Index), 255});
	}
	ASSERT_TRUE(FPngFile::Write(Path, Image));

	FPngImage Read;
	ASSERT_TRUE(FPngFile::Read(Path, Read));
	EXPECT_EQ(Read.Width, 3);
	EXPECT_EQ(Read.Height, 2);
	EXPECT_EQ(Read.Pixels, Image.Pixels);
}

TEST(PngFile, RefusesEmptyImagesUnwritablePathsAndNonPngFiles)
{
	FTempFolder Folder;
	FPngImage Empty;
	EXPECT_FALSE(FPngFile::Write(FString(Folder.Path() + "/empty.png"), Empty));
	FPngImage Short;
	Short.Width = 2;
	Short.Height = 2;
	// A 2 by 2 image needs 16 bytes; this one has 4.
	Short.Pixels.Init(0, 4);
	EXPECT_FALSE(FPngFile::Write(FString(Folder.Path() + "/short.png"), Short));
	FPngImage One;
	One.Width = 1;
	One.Height = 1;
	One.Pixels.Init(7, 4);
	EXPECT_FALSE(FPngFile::Write(FString(Folder.Path() + "/missing/one.png"), One));

	// Starts with known pixels to show that a failed read leaves the caller's image as it was.
	FPngImage Kept = One;
	EXPECT_FALSE(FPngFile::Read(FString(VELMORA_SOURCE_DIR "/CMakeLists.txt"), Kept));
	EXPECT_EQ(Kept.Pixels, One.Pixels);
}
} // namespace
