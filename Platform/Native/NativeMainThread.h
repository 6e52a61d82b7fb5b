#pragma once
// Stand-in for dispatching work to the native main thread and waiting. Our
// main thread is the game thread, so from there the work runs at once.

#include "Core/Function.h"

// From another thread the work is queued for the game thread and the caller
// waits, which a thread that the game thread itself waits for must not do.
class FNativeMainThread
{
public:
	static bool IsMainThread();
	static void RunAndWait(const TFunction<void()>& Work);
};
