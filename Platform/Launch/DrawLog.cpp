/*
 * Describes a frame's canvas items and widget elements as text lines and writes them to a file
 * opened on first need. DescribeFrame only builds the lines; OnFrame decides whether the frame is
 * due and does the writing. The first failed open ends the logging for this object.
 */
#include "Launch/DrawLog.h"

#include "Core/Log.h"
#include "Engine/Canvas.h"
#include "Slate/Rendering/DrawElements.h"

namespace
{
FString DescribeCanvasItem(const FCanvasDrawItem& Item)
{
	switch (Item.Kind)
	{
	case ECanvasDrawItemKind::Tile:
		return FString::Printf(
			TEXT("canvas tile rect=%s color=%s"), *DescribeRect(Item.Position, Item.Size), *DescribeColor(Item.Color));
	case ECanvasDrawItemKind::Text:
		return FString::Printf(TEXT("canvas text rect=%s color=%s font=%s %g scale=%g text=\"%s\""),
			*DescribeRect(Item.Position, Item.Size), *DescribeColor(Item.Color), *Item.Font.TypefaceFontName.ToString(),
			Item.Font.Size, Item.Scale, *SafeLogText(Item.Text));
	case ECanvasDrawItemKind::Line:
		return FString::Printf(TEXT("canvas line from=(%g,%g) to=(%g,%g) color=%s thickness=%g"), Item.Position.X,
			Item.Position.Y, Item.End.X, Item.End.Y, *DescribeColor(Item.Color), Item.Thickness);
	case ECanvasDrawItemKind::Texture:
		return FString::Printf(
			TEXT("canvas texture rect=%s color=%s"), *DescribeRect(Item.Position, Item.Size), *DescribeColor(Item.Color));
	}
	return FString();
}
} // namespace

// An interval of zero or less becomes 60, which also keeps the remainder in OnFrame from dividing
// by zero.
FDrawLog::FDrawLog(const FString& InPath, int32 InEvery) : Path(InPath), Every(InEvery > 0 ? InEvery : 60) {}

FDrawLog::~FDrawLog()
{
	if (File) std::fclose(File);
}

TArray<FString> FDrawLog::DescribeFrame(int32 Frame, const UCanvas& Canvas, const FSlateWindowElementList& Elements)
{
	TArray<FString> Lines;
	const TArray<FCanvasDrawItem>& Items = Canvas.GetDrawItems();
	Lines.Add(FString::Printf(TEXT("frame=%d canvas=%d widgets=%d"), Frame, Items.Num(), Elements.GetElements().Num()));
	for (const FCanvasDrawItem& Item : Items) Lines.Add(DescribeCanvasItem(Item));
	for (const FSlateDrawElement& Element : Elements.GetElements()) Lines.Add(TEXT("widget ") + DescribeDrawElement(Element));
	return Lines;
}

void FDrawLog::OnFrame(int32 Frame, const UCanvas& Canvas, const FSlateWindowElementList& Elements)
{
	// With Every at 60, frames 0, 60 and 120 pass. Testing bFailed here keeps a bad path from
	// being retried and warned about again.
	if (Path.IsEmpty() || bFailed || Frame % Every != 0) return;
	// Mode "w" empties an existing file, so it is opened once and kept open for later frames.
	if (!File) File = std::fopen(Path.ToUtf8().c_str(), "w");
	if (!File)
	{
		bFailed = true;
		UE_LOG(LogTemp, Warning, TEXT("VELMORA_DRAW_LOG_FAILED path=%s"), *SafeLogText(Path));
		return;
	}
	for (const FString& Line : DescribeFrame(Frame, Canvas, Elements))
	{
		const std::string Text = Line.ToUtf8();
		std::fwrite(Text.data(), 1, Text.size(), File);
		std::fputc('\n', File);
	}
	// Flushed after each written frame, so the lines are in the file even if the process ends
	// abruptly.
	std::fflush(File);
}
