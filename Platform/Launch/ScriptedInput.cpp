/*
 * Reads a script of timed input events and hands them to the widget application's queue when their
 * time comes. Load replaces the event list and rewinds the cursor Next, Parse builds the list line
 * by line through ParseLine, and QueueDue moves the cursor past the events that are due. Between
 * loads the cursor only moves forward, so an event is queued at most once.
 */
#include "Launch/ScriptedInput.h"

#include "Core/Log.h"
#include "Core/Misc/FileHelper.h"
#include "Slate/Application/SlateApplication.h"

#include <cmath>

namespace
{
using EKind = FScriptedInputEvent::EKind;

// The words of a line, one at a time; the rest of it stays readable.
class FWords
{
public:
	// Only a reference is kept, so the line must outlive the reader.
	explicit FWords(const FString& InLine) : Line(InLine) {}

	FString Next()
	{
		SkipBlanks();
		const int32 Start = Position;
		while (Position < Line.Len() && Line[Position] != TEXT(' ') && Line[Position] != TEXT('\t')) ++Position;
		// Empty at the end of the line, which ReadNumber refuses.
		return Line.Mid(Start, Position - Start);
	}
	// After the one blank that ends the word before it.
	FString Rest()
	{
		// Steps over exactly one blank: after "text", two blanks and "a", the typed text is a
		// blank and "a".
		if (Position < Line.Len()) ++Position;
		return Line.Mid(Position);
	}
	bool AtEnd()
	{
		SkipBlanks();
		return Position >= Line.Len();
	}

private:
	const FString& Line;
	int32 Position = 0;

	void SkipBlanks()
	{
		while (Position < Line.Len() && (Line[Position] == TEXT(' ') || Line[Position] == TEXT('\t'))) ++Position;
	}
};

bool ReadNumber(const FString& Word, double& Out)
{
	// A NaN time would never compare as due and would hold back the events below it.
	return !Word.IsEmpty() && LexTryParseString(Out, *Word) && std::isfinite(Out);
}

bool ReadPosition(FWords& Words, FVector2D& Out)
{
	double X = 0;
	double Y = 0;
	// X is read before Y because || evaluates from left to right. Out changes only when both read.
	if (!ReadNumber(Words.Next(), X) || !ReadNumber(Words.Next(), Y)) return false;
	Out = FVector2D(X, Y);
	return true;
}

bool IsKeyboardKey(const FKey& Key)
{
	// Buttons, axes and the wheel are refused here because mouse input has its own event words.
	return Key.IsValid() && !Key.IsMouseButton() && !Key.IsAxis() && Key != EKeys::MouseScrollUp && Key != EKeys::MouseScrollDown;
}

// \n, \t and \\; false for any other escape.
bool Unescape(const FString& Written, FString& Out)
{
	for (int32 Index = 0; Index < Written.Len(); ++Index)
	{
		const TCHAR C = Written[Index];
		if (C != TEXT('\\'))
		{
			Out.AppendChar(C);
			continue;
		}
		// Taking the escaped character advances Index, so a doubled backslash followed by n reads
		// as a backslash and an n, not a line break. A lone backslash at the end yields 0, which
		// matches no escape and is refused.
		const TCHAR Escaped = Index + 1 < Written.Len() ? Written[++Index] : TCHAR(0);
		if (Escaped == TEXT('n'))
			Out.AppendChar(TEXT('\n'));
		else if (Escaped == TEXT('t'))
			Out.AppendChar(TEXT('\t'));
		else if (Escaped == TEXT('\\'))
			Out.AppendChar(TEXT('\\'));
		else
			return false;
	}
	return true;
}

// Empty when the line reads; else why not.
const TCHAR* ParseLine(const FString& Line, FScriptedInputEvent& Out)
{
	FWords Words(Line);
	const FString When = Words.Next();
	double Time = 0;
	if (!ReadNumber(Words.Next(), Time) || Time < 0) return TEXT("time");
	if (When.Equals(TEXT("frame"), ESearchCase::CaseSensitive))
	{
		// 10.5 is no frame number. The upper bound is the largest int32 and must be checked before
		// the cast, since converting a double outside the range is undefined.
		if (Time != std::floor(Time) || Time > 2147483647.0) return TEXT("time");
		Out.Frame = int32(Time);
	}
	else if (When.Equals(TEXT("seconds"), ESearchCase::CaseSensitive))
	{
		Out.bAtFrame = false;
		Out.Seconds = Time;
	}
	else
		return TEXT("time");

	const FString Kind = Words.Next();
	if (Kind.Equals(TEXT("text"), ESearchCase::CaseSensitive))
	{
		Out.Kind = EKind::Text;
		// Returns without the check for trailing words, because the whole rest of the line belongs
		// to the text.
		return Unescape(Words.Rest(), Out.Text) && !Out.Text.IsEmpty() ? TEXT("") : TEXT("text");
	}
	if (Kind.Equals(TEXT("keydown"), ESearchCase::CaseSensitive) || Kind.Equals(TEXT("keyup"), ESearchCase::CaseSensitive))
	{
		Out.Kind = Kind.Equals(TEXT("keydown"), ESearchCase::CaseSensitive) ? EKind::KeyDown : EKind::KeyUp;
		Out.Key = FKey(Words.Next());
		if (!IsKeyboardKey(Out.Key)) return TEXT("key");
	}
	else if (Kind.Equals(TEXT("buttondown"), ESearchCase::CaseSensitive)
		|| Kind.Equals(TEXT("buttonup"), ESearchCase::CaseSensitive))
	{
		Out.Kind = Kind.Equals(TEXT("buttondown"), ESearchCase::CaseSensitive) ? EKind::ButtonDown : EKind::ButtonUp;
		Out.Key = FKey(Words.Next());
		if (!Out.Key.IsMouseButton()) return TEXT("button");
		if (!ReadPosition(Words, Out.Position)) return TEXT("position");
	}
	else if (Kind.Equals(TEXT("move"), ESearchCase::CaseSensitive))
	{
		Out.Kind = EKind::Move;
		if (!ReadPosition(Words, Out.Position)) return TEXT("position");
	}
	else if (Kind.Equals(TEXT("wheel"), ESearchCase::CaseSensitive))
	{
		Out.Kind = EKind::Wheel;
		double Delta = 0;
		// At most 1000 steps in either direction.
		if (!ReadNumber(Words.Next(), Delta) || std::abs(Delta) > 1000) return TEXT("wheel");
		Out.WheelDelta = float(Delta);
		if (!ReadPosition(Words, Out.Position)) return TEXT("position");
	}
	else
		return TEXT("event");
	// A surplus word refuses the line: "frame 10 keydown Enter now" gives "trailing".
	return Words.AtEnd() ? TEXT("") : TEXT("trailing");
}
} // namespace

bool FScriptedInput::Load(const FString& Path)
{
	// Cleared before the path is looked at, so an empty path or an unreadable file leaves no
	// events from an earlier script.
	Events.Reset();
	Next = 0;
	if (Path.IsEmpty()) return true;
	FString Script;
	if (!FFileHelper::LoadFileToString(Script, *Path))
	{
		UE_LOG(LogTemp, Error, TEXT("VELMORA_INPUT_FILE_UNREADABLE file=%s"), SafeLogText(Path));
		return false;
	}
	Events = Parse(Script, Path);
	UE_LOG(LogTemp, Display, TEXT("VELMORA_INPUT_SCRIPT file=%s events=%d"), SafeLogText(Path), Events.Num());
	return true;
}

TArray<FScriptedInputEvent> FScriptedInput::Parse(const FString& Script, const FString& Source)
{
	TArray<FScriptedInputEvent> Parsed;
	TArray<FString> Lines;
	// Empty lines are kept so that Index + 1 is the line number in the file.
	Script.ParseIntoArray(Lines, TEXT("\n"), false);
	for (int32 Index = 0; Index < Lines.Num(); ++Index)
	{
		FString Line = Lines[Index];
		// With Windows line ends the carriage return would otherwise become part of a typed text.
		if (Line.EndsWith(TEXT("\r"))) Line = Line.LeftChop(1);
		const FString Trimmed = Line.TrimStartAndEnd();
		if (Trimmed.IsEmpty() || Trimmed.StartsWith(TEXT("#"))) continue;
		FScriptedInputEvent Event;
		// Only the start is trimmed, since blanks at the end may belong to a typed text.
		const TCHAR* Refused = ParseLine(Line.TrimStart(), Event);
		// An empty reason means success. On a refusal Event may be half filled and is dropped.
		if (*Refused)
		{
			UE_LOG(LogTemp, Warning, TEXT("VELMORA_INPUT_LINE_REFUSED file=%s line=%d reason=%s text=%s"), SafeLogText(Source),
				Index + 1, Refused, SafeLogText(Trimmed));
			continue;
		}
		Parsed.Add(Event);
	}
	return Parsed;
}

int32 FScriptedInput::QueueDue(int32 Frame, double Seconds, FSlateApplication& Application)
{
	int32 Queued = 0;
	for (; Next < Events.Num(); ++Next, ++Queued)
	{
		const FScriptedInputEvent& Event = Events[Next];
		// Compared with >= because an event can be held up past its time. If "frame 10" stands
		// below "seconds 2.5", frame 10 at 1.0 seconds queues neither, and the first call at 2.5
		// seconds or later queues both, in file order.
		const bool bDue = Event.bAtFrame ? Frame >= Event.Frame : Seconds >= Event.Seconds;
		if (!bDue) break;
		switch (Event.Kind)
		{
		case EKind::KeyDown: Application.QueueKeyEvent(Event.Key, ESlateInputEvent::Pressed); break;
		case EKind::KeyUp: Application.QueueKeyEvent(Event.Key, ESlateInputEvent::Released); break;
		case EKind::Text:
			for (int32 Index = 0; Index < Event.Text.Len(); ++Index) Application.QueueCharacterEvent(Event.Text[Index]);
			break;
		case EKind::Move: Application.QueueMouseMoveEvent(Event.Position); break;
		case EKind::ButtonDown: Application.QueueMouseButtonEvent(Event.Key, ESlateInputEvent::Pressed, Event.Position); break;
		case EKind::ButtonUp: Application.QueueMouseButtonEvent(Event.Key, ESlateInputEvent::Released, Event.Position); break;
		case EKind::Wheel: Application.QueueMouseWheelEvent(Event.WheelDelta, Event.Position); break;
		}
	}
	// Counts events, not characters: a text of five letters adds one.
	return Queued;
}
