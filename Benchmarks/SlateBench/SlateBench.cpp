// The widget step of one frame (desired sizes, tick, arrangement, paint into
// the draw list) over a panel as the game's long lists are: a scroll box in a
// 600-unit column holding 2,000 bordered rows of automatically wrapped text,
// in a 1280 x 720 viewport. The first frame measures and wraps every text;
// an unchanged frame finds every layout in its cache. Figures are
// microseconds per frame. LongText wraps one text of growing length (as a
// player or the server might send) and fits its cost to the length: it must
// stay linear.

#include "Slate/Application/SlateApplication.h"
#include "Slate/Fonts/TextLayout.h"
#include "Slate/Styling/CoreStyle.h"
#include "Slate/Widgets/Border.h"
#include "Slate/Widgets/Box.h"
#include "Slate/Widgets/BoxPanel.h"
#include "Slate/Widgets/GameViewport.h"
#include "Slate/Widgets/Overlay.h"
#include "Slate/Widgets/ScrollBox.h"
#include "Slate/Widgets/TextBlock.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr int32 Rows = 2000;

const TCHAR* const Words[]
	= {TEXT("Schwert"), TEXT("des"), TEXT("Nordens"), TEXT("mit"), TEXT("Stärke"), TEXT("+12"), TEXT("und"), TEXT("kritischer"),
		TEXT("Chance"), TEXT("·"), TEXT("Zweihand"), TEXT("Rang"), TEXT("3"), TEXT("Gold"), TEXT("verkaufen"), TEXT("Truhe")};

// About 120 characters, different for every row.
FString RowText(int32 Row)
{
	FString Text = FString::Printf(TEXT("%d. "), Row + 1);
	for (int32 Word = 0; Text.Len() < 120; ++Word)
	{
		Text += Words[(Row * 7 + Word * 3) % (sizeof(Words) / sizeof(Words[0]))];
		Text += TEXT(" ");
	}
	return Text;
}

TSharedRef<SWidget> MakePanel()
{
	const TSharedRef<SVerticalBox> List = SNew(SVerticalBox);
	for (int32 Row = 0; Row < Rows; ++Row)
	{
		List->AddSlot().AutoHeight().Padding(
			4, 2)[SNew(SBorder)
					  .BorderImage(FCoreStyle::Get().GetBrush(TEXT("WhiteBrush")))
					  .BorderBackgroundColor(FLinearColor(0.045f, 0.075f, 0.065f, 1.0f))
					  .Padding(10)[SNew(STextBlock)
									   .Text(RowText(Row))
									   .Font(FCoreStyle::GetDefaultFontStyle(TEXT("Regular"), 14))
									   .AutoWrapText(true)]];
	}
	return SNew(SOverlay)
		+ SOverlay::Slot()
			  .HAlign(HAlign_Right)
			  .Padding(0, 120, 0, 120)[SNew(SBox).WidthOverride(600)[SNew(SScrollBox) + SScrollBox::Slot()[List]]];
}

TSharedRef<SGameViewport> MakeViewport()
{
	FSlateApplication::Shutdown();
	const TSharedRef<SGameViewport> Viewport = MakeShared<SGameViewport>();
	FSlateApplication::Get().SetGameViewport(Viewport.ToSharedPtr());
	return Viewport;
}

void Elements(benchmark::State& State)
{
	State.counters["elements"] = double(FSlateApplication::Get().GetDrawElements().GetElements().Num());
}

void FirstFrame(benchmark::State& State)
{
	const TSharedRef<SGameViewport> Viewport = MakeViewport();
	for (auto _ : State)
	{
		State.PauseTiming();
		Viewport->RemoveAllOverlayWidgets();
		Viewport->AddOverlayWidget(MakePanel());
		State.ResumeTiming();
		FSlateApplication::Get().Tick(1.0f / 60);
	}
	Elements(State);
	FSlateApplication::Shutdown();
}
BENCHMARK(FirstFrame)->Unit(benchmark::kMicrosecond);

void UnchangedFrame(benchmark::State& State)
{
	const TSharedRef<SGameViewport> Viewport = MakeViewport();
	Viewport->AddOverlayWidget(MakePanel());
	FSlateApplication::Get().Tick(1.0f / 60);
	for (auto _ : State) FSlateApplication::Get().Tick(1.0f / 60);
	Elements(State);
	FSlateApplication::Shutdown();
}
BENCHMARK(UnchangedFrame)->Unit(benchmark::kMicrosecond);
void LongText(benchmark::State& State)
{
	FString Text;
	for (int32 Row = 0; Text.Len() < State.range(0); ++Row) Text += RowText(Row);
	Text = Text.Left(int32(State.range(0)));
	const FSlateFontInfo Font = FCoreStyle::GetDefaultFontStyle(TEXT("Regular"), 14);
	for (auto _ : State)
	{
		const FTextLayout Layout = FTextLayout::Make(Text, Font, 572);
		benchmark::DoNotOptimize(Layout.Size);
	}
	State.SetComplexityN(State.range(0));
}
BENCHMARK(LongText)->RangeMultiplier(8)->Range(1 << 10, 1 << 19)->Unit(benchmark::kMicrosecond)->Complexity(benchmark::oN);
} // namespace

BENCHMARK_MAIN();
