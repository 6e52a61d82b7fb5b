#pragma once
// Stand-in for the engine's weak object pointer: it never keeps an object
// and reads as null the moment the object is destroyed (marked as garbage),
// not only once it is freed. Two weak pointers are equal when they name the
// same object, also after it is gone.

#include "CoreUObject/Object.h"

#include <cstddef>
#include <functional>
#include <type_traits>

template <typename T>
class TWeakObjectPtr
{
public:
	TWeakObjectPtr() = default;
	TWeakObjectPtr(std::nullptr_t) {}
	TWeakObjectPtr(T* Object) : Handle(Object ? static_cast<const UObject*>(Object)->GetHandle() : FObjectHandle()) {}
	template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
	TWeakObjectPtr(const TWeakObjectPtr<U>& Other) : Handle(Other.GetHandle())
	{
	}
	template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
	TWeakObjectPtr(const TObjectPtr<U>& Other) : TWeakObjectPtr(static_cast<T*>(Other.Get()))
	{
	}

	T* Get() const
	{
		UObject* Object = ResolveObjectHandle(Handle);
		return Object && !Object->IsGarbage() ? static_cast<T*>(Object) : nullptr;
	}
	bool IsValid() const { return Get() != nullptr; }
	explicit operator bool() const { return IsValid(); }
	T* operator->() const
	{
		T* Object = Get();
		check(Object);
		return Object;
	}
	T& operator*() const { return *operator->(); }
	void Reset() { Handle = FObjectHandle(); }
	FObjectHandle GetHandle() const { return Handle; }

	friend bool operator==(const TWeakObjectPtr& A, const TWeakObjectPtr& B) { return A.Handle == B.Handle; }

private:
	FObjectHandle Handle;
};

template <typename T>
uint32 GetTypeHash(const TWeakObjectPtr<T>& Ptr)
{
	return uint32(Ptr.GetHandle().Index) * 2654435761u ^ Ptr.GetHandle().Serial;
}

template <typename T>
struct std::hash<TWeakObjectPtr<T>>
{
	size_t operator()(const TWeakObjectPtr<T>& Ptr) const { return GetTypeHash(Ptr); }
};
