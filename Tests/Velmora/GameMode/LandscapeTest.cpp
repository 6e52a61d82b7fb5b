// The hex terrain: coverage and counts of the pieces, their bounds, heights
// and colours per region group, and the closing lines.

#include "Core/Log.h"
#include "Engine/Components/ProceduralMeshComponent.h"
#include "Engine/World.h"
#include "SkarvelLandscape.h"
#include "SkarvelScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <tuple>
#include <vector>

namespace
{
// Result of one build, copied out of the container's first mesh. Without a mesh or its section 0
// the vertices stay empty and the triangle count stays 0.
struct FTerrain
{
	bool bBuilt = false;
	int32 Components = 0;
	TArray<FProcMeshVertex> Vertices;
	int32 Triangles = 0;
};

class Landscape : public testing::Test
{
protected:
	UWorld* World = UWorld::CreateWorld();
	FLogCapture Log;

	// The test framework makes a new fixture object for each test, so each one has its own world,
	// and the containers of all its builds go with it.
	~Landscape() override { World->DestroyWorld(); }

	// Spawns a new container on each call, so several builds in one test do not mix their meshes.
	// The root component is set and registered before the landscape is built on the container.
	FTerrain Build(const TSet<FIntPoint>& Cells, const TCHAR* Region = TEXT("nowhere"),
		const FLinearColor& Floor = FSkarvelScene::DefaultFloor)
	{
		AActor* Container = World->SpawnActor<AActor>();
		USceneComponent* Root = NewObject<USceneComponent>(Container);
		Container->SetRootComponent(Root);
		Root->RegisterComponent();
		FTerrain Terrain;
		Terrain.bBuilt = BuildSkarvelLandscape(Container, Cells, Region, Floor, nullptr);
		TArray<UProceduralMeshComponent*> Meshes;
		Container->GetComponents(Meshes);
		Terrain.Components = Meshes.Num();
		if (const FProcMeshSection* Section = Meshes.IsEmpty() ? nullptr : Meshes[0]->GetProcMeshSection(0))
		{
			Terrain.Vertices = Section->ProcVertexBuffer;
			// Three indices make one triangle.
			Terrain.Triangles = Section->ProcIndexBuffer.Num() / 3;
		}
		return Terrain;
	}

	static TSet<FIntPoint> Block(int32 Width, int32 Height)
	{
		TSet<FIntPoint> Cells;
		for (int32 X = 0; X < Width; ++X)
			for (int32 Y = 0; Y < Height; ++Y) Cells.Add(FIntPoint(X, Y));
		return Cells;
	}
};

using FCorner = std::tuple<double, double, uint8, uint8, uint8>;

// Collects position and colour of the vertices in [First, Last) that lie on the line at X.
// Positions are rounded to millionths so that tuples can be compared exactly, and sorting removes
// the order in which a cell emitted its corners. Height and alpha are not compared.
std::vector<FCorner> CornersOnLine(const TArray<FProcMeshVertex>& Vertices, int32 First, int32 Last, double X)
{
	std::vector<FCorner> Corners;
	for (int32 Index = First; Index < Last; ++Index)
	{
		const FProcMeshVertex& V = Vertices[Index];
		if (std::abs(V.Position.X - X) < 1e-6)
		{
			Corners.emplace_back(std::round(V.Position.X * 1e6), std::round(V.Position.Y * 1e6), V.Color.R, V.Color.G, V.Color.B);
		}
	}
	std::sort(Corners.begin(), Corners.end());
	return Corners;
}
} // namespace

TEST_F(Landscape, PiecesCoverEachCellExactly)
{
	struct FCase
	{
		const char* Name;
		TSet<FIntPoint> Cells;
		int32 Triangles;
		int32 Vertices;
	};
	// A convex piece of n corners that shares none of them splits into n - 2 triangles, so
	// vertices minus triangles is twice the number of pieces: 4 - 2 gives 1 piece, 17 - 9 gives 4
	// and 126 - 68 gives 29.
	const FCase Cases[] = {
		// The square lies inside the hex around the origin: one piece, two triangles.
		{"one cell", Block(1, 1), 2, 4},
		{"two neighbours", Block(2, 1), 9, 17},
		{"3x3 block", Block(3, 3), 68, 126},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// Drops the lines of the earlier cases, so the line found below comes from this build.
		Log.Clear();
		const FTerrain Terrain = Build(Case.Cells);
		ASSERT_TRUE(Terrain.bBuilt);
		EXPECT_EQ(Terrain.Triangles, Case.Triangles);
		EXPECT_EQ(Terrain.Vertices.Num(), Case.Vertices);
		// A cell is 100 by 100 cm, which makes 10000 square centimetres; the 3x3 block has to
		// report 90000.
		EXPECT_TRUE(
			Log.Contains(FString::Printf(TEXT("SKARVEL_HEX_TERRAIN_READY cells=%d triangles=%d coverage_cm2=%d biome=nowhere"),
				Case.Cells.Num(), Case.Triangles, Case.Cells.Num() * 10000)));
	}
}

TEST_F(Landscape, OneCellStaysInItsSquareAtGroundHeight)
{
	const FTerrain Terrain = Build(Block(1, 1));
	ASSERT_FALSE(Terrain.Vertices.IsEmpty());
	for (const FProcMeshVertex& V : Terrain.Vertices)
	{
		// Cell (0,0) is centred on the origin, so its square reaches 50 cm to each side.
		EXPECT_GE(V.Position.X, -50.0 - 1e-6);
		EXPECT_LE(V.Position.X, 50.0 + 1e-6);
		EXPECT_GE(V.Position.Y, -50.0 - 1e-6);
		EXPECT_LE(V.Position.Y, 50.0 + 1e-6);
		EXPECT_LE(std::abs(V.Position.Z), 5.5);
		EXPECT_EQ(V.Color.A, 255);
		EXPECT_NEAR(V.Normal.Size(), 1.0, 1e-9);
	}
}

TEST_F(Landscape, NeighboursShareTheShadingOfTheHexesAcrossTheirEdge)
{
	// Building the first cell alone tells how many vertices it adds to the pair. With 4 of its
	// own, indices 0 to 3 of the 17 belong to it and 4 to 16 to its neighbour.
	const int32 FirstCell = Build(Block(1, 1)).Vertices.Num();
	const FTerrain Both = Build(Block(2, 1));
	// The cells meet on x = 50; the first cell's vertices come first.
	const std::vector<FCorner> Left = CornersOnLine(Both.Vertices, 0, FirstCell, 50.0);
	const std::vector<FCorner> Right = CornersOnLine(Both.Vertices, FirstCell, Both.Vertices.Num(), 50.0);
	// Two empty lists would compare equal, so the shared edge must have corners for the next check
	// to mean anything.
	ASSERT_FALSE(Left.empty());
	EXPECT_EQ(Left, Right);
}

TEST_F(Landscape, AnEmptyRegionBuildsAnEmptyTerrain)
{
	const FTerrain Terrain = Build({}, TEXT("ash"));
	EXPECT_TRUE(Terrain.bBuilt);
	EXPECT_EQ(Terrain.Components, 1);
	EXPECT_TRUE(Terrain.Vertices.IsEmpty());
	EXPECT_TRUE(Log.Contains(TEXT("SKARVEL_HEX_TERRAIN_READY cells=0 triangles=0 coverage_cm2=0 biome=ash")));
	EXPECT_TRUE(Log.Contains(TEXT("SKARVEL_SCENERY_READY biome=ash trees=0 houses=0 crystals=0 grass=0 triangles=0")));
	Build({}, TEXT(""));
	EXPECT_TRUE(Log.Contains(TEXT("SKARVEL_HEX_TERRAIN_READY cells=0 triangles=0 coverage_cm2=0 biome=")));
}

TEST_F(Landscape, RegionGroupsChooseTheGroundIgnoringCase)
{
	// Returns the vertex colours in buffer order, so two results are equal only if they match
	// corner for corner; compare builds of the same cells.
	const auto Colours = [this](const TCHAR* Region, const FLinearColor& Floor, const TSet<FIntPoint>& Cells) {
		std::vector<FColor> Result;
		for (const FProcMeshVertex& V : Build(Cells, Region, Floor).Vertices) Result.push_back(V.Color);
		return Result;
	};
	const FLinearColor Red(0.8f, 0.1f, 0.1f, 1.0f);
	const FLinearColor Blue(0.1f, 0.1f, 0.8f, 1.0f);
	const TSet<FIntPoint> Cells = Block(2, 2);
	// The two floors differ on purpose: equal results show that the region group chose the ground
	// and the floor colour passed in had no part in it.
	EXPECT_EQ(Colours(TEXT("FROST"), Red, Cells), Colours(TEXT("frost"), Blue, Cells));
	EXPECT_EQ(Colours(TEXT("ash"), Red, Cells), Colours(TEXT("cathedral"), Blue, Cells));
	EXPECT_NE(Colours(TEXT("ash"), Red, Cells), Colours(TEXT("frost"), Red, Cells));
	EXPECT_NE(Colours(TEXT("nowhere"), Red, Cells), Colours(TEXT("nowhere"), Blue, Cells)) << "no group: the floor colour";

	// The road over the bridge is grey only in Rivendell and only on its strip.
	const TSet<FIntPoint> Road{FIntPoint(80, 0)};
	// Same X as the road cell but six cells to the side, off the strip, where rivendell and grove
	// have to look alike.
	const TSet<FIntPoint> Beside{FIntPoint(80, 6)};
	EXPECT_NE(Colours(TEXT("rivendell"), Red, Road), Colours(TEXT("grove"), Red, Road));
	EXPECT_EQ(Colours(TEXT("rivendell"), Red, Beside), Colours(TEXT("grove"), Red, Beside));
	// Checking the ratio of red to green, about 0.977, makes the test independent of how dark a
	// corner is. The tolerance leaves room for 8-bit rounding, and the lower limit of 1 avoids a
	// division by zero.
	for (const FColor& Colour : Colours(TEXT("rivendell"), Red, Road))
	{
		// 0.43 : 0.44 : 0.37, darkened alike in all three channels.
		EXPECT_NEAR(double(Colour.R) / std::max<uint8>(Colour.G, 1), 0.43 / 0.44, 0.08);
	}
}
