/*
 * Runs the player's side of a frame: camera, panels, mouse, keys and gamepad are read in a fixed
 * order and turned into commands for the server connection. Tick drives the other methods and
 * leaves early when the player has not joined, a panel is open or the pointer gives no ground
 * point. MoveByKeys goes first among the actions, because the aim point and key state it stores
 * decide what later clicks and bound keys send. Positions from the server are in metres with
 * swapped axes, so points are converted on the way out and back when picking. A separate stress
 * probe measures frame times and then ends the program.
 */
#include "Core/HAL/PlatformMisc.h"
#include "Core/HAL/PlatformTime.h"
#include "Core/Log.h"
#include "Engine/Components/SkeletalMeshComponent.h"
#include "Engine/Camera/SceneView.h"
#include "Engine/GameFramework/PlayerController.h"
#include "Engine/GameplayStatics.h"
#include "Engine/World.h"
#include "SkarvelGameUI.h"
#include "SkarvelKlangPlayer.h"
#include "SkarvelMacPointer.h"
#include "SkarvelPreviewGameMode.h"
#include "SkarvelServerConnection.h"
#include "SkarvelSettings.h"
#include "Slate/Application/SlateApplication.h"

#include <algorithm>
#include <cmath>

namespace
{
// Shortest gap between repeated commands. Held mouse clicks and key movement share the value but
// keep separate timers.
constexpr double ActionRepeatSeconds = 0.15;
// How far ahead of the hero a direction aims: 250 cm, sent to the server as 2.5 metres.
constexpr double StepCentimetres = 250.0;
// Forced level of detail of each warrior stress stage.
constexpr int32 StressStageLod[] = {1, 3, 2, 2, 3, 1};
// Must equal the number of entries in StressStageLod, since it bounds the index into that table.
constexpr int32 StressStages = 6;

struct FPanelKey
{
	FKey Key;
	const TCHAR* Panel;
};

const FPanelKey PanelKeyTable[] = {
	{EKeys::I, TEXT("Inventar")},
	{EKeys::K, TEXT("Spruchbausteine")},
	{EKeys::P, TEXT("Verbesserungen")},
	{EKeys::R, TEXT("Expedition")},
	{EKeys::F8, TEXT("Vorschläge")},
	{EKeys::Y, TEXT("Kosmetik")},
	{EKeys::G, TEXT("Grafik")},
	{EKeys::F, TEXT("Fundprotokoll")},
	{EKeys::Escape, TEXT("Menü")},
};

bool IsFinite2D(const FVector2D& Value)
{
	// The nearly-zero test lets NaN and infinity through as non-zero, so stick input is checked
	// here before it is normalised.
	return std::isfinite(Value.X) && std::isfinite(Value.Y);
}

FVector2D Normalised(const FVector2D& Value)
{
	// Lengths up to 0.0001 (squared 1e-8) give zero instead of a division by almost nothing. NaN
	// passes this test and stays NaN, so callers have to rule it out.
	const double SquaredLength = Value.X * Value.X + Value.Y * Value.Y;
	return SquaredLength <= 1e-8 ? FVector2D::ZeroVector : Value / std::sqrt(SquaredLength);
}

// Server metres of a world point.
TSharedPtr<FJsonValue> ServerPoint(const FVector& World)
{
	// Server x is world Y and server y is negated world X. World (-300, 500) becomes [5, 3];
	// PickUnderPointer applies the inverse.
	return MakeShared<FJsonValueArray>(TArray<TSharedPtr<FJsonValue>>{
		MakeShared<FJsonValueNumber>(World.Y / 100.0), MakeShared<FJsonValueNumber>(-World.X / 100.0)});
}

bool IsTrue(const FJsonObject& Entry, const TCHAR* Field)
{
	// A field that is absent or not a boolean counts as false, so entries without "dead" or "used"
	// stay selectable.
	bool bValue = false;
	return Entry.TryGetBoolField(Field, bValue) && bValue;
}

ASkarvelPreviewHUD* PreviewHUD(const APlayerController* Controller)
{
	return Controller ? Controller->GetHUD<ASkarvelPreviewHUD>() : nullptr;
}

// The controller's projection of many points through one view: its axes and
// focal length are worked out once instead of for every point.
class FScreenProjector
{
public:
	// Focal is the distance in pixels at which the view width fills the field of view: 1920 pixels
	// at 90 degrees gives 960 / tan(45°) = 960. The same focal length serves the vertical axis, so
	// pixels are taken as square.
	explicit FScreenProjector(const FSceneView& View)
		: Location(View.ViewLocation), Forward(View.ViewRotation.RotateVector(FVector(1, 0, 0))),
		  Right(View.ViewRotation.RotateVector(FVector(0, 1, 0))), Up(View.ViewRotation.RotateVector(FVector(0, 0, 1))),
		  Size(View.ViewSize), Focal(0.5 * View.ViewSize.X / std::tan(FMath::DegreesToRadians(double(View.FOV)) * 0.5)),
		  bValid(View.IsValid())
	{
	}

	// False for a point at or behind the camera.
	bool Project(const FVector& World, FVector2D& OutScreen) const
	{
		const FVector Relative = World - Location;
		const double Depth = FVector::DotProduct(Relative, Forward);
		// Written as a negated comparison so that a NaN depth is rejected too.
		if (!bValid || !(Depth > 0))
		{
			return false;
		}
		// Perspective shrinks offsets with depth. With Focal 960, a point 1000 ahead and 100 to
		// the right lands 96 pixels right of the centre. Up is subtracted because screen Y grows
		// downwards.
		const double Scale = Focal / Depth;
		OutScreen = FVector2D(0.5 * Size.X + FVector::DotProduct(Relative, Right) * Scale,
			0.5 * Size.Y - FVector::DotProduct(Relative, Up) * Scale);
		return true;
	}

private:
	FVector Location;
	FVector Forward;
	FVector Right;
	FVector Up;
	FVector2D Size;
	double Focal;
	bool bValid;
};
} // namespace

// The order of steps matters: the panel request and the stress probe run even without a
// connection, while everything that sends commands needs a joined session.
void ASkarvelPreviewGameMode::Tick(float DeltaSeconds)
{
	Super::Tick(DeltaSeconds);
	PointerPosition = FVector2D::ZeroVector;
	ApplyPanelRequest();
	if (!StressMeshes.IsEmpty())
	{
		SampleWarriorStress();
	}
	APlayerController* Controller = GetWorld()->GetFirstPlayerController();
	if (!Connection || !Controller)
	{
		return;
	}
	// False means the diagnostics have asked the program to exit, so the rest of the frame is
	// skipped.
	if (!RunInputDiagnostics(Controller, DeltaSeconds))
	{
		return;
	}
	SelectedTarget.Refresh(Connection->State, Connection->bJoined);
	if (!Connection->bJoined)
	{
		LogPointerBlocked(TEXT("not_joined"));
		return;
	}
	FollowServerRegion();
	if (FollowCamera && Connection->bHasSelfPos)
	{
		// The camera moves first, because the occlusion update reads its new location.
		FollowHero(Controller, DeltaSeconds);
		UpdateOcclusion();
	}
	ASkarvelPreviewHUD* HUD = PreviewHUD(Controller);
	// PanelKeys uses the HUD without checking it, so this test has to stay in front. It runs
	// before the open-panel return below, so the panel keys also work while a panel is open.
	if (HUD)
	{
		PanelKeys(Controller);
	}

	// Without Slate there is no window focus to ask about, and the game counts as active.
	const bool bActive = !FSlateApplication::IsInitialized() || FSlateApplication::Get().IsActive();
	bool bNewPress = false;
	// The button and the gate are updated before the panel check, so both keep following the mouse
	// while a panel is open.
	const bool bDown
		= UpdateMouseButton(Controller->IsInputKeyDown(EKeys::LeftMouseButton), SkarvelPhysicalMouseButtons(), bNewPress);
	const bool bPanelIsOpen = HUD && HUD->GameUI && !HUD->GameUI->OpenPanel.IsEmpty();
	const bool bGateOpen = UpdateClickGate(bActive, Connection->UiRevision, bPanelIsOpen, bDown, DeltaSeconds);
	// An open panel stops movement, targeting and actions. ZoomKeys is not reached either, so a
	// zoom save that falls due waits until the panel is closed.
	if (bPanelIsOpen)
	{
		LogPointerBlocked(TEXT("panel_open"));
		return;
	}
	// A closed gate holds back only mouse clicks; movement and bound keys carry on below.
	if (!bGateOpen)
	{
		LogPointerBlocked(TEXT("menu_release_gate"));
	}

	// Has to run before the clicks and bound keys: it sets bDirectionKeyHeld and the aim point
	// that they read.
	MoveByKeys(Controller);
	CycleTargets(Controller);
	ZoomKeys(Controller);
	FVector Ground = FVector::ZeroVector;
	float MouseX = 0;
	float MouseY = 0;
	const bool bHasPointer = Controller->GetMousePosition(MouseX, MouseY);
	if (!PointerIntoWorld(Controller, Ground))
	{
		return;
	}
	// Without a pointer there is nothing under it to pick.
	const FString HoveredEnemy = bHasPointer ? PickUnderPointer(Controller, TEXT("enemies")) : FString();
	const FString HoveredObject = bHasPointer ? PickUnderPointer(Controller, TEXT("objects")) : FString();
	// A selected target takes precedence over the enemy under the pointer.
	FString Target = SelectedTarget.Id.IsEmpty() ? HoveredEnemy : SelectedTarget.Id;
	const double Now = GetWorld()->GetTimeSeconds();
	// A fresh press acts at once; holding repeats after the delay. A click at 10.00 s allows the
	// next held action at 10.15 s.
	const bool bAction = bNewPress || (bDown && Now >= NextMouseActionAt);
	if (bGateOpen && bHasPointer && bAction)
	{
		ClickActions(Ground, HoveredEnemy, HoveredObject, DeltaSeconds);
		// The click has just replaced the selection with the hovered enemy, or cleared it. Bound
		// keys in the same frame must use that result and not the old target.
		Target = HoveredEnemy;
	}
	// Movement was already handled above, so the new mode first affects it in the next frame.
	if (Controller->WasInputKeyJustPressed(EKeys::F3))
	{
		CycleControlMode();
	}
	BoundActionKeys(Controller, Ground, Target);
}

void ASkarvelPreviewGameMode::ApplyPanelRequest()
{
	if (!Connection || Connection->PendingPanel.IsEmpty())
	{
		return;
	}
	// Copied and cleared before the HUD check, so a request is tried once and dropped if there is
	// no HUD.
	const FString Request = Connection->PendingPanel;
	Connection->PendingPanel.Empty();
	ASkarvelPreviewHUD* HUD = PreviewHUD(GetWorld()->GetFirstPlayerController());
	if (!HUD)
	{
		return;
	}
	const FString Panel = Request.Equals(TEXT("inventory"), ESearchCase::IgnoreCase) ? FString(TEXT("Inventar")) : Request;
	// Toggling is limited to the case where nothing is open, so a request leaves an open panel
	// alone. For the same reason applied=1 in the log only says that some panel is open.
	if (!HUD->GameUI || HUD->GameUI->OpenPanel.IsEmpty())
	{
		HUD->TogglePanel(Panel);
	}
	const bool bApplied = HUD->GameUI && !HUD->GameUI->OpenPanel.IsEmpty();
	UE_LOG(LogTemp, Display, TEXT("SKARVEL_PANEL_REQUESTED panel=%s applied=%d"), SafeLogText(Request), bApplied ? 1 : 0);
}

// Each stage lasts six seconds. Frames in the first two are not recorded, which keeps the switch
// of detail level out of the figures.
void ASkarvelPreviewGameMode::SampleWarriorStress()
{
	const double Now = FPlatformTime::Seconds();
	const double Elapsed = Now - StressStageStartedAt;
	if (Elapsed >= 2.0)
	{
		StressFrameTimes.Add((Now - StressLastFrameAt) * 1000.0);
	}
	StressLastFrameAt = Now;
	if (Elapsed < 6.0)
	{
		return;
	}
	// The median, 95th percentile and maximum are read by position, so the times must be sorted.
	// With 240 frames they are entries 120, 228 and 239.
	StressFrameTimes.Sort();
	const int32 Count = StressFrameTimes.Num();
	if (Count > 0)
	{
		UE_LOG(LogTemp, Display,
			TEXT("SKARVEL_WARRIOR_RENDER_SAMPLE stage=%d forced_lod=%d actors=%d frames=%d median_ms=%.3f p95_ms=%.3f "
				 "max_ms=%.3f"),
			StressStage, StressStageLod[FMath::Clamp(StressStage, 0, StressStages - 1)], StressMeshes.Num(), Count,
			StressFrameTimes[Count / 2], StressFrameTimes[std::min(Count - 1, int32(std::floor(Count * 0.95)))],
			StressFrameTimes.Last());
	}
	StressFrameTimes.Empty();
	StressStageStartedAt = Now;
	++StressStage;
	if (StressStage >= StressStages)
	{
		// Emptying the list also stops Tick from sampling again while the exit request is pending.
		StressMeshes.Empty();
		UE_LOG(LogTemp, Display, TEXT("SKARVEL_WARRIOR_RENDER_PROBE_FINISHED"));
		FPlatformMisc::RequestExit(false);
		return;
	}
	// The pointers are weak: a figure destroyed during the probe is skipped, though it still
	// counts in the logged number of actors.
	for (const TWeakObjectPtr<USkeletalMeshComponent>& Mesh : StressMeshes)
	{
		if (USkeletalMeshComponent* Alive = Mesh.Get())
		{
			Alive->SetForcedLOD(StressStageLod[StressStage]);
		}
	}
}

void ASkarvelPreviewGameMode::PanelKeys(APlayerController* Controller)
{
	ASkarvelPreviewHUD* HUD = PreviewHUD(Controller);
	for (const FPanelKey& Entry : PanelKeyTable)
	{
		if (Controller->WasInputKeyJustPressed(Entry.Key))
		{
			HUD->TogglePanel(Entry.Panel);
		}
	}
	// The map has its own toggle on the HUD and therefore no entry in the key table.
	if (Controller->WasInputKeyJustPressed(EKeys::M))
	{
		HUD->ToggleLandkarte();
	}
}

bool ASkarvelPreviewGameMode::IsNearlyZero2D(const FVector2D& Value)
{
	// The bound is the single-precision 0.0001, just below the exact value,
	// so a component of exactly 0.0001 still counts.
	constexpr double Bound = double(0.0001f);
	// Tested per component, not by length. NaN compares false and so counts as not nearly zero.
	return std::fabs(Value.X) <= Bound && std::fabs(Value.Y) <= Bound;
}

// Returns a unit vector or zero, so a stick pushed halfway gives the same direction as one pushed
// fully. Mouse mode uses the keys alone: up and right together, (1, 1), become about (0.71, 0.71).
// Other modes add the left stick to the normalised keys, so key (1, 0) and stick (-1, 0) cancel
// out.
FVector2D ASkarvelPreviewGameMode::MoveDirection(ESkarvelControl Mode, const FVector2D& Keys, const FVector2D& LeftStick)
{
	if (Mode == ESkarvelControl::Maus)
	{
		return IsNearlyZero2D(Keys) ? FVector2D::ZeroVector : Normalised(Keys);
	}
	const FVector2D KeyPart = IsFinite2D(Keys) && !IsNearlyZero2D(Keys) ? Normalised(Keys) : FVector2D::ZeroVector;
	const FVector2D Sum = LeftStick + KeyPart;
	return IsFinite2D(Sum) && !IsNearlyZero2D(Sum) ? Normalised(Sum) : FVector2D::ZeroVector;
}

// In stick mode the right stick replaces the direction once its length reaches 0.25 (squared
// 0.0625). (0.2, 0.2) has 0.08 and counts; (0.15, 0.15) has 0.045 and falls back to Direction.
FVector2D ASkarvelPreviewGameMode::StepDirection(ESkarvelControl Mode, const FVector2D& Direction, const FVector2D& RightStick)
{
	if (Mode == ESkarvelControl::Stick && IsFinite2D(RightStick)
		&& RightStick.X * RightStick.X + RightStick.Y * RightStick.Y >= 0.0625 && !IsNearlyZero2D(RightStick))
	{
		return Normalised(RightStick);
	}
	return Direction;
}

FVector ASkarvelPreviewGameMode::StepOffset(const FVector2D& Direction)
{
	// Screen up is world X and screen right is world Y, hence the swap: (0, 1) gives an offset of
	// (250, 0, 0).
	FVector Step(Direction.Y, Direction.X, 0.0);
	const double SquaredLength = Step.SizeSquared();
	if (SquaredLength != 1.0)
	{
		Step = SquaredLength <= 1e-8 ? FVector::ZeroVector : Step / std::sqrt(SquaredLength);
	}
	return Step * StepCentimetres;
}

FVector2D ASkarvelPreviewGameMode::ReadStick(const APlayerController* Controller, const FKey& XKey, const FKey& YKey)
{
	return FVector2D(Controller->GetInputAnalogKeyState(XKey), Controller->GetInputAnalogKeyState(YKey));
}

void ASkarvelPreviewGameMode::MoveByKeys(APlayerController* Controller)
{
	const FVector2D Left = ReadStick(Controller, EKeys::Gamepad_LeftX, EKeys::Gamepad_LeftY);
	const FVector2D Right = ReadStick(Controller, EKeys::Gamepad_RightX, EKeys::Gamepad_RightY);
	const bool bLeft = Controller->IsInputKeyDown(EKeys::Left) || Controller->IsInputKeyDown(EKeys::A);
	const bool bRight = Controller->IsInputKeyDown(EKeys::Right) || Controller->IsInputKeyDown(EKeys::D);
	const bool bUp = Controller->IsInputKeyDown(EKeys::Up) || Controller->IsInputKeyDown(EKeys::W);
	const bool bDownKey = Controller->IsInputKeyDown(EKeys::Down) || Controller->IsInputKeyDown(EKeys::S);
	// Covers the keys only, not the stick, and stays true when opposite keys cancel out.
	// ClickActions uses it to suppress click movement.
	bDirectionKeyHeld = bLeft || bRight || bUp || bDownKey;
	const FVector2D Keys(double(bRight) - double(bLeft), double(bUp) - double(bDownKey));
	const FVector2D Direction = MoveDirection(ControlMode, Keys, Left);
	// Cleared before the early return, so actions do not reuse the aim point of an earlier frame
	// once the player stops steering.
	bAimPointValid = false;
	if (!Connection->bHasSelfPos || IsNearlyZero2D(Direction))
	{
		return;
	}
	// Renewed every frame, ahead of the repeat check, so bound actions aim by current input even
	// when no move command is due.
	AimPoint = Connection->SelfPosition + StepOffset(StepDirection(ControlMode, Direction, Right));
	bAimPointValid = true;
	const double Now = GetWorld()->GetTimeSeconds();
	if (Now < NextMoveAt)
	{
		return;
	}
	const TSharedPtr<FJsonObject> Payload = MakeShared<FJsonObject>();
	Payload->SetField(TEXT("point"), ServerPoint(AimPoint));
	Connection->Command(TEXT("move"), Payload);
	NextMoveAt = Now + ActionRepeatSeconds;
	FSkarvelKlangPlayer::Schritt(GetWorld(), CurrentDungeon);
}

void ASkarvelPreviewGameMode::CycleTargets(APlayerController* Controller)
{
	if (!Controller->WasInputKeyJustPressed(EKeys::Tab))
	{
		return;
	}
	// Candidates keep the order of the server's list; dead enemies and those without an id are
	// left out.
	TArray<FString> Ids;
	TArray<TSharedPtr<FJsonValue>> Enemies;
	if (Connection->State && Connection->State->TryGetArrayField(TEXT("enemies"), Enemies))
	{
		for (const TSharedPtr<FJsonValue>& Value : Enemies)
		{
			TSharedPtr<FJsonObject> Enemy;
			FString Id;
			if (Value && Value->TryGetObject(Enemy) && !IsTrue(*Enemy, TEXT("dead")) && Enemy->TryGetStringField(TEXT("id"), Id)
				&& !Id.IsEmpty())
			{
				Ids.Add(Id);
			}
		}
	}
	const bool bBackwards = Controller->IsInputKeyDown(EKeys::LeftShift) || Controller->IsInputKeyDown(EKeys::RightShift);
	const FString Next = FSkarvelTargetCycle::Next(Ids, SelectedTarget.Id, bBackwards);
	// An empty answer keeps the current selection.
	if (!Next.IsEmpty())
	{
		SelectedTarget.Id = Next;
	}
}

void ASkarvelPreviewGameMode::ZoomKeys(APlayerController* Controller)
{
	if (Controller->WasInputKeyJustPressed(EKeys::MouseScrollUp) || Controller->WasInputKeyJustPressed(EKeys::Subtract))
	{
		SetCameraZoom(FSkarvelCameraSetting::Step(CameraZoom, -FSkarvelCameraSetting::ZoomStep));
	}
	if (Controller->WasInputKeyJustPressed(EKeys::MouseScrollDown) || Controller->WasInputKeyJustPressed(EKeys::Equals))
	{
		SetCameraZoom(FSkarvelCameraSetting::Step(CameraZoom, FSkarvelCameraSetting::ZoomStep));
	}
	// Called on every pass and not just after a zoom key, because the delayed save falls due some
	// time after the last step.
	SaveZoomWhenDue();
}

FString ASkarvelPreviewGameMode::PickUnderPointer(const APlayerController* Controller, const FString& Group) const
{
	FString Result;
	// Squared pixel distance, which avoids a root: only entries less than 64 pixels from the
	// pointer qualify. The closest wins, and on a tie the earlier entry stays.
	double Best = 4096.0;
	TArray<TSharedPtr<FJsonValue>> Entries;
	if (!Connection->State || !Connection->State->TryGetArrayField(Group, Entries))
	{
		return Result;
	}
	FSceneView View;
	if (!Controller->GetSceneView(View))
	{
		return Result;
	}
	const FScreenProjector Projector(View);
	// Height above world zero of the point that is compared with the pointer, since the server
	// sends only two coordinates.
	const double Height = Group.Equals(TEXT("enemies"), ESearchCase::IgnoreCase) ? 85.0 : 40.0;
	for (const TSharedPtr<FJsonValue>& Value : Entries)
	{
		TSharedPtr<FJsonObject> Entry;
		TArray<TSharedPtr<FJsonValue>> Pos;
		if (!Value || !Value->TryGetObject(Entry) || !Entry->TryGetArrayField(TEXT("pos"), Pos) || Pos.Num() != 2)
		{
			continue;
		}
		// Inverse of ServerPoint: pos [5, 3] becomes world X -300 and Y 500.
		const FVector World(-100.0 * Pos[1]->AsNumber(), 100.0 * Pos[0]->AsNumber(), Height);
		FVector2D Screen;
		if (!Projector.Project(World, Screen))
		{
			continue;
		}
		const double Distance = FMath::Square(PointerPosition.X - Screen.X) + FMath::Square(PointerPosition.Y - Screen.Y);
		// Dead and used entries are skipped; asked only of the few that come
		// closer, which gives the same result.
		if (Distance < Best && !IsTrue(*Entry, TEXT("dead")) && !IsTrue(*Entry, TEXT("used")))
		{
			Best = Distance;
			Entry->TryGetStringField(TEXT("id"), Result);
		}
	}
	return Result;
}

// The point is chosen by precedence: the target's own position if the state has one, then the aim
// point from steering, then the ground under the pointer. bGroundOnly skips the aim point, so
// clicks go where the pointer is even while the player steers.
TSharedPtr<FJsonObject> ASkarvelPreviewGameMode::BuildPointPayload(
	bool bWithTarget, bool bGroundOnly, const FVector& Ground, const FString& Target) const
{
	const TSharedPtr<FJsonObject> Payload = MakeShared<FJsonObject>();
	Payload->SetField(TEXT("point"), ServerPoint(bAimPointValid && !bGroundOnly ? AimPoint : Ground));
	if (bWithTarget && !Target.IsEmpty())
	{
		Payload->SetStringField(TEXT("target"), Target);
		const TSharedPtr<FJsonObject> Enemy = FSkarvelTarget::Find(Connection->State, Target);
		// If the target is no longer in the state or has no position, its id is still sent with
		// the point chosen above.
		if (const TSharedPtr<FJsonValue> Pos = Enemy ? Enemy->GetField<EJson::Array>(TEXT("pos")) : nullptr)
		{
			Payload->SetField(TEXT("point"), Pos);
		}
	}
	return Payload;
}

void ASkarvelPreviewGameMode::ClickActions(
	const FVector& Ground, const FString& HoveredEnemy, const FString& HoveredObject, float DeltaSeconds)
{
	// A click on anything but an enemy clears the selection, as the hovered id is then empty.
	SelectedTarget.Id = HoveredEnemy;
	if (bInputDiagnostics)
	{
		const TCHAR* Kind = !HoveredEnemy.IsEmpty() ? TEXT("basic") : !HoveredObject.IsEmpty() ? TEXT("interact") : TEXT("move");
		UE_LOG(LogTemp, Display, TEXT("SKARVEL_POINTER_ACTION mouse=%.1f,%.1f aim=%.2f,%.2f frame_ms=%.1f kind=%s"),
			PointerPosition.X, PointerPosition.Y, Ground.Y / 100.0, -Ground.X / 100.0, 1000.0 * DeltaSeconds, Kind);
	}
	// One click sends at most one command, in the order enemy, object, ground.
	if (!HoveredEnemy.IsEmpty())
	{
		Connection->Command(TEXT("basic"), BuildPointPayload(true, true, Ground, HoveredEnemy));
	}
	else if (!HoveredObject.IsEmpty())
	{
		const TSharedPtr<FJsonObject> Payload = MakeShared<FJsonObject>();
		Payload->SetStringField(TEXT("object"), HoveredObject);
		Connection->Command(TEXT("interact"), Payload);
	}
	else if (!bDirectionKeyHeld)
	{
		// Skipped while a direction key is held, so that click and keys do not send rival move
		// commands. No target is added, since the hovered id is empty in this branch.
		Connection->Command(TEXT("move"), BuildPointPayload(true, true, Ground, HoveredEnemy));
	}
	// Set even when no command was sent, so a held button is evaluated at the same pace in every
	// case.
	NextMouseActionAt = GetWorld()->GetTimeSeconds() + ActionRepeatSeconds;
}

void ASkarvelPreviewGameMode::BoundActionKeys(APlayerController* Controller, const FVector& Ground, const FString& Target)
{
	using EBinding = FSkarvelSettings::EBinding;
	const FSkarvelSettings& Settings = FSkarvelSettings::Laufend();
	const auto Pressed = [&](EBinding Binding) { return Controller->WasInputKeyJustPressed(FKey(Settings.KeyFor(Binding))); };
	const EBinding Components[] = {EBinding::Komponente1, EBinding::Komponente2, EBinding::Komponente3, EBinding::Komponente4};
	for (int32 Slot = 0; Slot < 4; ++Slot)
	{
		if (Pressed(Components[Slot]))
		{
			const TSharedPtr<FJsonObject> Payload = BuildPointPayload(true, false, Ground, Target);
			// Slots are sent counting from zero: Komponente1 is slot 0.
			Payload->SetNumberField(TEXT("slot"), Slot);
			Connection->Command(TEXT("component"), Payload);
		}
	}
	if (Pressed(EBinding::Ausweichen))
	{
		// Dodging never carries a target; it uses the aim point while steering and otherwise the
		// ground under the pointer.
		Connection->Command(TEXT("dodge"), BuildPointPayload(false, false, Ground, Target));
	}
	if (Pressed(EBinding::Heiltrank))
	{
		Connection->Command(TEXT("potion"), MakeShared<FJsonObject>());
	}
	if (Pressed(EBinding::Spruchfolge))
	{
		Connection->Command(TEXT("combo_clear"), MakeShared<FJsonObject>());
	}
	TSharedPtr<FJsonObject> Self;
	TSharedPtr<FJsonObject> Equipment;
	// Only the weapon skills below need the equipment, so the actions above also work before the
	// state contains it.
	if (!Connection->State || !Connection->State->TryGetObjectField(TEXT("self"), Self)
		|| !Self->TryGetObjectField(TEXT("equipment"), Equipment))
	{
		return;
	}
	const EBinding Skills[] = {EBinding::Faehigkeit1, EBinding::Faehigkeit2, EBinding::Faehigkeit3};
	for (int32 Slot = 0; Slot < 3; ++Slot)
	{
		if (Pressed(Skills[Slot]))
		{
			FString Uid;
			// The skill belongs to the item in this hand, so its uid goes along with the slot.
			Equipment->TryGetStringField(TEXT("hand_r"), Uid);
			const TSharedPtr<FJsonObject> Payload = BuildPointPayload(true, false, Ground, Target);
			Payload->SetNumberField(TEXT("slot"), Slot);
			Payload->SetStringField(TEXT("uid"), Uid);
			Connection->Command(TEXT("weapon_skill"), Payload);
		}
	}
}
