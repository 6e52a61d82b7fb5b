#pragma once
// Stand-in for the engine's game-thread task queue. Work posted from any
// thread runs on the game thread, in the order it was posted, when the frame
// pumps the queue (or a test calls FGameThreadTasks::RunPending).

#include "Core/CoreTypes.h"
#include "Core/Function.h"

enum class ENamedThreads : uint8
{
	GameThread,
	AnyThread,
};

class FGameThreadTasks
{
public:
	static void Post(TFunction<void()> Task);
	// Runs the tasks queued before the call; tasks they post wait for the next call.
	static int32 RunPending();
	static int32 NumPending();
	// The thread that calls this becomes the game thread (the launcher, or a test).
	static void BindCurrentThread();
};

bool IsInGameThread();

// Posts to the game thread; AnyThread also ends up there, as we have no pool.
void AsyncTask(ENamedThreads Thread, TFunction<void()> Task);
