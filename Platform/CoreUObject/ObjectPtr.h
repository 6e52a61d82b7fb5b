#pragma once
// Stand-in for the engine's object pointer, the form of a reflected object
// reference. It reads as the object while the object's memory exists, also
// while it is marked as garbage (test with IsValid), and as null once the
// object has been freed, as the engine's collector clears such references.
// The pointee may be an incomplete type wherever the pointer is only stored.
// It asks the handle table only after some object has been freed since it
// last found its own alive: most reads touch no memory but the pointer's.

#include "CoreUObject/Object.h"

#include <cstddef>
#include <type_traits>

template <typename T>
class TObjectPtr
{
public:
	TObjectPtr() = default;
	TObjectPtr(std::nullptr_t) {}
	TObjectPtr(T* Object)
		: Raw(Object), Handle(Object ? static_cast<const UObject*>(Object)->GetHandle() : FObjectHandle()),
		  CheckedAt(GObjectFreeCount)
	{
	}
	template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
	TObjectPtr(const TObjectPtr<U>& Other) : TObjectPtr(Other.Get())
	{
	}

	T* Get() const { return CheckedAt == GObjectFreeCount ? Raw : Recheck(); }
	// Unchecked: possibly freed. Only for asking memory ahead of its use.
	T* GetRaw() const { return Raw; }
	operator T*() const { return Get(); }
	T* operator->() const
	{
		T* Object = Get();
		check(Object);
		return Object;
	}
	T& operator*() const { return *operator->(); }

private:
	// Mutable: only what the pointer knows changes, never what it reads as.
	mutable T* Raw = nullptr;
	FObjectHandle Handle;
	// The free count when Raw was last known alive; 0: never.
	mutable uint64 CheckedAt = 0;

	T* Recheck() const
	{
		if (Raw && !ResolveObjectHandle(Handle)) Raw = nullptr;
		CheckedAt = GObjectFreeCount;
		return Raw;
	}
};
