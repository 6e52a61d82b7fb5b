#pragma once
// Stand-in for the engine's widget attribute: a value, or a function bound to
// it that is asked afresh each time the widget lays out or paints, so a bound
// text or colour follows its source on the next frame.

#include "Core/Function.h"
#include "Core/SharedPointer.h"

#include <type_traits>
#include <utility>

template <typename ObjectType>
class TAttribute
{
public:
	using FGetter = TFunction<ObjectType()>;

	// Unset: reads as a default-constructed value.
	TAttribute() = default;
	template <typename OtherType,
		typename = std::enable_if_t<
			std::is_constructible_v<ObjectType, OtherType&&> && !std::is_same_v<std::decay_t<OtherType>, TAttribute>>>
	TAttribute(OtherType&& InValue) : Value(std::forward<OtherType>(InValue)), bSet(true)
	{
	}

	static TAttribute Create(FGetter InGetter)
	{
		TAttribute Attribute;
		Attribute.Getter = std::move(InGetter);
		Attribute.bSet = bool(Attribute.Getter);
		return Attribute;
	}
	// Bound to a shared object, held weakly: once the object is gone the
	// attribute gives its last value.
	template <typename UserClass>
	static TAttribute CreateSP(const TSharedRef<UserClass>& Object, ObjectType (UserClass::*Method)() const)
	{
		return CreateWeak(TWeakPtr<UserClass>(Object), Method);
	}
	// From inside a widget: CreateSP(this, &SFoo::GetLabel).
	template <typename UserClass>
	static TAttribute CreateSP(UserClass* Object, ObjectType (UserClass::*Method)() const)
	{
		return CreateSP(StaticCastSharedRef<UserClass>(Object->AsShared()), Method);
	}
	template <typename FunctorType>
	static TAttribute CreateLambda(FunctorType&& Functor)
	{
		return Create(FGetter(std::forward<FunctorType>(Functor)));
	}

	// Evaluates the bound function, or gives the value.
	const ObjectType& Get() const
	{
		if (Getter) Value = Getter();
		return Value;
	}
	const ObjectType& Get(const ObjectType& DefaultValue) const { return bSet ? Get() : DefaultValue; }
	bool IsSet() const { return bSet; }
	bool IsBound() const { return bool(Getter); }
	void Set(const ObjectType& InValue)
	{
		Getter = nullptr;
		Value = InValue;
		bSet = true;
	}

private:
	mutable ObjectType Value{};
	FGetter Getter;
	bool bSet = false;

	template <typename UserClass>
	static TAttribute CreateWeak(TWeakPtr<UserClass> Weak, ObjectType (UserClass::*Method)() const)
	{
		TAttribute Attribute;
		Attribute.bSet = true;
		Attribute.Getter = [Weak, Method, Last = ObjectType{}]() mutable {
			if (const TSharedPtr<UserClass> Pinned = Weak.Pin()) Last = (Pinned.Get()->*Method)();
			return Last;
		};
		return Attribute;
	}
};
