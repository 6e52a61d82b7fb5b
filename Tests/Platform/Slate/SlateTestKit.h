#pragma once
// A small kit for widget tests: lay a tree out in the viewport at a size,
// find widgets by type or by text, and read what the frame painted.

#include "Core/Array.h"
#include "Slate/Application/SlateApplication.h"
#include "Slate/Widgets/GameViewport.h"
#include "Slate/Widgets/TextBlock.h"

class FSlateTestKit
{
public:
	// Root becomes the viewport's only widget; the viewport takes Size and
	// the widget step runs Frames times, so that auto-wrapped texts settle
	// at the width they were given.
	static void LayOut(SGameViewport& Viewport, const TSharedRef<SWidget>& Root, const FVector2D& Size, int32 Frames = 2)
	{
		Viewport.RemoveAllOverlayWidgets();
		Viewport.SetViewportSize(Size);
		Viewport.AddOverlayWidget(Root);
		Frame(Frames);
	}
	static void Frame(int32 Frames = 1, float DeltaSeconds = 0.0f)
	{
		for (int32 Index = 0; Index < Frames; ++Index) FSlateApplication::Get().Tick(DeltaSeconds);
	}

	// Where the widget was laid out in the last frame, in desktop pixels.
	static FSlateRect RectOf(const SWidget& Widget) { return Widget.GetCachedGeometry().GetLayoutBoundingRect(); }

	// Depth first, parents before children, collapsed ones included.
	static TArray<TSharedRef<SWidget>> FindAll(const TSharedRef<SWidget>& Root, const TCHAR* TypeName)
	{
		TArray<TSharedRef<SWidget>> Found;
		Walk(Root, [&](const TSharedRef<SWidget>& Widget) {
			if (Widget->GetTypeAsString().Equals(TypeName, ESearchCase::CaseSensitive)) Found.Add(Widget);
		});
		return Found;
	}
	template <typename WidgetType>
	static TSharedPtr<WidgetType> FindFirst(const TSharedRef<SWidget>& Root, const TCHAR* TypeName)
	{
		const TArray<TSharedRef<SWidget>> Found = FindAll(Root, TypeName);
		return Found.IsEmpty() ? nullptr : StaticCastSharedRef<WidgetType>(Found[0]).ToSharedPtr();
	}
	// The text block showing exactly Text.
	static TSharedPtr<STextBlock> FindText(const TSharedRef<SWidget>& Root, const FString& Text)
	{
		for (const TSharedRef<SWidget>& Widget : FindAll(Root, TEXT("STextBlock")))
		{
			const TSharedRef<STextBlock> Block = StaticCastSharedRef<STextBlock>(Widget);
			if (Block->GetText().Equals(Text, ESearchCase::CaseSensitive)) return Block.ToSharedPtr();
		}
		return nullptr;
	}

	static const TArray<FSlateDrawElement>& DrawList() { return FSlateApplication::Get().GetDrawElements().GetElements(); }
	static TArray<FSlateDrawElement> DrawList(ESlateDrawElementType Type)
	{
		TArray<FSlateDrawElement> Of;
		for (const FSlateDrawElement& Element : DrawList())
		{
			if (Element.Type == Type) Of.Add(Element);
		}
		return Of;
	}
	// The text elements that show Text.
	static TArray<FSlateDrawElement> TextElements(const FString& Text)
	{
		TArray<FSlateDrawElement> Of;
		for (const FSlateDrawElement& Element : DrawList(ESlateDrawElementType::Text))
		{
			if (Element.Text.Equals(Text, ESearchCase::CaseSensitive)) Of.Add(Element);
		}
		return Of;
	}
	// One DescribeDrawElement line per element of the last frame.
	static TArray<FString> DrawLogLines()
	{
		TArray<FString> Lines;
		for (const FSlateDrawElement& Element : DrawList()) Lines.Add(DescribeDrawElement(Element));
		return Lines;
	}

private:
	template <typename VisitorType>
	static void Walk(const TSharedRef<SWidget>& Widget, VisitorType&& Visit)
	{
		Visit(Widget);
		const FChildren& Children = Widget->GetChildren();
		for (int32 Index = 0; Index < Children.Num(); ++Index) Walk(Children.GetChildAt(Index), Visit);
	}
};
