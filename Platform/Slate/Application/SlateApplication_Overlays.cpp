// What the widget application paints above the tree: the decorator of the
// running drag beside the pointer and the tool tip of the widget the pointer
// rests on.

#include "Slate/Application/SlateApplication.h"

#include "Slate/Application/SlateApplication_Local.h"
#include "Slate/Styling/CoreStyle.h"
#include "Slate/Widgets/Border.h"
#include "Slate/Widgets/GameViewport.h"
#include "Slate/Widgets/TextBlock.h"

#include <algorithm>

namespace
{
// The decorator's top-left corner and the tool tip's, from the pointer.
const FVector2D DecoratorOffset(12, 12);
const FVector2D ToolTipOffset(12, 20);

// Keeps a box of Size inside Bounds where it fits, preferring its top-left corner.
FVector2D KeepInside(FVector2D Position, const FVector2D& Size, const FSlateRect& Bounds)
{
	Position.X = std::max(Bounds.Left, std::min(Position.X, Bounds.Right - Size.X));
	Position.Y = std::max(Bounds.Top, std::min(Position.Y, Bounds.Bottom - Size.Y));
	return Position;
}
} // namespace

void FSlateApplication::UpdateToolTipOwner(const FVector2D& Position)
{
	TSharedPtr<SWidget> Owner;
	for (const FBubbleTarget& Target : HitPath(Position))
	{
		if (Target.Widget->HasToolTip())
		{
			Owner = Target.Widget;
			break;
		}
	}
	if (Owner == ToolTipOwner.Pin()) return;
	ToolTipOwner = Owner;
	HoverSince = CurrentTime;
	bToolTipSuppressed = false;
}

bool FSlateApplication::ShowsToolTip() const
{
	const TSharedPtr<SWidget> Owner = ToolTipOwner.Pin();
	return Owner && !bToolTipSuppressed && !DragDropContent && IsInTree(*Owner) && CurrentTime - HoverSince >= ToolTipDelay;
}

FString FSlateApplication::GetVisibleToolTipText() const
{
	return ShowsToolTip() ? ToolTipOwner.Pin()->GetToolTipText() : FString();
}

void FSlateApplication::PaintOverlays(float DeltaSeconds, int32 Layer)
{
	const FSlateRect Bounds = GameViewport->GetViewportGeometry().GetLayoutBoundingRect();
	const FPaintArgs Args{CurrentTime, DeltaSeconds};
	const auto PaintAt = [&](const TSharedRef<SWidget>& Widget, const FVector2D& Offset) {
		Widget->SlatePrepass();
		const FVector2D Size = Widget->GetDesiredSize();
		const FGeometry Geometry(KeepInside(CursorPosition + Offset, Size, Bounds), Size);
		Layer = Widget->Paint(Args, Geometry, Bounds, DrawElements, Layer, FWidgetStyle(), true) + 1;
	};
	if (DragDropContent && DragDropContent->GetDecoratorWidget())
		PaintAt(DragDropContent->GetDecoratorWidget().ToSharedRef(), DecoratorOffset);
	const FString Text = GetVisibleToolTipText();
	if (Text.IsEmpty()) return;
	if (!ToolTipWidget)
	{
		ToolTipWidget = SNew(SBorder)
							.BorderImage(FCoreStyle::Get().GetBrush(TEXT("ToolTip.Background")))
							.Padding(FMargin(8.0f, 6.0f))[SAssignNew(ToolTipTextBlock, STextBlock).WrapTextAt(400.0f)];
	}
	ToolTipTextBlock->SetText(Text);
	PaintAt(ToolTipWidget.ToSharedRef(), ToolTipOffset);
}
