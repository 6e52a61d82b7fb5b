/*
 * Loads a region's JSON scene and turns it into one container actor holding the landscape and, for
 * some regions, pillars. BuildDungeon does the whole job and replaces the previous container only
 * once the new one stands. FollowServerRegion compares the server's region with CurrentDungeon and
 * calls BuildDungeon on a difference, spacing out retries after a failure.
 */
#include "Core/HAL/FileLookup.h"
#include "Core/HAL/PlatformTime.h"
#include "Core/Log.h"
#include "Core/Misc/CommandLine.h"
#include "Core/Misc/FileHelper.h"
#include "Core/Misc/Parse.h"
#include "Core/Misc/Paths.h"
#include "Engine/Assets/AssetLoader.h"
#include "Engine/Assets/MaterialInterface.h"
#include "Engine/Assets/StaticMesh.h"
#include "Engine/Components/HierarchicalInstancedStaticMeshComponent.h"
#include "Engine/World.h"
#include "Json/JsonSerializer.h"
#include "SkarvelKlangPlayer.h"
#include "SkarvelLandscape.h"
#include "SkarvelPreviewGameMode.h"
#include "SkarvelScene.h"
#include "SkarvelServerConnection.h"

namespace
{
// One cube of a pillar: the height of its centre and its scale. The engine cube is 100 units wide,
// so the shaft at 250 with scale 5 spans 0 to 500, and the capital at 485 with scale 0.3 spans 470
// to 500, flush with its top.
struct FPillarPiece
{
	double Z;
	FVector Scale;
};

const FPillarPiece PillarPieces[] = {
	{250.0, FVector(2.7, 2.7, 5.0)}, // shaft
	{30.0, FVector(3.0, 3.0, 0.6)},  // base
	{485.0, FVector(3.0, 3.0, 0.3)}, // capital
};

// A scene file is looked up ignoring case, as the shipped content was made
// on a file system that ignores it.
TSharedPtr<FJsonObject> ReadSceneFile(const FString& RelativePath)
{
	const FString Path = FFileLookup::FindFile(FPaths::Combine(FPaths::ProjectContentDir(), RelativePath));
	FString Text;
	TSharedPtr<FJsonObject> Object;
	if (Path.IsEmpty() || !FFileHelper::LoadFileToString(Text, *Path)
		|| !FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(std::move(Text)), Object))
	{
		// A missing, unreadable or malformed file gives the same null, so callers can simply try
		// the next source.
		return nullptr;
	}
	return Object;
}

FString StartRegion()
{
	FString Region = TEXT("ash");
	FString Given;
	if (FParse::Value(FCommandLine::Get(), TEXT("SkarvelDungeon="), Given))
	{
		// A switch value ends at the first separator, as the engine reads it.
		int32 End = 0;
		while (End < Given.Len() && Given[End] != TEXT(',') && Given[End] != TEXT(')'))
		{
			++End;
		}
		// "moria,x" becomes "moria". A value that starts with a separator replaces the default
		// with an empty name.
		Region = Given.Left(End);
	}
	return Region;
}

AActor* SpawnContainer(UWorld* World)
{
	AActor* Container = World->SpawnActor<AActor>();
	if (!Container)
	{
		return nullptr;
	}
	// A bare actor has no root component, and the pillars need one to attach to.
	USceneComponent* Root = NewObject<USceneComponent>(Container);
	Container->SetRootComponent(Root);
	Root->RegisterComponent();
	return Container;
}
} // namespace

TSharedPtr<FJsonObject> ASkarvelPreviewGameMode::SzenenGebietLaden(const FString& Id)
{
	// The id becomes part of a file path below, so it has to pass this check first.
	if (!FSkarvelScene::IsRegionId(Id))
	{
		return nullptr;
	}
	if (TSharedPtr<FJsonObject> Own = ReadSceneFile(FString::Printf(TEXT("Raw/scenes/%s.json"), Id)))
	{
		return Own;
	}
	// The shared file is kept after the first successful read. A failed read leaves the cache null
	// and is tried again on the next call.
	if (!ScenesCache)
	{
		ScenesCache = ReadSceneFile(TEXT("Raw/scenes.json"));
	}
	TArray<TSharedPtr<FJsonValue>> Dungeons;
	if (!ScenesCache || !ScenesCache->TryGetArrayField(TEXT("dungeons"), Dungeons))
	{
		return nullptr;
	}
	// Entries that are not objects or lack a string id are skipped, and the first match wins.
	for (const TSharedPtr<FJsonValue>& Value : Dungeons)
	{
		TSharedPtr<FJsonObject> Scene;
		if (Value && Value->TryGetObject(Scene) && Scene->HasTypedField<EJson::String>(TEXT("id"))
			&& Scene->GetStringField(TEXT("id")).Equals(Id, ESearchCase::IgnoreCase))
		{
			return Scene;
		}
	}
	return nullptr;
}

// An empty id selects the start region. Each false return leaves the current landscape,
// CurrentDungeon and StatusText as they were.
bool ASkarvelPreviewGameMode::BuildDungeon(const FString& RequestedId)
{
	const FString Region = RequestedId.IsEmpty() ? StartRegion() : RequestedId;
	const TSharedPtr<FJsonObject> Scene = SzenenGebietLaden(Region);
	TSet<FIntPoint> Cells;
	if (!Scene || !FSkarvelScene::FloorCells(*Scene, Cells))
	{
		return false;
	}
	UStaticMesh* Cube = LoadObject<UStaticMesh>(nullptr, TEXT("/Engine/BasicShapes/Cube.Cube"));
	UMaterialInterface* Material
		= LoadObject<UMaterialInterface>(nullptr, TEXT("/Engine/BasicShapes/BasicShapeMaterial.BasicShapeMaterial"));
	if (!Cube || !Material)
	{
		return false;
	}
	AActor* Container = SpawnContainer(GetWorld());
	if (!Container)
	{
		return false;
	}
	if (!BuildSkarvelLandscape(Container, Cells, Region, FSkarvelScene::FloorColor(*Scene), Material))
	{
		// A region that keeps failing must not leave an actor behind each time.
		Container->Destroy();
		return false;
	}
	if (Region.Equals(TEXT("moria"), ESearchCase::IgnoreCase) || Region.Equals(TEXT("erebor"), ESearchCase::IgnoreCase))
	{
		AddPillars(Container, *Scene, Cube, Material);
	}
	// The old landscape goes only after the last step that can fail, so a failed build never
	// leaves the world empty.
	if (LandscapeActor)
	{
		LandscapeActor->Destroy();
	}
	LandscapeActor = Container;
	CurrentDungeon = Region;
	FSkarvelKlangPlayer::Umgebung(GetWorld(), Region);
	const FString SceneName = Scene->HasTypedField<EJson::String>(TEXT("name")) ? Scene->GetStringField(TEXT("name")) : FString();
	StatusText = FString::Printf(TEXT("%s | Unreal-Entwicklungsfassung"), SceneName);
	UE_LOG(LogTemp, Display, TEXT("SKARVEL_PREVIEW_READY dungeon=%s cells=%d"), SafeLogText(Region), Cells.Num());
	return true;
}

// All pieces share one instanced component, three instances per pillar cell: 4 cells give 12.
void ASkarvelPreviewGameMode::AddPillars(
	AActor* Container, const FJsonObject& Scene, UStaticMesh* Cube, UMaterialInterface* Material)
{
	UHierarchicalInstancedStaticMeshComponent* Pillars = NewObject<UHierarchicalInstancedStaticMeshComponent>(Container);
	Pillars->SetStaticMesh(Cube);
	Pillars->SetMaterial(0, Material);
	Pillars->SetCollisionEnabled(ECollisionEnabled::NoCollision);
	Pillars->AttachToComponent(Container->GetRootComponent(), FAttachmentTransformRules::KeepRelativeTransform);
	Pillars->RegisterComponent();
	for (const FIntPoint& Cell : FSkarvelScene::PillarCells(FSkarvelScene::CoverCells(Scene)))
	{
		for (const FPillarPiece& Piece : PillarPieces)
		{
			// A cell is 100 units wide, so cell (3, -2) stands at X 300, Y -200.
			const FVector Location(Cell.X * 100.0, Cell.Y * 100.0, Piece.Z);
			Pillars->AddInstance(FTransform(FRotator::ZeroRotator, Location, Piece.Scale));
		}
	}
	UE_LOG(LogTemp, Display, TEXT("SKARVEL_REGION_PILLARS instances=%d"), Pillars->GetInstanceCount());
}

void ASkarvelPreviewGameMode::FollowServerRegion()
{
	if (!Connection || Connection->Dungeon.IsEmpty() || Connection->Dungeon.Equals(CurrentDungeon, ESearchCase::IgnoreCase))
	{
		return;
	}
	const FString Region = Connection->Dungeon;
	const double Now = FPlatformTime::Seconds();
	// The wait is kept per region, so a failed region does not delay a different one.
	if (const double* RetryAt = RegionRetryAt.Find(Region); RetryAt && Now < *RetryAt)
	{
		return;
	}
	if (BuildDungeon(Region))
	{
		RegionRetryAt.Remove(Region);
		return;
	}
	// Counted from before the build, so a slow failure uses up part of the wait.
	RegionRetryAt.Add(Region, Now + RegionRetrySeconds);
	UE_LOG(
		LogTemp, Warning, TEXT("SKARVEL_REGION_BUILD_FAILED dungeon=%s retry_in=%.0f"), SafeLogText(Region), RegionRetrySeconds);
}
