#pragma once
// Stand-in for the engine's object functions: making objects (NewObject),
// casting, validity, class defaults and the transient package. Freeing is
// ours: the owner of an object frees it with FreeObject, a world frees its
// garbage at the safe point of its frame with FreeGarbageObjects.

#include "CoreUObject/Object.h"

#include <type_traits>

class UPackage;

// The outer of objects made without one; it lives until the program ends.
UPackage* GetTransientPackage();

// Makes an object of Class, owned by Outer (the transient package when
// null). A name that is none, or that a live object of the outer holds
// already (logged), is replaced by a unique one ("Class_N"). Null when Class
// is missing, cannot be constructed (abstract) or is not RequiredBase or
// derived from it.
UObject* StaticConstructObject(UClass* Class, const UClass* RequiredBase, UObject* Outer, const FName& Name);

template <typename T>
T* NewObject(UObject* Outer = nullptr, UClass* Class = T::StaticClass(), const FName& Name = NAME_None)
{
	return static_cast<T*>(StaticConstructObject(Class, T::StaticClass(), Outer, Name));
}

template <typename T>
T* NewObject(UObject* Outer, const FName& Name)
{
	return NewObject<T>(Outer, T::StaticClass(), Name);
}

// Frees the object now, with every object it owns (deepest first); weak and
// object pointers to any of them read as null afterwards.
void FreeObject(UObject* Object);

// Frees every garbage object whose outers include Within (all when null).
int32 FreeGarbageObjects(const UObject* Within = nullptr);

inline bool IsValid(const UObject* Object)
{
	return Object && !Object->IsGarbage();
}

template <typename T>
bool IsValid(const TObjectPtr<T>& Object)
{
	return IsValid(static_cast<const UObject*>(Object.Get()));
}

// Null unless Object is of class To or derived from it; keeps constness.
template <typename To, typename From>
auto Cast(From* Object)
{
	using Result = std::conditional_t<std::is_const_v<From>, const To, To>;
	return Object && Object->IsA(std::remove_cv_t<To>::StaticClass()) ? static_cast<Result*>(Object) : nullptr;
}

template <typename To, typename From>
auto Cast(const TObjectPtr<From>& Object)
{
	return Cast<To>(Object.Get());
}

template <typename To, typename From>
auto CastChecked(From* Object)
{
	auto* Result = Cast<To>(Object);
	check(Result);
	return Result;
}

// The class default object: made on first use, owned by its class.
UObject* GetClassDefaultObject(UClass* Class);

template <typename T>
const T* GetDefault()
{
	return static_cast<const T*>(GetClassDefaultObject(T::StaticClass()));
}

template <typename T>
T* GetMutableDefault()
{
	return static_cast<T*>(GetClassDefaultObject(T::StaticClass()));
}
