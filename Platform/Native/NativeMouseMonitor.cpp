/*
 * Holds the one shared FNativeState and manages the monitors in it: Add appends an entry under a
 * new handle, and Remove finds it again by that handle.
 */
#include "Native/NativeMouseMonitor.h"

#include "Native/NativeState_Local.h"

FNativeState& FNativeState::Get()
{
	static FNativeState State;
	return State;
}

FNativeMonitorHandle FNativeMouseMonitor::Add(uint64 EventMask, FHandler Handler)
{
	FNativeState& State = FNativeState::Get();
	// Incremented before use, so the first handle is 1 and 0 stays free for "no monitor".
	const FNativeMonitorHandle Handle = ++State.LastHandle;
	State.Monitors.Add(FNativeState::FMonitor{Handle, EventMask, std::move(Handler)});
	return Handle;
}

bool FNativeMouseMonitor::Remove(FNativeMonitorHandle Handle)
{
	return FNativeState::Get().Monitors.RemoveAll([Handle](const FNativeState::FMonitor& Monitor) {
		return Monitor.Handle == Handle;
	}) > 0;
}

int32 FNativeMouseMonitor::NumInstalled()
{
	return FNativeState::Get().Monitors.Num();
}
