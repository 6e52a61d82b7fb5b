// The reconciliation: the entity, loot and projectile actors follow the
// accepted snapshot state, and its new events are played once.

#include "SkarvelServerConnection.h"

#include "SkarvelServerConnection_Local.h"

#include <cmath>

namespace
{
// Farther out than this a position is taken for garbage, not for a place.
constexpr double MaxCoordinateMetres = 256.0;

bool IsCoordinate(double Metres)
{
	return std::isfinite(Metres) && std::abs(Metres) <= MaxCoordinateMetres;
}
} // namespace

bool SkarvelServerConnectionLocal::Position(const TSharedPtr<FJsonObject>& Entry, FVector& OutWorld)
{
	TArray<TSharedPtr<FJsonValue>> Pos;
	if (!Entry || !Entry->TryGetArrayField(TEXT("pos"), Pos) || Pos.Num() != 2)
	{
		return false;
	}
	double A = 0;
	double B = 0;
	if (!Pos[0] || !Pos[1] || !Pos[0]->TryGetNumber(A) || !Pos[1]->TryGetNumber(B) || !IsCoordinate(A) || !IsCoordinate(B))
	{
		return false;
	}
	OutWorld = FVector(-100.0 * B, 100.0 * A, 0.0);
	return true;
}

void ASkarvelServerConnection::RefreshEntities()
{
	// The world actors come with their own classes; until then nothing is mirrored.
}
