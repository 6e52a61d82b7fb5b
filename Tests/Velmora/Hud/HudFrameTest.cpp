/*
 * Checks what the HUD draws by setting fields on the connection and the game mode, running a frame
 * and looking up the recorded canvas items by their text. StartHud comes before the first frame
 * and before any access to the connection. Expected positions are for a canvas of 1280 by 720.
 * Several tests run more than one frame, because the HUD remembers seen hints, shown banners and
 * the time of its input notice.
 */
#include "ExactText.h"
#include "HudTestWorld.h"
#include "Json/JsonReader.h"
#include "Json/JsonSerializer.h"

namespace
{
TSharedPtr<FJsonObject> Parse(const TCHAR* Text)
{
	TSharedPtr<FJsonObject> Object;
	FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(FString(Text)), Object);
	return Object;
}

// Right-aligned lines are checked by this edge, since their left edge moves with the width of the
// text.
float RightEdge(const FCanvasDrawItem& Item)
{
	return float(Item.Position.X + Item.Size.X);
}
} // namespace

TEST_F(FHudTest, TheBarsShowStatusQualityCameraSaveTimeAndVersion)
{
	WriteVersion(R"({"version": "1.4", "build": 57})");
	StartHud();
	Connection->QualityLabel = TEXT("Verbindung: gut");
	// Shown as whole milliseconds, with 42.5 rounded up to 43.
	Connection->SmoothedRoundTripMs = 42.5;
	// Seconds since the Unix epoch; in UTC this is 14 November, 22:13:20, and the line leaves out
	// the seconds.
	Connection->SavedAt = 1700000000;
	Connection->HudLine = TEXT("Stufe 3 · Leben 80/100");
	// The zoom factor appears as a percentage, 1.2 as 120 %.
	GameMode->CameraZoom = 1.2f;
	Frame();

	const FCanvasDrawItem* Quality = TextItem(TEXT("Verbindung: gut (43 ms)"));
	ASSERT_TRUE(Quality);
	EXPECT_FLOAT_EQ(Quality->Position.Y, 720 - 68);
	EXPECT_NEAR(RightEdge(*Quality), 1280 - 24, 0.01);
	EXPECT_TRUE(Quality->Color.Equals(FLinearColor(0.45f, 0.95f, 0.55f, 1.0f)));
	const FCanvasDrawItem* Camera = TextItem(TEXT("Maus · F3 · Kamera 120 %"));
	ASSERT_TRUE(Camera);
	EXPECT_FLOAT_EQ(Camera->Position.Y, 720 - 42);
	const FCanvasDrawItem* Saved = TextItem(TEXT("Zuletzt gesichert: 14.11. 22:13"));
	ASSERT_TRUE(Saved);
	EXPECT_FLOAT_EQ(Saved->Position.Y, 4);
	const FCanvasDrawItem* Version = TextItem(TEXT("Version 1.4 · Build 57"));
	ASSERT_TRUE(Version);
	EXPECT_FLOAT_EQ(Version->Position.Y, 720 - 26);
	EXPECT_FLOAT_EQ(Version->Scale, 0.75f);
	const FCanvasDrawItem* Status = TextItem(Connection->StatusText);
	ASSERT_TRUE(Status);
	EXPECT_FLOAT_EQ(Status->Position.X, 24);
	EXPECT_FLOAT_EQ(Status->Position.Y, 720 - 68);
	EXPECT_TRUE(TextItem(TEXT("Stufe 3 · Leben 80/100")));
	EXPECT_TRUE(TextItem(GameMode->StatusText));
	ASSERT_GE(Canvas->GetDrawItems().Num(), 1);
	// The bar has to be the first item, as later items are painted over earlier ones and its text
	// would otherwise vanish behind it.
	const FCanvasDrawItem& TopBar = Canvas->GetDrawItems()[0];
	EXPECT_EQ(TopBar.Kind, ECanvasDrawItemKind::Tile);
	EXPECT_TRUE(TopBar.Size.Equals(FVector2D(1280, 64)));
}

TEST_F(FHudTest, QualityColoursAndTheLinesThatAreLeftOut)
{
	StartHud();
	struct FCase
	{
		const TCHAR* Label;
		FLinearColor Color;
	};
	// The colour follows the label's text. The two labels without a result share one neutral
	// colour, while a usable and a slow connection each have their own.
	const FCase Cases[] = {
		{TEXT("Verbindung: brauchbar"), FLinearColor(0.95f, 0.85f, 0.45f, 1.0f)},
		{TEXT("Verbindung: keine Messung"), FLinearColor(0.65f, 0.75f, 0.85f, 1.0f)},
		{TEXT("Verbindung: Messung läuft"), FLinearColor(0.65f, 0.75f, 0.85f, 1.0f)},
		{TEXT("Verbindung: langsam"), FLinearColor(1.0f, 0.55f, 0.45f, 1.0f)},
	};
	// A negative time stands for no measurement. The line is then the bare label, which is why the
	// lookup below can use the label as it is.
	Connection->SmoothedRoundTripMs = -1;
	for (const FCase& Case : Cases)
	{
		Connection->QualityLabel = Case.Label;
		Frame();
		const FCanvasDrawItem* Quality = TextItem(Case.Label);
		ASSERT_TRUE(Quality) << "without a measurement no milliseconds: " << FString(Case.Label).ToUtf8();
		EXPECT_TRUE(Quality->Color.Equals(Case.Color)) << FString(Case.Label).ToUtf8();
	}
	Connection->QualityLabel.Empty();
	Frame();
	EXPECT_FALSE(DrewTextContaining(TEXT("F3"))) << "no camera line without a quality label";
	// The file is rewritten between frames and the next frame has to show it, so the HUD must not
	// hold on to its first reading. A missing version becomes "unbekannt", a build of 0 drops the
	// build part, and with neither there is no line.
	WriteVersion(R"({"build": 57})");
	Frame();
	EXPECT_TRUE(TextItem(TEXT("Version unbekannt · Build 57")));
	WriteVersion(R"({"version": "1.4", "build": 0})");
	Frame();
	EXPECT_TRUE(TextItem(TEXT("Version 1.4")));
	WriteVersion("{}");
	Frame();
	EXPECT_FALSE(DrewTextContaining(TEXT("Version")));
	EXPECT_FALSE(DrewTextContaining(TEXT("Zuletzt gesichert"))) << "no save time before the server saved";
}

TEST_F(FHudTest, RegionPartyBannerAndHintFollowTheState)
{
	StartHud();
	Connection->SelfId = TEXT("1");
	// The first party member has no "connected" field and counts as present; only an explicit
	// false lists a member as disconnected. The potion's 3.4 seconds show as 3, and the level
	// event names the same player as SelfId.
	Connection->State = Parse(TEXT(R"({"self": {"id": "1", "cooldowns": {"potion": 3.4}}, "dungeon": "frost",
		"difficulty": 7, "area_modifiers": ["resilient"], "party": [{"name": "A"}, {"name": "B", "connected": false}],
		"events": [{"kind": "level", "player": "1", "level": 2, "raised": {"strength": 2}}],
		"objects": [{"kind": "merchant"}, {"kind": "barrel"}]})"));
	Frame();
	const FCanvasDrawItem* Region = TextItem(TEXT("frost · Schwierigkeit 7 · Heiltrank 3 s · Modifikatoren: resilient"));
	ASSERT_TRUE(Region);
	EXPECT_FLOAT_EQ(Region->Position.Y, 720 - 90);
	EXPECT_TRUE(TextItem(TEXT("Gruppe: A · getrennt: B")));
	EXPECT_TRUE(TextItem(TEXT("Stufe und Bereitschaft der Gruppe meldet der Server nicht.")));
	EXPECT_TRUE(TextItem(TEXT("Stufe 2 · gestiegen: Staerke +2.00")));
	const FCanvasDrawItem* Hint = TextItem(TEXT("Ein Fass in der Nähe lässt sich mit F öffnen."));
	ASSERT_TRUE(Hint);
	EXPECT_FLOAT_EQ(Hint->Position.Y, 30);
	ASSERT_TRUE(Connection->Profile.Data);
	TArray<FString> Seen;
	ASSERT_TRUE(Connection->Profile.Data->TryGetStringArrayField(TEXT("seen_hints"), Seen));
	// One hint is noted per frame: the barrel wins although the merchant comes first in the list,
	// and only the hint that was drawn enters the profile.
	ASSERT_EQ(Seen.Num(), 1);
	EXPECT_TEXT_EQ(Seen[0], TEXT("barrel"));

	// The state is unchanged here, so the same event and the same objects are met again; what
	// keeps them off the canvas is what the HUD remembers from the frame before.
	Frame();
	EXPECT_FALSE(DrewTextContaining(TEXT("Stufe 2"))) << "the banner is drawn in one frame only";
	EXPECT_FALSE(DrewTextContaining(TEXT("Fass"))) << "a seen hint is not drawn again";
	EXPECT_FALSE(DrewTextContaining(TEXT("Händler"))) << "the merchant waits while the barrel is there";

	// No potion cooldown means ready. With no region, difficulty or modifiers the line shrinks to
	// this one part, without separators.
	Connection->State = Parse(TEXT(R"({"self": {"id": "1"}})"));
	Frame();
	EXPECT_TRUE(TextItem(TEXT("Heiltrank bereit")));
}

TEST_F(FHudTest, WithoutConnectionOnlyTheTopBarIsDrawn)
{
	StartHud();
	GameMode->Connection = nullptr;
	Frame();
	// The game mode's status belongs to the top bar and does not need a connection.
	ASSERT_EQ(Texts().Num(), 1);
	EXPECT_TEXT_EQ(Texts()[0].Text, GameMode->StatusText);
	GameMode->Connection = Connection;
}

TEST_F(FHudTest, TheJoinHandsTheInputBackWithANoticeForTwoAndAHalfSeconds)
{
	StartHud();
	Frame();
	EXPECT_TRUE(Hud->bFormInputActive) << "before the join the form owns the input";
	EXPECT_TRUE(Log.Contains(TEXT("SKARVEL_LOGIN_INPUT_READY ui_only=1")));
	// The next frame sees the join, releases the form's input and starts the notice.
	Connection->bJoined = true;
	Frame();
	EXPECT_FALSE(Hud->bFormInputActive);
	EXPECT_TRUE(Hud->bInputRestored);
	// The test world has no viewport, so the game viewport counts as unfocused.
	const TCHAR* Notice = TEXT("Fenster hatte den Fokus verloren - Eingabe wiederhergestellt");
	const FCanvasDrawItem* Drawn = TextItem(Notice);
	ASSERT_TRUE(Drawn);
	EXPECT_FLOAT_EQ(Drawn->Position.Y, 720 - 130);
	EXPECT_TRUE(Log.Contains(TEXT("SKARVEL_LOGIN_INPUT_READY ui_only=0 repair=1 form_back=0")));

	Connection->bJoined = false; // no repair while not joined
	// The fake clock moves only by these steps. At 2.4 seconds the notice still stands; 0.1 more
	// makes 2.5, and at that age it is already gone.
	FPlatformTime::AdvanceFakeSeconds(2.4);
	Frame();
	EXPECT_TRUE(TextItem(Notice));
	FPlatformTime::AdvanceFakeSeconds(0.1);
	Frame();
	EXPECT_FALSE(TextItem(Notice));
}
