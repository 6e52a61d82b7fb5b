// Drawing the world of the start region ("ash") and of the largest region
// ("weite", 263,169 cells) in a hidden window on a private Xvfb with Mesa's
// software renderer. Each iteration is one frame of the world as the
// presenter draws it: the time is the renderer's CPU time (gathering and
// issuing), the counters give the draw calls and, with glFinish, the whole
// software-rendered frame.

#include "Core/Misc/FileHelper.h"
#include "Core/Misc/Paths.h"
#include "Engine/Assets/AssetLoader.h"
#include "Engine/Assets/MaterialInterface.h"
#include "Engine/Camera/SceneView.h"
#include "Engine/Components/DirectionalLightComponent.h"
#include "Engine/World.h"
#include "Json/JsonSerializer.h"
#include "Render/SdlPresenter.h"
#include "SkarvelLandscape.h"
#include "SkarvelScene.h"
#include "XvfbDisplay.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace
{
TUniquePtr<FSdlPresenter> GPresenter;

struct FRegion
{
	UWorld* World = nullptr;
	FSceneView View;
	int32 Cells = 0;
};

// The region's landscape in a fresh world under a sun, seen as the game's
// camera sees it: from behind and above the middle of the terrain.
bool BuildRegion(const TCHAR* Id, FRegion& Out)
{
	FString Text;
	TSharedPtr<FJsonObject> Scene;
	const FString Path = FPaths::Combine(FPaths::ProjectContentDir(), FString::Printf(TEXT("Raw/scenes/%s.json"), Id));
	TSet<FIntPoint> Cells;
	if (!FFileHelper::LoadFileToString(Text, *Path)
		|| !FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(std::move(Text)), Scene)
		|| !FSkarvelScene::FloorCells(*Scene, Cells))
	{
		return false;
	}
	Out.World = UWorld::CreateWorld();
	AActor* Container = Out.World->SpawnActor<AActor>();
	USceneComponent* Root = NewObject<USceneComponent>(Container);
	Container->SetRootComponent(Root);
	Root->RegisterComponent();
	UMaterialInterface* Material
		= LoadObject<UMaterialInterface>(nullptr, TEXT("/Engine/BasicShapes/BasicShapeMaterial.BasicShapeMaterial"));
	if (!BuildSkarvelLandscape(Container, Cells, FString(Id), FSkarvelScene::DefaultFloor, Material)) return false;
	auto* Sun = NewObject<UDirectionalLightComponent>(Container);
	Sun->AttachToComponent(Root, FAttachmentTransformRules::KeepRelativeTransform);
	Sun->SetRelativeRotation(FRotator(-50, 30, 0));
	Sun->RegisterComponent();
	Container->AddInstanceComponent(Sun);
	FBox Box;
	TArray<USceneComponent*> Parts;
	Container->GetComponents(Parts);
	for (USceneComponent* Part : Parts) Box += Part->Bounds.GetBox();
	const FVector Middle = Box.GetCenter();
	Out.View.ViewLocation = Middle + FVector(-1400, 0, 1400);
	Out.View.ViewRotation = FRotator(-45, 0, 0);
	Out.View.FOV = 90;
	Out.View.ViewSize = FVector2D(1280, 720);
	Out.Cells = Cells.Num();
	return true;
}

void DrawRegion(benchmark::State& State, const TCHAR* Id)
{
	FRegion Region;
	if (!BuildRegion(Id, Region))
	{
		State.SkipWithError("the region was not built");
		return;
	}
	FFrameStats Stats;
	double FinishedMilliseconds = 0;
	for (auto _ : State)
	{
		Stats = GPresenter->DrawWorld(*Region.World, Region.View);
		State.SetIterationTime(Stats.CpuMilliseconds / 1000.0);
		const auto Start = std::chrono::steady_clock::now();
		glFinish();
		FinishedMilliseconds += Stats.CpuMilliseconds
			+ std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - Start).count();
	}
	State.counters["cells"] = Region.Cells;
	State.counters["draw_calls"] = Stats.WorldDrawCalls;
	State.counters["instances"] = Stats.Instances;
	State.counters["software_frame_ms"] = FinishedMilliseconds / double(State.iterations());
	Region.World->DestroyWorld();
}
} // namespace

int main(int argc, char** argv)
{
	FPaths::SetProjectContentDir(FString(VELMORA_CONTENT_DIR "/"));
	FXvfbDisplay Display;
	if (Display.Name().empty())
	{
		std::fprintf(stderr, "no X server: %s\n", Display.Failure().c_str());
		return 1;
	}
	setenv("DISPLAY", Display.Name().c_str(), 1);
	setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
	FSdlPresenterSettings Settings;
	Settings.bHidden = true;
	GPresenter = FSdlPresenter::Create(Settings);
	if (!GPresenter) return 1;
	benchmark::RegisterBenchmark("DrawStartRegion", DrawRegion, TEXT("ash"))
		->Unit(benchmark::kMillisecond)
		->UseManualTime()
		->Iterations(20);
	benchmark::RegisterBenchmark("DrawLargestRegion", DrawRegion, TEXT("weite"))
		->Unit(benchmark::kMillisecond)
		->UseManualTime()
		->Iterations(10);
	benchmark::Initialize(&argc, argv);
	benchmark::RunSpecifiedBenchmarks();
	benchmark::Shutdown();
	GPresenter.reset();
	return 0;
}
