#pragma once
// Stand-in for the engine's logging: UE_LOG writes one line per record to
// standard error ("LogTemp: Warning: text") and to any capture sink a test
// installs. Verbose is off unless switched on.

#include "Core/String.h"
#include "Core/Array.h"
#include "Core/Function.h"

enum class ELogVerbosity : uint8
{
	Fatal,
	Error,
	Warning,
	Display,
	Log,
	Verbose,
	VeryVerbose,
};

struct FLogCategory
{
	const char* Name;
};

#define DECLARE_LOG_CATEGORY_EXTERN(CategoryName, DefaultVerbosity, CompileTimeVerbosity) extern FLogCategory CategoryName
#define DEFINE_LOG_CATEGORY(CategoryName) \
	FLogCategory CategoryName             \
	{                                     \
#CategoryName                     \
	}

DECLARE_LOG_CATEGORY_EXTERN(LogTemp, Log, All);

struct FLogRecord
{
	FString Category;
	ELogVerbosity Verbosity;
	FString Text;
};

class FLog
{
public:
	static bool IsEnabled(ELogVerbosity Verbosity);
	static void SetVerboseEnabled(bool bEnabled);
	static void Write(const FLogCategory& Category, ELogVerbosity Verbosity, const FString& Text);
	static const TCHAR* VerbosityName(ELogVerbosity Verbosity);
};

// Makes an outside value safe inside a diagnostic line: control characters
// and line breaks become escapes, so a value cannot start or forge a record.
// Past MaxSafeLogChars characters the rest is cut and counted ("…(+99,488)"),
// so a hostile value cannot flood the log.
constexpr int32 MaxSafeLogChars = 512;
FString SafeLogText(const FString& Value);

// Collects every record written while it lives (tests read machine lines from it).
class FLogCapture
{
public:
	FLogCapture();
	~FLogCapture();
	FLogCapture(const FLogCapture&) = delete;
	FLogCapture& operator=(const FLogCapture&) = delete;

	TArray<FLogRecord> Records() const;
	TArray<FString> Lines() const;
	bool Contains(const FString& Text) const;
	int32 Count(const FString& Text) const;
	void Clear();

private:
	friend class FLog;
	void Receive(const FLogRecord& Record);
	TArray<FLogRecord> Captured;
};

#define UE_LOG(Category, Verbosity, Format, ...)                                                                 \
	do                                                                                                           \
	{                                                                                                            \
		if (FLog::IsEnabled(ELogVerbosity::Verbosity))                                                           \
		{                                                                                                        \
			FLog::Write(Category, ELogVerbosity::Verbosity, FString::Printf(Format __VA_OPT__(, ) __VA_ARGS__)); \
		}                                                                                                        \
	} while (0)
