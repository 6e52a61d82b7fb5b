/*
 * Reads INI text line by line, remembering the current section, and keeps only the [Game]
 * section's GameMode value.
 */
#include "Launch/GameConfig.h"

#include "Core/Array.h"
#include "Core/Misc/FileHelper.h"

FGameConfig FGameConfig::Parse(const FString& Text)
{
	FGameConfig Config;
	TArray<FString> Lines;
	// Carriage returns go first, so Windows line ends split like plain ones.
	Text.Replace(TEXT("\r"), TEXT("")).ParseIntoArray(Lines, TEXT("\n"));
	FString Section;
	for (const FString& RawLine : Lines)
	{
		const FString Line = RawLine.TrimStartAndEnd();
		if (Line.IsEmpty() || Line[0] == TEXT(';') || Line[0] == TEXT('#')) continue;
		if (Line[0] == TEXT('[') && Line.EndsWith(TEXT("]")))
		{
			Section = Line.Mid(1, Line.Len() - 2).TrimStartAndEnd();
			continue;
		}
		FString Key;
		FString Value;
		if (!Line.Split(TEXT("="), &Key, &Value)) continue;
		// A later GameMode line in a [Game] section replaces an earlier one, even with an empty
		// value.
		if (Section == TEXT("Game") && Key.TrimStartAndEnd() == TEXT("GameMode")) Config.GameModeClass = Value.TrimStartAndEnd();
	}
	return Config;
}

FGameConfig FGameConfig::Load(const FString& Path)
{
	FString Text;
	return FFileHelper::LoadFileToString(Text, *Path) ? Parse(Text) : FGameConfig();
}
