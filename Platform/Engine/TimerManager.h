#pragma once
// Stand-in for the engine's world timers. A timer calls back after a first
// delay and then, when looping, every Rate seconds of world time; a frame
// that covers several periods calls it once per period. Timers may be set
// and cleared from inside a callback (also their own); a timer bound to an
// object stops when the object is destroyed. Timers end with their world.

#include "Core/Array.h"
#include "Core/Delegate.h"
#include "Core/Function.h"

using FTimerDelegate = TDelegate<void()>;

class FTimerHandle
{
public:
	bool IsValid() const { return Id != 0; }
	void Invalidate() { Id = 0; }
	friend bool operator==(FTimerHandle A, FTimerHandle B) { return A.Id == B.Id; }

private:
	friend class FTimerManager;
	uint64 Id = 0;
};

class FTimerManager
{
public:
	// Replaces the timer InOutHandle names. A Rate of 0 or less only clears
	// it; a FirstDelay below 0 means Rate.
	void SetTimer(FTimerHandle& InOutHandle, const FTimerDelegate& Delegate, float Rate, bool bLoop, float FirstDelay = -1.f);
	void SetTimer(FTimerHandle& InOutHandle, TFunction<void()>&& Callback, float Rate, bool bLoop, float FirstDelay = -1.f);
	template <typename UserClass>
	void SetTimer(FTimerHandle& InOutHandle, UserClass* Object, void (UserClass::*Method)(), float Rate, bool bLoop = false,
		float FirstDelay = -1.f)
	{
		FTimerDelegate Delegate;
		Delegate.BindUObject(Object, Method);
		SetTimerFor(InOutHandle, std::move(Delegate), Object, Rate, bLoop, FirstDelay);
	}

	void ClearTimer(FTimerHandle& InOutHandle);
	void ClearAllTimersForObject(const void* Object);
	bool IsTimerActive(FTimerHandle Handle) const;
	// Seconds until the next call; -1 when there is no such timer.
	float GetTimerRemaining(FTimerHandle Handle) const;

	// Advances the timers' clock and calls the timers that fall due, earliest first.
	void Tick(float DeltaSeconds);
	void ClearAllTimers() { Timers.Reset(); }

private:
	struct FTimer
	{
		uint64 Id = 0;
		FTimerDelegate Delegate;
		const void* Object = nullptr;
		double Rate = 0;
		double ExpireTime = 0;
		bool bLoop = false;
	};

	TArray<FTimer> Timers;
	double Now = 0;
	uint64 LastId = 0;

	void SetTimerFor(
		FTimerHandle& InOutHandle, FTimerDelegate&& Delegate, const void* Object, float Rate, bool bLoop, float FirstDelay);
	FTimer* Find(uint64 Id);
	const FTimer* Find(uint64 Id) const;
	FTimer* NextDue();
	void Run(uint64 Id);
};
