// The pointer: picks within 64 px, clicks on the ground, Tab, and the parts
// of the screen that are no world.

#include "ControlLoopTestWorld.h"

#include <cmath>

namespace
{
// Two living enemies mirrored left and right of the hero's column, and a dead one between them
// that Tab must pass over.
const std::string TwoEnemies = R"([{"id":"e1","pos":[3,4]},{"id":"e2","pos":[-3,4]},{"id":"tot","pos":[0,2],"dead":true}])";
} // namespace

TEST_F(FControlLoopTest, AClickWithin63PixelsAttacksTheEnemyAnd64FallsThroughToTheGround)
{
	SetState(0, 0, TwoEnemies);
	Step();
	const FVector2D Enemy = ScreenOfEnemy(3, 4);
	Click(Enemy.X + 63.0, Enemy.Y);
	EXPECT_TRUE(GameMode->SelectedTarget.Id == TEXT("e1"));
	// The engine reports the pointer in single precision: the first float at least 64 px away.
	float Away = float(Enemy.X + 64.0);
	// Rounding to float can land just below the limit: between 512 and 1024 neighbouring floats
	// lie about 0.00006 apart, so the distance could come out as 63.99997. Each pass moves up by
	// one float until the distance is at least 64.
	while (double(Away) - Enemy.X < 64.0)
	{
		Away = std::nextafter(Away, Away + 1.0f);
	}
	Click(Away, float(Enemy.Y));
	EXPECT_TRUE(GameMode->SelectedTarget.Id.IsEmpty()) << "a click elsewhere clears the selection";
	const std::vector<FJson> Sent = Commands();
	ASSERT_EQ(Sent.size(), 2u) << FJson(Sent).dump();
	EXPECT_EQ(Sent[0]["kind"], "basic");
	EXPECT_EQ(Sent[0]["data"]["target"], "e1");
	EXPECT_EQ(Sent[0]["data"]["point"], FJson::array({3, 4}));
	EXPECT_EQ(Sent[1]["kind"], "move");
	EXPECT_FALSE(Sent[1]["data"].contains("target"));
}

TEST_F(FControlLoopTest, HoldingTheButtonRepeatsEveryPointOneFiveSecondsButNotWhileADirectionKeyIsHeld)
{
	PointerAt(640, 400);
	Press(EKeys::A);
	App().QueueMouseButtonEvent(EKeys::LeftMouseButton, ESlateInputEvent::Pressed, FVector2D(640, 400));
	Step();
	Release(EKeys::A);
	// With the frame above, the button is held for 20 frames. The last of them comes 19/60, or
	// about 0.317 s, after the press: late enough for the repeat at 0.30 s, too early for one at
	// 0.45 s.
	for (int32 Index = 0; Index < 19; ++Index)
	{
		Step();
	}
	App().QueueMouseButtonEvent(EKeys::LeftMouseButton, ESlateInputEvent::Released, FVector2D(640, 400));
	Step();
	std::vector<FJson> Sent = Commands();
	// A alone sends its own moves (at 0 s); the click with A held sends nothing
	// but delays the held repeat to 0.15 and 0.30 s.
	int32 GroundMoves = 0;
	for (const FJson& Command : Sent)
	{
		const FJson& Point = Command["data"]["point"];
		// The hero stands at the origin, so A's own move goes 250 cm sideways to a first
		// coordinate of -2.5. A point with any other first coordinate comes from the held button.
		GroundMoves += std::fabs(Point[0].get<double>() + 2.5) > 1e-6 ? 1 : 0;
	}
	EXPECT_EQ(GroundMoves, 2) << FJson(Sent).dump();
}

TEST_F(FControlLoopTest, TabCyclesTheLivingEnemiesAndShiftGoesBack)
{
	SetState(0, 0, TwoEnemies);
	PointerAt(640, 400);
	// Each call takes two frames, one with the key down and one with it up, so that the next call
	// counts as a new press.
	const auto Tab = [this](bool bShift) {
		if (bShift)
		{
			Press(EKeys::LeftShift);
		}
		Press(EKeys::Tab);
		Step();
		Release(EKeys::Tab);
		Release(EKeys::LeftShift);
		Step();
		return GameMode->SelectedTarget.Id;
	};
	EXPECT_TRUE(Tab(false) == TEXT("e1"));
	EXPECT_TRUE(Tab(false) == TEXT("e2"));
	EXPECT_TRUE(Tab(false) == TEXT("e1")) << "the dead enemy is skipped";
	// Going back from the first living enemy wraps round to the last.
	EXPECT_TRUE(Tab(true) == TEXT("e2"));
	SetState(0, 0, R"([{"id":"tot","pos":[0,2],"dead":true}])");
	GameMode->SelectedTarget.Id = TEXT("tot");
	EXPECT_TRUE(Tab(false).IsEmpty()) << "without living enemies the refresh drops the dead one and Tab finds none";
	// Tab changes only the selection and sends no command to the server.
	EXPECT_TRUE(Commands().empty());
}

TEST_F(FControlLoopTest, ThePointerOverTheTabRowOrTheStatusLineKeepsKeysAndClicksFromTheWorld)
{
	for (const FVector2D& Point : {FVector2D(640, 100), FVector2D(640, 700)})
	{
		Click(Point.X, Point.Y);
		Press(EKeys::Q);
		Press(EKeys::F3);
		Step();
		Release(EKeys::Q);
		Release(EKeys::F3);
		Step();
	}
	EXPECT_TRUE(Commands().empty());
	EXPECT_EQ(GameMode->ControlMode, ESkarvelControl::Maus) << "F3 does nothing there";
	EXPECT_TRUE(Log.Contains(TEXT("SKARVEL_POINTER_BLOCKED reason=outside_world_area")));

	// The same key in the middle of the screen does send its command, which shows that the
	// pointer's place caused the silence before.
	PointerAt(640, 400);
	Press(EKeys::Q);
	Step();
	Release(EKeys::Q);
	Step();
	const std::vector<FJson> Sent = Commands();
	ASSERT_EQ(Sent.size(), 1u);
	EXPECT_EQ(Sent[0]["kind"], "potion");
}

TEST_F(FControlLoopTest, TheBlockedLineRepeatsAtMostEveryTwoSecondsPerReason)
{
	PointerAt(640, 50);
	Step();
	const FString Line = TEXT("SKARVEL_POINTER_BLOCKED reason=outside_world_area");
	// Taken after the first blocked frame, so lines logged up to then do not count.
	const int32 Before = Log.Count(Line);
	for (int32 Index = 0; Index < 60; ++Index)
	{
		Step();
	}
	EXPECT_EQ(Log.Count(Line) - Before, 0) << "one second at 60 frames after a line";
	// Together with the 60 frames above this makes 130, about 2.17 s: past the first repeat at two
	// seconds and well short of another.
	for (int32 Index = 0; Index < 70; ++Index)
	{
		Step();
	}
	EXPECT_EQ(Log.Count(Line) - Before, 1) << "again after two seconds";
}
