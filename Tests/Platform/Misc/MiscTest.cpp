/*
 * Checks environment variables, the engine's exit request and GUID creation against the values
 * they must give back. The exit request is shared static state, so the test that raises it resets
 * it first and again at the end. Environment variables are also process-wide, and the test leaves
 * its own one empty.
 */
#include "Core/HAL/PlatformMisc.h"
#include "Core/Misc/Guid.h"

#include <gtest/gtest.h>

TEST(PlatformMisc, EnvironmentVariables)
{
	FPlatformMisc::SetEnvironmentVar(TEXT("VELMORA_MISC_TEST"), TEXT("Wert mit ü"));
	EXPECT_EQ(FPlatformMisc::GetEnvironmentVariable(TEXT("VELMORA_MISC_TEST")).ToUtf8(), "Wert mit ü");
	FPlatformMisc::SetEnvironmentVar(TEXT("VELMORA_MISC_TEST"), TEXT(""));
	EXPECT_TRUE(FPlatformMisc::GetEnvironmentVariable(TEXT("VELMORA_MISC_TEST")).IsEmpty());
	EXPECT_TRUE(FPlatformMisc::GetEnvironmentVariable(TEXT("VELMORA_NEVER_SET_ANYWHERE")).IsEmpty());
	// The environment separates a name from its value with '=', so a name that contains one cannot
	// be found.
	EXPECT_TRUE(FPlatformMisc::GetEnvironmentVariable(TEXT("A=B")).IsEmpty());
}

TEST(PlatformMisc, ExitRequestKeepsTheRequestedStatus)
{
	FPlatformMisc::ResetExitRequestForTesting();
	EXPECT_FALSE(FPlatformMisc::IsEngineExitRequested());
	FPlatformMisc::RequestExit(false);
	EXPECT_TRUE(FPlatformMisc::IsEngineExitRequested());
	EXPECT_EQ(FPlatformMisc::GetRequestedExitStatus(), 0);

	FPlatformMisc::RequestExitWithStatus(false, 2);
	FPlatformMisc::RequestExit(false); // a later plain request must not turn a failure into success
	EXPECT_EQ(FPlatformMisc::GetRequestedExitStatus(), 2);

	FPlatformMisc::ResetExitRequestForTesting();
	EXPECT_FALSE(FPlatformMisc::IsEngineExitRequested());
	EXPECT_EQ(FPlatformMisc::GetRequestedExitStatus(), 0);
}

TEST(MiscGuid, NewGuidsAreValidDistinctHexDigits)
{
	const FGuid First = FGuid::NewGuid();
	const FGuid Second = FGuid::NewGuid();
	EXPECT_TRUE(First.IsValid());
	EXPECT_FALSE(First == Second);
	EXPECT_FALSE(FGuid().IsValid());

	const FString Lower = First.ToString(EGuidFormats::DigitsLower);
	ASSERT_EQ(Lower.Len(), 32);
	for (const TCHAR C : Lower) EXPECT_TRUE(FChar::IsDigit(C) || (C >= u'a' && C <= u'f')) << Lower;
	EXPECT_TRUE(First.ToString().Equals(Lower.ToUpper(), ESearchCase::CaseSensitive));
	// Each of the four 32-bit parts is padded to eight digits: 0xFF becomes 000000ff and 0x10
	// becomes 00000010, which keeps the length at 32.
	EXPECT_EQ(FGuid(0x0123ABCD, 0, 0xFF, 0x10).ToString(EGuidFormats::DigitsLower).ToUtf8(), "0123abcd00000000000000ff00000010");
}
