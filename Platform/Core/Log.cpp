/*
 * Formats each record as one line, writes it to standard error and hands it to the live
 * FLogCapture objects. One mutex guards the output, the capture list and what each capture holds,
 * so lines from several threads do not mix and tests can read while others log. Write does not
 * filter; UE_LOG asks IsEnabled first.
 */
#include "Core/Log.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <mutex>
#include <string>

DEFINE_LOG_CATEGORY(LogTemp);

namespace
{
std::atomic<bool> GVerbose{false};
std::mutex GLogMutex;
TArray<FLogCapture*> GCaptures;

// 99872 gives "99,872".
FString GroupedDigits(int64 Value)
{
	std::string Digits = std::to_string(Value);
	// Works from the right so earlier insert positions stay valid: 1234567 becomes 1234,567 and
	// then 1,234,567.
	for (int64 At = int64(Digits.size()) - 3; At > 0; At -= 3) Digits.insert(size_t(At), 1, ',');
	return FString(Digits);
}
} // namespace

bool FLog::IsEnabled(ELogVerbosity Verbosity)
{
	// Lower values are more severe, so everything from Fatal to Log passes without the switch.
	return Verbosity <= ELogVerbosity::Log || GVerbose.load();
}

void FLog::SetVerboseEnabled(bool bEnabled)
{
	GVerbose.store(bEnabled);
}

const TCHAR* FLog::VerbosityName(ELogVerbosity Verbosity)
{
	switch (Verbosity)
	{
	case ELogVerbosity::Fatal: return TEXT("Fatal");
	case ELogVerbosity::Error: return TEXT("Error");
	case ELogVerbosity::Warning: return TEXT("Warning");
	case ELogVerbosity::Display: return TEXT("Display");
	case ELogVerbosity::Log: return TEXT("Log");
	case ELogVerbosity::Verbose: return TEXT("Verbose");
	case ELogVerbosity::VeryVerbose: return TEXT("VeryVerbose");
	}
	return TEXT("Log");
}

void FLog::Write(const FLogCategory& Category, ELogVerbosity Verbosity, const FString& Text)
{
	const FLogRecord Record{FString(Category.Name), Verbosity, Text};
	const std::string Line = FString::Printf(TEXT("%s: %s: %s\n"), Record.Category, VerbosityName(Verbosity), Text).ToUtf8();
	std::lock_guard<std::mutex> Lock(GLogMutex);
	std::fwrite(Line.data(), 1, Line.size(), stderr);
	std::fflush(stderr);
	for (FLogCapture* Capture : GCaptures)
	{
		// Runs with GLogMutex held, which is why Receive takes no lock; logging from there would
		// deadlock.
		Capture->Receive(Record);
	}
}

FString SafeLogText(const FString& Value)
{
	int32 Kept = std::min(Value.Len(), MaxSafeLogChars);
	// A surrogate pair stays whole.
	if (Kept < Value.Len() && Kept > 0 && FChar::IsHighSurrogate(Value[Kept - 1])) --Kept;
	FString Out;
	Out.Reserve(Kept);
	for (int32 Index = 0; Index < Kept; ++Index)
	{
		const TCHAR C = Value[Index];
		switch (C)
		{
		case u'\n': Out += TEXT("\\n"); break;
		case u'\r': Out += TEXT("\\r"); break;
		case u'\t': Out += TEXT("\\t"); break;
		default:
			if (FChar::IsControl(C))
			{
				Out += FString::Printf(TEXT("\\u%04x"), unsigned(C));
			}
			else
			{
				Out.AppendChar(C);
			}
		}
	}
	// Counts source characters, not the escapes written for them: 600 plain characters keep 512
	// and end in "…(+88)".
	if (Kept < Value.Len()) Out += TEXT("…(+") + GroupedDigits(Value.Len() - Kept) + TEXT(")");
	return Out;
}

FLogCapture::FLogCapture()
{
	std::lock_guard<std::mutex> Lock(GLogMutex);
	GCaptures.Add(this);
}

FLogCapture::~FLogCapture()
{
	std::lock_guard<std::mutex> Lock(GLogMutex);
	// The list holds bare pointers, so a capture must leave it before its memory goes.
	GCaptures.Remove(this);
}

void FLogCapture::Receive(const FLogRecord& Record)
{
	Captured.Add(Record);
}

TArray<FLogRecord> FLogCapture::Records() const
{
	std::lock_guard<std::mutex> Lock(GLogMutex);
	return Captured;
}

TArray<FString> FLogCapture::Lines() const
{
	TArray<FString> Out;
	// Records returns a copy taken under the lock, so the loop runs without holding it.
	for (const FLogRecord& Record : Records()) Out.Add(Record.Text);
	return Out;
}

bool FLogCapture::Contains(const FString& Text) const
{
	return Count(Text) > 0;
}

int32 FLogCapture::Count(const FString& Text) const
{
	int32 Found = 0;
	for (const FLogRecord& Record : Records())
	{
		// A record counts once, however often the text occurs in it.
		if (Record.Text.Contains(Text, ESearchCase::CaseSensitive)) ++Found;
	}
	return Found;
}

void FLogCapture::Clear()
{
	std::lock_guard<std::mutex> Lock(GLogMutex);
	Captured.Reset();
}
