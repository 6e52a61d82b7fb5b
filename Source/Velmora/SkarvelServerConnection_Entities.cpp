// The reconciliation: the entity, loot and projectile actors follow the
// accepted snapshot state, and its new events are played once.

#include "SkarvelServerConnection.h"

#include "Core/HAL/PlatformMisc.h"
#include "Core/HAL/PlatformTime.h"
#include "Engine/Components/SceneComponent.h"
#include "Engine/World.h"
#include "SkarvelEnemyAttack.h"
#include "SkarvelEntityActor.h"
#include "SkarvelKlangPlayer.h"
#include "SkarvelLootActor.h"
#include "SkarvelProjectileActor.h"
#include "SkarvelServerConnection_Local.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace
{
// Farther out than this a position is taken for garbage, not for a place.
constexpr double MaxCoordinateMetres = 256.0;
constexpr int32 MaxGroupEntries = 4096;
constexpr int32 MaxLootEntries = 64;
constexpr int32 MaxPathsInFlight = 64;
// Older events are history: a rejoin must not replay them.
constexpr double FreshSeconds = 0.65;
// Beyond this a seq no longer truncates to an exact whole number; such an event is taken for garbage.
constexpr double MaxEventSeq = 9007199254740991.0;

const TCHAR* const Groups[] = {TEXT("players"), TEXT("enemies"), TEXT("objects"), TEXT("summons")};

bool IsCoordinate(double Metres)
{
	return std::isfinite(Metres) && std::abs(Metres) <= MaxCoordinateMetres;
}

FString Text(const FJsonObject& Object, const TCHAR* Key)
{
	FString Value;
	Object.TryGetStringField(Key, Value);
	return Value;
}

bool IsKind(const FString& Kind, const TCHAR* Name)
{
	return Kind.Equals(Name, ESearchCase::IgnoreCase);
}

// Event points are taken as they come: they only turn and push.
bool EventPoint(const FJsonObject& Event, const TCHAR* Key, FVector& OutWorld)
{
	TArray<TSharedPtr<FJsonValue>> Point;
	if (!Event.TryGetArrayField(Key, Point) || Point.Num() != 2 || !Point[0] || !Point[1])
	{
		return false;
	}
	OutWorld = FVector(-100.0 * Point[1]->AsNumber(), 100.0 * Point[0]->AsNumber(), 0.0);
	return true;
}

// Both times known and finite, the event not after the state and younger than the window.
bool IsFresh(const FJsonObject& Event, const FJsonObject& State)
{
	double EventTime = 0;
	double StateTime = 0;
	if (!Event.TryGetNumberField(TEXT("time"), EventTime) || !State.TryGetNumberField(TEXT("time"), StateTime))
	{
		return false;
	}
	const double Age = StateTime - EventTime;
	return std::isfinite(EventTime) && std::isfinite(StateTime) && Age >= 0 && Age < FreshSeconds;
}

// The last element of the spell's chain, else the skill.
FString SpellFamily(const FJsonObject& Event, const FString& Skill)
{
	FString Family;
	TSharedPtr<FJsonObject> Spell;
	TArray<TSharedPtr<FJsonValue>> Chain;
	if (Event.TryGetObjectField(TEXT("spell"), Spell) && Spell->TryGetArrayField(TEXT("chain"), Chain) && !Chain.IsEmpty()
		&& Chain.Last())
	{
		Family = Chain.Last()->AsString();
	}
	return Family.IsEmpty() ? Skill : Family;
}

// "nova", "arrow", or for a spell its last "fire" or "frost" link, else "magic".
FString ProbeVariant(const FJsonObject& Event, const TArray<FSkarvelProjectilePath>& Paths)
{
	if (Paths.Num() > 1)
	{
		return TEXT("nova");
	}
	if (Paths[0].bArrow)
	{
		return TEXT("arrow");
	}
	FString Variant = TEXT("magic");
	TSharedPtr<FJsonObject> Spell;
	TArray<TSharedPtr<FJsonValue>> Chain;
	if (Event.TryGetObjectField(TEXT("spell"), Spell) && Spell->TryGetArrayField(TEXT("chain"), Chain))
	{
		for (const TSharedPtr<FJsonValue>& Link : Chain)
		{
			const FString Name = Link ? Link->AsString() : FString();
			if (IsKind(Name, TEXT("fire")) || IsKind(Name, TEXT("frost")))
			{
				Variant = Name;
			}
		}
	}
	return Variant;
}

// Exactly equal, unit for unit (as bytes: this runs for every entry of a snapshot).
bool SameUnits(const FString& A, const FString& B)
{
	return A.Len() == B.Len() && std::memcmp(*A, *B, size_t(A.Len()) * sizeof(TCHAR)) == 0;
}

// Asks for the cache lines from Begin up to End.
void PrefetchRange(const void* Begin, const void* End)
{
	constexpr uintptr_t Line = 64;
	for (uintptr_t At = reinterpret_cast<uintptr_t>(Begin) & ~(Line - 1); At < reinterpret_cast<uintptr_t>(End); At += Line)
	{
		__builtin_prefetch(reinterpret_cast<const void*>(At));
	}
}

// The actors a snapshot listed. In steady state every map entry is listed and
// known by its position, which a flag per position tells without sorting; only
// when some entry may be missing are the actors sorted once (a pointer compares
// faster than a key ignoring case).
class FSeenActors
{
public:
	// Room for Count actors and a flag for each of Positions map entries.
	void Reserve(int32 Count, int32 Positions)
	{
		Actors.reserve(size_t(Count));
		Listed.assign(size_t(Positions), 0);
	}
	// Position: the actor's place in its map, or INDEX_NONE when not known.
	void Add(const UObject* Actor, int32 Position = INDEX_NONE)
	{
		Actors.push_back(Actor);
		if (Position == INDEX_NONE)
		{
			return;
		}
		if (size_t(Position) >= Listed.size())
		{
			Listed.resize(std::max(Listed.size() * 2, size_t(Position) + 1), 0);
		}
		if (!Listed[size_t(Position)])
		{
			Listed[size_t(Position)] = 1;
			++ListedPositions;
		}
	}
	// Whether every one of a map's Count positions was listed.
	bool ListsAll(int32 Count) const { return ListedPositions == Count; }
	void Seal()
	{
		std::sort(Actors.begin(), Actors.end());
		Actors.erase(std::unique(Actors.begin(), Actors.end()), Actors.end());
	}
	int32 Num() const { return int32(Actors.size()); }
	bool Contains(const UObject* Actor) const { return std::binary_search(Actors.begin(), Actors.end(), Actor); }

private:
	std::vector<const UObject*> Actors;
	std::vector<uint8> Listed;
	int32 ListedPositions = 0;
};

// The actors in the map's order: a snapshot in steady state lists its entries in
// the order their actors were added, so the next few pairs are tried exactly
// before the map is asked (which hashes and compares ignoring case).
class FOrderedLookup
{
public:
	explicit FOrderedLookup(TMap<FString, TObjectPtr<ASkarvelEntityActor>>& InActors) : Actors(InActors) {}

	// A reconciliation of thousands of actors waits on memory more than it computes: the
	// pairs a few entries ahead are asked for early, the map key and the actor's lines
	// first, then (once those are in) the texts and the root component they point to.
	void PrefetchAhead() const
	{
		const auto First = Actors.begin();
		const int32 Count = int32(Actors.end() - First);
		if (Next + FarAhead < Count)
		{
			const auto& Far = First[Next + FarAhead];
			__builtin_prefetch(Far.Key.View().data());
			if (const ASkarvelEntityActor* Actor = Far.Value.Get())
			{
				// The engine part (flags, root component) and the run of members an update reads.
				PrefetchRange(Actor, static_cast<const AActor*>(Actor) + 1);
				PrefetchRange(&Actor->bChestOpen, &Actor->bMoving + 1);
			}
		}
		if (Next + NearAhead < Count)
		{
			if (const ASkarvelEntityActor* Actor = First[Next + NearAhead].Value.Get())
			{
				__builtin_prefetch(Actor->ModelKey.View().data());
				__builtin_prefetch(Actor->BoundType.View().data());
				if (const USceneComponent* Root = Actor->GetRootComponent())
				{
					__builtin_prefetch(&Root->GetComponentLocation());
				}
			}
		}
	}

	// OutPosition: the pair's place in the map when found in order, else INDEX_NONE.
	TObjectPtr<ASkarvelEntityActor>* Find(const FString& Key, int32& OutPosition)
	{
		const auto First = Actors.begin();
		const int32 Count = int32(Actors.end() - First);
		for (int32 Position = Next; Position < FMath::Min(Count, Next + Lookahead); ++Position)
		{
			auto& Pair = First[Position];
			if (SameUnits(Pair.Key, Key))
			{
				Next = Position + 1;
				OutPosition = Position;
				return &Pair.Value;
			}
		}
		OutPosition = INDEX_NONE;
		return Actors.Find(Key);
	}

private:
	static constexpr int32 Lookahead = 4;
	static constexpr int32 FarAhead = 8;
	static constexpr int32 NearAhead = 4;

	TMap<FString, TObjectPtr<ASkarvelEntityActor>>& Actors;
	int32 Next = 0;
};

// Whatever this snapshot did not list loses its actor.
template <typename ActorType>
void DestroyUnseen(TMap<FString, TObjectPtr<ActorType>>& Actors, FSeenActors& Seen)
{
	if (Seen.ListsAll(Actors.Num()))
	{
		return;
	}
	Seen.Seal();
	if (Seen.Num() == Actors.Num())
	{
		return;
	}
	Actors.RemoveAll([&Seen](const auto& Pair) {
		if (Seen.Contains(Pair.Value.Get()))
		{
			return false;
		}
		if (IsValid(Pair.Value))
		{
			Pair.Value->Destroy();
		}
		return true;
	});
}
} // namespace

bool SkarvelServerConnectionLocal::Position(const TSharedPtr<FJsonObject>& Entry, FVector& OutWorld)
{
	const FJsonValue* Pos = Entry ? Entry->FindField(TEXT("pos")) : nullptr;
	if (!Pos || Pos->ArrayNum() != 2)
	{
		return false;
	}
	const FJsonValue* First = Pos->ArrayAt(0);
	const FJsonValue* Second = Pos->ArrayAt(1);
	double A = 0;
	double B = 0;
	if (!First || !Second || !First->TryGetNumber(A) || !Second->TryGetNumber(B) || !IsCoordinate(A) || !IsCoordinate(B))
	{
		return false;
	}
	OutWorld = FVector(-100.0 * B, 100.0 * A, 0.0);
	return true;
}

FString SkarvelEnemyAttack::ActorKey(const TSharedPtr<FJsonObject>& Event, double Now)
{
	if (!Event || !IsKind(Text(*Event, TEXT("kind")), TEXT("enemy_attack")))
	{
		return FString();
	}
	const FString Enemy = Text(*Event, TEXT("enemy"));
	double EventTime = 0;
	if (Enemy.IsEmpty() || !Event->TryGetNumberField(TEXT("time"), EventTime))
	{
		return FString();
	}
	if (!std::isfinite(EventTime) || !std::isfinite(Now) || EventTime > Now || !(Now - EventTime < FreshSeconds))
	{
		return FString();
	}
	return TEXT("enemies:") + Enemy;
}

void ASkarvelServerConnection::RefreshEntities()
{
	if (!State)
	{
		return;
	}
	RefreshEntityActors();
	RefreshLootActors();
	PlayEvents();
}

void ASkarvelServerConnection::RefreshEntityActors()
{
	FSeenActors Seen;
	Seen.Reserve(Entities.Num() + 16, Entities.Num());
	FString Key;
	FOrderedLookup Standing(Entities);
	for (const TCHAR* GroupName : Groups)
	{
		const FString Group(GroupName);
		const FJsonValue* Entries = State->FindField(Group);
		if (!Entries || Entries->ArrayNum() > MaxGroupEntries)
		{
			continue;
		}
		for (int32 Index = 0; Index < Entries->ArrayNum(); ++Index)
		{
			Standing.PrefetchAhead();
			const FJsonValue* Value = Entries->ArrayAt(Index);
			const TSharedPtr<FJsonObject> Entry = Value && Value->Type == EJson::Object ? Value->AsObject() : nullptr;
			FString Id;
			FVector World;
			bool bDead = false;
			if (!Entry || !Entry->TryGetStringField(TEXT("id"), Id) || !SkarvelServerConnectionLocal::Position(Entry, World)
				|| (Entry->TryGetBoolField(TEXT("dead"), bDead) && bDead))
			{
				continue;
			}
			Key.Reset();
			Key += Group;
			Key += TEXT(':');
			Key += Id;
			// Resolved once: nothing in between frees an actor.
			int32 Position = INDEX_NONE;
			const TObjectPtr<ASkarvelEntityActor>* Found = Standing.Find(Key, Position);
			ASkarvelEntityActor* Actor = Found ? Found->Get() : nullptr;
			if (!IsValid(Actor))
			{
				Actor = GetWorld()->SpawnActor<ASkarvelEntityActor>();
				if (!Actor)
				{
					continue;
				}
				Actor->SetOwner(this);
				Entities.Add(Key, Actor);
			}
			Seen.Add(Actor, Position);
			Actor->UpdateState(Group, Entry, World);
		}
	}
	DestroyUnseen(Entities, Seen);
}

void ASkarvelServerConnection::RefreshLootActors()
{
	FSeenActors Seen;
	TSharedPtr<FJsonObject> Self;
	TArray<TSharedPtr<FJsonValue>> Pending;
	if (State->TryGetObjectField(TEXT("self"), Self) && Self->TryGetArrayField(TEXT("pending_loot"), Pending))
	{
		const double Run = State->GetNumberField(TEXT("run"));
		for (int32 Index = 0; Index < FMath::Min(Pending.Num(), MaxLootEntries); ++Index)
		{
			const TSharedPtr<FJsonValue>& Value = Pending[Index];
			const TSharedPtr<FJsonObject> Entry = Value && Value->Type == EJson::Object ? Value->AsObject() : nullptr;
			TSharedPtr<FJsonObject> Item;
			FString Uid;
			if (!Entry || !Entry->TryGetObjectField(TEXT("item"), Item) || !Item->TryGetStringField(TEXT("uid"), Uid)
				|| Uid.IsEmpty())
			{
				continue;
			}
			FString EntryDungeon;
			double EntryRun = 0;
			if ((Entry->TryGetStringField(TEXT("dungeon"), EntryDungeon)
					&& !EntryDungeon.Equals(Dungeon, ESearchCase::IgnoreCase))
				|| (Entry->TryGetNumberField(TEXT("run"), EntryRun) && EntryRun != Run))
			{
				continue;
			}
			TObjectPtr<ASkarvelLootActor>* Actor = LootDrops.Find(Uid);
			if (!Actor || !IsValid(*Actor))
			{
				ASkarvelLootActor* Spawned = GetWorld()->SpawnActor<ASkarvelLootActor>();
				if (!Spawned)
				{
					continue;
				}
				Actor = &LootDrops.Add(Uid, Spawned);
			}
			Seen.Add((*Actor).Get());
			(*Actor)->UpdateDrop(Entry);
		}
	}
	DestroyUnseen(LootDrops, Seen);
}

void ASkarvelServerConnection::PlayEvents()
{
	TArray<TSharedPtr<FJsonValue>> Events;
	if (!State->TryGetArrayField(TEXT("events"), Events))
	{
		return;
	}
	for (const TSharedPtr<FJsonValue>& Value : Events)
	{
		const TSharedPtr<FJsonObject> Event = Value && Value->Type == EJson::Object ? Value->AsObject() : nullptr;
		double Seq = 0;
		// Compared untruncated, so that 5.5 plays once and not in every snapshot.
		if (!Event || !Event->HasTypedField<EJson::Number>(TEXT("seq")) || !Event->TryGetNumberField(TEXT("seq"), Seq)
			|| !(Seq > LastExactEventSeq) || !(Seq <= MaxEventSeq))
		{
			continue;
		}
		LastExactEventSeq = Seq;
		LastEventSeq = int64(Seq);
		PlayEvent(Event);
	}
}

void ASkarvelServerConnection::PlayEvent(const TSharedPtr<FJsonObject>& Event)
{
	const FString Kind = Text(*Event, TEXT("kind"));
	if (IsKind(Kind, TEXT("open_panel")))
	{
		OpenPanel(*Event);
	}
	else if (IsKind(Kind, TEXT("portal")))
	{
		StartPortalTransition(*Event);
	}
	const FString Skill = Text(*Event, TEXT("skill"));
	const FString Family = SpellFamily(*Event, Skill);
	if (IsFresh(*Event, *State))
	{
		LaunchProjectiles(Event, Family);
	}
	if (IsKind(Kind, TEXT("cast")))
	{
		if (!Skill.IsEmpty())
		{
			FSkarvelKlangPlayer::ZauberStart(GetWorld(), Skill);
		}
		FSkarvelKlangPlayer::ZauberFlug(GetWorld(), Family);
	}
	if (bHasSelfPos)
	{
		FSkarvelKlangPlayer::Zuhoerer = SelfPosition;
		FSkarvelKlangPlayer::bZuhoererBekannt = true;
	}
	const FString Enemy = Text(*Event, TEXT("enemy"));
	if (IsKind(Kind, TEXT("enemy_attack")))
	{
		TOptional<FVector> Where;
		const TObjectPtr<ASkarvelEntityActor>* Attacker = Enemy.IsEmpty() ? nullptr : Entities.Find(TEXT("enemies:") + Enemy);
		if (Attacker && IsValid(*Attacker) && (*Attacker)->GetWorld())
		{
			Where = (*Attacker)->GetActorLocation();
		}
		FSkarvelKlangPlayer::Kampf(GetWorld(), false, Where);
	}
	PlayAttack(Event, Kind);
	if (IsKind(Kind, TEXT("damage")))
	{
		PlayHit(*Event, Enemy);
	}
}

void ASkarvelServerConnection::OpenPanel(const FJsonObject& Event)
{
	const FString Panel = Text(Event, TEXT("panel"));
	const FString Player = Text(Event, TEXT("player"));
	TSharedPtr<FJsonObject> Self;
	if (!Panel.IsEmpty() && !Player.IsEmpty() && State->TryGetObjectField(TEXT("self"), Self)
		&& Player.Equals(Text(*Self, TEXT("id")), ESearchCase::IgnoreCase))
	{
		PendingPanel = Panel;
	}
}

void ASkarvelServerConnection::StartPortalTransition(const FJsonObject& Event)
{
	double EventTime = 0;
	double StateTime = 0;
	const int64 Seq = int64(Event.GetNumberField(TEXT("seq")));
	if (!Event.TryGetNumberField(TEXT("time"), EventTime) || !State->TryGetNumberField(TEXT("time"), StateTime)
		|| LastPortalEventSeq >= Seq)
	{
		return;
	}
	LastPortalEventSeq = Seq;
	TSharedPtr<FJsonObject> Self;
	bool bDead = true;
	if (State->TryGetObjectField(TEXT("self"), Self))
	{
		Self->TryGetBoolField(TEXT("dead"), bDead);
	}
	const double Now = FPlatformTime::Seconds();
	if (IsFresh(Event, *State) && bHasSelfPos && !bDead && std::isfinite(Now))
	{
		PortalTransitionAt = Now;
		UE_LOG(LogTemp, Display, TEXT("SKARVEL_PORTAL_TRANSITION_STARTED"));
	}
}

void ASkarvelServerConnection::LaunchProjectiles(const TSharedPtr<FJsonObject>& Event, const FString& Family)
{
	const TArray<FSkarvelProjectilePath> Paths = ASkarvelProjectileActor::Paths(Event);
	Projectiles.RemoveAll([](const TWeakObjectPtr<ASkarvelProjectileActor>& Projectile) { return !Projectile.IsValid(); });
	int32 Live = 0;
	for (const TWeakObjectPtr<ASkarvelProjectileActor>& Projectile : Projectiles)
	{
		Live += Projectile->FlightPaths.Num();
	}
	if (Paths.IsEmpty() || Paths.Num() + Live > MaxPathsInFlight)
	{
		return;
	}
	ASkarvelProjectileActor* Projectile = GetWorld()->SpawnActor<ASkarvelProjectileActor>();
	if (!Projectile)
	{
		return;
	}
	Projectile->Initialize(Paths, 0.f);
	Projectiles.Add(Projectile);
	Projectile->SetzeFamilie(Family);
	if (bNetworkProbe && FPlatformMisc::GetEnvironmentVariable(TEXT("SKARVEL_PROJECTILE_PROBE")).Equals(TEXT("1")))
	{
		const FString Variant = ProbeVariant(*Event, Paths);
		ProbeProjectileVariants.Add(Variant);
		UE_LOG(LogTemp, Display, TEXT("SKARVEL_PROJECTILE_CONFIRMED variant=%s paths=%d"), SafeLogText(Variant), Paths.Num());
	}
}

// The acting summon or player, or for an enemy attack the fresh attacker.
void ASkarvelServerConnection::PlayAttack(const TSharedPtr<FJsonObject>& EventObject, const FString& Kind)
{
	const FJsonObject& Event = *EventObject;
	const FString Actor = Text(Event, TEXT("actor"));
	FString Key = Actor.StartsWith(TEXT("s"), ESearchCase::IgnoreCase) ? TEXT("summons:") + Actor.Mid(1)
																	   : TEXT("players:") + Text(Event, TEXT("player"));
	const bool bEnemyAttack = IsKind(Kind, TEXT("enemy_attack"));
	if (bEnemyAttack)
	{
		double Now = 0;
		if (!State->TryGetNumberField(TEXT("time"), Now))
		{
			return;
		}
		Key = SkarvelEnemyAttack::ActorKey(EventObject, Now);
	}
	const bool bAttacks
		= bEnemyAttack || IsKind(Kind, TEXT("combination")) || IsKind(Kind, TEXT("cast")) || IsKind(Kind, TEXT("summon"));
	const TObjectPtr<ASkarvelEntityActor>* Found = Key.IsEmpty() || !bAttacks ? nullptr : Entities.Find(Key);
	if (!Found || !IsValid(*Found))
	{
		return;
	}
	ASkarvelEntityActor* Attacker = *Found;
	FVector From;
	FVector To;
	if (EventPoint(Event, TEXT("from"), From) && EventPoint(Event, TEXT("pos"), To))
	{
		Attacker->PlayAttackAt(From, To);
	}
	else
	{
		Attacker->PlayAttack();
	}
	if (bNetworkProbe && bEnemyAttack)
	{
		UE_LOG(LogTemp, Display, TEXT("SKARVEL_ENEMY_ATTACK_ANIMATION seq=%lld actor=%s playing=%d"),
			int64(Event.GetNumberField(TEXT("seq"))), SafeLogText(Key), Attacker->IsPlayingAttack() ? 1 : 0);
	}
}

void ASkarvelServerConnection::PlayHit(const FJsonObject& Event, const FString& Enemy)
{
	FVector From;
	const TObjectPtr<ASkarvelEntityActor>* Found = Enemy.IsEmpty() ? nullptr : Entities.Find(TEXT("enemies:") + Enemy);
	if (!Found || !IsValid(*Found) || !EventPoint(Event, TEXT("from"), From))
	{
		return;
	}
	double Amount = 0;
	Event.TryGetNumberField(TEXT("amount"), Amount);
	(*Found)->PlayHitReaction(From, Amount);
	FSkarvelKlangPlayer::Kampf(GetWorld(), true, TOptional<FVector>());
	if (bNetworkProbe)
	{
		UE_LOG(LogTemp, Display, TEXT("SKARVEL_HIT_REACTION enemy=%s amount=%g playing=%d"), SafeLogText(Enemy), Amount,
			(*Found)->IsPlayingHitReaction() ? 1 : 0);
	}
}
