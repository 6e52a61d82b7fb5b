#pragma once
// D-Bus (under SDL) and Mesa's drivers keep allocations of their own until
// the process ends, some in driver modules that are unloaded by then. While
// one of these scopes lives, the leak checker of sanitizer builds does not
// count new allocations; elsewhere it checks as always.

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

struct FDriverAllocations
{
#if defined(__SANITIZE_ADDRESS__)
	FDriverAllocations()
	{
		__lsan_disable();
	}
	~FDriverAllocations()
	{
		__lsan_enable();
	}
#else
	FDriverAllocations() {}
	// Not trivial, so a scope of it counts as used.
	~FDriverAllocations() {}
#endif
	FDriverAllocations(const FDriverAllocations&) = delete;
	FDriverAllocations& operator=(const FDriverAllocations&) = delete;
};
