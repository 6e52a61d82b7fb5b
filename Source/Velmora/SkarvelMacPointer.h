#pragma once
// The native pointer monitor. It is installed only when input diagnostics
// (SKARVEL_INPUT_DIAGNOSTICS=1) or the switch -SkarvelMacEventCursor ask for it.

// Installs the monitor on the native main thread and waits for it.
void StartSkarvelMacPointer();
// Removes the monitor if one is installed.
void StopSkarvelMacPointer();
