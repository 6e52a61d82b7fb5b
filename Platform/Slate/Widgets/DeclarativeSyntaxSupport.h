/*
 * Turns a chain of calls into a finished widget. The macros put an FArguments block into the
 * widget class, and each setter returns the block so that calls can be chained. SNew puts a
 * TSlateDecl, which makes and holds the widget, to the left of <<= and the argument chain to its
 * right; the operator then hands over the base arguments, runs Construct and returns the widget.
 * Slots given with + are owned by the block until Construct takes them, so each must come from
 * new, as the Slot() functions of the box panels do.
 */
#pragma once
// Stand-in for the engine's declarative widget construction:
//
//   SNew(SBorder).BorderImage(Brush).Padding(18)
//   [
//       SNew(SVerticalBox)
//       + SVerticalBox::Slot().AutoHeight().Padding(0, 12, 0, 12)[ SNew(STextBlock).Text(Title) ]
//   ]
//
// A widget declares its arguments between SLATE_BEGIN_ARGS and SLATE_END_ARGS
// (each with its default in the argument block's constructor) and builds
// itself in Construct(const FArguments&, required arguments...). SNew makes
// the widget shared first, so Construct can attach children. Every argument
// block also takes the base arguments Visibility, IsEnabled and ToolTipText,
// values or bound (Visibility_Lambda, IsEnabled_Lambda, ToolTipText_Lambda).

#include "Core/Delegate.h"
#include "Slate/Types/Attribute.h"
#include "Slate/Widgets/NullWidget.h"

#include <tuple>
#include <type_traits>
#include <utility>

// ArgumentsType is the block that derives from this one. The setters return that type and not the
// base, so a widget's own arguments can follow a base one, as in Visibility(...).HAlign(...).
// Calling the same setter again replaces the earlier value.
template <typename ArgumentsType>
struct TSlateBaseNamedArgs
{
	TAttribute<EVisibility> _Visibility = EVisibility::Visible;
	TAttribute<bool> _IsEnabled = true;
	TAttribute<FString> _ToolTipText;

	ArgumentsType& Visibility(TAttribute<EVisibility> InVisibility)
	{
		_Visibility = std::move(InVisibility);
		return Me();
	}
	template <typename FunctorType>
	ArgumentsType& Visibility_Lambda(FunctorType&& Functor)
	{
		_Visibility = TAttribute<EVisibility>::Create(std::forward<FunctorType>(Functor));
		return Me();
	}
	ArgumentsType& IsEnabled(TAttribute<bool> InEnabled)
	{
		_IsEnabled = std::move(InEnabled);
		return Me();
	}
	template <typename FunctorType>
	ArgumentsType& IsEnabled_Lambda(FunctorType&& Functor)
	{
		_IsEnabled = TAttribute<bool>::Create(std::forward<FunctorType>(Functor));
		return Me();
	}

	ArgumentsType& ToolTipText(TAttribute<FString> InToolTipText)
	{
		_ToolTipText = std::move(InToolTipText);
		return Me();
	}
	template <typename FunctorType>
	ArgumentsType& ToolTipText_Lambda(FunctorType&& Functor)
	{
		_ToolTipText = TAttribute<FString>::Create(std::forward<FunctorType>(Functor));
		return Me();
	}

private:
	// The cast holds only while a block passes itself as ArgumentsType, as SLATE_BEGIN_ARGS does.
	ArgumentsType& Me() { return static_cast<ArgumentsType&>(*this); }
};

// An event is a delegate (TDelegate, with BindLambda and BindSP) or a plain TFunction.
template <typename Signature, typename FunctorType>
void SlateBindLambda(TDelegate<Signature>& Event, FunctorType&& Functor)
{
	Event.BindLambda(std::forward<FunctorType>(Functor));
}
// SLATE_EVENT calls SlateBindLambda without knowing which kind of event it declared; overload
// resolution picks this one for a TFunction, which is simply assigned.
template <typename Signature, typename FunctorType>
void SlateBindLambda(TFunction<Signature>& Event, FunctorType&& Functor)
{
	Event = std::forward<FunctorType>(Functor);
}

// Only delegates bind to a widget's method, held weakly.
template <typename Signature, typename UserClass, typename MethodType>
void SlateBindSP(TDelegate<Signature>& Event, UserClass* Object, MethodType Method)
{
	// There is no overload for TFunction. The setter that calls this is a template, so an event of
	// that kind still compiles as long as nobody gives it an object and a method.
	Event.BindSP(Object, Method);
}

// Stops right after the constructor's head, so the widget goes on with its initialiser list and a
// body, even an empty one. SLATE_ARGUMENT gives its member no initialiser: an enum, number or
// pointer left out of that list holds an indeterminate value unless the caller sets it.
// WidgetArgsType is the name by which the other macros refer to the block. Access in the widget
// class stays public afterwards.
#define SLATE_BEGIN_ARGS(WidgetType)                           \
public:                                                        \
	struct FArguments : public TSlateBaseNamedArgs<FArguments> \
	{                                                          \
		using WidgetArgsType = FArguments;                     \
		FArguments()

#define SLATE_END_ARGS() \
	}                    \
	;

// A value or a bound function: Name(Value), Name(TAttribute<Type>::Create(...)), Name_Lambda([...] { ... }).
#define SLATE_ATTRIBUTE(AttrType, AttrName)                                             \
	TAttribute<AttrType> _##AttrName;                                                   \
	WidgetArgsType& AttrName(TAttribute<AttrType> InAttribute)                          \
	{                                                                                   \
		_##AttrName = std::move(InAttribute);                                           \
		return *this;                                                                   \
	}                                                                                   \
	template <typename FunctorType>                                                     \
	WidgetArgsType& AttrName##_Lambda(FunctorType&& Functor)                            \
	{                                                                                   \
		_##AttrName = TAttribute<AttrType>::Create(std::forward<FunctorType>(Functor)); \
		return *this;                                                                   \
	}

// A plain value, copied into the widget at construction.
#define SLATE_ARGUMENT(ArgType, ArgName)   \
	ArgType _##ArgName;                    \
	WidgetArgsType& ArgName(ArgType InArg) \
	{                                      \
		_##ArgName = std::move(InArg);     \
		return *this;                      \
	}

// A delegate: Name(Delegate), Name_Lambda([...] { ... }), Name(this, &SFoo::Handler).
#define SLATE_EVENT(DelegateType, EventName)                               \
	DelegateType _##EventName;                                             \
	WidgetArgsType& EventName(const DelegateType& InDelegate)              \
	{                                                                      \
		_##EventName = InDelegate;                                         \
		return *this;                                                      \
	}                                                                      \
	template <typename FunctorType>                                        \
	WidgetArgsType& EventName##_Lambda(FunctorType&& Functor)              \
	{                                                                      \
		SlateBindLambda(_##EventName, std::forward<FunctorType>(Functor)); \
		return *this;                                                      \
	}                                                                      \
	template <typename UserClass, typename MethodType>                     \
	WidgetArgsType& EventName(UserClass* InObject, MethodType InMethod)    \
	{                                                                      \
		SlateBindSP(_##EventName, InObject, InMethod);                     \
		return *this;                                                      \
	}

// The one child given with [ ... ] after the arguments; the null widget when none is.
#define SLATE_DEFAULT_SLOT(DeclarationType, SlotName)               \
	TSharedRef<SWidget> _##SlotName = SNullWidget::NullWidget;      \
	DeclarationType& operator[](const TSharedRef<SWidget>& InChild) \
	{                                                               \
		_##SlotName = InChild;                                      \
		return *this;                                               \
	}

// Slots added with "+ SFoo::Slot()"; Construct takes them over.
#define SLATE_SUPPORTS_SLOT(SlotType)             \
	mutable TArray<TUniquePtr<SlotType>> Slots;   \
	WidgetArgsType& operator+(SlotType& InSlot)   \
	{                                             \
		Slots.Add(TUniquePtr<SlotType>(&InSlot)); \
		return *this;                             \
	}

// The widget made by SNew, waiting for its arguments (operator<<=).
template <typename WidgetType, typename... RequiredArgTypes>
class TSlateDecl
{
public:
	// Only the default constructor runs here; the required arguments wait in the tuple until
	// Construct gets them.
	explicit TSlateDecl(std::tuple<RequiredArgTypes...> InRequired)
		: Widget(MakeShared<WidgetType>()), Required(std::move(InRequired))
	{
	}

	// PointerType is free, so any pointer type that can be assigned from the shared reference will
	// do.
	template <typename PointerType>
	TSlateDecl& Expose(PointerType& OutVariable)
	{
		// Set before Construct runs, so code called from Construct can already use the variable.
		OutVariable = Widget;
		return *this;
	}

	TSharedRef<WidgetType> operator<<=(const typename WidgetType::FArguments& InArgs)
	{
		// The base arguments come before Construct, so Construct finds them in place and what it
		// sets itself stays.
		Widget->SWidgetConstruct(InArgs._Visibility, InArgs._IsEnabled, InArgs._ToolTipText);
		// The tuple's elements are passed as lvalues: Construct can take them by value or by
		// lvalue reference, but not by rvalue reference. InArgs usually refers to a temporary that
		// dies at the end of the SNew statement, so a widget must copy whatever it keeps from it.
		std::apply([&](auto&... RequiredArgs) { Widget->Construct(InArgs, RequiredArgs...); }, Required);
		return Widget;
	}

private:
	TSharedRef<WidgetType> Widget;
	std::tuple<RequiredArgTypes...> Required;
};

// Decaying the types makes the tuple hold values and not references: an argument passed as const
// FString& is stored as an FString of its own, and a string literal as a pointer to its
// characters.
template <typename WidgetType, typename... RequiredArgTypes>
TSlateDecl<WidgetType, std::decay_t<RequiredArgTypes>...> MakeTDecl(RequiredArgTypes&&... InRequired)
{
	return TSlateDecl<WidgetType, std::decay_t<RequiredArgTypes>...>(
		std::tuple<std::decay_t<RequiredArgTypes>...>(std::forward<RequiredArgTypes>(InRequired)...));
}

// The macro ends in FArguments() so that whatever the caller writes next applies to the block:
// SNew(SButton).HAlign(X)[Child] reads as MakeTDecl<SButton>() <<=
// (SButton::FArguments().HAlign(X)[Child]). The + of a slot also binds tighter than <<=, so the
// slots are in the block before the operator runs.
#define SNew(WidgetType, ...) MakeTDecl<WidgetType>(__VA_ARGS__) <<= WidgetType::FArguments()
// C++17 evaluates the right side of <<= before the left. An argument that copies ExposeAs, such as
// a lambda capturing it by value, therefore gets its old value.
#define SAssignNew(ExposeAs, WidgetType, ...) MakeTDecl<WidgetType>(__VA_ARGS__).Expose(ExposeAs) <<= WidgetType::FArguments()
