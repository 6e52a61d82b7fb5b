/*
 * Works out on the CPU what colour the terrain should have at a pixel, so that a screenshot can be
 * compared with it. ParseShotView turns a logged line into a view and its lights. The constructor
 * builds the region's landscape in a world of its own and copies it into a flat list of
 * world-space triangles. Expected then sends a ray through the pixel, takes the nearest triangle,
 * blends its corners and lights the point. It reads only that list, so the world matters just
 * while the list is made.
 */
#include "TerrainPicture.h"

#include "Core/Misc/FileHelper.h"
#include "Core/Misc/Paths.h"
#include "Engine/Assets/AssetLoader.h"
#include "Engine/Assets/MaterialInterface.h"
#include "Engine/Components/ProceduralMeshComponent.h"
#include "Engine/World.h"
#include "Json/JsonSerializer.h"
#include "SkarvelLandscape.h"
#include "SkarvelScene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace
{
// The text after "Key=" up to the next blank.
std::string Field(const std::string& Line, const std::string& Key)
{
	// The leading blank makes the key match as a whole word: "color" would otherwise be found
	// inside "sun_color=".
	const size_t At = Line.find(" " + Key + "=");
	if (At == std::string::npos) return {};
	const size_t Start = At + Key.size() + 2;
	// For the last field no blank follows; npos minus Start is still larger than what remains, so
	// substr runs to the end.
	return Line.substr(Start, Line.find(' ', Start) - Start);
}

// Reads Count numbers with one optional comma after each. A missing field arrives as empty text,
// where strtod consumes nothing, and so gives false. Out may be partly filled by then, and text
// after the last number is ignored.
bool Numbers(const std::string& Text, double* Out, int Count)
{
	const char* Cursor = Text.c_str();
	for (int Index = 0; Index < Count; ++Index)
	{
		char* End = nullptr;
		Out[Index] = std::strtod(Cursor, &End);
		if (End == Cursor) return false;
		Cursor = *End == ',' ? End + 1 : End;
	}
	return true;
}

FLinearColor Rgb(const double* Values)
{
	return FLinearColor(float(Values[0]), float(Values[1]), float(Values[2]), 1.f);
}

double ToSrgb(double Linear)
{
	Linear = std::clamp(Linear, 0.0, 1.0);
	return Linear < 0.0031308 ? Linear * 12.92 : 1.055 * std::pow(Linear, 1.0 / 2.4) - 0.055;
}

// mat3(Model) * Vector, as the vertex shader turns normals.
FVector Turn(const FRenderMatrix& Model, const FVector& Vector)
{
	// The matrix is stored column by column, so M[0] to M[2] go with X. The fourth column, the
	// translation, is left out because a normal has no place. A scale in the model changes the
	// length, hence the caller normalises.
	const float* M = Model.M.data();
	return FVector(M[0] * Vector.X + M[4] * Vector.Y + M[8] * Vector.Z, M[1] * Vector.X + M[5] * Vector.Y + M[9] * Vector.Z,
		M[2] * Vector.X + M[6] * Vector.Y + M[10] * Vector.Z);
}

// Möller-Trumbore: the distance along the ray and the weights of B and C; false when it misses.
bool Hit(const FVector& Origin, const FVector& Direction, const FVector& A, const FVector& B, const FVector& C, double& OutT,
	double& OutU, double& OutV)
{
	const FVector AB = B - A;
	const FVector AC = C - A;
	const FVector P = FVector::CrossProduct(Direction, AC);
	const double Det = FVector::DotProduct(AB, P);
	// Near zero the ray runs parallel to the triangle or the triangle has no area. Both signs
	// pass, so a triangle is hit from either side.
	if (std::fabs(Det) < 1e-12) return false;
	const FVector S = Origin - A;
	OutU = FVector::DotProduct(S, P) / Det;
	if (OutU < 0 || OutU > 1) return false;
	const FVector Q = FVector::CrossProduct(S, AB);
	OutV = FVector::DotProduct(Direction, Q) / Det;
	if (OutV < 0 || OutU + OutV > 1) return false;
	OutT = FVector::DotProduct(AC, Q) / Det;
	// A negative distance lies behind the origin. The outputs may have been written even when the
	// result is false.
	return OutT > 0;
}
} // namespace

bool ParseShotView(const std::string& Log, int Frame, FShotView& Out)
{
	// The closing blank keeps frame=12 from matching frame=120, and it is also the blank that
	// Field needs before the first key.
	const std::string Key = "VELMORA_SCREENSHOT_VIEW frame=" + std::to_string(Frame) + " ";
	const size_t At = Log.find(Key);
	if (At == std::string::npos) return false;
	const std::string Line = Log.substr(At, Log.find('\n', At) - At);
	double Location[3], Rotation[3], Fov[1], Sun[3], SunColor[3], Ambient[3];
	if (!Numbers(Field(Line, "location"), Location, 3) || !Numbers(Field(Line, "rotation"), Rotation, 3)
		|| !Numbers(Field(Line, "fov"), Fov, 1) || !Numbers(Field(Line, "sun"), Sun, 3)
		|| !Numbers(Field(Line, "sun_color"), SunColor, 3) || !Numbers(Field(Line, "ambient"), Ambient, 3))
	{
		return false;
	}
	// The line gives no picture size, so the caller sets View.ViewSize before asking for colours.
	Out.View.ViewLocation = FVector(Location[0], Location[1], Location[2]);
	Out.View.ViewRotation = FRotator(Rotation[0], Rotation[1], Rotation[2]);
	Out.View.FOV = float(Fov[0]);
	Out.SunDirection = FVector(Sun[0], Sun[1], Sun[2]);
	Out.SunColor = Rgb(SunColor);
	Out.AmbientColor = Rgb(Ambient);
	Out.PointLights.clear();
	const std::string Points = Field(Line, "points");
	// Lights are parted by semicolons, each with seven numbers: location, radius, then colour. No
	// points means no lights and still succeeds, while a malformed light returns false with Out
	// already changed.
	for (size_t Start = 0; Start < Points.size();)
	{
		const size_t End = std::min(Points.find(';', Start), Points.size());
		double Light[7];
		if (!Numbers(Points.substr(Start, End - Start), Light, 7)) return false;
		Out.PointLights.push_back({FVector(Light[0], Light[1], Light[2]), Rgb(Light + 4), float(Light[3])});
		Start = End + 1;
	}
	return true;
}

FTerrainPicture::FTerrainPicture(const std::string& Region)
{
	FPaths::SetProjectContentDir(FString(VELMORA_SOURCE_DIR "/Content/"));
	FString Text;
	TSharedPtr<FJsonObject> Scene;
	TSet<FIntPoint> Cells;
	const FString Path = FPaths::Combine(FPaths::ProjectContentDir(), FString(("Raw/scenes/" + Region + ".json").c_str()));
	// The order counts: each step uses what the one before it filled. Leaving here keeps World
	// null and Triangles empty, so IsValid() is false.
	if (!FFileHelper::LoadFileToString(Text, *Path)
		|| !FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(std::move(Text)), Scene)
		|| !FSkarvelScene::FloorCells(*Scene, Cells))
	{
		return;
	}
	World = UWorld::CreateWorld();
	AActor* Container = World->SpawnActor<AActor>();
	USceneComponent* Root = NewObject<USceneComponent>(Container);
	Container->SetRootComponent(Root);
	Root->RegisterComponent();
	UMaterialInterface* Material
		= LoadObject<UMaterialInterface>(nullptr, TEXT("/Engine/BasicShapes/BasicShapeMaterial.BasicShapeMaterial"));
	// On this return the world exists without triangles, and the destructor still destroys it.
	if (!BuildSkarvelLandscape(Container, Cells, FString(Region.c_str()), FSkarvelScene::FloorColor(*Scene), Material)) return;
	// The renderer's own gathering gives the sections, their placement and their material tint.
	FRenderScene Gathered;
	Gathered.Gather(*World, FVector::ZeroVector);
	for (const FRenderSection& Section : Gathered.Sections)
	{
		const FProcMeshSection& Data = *Section.Section;
		// Resolves one index to a finished corner: position and normal in world space, colour
		// bytes scaled to 0..1 and tinted. A byte of 51 under a tint of 0.5 gives 0.1.
		const auto Corner = [&](int32 Index) {
			const FProcMeshVertex& Vertex = Data.ProcVertexBuffer[Data.ProcIndexBuffer[Index]];
			const std::array<float, 4> Placed = Section.Model.TransformPoint(Vertex.Position);
			const FVector Normal = Turn(Section.Model, Vertex.Normal);
			const FLinearColor Color(Vertex.Color.R / 255.f * Section.Tint.R, Vertex.Color.G / 255.f * Section.Tint.G,
				Vertex.Color.B / 255.f * Section.Tint.B, 1.f);
			return FCorner{FVector(Placed[0], Placed[1], Placed[2]), Normal.GetSafeNormal(), Color};
		};
		// Three indices make a triangle and an incomplete rest is dropped: seven indices give two
		// triangles.
		for (int32 Index = 0; Index + 2 < Data.ProcIndexBuffer.Num(); Index += 3)
		{
			Triangles.push_back({Corner(Index), Corner(Index + 1), Corner(Index + 2)});
		}
	}
}

FTerrainPicture::~FTerrainPicture()
{
	if (World) World->DestroyWorld();
}

std::optional<FRgb> FTerrainPicture::Expected(const FShotView& Shot, int X, int Y) const
{
	FVector Origin;
	FVector Direction;
	// Half a pixel is added because X and Y name the pixel's corner, while the colour is judged at
	// its centre.
	if (!Shot.View.DeprojectScreenToWorld(FVector2D(X + 0.5, Y + 0.5), Origin, Direction)) return std::nullopt;
	const FTriangle* Nearest = nullptr;
	double NearestT = std::numeric_limits<double>::max();
	double U = 0;
	double V = 0;
	for (const FTriangle& Triangle : Triangles)
	{
		double T = 0;
		double TriangleU = 0;
		double TriangleV = 0;
		// Hit writes into locals of this round, so a farther triangle cannot spoil the weights
		// kept for the nearest. At equal distance the earlier triangle stays.
		if (!Hit(Origin, Direction, Triangle[0].Position, Triangle[1].Position, Triangle[2].Position, T, TriangleU, TriangleV)
			|| T >= NearestT)
		{
			continue;
		}
		Nearest = &Triangle;
		NearestT = T;
		U = TriangleU;
		V = TriangleV;
	}
	if (!Nearest) return std::nullopt;
	// Interpolated as the rasteriser does (perspective-correct, so by the weights on the triangle itself).
	const FTriangle& Triangle = *Nearest;
	// The three weights add up to 1: W belongs to the first corner, U to the second, V to the
	// third.
	const double W = 1.0 - U - V;
	const FVector Point = Origin + Direction * NearestT;
	const FVector Normal = (Triangle[0].Normal * W + Triangle[1].Normal * U + Triangle[2].Normal * V).GetSafeNormal();
	FRgb Light{Shot.AmbientColor.R, Shot.AmbientColor.G, Shot.AmbientColor.B};
	// The absolute value lights a surface from both sides, whichever way its normal points.
	const double Sun = std::fabs(FVector::DotProduct(Normal, -Shot.SunDirection));
	const FLinearColor& SunColor = Shot.SunColor;
	Light = {Light[0] + SunColor.R * Sun, Light[1] + SunColor.G * Sun, Light[2] + SunColor.B * Sun};
	for (const FPointLightInfo& Lamp : Shot.PointLights)
	{
		const FVector ToLight = Lamp.Location - Point;
		// Falls evenly from 1 at the lamp to 0 at its radius and is squared below: halfway out,
		// 0.5 becomes 0.25. The lower bound of 1 avoids dividing by a zero radius.
		const double Reach = std::clamp(1.0 - ToLight.Size() / std::max(double(Lamp.Radius), 1.0), 0.0, 1.0);
		const double Facing = std::fabs(FVector::DotProduct(Normal, ToLight.GetSafeNormal())) * Reach * Reach;
		Light = {Light[0] + Lamp.Color.R * Facing, Light[1] + Lamp.Color.G * Facing, Light[2] + Lamp.Color.B * Facing};
	}
	const auto Channel = [&](double A, double B, double C) { return A * W + B * U + C * V; };
	const FRgb Albedo{Channel(Triangle[0].Color.R, Triangle[1].Color.R, Triangle[2].Color.R),
		Channel(Triangle[0].Color.G, Triangle[1].Color.G, Triangle[2].Color.G),
		Channel(Triangle[0].Color.B, Triangle[1].Color.B, Triangle[2].Color.B)};
	FRgb Shown;
	// Albedo and light are multiplied as linear values and only the product is clamped, so an
	// albedo of 0.4 under a light of 2 counts as 0.8. A product of 0.5 comes out near 188.
	for (int Index = 0; Index < 3; ++Index) Shown[Index] = ToSrgb(Albedo[Index] * Light[Index]) * 255.0;
	return Shown;
}
