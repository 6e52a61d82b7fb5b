#pragma once
// Stand-in for the engine's weak object pointer: it never keeps an object
// and reads as null the moment the object is destroyed (marked as garbage),
// not only once it is freed. Two weak pointers are equal when they name the
// same object, also after it is gone. As the object pointer, it asks the
// handle table only after some object has been freed since its last look.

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
	TWeakObjectPtr(T* Object)
		: Handle(Object ? static_cast<const UObject*>(Object)->GetHandle() : FObjectHandle()), Cached(Object),
		  CheckedAt(GObjectFreeCount)
	{
	}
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
		if (CheckedAt != GObjectFreeCount)
		{
			Cached = static_cast<T*>(ResolveObjectHandle(Handle));
			CheckedAt = GObjectFreeCount;
		}
		return Cached && !static_cast<const UObject*>(Cached)->IsGarbage() ? Cached : nullptr;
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
	void Reset()
	{
		Handle = FObjectHandle();
		Cached = nullptr;
	}
	FObjectHandle GetHandle() const { return Handle; }

	friend bool operator==(const TWeakObjectPtr& A, const TWeakObjectPtr& B) { return A.Handle == B.Handle; }

private:
	FObjectHandle Handle;
	// The object as last resolved, alive while CheckedAt is the free count.
	mutable T* Cached = nullptr;
	// 0: not resolved yet.
	mutable uint64 CheckedAt = 0;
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
