/*
 * Paints the HUD from the connection's latest state. DrawHUD first creates missing widgets and
 * settles who owns the input, then draws the world overlay, the bars and the text lines, so later
 * items lie over earlier ones. Several helpers also change state as they draw: the frame rate
 * keeps a measuring window, the level banner remembers the level it announced, and the context
 * hint records what was seen and saves it in the profile.
 */
#include "Core/Math/MathUtility.h"
#include "Core/Misc/CommandLine.h"
#include "Core/Misc/FileHelper.h"
#include "Core/Misc/Parse.h"
#include "Core/Misc/Paths.h"
#include "Core/HAL/PlatformTime.h"
#include "Engine/Canvas.h"
#include "Engine/World.h"
#include "Json/JsonReader.h"
#include "Json/JsonSerializer.h"
#include "Json/JsonValue.h"
#include "SkarvelControl.h"
#include "SkarvelPreviewGameMode.h"
#include "SkarvelServerConnection.h"
#include "SkarvelSettings.h"
#include "SkarvelStatus.h"

#include <cmath>
#include <utility>

namespace
{
const FLinearColor Weiss(1.f, 1.f, 1.f, 1.f);

// The tests run in order and the first match wins; a label that matches none gets the warning red.
FLinearColor QualityColor(const FString& Label)
{
	if (Label.Contains(TEXT("gut")))
	{
		return FLinearColor(0.45f, 0.95f, 0.55f, 1.f);
	}
	if (Label.Contains(TEXT("brauchbar")))
	{
		return FLinearColor(0.95f, 0.85f, 0.45f, 1.f);
	}
	if (Label.Contains(TEXT("keine Messung")) || Label.Contains(TEXT("Messung läuft")))
	{
		return FLinearColor(0.65f, 0.75f, 0.85f, 1.f);
	}
	return FLinearColor(1.f, 0.55f, 0.45f, 1.f);
}

TSharedPtr<FJsonObject> ReadVersionFile()
{
	FString Text;
	TSharedPtr<FJsonObject> Object;
	if (!FFileHelper::LoadFileToString(Text, *(FPaths::ProjectContentDir() / TEXT("Raw/client_version.json")))
		|| !FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(std::move(Text)), Object))
	{
		return nullptr;
	}
	return Object;
}

TSharedPtr<FJsonObject> SelfOf(const TSharedPtr<FJsonObject>& State)
{
	TSharedPtr<FJsonObject> Self;
	if (State && State->TryGetObjectField(TEXT("self"), Self))
	{
		return Self;
	}
	return nullptr;
}
} // namespace

void ASkarvelPreviewHUD::DrawHUD()
{
	AHUD::DrawHUD();
	UWorld* World = GetWorld();
	ASkarvelPreviewGameMode* GameMode = World ? World->GetAuthGameMode<ASkarvelPreviewGameMode>() : nullptr;
	if (!GameMode || !Canvas)
	{
		return;
	}
	ASkarvelServerConnection* Connection = GameMode->Connection;
	// The form has to exist before UpdateInputOwner runs, which reads its visibility and gives the
	// focus to its name field. The SkarvelPreview switch keeps the form from being built at all.
	if (!LoginWidget && Connection && !FParse::Param(FCommandLine::Get(), TEXT("SkarvelPreview")))
	{
		BuildLogin();
	}
	if (Connection)
	{
		UpdateInputOwner(*Connection);
	}
	if (!GameUI && Connection)
	{
		CreateGameUI(*Connection);
	}
	// Drawn before the bars so that they cover it.
	DrawGameplay();

	const float W = float(Canvas->SizeX);
	DrawRect(FLinearColor(0.02f, 0.03f, 0.04f, 0.85f), 0, 0, W, 64);
	DrawText(GameMode->StatusText, Weiss, 24, 22, nullptr, 1.f);
	// Without a connection only the world overlay and the title bar appear; everything below reads
	// from it.
	if (!Connection)
	{
		return;
	}
	Connection->RefreshUpdate();
	if (Connection->bUpdateActive)
	{
		DrawUpdateScreen();
	}
	DrawStatusBars(*GameMode, *Connection);
	DrawRegionLine(*Connection);
	if (FSkarvelSettings::Laufend().bLeistungsanzeige)
	{
		DrawFrameRate();
	}
	const FString Saved = Connection->SpeicherstandText();
	if (!Saved.IsEmpty())
	{
		float Width = 0, Height = 0;
		GetTextSize(Saved, Width, Height);
		DrawText(Saved, FLinearColor(0.55f, 0.65f, 0.75f, 1.f), W - Width - 24, 4, nullptr, 1.f);
	}
	DrawPartyAndLevel(*Connection);
	// DrawContextHint uses State without checking it, so this test is its precondition.
	if (Connection->State)
	{
		DrawContextHint(*Connection);
	}
	DrawVersion();
	if (IsPanelOpen())
	{
		DrawEdgeHint(*Connection);
	}
	DrawInputNotice();
}

// Left edge for a text that ends 24 pixels before the right border. On an 800 wide canvas a 200
// wide text starts at 576; a 790 wide one would start at -14 and is held at 24, running off to the
// right instead.
float ASkarvelPreviewHUD::RightAligned(const FString& Text) const
{
	float Width = 0, Height = 0;
	GetTextSize(Text, Width, Height);
	return FMath::Max(24.f, float(Canvas->SizeX) - Width - 24.f);
}

void ASkarvelPreviewHUD::DrawStatusBars(const ASkarvelPreviewGameMode& GameMode, const ASkarvelServerConnection& Connection)
{
	const int32 H = Canvas->SizeY;
	// The 80 pixels match StatusLineHeight in the pointer check, which keeps clicks on this bar
	// out of the world. Change both together.
	DrawRect(FLinearColor(0.02f, 0.03f, 0.04f, 0.9f), 0, float(H - 80), float(Canvas->SizeX), 80);
	DrawText(Connection.StatusText, Weiss, 24, float(H - 68), nullptr, 1.f);
	DrawText(Connection.HudLine, FLinearColor(0.7f, 0.85f, 1.f, 1.f), 24, float(H - 42), nullptr, 1.f);
	DrawQualityLines(GameMode, Connection);
}

void ASkarvelPreviewHUD::DrawQualityLines(const ASkarvelPreviewGameMode& GameMode, const ASkarvelServerConnection& Connection)
{
	// The camera line below depends on this label too, so both lines appear or stay away together.
	if (Connection.QualityLabel.IsEmpty())
	{
		return;
	}
	const int32 H = Canvas->SizeY;
	FString Quality = Connection.QualityLabel;
	// A negative round trip means there is no value, and the label then stands alone.
	if (Connection.SmoothedRoundTripMs >= 0)
	{
		Quality += FString::Printf(TEXT(" (%d ms)"), FMath::RoundToInt(Connection.SmoothedRoundTripMs));
	}
	DrawText(Quality, QualityColor(Connection.QualityLabel), RightAligned(Quality), float(H - 68), nullptr, 1.f);
	const FString Camera = FSkarvelControlProfile::Label(GameMode.ControlMode) + TEXT(" · F3 · ")
		+ FSkarvelCameraSetting::Label(GameMode.CameraZoom);
	DrawText(Camera, FLinearColor(0.72f, 0.78f, 0.86f, 1.f), RightAligned(Camera), float(H - 42), nullptr, 1.f);
}

void ASkarvelPreviewHUD::DrawRegionLine(const ASkarvelServerConnection& Connection)
{
	const TSharedPtr<FJsonObject> Self = SelfOf(Connection.State);
	if (!Self)
	{
		return;
	}
	const double Potion = FSkarvelStatus::Abklingzeit(Self, TEXT("potion"));
	// Any remaining time counts as not ready, so 0.4 s left reads "0 s" rather than "bereit".
	const FString Trank = Potion > 0 ? FString::Printf(TEXT("Heiltrank %.0f s"), Potion) : FString(TEXT("Heiltrank bereit"));
	const FString Region = FSkarvelStatus::Gebietszeile(Connection.State);
	// The separator is added only between parts that exist, so an empty region leaves no stray dot
	// at the front.
	FString Line = Region.IsEmpty() ? Trank : Region + TEXT(" · ") + Trank;
	const FString Modifiers = FSkarvelStatus::Modifikatorzeile(Connection.State);
	if (!Modifiers.IsEmpty())
	{
		Line += TEXT(" · ") + Modifiers;
	}
	DrawText(Line, FLinearColor(0.78f, 0.84f, 0.92f, 1.f), 24, float(Canvas->SizeY - 90), nullptr, 1.f);
}

void ASkarvelPreviewHUD::DrawFrameRate()
{
	const UWorld* World = GetWorld();
	const float Ms = (World ? World->GetDeltaSeconds() : 0.f) * 1000.f;
	const double Now = FPlatformTime::Seconds();
	// A negative start marks a window that has not begun, which avoids measuring from time zero.
	if (FpsWindowStart < 0)
	{
		FpsWindowStart = Now;
	}
	++FpsFrames;
	// Each frame moves the average 15% of the way to the new value: from 10 ms, a 30 ms frame
	// gives 13. The first frame is taken as it is, so the average need not climb from zero.
	FrameMs = FrameMs > 0 ? FrameMs + 0.15f * (Ms - FrameMs) : Ms;
	// The rate is refreshed only after at least half a second, which keeps the number readable: 30
	// frames in 0.5 s show as 60.
	if (Now - FpsWindowStart >= 0.5)
	{
		Fps = float(FpsFrames / (Now - FpsWindowStart));
		FpsFrames = 0;
		FpsWindowStart = Now;
	}
	DrawText(FSkarvelStatus::Leistungszeile(Fps, FrameMs), FLinearColor(0.6f, 0.7f, 0.8f, 1.f), float(Canvas->SizeX - 190), 4,
		nullptr, 0.85f);
}

void ASkarvelPreviewHUD::DrawPartyAndLevel(const ASkarvelServerConnection& Connection)
{
	const int32 H = Canvas->SizeY;
	const FString Party = FSkarvelStatus::Gruppenzeile(Connection.State);
	if (!Party.IsEmpty())
	{
		DrawText(Party, FLinearColor(0.70f, 0.78f, 0.88f, 1.f), 24, float(H - 112), nullptr, 1.f);
		DrawText(TEXT("Stufe und Bereitschaft der Gruppe meldet der Server nicht."), FLinearColor(0.50f, 0.56f, 0.64f, 1.f), 24,
			float(H - 130), nullptr, 0.8f);
	}
	const TSharedPtr<FJsonObject> Event = FSkarvelStatus::EigenesAufstiegsereignis(Connection.State, Connection.SelfId);
	if (!Event)
	{
		return;
	}
	// Stays 0 if the event carries no level.
	double Level = 0;
	Event->TryGetNumberField(TEXT("level"), Level);
	// NaN compares false with everything, so without the finite test it would slip past the level
	// check and be stored in ShownLevel.
	if (!std::isfinite(Level) || Level <= ShownLevel)
	{
		return;
	}
	TSharedPtr<FJsonObject> Raised;
	Event->TryGetObjectField(TEXT("raised"), Raised);
	const FString Banner = FSkarvelStatus::StufenaufstiegText(Level, Raised);
	// Remembered even if the banner text is empty, so the same event is not handled again.
	ShownLevel = Level;
	if (!Banner.IsEmpty())
	{
		DrawRect(FLinearColor(0.10f, 0.16f, 0.10f, 0.80f), 0, float(H - 156), float(Canvas->SizeX), 24);
		DrawText(Banner, FLinearColor(0.85f, 0.95f, 0.80f, 1.f), 24, float(H - 152), nullptr, 1.f);
	}
}

// Shows the hint that fits the state and notes one object kind as seen. Without a hint it returns
// early, and nothing is recorded or saved.
void ASkarvelPreviewHUD::DrawContextHint(ASkarvelServerConnection& Connection)
{
	const FString Hint = FSkarvelStatus::Kontexthinweis(Connection.State, SeenHints);
	if (Hint.IsEmpty())
	{
		return;
	}
	float Width = 0, Height = 0;
	GetTextSize(Hint, Width, Height);
	DrawText(Hint, FLinearColor(0.80f, 0.84f, 0.90f, 1.f), float(Canvas->SizeX) - Width - 24, 30, nullptr, 0.9f);

	// Collects the kinds that count for hints. Sorting ignores case and makes the choice
	// independent of the server's order: stash, barrel and merchant always yield barrel first.
	TArray<FString> Kinds;
	TArray<TSharedPtr<FJsonValue>> Objects;
	Connection.State->TryGetArrayField(TEXT("objects"), Objects);
	for (const TSharedPtr<FJsonValue>& Entry : Objects)
	{
		const TSharedPtr<FJsonObject> Object = Entry ? Entry->AsObject() : nullptr;
		FString Kind;
		if (Object && Object->TryGetStringField(TEXT("kind"), Kind)
			&& (Kind.Equals(TEXT("barrel"), ESearchCase::IgnoreCase) || Kind.Equals(TEXT("stash"), ESearchCase::IgnoreCase)
				|| Kind.Equals(TEXT("merchant"), ESearchCase::IgnoreCase)))
		{
			Kinds.Add(Kind);
		}
	}
	Kinds.Sort([](const FString& A, const FString& B) { return A.Compare(B, ESearchCase::IgnoreCase) < 0; });
	// Only the first kind is added, and only if it is not listed yet, so drawing the same hint
	// again does not make the list grow.
	if (!Kinds.IsEmpty() && !SeenHints.ContainsByPredicate([&Kinds](const FString& Seen) {
			return Seen.Equals(Kinds[0], ESearchCase::IgnoreCase);
		}))
	{
		SeenHints.Add(Kinds[0]);
	}
	// With the profile disabled the kinds are still remembered in SeenHints, just not stored.
	if (!Connection.Profile.bEnabled)
	{
		return;
	}
	// A profile without data yet gets an empty object, so the field below has a place to go.
	if (!Connection.Profile.Data)
	{
		Connection.Profile.Data = MakeShared<FJsonObject>();
	}
	// The whole list is rebuilt and replaces the stored field, so repeated saves cannot duplicate
	// entries.
	TArray<TSharedPtr<FJsonValue>> Seen;
	for (const FString& Kind : SeenHints)
	{
		Seen.Add(MakeShared<FJsonValueString>(Kind));
	}
	Connection.Profile.Data->SetArrayField(TEXT("seen_hints"), Seen);
	Connection.Profile.Save();
}

void ASkarvelPreviewHUD::DrawVersion()
{
	// A version file that cannot be read arrives here as null.
	const FString Line = FSkarvelStatus::Versionszeile(ReadVersionFile());
	if (!Line.IsEmpty())
	{
		DrawText(Line, FLinearColor(0.45f, 0.52f, 0.60f, 1.f), 24, float(Canvas->SizeY - 26), nullptr, 0.75f);
	}
}

void ASkarvelPreviewHUD::DrawEdgeHint(const ASkarvelServerConnection& Connection)
{
	const FString Hint = FSkarvelStatus::Randhinweis(Connection.State, Connection.SelfId);
	if (Hint.IsEmpty())
	{
		return;
	}
	const int32 H = Canvas->SizeY;
	DrawRect(FLinearColor(0.45f, 0.08f, 0.06f, 0.75f), 0, float(H - 108), float(Canvas->SizeX), 22);
	DrawText(Hint, FLinearColor(1.f, 0.85f, 0.75f, 1.f), 24, float(H - 104), nullptr, 1.f);
}

void ASkarvelPreviewHUD::DrawInputNotice()
{
	// The text is not cleared when its time is up; EingabeRegel sets a new text and end time
	// together.
	if (InputMessage.IsEmpty() || MessageUntil <= FPlatformTime::Seconds())
	{
		return;
	}
	float Width = 0, Height = 0;
	GetTextSize(InputMessage, Width, Height);
	const float X = RightAligned(InputMessage);
	const int32 H = Canvas->SizeY;
	// The box leaves 12 pixels on each side. On a 1280 canvas a 300 wide text starts at 956 and
	// its box runs from 944 to 1268.
	DrawRect(FLinearColor(0.06f, 0.07f, 0.09f, 0.85f), X - 12, float(H - 134), Width + 24, 24);
	DrawText(InputMessage, FLinearColor(0.85f, 0.90f, 0.95f, 1.f), X, float(H - 130), nullptr, 1.f);
}
