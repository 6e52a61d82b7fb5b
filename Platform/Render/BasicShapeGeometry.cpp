/*
 * Builds triangle lists for basic shapes that fit a unit box centred on the origin.
 * MakeShapeGeometry picks the shape, AddCube and AddRevolved cut its surface into quads, and
 * AddQuad passes their corners to AddVertex, which appends to one flat float array. Corner order
 * decides which way a triangle faces, so each profile must run in the right direction.
 */
#include "Render/BasicShapeGeometry.h"

#include <cmath>

namespace
{
constexpr double Pi = 3.14159265358979323846;
constexpr int32 Segments = 16;

struct FPoint
{
	double X, Y, Z;
};

void AddVertex(FShapeGeometry& Out, const FPoint& Position, const FPoint& Normal)
{
	const double Length = std::sqrt(Normal.X * Normal.X + Normal.Y * Normal.Y + Normal.Z * Normal.Z);
	// A zero normal stays zero instead of dividing by zero.
	const double Scale = Length > 0 ? 1.0 / Length : 0.0;
	// Six floats per vertex: position, then unit normal.
	for (double Value : {Position.X, Position.Y, Position.Z, Normal.X * Scale, Normal.Y * Scale, Normal.Z * Scale})
	{
		Out.Vertices.Add(float(Value));
	}
}

// A quad A B C D (counter-clockwise seen from outside) with one normal per corner.
void AddQuad(FShapeGeometry& Out, const FPoint (&P)[4], const FPoint (&N)[4])
{
	// Corners are repeated rather than indexed, so a quad adds 6 vertices, or 36 floats.
	for (int32 Index : {0, 1, 2, 0, 2, 3}) AddVertex(Out, P[Index], N[Index]);
}

void AddCube(FShapeGeometry& Out)
{
	// Each face by its normal axis and sign.
	for (int32 Axis = 0; Axis < 3; ++Axis)
	{
		for (double Sign : {-1.0, 1.0})
		{
			FPoint Corners[4];
			const double U[4] = {-0.5, 0.5, 0.5, -0.5};
			const double V[4] = {-0.5, -0.5, 0.5, 0.5};
			for (int32 C = 0; C < 4; ++C)
			{
				double Coord[3];
				Coord[Axis] = 0.5 * Sign;
				// Sign mirrors the corners on the negative faces, which keeps them
				// counter-clockwise from outside.
				Coord[(Axis + 1) % 3] = U[C] * Sign;
				Coord[(Axis + 2) % 3] = V[C];
				Corners[C] = {Coord[0], Coord[1], Coord[2]};
			}
			double NormalCoord[3] = {0, 0, 0};
			NormalCoord[Axis] = Sign;
			const FPoint Normal{NormalCoord[0], NormalCoord[1], NormalCoord[2]};
			AddQuad(Out, Corners, {Normal, Normal, Normal, Normal});
		}
	}
}

// A surface of revolution about Z: Profile(t) gives (radius, z) and the
// profile's outward normal (radial, z) for t in [0, 1].
template <typename ProfileType>
void AddRevolved(FShapeGeometry& Out, int32 Rings, ProfileType&& Profile)
{
	for (int32 Ring = 0; Ring < Rings; ++Ring)
	{
		double R0, Z0, NR0, NZ0, R1, Z1, NR1, NZ1;
		Profile(double(Ring) / Rings, R0, Z0, NR0, NZ0);
		// The outward side is (dz, -dr) along the profile: an outer wall must run upwards, or its
		// triangles face inwards. Where a radius is 0, one triangle of each quad has no area.
		Profile(double(Ring + 1) / Rings, R1, Z1, NR1, NZ1);
		for (int32 Step = 0; Step < Segments; ++Step)
		{
			const double A = 2 * Pi * Step / Segments;
			const double B = 2 * Pi * (Step + 1) / Segments;
			const FPoint P[4] = {{R0 * std::cos(A), R0 * std::sin(A), Z0}, {R0 * std::cos(B), R0 * std::sin(B), Z0},
				{R1 * std::cos(B), R1 * std::sin(B), Z1}, {R1 * std::cos(A), R1 * std::sin(A), Z1}};
			const FPoint N[4] = {{NR0 * std::cos(A), NR0 * std::sin(A), NZ0}, {NR0 * std::cos(B), NR0 * std::sin(B), NZ0},
				{NR1 * std::cos(B), NR1 * std::sin(B), NZ1}, {NR1 * std::cos(A), NR1 * std::sin(A), NZ1}};
			AddQuad(Out, P, N);
		}
	}
}

// A flat disc at height Z facing up (Sign 1) or down (Sign -1).
void AddDisc(FShapeGeometry& Out, double Radius, double Z, double Sign)
{
	AddRevolved(Out, 1, [&](double T, double& R, double& OutZ, double& NR, double& NZ) {
		// An upward disc runs from rim to centre, a downward one from centre to rim, to face the
		// right way.
		R = Sign > 0 ? Radius * (1 - T) : Radius * T;
		OutZ = Z;
		NR = 0;
		NZ = Sign;
	});
}
} // namespace

FShapeGeometry MakeShapeGeometry(ERenderShape Shape)
{
	FShapeGeometry Out;
	switch (Shape)
	{
	case ERenderShape::Cube: AddCube(Out); break;
	case ERenderShape::Sphere:
		AddRevolved(Out, Segments / 2, [](double T, double& R, double& Z, double& NR, double& NZ) {
			// From -90 to 90 degrees, so the profile climbs from the bottom pole to the top.
			const double Angle = Pi * (T - 0.5);
			R = 0.5 * std::cos(Angle);
			Z = 0.5 * std::sin(Angle);
			NR = std::cos(Angle);
			NZ = std::sin(Angle);
		});
		break;
	case ERenderShape::Cylinder:
		AddRevolved(Out, 1, [](double T, double& R, double& Z, double& NR, double& NZ) {
			R = 0.5;
			Z = T - 0.5;
			NR = 1;
			NZ = 0;
		});
		AddDisc(Out, 0.5, 0.5, 1);
		AddDisc(Out, 0.5, -0.5, -1);
		break;
	case ERenderShape::Cone:
		AddRevolved(Out, 1, [](double T, double& R, double& Z, double& NR, double& NZ) {
			R = 0.5 * (1 - T);
			Z = T - 0.5;
			// The side moves 0.5 inwards over a height of 1, so its outward normal is (1, 0.5)
			// before AddVertex scales it.
			NR = 1;
			NZ = 0.5;
		});
		AddDisc(Out, 0.5, -0.5, -1);
		break;
	case ERenderShape::Torus:
		// Ring 70 and tube 30 of the shape's 100 across; the tube is as tall as the box.
		AddRevolved(Out, Segments, [](double T, double& R, double& Z, double& NR, double& NZ) {
			// Starts at the outer rim, radius 0.5, passes over the top to the inner radius 0.2 at
			// T = 0.5, and returns underneath.
			const double Angle = 2 * Pi * T - Pi;
			R = 0.35 - 0.15 * std::cos(Angle);
			Z = -0.5 * std::sin(Angle);
			NR = -std::cos(Angle);
			NZ = -std::sin(Angle);
		});
		break;
	case ERenderShape::Count: break;
	}
	return Out;
}
