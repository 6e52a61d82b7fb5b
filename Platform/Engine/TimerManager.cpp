/*
 * Runs callbacks against a clock, Now, that only Tick advances. Every SetTimer form ends in
 * SetTimerFor, which stores an absolute expiry time; Tick then runs the earliest due timer until
 * none is due. Callbacks may change the timer list, so Run looks its timer up again by id after
 * each call.
 */
#include "Engine/TimerManager.h"

#include <cmath>

void FTimerManager::SetTimer(FTimerHandle& InOutHandle, const FTimerDelegate& Delegate, float Rate, bool bLoop, float FirstDelay)
{
	SetTimerFor(InOutHandle, FTimerDelegate(Delegate), nullptr, Rate, bLoop, FirstDelay);
}

void FTimerManager::SetTimer(FTimerHandle& InOutHandle, TFunction<void()>&& Callback, float Rate, bool bLoop, float FirstDelay)
{
	SetTimerFor(InOutHandle, FTimerDelegate::CreateLambda(std::move(Callback)), nullptr, Rate, bLoop, FirstDelay);
}

void FTimerManager::SetTimerFor(
	FTimerHandle& InOutHandle, FTimerDelegate&& Delegate, const void* Object, float Rate, bool bLoop, float FirstDelay)
{
	ClearTimer(InOutHandle);
	// The old timer is already gone here and the handle invalid; the negated test also turns away
	// NaN.
	if (!(Rate > 0) || !std::isfinite(Rate)) return;
	FTimer& Timer = Timers.AddDefaulted_GetRef();
	Timer.Id = ++LastId;
	Timer.Delegate = std::move(Delegate);
	Timer.Object = Object;
	Timer.Rate = Rate;
	Timer.bLoop = bLoop;
	Timer.ExpireTime = Now + (FirstDelay >= 0 ? FirstDelay : Rate);
	InOutHandle.Id = Timer.Id;
}

void FTimerManager::ClearTimer(FTimerHandle& InOutHandle)
{
	const uint64 Id = InOutHandle.Id;
	Timers.RemoveAll([Id](const FTimer& Timer) { return Timer.Id == Id; });
	InOutHandle.Invalidate();
}

void FTimerManager::ClearAllTimersForObject(const void* Object)
{
	// Timers set without an object store null, so a null argument would otherwise remove all of
	// those.
	if (!Object) return;
	Timers.RemoveAll([Object](const FTimer& Timer) { return Timer.Object == Object; });
}

bool FTimerManager::IsTimerActive(FTimerHandle Handle) const
{
	return Handle.IsValid() && Find(Handle.Id) != nullptr;
}

float FTimerManager::GetTimerRemaining(FTimerHandle Handle) const
{
	const FTimer* Timer = Handle.IsValid() ? Find(Handle.Id) : nullptr;
	return Timer ? float(Timer->ExpireTime - Now) : -1.f;
}

void FTimerManager::Tick(float DeltaSeconds)
{
	if (std::isfinite(DeltaSeconds) && DeltaSeconds > 0) Now += DeltaSeconds;
	// Timers set while this runs start from Now, so they are not due before the next tick.
	while (FTimer* Due = NextDue()) Run(Due->Id);
}

FTimerManager::FTimer* FTimerManager::Find(uint64 Id)
{
	return Timers.FindByPredicate([Id](const FTimer& Timer) { return Timer.Id == Id; });
}

const FTimerManager::FTimer* FTimerManager::Find(uint64 Id) const
{
	return Timers.FindByPredicate([Id](const FTimer& Timer) { return Timer.Id == Id; });
}

// The earliest due timer; among equal times the one set first.
FTimerManager::FTimer* FTimerManager::NextDue()
{
	FTimer* Best = nullptr;
	for (FTimer& Timer : Timers)
	{
		if (Timer.ExpireTime <= Now && (!Best || Timer.ExpireTime < Best->ExpireTime)) Best = &Timer;
	}
	return Best;
}

void FTimerManager::Run(uint64 Id)
{
	FTimer* Timer = Find(Id);
	// With Rate 0.5, an expiry of 1.0 and Now at 2.2, floor(2.4) + 1 gives 3 calls, and the expiry
	// moves on to 2.5, past Now.
	const int64 Calls = Timer->bLoop ? int64(std::floor((Now - Timer->ExpireTime) / Timer->Rate)) + 1 : 1;
	if (Timer->bLoop)
	{
		Timer->ExpireTime += double(Calls) * Timer->Rate;
	}
	else
	{
		// No longer due, yet still listed during the call, so the check afterwards can tell
		// whether the callback cleared it.
		Timer->ExpireTime = INFINITY;
	}
	// Copied because a callback that sets a timer can move the array's elements, and one that
	// clears this timer destroys the stored delegate.
	const FTimerDelegate Delegate = Timer->Delegate;
	for (int64 Call = 0; Call < Calls; ++Call)
	{
		if (!Delegate.IsBound())
		{
			Timers.RemoveAll([Id](const FTimer& Other) { return Other.Id == Id; });
			return;
		}
		Delegate.Execute();
		// The callback may have cleared or replaced this timer.
		if (!Find(Id)) return;
	}
	if (!Find(Id)->bLoop) Timers.RemoveAll([Id](const FTimer& Other) { return Other.Id == Id; });
}
