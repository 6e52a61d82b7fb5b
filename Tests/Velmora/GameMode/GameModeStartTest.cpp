// The start of play: the start region, the camera, the connection, the
// profile's zoom and control mode, the view and the lights.

#include "Engine/ActorIterator.h"
#include "Engine/Camera/CameraActor.h"
#include "Engine/Components/DirectionalLight.h"
#include "Engine/Components/PointLight.h"
#include "Engine/Components/SkyLight.h"
#include "Engine/GameFramework/PlayerController.h"
#include "ExactText.h"
#include "Core/HAL/PlatformMisc.h"
#include "GameModeTestWorld.h"
#include "SkarvelServerConnection.h"

#include <fstream>
#include <iterator>

namespace
{
// The camera's expected place at zoom 1 when it follows the origin. A zoom scales the whole
// vector, so the viewing direction stays the same.
const FVector CameraOffset(-850.0, -900.0, 1450.0);

// Colours are compared with some slack, because a light keeps its colour as an FColor with 8 bits
// per channel and reading it back brings rounding. Alpha is not compared.
bool Near(const FLinearColor& A, const FLinearColor& B)
{
	return std::abs(A.R - B.R) < 0.02f && std::abs(A.G - B.G) < 0.02f && std::abs(A.B - B.B) < 0.02f;
}
} // namespace

// Gives the start region a 5x5 block from -2 to 2, 25 cells with the origin in the middle.
class GameModeStart : public FGameModeTest
{
protected:
	void SetUp() override
	{
		FGameModeTest::SetUp();
		WriteRegion("ash.json", Scene("ash", Block(-2, -2, 5, 5), ",\"name\":\"Aschefeld\""));
	}
};

TEST_F(GameModeStart, BuildsTheStartRegionThenPlacesCameraConnectionViewAndLights)
{
	Start();
	EXPECT_TEXT_EQ(GameMode->CurrentDungeon, TEXT("ash"));
	EXPECT_TEXT_EQ(GameMode->StatusText, TEXT("Aschefeld | Unreal-Entwicklungsfassung"));
	EXPECT_TRUE(Log.Contains(TEXT("SKARVEL_PREVIEW_READY dungeon=ash cells=25")));
	ASSERT_TRUE(GameMode->GetLandscapeActor());
	ASSERT_TRUE(GameMode->Connection);

	ACameraActor* Camera = GameMode->GetFollowCamera();
	ASSERT_TRUE(Camera);
	// The camera stands at the bare offset, so the point it follows at the start is the origin.
	EXPECT_TRUE(Camera->GetActorLocation().Equals(CameraOffset, 1e-6));
	EXPECT_TRUE(Camera->GetActorRotation().Equals(FRotator(-48.0, 45.0, 0.0), 1e-6));
	EXPECT_FLOAT_EQ(Camera->GetCameraComponent()->FieldOfView, 48.0f);
	APlayerController* Controller = World->GetFirstPlayerController();
	EXPECT_EQ(Controller->GetViewTarget(), Camera);
	EXPECT_TRUE(Controller->bShowMouseCursor);

	TArray<ADirectionalLight*> Suns;
	for (TActorIterator<ADirectionalLight> It(World); It; ++It) Suns.Add(*It);
	// Exactly two, and checked before indexing. The first is the main light, which casts shadows;
	// the second is a weaker one from another side without shadows.
	ASSERT_EQ(Suns.Num(), 2);
	EXPECT_TRUE(Suns[0]->GetActorLocation().Equals(FVector(0, 0, 800)));
	EXPECT_TRUE(Suns[0]->GetActorRotation().Equals(FRotator(-48, -25, 0), 1e-6));
	EXPECT_FLOAT_EQ(Suns[0]->GetLightComponent()->Intensity, 3.0f);
	EXPECT_TRUE(Near(Suns[0]->GetLightComponent()->GetLightColor(), FLinearColor(1.0f, 0.82f, 0.63f, 1.0f)));
	// The main light's priority is set explicitly, so that forward shading, which handles a single
	// directional light, has a clear choice.
	EXPECT_EQ(Suns[0]->GetLightComponent()->ForwardShadingPriority, 1);
	EXPECT_TRUE(Suns[0]->GetLightComponent()->CastShadows);
	EXPECT_TRUE(Suns[1]->GetActorRotation().Equals(FRotator(-65, 155, 0), 1e-6));
	EXPECT_FLOAT_EQ(Suns[1]->GetLightComponent()->Intensity, 0.8f);
	EXPECT_FALSE(Suns[1]->GetLightComponent()->CastShadows);

	TActorIterator<ASkyLight> Sky(World);
	ASSERT_TRUE(Sky);
	EXPECT_FLOAT_EQ(Sky->GetLightComponent()->Intensity, 0.65f);
	// The sky's colour is taken as it is, without the sRGB curve.
	EXPECT_TRUE(Sky->GetLightComponent()->LightColor == FLinearColor(0.55f, 0.69f, 1.0f, 1.0f).ToFColor(false));
	EXPECT_EQ(Sky->GetLightComponent()->GetCaptureCount(), 1);
	TActorIterator<APointLight> Glow(World);
	ASSERT_TRUE(Glow);
	EXPECT_TRUE(Glow->GetActorLocation().Equals(FVector(0, 0, 180)));
	EXPECT_FLOAT_EQ(Glow->GetLightComponent()->Intensity, 2800.0f);
	EXPECT_FLOAT_EQ(Glow->GetLightComponent()->AttenuationRadius, 700.0f);
	EXPECT_TRUE(Near(Glow->GetLightComponent()->GetLightColor(), FLinearColor(1.0f, 0.43f, 0.12f, 1.0f)));
}

TEST_F(GameModeStart, AFailedStartSceneStopsTheStartWithTheStatusAndErrorLine)
{
	// Each entry breaks a different rule: off the 100 cm grid, a height other than 0, too far out
	// (cell 257), only two numbers, and text in place of a number. The good entry written before
	// it does not save the region.
	const char* const BadEntries[] = {"[150,0,0]", "[0,0,5]", "[25700,0,0]", "[0,0]", "[\"x\",0,0]"};
	for (const char* Entry : BadEntries)
	{
		SCOPED_TRACE(Entry);
		WriteRegion("ash.json", std::string("{\"id\":\"ash\",\"floor_cm\":[[0,0,0],") + Entry + "]}");
		// Each round expects its error line exactly once, so the count has to start from zero.
		Log.Clear();
		Start();
		EXPECT_TEXT_EQ(GameMode->StatusText, TEXT("Dungeon fehlt oder ist ungueltig. prepare_unreal ausfuehren."));
		EXPECT_EQ(Log.Count(TEXT("SKARVEL_PREVIEW_CONTENT_FAILED")), 1);
		// The start ends with the failed scene: connection, camera and lights come after it and
		// must not exist.
		EXPECT_FALSE(GameMode->Connection);
		EXPECT_FALSE(GameMode->GetFollowCamera());
		EXPECT_FALSE(GameMode->GetLandscapeActor());
		EXPECT_TRUE(GameMode->CurrentDungeon.IsEmpty());
		EXPECT_FALSE(TActorIterator<ADirectionalLight>(World));
		EXPECT_EQ(ActorsWithComponents(), 0);
		// The next round's Start() makes a new world. Clearing the pointer keeps the fixture from
		// holding on to a destroyed one.
		World->DestroyWorld();
		World = nullptr;
	}
}

TEST_F(GameModeStart, PreviewSwitchesPlaceTheCameraOnly)
{
	struct FCase
	{
		const TCHAR* CommandLine;
		FVector Location;
	};
	// Both switches count only together with -SkarvelPreview. The zoom is held between 0.65 and 3,
	// so 5 gives 3 and 0.1 gives 0.65; the latter is written as a float turned into a double, to
	// carry the same rounding as the code. The north shift runs along X at 100 cm per cell and
	// ends at 256 cells, so 300 gives 25600.
	const FCase Cases[] = {
		{TEXT("-SkarvelPreview -SkarvelPreviewZoom=5"), CameraOffset * 3.0},
		{TEXT("-SkarvelPreview -SkarvelPreviewZoom=0.1"), CameraOffset * double(0.65f)},
		{TEXT("-SkarvelPreviewZoom=2"), CameraOffset},
		{TEXT("-SkarvelPreview -SkarvelPreviewNorth=300"), CameraOffset + FVector(25600, 0, 0)},
		{TEXT("-SkarvelPreviewNorth=3"), CameraOffset},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(FString(Case.CommandLine).ToUtf8());
		Start(Case.CommandLine);
		ASSERT_TRUE(GameMode->GetFollowCamera());
		EXPECT_TRUE(GameMode->GetFollowCamera()->GetActorLocation().Equals(Case.Location, 1e-3));
		// The preview's zoom moves the camera alone; the zoom used in play keeps its default.
		EXPECT_FLOAT_EQ(GameMode->CameraZoom, 1.0f);
		World->DestroyWorld();
		World = nullptr;
	}
}

TEST_F(GameModeStart, TakesZoomAndControlModeFromAnEnabledProfile)
{
	// Both values need treatment on reading: 2.0 is above the largest zoom in play and becomes
	// 1.65, and the mode's name is matched ignoring case.
	PlantProfile(R"({"camera_zoom": 2.0, "control_mode": "STICK"})");
	Start();
	ASSERT_TRUE(GameMode->Connection && GameMode->Connection->Profile.bEnabled);
	EXPECT_FLOAT_EQ(GameMode->CameraZoom, 1.65f);
	EXPECT_TRUE(GameMode->bZoomFromProfile);
	EXPECT_TRUE(GameMode->ControlMode == ESkarvelControl::Stick);
	EXPECT_EQ(Log.Count(TEXT("SKARVEL_CAMERA_ZOOM_LOADED value=1.65")), 1);
	EXPECT_EQ(Log.Count(TEXT("SKARVEL_CONTROL_LOADED mode=Dual Stick")), 1);
}

TEST_F(GameModeStart, AZoomWithinAThousandthIsNoChange)
{
	// The difference from the default is 0.0005, below the threshold of 0.001, so the zoom counts
	// as unchanged and its line is left out. The control mode is still reported, as the profile
	// itself was read.
	PlantProfile(R"({"camera_zoom": 1.0005})");
	Start();
	EXPECT_FLOAT_EQ(GameMode->CameraZoom, 1.0f);
	EXPECT_FALSE(GameMode->bZoomFromProfile);
	EXPECT_FALSE(Log.Contains(TEXT("SKARVEL_CAMERA_ZOOM_LOADED")));
	EXPECT_EQ(Log.Count(TEXT("SKARVEL_CONTROL_LOADED mode=Maus")), 1);
}

TEST_F(GameModeStart, APreviewRunReadsNoProfile)
{
	// Both values are valid and differ from the defaults, so finding the defaults afterwards shows
	// that the profile was left unread.
	PlantProfile(R"({"camera_zoom": 1.3, "control_mode": "stick"})");
	Start(TEXT("-SkarvelPreview"));
	EXPECT_FLOAT_EQ(GameMode->CameraZoom, 1.0f);
	EXPECT_TRUE(GameMode->ControlMode == ESkarvelControl::Maus);
	EXPECT_FALSE(Log.Contains(TEXT("SKARVEL_CAMERA_ZOOM_LOADED")));
	EXPECT_FALSE(Log.Contains(TEXT("SKARVEL_CONTROL_LOADED")));
}

TEST_F(GameModeStart, ABurstOfZoomStepsIsSavedOnceAfterTheLast)
{
	Start();
	for (int32 Step = 0; Step < 5; ++Step)
	{
		GameMode->SetCameraZoom(FSkarvelCameraSetting::Step(GameMode->CameraZoom, 0.1f));
		FPlatformTime::AdvanceFakeSeconds(0.1);
	}
	EXPECT_FLOAT_EQ(GameMode->CameraZoom, 1.5f);
	// The clock moves after each step, so the fifth step falls at 0.4 s. Every step puts the save
	// off to 0.75 s after itself, which makes it due at 1.15 s.
	EXPECT_DOUBLE_EQ(GameMode->ZoomSaveAt, StartSeconds + 0.4 + 0.75);
	EXPECT_EQ(Log.Count(TEXT("SKARVEL_CAMERA_ZOOM_CHANGED value=")), 5);
	EXPECT_TRUE(Log.Contains(TEXT("SKARVEL_CAMERA_ZOOM_CHANGED value=1.50 from_profile=0")));

	// The upper bound itself is a sixth real change, and it arms the save anew.
	GameMode->SetCameraZoom(1.65f);
	const double Armed = GameMode->ZoomSaveAt;
	// Moves the clock so that a wrongly armed save would get a different time and be noticed.
	FPlatformTime::AdvanceFakeSeconds(1.0);
	// 1.65 plus 0.1 is held at 1.65, so nothing changes: no new log line and no new save time.
	GameMode->SetCameraZoom(FSkarvelCameraSetting::Step(GameMode->CameraZoom, 0.1f));
	EXPECT_DOUBLE_EQ(GameMode->ZoomSaveAt, Armed) << "a step at the bound arms no save";
	EXPECT_EQ(Log.Count(TEXT("SKARVEL_CAMERA_ZOOM_CHANGED value=")), 6);
}

TEST_F(GameModeStart, InputDiagnosticsGiveThePointerDiagnosticsForThePlay)
{
	// Has to be set before Start(), where the game mode takes it up.
	FPlatformMisc::SetEnvironmentVar(TEXT("SKARVEL_INPUT_DIAGNOSTICS"), TEXT("1"));
	Start();
	EXPECT_TRUE(GameMode->bInputDiagnostics);
	EXPECT_TRUE(GameMode->PointerDiagnostics);
	// The diagnostics belong to the running play and must be given up when the game mode goes.
	GameMode->Destroy();
	EXPECT_FALSE(GameMode->PointerDiagnostics);
}

TEST_F(GameModeStart, TheZoomIsWrittenOnceItsDelayHasPassed)
{
	// An empty profile is enough to enable saving, while zoom and control mode keep their
	// defaults.
	PlantProfile("{}");
	Start();
	ASSERT_TRUE(GameMode->Connection->Profile.bEnabled);
	for (int32 Step = 0; Step < 5; ++Step)
	{
		GameMode->SetCameraZoom(FSkarvelCameraSetting::Step(GameMode->CameraZoom, 0.1f));
		FPlatformTime::AdvanceFakeSeconds(0.1);
		// Asked after each step, as a frame would do. Each step has just postponed the save, so
		// none of these calls may write.
		GameMode->SaveZoomWhenDue();
	}
	// The fifth step came 0.1 s ago: 0.75 s after it the zoom is written, once.
	FPlatformTime::AdvanceFakeSeconds(0.63);
	// 0.1 s and 0.63 s make 0.73 s since the last step, just short of 0.75 s. The next 0.03 s
	// bring it to 0.76 s.
	GameMode->SaveZoomWhenDue();
	EXPECT_FALSE(Log.Contains(TEXT("SKARVEL_CAMERA_ZOOM_SAVED")));
	FPlatformTime::AdvanceFakeSeconds(0.03);
	GameMode->SaveZoomWhenDue();
	// The first call has cleared the due time, so this one finds nothing to write.
	GameMode->SaveZoomWhenDue();
	EXPECT_EQ(Log.Count(TEXT("SKARVEL_CAMERA_ZOOM_SAVED value=1.50")), 1);
	EXPECT_DOUBLE_EQ(GameMode->ZoomSaveAt, 0.0);
	// Reads the file back from disk, since the log line alone would not prove that the value
	// arrived there. The search below also fixes the writer's spacing after the colon.
	std::ifstream File((Root / TEXT("profile/profile_online_1.json")).ToUtf8());
	const std::string Saved((std::istreambuf_iterator<char>(File)), std::istreambuf_iterator<char>());
	EXPECT_NE(Saved.find("\"camera_zoom\": 1.5"), std::string::npos) << Saved;
}

TEST_F(GameModeStart, F3CyclesTheControlModeAndSavesEachChange)
{
	PlantProfile("{}");
	Start();
	// The cycle starts from the default, Maus, and is back there after three presses.
	const ESkarvelControl Expected[] = {ESkarvelControl::Vereinfacht, ESkarvelControl::Stick, ESkarvelControl::Maus};
	for (const ESkarvelControl Mode : Expected)
	{
		GameMode->CycleControlMode();
		EXPECT_EQ(GameMode->ControlMode, Mode);
	}
	EXPECT_EQ(Log.Count(TEXT("SKARVEL_CONTROL_CHANGED mode=")), 3);
	EXPECT_TRUE(Log.Contains(TEXT("SKARVEL_CONTROL_CHANGED mode=Dual Stick")));
	// The profile's data must hold the last mode, not just the game mode's own field.
	EXPECT_EQ(FSkarvelControlProfile::FromJson(GameMode->Connection->Profile.Data), ESkarvelControl::Maus);
}

TEST_F(GameModeStart, WithoutAnEnabledProfileF3SwitchesAndTheZoomSaveIsDropped)
{
	// A preview run has a connection, but its profile stays disabled.
	Start(TEXT("-SkarvelPreview"));
	ASSERT_FALSE(GameMode->Connection->Profile.bEnabled);
	GameMode->CycleControlMode();
	EXPECT_EQ(GameMode->ControlMode, ESkarvelControl::Vereinfacht);
	// The mode has switched, but the line goes with the saved change and so stays away.
	EXPECT_FALSE(Log.Contains(TEXT("SKARVEL_CONTROL_CHANGED")));
	GameMode->SetCameraZoom(1.2f);
	FPlatformTime::AdvanceFakeSeconds(1.0);
	GameMode->SaveZoomWhenDue();
	// The due time is cleared even though nothing could be saved; otherwise the save would come
	// due again on every frame.
	EXPECT_DOUBLE_EQ(GameMode->ZoomSaveAt, 0.0);
	EXPECT_FALSE(Log.Contains(TEXT("SKARVEL_CAMERA_ZOOM_SAVED")));
}
