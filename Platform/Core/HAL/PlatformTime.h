#pragma once
// Stand-in for the engine's platform clock: monotonic seconds from an arbitrary
// start, never stepped by wall-clock changes. Tests replace it with a fake that
// stands still until they step it.

class FPlatformTime
{
public:
	static double Seconds();

	// From now on Seconds() returns Value until stepped, set again or released.
	static void SetFakeSeconds(double Value);
	// Steps the fake; without one, starts it at the real clock's reading.
	static void AdvanceFakeSeconds(double Delta);
	static void UseRealClock();
};
