/*
 * Puts engine-style names on strong, weak and unique pointers while the standard classes do the
 * counting. Native hands the inner std::shared_ptr from one wrapper to another, so conversions and
 * casts share one control block instead of starting a second count. Null is checked when a
 * TSharedRef is built from a std::shared_ptr, and on each dereference of a TSharedPtr. A TWeakPtr
 * must be pinned to reach its object.
 */
#pragma once
// Stand-in for the engine's shared pointers, over std::shared_ptr and
// std::weak_ptr. TSharedRef is never null; TWeakPtr::Pin gives a TSharedPtr.

#include "Core/CoreTypes.h"

#include <memory>
#include <type_traits>
#include <utility>

template <typename T>
class TSharedRef;
template <typename T>
class TWeakPtr;

template <typename T>
class TSharedPtr
{
public:
	TSharedPtr() = default;
	TSharedPtr(std::nullptr_t) {}
	// Starts a new count and takes ownership, so Raw must not already belong to another shared
	// pointer, or it would be deleted twice.
	explicit TSharedPtr(T* Raw) : Ptr(Raw) {}
	TSharedPtr(std::shared_ptr<T> From) : Ptr(std::move(From)) {}
	// Takes part in overload resolution just where U* converts to T*, as from derived to base; the
	// other direction needs StaticCastSharedPtr.
	template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
	TSharedPtr(const TSharedPtr<U>& Other) : Ptr(Other.Native())
	{
	}
	template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
	TSharedPtr(const TSharedRef<U>& Other) : Ptr(Other.Native())
	{
	}

	bool IsValid() const { return Ptr != nullptr; }
	explicit operator bool() const { return Ptr != nullptr; }
	T* Get() const { return Ptr.get(); }
	T* operator->() const
	{
		check(Ptr);
		return Ptr.get();
	}
	T& operator*() const
	{
		check(Ptr);
		return *Ptr;
	}
	void Reset() { Ptr.reset(); }
	TSharedRef<T> ToSharedRef() const;
	int32 GetSharedReferenceCount() const { return int32(Ptr.use_count()); }
	const std::shared_ptr<T>& Native() const { return Ptr; }

	friend bool operator==(const TSharedPtr& A, const TSharedPtr& B) { return A.Ptr == B.Ptr; }
	friend bool operator==(const TSharedPtr& A, std::nullptr_t) { return A.Ptr == nullptr; }

private:
	std::shared_ptr<T> Ptr;
};

template <typename T>
class TSharedRef
{
public:
	// Checking here lets the accessors below dereference without a test of their own.
	explicit TSharedRef(std::shared_ptr<T> From) : Ptr(std::move(From)) { check(Ptr); }
	template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
	TSharedRef(const TSharedRef<U>& Other) : Ptr(Other.Native())
	{
	}

	T* operator->() const { return Ptr.get(); }
	T& operator*() const { return *Ptr; }
	T& Get() const { return *Ptr; }
	TSharedPtr<T> ToSharedPtr() const { return TSharedPtr<T>(Ptr); }
	const std::shared_ptr<T>& Native() const { return Ptr; }
	int32 GetSharedReferenceCount() const { return int32(Ptr.use_count()); }

	friend bool operator==(const TSharedRef& A, const TSharedRef& B) { return A.Ptr == B.Ptr; }

private:
	std::shared_ptr<T> Ptr;
};

template <typename T>
TSharedRef<T> TSharedPtr<T>::ToSharedRef() const
{
	return TSharedRef<T>(Ptr);
}

template <typename T>
class TWeakPtr
{
public:
	TWeakPtr() = default;
	TWeakPtr(std::nullptr_t) {}
	template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
	TWeakPtr(const TSharedPtr<U>& From) : Ptr(std::shared_ptr<T>(From.Native()))
	{
	}
	template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
	TWeakPtr(const TSharedRef<U>& From) : Ptr(std::shared_ptr<T>(From.Native()))
	{
	}

	// lock tests the object and takes a reference in one atomic step. Calling IsValid first does
	// not replace a test of the result, because the last owner may let go in between.
	TSharedPtr<T> Pin() const { return TSharedPtr<T>(Ptr.lock()); }
	bool IsValid() const { return !Ptr.expired(); }
	void Reset() { Ptr.reset(); }
	// Once the object is gone Pin gives null, so this is then true for a null Other.
	bool HasSameObject(const T* Other) const { return Pin().Get() == Other; }

private:
	std::weak_ptr<T> Ptr;
};

template <typename T>
class TSharedFromThis : public std::enable_shared_from_this<T>
{
public:
	// The object must already be owned by a shared pointer; inside its constructor, for instance,
	// shared_from_this throws std::bad_weak_ptr.
	TSharedRef<T> AsShared() { return TSharedRef<T>(this->shared_from_this()); }
	TSharedRef<const T> AsShared() const { return TSharedRef<const T>(this->shared_from_this()); }
	TWeakPtr<T> AsWeak() { return TWeakPtr<T>(AsShared()); }

protected:
	template <typename U>
	static TSharedRef<U> SharedThis(U* This)
	{
		// shared_from_this is typed by the class given to TSharedFromThis, so a subclass needs
		// this cast to get its own type back.
		return TSharedRef<U>(std::static_pointer_cast<U>(This->shared_from_this()));
	}
};

template <typename T, typename... ArgTypes>
TSharedRef<T> MakeShared(ArgTypes&&... Args)
{
	return TSharedRef<T>(std::make_shared<T>(std::forward<ArgTypes>(Args)...));
}

template <typename T>
TSharedRef<T> MakeShareable(T* Raw)
{
	// Raw must come from plain new, since the last reference deletes it.
	return TSharedRef<T>(std::shared_ptr<T>(Raw));
}

template <typename To, typename From>
TSharedPtr<To> StaticCastSharedPtr(const TSharedPtr<From>& Ptr)
{
	// static_pointer_cast makes no run-time type test; the object must really be a To.
	return TSharedPtr<To>(std::static_pointer_cast<To>(Ptr.Native()));
}

template <typename To, typename From>
TSharedRef<To> StaticCastSharedRef(const TSharedRef<From>& Ref)
{
	return TSharedRef<To>(std::static_pointer_cast<To>(Ref.Native()));
}

template <typename T>
class TUniquePtr : public std::unique_ptr<T>
{
public:
	using std::unique_ptr<T>::unique_ptr;
	TUniquePtr(std::unique_ptr<T>&& From) : std::unique_ptr<T>(std::move(From)) {}
	bool IsValid() const { return this->get() != nullptr; }
	T* Get() const { return this->get(); }
};

template <typename T, typename... ArgTypes>
TUniquePtr<T> MakeUnique(ArgTypes&&... Args)
{
	return TUniquePtr<T>(std::make_unique<T>(std::forward<ArgTypes>(Args)...));
}
