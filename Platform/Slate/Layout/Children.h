#pragma once
// Stand-in for the engine's child lists: FChildren exposes a widget's
// children whatever slots keep them; FSimpleSlot holds a compound's one child.

#include "Core/SharedPointer.h"

class SWidget;

class FChildren
{
public:
	virtual ~FChildren() = default;
	virtual int32 Num() const = 0;
	virtual TSharedRef<SWidget> GetChildAt(int32 Index) const = 0;
};

class FNoChildren final : public FChildren
{
public:
	int32 Num() const override { return 0; }
	TSharedRef<SWidget> GetChildAt(int32 Index) const override;
};

// Holds at most one widget; the null widget stands for none. Attaching makes
// the owner the child's parent, so it must happen once the owner is held by a
// shared pointer (in Construct, not in the owner's constructor).
class FSimpleSlot final : public FChildren
{
public:
	explicit FSimpleSlot(SWidget& InOwner) : Owner(InOwner) {}
	FSimpleSlot(const FSimpleSlot&) = delete;
	FSimpleSlot& operator=(const FSimpleSlot&) = delete;

	FSimpleSlot& operator[](const TSharedRef<SWidget>& InWidget)
	{
		AttachWidget(InWidget);
		return *this;
	}
	void AttachWidget(const TSharedRef<SWidget>& InWidget);
	void DetachWidget();
	// The null widget when empty.
	TSharedRef<SWidget> GetWidget() const;

	int32 Num() const override { return Widget ? 1 : 0; }
	TSharedRef<SWidget> GetChildAt(int32 Index) const override;

private:
	SWidget& Owner;
	TSharedPtr<SWidget> Widget;
};
