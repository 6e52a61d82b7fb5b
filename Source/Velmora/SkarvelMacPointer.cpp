#include "SkarvelMacPointer.h"

#include "Core/HAL/PlatformMisc.h"
#include "Core/Misc/CommandLine.h"
#include "Core/Misc/Parse.h"
#include "Native/NativeMainThread.h"
#include "Native/NativeMouseMonitor.h"

namespace
{
// Touched on the native main thread only.
FNativeMonitorHandle SkarvelPointerMonitor = 0;

bool IsMonitorWanted()
{
	const bool bLogEvents
		= FPlatformMisc::GetEnvironmentVariable(TEXT("SKARVEL_INPUT_DIAGNOSTICS")).Equals(TEXT("1"), ESearchCase::IgnoreCase);
	const bool bMoveCursor = FParse::Param(FCommandLine::Get(), TEXT("SkarvelMacEventCursor"));
	return bLogEvents || bMoveCursor;
}

void OnNativeMouseEvent(const FNativeMouseEvent& /*Event*/)
{
	// The event always goes on to the engine unchanged.
}
} // namespace

void StartSkarvelMacPointer()
{
	if (!IsMonitorWanted())
	{
		return;
	}
	FNativeMainThread::RunAndWait([] {
		// A second start must not leave the first monitor behind unreachable.
		if (SkarvelPointerMonitor == 0)
		{
			SkarvelPointerMonitor = FNativeMouseMonitor::Add(AllNativeMouseEvents, &OnNativeMouseEvent);
		}
	});
}

void StopSkarvelMacPointer()
{
	FNativeMainThread::RunAndWait([] {
		if (SkarvelPointerMonitor != 0)
		{
			FNativeMouseMonitor::Remove(SkarvelPointerMonitor);
			SkarvelPointerMonitor = 0;
		}
	});
}
