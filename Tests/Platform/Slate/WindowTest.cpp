/*
 * Drives a window on a headless native window and checks that the application, the window's cached
 * geometry and the native call log agree. The test starts with no active window, adds two, changes
 * the mode, place and size of the first, then compares the calls recorded on the way. It ends with
 * the work area and the removal of the window.
 */
#include "ExactText.h"
#include "TestWidgets.h"

#include "Slate/Widgets/Window.h"

TEST_F(FSlateTest, TheActiveWindowRecordsModePlaceAndSize)
{
	EXPECT_FALSE(App().GetActiveTopLevelWindow().IsValid());
	const FSlateRect Display(0, 0, 1280, 800);
	const TSharedRef<FHeadlessWindow> Native = MakeShared<FHeadlessWindow>(FSlateRect(100, 50, 1100, 650), Display);
	const TSharedRef<SWindow> Window = SNew(SWindow, Native);
	App().AddWindow(Window);
	// A second window must not take over: the first one added stays active.
	App().AddWindow(SNew(SWindow, MakeShared<FHeadlessWindow>(Display, Display)));
	ASSERT_EQ(App().GetActiveTopLevelWindow(), Window.ToSharedPtr());
	EXPECT_EQ(Window->GetNativeWindow()->GetWindowMode(), EWindowMode::Windowed);
	EXPECT_EQ(Window->GetCachedGeometry().LocalToAbsolute(FVector2D(0, 0)), FVector2D(100, 50));
	// The rectangle runs from 100,50 to 1100,650, so the size is 1100 - 100 by 650 - 50.
	EXPECT_EQ(Window->GetCachedGeometry().GetLocalSize(), FVector2D(1000, 600));

	Window->SetWindowMode(EWindowMode::Fullscreen);
	EXPECT_EQ(Window->GetWindowMode(), EWindowMode::Fullscreen);
	EXPECT_EQ(Window->GetCachedGeometry().GetLocalSize(), FVector2D(1280, 800));
	Window->SetWindowMode(EWindowMode::Windowed);
	Window->MoveWindowTo(FVector2D(0, 0));
	Window->Resize(FVector2D(853, 533));
	EXPECT_EQ(Window->GetPositionInScreen(), FVector2D(0, 0));
	EXPECT_EQ(Window->GetCachedGeometry().GetLocalSize(), FVector2D(853, 533));

	const TArray<FString> Expected{
		TEXT("SetWindowMode Fullscreen"), TEXT("SetWindowMode Windowed"), TEXT("MoveWindowTo 0,0"), TEXT("Resize 853x533")};
	// An assertion, since the loop below indexes both arrays up to Expected.Num().
	ASSERT_EQ(Native->GetCalls().Num(), Expected.Num());
	for (int32 Index = 0; Index < Expected.Num(); ++Index) EXPECT_TEXT_EQ(Native->GetCalls()[Index], Expected[Index]);

	// Headless, the work area is the view's unless one is set.
	Viewport->SetViewportSize(FVector2D(1024, 768));
	EXPECT_EQ(App().GetWorkArea(FSlateRect()).GetSize(), FVector2D(1024, 768));
	App().SetDisplayWorkArea(FSlateRect(0, 25, 2560, 1440));
	EXPECT_EQ(App().GetWorkArea(FSlateRect()).Top, 25);
	App().RemoveWindow(Window);
	EXPECT_NE(App().GetActiveTopLevelWindow(), Window.ToSharedPtr());
}
