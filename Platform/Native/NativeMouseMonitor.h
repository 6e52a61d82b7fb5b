#pragma once
// Stand-in for a native local mouse-event monitor: a handler that sees the
// program's native mouse events of chosen types before the engine does.

#include "Core/Function.h"
#include "Native/NativeMouseEvent.h"

// 0 is no monitor.
using FNativeMonitorHandle = uint64;

// Handlers run on the main thread. Nothing is installed unless someone adds a
// monitor. Headless runs and tests feed the events through FHeadlessNative.
class FNativeMouseMonitor
{
public:
	using FHandler = TFunction<void(const FNativeMouseEvent&)>;

	// EventMask: bits of NativeMouseEventMask. The handler may add or remove
	// monitors; a monitor removed during an event gets no further call.
	static FNativeMonitorHandle Add(uint64 EventMask, FHandler Handler);
	// False when there was no such monitor.
	static bool Remove(FNativeMonitorHandle Handle);
	static int32 NumInstalled();
};
