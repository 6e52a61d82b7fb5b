// The test program's main: every registered automation check becomes one
// GoogleTest test named by its three-part name, beside the program's own
// GoogleTest tests.

#include "Automation/AutomationTest.h"

#include <gtest/gtest.h>

#include <iostream>

namespace
{
class FAutomationCheck : public testing::Test
{
public:
	explicit FAutomationCheck(FAutomationTestBase* InCheck) : Check(InCheck) {}

	void TestBody() override
	{
		// Execute drops the events of an earlier run first, so the loop below sees only those of
		// this run.
		const bool bPassed = Check->Execute(FString());
		for (const FAutomationEvent& Event : Check->GetEvents())
		{
			if (Event.Type == FAutomationEvent::EType::Error)
			{
				// This failure is not fatal: the loop goes on, and each error is reported at the
				// check's own source position.
				ADD_FAILURE_AT(Check->GetTestSourceFileName().ToUtf8().c_str(), Check->GetTestSourceFileLine()) << Event.Message;
			}
			else
			{
				std::cout << "  " << Event.Message << "\n";
			}
		}
		// Also catches a check that returned false without recording an error.
		EXPECT_TRUE(bPassed) << Check->GetBeautifiedTestName() << " did not pass";
	}

private:
	FAutomationTestBase* Check;
};

void RegisterAutomationChecks()
{
	for (FAutomationTestBase* Check : FAutomationTestFramework::Get().GetTests())
	{
		const FString Name = Check->GetBeautifiedTestName();
		FString Suite;
		FString Test;
		// The last dot divides the name: "A.B.C" becomes suite "A.B" and test "C".
		if (!Name.Split(TEXT("."), &Suite, &Test, ESearchCase::CaseSensitive, ESearchDir::FromEnd))
		{
			Suite = TEXT("Automation");
			Test = Name;
		}
		const std::string File = Check->GetTestSourceFileName().ToUtf8();
		// GoogleTest deletes the wrapper the factory makes, but not the check it points to, which
		// must outlive the run.
		testing::RegisterTest(Suite.ToUtf8().c_str(), Test.ToUtf8().c_str(), nullptr, nullptr, File.c_str(),
			Check->GetTestSourceFileLine(), [Check]() -> testing::Test* { return new FAutomationCheck(Check); });
	}
}
} // namespace

int main(int argc, char** argv)
{
	testing::InitGoogleTest(&argc, argv);
	RegisterAutomationChecks();
	return RUN_ALL_TESTS();
}
