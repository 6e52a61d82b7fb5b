/*
 * Keeps the named console variables and decides which writes may replace a value. A variable holds
 * its value in the one field that fits its type and converts on the way in and out. Each virtual
 * Set first compares priorities, then converts and stores, and records the new priority last, so a
 * refused write changes nothing. The manager owns the variables and registers the engine's own on
 * first use.
 */
#include "Engine/Console/ConsoleManager.h"

#include "Core/Map.h"
#include "Core/Math/MathUtility.h"
#include "Core/SharedPointer.h"

#include <charconv>
#include <cmath>

void RegisterEngineConsoleVariables(IConsoleManager& Manager);

namespace
{
// Shortest text that reads back as the same float, with a fraction ("2.0").
FString FloatText(float Value)
{
	// to_chars would give "inf" or "nan", which hold neither '.' nor 'e' and would end up as
	// "inf.0" or "nan.0".
	if (!std::isfinite(Value)) return FString::SanitizeFloat(Value);
	char Buffer[32];
	const auto Result = std::to_chars(Buffer, Buffer + sizeof(Buffer), Value);
	std::string Text(Buffer, Result.ptr);
	// 2 is written as "2" and becomes "2.0"; "0.5" and "1e+20" stay as they are.
	if (Text.find_first_of(".e") == std::string::npos) Text += ".0";
	return FString(Text);
}

class FConsoleVariable final : public IConsoleVariable
{
public:
	enum class EType : uint8
	{
		Int,
		Float,
		String
	};

	// Registration flags lose the low priority byte, because GetFlags joins them with
	// SetByPriority and a stray bit there would change the reported priority.
	FConsoleVariable(const FString& InName, const FString& InHelp, uint32 InFlags, EType InType)
		: Name(InName), Help(InHelp), Flags(InFlags & ~uint32(ECVF_SetByMask)), Type(InType)
	{
	}

	using IConsoleVariable::Set;

	bool Set(const FString& Value, EConsoleVariableFlags SetBy) override
	{
		if (!MaySet(SetBy)) return false;
		if (Type == EType::String)
		{
			Text = Value;
			return Accept(SetBy);
		}
		// Parsed as double, which holds each int32 exactly; a float would turn 16777217 into
		// 16777216.
		double Parsed = 0;
		if (!LexTryParseString(Parsed, *Value)) return false;
		Store(Parsed);
		return Accept(SetBy);
	}

	bool Set(int32 Value, EConsoleVariableFlags SetBy) override
	{
		if (!MaySet(SetBy)) return false;
		if (Type == EType::String)
			Text = FString::FromInt(Value);
		else if (Type == EType::Int)
			Int = Value;
		else
			Float = float(Value);
		return Accept(SetBy);
	}

	bool Set(float Value, EConsoleVariableFlags SetBy) override
	{
		if (!MaySet(SetBy)) return false;
		if (Type == EType::String)
			Text = FloatText(Value);
		else
			Store(Value);
		return Accept(SetBy);
	}

	int32 GetInt() const override
	{
		switch (Type)
		{
		case EType::Int: return Int;
		case EType::Float: return FMath::SaturateToInt32(Float);
		default: return FCString::Atoi(*Text);
		}
	}

	float GetFloat() const override
	{
		switch (Type)
		{
		case EType::Int: return float(Int);
		case EType::Float: return Float;
		default: return FCString::Atof(*Text);
		}
	}

	FString GetString() const override
	{
		switch (Type)
		{
		case EType::Int: return FString::FromInt(Int);
		case EType::Float: return FloatText(Float);
		default: return Text;
		}
	}

	const FString& GetName() const override { return Name; }
	const FString& GetHelp() const override { return Help; }
	EConsoleVariableFlags GetFlags() const override { return EConsoleVariableFlags(Flags | SetByPriority); }

private:
	friend class FConsoleManager;

	int32 Int = 0;
	float Float = 0;
	FString Text;
	FString Name;
	FString Help;
	uint32 Flags;
	uint32 SetByPriority = ECVF_SetByConstructor;
	EType Type;

	// Equal priority passes, so the last writer at one level wins. After a set by console (9), a
	// set by code (8) fails, since 8 >= 9 is false.
	bool MaySet(EConsoleVariableFlags SetBy) const { return (uint32(SetBy) & ECVF_SetByMask) >= SetByPriority; }
	bool Accept(EConsoleVariableFlags SetBy)
	{
		SetByPriority = uint32(SetBy) & ECVF_SetByMask;
		return true;
	}
	void Store(double Value)
	{
		if (Type == EType::Int)
			Int = FMath::SaturateToInt32(Value);
		else
			Float = float(Value);
	}
};

class FConsoleManager final : public IConsoleManager
{
public:
	IConsoleVariable* RegisterConsoleVariable(const FString& Name, int32 DefaultValue, const FString& Help, uint32 Flags) override
	{
		FConsoleVariable* Variable = Add(Name, Help, Flags, FConsoleVariable::EType::Int);
		// Written to the field directly, so the priority stays at 0 and the first Set at any level
		// is let through.
		if (Variable) Variable->Int = DefaultValue;
		return Variable;
	}

	IConsoleVariable* RegisterConsoleVariable(const FString& Name, float DefaultValue, const FString& Help, uint32 Flags) override
	{
		FConsoleVariable* Variable = Add(Name, Help, Flags, FConsoleVariable::EType::Float);
		if (Variable) Variable->Float = DefaultValue;
		return Variable;
	}

	IConsoleVariable* RegisterConsoleVariable(
		const FString& Name, const FString& DefaultValue, const FString& Help, uint32 Flags) override
	{
		FConsoleVariable* Variable = Add(Name, Help, Flags, FConsoleVariable::EType::String);
		if (Variable) Variable->Text = DefaultValue;
		return Variable;
	}

	IConsoleVariable* FindConsoleVariable(const FString& Name) const override
	{
		const TSharedPtr<FConsoleVariable>* Found = Variables.Find(Name);
		return Found ? Found->Get() : nullptr;
	}

private:
	// FString keys hash and compare ignoring case.
	TMap<FString, TSharedPtr<FConsoleVariable>> Variables;

	FConsoleVariable* Add(const FString& Name, const FString& Help, uint32 Flags, FConsoleVariable::EType Type)
	{
		// A second registration gets null, not the existing variable, so the first default and
		// help stay.
		if (Name.IsEmpty() || Variables.Contains(Name)) return nullptr;
		// The map holds shared pointers, so a variable keeps its address when the map grows and
		// the raw pointer stays usable.
		return Variables.Add(Name, MakeShared<FConsoleVariable>(Name, Help, Flags, Type).ToSharedPtr()).Get();
	}
};
} // namespace

IConsoleManager& IConsoleManager::Get()
{
	// The lambda runs once, on the first call. Registration is handed Instance directly; calling
	// Get() from there would re-enter the initialisation of Manager while it is still running.
	static FConsoleManager* Manager = [] {
		static FConsoleManager Instance;
		RegisterEngineConsoleVariables(Instance);
		return &Instance;
	}();
	return *Manager;
}
