/*
 * Builds flat-shaded scenery shapes as plain triangle lists and turns them into a mesh component.
 * Branch and Crown compute corner points and pass them to Triangle, which alone writes to the
 * arrays and drops degenerate input. Finish comes last, since it hands over the arrays as they are
 * at that moment.
 */
#include "Engine/Components/ProceduralMeshComponent.h"
#include "Engine/GameFramework/Actor.h"
#include "SkarvelLandscape_Local.h"

#include <cmath>
#include <numbers>

namespace
{
constexpr double DegenerateSquared = 1e-8;
constexpr float Pi = std::numbers::pi_v<float>;

FVector NormalOrZero(const FVector& V)
{
	const double SizeSquared = V.SizeSquared();
	return SizeSquared < DegenerateSquared ? FVector::ZeroVector : V / std::sqrt(SizeSquared);
}

// One draw from the stream, mapped to a factor from 0.88 to 1.12.
float Draw(FRandomStream& Stream)
{
	return 0.88f + 0.24f * Stream.GetFraction();
}
} // namespace

void FSceneryMesh::Triangle(const FVector& A, const FVector& B, const FVector& C, const FLinearColor& Color)
{
	const FVector Normal = FVector::CrossProduct(B - A, C - A);
	// The cross product is twice the area long, so triangles under 0.00005 in area are dropped
	// before the division by its length.
	if (Normal.SizeSquared() < DegenerateSquared)
	{
		return;
	}
	const FVector Unit = Normal / Normal.Size();
	const int32 First = Vertices.Num();
	for (const FVector& Corner : {A, B, C})
	{
		Vertices.Add(Corner);
		Normals.Add(Unit);
		UV0.Add(FVector2D(Corner.X, Corner.Y) / 100.0);
		Colors.Add(Color);
	}
	// Wound the other way round than the corners are given.
	Triangles.Add(First);
	Triangles.Add(First + 2);
	Triangles.Add(First + 1);
}

// With EndRadius 0 the cap and half of the side triangles collapse, leaving 7. If Start equals
// End, all directions become zero and nothing is added.
void FSceneryMesh::Branch(
	const FVector& Start, const FVector& End, double StartRadius, double EndRadius, const FLinearColor& Color)
{
	const FVector Dir = NormalOrZero(End - Start);
	// A nearly vertical branch would be almost parallel to the Z axis and give no usable cross
	// product, so it takes X.
	const FVector Ref = std::fabs(Dir.Z) > 0.9 ? FVector(1, 0, 0) : FVector(0, 0, 1);
	const FVector Right = NormalOrZero(FVector::CrossProduct(Dir, Ref));
	const FVector Up = FVector::CrossProduct(Dir, Right);
	const auto Offset = [&](int32 Step) {
		const float Angle = 2.0f * float(Step) * Pi / 7.0f;
		return Up * double(std::sin(Angle)) + Right * double(std::cos(Angle));
	};
	for (int32 Side = 0; Side < 7; ++Side)
	{
		const FVector Here = Offset(Side);
		const FVector There = Offset(Side + 1);
		const FVector S = Start + Here * StartRadius;
		const FVector S2 = Start + There * StartRadius;
		const FVector E = End + Here * EndRadius;
		const FVector E2 = End + There * EndRadius;
		const FLinearColor SideColor = Color * (0.85f + 0.035f * float(Side));
		Triangle(S, S2, E2, SideColor);
		Triangle(S, E2, E, SideColor);
		Triangle(End, E, E2, Color);
	}
}

void FSceneryMesh::Crown(const FVector& Center, const FVector& Radii, const FLinearColor& Color, FRandomStream& Stream)
{
	constexpr int32 Rings = 5;
	constexpr int32 Points = 9;
	FVector Ring[Rings][Points];
	for (int32 K = 0; K < Rings; ++K)
	{
		const float Elevation = float(K - 2) * 30.0f * Pi / 180.0f;
		const double Across = std::cos(Elevation);
		const double Rise = std::sin(Elevation);
		for (int32 J = 0; J < Points; ++J)
		{
			const float Azimuth = 2.0f * Pi * float(J) / float(Points);
			// One factor for all three axes moves the point straight towards or away from the
			// centre.
			const double Jitter = Draw(Stream);
			Ring[K][J] = FVector(Center.X + Jitter * Radii.X * Across * double(std::cos(Azimuth)),
				Center.Y + Jitter * Radii.Y * Across * double(std::sin(Azimuth)), Center.Z + Jitter * Radii.Z * Rise);
		}
	}
	const FVector Bottom(Center.X, Center.Y, Center.Z - Radii.Z);
	const FVector Top(Center.X, Center.Y, Center.Z + Radii.Z);
	for (int32 J = 0; J < Points; ++J)
	{
		const int32 N = (J + 1) % Points;
		Triangle(Bottom, Ring[0][N], Ring[0][J], Color * 0.85f);
		for (int32 K = 0; K + 1 < Rings; ++K)
		{
			// Drawn even if Triangle then drops both halves. The 45 ring points and 36 bands thus
			// use a fixed 81 draws, and whatever reads the stream next does not shift.
			const FLinearColor Band = Color * Draw(Stream);
			Triangle(Ring[K][J], Ring[K][N], Ring[K + 1][N], Band);
			Triangle(Ring[K][J], Ring[K + 1][N], Ring[K + 1][J], Band);
		}
		Triangle(Ring[Rings - 1][J], Ring[Rings - 1][N], Top, Color * 1.1f);
	}
}

void FSceneryMesh::Finish(AActor* Actor, UMaterialInterface* Material, bool bCastShadow, bool bCameraOccluder) const
{
	if (Triangles.IsEmpty() || !Actor)
	{
		return;
	}
	UProceduralMeshComponent* Mesh = NewObject<UProceduralMeshComponent>(Actor);
	Actor->AddInstanceComponent(Mesh);
	Mesh->AttachToComponent(Actor->GetRootComponent(), FAttachmentTransformRules::KeepRelativeTransform);
	Mesh->RegisterComponent();
	Mesh->CreateMeshSection_LinearColor(0, Vertices, Triangles, Normals, UV0, Colors, {}, false, false);
	if (bCameraOccluder)
	{
		// UpdateSkarvelLandscapeOcclusion finds its pieces by this tag.
		Mesh->ComponentTags.Add(FName(SkarvelCameraOccluderTag));
	}
	Mesh->SetMaterial(0, Material);
	Mesh->SetCollisionEnabled(ECollisionEnabled::NoCollision);
	Mesh->SetCastShadow(bCastShadow);
}
