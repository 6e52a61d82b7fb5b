#pragma once
// Stand-in for the engine's native window: the operating-system window under
// a top-level widget window, its mode, place and size in desktop pixels.

#include "Core/Array.h"
#include "Core/String.h"
#include "Slate/Layout/SlateRect.h"

namespace EWindowMode
{
enum Type : uint8
{
	Fullscreen,
	WindowedFullscreen,
	Windowed,
};
}

class FGenericWindow
{
public:
	virtual ~FGenericWindow() = default;

	virtual EWindowMode::Type GetWindowMode() const = 0;
	virtual void SetWindowMode(EWindowMode::Type Mode) = 0;
	// The window's area in desktop pixels.
	virtual FSlateRect GetRect() const = 0;
	virtual void MoveWindowTo(int32 X, int32 Y) = 0;
	virtual void Resize(int32 Width, int32 Height) = 0;
};

// The window of a run without a display: it keeps what it is told and
// records every call ("SetWindowMode Fullscreen", "MoveWindowTo 0,0",
// "Resize 853x533"). Full-screen modes cover the display; going back to
// windowed mode restores the last windowed area.
class FHeadlessWindow final : public FGenericWindow
{
public:
	FHeadlessWindow(const FSlateRect& InWindowedRect, const FSlateRect& InDisplay)
		: WindowedRect(InWindowedRect), Display(InDisplay)
	{
	}

	EWindowMode::Type GetWindowMode() const override { return Mode; }
	void SetWindowMode(EWindowMode::Type InMode) override
	{
		Calls.Add(FString(TEXT("SetWindowMode ")) + ModeName(InMode));
		Mode = InMode;
	}
	FSlateRect GetRect() const override { return Mode == EWindowMode::Windowed ? WindowedRect : Display; }
	void MoveWindowTo(int32 X, int32 Y) override
	{
		Calls.Add(FString::Printf(TEXT("MoveWindowTo %d,%d"), X, Y));
		WindowedRect = FSlateRect::FromPointAndExtent(FVector2D(X, Y), WindowedRect.GetSize());
	}
	void Resize(int32 Width, int32 Height) override
	{
		Calls.Add(FString::Printf(TEXT("Resize %dx%d"), Width, Height));
		WindowedRect = FSlateRect::FromPointAndExtent(WindowedRect.GetTopLeft(), FVector2D(Width, Height));
	}

	const TArray<FString>& GetCalls() const { return Calls; }

	static const TCHAR* ModeName(EWindowMode::Type InMode)
	{
		switch (InMode)
		{
		case EWindowMode::Fullscreen: return TEXT("Fullscreen");
		case EWindowMode::WindowedFullscreen: return TEXT("WindowedFullscreen");
		default: return TEXT("Windowed");
		}
	}

private:
	EWindowMode::Type Mode = EWindowMode::Windowed;
	FSlateRect WindowedRect;
	FSlateRect Display;
	TArray<FString> Calls;
};
