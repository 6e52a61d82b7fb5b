/*
 * Checks what a player controller reports for keys, sticks and the mouse. Events are queued on the
 * application, Pump hands them on, and the controller is then asked for its state. EndFrame closes
 * the frame: it clears the just-pressed and just-released flags and the mouse axes, while held
 * keys and stick values stay. A test therefore reads after Pump to see a frame's edges and after
 * EndFrame to see what lasts.
 */
#include "InputSession.h"

#include "Engine/Input/InputSettings.h"

namespace
{
struct FKeyState
{
	bool bDown;
	bool bJustPressed;
	bool bJustReleased;

	// Compares all three flags at once, so a flag set by mistake fails a test just as a missing
	// one does.
	bool operator==(const FKeyState&) const = default;
};

// GoogleTest finds this through argument-dependent lookup, so it has to stay in the namespace of
// FKeyState.
void PrintTo(const FKeyState& State, std::ostream* Out)
{
	*Out << "{down=" << State.bDown << " pressed=" << State.bJustPressed << " released=" << State.bJustReleased << "}";
}

FKeyState StateOf(const APlayerController& Controller, const FKey& Key)
{
	return {Controller.IsInputKeyDown(Key), Controller.WasInputKeyJustPressed(Key), Controller.WasInputKeyJustReleased(Key)};
}
} // namespace

using FPlayerInputTest = FInputSession;

TEST_F(FPlayerInputTest, APressIsHeldAndJustPressedInItsFrameAndOnlyHeldAfterwards)
{
	Press(EKeys::W);
	App().QueueMouseButtonEvent(EKeys::LeftMouseButton, ESlateInputEvent::Pressed, FVector2D(10, 10));
	Pump();
	EXPECT_EQ(StateOf(*Controller, FKey(TEXT("w"))), (FKeyState{true, true, false})) << "engine key names ignore case";
	EXPECT_EQ(StateOf(*Controller, EKeys::LeftMouseButton), (FKeyState{true, true, false}));
	EXPECT_FLOAT_EQ(Controller->GetInputAnalogKeyState(EKeys::W), 1.f);

	EndFrame();
	App().QueueKeyEvent(EKeys::W, ESlateInputEvent::Repeat);
	Pump();
	EXPECT_EQ(StateOf(*Controller, EKeys::W), (FKeyState{true, false, false})) << "a repeat is no new press";

	EndFrame();
	Release(EKeys::W);
	Pump();
	EXPECT_EQ(StateOf(*Controller, EKeys::W), (FKeyState{false, false, true}));
	EndFrame();
	EXPECT_EQ(StateOf(*Controller, EKeys::W), (FKeyState{false, false, false}));
	EXPECT_FLOAT_EQ(Controller->GetInputAnalogKeyState(EKeys::W), 0.f);
}

TEST_F(FPlayerInputTest, ATapWithinOneFrameIsSeenAndNoKeyNameNeverFires)
{
	Press(EKeys::F3);
	Release(EKeys::F3);
	App().QueueMouseWheelEvent(1, FVector2D(5, 5));
	Pump();
	// Up again by the time it is read, but with both edges set, so code that asks once per frame
	// still notices the tap.
	EXPECT_EQ(StateOf(*Controller, EKeys::F3), (FKeyState{false, true, true}));
	EXPECT_EQ(StateOf(*Controller, EKeys::MouseScrollUp), (FKeyState{false, true, true})) << "the wheel is never held";
	EXPECT_EQ(StateOf(*Controller, EKeys::MouseScrollDown), (FKeyState{false, false, false}));
	EXPECT_EQ(StateOf(*Controller, FKey(TEXT("Komponente1"))), (FKeyState{false, false, false}));
	EXPECT_FLOAT_EQ(Controller->GetInputAnalogKeyState(FKey(TEXT("Komponente1"))), 0.f);
}

TEST_F(FPlayerInputTest, SticksKeepTheirValueWhileMouseAxesSumOneFrame)
{
	Controller->PlayerInput->SetMouseSensitivity(2.f);
	App().QueueAnalogEvent(EKeys::Gamepad_LeftX, 0.25f);
	App().QueueAnalogEvent(EKeys::Gamepad_LeftY, -0.5f);
	App().QueueMouseMoveEvent(FVector2D(110, 200));
	App().QueueMouseMoveEvent(FVector2D(130, 190));
	Pump();
	EXPECT_FLOAT_EQ(Controller->GetInputAnalogKeyState(EKeys::Gamepad_LeftX), 0.25f);
	EXPECT_FLOAT_EQ(Controller->GetInputAnalogKeyState(EKeys::Gamepad_LeftY), -0.5f);
	// The moves from (0, 0) over (110, 200) to (130, 190) add up to 110 + 20 = 130 across and 200
	// - 10 = 190 down.
	EXPECT_FLOAT_EQ(Controller->GetInputAnalogKeyState(EKeys::MouseX), 2.f * 130) << "from (0, 0), times the sensitivity";
	EXPECT_FLOAT_EQ(Controller->GetInputAnalogKeyState(EKeys::MouseY), 2.f * -190) << "the mouse axis grows upwards";

	EndFrame();
	EXPECT_FLOAT_EQ(Controller->GetInputAnalogKeyState(EKeys::Gamepad_LeftX), 0.25f);
	EXPECT_FLOAT_EQ(Controller->GetInputAnalogKeyState(EKeys::MouseX), 0.f);
	EXPECT_FLOAT_EQ(Controller->PlayerInput->GetMouseSensitivityX(), 2.f);
	EXPECT_FLOAT_EQ(Controller->PlayerInput->GetMouseSensitivityY(), 2.f);
}

TEST_F(FPlayerInputTest, LosingTheWindowReleasesHeldKeys)
{
	Press(EKeys::D);
	Pump();
	EndFrame();
	App().SetActive(false);
	// Read without another Pump: D was held with no edge left after EndFrame, so this release
	// comes from SetActive itself.
	EXPECT_EQ(StateOf(*Controller, EKeys::D), (FKeyState{false, false, true}));
}

TEST_F(FPlayerInputTest, AFreedControllerHearsNothingAndANewOneTakesTheInput)
{
	Controller->Destroy();
	World->Tick(0.f);
	Press(EKeys::SpaceBar);
	Pump();

	Controller = World->SpawnActor<APlayerController>();
	Release(EKeys::SpaceBar);
	Press(EKeys::Enter);
	Pump();
	// This controller never saw the space bar go down, so the release alone gives it no
	// just-released edge.
	EXPECT_EQ(StateOf(*Controller, EKeys::SpaceBar), (FKeyState{false, false, false}));
	EXPECT_EQ(StateOf(*Controller, EKeys::Enter), (FKeyState{true, true, false}));
}

TEST(InputSettings, OneObjectForTheProgramWithSmoothingOn)
{
	UInputSettings* Settings = UInputSettings::GetInputSettings();
	ASSERT_NE(Settings, nullptr);
	EXPECT_EQ(UInputSettings::GetInputSettings(), Settings);
	EXPECT_TRUE(Settings->bEnableMouseSmoothing);
}
