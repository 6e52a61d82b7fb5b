// Joining: one hello per socket with its fields in order, written by the
// pretty writer with the hero chosen when the socket came up; the welcome
// joins and hands the input to game and viewport together.

#include "ProtocolTestWorld.h"

#include "Core/Misc/FileHelper.h"
#include "Core/Misc/Paths.h"
#include "Engine/GameFramework/PlayerController.h"
#include "Engine/GameViewportClient.h"
#include "ExactText.h"
#include "Json/JsonSerializer.h"
#include "SkarvelPreviewGameMode.h"
#include "Slate/Application/Cursor.h"
#include "Slate/Application/SlateApplication.h"
#include "Slate/Widgets/GameViewport.h"

namespace
{
// Reads the digest from the receipt in the given folder, which for these tests is the copy SetUp
// made. The receipt must hold files -> game.json -> sha256, as each step is dereferenced directly.
FString ShippedContentId(const FString& ContentFolder)
{
	FString Text;
	TSharedPtr<FJsonObject> Receipt;
	FFileHelper::LoadFileToString(Text, *(ContentFolder / TEXT("Raw/import-receipt.json")));
	FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Text), Receipt);
	return Receipt->GetObjectField(TEXT("files"))->GetObjectField(TEXT("game.json"))->GetStringField(TEXT("sha256"));
}

// A widget that accepts the keyboard focus, so that a test can see whether the focus reached the
// widget it passed in.
class SFocusable : public SWidget
{
public:
	bool SupportsKeyboardFocus() const override { return true; }
};
} // namespace

TEST_F(FProtocolTest, HelloCarriesItsFieldsInOrderOncePerSocket)
{
	ASkarvelServerConnection* Connection = Spawn();
	// Chosen after Connect but before the socket came up: this is the hero sent.
	Connection->HeroClass = TEXT("mage");
	ASSERT_TRUE(Join(Connection));
	// Waiting for three more snapshots after the welcome gives a repeated hello time to reach the
	// recording before the hellos are counted.
	ASSERT_TRUE(AwaitSnapshots(Connection, 3));

	const std::vector<FJson> Hellos = RecordedOf("hello");
	ASSERT_EQ(Hellos.size(), 1u);
	// The raw text is compared and not the parsed object, because parsing would hide a changed
	// field order, the tabs and the line breaks.
	const FString Expected
		= FString::Printf(TEXT("{\n\t\"type\": \"hello\",\n\t\"protocol\": \"skarvel-json-1\",\n\t\"content\": "
							   "\"%s\",\n\t\"token\": \"%s\",\n\t\"hero\": \"mage\"\n}"),
			ShippedContentId(ContentFolder), FromUtf8(Token));
	EXPECT_TEXT_EQ(FromUtf8(Hellos[0]["raw"].get<std::string>()), Expected);
	EXPECT_EQ(ShippedContentId(ContentFolder).Len(), 64);
}

TEST_F(FProtocolTest, WelcomeJoinsAndGivesTheInputToGameAndViewport)
{
	// Starts from the opposite state, input to the UI alone and a hidden cursor, so that the
	// checks below can pass only if something changed it after this point.
	Controller->SetInputMode(FInputModeUIOnly());
	Controller->SetShowMouseCursor(false);
	ASkarvelServerConnection* Connection = Spawn();
	// Set by hand, so that the later check shows it was cleared by the time the connection had
	// joined.
	Connection->bLoginRequested = true;
	EXPECT_FALSE(Logged(TEXT("SKARVEL_SERVER_JOINED")));
	ASSERT_TRUE(Join(Connection));

	EXPECT_FALSE(Connection->bConnecting);
	EXPECT_FALSE(Connection->bLoginRequested);
	EXPECT_TEXT_EQ(Connection->StatusText, FString(TEXT("Mit Spielserver verbunden")));
	EXPECT_EQ(Log.Count(TEXT("SKARVEL_SERVER_JOINED")), 1);
	EXPECT_EQ(FSlateApplication::Get().GetInputRoutingMode(), EInputRoutingMode::GameAndUI);
	EXPECT_TRUE(Viewport->GetGameViewportWidget()->HasKeyboardFocus());
	EXPECT_EQ(Viewport->GetMouseLockMode(), EMouseLockMode::DoNotLock);
	EXPECT_FALSE(Viewport->HideCursorDuringCapture());
	EXPECT_TRUE(Controller->bShowMouseCursor);
	EXPECT_TRUE(FSlateApplication::Get().GetPlatformCursor()->IsShown());
}

TEST_F(FProtocolTest, InputModeFocusesTheGivenWidgetAndIgnoresANullController)
{
	const TSharedRef<SFocusable> Panel = MakeShared<SFocusable>();
	// The panel joins the viewport's widgets before it is asked to take the focus.
	Viewport->AddViewportWidgetContent(Panel, 5);
	Controller->SetInputMode(FInputModeUIOnly());
	// With a null controller the call must change nothing: the UI-only mode set one line earlier
	// has to survive it.
	SetSkarvelInputMode(nullptr, Panel.ToSharedPtr());
	EXPECT_EQ(FSlateApplication::Get().GetInputRoutingMode(), EInputRoutingMode::UIOnly);

	// The same panel with a real controller switches the mode, which shows that the null
	// controller alone held back the first call.
	SetSkarvelInputMode(Controller, Panel.ToSharedPtr());
	EXPECT_EQ(FSlateApplication::Get().GetInputRoutingMode(), EInputRoutingMode::GameAndUI);
	EXPECT_TRUE(Panel->HasKeyboardFocus());
	EXPECT_TRUE(Controller->bShowMouseCursor);
}
