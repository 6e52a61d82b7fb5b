#pragma once
// Stand-in for the engine's date and time: a moment to the microsecond that does
// not know its zone. UtcNow and FromUnixTimestamp give UTC, Now the OS's local
// time; ToString knows %d %m %Y %y %H %M %S and %%. Tests fake the clock.

#include "Core/String.h"

class FDateTime
{
public:
	// 1970-01-01 00:00:00.
	FDateTime() = default;

	static FDateTime UtcNow();
	static FDateTime Now();
	// Seconds beyond about ±290,000 years saturate.
	static FDateTime FromUnixTimestamp(int64 Seconds);
	// Whole seconds, rounded down.
	int64 ToUnixTimestamp() const;
	FString ToString(const TCHAR* Format) const;

	// The clock UtcNow and Now read stands at Moment (UTC) until stepped or released.
	static void SetFakeUtcNow(FDateTime Moment);
	static void AdvanceFakeNow(double Seconds);
	static void UseRealClock();

	friend bool operator==(const FDateTime& A, const FDateTime& B) { return A.Microseconds == B.Microseconds; }

private:
	explicit FDateTime(int64 InMicroseconds) : Microseconds(InMicroseconds) {}

	// Since 1970-01-01 00:00 of the moment's own zone.
	int64 Microseconds = 0;
};
