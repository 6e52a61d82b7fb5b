/*
 * Keeps the game's overlay widgets in one list ordered by rising Z, which adding, removing,
 * listing and painting all share. Adding finds the sorted place and makes the viewport the parent;
 * removing takes the entry out and clears that parent. Painting hands the arranged children to
 * PaintLayered, where their order becomes the drawing order.
 */
#include "Slate/Widgets/GameViewport.h"

#include "Slate/Widgets/Overlay.h"

void SGameViewport::AddOverlayWidget(const TSharedRef<SWidget>& Widget, int32 ZOrder)
{
	Overlay.Entries.RemoveAll([&Widget](const FOverlayChildren::FEntry& Entry) { return Entry.Widget == Widget; });
	// Steps down past strictly higher Z only, so a new 5 among 0, 5, 10 lands at index 2, after
	// its equal.
	int32 Position = Overlay.Entries.Num();
	while (Position > 0 && Overlay.Entries[Position - 1].ZOrder > ZOrder) --Position;
	Overlay.Entries.Insert(FOverlayChildren::FEntry{ZOrder, Widget}, Position);
	Widget->AssignParentWidget(AsShared());
}

bool SGameViewport::RemoveOverlayWidget(const TSharedRef<SWidget>& Widget)
{
	const int32 Removed
		= Overlay.Entries.RemoveAll([&Widget](const FOverlayChildren::FEntry& Entry) { return Entry.Widget == Widget; });
	if (Removed == 0) return false;
	// A widget that has meanwhile gained another parent keeps it.
	if (Widget->GetParentWidget().Get() == this) Widget->AssignParentWidget(nullptr);
	return true;
}

void SGameViewport::RemoveAllOverlayWidgets()
{
	// Loops over a copy, because each removal changes Overlay.Entries.
	const TArray<TSharedRef<SWidget>> Widgets = GetOverlayWidgets();
	for (const TSharedRef<SWidget>& Widget : Widgets) RemoveOverlayWidget(Widget);
}

TArray<TSharedRef<SWidget>> SGameViewport::GetOverlayWidgets() const
{
	TArray<TSharedRef<SWidget>> Widgets;
	for (const FOverlayChildren::FEntry& Entry : Overlay.Entries) Widgets.Add(Entry.Widget);
	return Widgets;
}

int32 SGameViewport::OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect&,
	FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const
{
	TArray<FArrangedWidget> Arranged;
	ArrangeChildren(AllottedGeometry, Arranged);
	return PaintLayered(Args, Arranged, OutDrawElements, LayerId, InWidgetStyle, bParentEnabled);
}
