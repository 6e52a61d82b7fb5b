/*
 * Tests drag and drop between two tiles, from the press that asks for drag detection to the drop
 * or the cancelled end. Most tests send pointer events through the application and read a log
 * shared by the tiles and the drag operation, so the order of callbacks can be checked as a whole.
 * Others call a tile's handlers directly to look at a single reply. The clock is faked during each
 * test so that separate presses are not taken for double clicks.
 */
#include "PointerTestWidgets.h"
#include "SlateTestKit.h"
#include "TestWidgets.h"

#include "Core/HAL/PlatformTime.h"
#include "Slate/Widgets/BoxPanel.h"

namespace
{
// Two tiles side by side at the top left: the bag's sword (0..100) and an empty target (100..200).
class FDragDropTest : public FSlateTest
{
protected:
	TSharedPtr<STestTile> Source;
	TSharedPtr<STestTile> Target;
	// Kept so that a test can take the source tile out of the tree in the middle of a drag.
	TSharedPtr<SHorizontalBox> Row;

	void SetUp() override
	{
		FSlateTest::SetUp();
		// Presses a second apart: none makes a double click.
		FPlatformTime::SetFakeSeconds(100);
		// Input that the widgets leave alone reaches the game, so its log reveals a press or
		// release that slipped past a drag.
		App().SetInputRoutingMode(EInputRoutingMode::GameAndUI);
		Source = MakeShared<STestTile>(TEXT("Beutel"), TEXT("Schwert"), Log).ToSharedPtr();
		Target = MakeShared<STestTile>(TEXT("Ziel"), TEXT(""), Log).ToSharedPtr();
		Row = SNew(SHorizontalBox) + SHorizontalBox::Slot().AutoWidth()[Source.ToSharedRef()]
			+ SHorizontalBox::Slot().AutoWidth()[Target.ToSharedRef()];
		// The automatic height keeps the row as low as its tiles, so a point such as (400, 300)
		// lies on neither of them.
		FSlateTestKit::LayOut(
			*Viewport, SNew(SVerticalBox) + SVerticalBox::Slot().AutoHeight()[Row.ToSharedRef()], FVector2D(640, 480));
	}

	void TearDown() override
	{
		// The fake clock is global; left in place it would stand still for later tests.
		FPlatformTime::UseRealClock();
		FSlateTest::TearDown();
	}

	// Moves the clock on before the event, so a press and its release also lie a second apart.
	static void Button(ESlateInputEvent Event, const FVector2D& At)
	{
		FPlatformTime::AdvanceFakeSeconds(1);
		App().QueueMouseButtonEvent(EKeys::LeftMouseButton, Event, At);
		App().PumpEvents();
	}
	static void Move(const FVector2D& To)
	{
		App().QueueMouseMoveEvent(To);
		App().PumpEvents();
	}
	// Leaves a drag of the source tile under way at (60, 25). The first move is about 2.2 units
	// from the press and must not start a drag yet; the second is about 40 away and must. Both
	// points are still over the source.
	void StartDrag()
	{
		Button(ESlateInputEvent::Pressed, FVector2D(20, 20));
		Move(FVector2D(22, 21));
		ASSERT_FALSE(App().IsDragDropping());
		Move(FVector2D(60, 25));
		ASSERT_TRUE(App().IsDragDropping());
	}
};
} // namespace

TEST_F(FDragDropTest, APressAsksForDragDetectionOnTheTileWithTheLeftButton)
{
	const FPointerEvent Press(FVector2D(10, 10), FVector2D(10, 10), {}, EKeys::LeftMouseButton, 0, FModifierKeysState());
	// Called directly, so the reply can be read before the application acts on it.
	const FReply Reply = Source->OnMouseButtonDown(Source->GetCachedGeometry(), Press);
	EXPECT_TRUE(Reply.IsEventHandled());
	// The reply names the widget to watch and the button that must stay down. The right press
	// further down asks for no detection.
	EXPECT_EQ(Reply.GetDetectDragRequest(), StaticCastSharedPtr<SWidget>(Source));
	EXPECT_EQ(Reply.GetDetectDragRequestButton(), EKeys::LeftMouseButton);
	const FPointerEvent RightPress(FVector2D(10, 10), FVector2D(10, 10), {}, EKeys::RightMouseButton, 0, FModifierKeysState());
	EXPECT_FALSE(Source->OnMouseButtonDown(Source->GetCachedGeometry(), RightPress).GetDetectDragRequest().IsValid());

	// Detection returns the operation inside the reply; the application would begin the drag from
	// there.
	const FReply Detected = Source->OnDragDetected(Source->GetCachedGeometry(), Press);
	const TSharedPtr<FDragDropOperation> Operation = Detected.GetDragDropContent();
	ASSERT_TRUE(Operation.IsValid());
	EXPECT_TRUE(Operation->IsOfType<FTestItemDrag>());
	// The type check compares exact types and does not follow inheritance: FTestItemDrag does not
	// pass for its base, while FOtherDrag answers to the base type's id.
	EXPECT_FALSE(Operation->IsOfType<FDragDropOperation>());
	EXPECT_TRUE(MakeShared<FOtherDrag>()->IsOfType<FDragDropOperation>());
	EXPECT_TRUE(Operation->GetTypeIdString().Equals(TEXT("FTestItemDrag"), ESearchCase::CaseSensitive));
}

TEST_F(FDragDropTest, ADragFromTileToTileDeliversTheOperation)
{
	StartDrag();
	// The decorator follows the pointer.
	FSlateTestKit::Frame();
	TArray<FSlateDrawElement> Decorator = FSlateTestKit::TextElements(TEXT("Ziehe Schwert"));
	ASSERT_EQ(Decorator.Num(), 1);
	// The text begins to the right of the pointer at x 60. After the move to 150 it must begin
	// beyond 150, which shows that it follows.
	EXPECT_GT(Decorator[0].Position.X, 60);
	EXPECT_LT(Decorator[0].Position.X, 100);
	Move(FVector2D(150, 25));
	FSlateTestKit::Frame();
	Decorator = FSlateTestKit::TextElements(TEXT("Ziehe Schwert"));
	ASSERT_EQ(Decorator.Num(), 1);
	EXPECT_GT(Decorator[0].Position.X, 150);

	Button(ESlateInputEvent::Released, FVector2D(150, 25));
	EXPECT_FALSE(App().IsDragDropping());
	// The source sees Enter and Leave of its own drag, since the drag began above it. The target
	// gets the drop before its Leave, and the operation's end comes last, once it is known whether
	// the drop was accepted.
	EXPECT_EQ(Log,
		(TArray<FString>{TEXT("Beutel:Down"), TEXT("Beutel:DragDetected"), TEXT("Beutel:Enter"), TEXT("Beutel:Leave"),
			TEXT("Ziel:Enter"), TEXT("Ziel:Drop Schwert"), TEXT("Ziel:Leave"), TEXT("Ende angenommen")}));
	// Neither the drag nor the drop were clicks for the game.
	EXPECT_FALSE(GameLog().ContainsByPredicate([](const FString& Line) { return !Line.StartsWith(TEXT("MouseMove")); }));
	// The decorator goes with the next frame after the drag has ended.
	FSlateTestKit::Frame();
	EXPECT_TRUE(FSlateTestKit::TextElements(TEXT("Ziehe Schwert")).IsEmpty());
}

TEST_F(FDragDropTest, AReleaseOutsideEscapeOrTheSourceGoingAwayCancels)
{
	StartDrag();
	// No tile lies here, so nothing takes the operation and it ends as cancelled.
	Button(ESlateInputEvent::Released, FVector2D(400, 300));
	EXPECT_FALSE(App().IsDragDropping());
	EXPECT_EQ(Log.Last(), TEXT("Ende abgebrochen"));
	EXPECT_FALSE(Log.Contains(TEXT("Ziel:Drop Schwert")));

	// Cleared before each further drag, so the checks on the last and on missing entries speak of
	// that drag alone.
	Log.Reset();
	StartDrag();
	App().QueueKeyEvent(EKeys::Escape, ESlateInputEvent::Pressed);
	App().PumpEvents();
	EXPECT_FALSE(App().IsDragDropping());
	EXPECT_EQ(Log.Last(), TEXT("Ende abgebrochen"));
	// Escape ended the drag and went no further; the release after it is the game's no more.
	Button(ESlateInputEvent::Released, FVector2D(150, 25));
	EXPECT_FALSE(Log.Contains(TEXT("Ziel:Drop Schwert")));
	EXPECT_FALSE(GameLog().ContainsByPredicate([](const FString& Line) { return !Line.StartsWith(TEXT("MouseMove")); }));

	Log.Reset();
	StartDrag();
	// The cancel happens within this call: no event is pumped and no frame is run before the
	// checks.
	Row->RemoveSlot(Source.ToSharedRef());
	EXPECT_FALSE(App().IsDragDropping());
	EXPECT_EQ(Log.Last(), TEXT("Ende abgebrochen"));
}

TEST_F(FDragDropTest, ATileTakesOnlyOperationsOfItsType)
{
	const FPointerEvent At(FVector2D(150, 25), FVector2D(150, 25), {}, EKeys::LeftMouseButton, 0, FModifierKeysState());
	// An operation of another type and a missing one are both left unhandled, so a tile must check
	// the content before using it.
	EXPECT_FALSE(Target->OnDrop(Target->GetCachedGeometry(), FDragDropEvent(At, MakeShared<FOtherDrag>())).IsEventHandled());
	EXPECT_FALSE(Target->OnDrop(Target->GetCachedGeometry(), FDragDropEvent(At, nullptr)).IsEventHandled());
	EXPECT_TRUE(
		Target->OnDrop(Target->GetCachedGeometry(), FDragDropEvent(At, FTestItemDrag::Make(TEXT("Stab"), Log))).IsEventHandled());
}
