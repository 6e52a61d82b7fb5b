/*
 * Keeps the registry of automation checks and records what each run finds. A check enters itself
 * in the one framework when constructed and leaves it when destroyed; the framework holds bare
 * pointers and owns none of them. During a run the comparisons return whether they held and add an
 * error event if not, without ending the check, so one run can collect several errors.
 */
#include "Automation/AutomationTest.h"

FAutomationTestBase::FAutomationTestBase(const FString& InName, bool bInComplexTask)
	: TestName(InName), bComplexTask(bInComplexTask)
{
	// The derived part of the check does not exist yet, so registering may store the pointer but
	// not rely on overrides.
	FAutomationTestFramework::Get().Register(this);
}

FAutomationTestBase::~FAutomationTestBase()
{
	FAutomationTestFramework::Get().Unregister(this);
}

void FAutomationTestBase::GetTests(TArray<FString>& OutBeautifiedNames, TArray<FString>& OutTestCommands) const
{
	OutBeautifiedNames.Add(GetBeautifiedTestName());
	OutTestCommands.Add(FString());
}

bool FAutomationTestBase::Execute(const FString& Parameters)
{
	Events.Reset();
	const bool bReturned = RunTest(Parameters);
	// A failed comparison fails the check even if RunTest returns true; warnings and infos do not.
	return bReturned && !HasAnyErrors();
}

bool FAutomationTestBase::TestEqual(const TCHAR* What, int32 Actual, int32 Expected)
{
	return TestEqual(What, int64(Actual), int64(Expected));
}

bool FAutomationTestBase::TestEqual(const TCHAR* What, int64 Actual, int64 Expected)
{
	if (Actual == Expected) return true;
	AddError(FString::Printf(TEXT("Expected '%s' to be %lld, but it was %lld."), What, Expected, Actual));
	return false;
}

bool FAutomationTestBase::TestEqual(const TCHAR* What, uint32 Actual, uint32 Expected)
{
	// int64 holds every uint32, so 4294967295 is not reported as -1.
	return TestEqual(What, int64(Actual), int64(Expected));
}

bool FAutomationTestBase::TestEqual(const TCHAR* What, float Actual, float Expected, float Tolerance)
{
	return TestEqual(What, double(Actual), double(Expected), double(Tolerance));
}

bool FAutomationTestBase::TestEqual(const TCHAR* What, double Actual, double Expected, double Tolerance)
{
	// NaN is unequal even to itself, so a pair of NaNs needs its own test. Exact equality lets
	// equal infinities pass, whose difference would be NaN. With a tolerance of 0.5, 2.5 passes
	// against 2.0 and 2.6 fails.
	const bool bBothNaN = std::isnan(Actual) && std::isnan(Expected);
	if (bBothNaN || Actual == Expected || std::fabs(Actual - Expected) <= Tolerance) return true;
	AddError(FString::Printf(
		TEXT("Expected '%s' to be %.17g, but it was %.17g within tolerance %g."), What, Expected, Actual, Tolerance));
	return false;
}

bool FAutomationTestBase::TestEqual(const TCHAR* What, const FString& Actual, const FString& Expected)
{
	if (Actual.Equals(Expected, ESearchCase::CaseSensitive)) return true;
	AddError(FString::Printf(TEXT("Expected '%s' to be \"%s\", but it was \"%s\"."), What, Expected, Actual));
	return false;
}

bool FAutomationTestBase::TestEqual(const TCHAR* What, bool Actual, bool Expected)
{
	if (Actual == Expected) return true;
	AddError(FString::Printf(TEXT("Expected '%s' to be %s."), What, Expected ? TEXT("true") : TEXT("false")));
	return false;
}

bool FAutomationTestBase::TestTrue(const TCHAR* What, bool bValue)
{
	if (bValue) return true;
	AddError(FString::Printf(TEXT("Expected '%s' to be true."), What));
	return false;
}

bool FAutomationTestBase::TestFalse(const TCHAR* What, bool bValue)
{
	if (!bValue) return true;
	AddError(FString::Printf(TEXT("Expected '%s' to be false."), What));
	return false;
}

void FAutomationTestBase::AddError(const FString& Message)
{
	Events.Add(FAutomationEvent{FAutomationEvent::EType::Error, Message});
}

void FAutomationTestBase::AddWarning(const FString& Message)
{
	Events.Add(FAutomationEvent{FAutomationEvent::EType::Warning, Message});
}

void FAutomationTestBase::AddInfo(const FString& Message)
{
	Events.Add(FAutomationEvent{FAutomationEvent::EType::Info, Message});
}

bool FAutomationTestBase::HasAnyErrors() const
{
	return Events.ContainsByPredicate([](const FAutomationEvent& Event) { return Event.Type == FAutomationEvent::EType::Error; });
}

FAutomationTestFramework& FAutomationTestFramework::Get()
{
	// Built on the first call, so checks that are static objects in other files can register in
	// whatever order they are initialized.
	static FAutomationTestFramework Framework;
	return Framework;
}

void FAutomationTestFramework::Register(FAutomationTestBase* Test)
{
	Tests.Add(Test);
}

void FAutomationTestFramework::Unregister(FAutomationTestBase* Test)
{
	Tests.Remove(Test);
}

FAutomationTestBase* FAutomationTestFramework::Find(const FString& BeautifiedName) const
{
	for (FAutomationTestBase* Test : Tests)
	{
		// If names repeat, the earliest match in the list wins.
		if (Test->GetBeautifiedTestName().Equals(BeautifiedName, ESearchCase::CaseSensitive)) return Test;
	}
	return nullptr;
}
