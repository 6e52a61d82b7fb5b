/*
 * Takes a picture from encoded bytes to a painted element: libpng writes a PNG in memory,
 * FImageUtils imports it as a texture, a brush wraps the texture, and a laid-out SImage paints the
 * brush. The tests then read the draw list of the last frame and compare position, size, resource
 * and tint. Bytes that cannot be decoded must end in a null texture, and a brush bound through a
 * lambda must follow its source from frame to frame.
 */
#include "SlateTestKit.h"
#include "TestWidgets.h"

#include "Engine/Assets/Texture2D.h"
#include "Engine/ImageUtils.h"
#include "Slate/Styling/DeferredCleanupSlateBrush.h"
#include "Slate/Widgets/Image.h"
#include "Slate/Widgets/Overlay.h"

#include <png.h>

#include <cstring>

namespace
{
// A Width x Height picture, pixel (x, y) = blue x, green y, red 200, alpha 255, as PNG bytes.
TArray<uint8> MakePng(int32 Width, int32 Height)
{
	TArray<uint8> Pixels;
	for (int32 Y = 0; Y < Height; ++Y)
	{
		for (int32 X = 0; X < Width; ++X) Pixels.Append({uint8(X), uint8(Y), 200, 255});
	}
	// libpng's simplified API expects a zeroed struct with its version set before the first call.
	png_image Image;
	std::memset(&Image, 0, sizeof(Image));
	Image.version = PNG_IMAGE_VERSION;
	Image.width = png_uint_32(Width);
	Image.height = png_uint_32(Height);
	// The format names the byte order in memory, so it has to match the order the loop appends:
	// blue, green, red, alpha.
	Image.format = PNG_FORMAT_BGRA;
	png_alloc_size_t Size = 0;
	// With a null buffer libpng only reports the size needed. The second call fills a buffer of
	// that size and stores the bytes really written, hence the second SetNum. A row stride of 0
	// means tightly packed rows.
	png_image_write_to_memory(&Image, nullptr, &Size, 0, Pixels.GetData(), 0, nullptr);
	TArray<uint8> Bytes;
	Bytes.SetNum(int32(Size));
	if (!png_image_write_to_memory(&Image, Bytes.GetData(), &Size, 0, Pixels.GetData(), 0, nullptr)) return {};
	Bytes.SetNum(int32(Size));
	return Bytes;
}
} // namespace

TEST_F(FSlateTest, APngBecomesATextureAndItsBrushIsDrawnAtItsSize)
{
	const TArray<uint8> Png = MakePng(24, 16);
	ASSERT_FALSE(Png.IsEmpty());
	UTexture2D* Texture = FImageUtils::ImportBufferAsTexture2D(Png);
	ASSERT_NE(Texture, nullptr);
	EXPECT_EQ(Texture->GetSizeX(), 24);
	EXPECT_EQ(Texture->GetSizeY(), 16);
	ASSERT_NE(Texture->GetResource(), nullptr);
	const TArray<uint8>& Pixels = Texture->GetResource()->GetPixels();
	// Pixel (7, 5) lies 5 * 24 + 7 = 127 pixels in, at byte 508, so blue must be 7 and green 5.
	const int32 At = (5 * 24 + 7) * 4;
	EXPECT_EQ((TArray<uint8>{Pixels[At], Pixels[At + 1], Pixels[At + 2], Pixels[At + 3]}), (TArray<uint8>{7, 5, 200, 255}));

	const TSharedRef<FDeferredCleanupSlateBrush> Brush = FDeferredCleanupSlateBrush::CreateBrush(Texture, FVector2D(24, 16));
	// Left and top alignment keep the image at its brush size, and the slot's padding becomes the
	// painted position (30, 40).
	const TSharedRef<SWidget> Root = SNew(SOverlay)
		+ SOverlay::Slot()
			  .HAlign(HAlign_Left)
			  .VAlign(VAlign_Top)
			  .Padding(30, 40, 0, 0)[SNew(SImage).Image(Brush->GetSlateBrush()).ColorAndOpacity(FLinearColor(1, 1, 1, 0.5f))];
	FSlateTestKit::LayOut(*Viewport, Root, FVector2D(200, 200));
	const TArray<FSlateDrawElement> Images = FSlateTestKit::DrawList(ESlateDrawElementType::Image);
	ASSERT_EQ(Images.Num(), 1);
	EXPECT_EQ(Images[0].Position, FVector2D(30, 40));
	EXPECT_EQ(Images[0].Size, FVector2D(24, 16));
	EXPECT_EQ(Images[0].Brush.GetResourceObject(), Texture);
	EXPECT_EQ(Images[0].Tint, FLinearColor(1, 1, 1, 0.5f));
}

TEST_F(FSlateTest, BytesThatAreNoWholePngGiveNoTexture)
{
	TArray<uint8> Png = MakePng(8, 8);
	// Half the file still starts with the PNG signature, so the refusal must come from the missing
	// rest.
	TArray<uint8> Cut(Png.GetData(), Png.Num() / 2);
	EXPECT_EQ(FImageUtils::ImportBufferAsTexture2D(Cut), nullptr);
	EXPECT_EQ(FImageUtils::ImportBufferAsTexture2D(TArray<uint8>{1, 2, 3, 4, 5, 6, 7, 8}), nullptr);
	EXPECT_EQ(FImageUtils::ImportBufferAsTexture2D(TArray<uint8>()), nullptr);
}

TEST_F(FSlateTest, ColourBrushesAndImagesTakeTheBrushSize)
{
	FSlateColorBrush Fallback(FLinearColor(0.2f, 0.24f, 0.26f, 1));
	Fallback.ImageSize = FVector2D(64, 64);
	const FSlateBrush* Shown = &Fallback;
	// The lambda holds a reference to Shown, so assigning null below changes the picture without
	// touching the widget.
	const TSharedRef<SImage> Image = SNew(SImage).Image_Lambda([&Shown] { return Shown; });
	const TSharedRef<SWidget> Root = SNew(SOverlay) + SOverlay::Slot().HAlign(HAlign_Left).VAlign(VAlign_Top)[Image];
	FSlateTestKit::LayOut(*Viewport, Root, FVector2D(200, 200));
	const TArray<FSlateDrawElement> Boxes = FSlateTestKit::DrawList(ESlateDrawElementType::Box);
	ASSERT_EQ(Boxes.Num(), 1);
	EXPECT_EQ(Boxes[0].Size, FVector2D(64, 64));
	EXPECT_EQ(Boxes[0].Tint, FLinearColor(0.2f, 0.24f, 0.26f, 1));

	Shown = nullptr;
	FSlateTestKit::Frame();
	EXPECT_TRUE(FSlateTestKit::DrawList().IsEmpty());
	EXPECT_EQ(Image->GetDesiredSize(), FVector2D::ZeroVector);
}
