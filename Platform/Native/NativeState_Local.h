#pragma once
// The state of the native stand-in, shared by its queries, its monitors and
// the headless feed. Private to Platform/Native.

#include "Core/Array.h"
#include "Core/Map.h"
#include "Native/NativeMouseMonitor.h"

struct FNativeState
{
	struct FMonitor
	{
		FNativeMonitorHandle Handle;
		uint64 EventMask;
		FNativeMouseMonitor::FHandler Handler;
	};

	bool bApplicationActive = false;
	TMap<int64, FVector2D> WindowOrigins;
	double MainDisplayHeight = 720;
	int32 PressedButtons = 0;
	FVector2D MouseLocation;
	TArray<FMonitor> Monitors;
	FNativeMonitorHandle LastHandle = 0;

	static FNativeState& Get();
};
