#pragma once
// Stand-in for the engine's drag and drop: the operation a widget begins from
// a detected drag, recognised by drop targets through its type id, with the
// decorator widget that follows the pointer, and the event that carries it.

#include "Core/SharedPointer.h"
#include "Core/String.h"
#include "Slate/Input/Events.h"

class SWidget;

// Owned by the application from BeginDragDrop until the drop or its
// cancellation (Escape, a release that no widget takes, the source going away).
class FDragDropOperation : public TSharedFromThis<FDragDropOperation>
{
public:
	virtual ~FDragDropOperation() = default;

	static const FString& GetTypeId()
	{
		static const FString Type(TEXT("FDragDropOperation"));
		return Type;
	}
	// Exact type ids; an operation is also of the types it derives from when it says so.
	template <typename OperationType>
	bool IsOfType() const
	{
		return IsOfTypeImpl(OperationType::GetTypeId());
	}
	virtual bool IsOfTypeImpl(const FString& Type) const { return Type.Equals(GetTypeId(), ESearchCase::CaseSensitive); }
	virtual FString GetTypeIdString() const { return GetTypeId(); }

	// The widget shown beside the pointer while dragging; none by default.
	virtual TSharedPtr<SWidget> GetDefaultDecorator() const { return nullptr; }
	// Builds the decorator; the maker of an operation calls it once it is filled in.
	virtual void Construct() { Decorator = GetDefaultDecorator(); }
	const TSharedPtr<SWidget>& GetDecoratorWidget() const { return Decorator; }

	// The end of the drag: a widget took the drop, or the drag was cancelled.
	virtual void OnDrop(bool /*bDropWasHandled*/, const FPointerEvent& /*MouseEvent*/) {}

private:
	TSharedPtr<SWidget> Decorator;
};

class FDragDropEvent : public FPointerEvent
{
public:
	FDragDropEvent(const FPointerEvent& InPointerEvent, const TSharedPtr<FDragDropOperation>& InOperation)
		: FPointerEvent(InPointerEvent), Operation(InOperation)
	{
	}

	const TSharedPtr<FDragDropOperation>& GetOperation() const { return Operation; }
	// Null when there is no operation or it is of another type.
	template <typename OperationType>
	TSharedPtr<OperationType> GetOperationAs() const
	{
		return Operation && Operation->IsOfType<OperationType>() ? StaticCastSharedPtr<OperationType>(Operation) : nullptr;
	}

private:
	TSharedPtr<FDragDropOperation> Operation;
};
