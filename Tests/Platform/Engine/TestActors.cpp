/*
 * Keeps one journal of text lines and registers the test actor and component classes. The
 * recording actor appends a line naming the event and itself at begin play, tick and end play, so
 * a test can compare a whole run as a list of strings.
 */
#include "TestActors.h"

std::vector<std::string>& FJournal::Lines()
{
	static std::vector<std::string> Instance;
	return Instance;
}

IMPLEMENT_VELMORA_CLASS(ARecordingActor, "/Script/VelmoraTests")
{
	VELMORA_PROPERTY(Root, Public);
	VELMORA_PROPERTY(Partner, Public);
}

IMPLEMENT_VELMORA_CLASS(ASelfDestroyingActor, "/Script/VelmoraTests") {}

IMPLEMENT_VELMORA_CLASS(URecordingComponent, "/Script/VelmoraTests") {}

ARecordingActor::ARecordingActor()
{
	PrimaryActorTick.bCanEverTick = true;
	Root = CreateDefaultSubobject<USceneComponent>(TEXT("Root"));
	RootComponent = Root;
}

void ARecordingActor::BeginPlay()
{
	Super::BeginPlay();
	FJournal::Add("BeginPlay " + Label());
}

void ARecordingActor::Tick(float DeltaSeconds)
{
	Super::Tick(DeltaSeconds);
	FJournal::Add("Tick " + Label());
	if (OnTick) OnTick();
}

void ARecordingActor::EndPlay(const EEndPlayReason::Type Reason)
{
	FJournal::Add("EndPlay " + Label() + (Reason == EEndPlayReason::Destroyed ? " Destroyed" : " Quit"));
	// The line goes in before the hook runs, so whatever the hook journals comes after it.
	if (OnEndPlay) OnEndPlay();
	Super::EndPlay(Reason);
}
