/*
 * Stores each binding as two callables: Call does the work, and Alive, when set, tells whether the
 * owner still exists. IsBound combines them, and both execute methods consult it before calling.
 * The multicast list wraps such delegates in entries with a handle, which is what Remove needs
 * later. Broadcast works from a copy of the entries but checks the live list before each call.
 * Nothing here takes a lock.
 */
#pragma once
// Stand-in for the engine's delegates: a single-cast TDelegate and a
// multicast TMulticastDelegate. Weak bindings (BindSP, BindWeakLambda,
// BindUObject) skip the call once their owner is gone. A multicast list may
// be changed by its own handlers while it broadcasts.

#include "Core/Array.h"
#include "Core/Function.h"
#include "Core/SharedPointer.h"

#include <utility>

// Id 0 means no binding. Ids are counted per list, so handles from two different lists can compare
// equal and must not be mixed.
class FDelegateHandle
{
public:
	FDelegateHandle() = default;
	explicit FDelegateHandle(uint64 InId) : Id(InId) {}
	bool IsValid() const { return Id != 0; }
	void Reset() { Id = 0; }
	friend bool operator==(FDelegateHandle A, FDelegateHandle B) { return A.Id == B.Id; }

private:
	uint64 Id = 0;
};

// CoreUObject supplies the overload for engine objects (found at instantiation).
template <typename T>
TFunction<bool()> DelegateOwnerAlive(const TSharedPtr<T>& Owner)
{
	// The weak pointer lets the delegate watch the owner without keeping it alive.
	TWeakPtr<T> Weak(Owner);
	return [Weak]() { return Weak.IsValid(); };
}

template <typename Signature>
class TDelegate;

template <typename RetType, typename... ArgTypes>
class TDelegate<RetType(ArgTypes...)>
{
public:
	TDelegate() = default;

	template <typename Lambda>
	static TDelegate CreateLambda(Lambda&& Fn)
	{
		TDelegate D;
		D.BindLambda(std::forward<Lambda>(Fn));
		return D;
	}

	template <typename Lambda>
	void BindLambda(Lambda&& Fn)
	{
		Call = std::forward<Lambda>(Fn);
		// Clears any earlier owner test; otherwise a rebound delegate would go silent when the
		// previous owner died.
		Alive = nullptr;
	}
	template <typename Owner, typename Lambda>
	void BindWeakLambda(const Owner& Object, Lambda&& Fn)
	{
		// Only Object is watched. A strong pointer captured by Fn still keeps its own target alive
		// for as long as the binding exists.
		Call = std::forward<Lambda>(Fn);
		Alive = DelegateOwnerAlive(Object);
	}
	template <typename UserClass, typename Method>
	void BindSP(const TSharedRef<UserClass>& Object, Method Fn)
	{
		TWeakPtr<UserClass> Weak(Object);
		// The pinned pointer lives until the call ends, so the object survives even if the method
		// drops the last other reference to it. Pin's result is not tested here, because Execute
		// and ExecuteIfBound check IsBound first.
		Call = [Weak, Fn](ArgTypes... Args) -> RetType { return (Weak.Pin().Get()->*Fn)(std::forward<ArgTypes>(Args)...); };
		Alive = [Weak]() { return Weak.IsValid(); };
	}
	template <typename UserClass, typename Method>
	void BindSP(UserClass* Object, Method Fn)
	{
		BindSP(StaticCastSharedRef<UserClass>(Object->AsShared()), Fn);
	}
	template <typename UserClass, typename Method>
	void BindUObject(UserClass* Object, Method Fn)
	{
		Call = [Object, Fn](ArgTypes... Args) -> RetType { return (Object->*Fn)(std::forward<ArgTypes>(Args)...); };
		Alive = DelegateOwnerAlive(Object);
	}
	template <typename UserClass, typename Method>
	void BindRaw(UserClass* Object, Method Fn)
	{
		// Nothing tracks the object's lifetime, so the binding must be removed before Object is
		// destroyed.
		Call = [Object, Fn](ArgTypes... Args) -> RetType { return (Object->*Fn)(std::forward<ArgTypes>(Args)...); };
		Alive = nullptr;
	}

	bool IsBound() const { return Call && (!Alive || Alive()); }
	void Unbind()
	{
		Call = nullptr;
		Alive = nullptr;
	}
	RetType Execute(ArgTypes... Args) const
	{
		// There may be no sensible RetType to return without a call, so an unbound delegate
		// aborts. ExecuteIfBound returns false instead, and drops the handler's return value.
		check(IsBound());
		return Call(std::forward<ArgTypes>(Args)...);
	}
	bool ExecuteIfBound(ArgTypes... Args) const
	{
		if (!IsBound()) return false;
		Call(std::forward<ArgTypes>(Args)...);
		return true;
	}

private:
	TFunction<RetType(ArgTypes...)> Call;
	TFunction<bool()> Alive;
};

template <typename Signature>
class TMulticastDelegate;

template <typename... ArgTypes>
class TMulticastDelegate<void(ArgTypes...)>
{
public:
	using FSingle = TDelegate<void(ArgTypes...)>;

	FDelegateHandle Add(FSingle Delegate)
	{
		// Increments before use, so the first handle is 1 and 0 stays invalid.
		const FDelegateHandle Handle(++LastId);
		Entries.Add(FEntry{Handle, std::move(Delegate)});
		return Handle;
	}
	template <typename Lambda>
	FDelegateHandle AddLambda(Lambda&& Fn)
	{
		FSingle D;
		D.BindLambda(std::forward<Lambda>(Fn));
		return Add(std::move(D));
	}
	template <typename Owner, typename Lambda>
	FDelegateHandle AddWeakLambda(const Owner& Object, Lambda&& Fn)
	{
		FSingle D;
		D.BindWeakLambda(Object, std::forward<Lambda>(Fn));
		return Add(std::move(D));
	}
	template <typename UserClass, typename Method>
	FDelegateHandle AddSP(UserClass* Object, Method Fn)
	{
		FSingle D;
		D.BindSP(Object, Fn);
		return Add(std::move(D));
	}
	template <typename UserClass, typename Method>
	FDelegateHandle AddSP(const TSharedRef<UserClass>& Object, Method Fn)
	{
		FSingle D;
		D.BindSP(Object, Fn);
		return Add(std::move(D));
	}
	template <typename UserClass, typename Method>
	FDelegateHandle AddUObject(UserClass* Object, Method Fn)
	{
		FSingle D;
		D.BindUObject(Object, Fn);
		return Add(std::move(D));
	}
	template <typename UserClass, typename Method>
	FDelegateHandle AddRaw(UserClass* Object, Method Fn)
	{
		FSingle D;
		D.BindRaw(Object, Fn);
		return Add(std::move(D));
	}

	bool Remove(FDelegateHandle Handle)
	{
		return Entries.RemoveAll([Handle](const FEntry& Entry) { return Entry.Handle == Handle; }) > 0;
	}
	// LastId is kept, so a handle from before the clear cannot match an entry added afterwards.
	void Clear() { Entries.Reset(); }
	bool IsBound() const
	{
		// An entry whose owner has died does not count as bound, though it stays in the list until
		// Remove or Clear.
		return Entries.ContainsByPredicate([](const FEntry& Entry) { return Entry.Delegate.IsBound(); });
	}

	// Handlers added during the broadcast wait for the next one; removed ones are skipped.
	void Broadcast(ArgTypes... Args) const
	{
		// Copying the entries keeps the loop and the running callable valid while handlers change
		// the list. If A, B and C are bound and A removes B and adds D, then B is no longer found
		// and is skipped, C runs, and D waits.
		const TArray<FEntry> Snapshot = Entries;
		for (const FEntry& Entry : Snapshot)
		{
			const bool bStillThere
				= Entries.ContainsByPredicate([&Entry](const FEntry& Other) { return Other.Handle == Entry.Handle; });
			// Args are passed on without std::forward, because moving them into the first handler
			// would leave later ones with emptied values.
			if (bStillThere) Entry.Delegate.ExecuteIfBound(Args...);
		}
	}

private:
	struct FEntry
	{
		FDelegateHandle Handle;
		FSingle Delegate;
	};
	TArray<FEntry> Entries;
	uint64 LastId = 0;
};
