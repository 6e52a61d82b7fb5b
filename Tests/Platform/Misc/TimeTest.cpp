/*
 * Checks date formatting and both replaceable clocks, the calendar clock and the seconds counter.
 * A fake clock moves only when a test advances it, and it is shared state, so each test switches
 * back to the real one before its last comparison.
 */
#include "Core/HAL/PlatformMisc.h"
#include "Core/HAL/PlatformProcess.h"
#include "Core/HAL/PlatformTime.h"
#include "Core/Misc/DateTime.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <time.h>

TEST(MiscDateTime, FormatsUnixTimestampsInUtc)
{
	struct FCase
	{
		int64 Seconds;
		const TCHAR* Format;
		const char* Expected;
	};
	// 1709251199 and 1709251200 lie on either side of the midnight that ends a leap day.
	// 4102444800 exceeds 32 bits, and -1 is the second before the epoch. An unknown %q and a lone
	// final % are printed as they stand.
	const FCase Cases[] = {
		{0, TEXT("%d.%m. %H:%M"), "01.01. 00:00"},
		{1709251199, TEXT("%d.%m.%Y %H:%M:%S"), "29.02.2024 23:59:59"},
		{1709251200, TEXT("%d.%m.%y %H:%M:%S"), "01.03.24 00:00:00"},
		{951782400, TEXT("%Y-%m-%d"), "2000-02-29"},
		{4102444800, TEXT("%Y-%m-%d"), "2100-01-01"},
		{-1, TEXT("%Y-%m-%d %H:%M:%S"), "1969-12-31 23:59:59"},
		{1700000000, TEXT("100%% %q %"), "100% %q %"},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(FDateTime::FromUnixTimestamp(Case.Seconds).ToString(Case.Format).ToUtf8(), Case.Expected) << Case.Seconds;
		EXPECT_EQ(FDateTime::FromUnixTimestamp(Case.Seconds).ToUnixTimestamp(), Case.Seconds);
	}
	EXPECT_EQ(FDateTime::FromUnixTimestamp(INT64_MAX), FDateTime::FromUnixTimestamp(INT64_MAX - 1));
}

TEST(MiscDateTime, InjectedClockDrivesUtcAndLocalTime)
{
	const FString SavedZone = FPlatformMisc::GetEnvironmentVariable(TEXT("TZ"));
	// POSIX zone texts count westward, so "VLM-2" is two hours ahead of UTC and 10:00 becomes
	// 12:00.
	FPlatformMisc::SetEnvironmentVar(TEXT("TZ"), TEXT("VLM-2"));

	FDateTime::SetFakeUtcNow(FDateTime::FromUnixTimestamp(1718791200)); // 2024-06-19 10:00 UTC
	EXPECT_EQ(FDateTime::UtcNow().ToString(TEXT("%d.%m. %H:%M")).ToUtf8(), "19.06. 10:00");
	EXPECT_EQ(FDateTime::Now().ToString(TEXT("%d.%m. %H:%M")).ToUtf8(), "19.06. 12:00");
	// Fourteen hours lead to midnight, and the 59.5 seconds show as 59 because the fraction is cut
	// off, not rounded.
	FDateTime::AdvanceFakeNow(14 * 3600 + 59.5);
	EXPECT_EQ(FDateTime::UtcNow().ToString(TEXT("%d.%m. %H:%M:%S")).ToUtf8(), "20.06. 00:00:59");
	EXPECT_EQ(FDateTime::UtcNow().ToUnixTimestamp(), 1718791200 + 14 * 3600 + 59);

	FDateTime::UseRealClock();
	FPlatformMisc::SetEnvironmentVar(TEXT("TZ"), *SavedZone);
	// Makes the C library read the restored zone again.
	tzset();
	EXPECT_LE(std::abs(FDateTime::UtcNow().ToUnixTimestamp() - int64(time(nullptr))), 1);
}

TEST(MiscPlatformTime, FakeClockStandsStillUntilStepped)
{
	const double Before = FPlatformTime::Seconds();
	FPlatformTime::SetFakeSeconds(100.0);
	EXPECT_EQ(FPlatformTime::Seconds(), 100.0);
	// Real time passes here, yet the fake clock must not move.
	FPlatformProcess::Sleep(0.02f);
	EXPECT_EQ(FPlatformTime::Seconds(), 100.0);
	FPlatformTime::AdvanceFakeSeconds(2.5);
	EXPECT_EQ(FPlatformTime::Seconds(), 102.5);

	FPlatformTime::UseRealClock();
	EXPECT_GE(FPlatformTime::Seconds(), Before);
}
