/*
 * Keeps the selected enemy valid against the latest snapshot, steps or jumps through enemy ids,
 * and judges whether a target lies within a weapon's range. Refresh compares the snapshot's region
 * and run with those it stored last time, then relies on Find to confirm that the id still names a
 * living enemy. HasRange, IsRanged and State share ReadRange, so they agree on what counts as a
 * usable range. Only Refresh changes stored state; the rest work from their arguments.
 */
#include "SkarvelTarget.h"

#include <cmath>

namespace
{
bool IsDead(const FJsonObject& Entry)
{
	// A missing or non-boolean flag counts as alive.
	return Entry.HasTypedField<EJson::Boolean>(TEXT("dead")) && Entry.GetBoolField(TEXT("dead"));
}

// The weapon's range in fields; false without a usable one.
bool ReadRange(const TSharedPtr<FJsonObject>& Attack, double& OutRange)
{
	if (!Attack || !Attack->HasTypedField<EJson::Number>(TEXT("range")))
	{
		return false;
	}
	const double Range = Attack->GetNumberField(TEXT("range"));
	// NaN needs the finite check: NaN <= 0 is false, so the second test alone would let it
	// through.
	if (!std::isfinite(Range) || Range <= 0)
	{
		return false;
	}
	OutRange = Range;
	return true;
}
} // namespace

void FSkarvelTarget::Refresh(const TSharedPtr<FJsonObject>& State, bool bJoined)
{
	FString SeenDungeon;
	double SeenRun = -1.0;
	bool bSelfDead = false;
	if (State)
	{
		if (State->HasTypedField<EJson::String>(TEXT("dungeon")))
		{
			SeenDungeon = State->GetStringField(TEXT("dungeon"));
		}
		if (State->HasTypedField<EJson::Number>(TEXT("run")))
		{
			SeenRun = State->GetNumberField(TEXT("run"));
		}
		TSharedPtr<FJsonObject> Self;
		if (State->TryGetObjectField(TEXT("self"), Self))
		{
			bSelfDead = IsDead(*Self);
		}
	}
	// A fresh target holds an empty region and run -1, so an id set before the first Refresh with
	// a real region and run is dropped.
	const bool bSameRun = SeenDungeon.Equals(Dungeon, ESearchCase::IgnoreCase) && SeenRun == Run;
	if (!bJoined || bSelfDead || !State || !bSameRun)
	{
		Id.Empty();
	}
	// Stored even when the state is null, so the next real state counts as a new run.
	Dungeon = SeenDungeon;
	Run = SeenRun;
	if (!Id.IsEmpty() && !Find(State, Id))
	{
		Id.Empty();
	}
}

TSharedPtr<FJsonObject> FSkarvelTarget::Find(const TSharedPtr<FJsonObject>& State, const FString& Id)
{
	TArray<TSharedPtr<FJsonValue>> Enemies;
	if (Id.IsEmpty() || !State || !State->TryGetArrayField(TEXT("enemies"), Enemies))
	{
		return nullptr;
	}
	for (const TSharedPtr<FJsonValue>& Value : Enemies)
	{
		TSharedPtr<FJsonObject> Enemy;
		if (!Value || !Value->TryGetObject(Enemy))
		{
			continue;
		}
		if (Enemy->GetStringField(TEXT("id")).Equals(Id, ESearchCase::IgnoreCase) && !IsDead(*Enemy))
		{
			return Enemy;
		}
	}
	return nullptr;
}

FString FSkarvelTargetCycle::Next(const TArray<FString>& Ids, const FString& Current, bool bBackwards)
{
	const int32 Count = Ids.Num();
	if (Count == 0)
	{
		return FString();
	}
	const int32 Index
		= Ids.IndexOfByPredicate([&Current](const FString& Id) { return Id.Equals(Current, ESearchCase::IgnoreCase); });
	if (Index == INDEX_NONE)
	{
		return Ids[0];
	}
	const int32 Step = bBackwards ? -1 : 1;
	// C++ keeps the sign of a remainder, hence the second round: with 3 ids, stepping back from
	// index 0 gives -1 % 3 = -1, then (-1 + 3) % 3 = 2, the last id.
	return Ids[((Index + Step) % Count + Count) % Count];
}

FString FSkarvelTargetCycle::Nearest(const TArray<FString>& Ids, const TMap<FString, double>& Distances)
{
	FString Best;
	double BestDistance = 0;
	for (const FString& Id : Ids)
	{
		const double* Distance = Distances.Find(Id);
		if (!Distance)
		{
			continue;
		}
		// With b and A both at 2.0, A wins whichever is listed first.
		const bool bTieFirst = *Distance == BestDistance && Id.Compare(Best, ESearchCase::IgnoreCase) < 0;
		if (Best.IsEmpty() || *Distance < BestDistance || bTieFirst)
		{
			Best = Id;
			BestDistance = *Distance;
		}
	}
	return Best;
}

bool FSkarvelReachPreview::HasRange(const TSharedPtr<FJsonObject>& Attack)
{
	double Range = 0;
	return ReadRange(Attack, Range);
}

bool FSkarvelReachPreview::IsRanged(const TSharedPtr<FJsonObject>& Attack)
{
	double Range = 0;
	return ReadRange(Attack, Range) && Range >= RangedFields;
}

double FSkarvelReachPreview::DistanceFields(double Centimetres)
{
	return std::isfinite(Centimetres) ? std::fabs(Centimetres) / 100.0 : 0.0;
}

ESkarvelReach FSkarvelReachPreview::State(const TSharedPtr<FJsonObject>& Attack, double Fields)
{
	double Range = 0;
	if (!ReadRange(Attack, Range))
	{
		return ESkarvelReach::None;
	}
	return Range + ToleranceFields >= Fields ? ESkarvelReach::InReach : ESkarvelReach::OutOfReach;
}

FString FSkarvelReachPreview::Label(ESkarvelReach Reach, bool bRanged)
{
	switch (Reach)
	{
	case ESkarvelReach::InReach: return bRanged ? TEXT("in Schussreichweite") : TEXT("in Reichweite");
	case ESkarvelReach::OutOfReach: return bRanged ? TEXT("zu weit · schießt in Zeigerichtung") : TEXT("zu weit · läuft hin");
	default: return TEXT("kein Angriff bereit");
	}
}
