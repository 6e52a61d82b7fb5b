/*
 * Judges whether the selected target is in reach of the prepared attack, using positions from the
 * last server state. PreparedReach measures the distance on the ground and leaves the verdict to
 * FSkarvelReachPreview; a missing selection, target or range gives None.
 */
#include "SkarvelPreviewGameMode.h"
#include "SkarvelServerConnection.h"

#include <cmath>

namespace
{
TSharedPtr<FJsonObject> SelfOf(const ASkarvelServerConnection* Connection)
{
	TSharedPtr<FJsonObject> Self;
	if (!Connection || !Connection->State || !Connection->State->TryGetObjectField(TEXT("self"), Self))
	{
		return nullptr;
	}
	return Self;
}

// The server's [a, b] in the world at height 0; anything else stands at the origin.
FVector GroundPosition(const FJsonObject& Entity)
{
	TArray<TSharedPtr<FJsonValue>> Pos;
	if (!Entity.TryGetArrayField(TEXT("pos"), Pos) || Pos.Num() != 2 || !Pos[0] || !Pos[1])
	{
		return FVector::ZeroVector;
	}
	// The axes are swapped and the first one mirrored: [2, 3] becomes X -300, Y 200. Both entities
	// must pass through here for their distance to be right.
	return FVector(-100.0 * Pos[1]->AsNumber(), 100.0 * Pos[0]->AsNumber(), 0.0);
}
} // namespace

TSharedPtr<FJsonObject> ASkarvelPreviewGameMode::PreparedAttack() const
{
	const TSharedPtr<FJsonObject> Self = SelfOf(Connection);
	TSharedPtr<FJsonObject> Attack;
	if (!Self || !Self->TryGetObjectField(TEXT("weapon_attack"), Attack))
	{
		return nullptr;
	}
	return Attack;
}

ESkarvelReach ASkarvelPreviewGameMode::PreparedReach() const
{
	const TSharedPtr<FJsonObject> Self = SelfOf(Connection);
	if (SelectedTarget.Id.IsEmpty() || !Self)
	{
		return ESkarvelReach::None;
	}
	const TSharedPtr<FJsonObject> Target = FSkarvelTarget::Find(Connection->State, SelectedTarget.Id);
	const TSharedPtr<FJsonObject> Attack = PreparedAttack();
	if (!Target || !FSkarvelReachPreview::HasRange(Attack))
	{
		return ESkarvelReach::None;
	}
	const double Distance = (GroundPosition(*Target) - GroundPosition(*Self)).Size();
	if (!std::isfinite(Distance))
	{
		return ESkarvelReach::None;
	}
	// Back to server units: [0, 0] and [3, 4] lie 500 apart in the world and are passed on as 5.
	return FSkarvelReachPreview::State(Attack, std::fabs(Distance) / 100.0);
}
