#pragma once
// Stand-in for the engine's console variables: a registry of named int,
// float and text settings, found ignoring case, that remember who set them.
// Only variables exist here, no console commands.

#include "Core/String.h"

// The set-by priorities, lowest first. A value set at one priority can be
// replaced at the same or a higher one only. Registration flags would go
// into the bits above SetByMask; none are used yet.
enum EConsoleVariableFlags : uint32
{
	ECVF_Default = 0,
	ECVF_SetByConstructor = 0,
	ECVF_SetByScalability = 1,
	ECVF_SetByGameSetting = 2,
	ECVF_SetByProjectSetting = 3,
	ECVF_SetBySystemSettingsIni = 4,
	ECVF_SetByDeviceProfile = 5,
	ECVF_SetByConsoleVariablesIni = 6,
	ECVF_SetByCommandline = 7,
	ECVF_SetByCode = 8,
	ECVF_SetByConsole = 9,
	ECVF_SetByMask = 0xFF,
};

class IConsoleVariable
{
public:
	virtual ~IConsoleVariable() = default;

	// False, and nothing changes, when SetBy ranks below the priority that set
	// the current value, or when a text does not read as this variable's type.
	// A float given to an int variable is truncated toward zero (saturating).
	virtual bool Set(const FString& Value, EConsoleVariableFlags SetBy = ECVF_SetByCode) = 0;
	virtual bool Set(int32 Value, EConsoleVariableFlags SetBy = ECVF_SetByCode) = 0;
	virtual bool Set(float Value, EConsoleVariableFlags SetBy = ECVF_SetByCode) = 0;
	bool Set(const TCHAR* Value, EConsoleVariableFlags SetBy = ECVF_SetByCode) { return Set(FString(Value), SetBy); }
	bool Set(bool Value, EConsoleVariableFlags SetBy = ECVF_SetByCode) { return Set(int32(Value ? 1 : 0), SetBy); }

	virtual int32 GetInt() const = 0;
	virtual float GetFloat() const = 0;
	virtual FString GetString() const = 0;
	bool GetBool() const { return GetInt() != 0; }

	virtual const FString& GetName() const = 0;
	virtual const FString& GetHelp() const = 0;
	// The registration flags together with the set-by priority of the value.
	virtual EConsoleVariableFlags GetFlags() const = 0;
	EConsoleVariableFlags GetSetBy() const { return EConsoleVariableFlags(GetFlags() & ECVF_SetByMask); }
};

// Game thread only. The engine's own variables (rendering, scalability groups,
// frame-rate cap) are registered when the manager is first used, so they
// exist before anything asks for them; see EngineConsoleVariables.cpp.
class IConsoleManager
{
public:
	virtual ~IConsoleManager() = default;

	static IConsoleManager& Get();

	// Null when the name is empty or already taken (in any letter case). The
	// default counts as set by the constructor.
	virtual IConsoleVariable* RegisterConsoleVariable(
		const FString& Name, int32 DefaultValue, const FString& Help, uint32 Flags = ECVF_Default)
		= 0;
	virtual IConsoleVariable* RegisterConsoleVariable(
		const FString& Name, float DefaultValue, const FString& Help, uint32 Flags = ECVF_Default)
		= 0;
	virtual IConsoleVariable* RegisterConsoleVariable(
		const FString& Name, const FString& DefaultValue, const FString& Help, uint32 Flags = ECVF_Default)
		= 0;

	// Names compare ignoring case; null when there is no such variable.
	virtual IConsoleVariable* FindConsoleVariable(const FString& Name) const = 0;
};
