#pragma once
// The short German texts the HUD and the game UI's panels show about the
// player's situation, built from pieces of the latest snapshot. Every
// builder is static, keeps no state and never fails: an empty text means
// that no line is drawn.

#include "Core/CoreMinimal.h"
#include "Json/JsonObject.h"

class FSkarvelStatus
{
public:
	FSkarvelStatus() = delete;

	static FString Gebietszeile(const TSharedPtr<FJsonObject>& State);
	static FString Modifikatorzeile(const TSharedPtr<FJsonObject>& State);
	static FString Gruppenzeile(const TSharedPtr<FJsonObject>& State);
	// The last own "level" event of the state's events; null when none.
	static TSharedPtr<FJsonObject> EigenesAufstiegsereignis(const TSharedPtr<FJsonObject>& State, const FString& OwnId);
	static FString StufenaufstiegText(double Level, const TSharedPtr<FJsonObject>& Raised);
	// The hint for the alphabetically first hinted object kind in the state.
	static FString Kontexthinweis(const TSharedPtr<FJsonObject>& State, const TArray<FString>& Seen);
	// The hint on the own latest death, hurt or loot event.
	static FString Randhinweis(const TSharedPtr<FJsonObject>& State, const FString& OwnId);
	// Remaining seconds of the action's cooldown; 0 when ready.
	static double Abklingzeit(const TSharedPtr<FJsonObject>& Object, const TCHAR* Action);
	static FString Wertname(const FString& Key);
	static FString Namensschild(const TSharedPtr<FJsonObject>& Entity);

	// The client version line from the parsed "Raw/client_version.json".
	static FString Versionszeile(const TSharedPtr<FJsonObject>& VersionFile);
	// The frame-rate line; the graphics level is appended when given.
	static FString Leistungszeile(float FramesPerSecond, float FrameMs, const FString& Stufe = FString());
	// "Zuletzt gesichert: ..." with the written time; empty before a save.
	static FString Speicherstandzeile(int64 SavedAt, const FString& Zeit);

	// Before switching heroes: how the target hero's values compare with the
	// current hero's. The third object is the caller's own "self"; unread.
	static FString HeldenwechselText(
		const TSharedPtr<FJsonObject>& Ziel, const TSharedPtr<FJsonObject>& Aktuell, const TSharedPtr<FJsonObject>& Selbst);
	// The bonuses of two items value by value; every verdict speaks for A.
	static FString Vergleichszeile(
		const TSharedPtr<FJsonObject>& A, const TSharedPtr<FJsonObject>& B, const TCHAR* NameA, const TCHAR* NameB);
};
