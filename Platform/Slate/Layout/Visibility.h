#pragma once
// Stand-in for the engine's widget visibility: whether a widget is drawn,
// takes space and takes the pointer.

#include "Core/CoreTypes.h"

struct EVisibility
{
	// Drawn and hit by the pointer.
	static const EVisibility Visible;
	// Neither drawn nor laid out nor ticked.
	static const EVisibility Collapsed;
	// Takes its space and ticks, but is not drawn and takes no input.
	static const EVisibility Hidden;
	// Drawn; neither it nor its children take the pointer.
	static const EVisibility HitTestInvisible;
	// Drawn; its children take the pointer, the widget itself does not.
	static const EVisibility SelfHitTestInvisible;

	constexpr EVisibility() = default;

	constexpr bool IsVisible() const { return Value != EValue::Collapsed && Value != EValue::Hidden; }
	constexpr bool IsHitTestVisible() const { return Value == EValue::Visible; }
	constexpr bool AreChildrenHitTestVisible() const { return Value == EValue::Visible || Value == EValue::SelfHitTestInvisible; }

	friend constexpr bool operator==(EVisibility A, EVisibility B) { return A.Value == B.Value; }

private:
	enum class EValue : uint8
	{
		Visible,
		Collapsed,
		Hidden,
		HitTestInvisible,
		SelfHitTestInvisible
	};
	constexpr explicit EVisibility(EValue InValue) : Value(InValue) {}
	EValue Value = EValue::Visible;
};

inline constexpr EVisibility EVisibility::Visible{EVisibility::EValue::Visible};
inline constexpr EVisibility EVisibility::Collapsed{EVisibility::EValue::Collapsed};
inline constexpr EVisibility EVisibility::Hidden{EVisibility::EValue::Hidden};
inline constexpr EVisibility EVisibility::HitTestInvisible{EVisibility::EValue::HitTestInvisible};
inline constexpr EVisibility EVisibility::SelfHitTestInvisible{EVisibility::EValue::SelfHitTestInvisible};
