/*
 * Keeps moments as microseconds since 1970 and formats them through a calendar calculation of its
 * own. UtcNow and Now both read UtcMicros, which returns either the system clock or a fake one;
 * the lock guards the flag and the fake value together. Rounding is downwards throughout, so
 * moments before 1970 land in the right second and day.
 */
#include "Core/Misc/DateTime.h"

#include <algorithm>
#include <mutex>
#include <time.h>

namespace
{
constexpr int64 MicrosPerSecond = 1000000;
constexpr int64 MicrosPerDay = 86400 * MicrosPerSecond;
// The day held back leaves room to add a time zone offset in Now without overflowing int64.
constexpr int64 MaxSeconds = INT64_MAX / MicrosPerSecond - 86400;

std::mutex GClockLock;
bool bFaked = false;
int64 GFakeMicros = 0;

int64 FloorDiv(int64 Value, int64 By)
{
	// Plain division rounds towards zero, so a negative remainder takes one more off: -1 by
	// 1000000 gives -1, not 0. By must be positive.
	return Value / By - (Value % By < 0 ? 1 : 0);
}

int64 RealUtcMicros()
{
	timespec Now{};
	clock_gettime(CLOCK_REALTIME, &Now);
	return int64(Now.tv_sec) * MicrosPerSecond + Now.tv_nsec / 1000;
}

int64 UtcMicros()
{
	const std::lock_guard<std::mutex> Lock(GClockLock);
	return bFaked ? GFakeMicros : RealUtcMicros();
}

struct FCivil
{
	int64 Year;
	int32 Month;
	int32 Day;
};

// Proleptic Gregorian date of a day count since 1970-01-01.
FCivil CivilFromDays(int64 Days)
{
	// Counts from 1 March of year 0, which puts the leap day at the end of a year. Day 0 becomes
	// 719468: era 4, year 369 of the era, day 306, month index 10, hence 1 January 1970.
	Days += 719468;
	const int64 Era = FloorDiv(Days, 146097);
	const int64 DayOfEra = Days - Era * 146097;
	const int64 YearOfEra = (DayOfEra - DayOfEra / 1460 + DayOfEra / 36524 - DayOfEra / 146096) / 365;
	const int64 DayOfYear = DayOfEra - (365 * YearOfEra + YearOfEra / 4 - YearOfEra / 100);
	const int64 MonthIndex = (5 * DayOfYear + 2) / 153;
	const int32 Day = int32(DayOfYear - (153 * MonthIndex + 2) / 5 + 1);
	const int32 Month = int32(MonthIndex < 10 ? MonthIndex + 3 : MonthIndex - 9);
	return {YearOfEra + Era * 400 + (Month <= 2 ? 1 : 0), Month, Day};
}
} // namespace

FDateTime FDateTime::UtcNow()
{
	return FDateTime(UtcMicros());
}

FDateTime FDateTime::Now()
{
	const int64 Utc = UtcMicros();
	const time_t Seconds = time_t(FloorDiv(Utc, MicrosPerSecond));
	// localtime_r need not read the time zone setting itself, so it is loaded first.
	tzset();
	tm Local{};
	if (!localtime_r(&Seconds, &Local)) return FDateTime(Utc);
	return FDateTime(Utc + int64(Local.tm_gmtoff) * MicrosPerSecond);
}

FDateTime FDateTime::FromUnixTimestamp(int64 Seconds)
{
	return FDateTime(std::clamp(Seconds, -MaxSeconds, MaxSeconds) * MicrosPerSecond);
}

int64 FDateTime::ToUnixTimestamp() const
{
	return FloorDiv(Microseconds, MicrosPerSecond);
}

FString FDateTime::ToString(const TCHAR* Format) const
{
	// One microsecond before 1970 gives day -1 and second 86399, printed as 23:59:59 on 31
	// December 1969.
	const int64 Days = FloorDiv(Microseconds, MicrosPerDay);
	const int64 SecondOfDay = (Microseconds - Days * MicrosPerDay) / MicrosPerSecond;
	const FCivil Date = CivilFromDays(Days);
	FString Out;
	for (const TCHAR* Cursor = Format; Cursor && *Cursor; ++Cursor)
	{
		// A percent sign at the very end has no letter after it and is copied as it is.
		if (*Cursor != u'%' || !Cursor[1])
		{
			Out.AppendChar(*Cursor);
			continue;
		}
		switch (*++Cursor)
		{
		case u'd': Out += FString::Printf(TEXT("%02d"), Date.Day); break;
		case u'm': Out += FString::Printf(TEXT("%02d"), Date.Month); break;
		case u'Y': Out += FString::Printf(TEXT("%04lld"), Date.Year); break;
		case u'y': Out += FString::Printf(TEXT("%02lld"), (Date.Year % 100 + 100) % 100); break;
		case u'H': Out += FString::Printf(TEXT("%02lld"), SecondOfDay / 3600); break;
		case u'M': Out += FString::Printf(TEXT("%02lld"), SecondOfDay / 60 % 60); break;
		case u'S': Out += FString::Printf(TEXT("%02lld"), SecondOfDay % 60); break;
		case u'%': Out.AppendChar(u'%'); break;
		default: Out.AppendChar(u'%').AppendChar(*Cursor); break;
		}
	}
	return Out;
}

void FDateTime::SetFakeUtcNow(FDateTime Moment)
{
	const std::lock_guard<std::mutex> Lock(GClockLock);
	bFaked = true;
	GFakeMicros = Moment.Microseconds;
}

void FDateTime::AdvanceFakeNow(double Seconds)
{
	const std::lock_guard<std::mutex> Lock(GClockLock);
	// Stepping a real clock freezes it at the current time first. RealUtcMicros is called directly
	// because UtcMicros would take the lock already held here.
	if (!bFaked) GFakeMicros = RealUtcMicros();
	bFaked = true;
	// Limits the step before the conversion, since a double too large for int64 has no defined
	// result.
	const double Step = std::clamp(Seconds, -double(MaxSeconds), double(MaxSeconds));
	const int64 StepMicros = int64(Step * double(MicrosPerSecond));
	int64 Sum = 0;
	if (__builtin_add_overflow(GFakeMicros, StepMicros, &Sum)) Sum = StepMicros > 0 ? INT64_MAX : INT64_MIN;
	GFakeMicros = std::clamp<int64>(Sum, -MaxSeconds * MicrosPerSecond, MaxSeconds * MicrosPerSecond);
}

void FDateTime::UseRealClock()
{
	const std::lock_guard<std::mutex> Lock(GClockLock);
	bFaked = false;
}
