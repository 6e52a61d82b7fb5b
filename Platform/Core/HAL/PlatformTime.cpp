/*
 * Reads the monotonic clock unless GFaked is set, in which case the value under GFakeLock is
 * returned. The real clock needs no lock, as the flag is atomic.
 */
#include "Core/HAL/PlatformTime.h"

#include <atomic>
#include <mutex>
#include <time.h>

namespace
{
std::mutex GFakeLock;
std::atomic<bool> GFaked{false};
double GFakeSeconds = 0;

double RealSeconds()
{
	timespec Now{};
	clock_gettime(CLOCK_MONOTONIC, &Now);
	return double(Now.tv_sec) + double(Now.tv_nsec) * 1e-9;
}
} // namespace

double FPlatformTime::Seconds()
{
	if (!GFaked) return RealSeconds();
	const std::lock_guard<std::mutex> Lock(GFakeLock);
	return GFakeSeconds;
}

void FPlatformTime::SetFakeSeconds(double Value)
{
	const std::lock_guard<std::mutex> Lock(GFakeLock);
	GFakeSeconds = Value;
	GFaked = true;
}

void FPlatformTime::AdvanceFakeSeconds(double Delta)
{
	const std::lock_guard<std::mutex> Lock(GFakeLock);
	// Overwrites any value left from an earlier fake, so time continues from the real reading
	// instead of jumping.
	if (!GFaked) GFakeSeconds = RealSeconds();
	GFakeSeconds += Delta;
	GFaked = true;
}

void FPlatformTime::UseRealClock()
{
	const std::lock_guard<std::mutex> Lock(GFakeLock);
	GFaked = false;
}
