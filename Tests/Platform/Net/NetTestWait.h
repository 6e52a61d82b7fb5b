#pragma once
// Pumps the game-thread queue until a condition holds or a deadline passes,
// as the frame would; the tests judge by the condition, never by the time.

#include "Core/Async/TaskGraph.h"

#include <chrono>
#include <thread>

template <typename PredicateType>
bool PumpUntil(PredicateType Done, std::chrono::milliseconds Deadline = std::chrono::seconds(20))
{
	const auto End = std::chrono::steady_clock::now() + Deadline;
	while (!Done())
	{
		if (std::chrono::steady_clock::now() > End) return false;
		FGameThreadTasks::RunPending();
		std::this_thread::sleep_for(std::chrono::milliseconds(1));
	}
	return true;
}

// Waits, without running them, until tasks are queued for the game thread.
inline bool WaitForQueuedTasks(std::chrono::milliseconds Deadline = std::chrono::seconds(20))
{
	const auto End = std::chrono::steady_clock::now() + Deadline;
	while (FGameThreadTasks::NumPending() == 0)
	{
		if (std::chrono::steady_clock::now() > End) return false;
		std::this_thread::sleep_for(std::chrono::milliseconds(1));
	}
	return true;
}
