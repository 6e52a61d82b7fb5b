/*
 * Declares the base class that holds a check's recorded events, the registry of checks, and the
 * macro that defines a check. A check's body goes in RunTest. Execute runs it, and the body calls
 * the Test and Add methods to record what it finds. Those records gather in Events and count
 * towards the result that Execute reports. The registry holds pointers to the checks and can find
 * one by its beautified name.
 */
#pragma once
// Stand-in for the engine's simple automation checks. A check is a class
// declared with IMPLEMENT_SIMPLE_AUTOMATION_TEST; one static instance per
// check registers itself at start-up under its three-part name
// ("Velmora.Net.ConnectionQuality"). GoogleTest carries every registered
// check as one test of that name (see AutomationGoogleTest.cpp), so each
// recorded failure shows its description.

#include "Core/Array.h"
#include "Core/String.h"

#include <cmath>

namespace EAutomationTestFlags
{
// The values are separate bits meant to be combined with |. The contexts sit in the lowest four
// bits and the filters in the top byte, so masking a check's flags with ApplicationContextMask or
// FilterMask yields one group without the other.
enum Type : uint32
{
	EditorContext = 0x00000001,
	ClientContext = 0x00000002,
	ServerContext = 0x00000004,
	CommandletContext = 0x00000008,
	ApplicationContextMask = EditorContext | ClientContext | ServerContext | CommandletContext,
	NonNullRHI = 0x00000100,
	RequiresUser = 0x00000200,
	Disabled = 0x00010000,
	SmokeFilter = 0x01000000,
	EngineFilter = 0x02000000,
	ProductFilter = 0x04000000,
	PerfFilter = 0x08000000,
	StressFilter = 0x10000000,
	NegativeFilter = 0x20000000,
	FilterMask = SmokeFilter | EngineFilter | ProductFilter | PerfFilter | StressFilter | NegativeFilter,
};
}

struct FAutomationEvent
{
	enum class EType : uint8
	{
		Info,
		Warning,
		Error
	} Type;
	FString Message;
};

// Runs one check and keeps what it recorded. Copying is deleted because the registry refers to
// checks by address, so a check must stay the one object that was registered.
class FAutomationTestBase
{
public:
	FAutomationTestBase(const FString& InName, bool bInComplexTask);
	virtual ~FAutomationTestBase();
	FAutomationTestBase(const FAutomationTestBase&) = delete;
	FAutomationTestBase& operator=(const FAutomationTestBase&) = delete;

	virtual uint32 GetTestFlags() const = 0;
	virtual FString GetBeautifiedTestName() const = 0;
	virtual FString GetTestSourceFileName() const = 0;
	virtual int32 GetTestSourceFileLine() const = 0;
	virtual int32 GetRequiredDeviceNum() const { return 1; }
	virtual bool IsStressTest() const { return false; }
	// One name (the beautified name) with an empty command.
	virtual void GetTests(TArray<FString>& OutBeautifiedNames, TArray<FString>& OutTestCommands) const;

	const FString& GetTestName() const { return TestName; }
	bool IsComplexTask() const { return bComplexTask; }

	// Clears what an earlier run recorded, runs the check, and reports whether
	// it returned true and recorded no error.
	bool Execute(const FString& Parameters);

	// Give both values the same type. An int64 compared with a plain 3 fits the int32 and int64
	// overloads equally well, so the call is ambiguous and does not compile.
	bool TestEqual(const TCHAR* What, int32 Actual, int32 Expected);
	bool TestEqual(const TCHAR* What, int64 Actual, int64 Expected);
	bool TestEqual(const TCHAR* What, uint32 Actual, uint32 Expected);
	bool TestEqual(const TCHAR* What, float Actual, float Expected, float Tolerance = 1.e-4f);
	bool TestEqual(const TCHAR* What, double Actual, double Expected, double Tolerance = 1.e-4);
	bool TestEqual(const TCHAR* What, const FString& Actual, const FString& Expected);
	// Turns the expected literal into an FString so that the FString overload does the comparison.
	bool TestEqual(const TCHAR* What, const FString& Actual, const TCHAR* Expected)
	{
		return TestEqual(What, Actual, FString(Expected));
	}
	bool TestEqual(const TCHAR* What, bool Actual, bool Expected);
	// The forms taking an FString description pass its characters on with *What, so they give the
	// same result as the TCHAR overloads.
	bool TestEqual(const FString& What, int32 Actual, int32 Expected) { return TestEqual(*What, Actual, Expected); }
	bool TestEqual(const FString& What, double Actual, double Expected, double Tolerance = 1.e-4)
	{
		return TestEqual(*What, Actual, Expected, Tolerance);
	}
	bool TestEqual(const FString& What, const FString& Actual, const FString& Expected)
	{
		return TestEqual(*What, Actual, Expected);
	}
	bool TestTrue(const TCHAR* What, bool bValue);
	bool TestTrue(const FString& What, bool bValue) { return TestTrue(*What, bValue); }
	bool TestFalse(const TCHAR* What, bool bValue);
	bool TestFalse(const FString& What, bool bValue) { return TestFalse(*What, bValue); }
	// Reduces the pointer to a bool before testing, so a failure can show the description but not
	// the address.
	template <typename T>
	bool TestNull(const TCHAR* What, const T* Pointer)
	{
		return TestTrue(What, Pointer == nullptr);
	}
	template <typename T>
	bool TestNotNull(const TCHAR* What, const T* Pointer)
	{
		return TestTrue(What, Pointer != nullptr);
	}

	void AddError(const FString& Message);
	void AddWarning(const FString& Message);
	void AddInfo(const FString& Message);

	bool HasAnyErrors() const;
	const TArray<FAutomationEvent>& GetEvents() const { return Events; }

protected:
	// The macro declares the override, and the check's author writes its body. Returning false
	// fails the check even when no error was recorded.
	virtual bool RunTest(const FString& Parameters) = 0;

private:
	FString TestName;
	bool bComplexTask;
	// Holds the results of the latest run, since Execute clears it before running the check again.
	TArray<FAutomationEvent> Events;
};

// Every check registered so far, in registration order.
class FAutomationTestFramework
{
public:
	static FAutomationTestFramework& Get();
	void Register(FAutomationTestBase* Test);
	void Unregister(FAutomationTestBase* Test);
	const TArray<FAutomationTestBase*>& GetTests() const { return Tests; }
	FAutomationTestBase* Find(const FString& BeautifiedName) const;

private:
	// Plain pointers to checks. Those made by the macro are static objects, so they must not be
	// deleted through this list.
	TArray<FAutomationTestBase*> Tests;
};

// Declares the check's class and one static instance, and leaves the RunTest body to be written
// after it. IMPLEMENT_SIMPLE_AUTOMATION_TEST(FMyCheck, "A.B.C", Flags) is followed by bool
// FMyCheck::RunTest(const FString& Parameters) and its body. PrettyName must be a string literal
// because TEXT pastes a u in front of it. __FILE__ and __LINE__ expand where the macro is used, so
// they point at the check. The instance is in an unnamed namespace but the class is not, so class
// names must be unique across the program.
#define IMPLEMENT_SIMPLE_AUTOMATION_TEST(TClass, PrettyName, TFlags)                         \
	class TClass : public FAutomationTestBase                                                \
	{                                                                                        \
	public:                                                                                  \
		explicit TClass(const FString& InName) : FAutomationTestBase(InName, false) {}       \
		uint32 GetTestFlags() const override { return (TFlags); }                            \
		FString GetBeautifiedTestName() const override { return FString(TEXT(PrettyName)); } \
		FString GetTestSourceFileName() const override { return FString(__FILE__); }         \
		int32 GetTestSourceFileLine() const override { return __LINE__; }                    \
                                                                                             \
	protected:                                                                               \
		bool RunTest(const FString& Parameters) override;                                    \
	};                                                                                       \
	namespace                                                                                \
	{                                                                                        \
	TClass TClass##AutomationTestInstance(FString(TEXT(#TClass)));                           \
	}
