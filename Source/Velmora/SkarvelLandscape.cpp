/*
 * Turns a set of walkable cells into one vertex-coloured hex mesh and adds it to the container
 * actor. BuildSkarvelLandscape first picks the region flags and ground colour, then FHexTerrain
 * cuts the hexes touching each cell to that cell's square and colours the corners of the pieces.
 * The summed triangle area must match the cells' area before any component is created. The terrain
 * component comes before the scenery meshes, because it may replace the material they are finished
 * with.
 */
#include "SkarvelLandscape.h"

#include "Core/Log.h"
#include "Core/Math/MathUtility.h"
#include "Engine/Assets/AssetLoader.h"
#include "Engine/Assets/MaterialInterface.h"
#include "Engine/Components/ProceduralMeshComponent.h"
#include "Engine/GameFramework/Actor.h"
#include "SkarvelLandscape_Local.h"

#include <cmath>

namespace
{
// Hexes with two corners on the X axis: circumradius, row step (1.5 R),
// column step (sqrt 3 R) and the shift of odd rows (half a column).
constexpr double HexRadius = 85.0;
constexpr double RowStep = 127.5;
constexpr double ColumnStep = 147.22431864335456;
constexpr double OddRowShift = 73.61215932167728;
// From the centre to a flat side along Y, about 73.61 cm; a corner on the X axis is the full 85 cm
// away.
constexpr double HexHalfWidth = ColumnStep / 2.0;
constexpr double ClipTolerance = 0.000001;
constexpr double CellArea = 10000.0;

const FLinearColor SnowColor(0.78f, 0.87f, 0.89f, 1.0f);
const FLinearColor PathColor(0.27f, 0.2f, 0.12f, 1.0f);
const FLinearColor MossColor(0.42f, 0.44f, 0.40f, 1.0f);

bool IsRegion(const FString& Region, const TCHAR* Id)
{
	return Region.Equals(Id, ESearchCase::IgnoreCase);
}

// Region is a single id, so at most one of frost, green and ash is set; spore and rivendell also
// count as green. Ids outside these three groups, mordor among them, keep the caller's Floor as
// ground colour.
void ChooseGroups(FSkarvelLandscapeBuild& Build, const FLinearColor& Floor)
{
	const FString& Region = Build.Region;
	Build.bFrost = IsRegion(Region, TEXT("frost"));
	Build.bRivendell = IsRegion(Region, TEXT("rivendell"));
	Build.bSpore = IsRegion(Region, TEXT("spore"));
	Build.bMordor = IsRegion(Region, TEXT("mordor"));
	Build.bGreen = IsRegion(Region, TEXT("grove")) || Build.bSpore || IsRegion(Region, TEXT("bog")) || Build.bRivendell;
	Build.bAsh = IsRegion(Region, TEXT("ash")) || IsRegion(Region, TEXT("cathedral"));
	Build.Ground = Build.bFrost ? FLinearColor(0.42f, 0.62f, 0.72f, 1.0f)
		: Build.bGreen          ? FLinearColor(0.13f, 0.23f, 0.055f, 1.0f)
		: Build.bAsh            ? FLinearColor(0.24f, 0.29f, 0.11f, 1.0f)
								: Floor;
}

// One Sutherland-Hodgman step against the line coordinate[Axis] = Value,
// into Result (reused from hex to hex, so that the pass allocates nothing).
void Clip(const TArray<FVector2D>& Polygon, int32 Axis, double Value, bool bKeepGreater, TArray<FVector2D>& Result)
{
	// Emptied before Polygon is read, so the two must be different arrays.
	Result.Reset();
	if (Polygon.IsEmpty())
	{
		return;
	}
	const auto Coordinate = [Axis](const FVector2D& P) { return Axis == 0 ? P.X : P.Y; };
	const auto Inside = [&](const FVector2D& P) {
		return bKeepGreater ? Coordinate(P) >= Value - ClipTolerance : Coordinate(P) <= Value + ClipTolerance;
	};
	FVector2D Previous = Polygon.Last();
	for (const FVector2D& Point : Polygon)
	{
		if (Inside(Point) != Inside(Previous))
		{
			// The two ends differ in Inside and so in their coordinate, which keeps the divisor
			// from being zero. From 40 to 60 with Value 50, T is 0.5.
			const double T = (Value - Coordinate(Previous)) / (Coordinate(Point) - Coordinate(Previous));
			Result.Add(Previous + (Point - Previous) * T);
		}
		if (Inside(Point))
		{
			Result.Add(Point);
		}
		Previous = Point;
	}
}

struct FHex
{
	FVector2D Center;
	float TileShade = 1.0f;
	uint32 RingFrequency = 0;
	float Pattern = 0.0f;
};

// Derives a tile's look from its row and column alone, so neighbouring cells that share a hex get
// the same one. TileShade runs from 0.86 to 1.12, Pattern from 0 to 1. Row 0, column 1 hashes to
// 19349663, which gives a shade of about 0.935, ring frequency 159 and pattern 4 / 255.
FHex MakeHex(int32 Row, int32 Column)
{
	FHex Hex;
	// The unsigned cast makes negative rows alternate too: row -1 is odd. AddCell must use the
	// same shift for its column range.
	const double Shift = (uint32(Row) & 1u) ? OddRowShift : 0.0;
	Hex.Center = FVector2D(RowStep * Row, ColumnStep * Column + Shift);
	const uint32 Hash = (uint32(Column) * 19349663u) ^ (uint32(Row) * 73856093u);
	Hex.TileShade = float((Hash >> 16) & 1023u) / 1023.0f * 0.26f + 0.86f;
	Hex.RingFrequency = Hash & 1023u;
	Hex.Pattern = float((Hash >> 5) & 255u) / 255.0f;
	return Hex;
}

void HexCorners(const FVector2D& Center, TArray<FVector2D>& Corners)
{
	constexpr double HalfRadius = HexRadius / 2.0;
	Corners.Reset();
	Corners.Add(Center + FVector2D(HexRadius, 0));
	Corners.Add(Center + FVector2D(HalfRadius, HexHalfWidth));
	Corners.Add(Center + FVector2D(-HalfRadius, HexHalfWidth));
	Corners.Add(Center + FVector2D(-HexRadius, 0));
	Corners.Add(Center + FVector2D(-HalfRadius, -HexHalfWidth));
	Corners.Add(Center + FVector2D(HalfRadius, -HexHalfWidth));
}

// Collects the pieces of all cells in one set of arrays. Vertices, Normals, UV0 and Colors grow
// together, one entry per vertex; Coverage sums the area in square centimetres of the triangles
// kept. Build is held by reference and must outlive the object.
class FHexTerrain
{
public:
	explicit FHexTerrain(FSkarvelLandscapeBuild& InBuild) : Build(InBuild) {}

	TArray<FVector> Vertices;
	TArray<FVector> Normals;
	TArray<int32> Triangles;
	TArray<FVector2D> UV0;
	TArray<FLinearColor> Colors;
	double Coverage = 0;

	void AddCell(const FIntPoint& Cell);

private:
	FSkarvelLandscapeBuild& Build;
	// The clipped polygon of the current hex piece, in two alternating buffers.
	TArray<FVector2D> Polygon;
	TArray<FVector2D> Scratch;

	void AddPiece(const FHex& Hex, const TArray<FVector2D>& Piece);
	void AddVertex(const FHex& Hex, const FVector2D& P);
	FLinearColor GroundColor(const FVector2D& P, float Coarse, float Fine) const;
};

// Cells are 100 cm squares centred on their coordinates times 100. The row and column ranges are
// generous, and the test in the loop drops the excess: cell (0, 0) spans X -50 to 50 and tries
// rows -2 to 2, but row 2 starts at X 170 and is skipped.
void FHexTerrain::AddCell(const FIntPoint& Cell)
{
	Build.MinX = FMath::Min(Build.MinX, Cell.X);
	Build.MaxX = FMath::Max(Build.MaxX, Cell.X);
	Build.MinY = FMath::Min(Build.MinY, Cell.Y);
	Build.MaxY = FMath::Max(Build.MaxY, Cell.Y);
	const double X0 = 100.0 * Cell.X - 50.0;
	const double X1 = X0 + 100.0;
	const double Y0 = 100.0 * Cell.Y - 50.0;
	const double Y1 = Y0 + 100.0;
	const int32 FirstRow = int32(std::floor((X0 - HexRadius) / RowStep));
	const int32 LastRow = int32(std::ceil((X1 + HexRadius) / RowStep));
	for (int32 Row = FirstRow; Row <= LastRow; ++Row)
	{
		const double Shift = (uint32(Row) & 1u) ? OddRowShift : 0.0;
		const int32 FirstColumn = int32(std::floor((Y0 - HexRadius - Shift) / ColumnStep));
		const int32 LastColumn = int32(std::ceil((Y1 + HexRadius - Shift) / ColumnStep));
		for (int32 Column = FirstColumn; Column <= LastColumn; ++Column)
		{
			const FHex Hex = MakeHex(Row, Column);
			// A hex entirely beside the cell would clip to nothing.
			if (Hex.Center.X + HexRadius < X0 - ClipTolerance || Hex.Center.X - HexRadius > X1 + ClipTolerance
				|| Hex.Center.Y + HexHalfWidth < Y0 - ClipTolerance || Hex.Center.Y - HexHalfWidth > Y1 + ClipTolerance)
			{
				continue;
			}
			HexCorners(Hex.Center, Polygon);
			Clip(Polygon, 0, X0, true, Scratch);
			Clip(Scratch, 0, X1, false, Polygon);
			Clip(Polygon, 1, Y0, true, Scratch);
			// After an even number of cuts the result is back in Polygon; another cut would leave
			// it in Scratch.
			Clip(Scratch, 1, Y1, false, Polygon);
			if (Polygon.Num() >= 3)
			{
				AddPiece(Hex, Polygon);
			}
		}
	}
}

// Splits the piece into a fan around its first corner, which works because a hex cut by a square
// stays convex. Needs at least three corners. A four-cornered piece gives the triangles 0 2 1 and
// 0 3 2, wound against the order of the corners.
void FHexTerrain::AddPiece(const FHex& Hex, const TArray<FVector2D>& Piece)
{
	const int32 Base = Vertices.Num();
	for (const FVector2D& P : Piece)
	{
		AddVertex(Hex, P);
	}
	const FVector2D& P0 = Piece[0];
	for (int32 I = 2; I < Piece.Num(); ++I)
	{
		const FVector2D A = Piece[I - 1] - P0;
		const FVector2D B = Piece[I] - P0;
		const double Area = 0.5 * (A.X * B.Y - A.Y * B.X);
		// Cuts through or close to a corner can leave nearly coincident points; their slivers are
		// dropped here and missing from Coverage, well within the tolerance of the final check.
		if (Area >= 0.0001)
		{
			Triangles.Add(Base);
			Triangles.Add(Base + I);
			Triangles.Add(Base + I - 1);
			Coverage += Area;
		}
	}
}

FLinearColor FHexTerrain::GroundColor(const FVector2D& P, float Coarse, float Fine) const
{
	const float Shade = 0.92f + 0.3f * Coarse + 0.12f * Fine;
	FLinearColor Color = Build.Ground * Shade;
	if (Build.bFrost)
	{
		const float T = 0.45f + 0.4f * Coarse;
		Color = Color + (SnowColor - Color) * T;
	}
	else if (Build.bGreen || Build.bAsh)
	{
		// A winding path along y = -45 sin(x / 430), about 130 cm wide.
		const double Offset = (45.0 * std::sin(P.X / 430.0) + P.Y) / 130.0;
		// On the path's centre line T is 0.6; 130 cm beside it, T has fallen to 0.6 / e, about
		// 0.22.
		const float T = float(0.6 * std::exp(-Offset * Offset));
		Color = Color + (PathColor - Color) * T;
	}
	if (Build.bRivendell && P.X >= 7050.0 && P.X <= 10650.0 && std::fabs(P.Y) <= 450.0)
	{
		// The stone road over the bridge.
		const float F = 0.94f + 0.07f * Fine;
		// Replaces the ground and path colour instead of blending with it. AddVertex still applies
		// the tile shade, pattern and dark rim afterwards.
		Color.R = F * 0.43f;
		Color.G = F * 0.44f;
		Color.B = F * 0.37f;
	}
	return Color;
}

void ScaleRgb(FLinearColor& Color, float Factor)
{
	Color.R *= Factor;
	Color.G *= Factor;
	Color.B *= Factor;
}

void FHexTerrain::AddVertex(const FHex& Hex, const FVector2D& P)
{
	const float Coarse = FMath::PerlinNoise2D(P / 360.0);
	const float Fine = FMath::PerlinNoise2D(P * 0.0125);
	FLinearColor Color = GroundColor(P, Coarse, Fine);
	ScaleRgb(Color, Hex.TileShade);

	const double D = FVector2D::Distance(P, Hex.Center);
	// Pattern has 256 steps: the upper 72 give a hex dark rings, the lowest 41 may give it moss,
	// and the rest stay plain. Rings darken by at most 22 percent and fade out towards the
	// corners.
	if (Hex.Pattern > 0.72f)
	{
		const double Ring
			= FMath::Clamp(1.0 - D / HexRadius, 0.0, 1.0) * std::fabs(std::sin(D * double(Hex.RingFrequency) / 1024.0 * 3.2));
		ScaleRgb(Color, float(1.0 - 0.22 * FMath::Clamp(Ring, 0.0, 1.0)));
	}
	else if (Hex.Pattern < 0.16f)
	{
		// Adding the centre shifts the noise from hex to hex, so moss patches do not run on across
		// tile borders.
		const float Moss = FMath::PerlinNoise2D((P + Hex.Center) / 26.0);
		if (Moss > 0.34f)
		{
			const float K = (Moss - 0.34f) * 1.1f;
			Color.R += (MossColor.R - Color.R) * K;
			Color.G += (MossColor.G - Color.G) * K;
			Color.B += (MossColor.B - Color.B) * K;
		}
	}
	// A smooth dark rim that makes the single tiles visible: none up to 52.7 cm from the centre,
	// the full 42 percent from 81.6 cm. The middle of a side, at 73.61 cm, gets a factor of about
	// 0.66.
	const double E = FMath::Clamp((D - 52.7) / 28.9, 0.0, 1.0);
	ScaleRgb(Color, float(1.0 - 0.42 * E * E * (3.0 - 2.0 * E)));
	// GroundColor scales alpha along with the colour, so it is set back here.
	Color.A = 1.0f;

	// The height's slope over 1 cm.
	const double SlopeX = -5.0 * (FMath::PerlinNoise2D(FVector2D(P.X + 1.0, P.Y) / 360.0) - Coarse);
	const double SlopeY = -5.0 * (FMath::PerlinNoise2D(FVector2D(P.X, P.Y + 1.0) / 360.0) - Coarse);
	// The factor 5 and scale 360 must match the slopes above, or the lighting no longer fits the
	// surface. Height depends on position alone, so pieces that meet at a point agree there.
	Vertices.Add(FVector(P.X, P.Y, 5.0 * Coarse));
	Normals.Add(FVector(SlopeX, SlopeY, 1.0).GetSafeNormal());
	UV0.Add(P / 240.0);
	Colors.Add(Color);
}

UProceduralMeshComponent* AddTerrainComponent(FSkarvelLandscapeBuild& Build, const FHexTerrain& Terrain)
{
	AActor* Container = Build.Container;
	UProceduralMeshComponent* Mesh = NewObject<UProceduralMeshComponent>(Container);
	Container->AddInstanceComponent(Mesh);
	Mesh->AttachToComponent(Container->GetRootComponent(), FAttachmentTransformRules::KeepRelativeTransform);
	Mesh->RegisterComponent();
	Mesh->CreateMeshSection_LinearColor(
		0, Terrain.Vertices, Terrain.Triangles, Terrain.Normals, Terrain.UV0, Terrain.Colors, {}, false, false);
	UE_LOG(LogTemp, Verbose, TEXT("SKARVEL_TILE_SET_APPLIED vertices=%d farbfelder=%d"), Terrain.Vertices.Num(),
		Terrain.Colors.Num());
	// If the asset does not load, the caller's material stays in use.
	if (UMaterialInterface* Landscape = LoadObject<UMaterialInterface>(nullptr, TEXT("/Game/Art/M_Landscape.M_Landscape")))
	{
		Build.Material = Landscape;
	}
	Mesh->SetMaterial(0, Build.Material);
	Mesh->SetCollisionEnabled(ECollisionEnabled::NoCollision);
	return Mesh;
}

int32 SceneryTriangles(const FSkarvelLandscapeBuild& Build)
{
	return (Build.Solid.Triangles.Num() + Build.Grass.Triangles.Num()) / 3 + Build.TreeTriangles;
}
} // namespace

bool BuildSkarvelLandscape(AActor* Container, const TSet<FIntPoint>& Cells, const FString& Region, const FLinearColor& Floor,
	UMaterialInterface* Material)
{
	FSkarvelLandscapeBuild Build;
	Build.Container = Container;
	Build.Region = Region;
	Build.Material = Material;
	ChooseGroups(Build, Floor);

	int32 TerrainTriangles = 0;
	double Coverage = 0;
	{
		FHexTerrain Terrain(Build);
		for (const FIntPoint& Cell : Cells)
		{
			Terrain.AddCell(Cell);
		}
		Coverage = Terrain.Coverage;
		// Gaps or overlaps between pieces would shift the sum by more than 1 square centimetre.
		// Three cells must give 30000. The check stands before AddTerrainComponent so that a
		// failed build leaves the container untouched. An empty set passes with 0.
		if (std::fabs(Coverage - double(Cells.Num()) * CellArea) > 1.0)
		{
			UE_LOG(LogTemp, Error, TEXT("SKARVEL_HEX_COVERAGE_FAILED"));
			return false;
		}
		TerrainTriangles = Terrain.Triangles.Num() / 3;
		AddTerrainComponent(Build, Terrain);
	}

	// Runs after AddTerrainComponent, so that Build.Material is final. Only Solid casts a shadow.
	Build.Solid.Finish(Container, Build.Material, true, false);
	Build.Grass.Finish(Container, Build.Material, false, false);
	Build.Water.Finish(Container, Build.Material, false, false);

	UE_LOG(LogTemp, Display, TEXT("SKARVEL_SCENERY_READY biome=%s trees=%d houses=%d crystals=%d grass=%d triangles=%d"),
		SafeLogText(Region), Build.Trees, Build.Houses, Build.Crystals, Build.GrassBlades, SceneryTriangles(Build));
	UE_LOG(LogTemp, Display, TEXT("SKARVEL_HEX_TERRAIN_READY cells=%d triangles=%d coverage_cm2=%.0f biome=%s"), Cells.Num(),
		TerrainTriangles, Coverage, SafeLogText(Region));
	return true;
}
