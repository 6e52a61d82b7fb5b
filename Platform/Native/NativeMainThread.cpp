/*
 * Runs work on the game thread and returns once it is done.
 */
#include "Native/NativeMainThread.h"

#include "Core/Async/TaskGraph.h"

#include <future>

bool FNativeMainThread::IsMainThread()
{
	return IsInGameThread();
}

void FNativeMainThread::RunAndWait(const TFunction<void()>& Work)
{
	if (IsMainThread())
	{
		Work();
		return;
	}
	std::promise<void> Done;
	FGameThreadTasks::Post([&Work, &Done]() {
		Work();
		Done.set_value();
	});
	// Keeps Work and Done, captured by reference, alive meanwhile.
	Done.get_future().wait();
}
