/*
 * A drag passes through these classes in a fixed order: a press on a tile asks for drag detection,
 * OnDragDetected makes the operation and begins the drag, tiles under the pointer log entering,
 * leaving and dropping, and the operation logs how it ended. Tiles and operations write into one
 * array owned by the caller, so it must outlive them all, and its entries show the order across
 * both.
 */
#pragma once
// Widgets for the pointer tests: an item tile that starts drags of a named
// item and takes drops of them, and the drag operation it makes.

#include "Core/Array.h"
#include "Slate/Styling/CoreStyle.h"
#include "Slate/Widgets/Border.h"
#include "Slate/Widgets/LeafWidget.h"
#include "Slate/Widgets/TextBlock.h"

class FTestItemDrag : public FDragDropOperation
{
public:
	FString Item;
	// Null unless the operation comes from Make; OnDrop then logs nothing.
	TArray<FString>* Log = nullptr;

	static const FString& GetTypeId()
	{
		static const FString Type(TEXT("FTestItemDrag"));
		return Type;
	}
	// The type is told by its name, so the id must differ from that of other operations.
	bool IsOfTypeImpl(const FString& Type) const override { return Type.Equals(GetTypeId(), ESearchCase::CaseSensitive); }
	FString GetTypeIdString() const override { return GetTypeId(); }
	TSharedPtr<SWidget> GetDefaultDecorator() const override
	{
		return SNew(SBorder)[SNew(STextBlock).Text(TEXT("Ziehe ") + Item)];
	}
	void OnDrop(bool bHandled, const FPointerEvent&) override
	{
		// bHandled tells whether the drop was accepted or the drag ended without a taker.
		if (Log) Log->Add(bHandled ? TEXT("Ende angenommen") : TEXT("Ende abgebrochen"));
	}

	static TSharedRef<FTestItemDrag> Make(const FString& InItem, TArray<FString>& InLog)
	{
		const TSharedRef<FTestItemDrag> Operation = MakeShared<FTestItemDrag>();
		Operation->Item = InItem;
		Operation->Log = &InLog;
		// The fields are filled before Construct, so a decorator asked for from then on shows the
		// item's name.
		Operation->Construct();
		return Operation;
	}
};

// An operation of another type, which tiles do not take.
class FOtherDrag : public FDragDropOperation
{
};

// 100 x 50; writes "<name>:<event>" into the log.
class STestTile : public SLeafWidget
{
public:
	STestTile(FString InName, FString InItem, TArray<FString>& InLog)
		: Name(std::move(InName)), Item(std::move(InItem)), Log(InLog)
	{
	}

	FReply OnMouseButtonDown(const FGeometry&, const FPointerEvent& Event) override
	{
		Log.Add(Name + TEXT(":Down"));
		// Only a left press on a tile that carries an item can start a drag; other presses are
		// just handled, which keeps them from the parents.
		if (Event.GetEffectingButton() == EKeys::LeftMouseButton && !Item.IsEmpty())
			return FReply::Handled().DetectDrag(AsShared(), EKeys::LeftMouseButton);
		return FReply::Handled();
	}
	FReply OnMouseButtonDoubleClick(const FGeometry&, const FPointerEvent&) override
	{
		Log.Add(Name + TEXT(":Double"));
		return FReply::Handled();
	}
	FReply OnDragDetected(const FGeometry&, const FPointerEvent&) override
	{
		Log.Add(Name + TEXT(":DragDetected"));
		return FReply::Handled().BeginDragDrop(FTestItemDrag::Make(Item, Log));
	}
	void OnDragEnter(const FGeometry&, const FDragDropEvent&) override { Log.Add(Name + TEXT(":Enter")); }
	void OnDragLeave(const FDragDropEvent&) override { Log.Add(Name + TEXT(":Leave")); }
	FReply OnDrop(const FGeometry&, const FDragDropEvent& Event) override
	{
		const TSharedPtr<FTestItemDrag> Drag = Event.GetOperationAs<FTestItemDrag>();
		// An operation of another type gives null here; the drop stays unhandled and is not
		// logged.
		if (!Drag) return FReply::Unhandled();
		Log.Add(Name + TEXT(":Drop ") + Drag->Item);
		return FReply::Handled();
	}

protected:
	FVector2D ComputeDesiredSize(float) const override { return FVector2D(100, 50); }
	int32 OnPaint(const FPaintArgs&, const FGeometry&, const FSlateRect&, FSlateWindowElementList&, int32 LayerId,
		const FWidgetStyle&, bool) const override
	{
		// Nothing is painted, so the layer is handed back unchanged.
		return LayerId;
	}

private:
	FString Name;
	FString Item;
	TArray<FString>& Log;
};
