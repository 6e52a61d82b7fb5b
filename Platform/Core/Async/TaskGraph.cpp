/*
 * Keeps one process-wide queue of tasks behind a mutex, along with the id of the thread that
 * counts as the game thread.
 */
#include "Core/Async/TaskGraph.h"

#include <deque>
#include <mutex>
#include <thread>

namespace
{
std::mutex GQueueMutex;
std::deque<TFunction<void()>> GQueue;
std::thread::id GGameThread = std::this_thread::get_id();
} // namespace

void FGameThreadTasks::Post(TFunction<void()> Task)
{
	std::lock_guard<std::mutex> Lock(GQueueMutex);
	GQueue.push_back(std::move(Task));
}

int32 FGameThreadTasks::RunPending()
{
	// The batch is swapped out under the lock but run after its release, so a task may call Post
	// without deadlocking.
	std::deque<TFunction<void()>> Batch;
	{
		std::lock_guard<std::mutex> Lock(GQueueMutex);
		Batch.swap(GQueue);
	}
	for (TFunction<void()>& Task : Batch)
	{
		// An empty task is skipped but still counted in the result.
		if (Task) Task();
	}
	return int32(Batch.size());
}

int32 FGameThreadTasks::NumPending()
{
	std::lock_guard<std::mutex> Lock(GQueueMutex);
	return int32(GQueue.size());
}

void FGameThreadTasks::BindCurrentThread()
{
	GGameThread = std::this_thread::get_id();
}

bool IsInGameThread()
{
	return std::this_thread::get_id() == GGameThread;
}

void AsyncTask(ENamedThreads, TFunction<void()> Task)
{
	FGameThreadTasks::Post(std::move(Task));
}
