/*
 * Runs the connection actor's life: start-up, the per-frame steps and the teardown. Start-up reads
 * the switches and the profile first, then picks one way in, by saved account, environment token
 * or probe login, or leaves it to the login form. Each frame then reads shared fields such as
 * State, bJoined and LastSnapshotAt and turns them into frame-time lines, effect actors, labels
 * and the status file. The exit time and the probe watchdog are checked last, and the end of play
 * closes the socket before it destroys the mirrored actors.
 */
#include "SkarvelServerConnection.h"

#include "Core/HAL/PlatformMisc.h"
#include "Core/HAL/PlatformTime.h"
#include "Engine/Components/SceneComponent.h"
#include "Engine/World.h"
#include "Net/WebSocket.h"
#include "SkarvelAreaEffectActor.h"
#include "SkarvelConnectionQuality.h"
#include "SkarvelEntityActor.h"
#include "SkarvelGebietsLeistung.h"
#include "SkarvelLootActor.h"
#include "SkarvelProjectileActor.h"
#include "SkarvelUpdater.h"

#include <cmath>

IMPLEMENT_VELMORA_CLASS(ASkarvelServerConnection, "/Script/Velmora")
{
	VELMORA_PROPERTY(Entities, Private);
	VELMORA_PROPERTY(LootDrops, Private);
}

namespace
{
constexpr int32 MaxAreaFrameTimes = 1800;
constexpr int32 MaxLiveAreaEffects = 17;
constexpr double IdleLabelSeconds = 4.0;
constexpr double StatusIntervalSeconds = 2.0;

FString Environment(const TCHAR* Name)
{
	return FPlatformMisc::GetEnvironmentVariable(Name);
}

// A switch variable counts only when its whole value is "1".
bool IsSwitchOn(const TCHAR* Name)
{
	return Environment(Name).Equals(TEXT("1"));
}

bool IsHeroClass(const FString& Name)
{
	for (const TCHAR* Hero : {TEXT("mage"), TEXT("ranger"), TEXT("warrior")})
	{
		if (Name.Equals(Hero, ESearchCase::IgnoreCase))
		{
			return true;
		}
	}
	return false;
}

double ProbeTimeLimitSeconds(bool bDungeonProbe)
{
	// The dungeon probe wins over the other switches, and the summon probe over projectile and
	// portal, so with several set the first match gives the limit.
	if (bDungeonProbe)
	{
		return 180;
	}
	if (IsSwitchOn(TEXT("SKARVEL_SUMMON_PROBE")))
	{
		return 90;
	}
	if (IsSwitchOn(TEXT("SKARVEL_PROJECTILE_PROBE")) || IsSwitchOn(TEXT("SKARVEL_PORTAL_PROBE")))
	{
		return 660;
	}
	return 30;
}

// Each area's position and the sum of its radius and life.
FString AreaSignature(const TArray<TSharedPtr<FJsonObject>>& Areas)
{
	FString Signature;
	for (const TSharedPtr<FJsonObject>& Area : Areas)
	{
		const TArray<TSharedPtr<FJsonValue>> Pos = Area->GetArrayField(TEXT("pos"));
		// An area without a two-element position is signed as 0:0, so it still takes part in the
		// comparison.
		const bool bPos = Pos.Num() == 2 && Pos[0] && Pos[1];
		const double X = bPos ? Pos[0]->AsNumber() : 0.0;
		const double Y = bPos ? Pos[1]->AsNumber() : 0.0;
		const double Extent = Area->GetNumberField(TEXT("radius")) + Area->GetNumberField(TEXT("life"));
		Signature += FString::Printf(TEXT("%g:%g:%g|"), X, Y, Extent);
	}
	return Signature;
}
} // namespace

ASkarvelServerConnection::ASkarvelServerConnection()
{
	RootComponent = CreateDefaultSubobject<USceneComponent>(TEXT("Root"));
	PrimaryActorTick.bCanEverTick = true;
}

ASkarvelServerConnection::~ASkarvelServerConnection() = default;

void ASkarvelServerConnection::BeginPlay()
{
	Super::BeginPlay();
	ProbeStartedAt = FPlatformTime::Seconds();
	bNetworkProbe = IsSwitchOn(TEXT("SKARVEL_NETWORK_PROBE"));
	bDungeonProbe = IsSwitchOn(TEXT("SKARVEL_DUNGEON_PROBE"));
	if (bNetworkProbe)
	{
		const FString Hero = Environment(TEXT("SKARVEL_TEST_HERO"));
		if (IsHeroClass(Hero))
		{
			HeroClass = Hero;
		}
	}
	// Must come before ContinueStartup, which reads bEnabled and the saved token from the profile.
	Profile.Initialize(bNetworkProbe);
	if (Profile.bEnabled && (!bNetworkProbe || IsSwitchOn(TEXT("SKARVEL_UPDATE_PROBE"))))
	{
		StartUpdatePruefung();
	}
	ContinueStartup();
}

void ASkarvelServerConnection::ContinueStartup()
{
	// Restarts the probe clock set in BeginPlay, so the watchdog's limit counts from this call.
	ProbeStartedAt = FPlatformTime::Seconds();
	// The first way in that applies ends the chain: a saved token is checked with the account API
	// before use, whereas an environment token goes straight to Connect.
	if (Profile.bEnabled && !SavedToken().IsEmpty())
	{
		RestoreProfile();
		return;
	}
	const FString EnvironmentToken = Environment(TEXT("SKARVEL_SESSION_TOKEN"));
	if (!EnvironmentToken.IsEmpty())
	{
		Connect(EnvironmentToken);
		return;
	}
	if (bNetworkProbe)
	{
		Login(Environment(TEXT("SKARVEL_TEST_USERNAME")), Environment(TEXT("SKARVEL_TEST_PASSWORD")), false);
	}
	// Otherwise the HUD's login form shows itself and calls Login.
}

void ASkarvelServerConnection::Tick(float DeltaSeconds)
{
	Super::Tick(DeltaSeconds);
	SampleFrameTime(DeltaSeconds);
	AreaEffects.RemoveAll([](const TWeakObjectPtr<ASkarvelAreaEffectActor>& Effect) { return !Effect.IsValid(); });
	SyncAreaEffects();
	RefreshUpdate();
	const double Now = FPlatformTime::Seconds();
	UpdateIdleLabel(Now);
	MirrorUpdater();
	WriteStatusWhenDue(Now);
	if (ExitAt > 0 && Now >= ExitAt)
	{
		FPlatformMisc::RequestExit(false);
	}
	WatchProbe(Now);
}

void ASkarvelServerConnection::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
	// Closing clears the socket's handlers first, so no socket event can reach the connection
	// while the rest is torn down.
	CloseSocket();
	Socket.Reset();
	Updater.Reset();
	Profile.RemoveStatus();
	DestroyWorldActors();
	Super::EndPlay(EndPlayReason);
}

// A run lasts while the hero is in play with a usable frame time; a change of
// region alone does not restart it.
void ASkarvelServerConnection::SampleFrameTime(float DeltaSeconds)
{
	const bool bSampling = bJoined && bHasSelfPos && std::isfinite(DeltaSeconds) && DeltaSeconds > 0 && !Dungeon.IsEmpty();
	if (!bSampling)
	{
		bAreaSampling = false;
		return;
	}
	// The first usable frame after a break drops the old samples, so a run never mixes with the
	// time before a pause.
	if (!bAreaSampling)
	{
		bAreaSampling = true;
		AreaFrameTimes.Reset();
	}
	// At 60 frames per second the cap is reached after 30 seconds; from then on the samples stay
	// fixed until a new run begins.
	if (AreaFrameTimes.Num() < MaxAreaFrameTimes)
	{
		AreaFrameTimes.Add(double(DeltaSeconds) * 1000.0);
	}
	// The server's region name is made safe and bounded inside the line, so
	// the figures after it are never cut off.
	const FString Line = FSkarvelGebietsLeistung::Zeile(SafeLogText(Dungeon), AreaFrameTimes);
	if (!Line.IsEmpty() && !Line.Equals(AreaPerfLine, ESearchCase::IgnoreCase))
	{
		AreaPerfLine = Line;
		UE_LOG(LogTemp, Display, TEXT("SKARVEL_AREA_PERF %s"), Line);
	}
}

// New areas get a full new set of actors; the old ones end by their life span.
void ASkarvelServerConnection::SyncAreaEffects()
{
	const TArray<TSharedPtr<FJsonObject>> Areas = ASkarvelAreaEffectActor::Areas(State);
	const FString Signature = AreaSignature(Areas);
	if (Signature.Equals(AreaEffectSignature, ESearchCase::IgnoreCase))
	{
		return;
	}
	// Stored before the limit is tested, so a set turned away there is not tried again on later
	// frames while its signature stays the same.
	AreaEffectSignature = Signature;
	int32 Live = 0;
	for (const TWeakObjectPtr<ASkarvelAreaEffectActor>& Effect : AreaEffects)
	{
		Live += Effect.IsValid() ? Effect->Effects.Num() : 0;
	}
	// The limit counts the entries of Effects, not actors, and is tested once before the whole
	// set: with 16 live a new set is still spawned, with 17 none of it is.
	if (Live >= MaxLiveAreaEffects)
	{
		return;
	}
	for (const TSharedPtr<FJsonObject>& Area : Areas)
	{
		if (ASkarvelAreaEffectActor* Effect = GetWorld()->SpawnActor<ASkarvelAreaEffectActor>())
		{
			Effect->Initialize(Area, 0.f);
			AreaEffects.Add(Effect);
		}
	}
}

// A silent connection is only labelled: nothing is closed or retried.
void ASkarvelServerConnection::UpdateIdleLabel(double Now)
{
	const double Idle = Now - LastSnapshotAt;
	// LastSnapshotAt is -1 until a snapshot arrives. The negated comparisons also turn away NaN,
	// which a plain "less than" test would let through.
	if (!bJoined || !(LastSnapshotAt > 0) || !(Idle >= IdleLabelSeconds))
	{
		return;
	}
	const FString Label = FSkarvelConnectionQuality::Label(SmoothedRoundTripMs, Idle, true);
	if (!Label.Equals(QualityLabel, ESearchCase::IgnoreCase))
	{
		QualityLabel = Label;
		UE_LOG(LogTemp, Display, TEXT("SKARVEL_CONNECTION_QUALITY state=%s idle_s=%.1f"), Label, Idle);
	}
}

// While a check runs and no server is reached, the login panel shows its text.
void ASkarvelServerConnection::MirrorUpdater()
{
	if (!Updater)
	{
		return;
	}
	UpdateText = Updater->Message;
	if (bUpdateChecking && !bJoined && !bConnecting)
	{
		StatusText = UpdateText;
	}
}

void ASkarvelServerConnection::WriteStatusWhenDue(double Now)
{
	if (Now < NextStatusAt)
	{
		return;
	}
	Profile.WriteStatus(!bJoined && !bBusy && !bConnecting, bBusy || bConnecting);
	// Counted from now rather than from the missed due time, so a long frame leads to one write,
	// not several in a row.
	NextStatusAt = Now + StatusIntervalSeconds;
}

// Repeats every frame until the process ends.
void ASkarvelServerConnection::WatchProbe(double Now) const
{
	// A scheduled exit stands the watchdog down, so a run already due to end is not reported as a
	// timeout.
	if (!bNetworkProbe || bUpdateChecking || ExitAt != 0.0)
	{
		return;
	}
	if (Now - ProbeStartedAt > ProbeTimeLimitSeconds(bDungeonProbe))
	{
		UE_LOG(LogTemp, Error, TEXT("SKARVEL_NETWORK_PROBE_TIMEOUT"));
		// Status 1 lets whoever started the process tell a timeout from the plain exit in Tick.
		FPlatformMisc::RequestExitWithStatus(false, 1);
	}
}

void ASkarvelServerConnection::DestroyWorldActors()
{
	for (const TPair<FString, TObjectPtr<ASkarvelEntityActor>>& Entity : Entities)
	{
		if (IsValid(Entity.Value))
		{
			Entity.Value->Destroy();
		}
	}
	Entities.Empty();
	for (const TPair<FString, TObjectPtr<ASkarvelLootActor>>& Loot : LootDrops)
	{
		if (IsValid(Loot.Value))
		{
			Loot.Value->Destroy();
		}
	}
	LootDrops.Empty();
	for (const TWeakObjectPtr<ASkarvelProjectileActor>& Projectile : Projectiles)
	{
		if (Projectile.IsValid())
		{
			Projectile->Destroy();
		}
	}
	Projectiles.Empty();
}

FString ASkarvelServerConnection::SavedToken() const
{
	const TSharedPtr<FJsonObject>& Data = Profile.Data;
	return Data && Data->HasTypedField<EJson::String>(TEXT("token")) ? Data->GetStringField(TEXT("token")) : FString();
}
