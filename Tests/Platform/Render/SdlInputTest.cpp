/*
 * Feeds hand-made SDL events to FSdlInput and checks the three ways they leave it: game input
 * through the widget application, native mouse monitors, and the character sink. Game input waits
 * until PumpEvents is called, while monitors and the character sink have their events as soon as
 * Send returns. The application and the native state are shared by the whole process, so the
 * fixture resets both around each test.
 */
#include "Render/SdlInput.h"

#include "Native/HeadlessNative.h"
#include "Native/NativeInput.h"
#include "Native/NativeMouseMonitor.h"
#include "Slate/Application/SlateApplication.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace
{
class SdlInputTest : public ::testing::Test
{
protected:
	// The 1 is the window number that native mouse events carry.
	FSdlInput Input{1};
	TArray<FGameInputEvent> Seen;

	void SetUp() override
	{
		FSlateApplication::Shutdown();
		FHeadlessNative::Reset();
		FSlateApplication::Get().SetGameInputSink([this](const FGameInputEvent& Event) { Seen.Add(Event); });
	}
	void TearDown() override
	{
		// The sink points to this fixture, so the application must let go of it before the fixture
		// is destroyed.
		FSlateApplication::Shutdown();
		FHeadlessNative::Reset();
	}

	// 720 is the window height, needed to turn SDL's downward Y into the upward Y of native
	// events.
	void Send(const SDL_Event& Event) { Input.Handle(Event, 720); }

	static SDL_Event Key(uint32 Type, SDL_Scancode Scancode, uint8 Repeat = 0)
	{
		SDL_Event Event{};
		Event.type = Type;
		Event.key.keysym.scancode = Scancode;
		Event.key.repeat = Repeat;
		return Event;
	}
	static SDL_Event Button(uint32 Type, uint8 Which, int32 X, int32 Y, uint8 Clicks = 1)
	{
		SDL_Event Event{};
		Event.type = Type;
		Event.button.type = Type;
		Event.button.button = Which;
		Event.button.x = X;
		Event.button.y = Y;
		Event.button.clicks = Clicks;
		return Event;
	}
	static SDL_Event Focus(uint8 What)
	{
		SDL_Event Event{};
		Event.type = SDL_WINDOWEVENT;
		Event.window.event = What;
		return Event;
	}
};

TEST_F(SdlInputTest, KeysAndButtonsReachTheGameThroughTheWidgetApplication)
{
	Send(Key(SDL_KEYDOWN, SDL_SCANCODE_W));
	// A repeated press is passed on and marked as a repeat, not swallowed, which makes four events
	// in all.
	Send(Key(SDL_KEYDOWN, SDL_SCANCODE_W, 1));
	Send(Key(SDL_KEYUP, SDL_SCANCODE_W));
	Send(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 100, 200));
	EXPECT_TRUE(Seen.IsEmpty()) << "queued until the frame's pump";
	FSlateApplication::Get().PumpEvents();

	ASSERT_EQ(Seen.Num(), 4);
	EXPECT_EQ(Seen[0].Type, EGameInputEventType::KeyDown);
	EXPECT_EQ(Seen[0].Key, EKeys::W);
	EXPECT_TRUE(Seen[1].bIsRepeat);
	EXPECT_EQ(Seen[2].Type, EGameInputEventType::KeyUp);
	EXPECT_EQ(Seen[3].Key, EKeys::RightMouseButton);
	EXPECT_DOUBLE_EQ(Seen[3].ScreenPosition.X, 100);
	EXPECT_DOUBLE_EQ(Seen[3].ScreenPosition.Y, 200);
}

TEST_F(SdlInputTest, FocusMakesTheProgramActiveAndLosingItReleasesHeldKeys)
{
	Send(Focus(SDL_WINDOWEVENT_FOCUS_GAINED));
	EXPECT_TRUE(FNativeInput::IsApplicationActive());
	Send(Key(SDL_KEYDOWN, SDL_SCANCODE_SPACE));
	// Delivers the press first, so that the key is held when the focus goes.
	FSlateApplication::Get().PumpEvents();
	Send(Focus(SDL_WINDOWEVENT_FOCUS_LOST));
	FSlateApplication::Get().PumpEvents();

	EXPECT_FALSE(FSlateApplication::Get().IsActive());
	EXPECT_FALSE(FNativeInput::IsApplicationActive());
	ASSERT_FALSE(Seen.IsEmpty());
	// No key-up event was sent; the release comes from losing the focus.
	EXPECT_EQ(Seen.Last().Type, EGameInputEventType::KeyUp);
	EXPECT_EQ(Seen.Last().Key, EKeys::SpaceBar);
}

TEST_F(SdlInputTest, MouseEventsReachNativeMonitorsInWindowCoordinates)
{
	TArray<FNativeMouseEvent> Native;
	const FNativeMonitorHandle Monitor
		= FNativeMouseMonitor::Add(AllNativeMouseEvents, [&Native](const FNativeMouseEvent& Event) { Native.Add(Event); });
	Send(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 30, 20));
	Send(Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_MIDDLE, 30, 20));
	// The handler refers to the local array, so it is removed before the first check that could
	// leave the function.
	FNativeMouseMonitor::Remove(Monitor);

	ASSERT_EQ(Native.Num(), 2);
	EXPECT_EQ(Native[0].Type, ENativeMouseEventType::RightMouseDown);
	// Native numbering differs from SDL's: the right button is 3 in SDL and 1 here, while the
	// middle one is 2 in both.
	EXPECT_EQ(Native[0].Button, 1);
	EXPECT_EQ(Native[0].WindowNumber, 1);
	// Measured from the bottom: 720 - 20 = 700.
	EXPECT_DOUBLE_EQ(Native[0].LocationInWindow.Y, 700);
	EXPECT_EQ(Native[1].Type, ENativeMouseEventType::OtherMouseUp);
	EXPECT_EQ(Native[1].Button, 2);
}

TEST_F(SdlInputTest, AnalogTriggersAreButtonsPastHalfWay)
{
	SDL_Event Axis{};
	Axis.type = SDL_CONTROLLERAXISMOTION;
	Axis.caxis.axis = SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
	// Of a full range of 32767, 10000 is below half and does nothing, 30000 presses, 25000 is
	// still past half and adds no second press, and 0 releases.
	for (int16 Value : {int16(10000), int16(30000), int16(25000), int16(0)})
	{
		Axis.caxis.value = Value;
		Send(Axis);
	}
	FSlateApplication::Get().PumpEvents();

	// Keeps key presses and releases only, so other kinds of event do not affect the count.
	TArray<FString> Kinds;
	for (const FGameInputEvent& Event : Seen)
	{
		if (Event.Type == EGameInputEventType::KeyDown) Kinds.Add(TEXT("down ") + Event.Key.ToString());
		if (Event.Type == EGameInputEventType::KeyUp) Kinds.Add(TEXT("up ") + Event.Key.ToString());
	}
	ASSERT_EQ(Kinds.Num(), 2);
	EXPECT_TRUE(Kinds[0].Equals(TEXT("down Gamepad_RightTrigger")));
	EXPECT_TRUE(Kinds[1].Equals(TEXT("up Gamepad_RightTrigger")));
}
} // namespace

namespace
{
TEST_F(SdlInputTest, TypedTextReachesTheCharacterSinkAsUtf16)
{
	TArray<TCHAR> Typed;
	Input.SetCharacterSink([&Typed](TCHAR Character) { Typed.Add(Character); });
	SDL_Event Text{};
	Text.type = SDL_TEXTINPUT;
	// The first character fits one UTF-16 unit. The four bytes after it encode U+1F600, which
	// needs the surrogate pair D83D DE00.
	std::snprintf(Text.text.text, sizeof(Text.text.text), "%s", "Ä\xF0\x9F\x98\x80");
	Send(Text);
	// The byte FF cannot occur in UTF-8, so this event must add nothing and the count stays at
	// three.
	std::snprintf(Text.text.text, sizeof(Text.text.text), "%s", "\xFF");
	Send(Text);

	ASSERT_EQ(Typed.Num(), 3);
	EXPECT_EQ(Typed[0], TCHAR(0x00C4));
	EXPECT_EQ(Typed[1], TCHAR(0xD83D));
	EXPECT_EQ(Typed[2], TCHAR(0xDE00));
}
} // namespace
