#pragma once
// One player, summon, enemy or object of the snapshot state in the world,
// keyed by the connection under its entity key. Each accepted snapshot hands
// it its entry: the first one binds its type and places it, a change of group
// or type rebuilds its model, and every frame it glides and turns toward the
// latest position, plays its clips, opens a chest's lid and plays back hits.

#include "Core/Map.h"
#include "Core/Math/Vector.h"
#include "CoreUObject/Object.h"
#include "Engine/GameFramework/Actor.h"
#include "Json/JsonObject.h"

class UMaterialInstanceDynamic;
class USceneComponent;
class USkeletalMeshComponent;
class UStaticMeshComponent;

UCLASS()
class ASkarvelEntityActor : public AActor
{
	DECLARE_VELMORA_CLASS(ASkarvelEntityActor, AActor)
public:
	// Centimetres. Farther from the player's pawn a figure only idles, slowly.
	static constexpr double FarDistance = 2600;
	// A server position farther away horizontally counts as a move.
	static constexpr double MovingDistance = 6;

	ASkarvelEntityActor();
	~ASkarvelEntityActor() override;

	void Tick(float DeltaSeconds) override;

	// Group "players", "summons", "enemies" or "objects"; the entry of that
	// group's array; the world position of its "pos".
	void UpdateState(const FString& Group, const TSharedPtr<FJsonObject>& Entry, const FVector& WorldPosition);

	void PlayAttack();
	// Faces from -> to first, unless the points stand on one vertical.
	void PlayAttackAt(const FVector& From, const FVector& To);
	void PlayHitReaction(const FVector& Source, double Damage);
	bool IsPlayingAttack() const;
	bool IsPlayingHitReaction() const;

	USceneComponent* GetChestHinge() const { return ChestHinge; }
	USkeletalMeshComponent* GetBody() const { return Body; }
	USkeletalMeshComponent* GetWeapon() const { return Weapon; }
	USkeletalMeshComponent* GetOffhand() const { return Offhand; }
	UMaterialInstanceDynamic* GetSpiritMaterial() const { return SpiritMaterial; }

private:
	// What every frame's tick reads comes first, from Body to MoveClip, so
	// that it shares a few lines.
	// The character model; null for objects.
	UPROPERTY()
	TObjectPtr<USkeletalMeshComponent> Body;
	// Pivot of a chest's lid.
	UPROPERTY()
	TObjectPtr<USceneComponent> ChestHinge;

public:
	FVector TargetLocation = FVector::ZeroVector;
	// World seconds.
	double AttackEndTime = 0;
	// 0 closed ... 1 open.
	float LidOpen = 0.f;
	bool bChestOpen = false;
	bool bMoving = false;
	// A hit at world time 0 is a hit too: HitStartTime alone cannot tell.
	bool bHitRunning = false;
	FString CurrentClip;
	FString IdleClip;
	FString MoveClip;

	// One piece per armour slot shown.
	TMap<FString, UStaticMeshComponent*> ArmorPieces;
	int32 LoggedArmorCount = -1;

private:
	UPROPERTY()
	TObjectPtr<USkeletalMeshComponent> Weapon;
	UPROPERTY()
	TObjectPtr<USkeletalMeshComponent> Offhand;
	// The tint of a summon's body.
	UPROPERTY()
	TObjectPtr<UMaterialInstanceDynamic> SpiritMaterial;

public:
	FString RightHandKind;
	FString LeftHandKind;
	// Group, ":" and type of the model last built.
	FString ModelKey;
	FString BoundType;
	bool bTypeBound = false;
	// A clip's asset path is this followed by the clip name.
	FString AnimationPrefix;
	FString AttackClip;
	bool bPlaced = false;
	double HitStartTime = 0;
	double HitStrength = 0;
	FVector HitDirection = FVector::ZeroVector;
	bool bRestSaved = false;
	FVector BodyRest = FVector::ZeroVector;
	FVector WeaponRest = FVector::ZeroVector;
	FVector OffhandRest = FVector::ZeroVector;

private:
	// Kind and rarity of the piece shown in each slot of ArmorPieces.
	TMap<FString, FString> ArmorLooks;

	void BuildModel(const FString& Group, const FString& Type);
	void ClearModel();
	// False when no character mesh loaded; the caller then builds the object model.
	bool BuildCharacter(const FString& Group, const FString& Type);
	void BuildObject(const FString& Type);
	void TintSummon(const TSharedPtr<FJsonObject>& Entry);
	void ApplyUsed(const TSharedPtr<FJsonObject>& Entry, const FString& Type, bool bWasPlaced);
	void ApplyAppearance(const TSharedPtr<FJsonObject>& Entry);

	void SetEquipment(const FString& Kind, FString& Stored, TObjectPtr<USkeletalMeshComponent>& Component);
	void AttachToHand(USkeletalMeshComponent* Item, const FString& Kind, bool bLeft);
	void SetArmor(const TSharedPtr<FJsonObject>& Appearance);
	UStaticMeshComponent* Ruestung(const FString& Kind, const FString& Rarity, const FString& Slot);
	void Animation(const FString& Clip, bool bLoop);

	void TickLid(float DeltaSeconds);
	void TickHitReaction();
	// Location: the actor's place after this frame's move.
	void TickClip(const FVector& Location);
	void ClearHitReaction();
	double WorldTime() const;
};
