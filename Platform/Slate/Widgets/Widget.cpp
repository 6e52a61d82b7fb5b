/*
 * Base behaviour of a widget: sizing, painting and default answers to input. SlatePrepass goes
 * down the tree and fills in desired sizes on the way back up. Paint then stores the geometry it
 * was given and hands over to OnPaint, which arranges the children and calls their Paint in turn.
 * Sizes must therefore be computed before a paint that relies on them. Parent links, followed
 * upwards, answer whether a widget is enabled in its tree and whether the focus lies below it.
 */
#include "Slate/Widgets/Widget.h"

#include "Slate/Application/SlateApplication.h"

#include <algorithm>
#include <cxxabi.h>
#include <cstdlib>
#include <typeinfo>

namespace
{
// "SFoo" from "(anonymous namespace)::Outer::SFoo", keeping template arguments whole.
std::string WithoutScope(const std::string& Name)
{
	size_t Start = 0;
	int32 Depth = 0;
	for (size_t Index = 0; Index < Name.size(); ++Index)
	{
		// Only a "::" outside all brackets moves Start. For "A::TBox<B::C>" Start becomes 3, the
		// "::" inside the brackets is passed over at depth 1, and the result is "TBox<B::C>". A
		// name without a scope comes back whole, since Start stays 0.
		const char C = Name[Index];
		if (C == '<' || C == '(')
			++Depth;
		else if (C == '>' || C == ')')
			--Depth;
		else if (Depth == 0 && C == ':' && Index + 1 < Name.size() && Name[Index + 1] == ':')
			Start = Index + 2;
	}
	return Name.substr(Start);
}
} // namespace

void SWidget::SWidgetConstruct(
	const TAttribute<EVisibility>& InVisibility, const TAttribute<bool>& InEnabledState, const TAttribute<FString>& InToolTipText)
{
	Visibility = InVisibility;
	EnabledState = InEnabledState;
	ToolTipText = InToolTipText;
}

bool SWidget::IsEnabledInTree() const
{
	if (!IsEnabled()) return false;
	// Each step pins the weak parent link, so the shared pointer keeps the ancestor alive while it
	// is asked. The walk ends at the first disabled ancestor or at the root.
	for (TSharedPtr<SWidget> Ancestor = GetParentWidget(); Ancestor; Ancestor = Ancestor->GetParentWidget())
	{
		if (!Ancestor->IsEnabled()) return false;
	}
	return true;
}

void SWidget::SlatePrepass(float LayoutScaleMultiplier)
{
	// A collapsed widget keeps the DesiredSize of its last prepass, and its children are not
	// visited either.
	if (GetVisibility() == EVisibility::Collapsed) return;
	const FChildren& Children = GetChildren();
	// Children go first because an override of ComputeDesiredSize may read their desired sizes,
	// which would otherwise be those of the previous pass.
	for (int32 Index = 0; Index < Children.Num(); ++Index) Children.GetChildAt(Index)->SlatePrepass(LayoutScaleMultiplier);
	DesiredSize = ComputeDesiredSize(LayoutScaleMultiplier);
}

FVector2D SWidget::ComputeDesiredSize(float) const
{
	return FVector2D::ZeroVector;
}

int32 SWidget::Paint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
	FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const
{
	if (!GetVisibility().IsVisible()) return LayerId;
	// Stored before OnPaint, so an override already sees the current place. A widget that is not
	// visible returned above and keeps its older geometry.
	CachedGeometry = AllottedGeometry;
	return OnPaint(Args, AllottedGeometry, MyCullingRect, OutDrawElements, LayerId, InWidgetStyle, bParentEnabled && IsEnabled());
}

int32 SWidget::OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect&,
	FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const
{
	TArray<FArrangedWidget> Children;
	ArrangeChildren(AllottedGeometry, Children);
	return PaintArrangedChildren(Args, Children, OutDrawElements, LayerId, InWidgetStyle, bParentEnabled);
}

int32 SWidget::PaintArrangedChildren(const FPaintArgs& Args, const TArray<FArrangedWidget>& Children,
	FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bEnabled) const
{
	// Siblings all start at LayerId rather than on top of each other. With LayerId 3 and children
	// that return 5 and 4 the result is 5; with no child painted it is LayerId itself.
	int32 MaxLayer = LayerId;
	for (const FArrangedWidget& Child : Children)
	{
		const FSlateRect ChildRect = Child.Geometry.GetLayoutBoundingRect();
		// Culled: a long list paints only the rows that can be seen.
		if (!ChildRect.Overlaps(OutDrawElements.GetClipRect())) continue;
		MaxLayer = std::max(MaxLayer,
			Child.Widget->Paint(
				Args, Child.Geometry, OutDrawElements.GetClipRect(), OutDrawElements, LayerId, InWidgetStyle, bEnabled));
	}
	return MaxLayer;
}

bool SWidget::HasKeyboardFocus() const
{
	return FSlateApplication::IsInitialized() && FSlateApplication::Get().GetKeyboardFocusedWidget().Get() == this;
}

bool SWidget::HasFocusedDescendants() const
{
	if (!FSlateApplication::IsInitialized()) return false;
	const TSharedPtr<SWidget> Focused = FSlateApplication::Get().GetKeyboardFocusedWidget();
	// Starts at the parent of the focused widget, so a widget that holds the focus itself does not
	// count.
	for (TSharedPtr<SWidget> Ancestor = Focused ? Focused->GetParentWidget() : nullptr; Ancestor;
		 Ancestor = Ancestor->GetParentWidget())
	{
		if (Ancestor.Get() == this) return true;
	}
	return false;
}

void SWidget::AssignParentWidget(const TSharedPtr<SWidget>& InParent)
{
	ParentWidget = InParent;
	// A widget that leaves the tree takes the focus, capture, hover and drag it holds with it.
	if (!InParent && FSlateApplication::IsInitialized()) FSlateApplication::Get().ReleaseWidgetsOutsideTree();
}

const FChildren& SWidget::GetChildren() const
{
	// One shared empty list, static because the method returns a reference that must outlive the
	// call.
	static const FNoChildren NoChildren;
	return NoChildren;
}

void SWidget::ArrangeChildren(const FGeometry& AllottedGeometry, TArray<FArrangedWidget>& ArrangedChildren) const
{
	const FChildren& Children = GetChildren();
	for (int32 Index = 0; Index < Children.Num(); ++Index)
	{
		// Without an override each child gets the whole area, so several children lie over one
		// another. Hidden children are still arranged; Paint leaves them out.
		TSharedRef<SWidget> Child = Children.GetChildAt(Index);
		if (Child->GetVisibility() != EVisibility::Collapsed) ArrangedChildren.Add(FArrangedWidget{Child, AllottedGeometry});
	}
}

FString SWidget::GetTypeAsString() const
{
	const char* Mangled = typeid(*this).name();
	int Status = 0;
	// The demangler allocates its result with malloc, so it is released with free once Name holds
	// a copy. If it fails, the mangled name is used instead, and free accepts the null pointer.
	char* Demangled = abi::__cxa_demangle(Mangled, nullptr, nullptr, &Status);
	const std::string Name = WithoutScope(Status == 0 && Demangled ? Demangled : Mangled);
	std::free(Demangled);
	return FString(Name);
}

void SWidget::Tick(const FGeometry&, const double, const float) {}

FReply SWidget::OnKeyDown(const FGeometry&, const FKeyEvent&)
{
	return FReply::Unhandled();
}
FReply SWidget::OnKeyUp(const FGeometry&, const FKeyEvent&)
{
	return FReply::Unhandled();
}
FReply SWidget::OnAnalogValueChanged(const FGeometry&, const FAnalogInputEvent&)
{
	return FReply::Unhandled();
}
FReply SWidget::OnMouseButtonDown(const FGeometry&, const FPointerEvent&)
{
	return FReply::Unhandled();
}
FReply SWidget::OnMouseButtonUp(const FGeometry&, const FPointerEvent&)
{
	return FReply::Unhandled();
}
FReply SWidget::OnMouseButtonDoubleClick(const FGeometry&, const FPointerEvent&)
{
	return FReply::Unhandled();
}
FReply SWidget::OnMouseMove(const FGeometry&, const FPointerEvent&)
{
	return FReply::Unhandled();
}
FReply SWidget::OnMouseWheel(const FGeometry&, const FPointerEvent&)
{
	return FReply::Unhandled();
}
FReply SWidget::OnKeyChar(const FGeometry&, const FCharacterEvent&)
{
	return FReply::Unhandled();
}
FReply SWidget::OnFocusReceived(const FGeometry&, const FFocusEvent&)
{
	return FReply::Unhandled();
}
void SWidget::OnFocusLost(const FFocusEvent&) {}
FReply SWidget::OnDragDetected(const FGeometry&, const FPointerEvent&)
{
	return FReply::Unhandled();
}
void SWidget::OnDragEnter(const FGeometry&, const FDragDropEvent&) {}
void SWidget::OnDragLeave(const FDragDropEvent&) {}
FReply SWidget::OnDragOver(const FGeometry&, const FDragDropEvent&)
{
	return FReply::Unhandled();
}
FReply SWidget::OnDrop(const FGeometry&, const FDragDropEvent&)
{
	return FReply::Unhandled();
}
