// Building the landscape of the largest region of the shipped content: the
// scene with the most floor entries among Content/Raw/scenes. One build per
// iteration in a fresh world, in milliseconds; the process's peak memory is
// printed after reading the scenes and, counted anew, over the builds. Also
// the time to add many instances to an instanced mesh.

#include "Core/HAL/FileManager.h"
#include "Core/Misc/FileHelper.h"
#include "Core/Misc/Paths.h"
#include "Engine/Assets/AssetLoader.h"
#include "Engine/Assets/MaterialInterface.h"
#include "Engine/Assets/StaticMesh.h"
#include "Engine/Components/HierarchicalInstancedStaticMeshComponent.h"
#include "Engine/World.h"
#include "Json/JsonSerializer.h"
#include "SkarvelLandscape.h"
#include "SkarvelScene.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace
{
struct FLargest
{
	FString Id;
	TSet<FIntPoint> Cells;
	int32 Entries = 0;
};

FLargest GLargest;

// The process's peak resident memory in MiB, from the kernel's VmHWM.
double PeakMiB()
{
	std::ifstream Status("/proc/self/status");
	std::string Line;
	while (std::getline(Status, Line))
	{
		if (Line.rfind("VmHWM:", 0) == 0)
		{
			return std::stod(Line.substr(6)) / 1024.0;
		}
	}
	return 0.0;
}

// Starts the peak count anew, so that what follows is measured on its own.
void ResetPeak()
{
	std::ofstream("/proc/self/clear_refs") << "5";
}

bool FindLargest()
{
	const FString Folder = FPaths::Combine(FPaths::ProjectContentDir(), TEXT("Raw/scenes"));
	TArray<FString> Names;
	IFileManager::Get().FindFiles(Names, *Folder, TEXT("json"));
	for (const FString& Name : Names)
	{
		FString Text;
		TSharedPtr<FJsonObject> Scene;
		if (!FFileHelper::LoadFileToString(Text, *FPaths::Combine(Folder, Name))
			|| !FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(std::move(Text)), Scene))
		{
			continue;
		}
		const int32 Entries = Scene->GetArrayField(TEXT("floor_cm")).Num();
		TSet<FIntPoint> Cells;
		if (Entries > GLargest.Entries && FSkarvelScene::FloorCells(*Scene, Cells))
		{
			GLargest = {Scene->GetStringField(TEXT("id")), std::move(Cells), Entries};
		}
	}
	return GLargest.Entries > 0;
}

void BuildLargestRegion(benchmark::State& State)
{
	UMaterialInterface* Material
		= LoadObject<UMaterialInterface>(nullptr, TEXT("/Engine/BasicShapes/BasicShapeMaterial.BasicShapeMaterial"));
	for (auto _ : State)
	{
		UWorld* World = UWorld::CreateWorld();
		AActor* Container = World->SpawnActor<AActor>();
		USceneComponent* Root = NewObject<USceneComponent>(Container);
		Container->SetRootComponent(Root);
		Root->RegisterComponent();
		const bool bBuilt = BuildSkarvelLandscape(Container, GLargest.Cells, GLargest.Id, FSkarvelScene::DefaultFloor, Material);
		State.PauseTiming();
		World->DestroyWorld();
		State.ResumeTiming();
		if (!bBuilt)
		{
			State.SkipWithError("the landscape was not built");
			break;
		}
	}
	State.counters["cells"] = double(GLargest.Cells.Num());
}
BENCHMARK(BuildLargestRegion)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// Pillars as the game sets them, one instance after the other: each added
// instance keeps the component's bounds up.
void AddPillarInstances(benchmark::State& State)
{
	UStaticMesh* Cube = LoadObject<UStaticMesh>(nullptr, TEXT("/Engine/BasicShapes/Cube.Cube"));
	for (auto _ : State)
	{
		State.PauseTiming();
		UWorld* World = UWorld::CreateWorld();
		AActor* Container = World->SpawnActor<AActor>();
		auto* Pillars = NewObject<UHierarchicalInstancedStaticMeshComponent>(Container);
		Container->SetRootComponent(Pillars);
		Pillars->SetStaticMesh(Cube);
		Pillars->RegisterComponent();
		State.ResumeTiming();
		for (int64 Index = 0; Index < State.range(0); ++Index)
		{
			Pillars->AddInstance(FTransform(FRotator::ZeroRotator, FVector(100.0 * (Index % 300), 100.0 * (Index / 300), 250)));
		}
		State.PauseTiming();
		World->DestroyWorld();
		State.ResumeTiming();
	}
	State.counters["instances"] = double(State.range(0));
}
BENCHMARK(AddPillarInstances)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
} // namespace

int main(int argc, char** argv)
{
	FPaths::SetProjectContentDir(FString(VELMORA_CONTENT_DIR));
	if (!FindLargest())
	{
		std::fprintf(stderr, "no region scene under Content/Raw/scenes\n");
		return 1;
	}
	std::printf("largest region %s: %d floor entries, %d cells; peak memory after reading %.0f MiB\n",
		GLargest.Id.ToUtf8().c_str(), GLargest.Entries, GLargest.Cells.Num(), PeakMiB());
	ResetPeak();
	benchmark::Initialize(&argc, argv);
	benchmark::RunSpecifiedBenchmarks();
	benchmark::Shutdown();
	std::printf("peak memory of the builds %.0f MiB\n", PeakMiB());
	return 0;
}
