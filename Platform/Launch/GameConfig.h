#pragma once
// The game's configuration as the launcher reads it: Config/DefaultGame.ini
// in the project folder, an INI text whose [Game] section names the game
// mode class by its registered name:
//
//   ; The start map's game mode.
//   [Game]
//   GameMode=/Script/Velmora.SkarvelPreviewGameMode
//
// Sections and keys ignore case; lines starting with ';' or '#' are comments.

#include "Core/String.h"

struct FGameConfig
{
	// The game mode class path; empty when the file does not name one.
	FString GameModeClass;

	static FGameConfig Parse(const FString& Text);
	// An unreadable or missing file gives the empty configuration.
	static FGameConfig Load(const FString& Path);
};
