#pragma once
// Stand-in for the engine's object initializer: what NewObject hands to the
// constructor of the object it makes (its outer and name). Constructors that
// take it pass it on to their base; the others get it implicitly, because
// NewObject keeps the initializer of the object under construction current.

#include "CoreUObject/Object.h"

class FObjectInitializer
{
public:
	FObjectInitializer() = default;
	FObjectInitializer(UObject* InOuter, const FName& InName) : Outer(InOuter), Name(InName) {}

	UObject* GetOuter() const { return Outer; }
	const FName& GetName() const { return Name; }

	template <typename T>
	T* CreateDefaultSubobject(UObject* SubobjectOuter, const FName& SubobjectName) const
	{
		return SubobjectOuter->CreateDefaultSubobject<T>(SubobjectName);
	}

	// The initializer of the innermost object NewObject is constructing; an
	// empty one (no outer, no name) outside of NewObject.
	static const FObjectInitializer& Get();

private:
	UObject* Outer = nullptr;
	FName Name;
};
