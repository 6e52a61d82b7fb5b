/*
 * Tests console variables in the process-wide manager: who may overwrite a value, how names are
 * found, and how values convert between types. Each variable remembers the source that last set
 * it, and a later Set applies only if its source ranks at least as high. Because registrations are
 * shared by all tests in the process, each test needs names of its own.
 */
#include "Engine/Console/ConsoleManager.h"

#include "ExactText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
// Every test registers its own variables, so that they do not share set-by state.
IConsoleVariable* Register(const TCHAR* Name, int32 Default)
{
	// Registering returns null for a name already taken, so reusing a name in another test would
	// fail here.
	IConsoleVariable* Variable = IConsoleManager::Get().RegisterConsoleVariable(Name, Default, TEXT("test"));
	EXPECT_NE(Variable, nullptr);
	return Variable;
}
} // namespace

TEST(ConsoleVariable, LowerPriorityKeepsTheValueOfAHigherOne)
{
	struct FCase
	{
		EConsoleVariableFlags First;
		EConsoleVariableFlags Second;
		bool bSecondApplies;
	};
	// The false rows pair a source with a weaker one that must be refused; the true rows show that
	// an equal or stronger source wins. With equal rank the later value replaces the earlier one.
	const FCase Cases[] = {
		{ECVF_SetByConsole, ECVF_SetByCode, false},
		{ECVF_SetByCode, ECVF_SetByScalability, false},
		{ECVF_SetByCommandline, ECVF_SetByConsoleVariablesIni, false},
		{ECVF_SetByDeviceProfile, ECVF_SetBySystemSettingsIni, false},
		{ECVF_SetByProjectSetting, ECVF_SetByGameSetting, false},
		{ECVF_SetByScalability, ECVF_SetByConstructor, false},
		{ECVF_SetByConsole, ECVF_SetByConsole, true},
		{ECVF_SetByScalability, ECVF_SetByConsole, true},
		{ECVF_SetByConstructor, ECVF_SetByScalability, true},
		{ECVF_SetByGameSetting, ECVF_SetByProjectSetting, true},
	};
	int32 Index = 0;
	for (const FCase& Case : Cases)
	{
		// A fresh variable per row, since the remembered source would carry over. Index goes up
		// here already, so failure messages show one more than the number in the name.
		IConsoleVariable* Variable = Register(*FString::Printf(TEXT("test.Priority%d"), Index++), 0);
		// Applies for every row, even with the constructor as source: a new variable ranks no
		// higher than that.
		ASSERT_TRUE(Variable->Set(1, Case.First));
		EXPECT_EQ(Variable->Set(2, Case.Second), Case.bSecondApplies);
		EXPECT_EQ(Variable->GetInt(), Case.bSecondApplies ? 2 : 1) << Index;
		EXPECT_EQ(Variable->GetSetBy(), Case.bSecondApplies ? Case.Second : Case.First) << Index;
	}
}

TEST(ConsoleVariable, DefaultCountsAsSetByTheConstructorAndSetDefaultsToCode)
{
	IConsoleVariable* Variable = Register(TEXT("test.SetByDefault"), 5);
	EXPECT_EQ(Variable->GetSetBy(), ECVF_SetByConstructor);
	// Without a source, Set counts as code, which outranks the constructor's default but blocks
	// scalability below.
	EXPECT_TRUE(Variable->Set(6));
	EXPECT_EQ(Variable->GetSetBy(), ECVF_SetByCode);
	EXPECT_FALSE(Variable->Set(7, ECVF_SetByScalability));
	EXPECT_EQ(Variable->GetInt(), 6);
}

TEST(ConsoleVariable, FoundIgnoringCaseAndRegisteredOnce)
{
	IConsoleVariable* Variable = Register(TEXT("test.MixedCase"), 1);
	EXPECT_EQ(IConsoleManager::Get().FindConsoleVariable(TEXT("TEST.mixedcase")), Variable);
	// One letter short: a part of the name does not match.
	EXPECT_EQ(IConsoleManager::Get().FindConsoleVariable(TEXT("test.MixedCas")), nullptr);
	// Differs only in case, so the name counts as taken, and the first registration keeps its
	// spelling.
	EXPECT_EQ(IConsoleManager::Get().RegisterConsoleVariable(TEXT("Test.MIXEDCASE"), 2, TEXT("again")), nullptr);
	EXPECT_EQ(IConsoleManager::Get().RegisterConsoleVariable(TEXT(""), 2, TEXT("no name")), nullptr);
	EXPECT_TEXT_EQ(Variable->GetName(), FString(TEXT("test.MixedCase")));
}

TEST(ConsoleVariable, ReadsBackAcrossTypes)
{
	IConsoleManager& Manager = IConsoleManager::Get();
	IConsoleVariable* Int = Register(TEXT("test.Int"), 0);
	IConsoleVariable* Float = Manager.RegisterConsoleVariable(TEXT("test.Float"), 0.0f, TEXT("test"));
	IConsoleVariable* Text = Manager.RegisterConsoleVariable(TEXT("test.Text"), FString(TEXT("x")), TEXT("test"));
	ASSERT_TRUE(Float && Text);

	// Fractions are cut towards zero, so 2.9 becomes 2 and -2.9 becomes -2, not -3.
	EXPECT_TRUE(Int->Set(2.9f));
	EXPECT_EQ(Int->GetInt(), 2);
	EXPECT_FLOAT_EQ(Int->GetFloat(), 2.0f);
	EXPECT_TRUE(Int->Set(-2.9f));
	EXPECT_EQ(Int->GetInt(), -2);
	// Too large for an int32, so it stops at the maximum; NaN below becomes 0.
	EXPECT_TRUE(Int->Set(1e20f));
	EXPECT_EQ(Int->GetInt(), std::numeric_limits<int32>::max());
	EXPECT_TRUE(Int->Set(std::nanf("")));
	EXPECT_EQ(Int->GetInt(), 0);
	// Blanks around a number are accepted.
	EXPECT_TRUE(Int->Set(TEXT(" 70 ")));
	EXPECT_TEXT_EQ(Int->GetString(), FString(TEXT("70")));
	// Text that is no number is refused, and the 70 from before stays.
	EXPECT_FALSE(Int->Set(TEXT("seventy")));
	EXPECT_EQ(Int->GetInt(), 70);

	EXPECT_TRUE(Float->Set(70));
	EXPECT_EQ(Float->GetInt(), 70);
	EXPECT_TRUE(Float->Set(0.1f));
	EXPECT_FLOAT_EQ(Float->GetFloat(), 0.1f);
	// The text is the short form, not the digits of the nearest float.
	EXPECT_TEXT_EQ(Float->GetString(), FString(TEXT("0.1")));

	EXPECT_TRUE(Text->Set(3));
	EXPECT_TEXT_EQ(Text->GetString(), FString(TEXT("3")));
	EXPECT_EQ(Text->GetInt(), 3);
}

TEST(ConsoleVariable, EngineVariablesStartWithTheirDefaults)
{
	struct FCase
	{
		const TCHAR* Name;
		float Value;
	};
	const FCase Cases[] = {
		{TEXT("sg.ShadowQuality"), 3},
		{TEXT("sg.EffectsQuality"), 3},
		{TEXT("sg.PostProcessQuality"), 3},
		{TEXT("sg.ViewDistanceQuality"), 3},
		{TEXT("r.ScreenPercentage"), 100},
		{TEXT("r.ViewDistanceScale"), 1},
		{TEXT("r.VSync"), 0},
		{TEXT("r.Nanite"), 0},
		{TEXT("t.MaxFPS"), 0},
	};
	for (const FCase& Case : Cases)
	{
		const IConsoleVariable* Variable = IConsoleManager::Get().FindConsoleVariable(Case.Name);
		ASSERT_NE(Variable, nullptr) << FString(Case.Name);
		EXPECT_FLOAT_EQ(Variable->GetFloat(), Case.Value) << FString(Case.Name);
		// Holds only as long as nothing in the same process has set these variables earlier; a
		// test that changes one would break this check.
		EXPECT_EQ(Variable->GetSetBy(), ECVF_SetByConstructor) << FString(Case.Name);
	}
}
