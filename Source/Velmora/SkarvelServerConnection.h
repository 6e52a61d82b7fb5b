#pragma once
// The client's one connection actor: login and account, the WebSocket to the
// game server, the state of the last accepted snapshot and the world actors
// mirrored from it, the local profile, the self-updater, and the per-frame
// housekeeping (frame times per region, area effects, the idle label, the
// status file, the delayed exit, the probe watchdog). The game mode spawns
// it once; the HUD, the game UI and the control loop read and write its
// public fields directly, on the game thread.

#include "Core/CoreMinimal.h"
#include "CoreUObject/Object.h"
#include "Engine/GameFramework/Actor.h"
#include "Json/JsonObject.h"
#include "SkarvelProfile.h"

class ASkarvelAreaEffectActor;
class ASkarvelEntityActor;
class ASkarvelLootActor;
class ASkarvelProjectileActor;
class FSkarvelUpdater;
class IWebSocket;

UCLASS()
class ASkarvelServerConnection : public AActor
{
	DECLARE_VELMORA_CLASS(ASkarvelServerConnection, AActor)
public:
	ASkarvelServerConnection();
	~ASkarvelServerConnection() override;

	void BeginPlay() override;
	void EndPlay(const EEndPlayReason::Type EndPlayReason) override;
	void Tick(float DeltaSeconds) override;

	// The start-up chain: saved account, environment token, probe login, or
	// waiting for the login form.
	void ContinueStartup();

	// The game protocol. One text message is at most this long, in UTF-16
	// units here and in UTF-8 bytes at the socket.
	static constexpr int32 MaxMessageLength = 1048576;
	void Connect(const FString& Token);
	void Receive(const FString& Text);
	// Sent only while joined; dropped otherwise, nothing is queued.
	void Command(const FString& Kind, const TSharedPtr<FJsonObject>& Data);
	void Send(const TSharedPtr<FJsonObject>& Message);

	// Whether a rejection with this code starts the forced update check: only
	// "update_required", with the profile enabled, once per run, and never
	// while a check runs.
	static bool ShouldForceUpdate(const FString& Code, bool bProfileEnabled, bool bAlreadyForced, bool bChecking);

	// The account and proposals API.
	void Login(const FString& UserName, const FString& Password, bool bRegister);
	void RestoreProfile();
	void LoadProposals();
	void SubmitProposal(const FString& Text);

	// The self-updater.
	void StartUpdatePruefung();
	// Mirrors the updater into bUpdateActive, UpdateScreenText and UpdateProgress.
	void RefreshUpdate();

	// Makes the world actors match the current state; after each accepted snapshot.
	void RefreshEntities();

	// Whether the HUD must show the login form.
	bool bLoginFormNeeded() const;
	// "Zuletzt gesichert: ..." from SavedAt; empty before the server saved.
	FString SpeicherstandText() const;

	FString HeroClass = TEXT("warrior");
	FString ProposalCategory = TEXT("proposed");
	FString ProposalStatus;
	TSharedPtr<FJsonObject> ProposalReply;
	bool bProposalBusy = false;
	FString LastSubmittedProposal;
	int32 ProposalRevision = 0;
	bool bBusy = false;
	bool bConnecting = false;
	FString StatusText = TEXT("Bitte mit deinem Spielkonto anmelden");
	FString HudLine;
	FString QualityLabel = TEXT("Verbindung: Messung läuft");
	double SmoothedRoundTripMs = -1;
	double CommandSentAt = -1;
	double LastSnapshotAt = -1;
	FString UpdateText;
	FString Dungeon;
	FString PendingPanel;
	int64 SavedAt = 0;
	FString RejectReason;
	bool bUpdateForced = false;
	FString SelfId;
	bool bPanelOpen = false;
	bool bJoined = false;
	bool bHasSelfPos = false;
	bool bLoginRequested = false;
	TArray<double> AreaFrameTimes;
	FString AreaPerfLine;
	bool bAreaSampling = false;
	FVector SelfPosition = FVector::ZeroVector;
	TSharedPtr<FJsonObject> State;
	double PortalTransitionAt = -1;
	int64 LastPortalEventSeq = 0;
	int64 UiRevision = 0;
	TSharedPtr<FSkarvelUpdater> Updater;
	bool bUpdateChecking = false;
	bool bUpdateActive = false;
	FString UpdateScreenText;
	float UpdateProgress = 0.f;
	FSkarvelProfile Profile;
	double NextStatusAt = 0;
	// Never logged or shown.
	FString SessionToken;
	FString ApiUrl;
	FString ProbePortalDungeon;
	FString ProbeLootChestId;
	FString ProbeLootKey;
	bool bProbeLootRose = false;
	bool bProbeLootLanded = false;
	TSet<FString> ProbeProjectileVariants;
	double ProbeProjectileUntil = 0;
	int32 ProbeProjectileCasts = 0;
	TSharedPtr<IWebSocket> Socket;
	int64 CommandSeq = 0;
	int64 LastSeq = 0;
	// The last accepted seq as it came, so that a fractional seq is compared
	// untruncated (5.5 is not accepted twice, 5.2 not after 5.5).
	double LastExactSeq = 0;
	bool bNetworkProbe = false;
	bool bDungeonProbe = false;
	bool bProbeProposalSent = false;
	double ProbeWaitUntil = 0;
	int32 ProbeStage = 0;
	FString ProbeRouteDungeon;
	TArray<FVector> ProbeRoute;
	int32 ProbeRouteIndex = 0;
	double ProbeTargetHp = 0;
	double ProbeStartedAt = 0;
	double ExitAt = 0;

private:
	// Lets the tests plant actors in the two maps.
	friend struct FSkarvelServerConnectionTestAccess;

	// Reflected, so that the actors they hold stay referenced.
	UPROPERTY()
	TMap<FString, TObjectPtr<ASkarvelEntityActor>> Entities;
	UPROPERTY()
	TMap<FString, TObjectPtr<ASkarvelLootActor>> LootDrops;

public:
	TArray<TWeakObjectPtr<ASkarvelProjectileActor>> Projectiles;
	TArray<TWeakObjectPtr<ASkarvelAreaEffectActor>> AreaEffects;
	FString AreaEffectSignature;
	int64 LastEventSeq = 0;
	// The last played event seq as it came, so that 5.5 plays once and not in
	// every snapshot; reset with LastEventSeq.
	double LastExactEventSeq = 0;
	FString AreaKey;

private:
	void RequestProposals(const FString& Detail, bool bSubmit);

	// The socket's events and the server's messages.
	void BindSocket(const FString& Token, const FString& ContentId);
	void SendHello(const FString& Token, const FString& ContentId);
	void Welcome();
	void Reject(const FString& Code);
	void AcceptSnapshot(const FJsonObject& Message);
	void MeasureRoundTrip(double Now);
	void TakeAreaKey();
	void TakeSelf();
	void ConnectionFailed();
	void SocketClosed(int32 StatusCode);

	// The reconciliation's passes and the handling of one new event.
	void RefreshEntityActors();
	void RefreshLootActors();
	void PlayEvents();
	void PlayEvent(const TSharedPtr<FJsonObject>& Event);
	void OpenPanel(const FJsonObject& Event);
	void StartPortalTransition(const FJsonObject& Event);
	void LaunchProjectiles(const TSharedPtr<FJsonObject>& Event, const FString& Family);
	void PlayAttack(const TSharedPtr<FJsonObject>& Event, const FString& Kind);
	void PlayHit(const FJsonObject& Event, const FString& Enemy);

	void ProbeGameplay();
	void ProbeDungeon();
	void ProbePortal();
	void ProbeLoot();
	void ProbeProjectiles();

	// The frame, step by step.
	void SampleFrameTime(float DeltaSeconds);
	void SyncAreaEffects();
	void UpdateIdleLabel(double Now);
	void MirrorUpdater();
	void WriteStatusWhenDue(double Now);
	void WatchProbe(double Now) const;

	// Clears the socket's handlers, then closes it; the socket object stays.
	void CloseSocket();
	// The entity, loot and projectile actors; area effects end by their life span.
	void DestroyWorldActors();
	// The profile's "token" when it is a text; empty otherwise.
	FString SavedToken() const;
};
