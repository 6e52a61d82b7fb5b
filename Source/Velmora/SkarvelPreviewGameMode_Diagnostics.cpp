/*
 * Writes pointer and input readings to the log while input diagnostics are on, and can run a timed
 * pointer self-test that ends the program. Tick calls it each frame before handling input and
 * stops the frame when it returns false. The self-test starts once, its end is checked on every
 * later frame, and the readings follow at their own slower pace.
 */
#include "Core/HAL/PlatformMisc.h"
#include "Core/HAL/PlatformTime.h"
#include "Core/Log.h"
#include "Core/Misc/CommandLine.h"
#include "Core/Misc/Parse.h"
#include "Engine/GameFramework/PlayerController.h"
#include "Engine/GameViewportClient.h"
#include "Engine/World.h"
#include "SkarvelMacPointer.h"
#include "SkarvelPreviewGameMode.h"
#include "SkarvelServerConnection.h"
#include "Slate/Application/SlateApplication.h"
#include "Slate/Widgets/GameViewport.h"

namespace
{
constexpr double SelfTestSeconds = 3.0;
constexpr double InputLinesSeconds = 2.0;

TSharedPtr<SGameViewport> ViewportWidget(const UWorld* World)
{
	// Each link may be missing, for instance without a viewport; callers then get null and must
	// check it.
	const UGameViewportClient* Viewport = World ? World->GetGameViewport() : nullptr;
	return Viewport ? Viewport->GetGameViewportWidget() : nullptr;
}
} // namespace

bool ASkarvelPreviewGameMode::RunInputDiagnostics(APlayerController* Controller, float DeltaSeconds)
{
	if (!bInputDiagnostics)
	{
		return true;
	}
	const TSharedPtr<SGameViewport> Widget = ViewportWidget(GetWorld());
	if (FParse::Param(FCommandLine::Get(), TEXT("SkarvelPointerSelfTest")) && !bPointerSelfTestStarted)
	{
		// The command line stays the same for the whole run, so this flag keeps the test from
		// starting again each frame.
		bPointerSelfTestStarted = true;
		FVector2D Expected = FVector2D::ZeroVector;
		if (Widget)
		{
			const FGeometry& Geometry = Widget->GetCachedGeometry();
			// The expected spot lies 42% across and 58% down the widget: (420, 290) in one of 1000
			// by 500, then converted to absolute coordinates. Without a widget it stays at zero.
			Expected = Geometry.LocalToAbsolute(Geometry.GetLocalSize() * FVector2D(0.42, 0.58));
		}
		StartSkarvelMacPointerSelfTest(Expected);
		UE_LOG(LogTemp, Display, TEXT("SKARVEL_POINTER_SELFTEST_REQUESTED expected=%.0f,%.0f"), Expected.X, Expected.Y);
		PointerSelfTestEndsAt = FPlatformTime::Seconds() + SelfTestSeconds;
	}
	// Checked before the log interval below, so the test's end does not wait for the next log
	// line.
	if (bPointerSelfTestStarted && FPlatformTime::Seconds() >= PointerSelfTestEndsAt)
	{
		UE_LOG(LogTemp, Display, TEXT("SKARVEL_POINTER_SELFTEST_FINISHED"));
		FPlatformMisc::RequestExit(false);
		return false;
	}
	if (FPlatformTime::Seconds() < NextInputStateLogAt)
	{
		return true;
	}
	float MouseX = 0;
	float MouseY = 0;
	const bool bMouse = Controller->GetMousePosition(MouseX, MouseY);
	int32 Width = 0;
	int32 Height = 0;
	Controller->GetViewportSize(Width, Height);
	const bool bSlate = FSlateApplication::IsInitialized();
	// Slate may only be asked once it is initialised; otherwise the cursor is logged from zero.
	const FVector2D Cursor = bSlate ? FSlateApplication::Get().GetCursorPos() : FVector2D::ZeroVector;
	const FGeometry Geometry = Widget ? Widget->GetCachedGeometry() : FGeometry();
	const FVector2D Local = Geometry.AbsoluteToLocal(Cursor);
	const bool bFocus = bSlate && Widget && FSlateApplication::Get().GetKeyboardFocusedWidget() == Widget;
	// No platform application reports an attached mouse here.
	const int32 Attached = 0;
	UE_LOG(LogTemp, Display,
		TEXT("SKARVEL_POINTER_GEOMETRY attached=%d absolute=%.1f,%.1f local=%.1f,%.1f size=%.1f,%.1f focus=%d"), Attached,
		Cursor.X, Cursor.Y, Local.X, Local.Y, Geometry.GetLocalSize().X, Geometry.GetLocalSize().Y, bFocus ? 1 : 0);
	// Tick has already made sure that the connection exists.
	const FVector& Self = Connection->SelfPosition;
	// The position is printed in server metres, with the axes swapped as in the commands, so it
	// can be compared with them directly.
	UE_LOG(LogTemp, Display, TEXT("SKARVEL_INPUT_STATE mouse=%d:%.1f,%.1f viewport=%d,%d down=%d frame_ms=%.1f pos=%.2f,%.2f"),
		bMouse ? 1 : 0, MouseX, MouseY, Width, Height, Controller->IsInputKeyDown(EKeys::LeftMouseButton) ? 1 : 0,
		1000.0 * DeltaSeconds, Self.Y / 100.0, -Self.X / 100.0);
	NextInputStateLogAt = FPlatformTime::Seconds() + InputLinesSeconds;
	return true;
}
