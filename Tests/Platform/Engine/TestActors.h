#pragma once
// Actors of the engine tests: they write what happens to them into one
// journal, so a test can check the order of begin play, ticks and end play.

#include "Engine/Components/ActorComponent.h"
#include "Engine/World.h"

#include <string>
#include <vector>

struct FJournal
{
	static std::vector<std::string>& Lines();
	static void Clear() { Lines().clear(); }
	static void Add(const std::string& Line) { Lines().push_back(Line); }
};

class ARecordingActor : public AActor
{
	DECLARE_VELMORA_CLASS(ARecordingActor, AActor)
public:
	ARecordingActor();

	void BeginPlay() override;
	void Tick(float DeltaSeconds) override;
	void EndPlay(const EEndPlayReason::Type Reason) override;

	std::string Label() const { return GetName().ToUtf8(); }
	void Ping() { FJournal::Add("Ping " + Label()); }

	// Whatever the test wants done inside the next Tick or EndPlay.
	TFunction<void()> OnTick;
	TFunction<void()> OnEndPlay;
	TObjectPtr<USceneComponent> Root;
	TObjectPtr<AActor> Partner;
};

// A ticking component that writes its ticks into the journal.
class URecordingComponent : public UActorComponent
{
	DECLARE_VELMORA_CLASS(URecordingComponent, UActorComponent)
public:
	URecordingComponent() { PrimaryComponentTick.bCanEverTick = true; }

	void TickComponent(float DeltaTime) override
	{
		Super::TickComponent(DeltaTime);
		FJournal::Add("Tick " + GetName().ToUtf8());
		if (OnTick) OnTick();
	}

	TFunction<void()> OnTick;
};

// Destroys itself as soon as it begins play.
class ASelfDestroyingActor : public AActor
{
	DECLARE_VELMORA_CLASS(ASelfDestroyingActor, AActor)
public:
	void BeginPlay() override
	{
		Super::BeginPlay();
		Destroy();
	}
};
