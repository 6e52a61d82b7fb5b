// The entity actor's frame: the chest lid, gliding and turning toward the
// latest position, and the clip that fits what the figure does.

#include "SkarvelEntityActor.h"

#include "Engine/Assets/AnimSequence.h"
#include "Engine/Assets/AssetLoader.h"
#include "Engine/Components/SkeletalMeshComponent.h"
#include "Engine/GameFramework/PlayerController.h"
#include "Engine/World.h"
#include "SkarvelEntityActor_Local.h"

#include <cmath>

namespace
{
constexpr double AttackWindow = 0.55;
constexpr double MoveSpeed = 14;
constexpr double TurnSpeed = 10;
constexpr float LidSpeed = 2.f;
constexpr float LidAngle = 105.f;
constexpr float FarIdleRate = 0.35f;
const FRotator BodyFacing(0, -90, 0);

bool MeshNamed(const USkeletalMeshComponent* Body, const TCHAR* Name)
{
	const USkeletalMesh* Mesh = Body ? Body->GetSkeletalMeshAsset() : nullptr;
	return Mesh && Mesh->GetName() == Name;
}

void SetRelativeRotationIfChanged(USceneComponent* Component, const FRotator& Rotation)
{
	if (!(Component->GetRelativeRotation() == Rotation)) Component->SetRelativeRotation(Rotation);
}
} // namespace

void ASkarvelEntityActor::Animation(const FString& Clip, bool bLoop)
{
	// Most frames ask for the clip already playing, in the same spelling.
	if (!Body || Clip.Native() == CurrentClip.Native() || Clip == CurrentClip) return;
	const FString Path = AnimationPrefix + Clip;
	UAnimSequence* Sequence
		= LoadObject<UAnimSequence>(nullptr, *(Path + TEXT(".") + SkarvelEntityActorLocal::AfterLastSlash(Path)));
	// Without a sequence CurrentClip keeps its old value, so the running clip goes on and the next
	// call for this clip tries the load again.
	if (!Sequence) return;
	Body->PlayAnimation(Sequence, bLoop);
	Body->SetPlayRate(1.f);
	CurrentClip = Clip;
}

void ASkarvelEntityActor::PlayAttack()
{
	AttackEndTime = WorldTime() + AttackWindow;
	// Animation ignores a clip that is already current; with the name emptied, a second attack in
	// a row starts its swing over.
	CurrentClip.Empty();
	Animation(AttackClip, false);
	if (MeshNamed(Body, TEXT("WarriorPlayer")))
	{
		// Into the swing, so its notifies fall inside the window.
		Body->SetPosition(0.75f, true);
		// At this rate the 0.55 second window covers 0.8 seconds of the clip, from 0.75 to 1.55.
		Body->SetPlayRate(1.4545455f);
	}
	if (MeshNamed(Body, TEXT("ElfRanger")) && RightHandKind == TEXT("bow"))
	{
		Body->SetPosition(2.4f, true);
		// 0.55 seconds at this rate run through 2 seconds of the clip, from 2.4 to 4.4.
		Body->SetPlayRate(3.6363635f);
		// The shot is played without the -90 degree yaw of BodyFacing. TickClip puts that yaw back
		// once the window is over, as Tick does not reach it before.
		Body->SetRelativeRotation(FRotator::ZeroRotator);
	}
}

void ASkarvelEntityActor::PlayAttackAt(const FVector& From, const FVector& To)
{
	const FVector Toward = To - From;
	if (Toward.SizeSquared2D() > 1.0) SetActorRotation(FRotator(0, Toward.Rotation().Yaw, 0));
	PlayAttack();
}

bool ASkarvelEntityActor::IsPlayingAttack() const
{
	// An empty AttackClip would equal an emptied CurrentClip, hence the extra test.
	return Body && Body->IsPlaying() && !AttackClip.IsEmpty() && CurrentClip == AttackClip;
}

void ASkarvelEntityActor::Tick(float DeltaSeconds)
{
	Super::Tick(DeltaSeconds);
	if (ChestHinge) TickLid(DeltaSeconds);
	USceneComponent* Root = GetRootComponent();
	if (!Root) return;

	// Place and facing go to the root in one step: each change moves every
	// attached part, so a frame moves them once.
	const FVector Location = Root->GetComponentLocation();
	const FVector Delta = TargetLocation - Location;
	const FVector Next = FMath::VInterpTo(Location, TargetLocation, DeltaSeconds, MoveSpeed);
	const double Now = WorldTime();
	bool bTurned = false;
	// Turning starts beyond 4 cm, so tiny corrections do not swing the figure round. During an
	// attack the figure still glides but keeps the facing that PlayAttackAt gave it.
	if (Delta.SizeSquared2D() > 16.0 && Now >= AttackEndTime)
	{
		const FRotator Facing = Root->GetComponentRotation();
		// Delta.Rotation().Yaw, without the pitch it would work out too.
		const double Yaw = FMath::RadiansToDegrees(std::atan2(Delta.Y, Delta.X));
		const FRotator Turned = FMath::RInterpTo(Facing, FRotator(0, Yaw, 0), DeltaSeconds, TurnSpeed);
		if (!(Turned == Facing))
		{
			Root->SetWorldLocationAndRotation(Next, Turned);
			bTurned = true;
		}
	}
	if (!bTurned && !(Next == Location)) Root->SetWorldLocation(Next);

	if (bHitRunning) TickHitReaction();
	// Until the window ends TickClip must not run, or it would swap the attack clip for idle or
	// move. Lid, glide and hit playback above go on meanwhile.
	if (Now < AttackEndTime) return;
	TickClip(Next);
}

void ASkarvelEntityActor::TickLid(float DeltaSeconds)
{
	if (!ChestHinge) return;
	const float Target = bChestOpen ? 1.f : 0.f;
	if (FMath::Square(Target - LidOpen) < 1e-8f)
	{
		LidOpen = Target;
	}
	else
	{
		// At 2 per second a full opening takes half a second, and the clamp keeps a long frame
		// from overshooting the target.
		const float Step = LidSpeed * DeltaSeconds;
		LidOpen = LidOpen + FMath::Clamp(Target - LidOpen, -Step, Step);
	}
	const float A = LidOpen;
	// Smoothstep eases the lid in and out: at A = 0.25 the pitch is 105 * 2.5 * 0.0625, about 16.4
	// degrees, and at 0.5 it is 52.5.
	const float Pitch = A < 0.f ? 0.f : A >= 1.f ? LidAngle : LidAngle * (3.f - 2.f * A) * A * A;
	SetRelativeRotationIfChanged(ChestHinge, FRotator(Pitch, 0, 0));
}

void ASkarvelEntityActor::TickClip(const FVector& Location)
{
	USkeletalMeshComponent* const Shown = Body;
	if (!Shown) return;
	const UWorld* World = GetWorld();
	const APlayerController* Player = World ? World->GetFirstPlayerController() : nullptr;
	const APawn* Pawn = Player ? Player->GetPawn() : nullptr;
	const bool bFar = Pawn && FVector::DistSquared(Location, Pawn->GetActorLocation()) > FMath::Square(FarDistance);
	Animation(bFar ? IdleClip : bMoving ? MoveClip : IdleClip, true);
	// Comes after Animation, which resets the rate to 1 whenever it changes the clip.
	const float Rate = bFar ? FarIdleRate : 1.f;
	if (Shown->GetPlayRate() != Rate) Shown->SetPlayRate(Rate);
	SetRelativeRotationIfChanged(Shown, BodyFacing);
}
