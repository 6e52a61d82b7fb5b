#pragma once
// The selected enemy, the Tab cycle over the enemies and the reach of the
// prepared weapon attack. Pure logic over the snapshot state; ranges and
// distances are counted in fields of 100 cm.

#include "Core/CoreMinimal.h"
#include "Core/Map.h"
#include "Json/JsonObject.h"

// The enemy the player has selected. Dungeon and Run only notice a new
// region or run, which drops the selection.
struct FSkarvelTarget
{
	// Empty: nothing selected.
	FString Id;
	FString Dungeon;
	double Run = -1.0;

	// Drops the selection when it no longer names a living enemy of the same
	// region and run, or the player cannot act on it.
	void Refresh(const TSharedPtr<FJsonObject>& State, bool bJoined);
	// The first living enemy with that id (ignoring case), shared with the state; null when none.
	static TSharedPtr<FJsonObject> Find(const TSharedPtr<FJsonObject>& State, const FString& Id);
};

struct FSkarvelTargetCycle
{
	// The id after Current (before it when backwards), wrapping around; the
	// first id when Current is not listed; empty for an empty list.
	static FString Next(const TArray<FString>& Ids, const FString& Current, bool bBackwards);
	// The listed id with the smallest distance; on a tie the one that sorts first.
	static FString Nearest(const TArray<FString>& Ids, const TMap<FString, double>& Distances);
};

enum class ESkarvelReach : uint8
{
	None = 0,
	InReach = 1,
	OutOfReach = 2,
};

struct FSkarvelReachPreview
{
	// A target this far beyond the weapon's range still counts as in reach.
	static constexpr double ToleranceFields = 0.15;
	// From this range on an attack shoots.
	static constexpr double RangedFields = 4.0;

	static bool HasRange(const TSharedPtr<FJsonObject>& Attack);
	static bool IsRanged(const TSharedPtr<FJsonObject>& Attack);
	static double DistanceFields(double Centimetres);
	static ESkarvelReach State(const TSharedPtr<FJsonObject>& Attack, double Fields);
	static FString Label(ESkarvelReach Reach, bool bRanged);
};
