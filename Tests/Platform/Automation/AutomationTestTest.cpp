/*
 * Tests the automation framework from two sides. A sample check registered by macro is looked up
 * by name and asked for its details, while FLocalCheck objects run bodies with deliberately
 * failing comparisons. Execute runs the body and gathers its failures as events, which the tests
 * then read in the order of the calls.
 */
#include "Automation/AutomationTest.h"

#include "ExactText.h"

#include <gtest/gtest.h>

#include "Core/Function.h"

#include <cmath>

// A check registered the normal way; GoogleTest must carry it under its name.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FPlatformAutomationSampleTest, "Platform.Automation.Sample",
	EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)

bool FPlatformAutomationSampleTest::RunTest(const FString& Parameters)
{
	TestEqual(TEXT("Parameter leer"), Parameters, FString());
	TestEqual(TEXT("Summe"), 2 + 2, 4);
	TestTrue(TEXT("Wahr"), true);
	return true;
}

namespace
{
// Runs whatever body it is given; created inside tests, so it is never carried by GoogleTest.
class FLocalCheck : public FAutomationTestBase
{
public:
	// The body receives the check itself, so that a lambda can call the Test functions and have
	// their failures recorded on this object.
	explicit FLocalCheck(TFunction<bool(FAutomationTestBase&)> InBody)
		: FAutomationTestBase(TEXT("FLocalCheck"), false), Body(InBody)
	{
	}
	uint32 GetTestFlags() const override { return EAutomationTestFlags::EditorContext; }
	FString GetBeautifiedTestName() const override { return TEXT("Platform.Automation.Local"); }
	FString GetTestSourceFileName() const override { return FString(__FILE__); }
	int32 GetTestSourceFileLine() const override { return __LINE__; }

protected:
	bool RunTest(const FString&) override { return Body(*this); }

private:
	TFunction<bool(FAutomationTestBase&)> Body;
};
} // namespace

TEST(AutomationCheck, IsRegisteredWithItsNameFlagsAndSource)
{
	// Lookup goes by the dotted name given to the macro; GetTestName returns the class name
	// instead.
	FAutomationTestBase* Check = FAutomationTestFramework::Get().Find(TEXT("Platform.Automation.Sample"));
	ASSERT_NE(Check, nullptr);
	EXPECT_TEXT_EQ(Check->GetTestName(), FString(TEXT("FPlatformAutomationSampleTest")));
	EXPECT_FALSE(Check->IsComplexTask());
	EXPECT_EQ(Check->GetTestFlags(), uint32(EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter));
	EXPECT_EQ(Check->GetRequiredDeviceNum(), 1);
	EXPECT_FALSE(Check->IsStressTest());
	// Only the end is compared, since the folders in front depend on where the code is built.
	EXPECT_TRUE(Check->GetTestSourceFileName().EndsWith(TEXT("AutomationTestTest.cpp"), ESearchCase::CaseSensitive));
	TArray<FString> Names, Commands;
	Check->GetTests(Names, Commands);
	// A simple check lists itself once, with an empty command.
	ASSERT_EQ(Names.Num(), 1);
	EXPECT_TEXT_EQ(Names[0], FString(TEXT("Platform.Automation.Sample")));
	EXPECT_TRUE(Commands[0].IsEmpty());
}

TEST(AutomationCheck, RecordsFailedComparisonsWithTheirDescriptions)
{
	FLocalCheck Check([](FAutomationTestBase& Self) {
		// Differs only in case and still fails: this comparison is case-sensitive.
		Self.TestEqual(TEXT("Text"), FString(TEXT("Menü")), TEXT("MENÜ"));
		// Off by 0.00001, within the tolerance of 0.0001, so it passes; the next one is off by 0.1
		// and fails.
		Self.TestEqual(TEXT("Zahl"), 1.0, 1.00001, 1.e-4);
		Self.TestEqual(TEXT("Zahl knapp"), 1.0, 1.1, 1.e-4);
		// Two NaN values count as equal here, though == would say otherwise.
		Self.TestEqual(TEXT("NaN"), std::nan(""), std::nan(""));
		Self.TestNull(TEXT("Zeiger"), &Self);
		Self.TestFalse(TEXT("Falsch"), false);
		return true;
	});
	// The body returns true, yet Execute reports failure because errors were recorded.
	EXPECT_FALSE(Check.Execute(FString()));
	TArray<FString> Errors;
	for (const FAutomationEvent& Event : Check.GetEvents()) Errors.Add(Event.Message);
	// Six comparisons ran, and only the text, the second number and the non-null pointer leave an
	// event.
	ASSERT_EQ(Errors.Num(), 3);
	EXPECT_TRUE(Errors[0].Contains(TEXT("'Text'"), ESearchCase::CaseSensitive)) << Errors[0];
	EXPECT_TRUE(Errors[1].Contains(TEXT("'Zahl knapp'"), ESearchCase::CaseSensitive)) << Errors[1];
	EXPECT_TRUE(Errors[2].Contains(TEXT("'Zeiger'"), ESearchCase::CaseSensitive)) << Errors[2];

	// A second run starts clean.
	FLocalCheck Passing([](FAutomationTestBase& Self) { return Self.TestTrue(TEXT("ok"), true); });
	EXPECT_TRUE(Passing.Execute(FString()));
	EXPECT_EQ(Passing.GetEvents().Num(), 0);
}
