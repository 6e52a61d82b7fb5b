/*
 * Builds placement and camera matrices from the images of the axes and multiplies them. Points are
 * column vectors, so the right-hand factor of a product acts first. A shape's vertex goes through
 * its model matrix and then through ViewProjection.
 */
#include "Render/RenderMatrix.h"

#include <cmath>

FRenderMatrix FRenderMatrix::FromColumns(const FVector& X, const FVector& Y, const FVector& Z, const FVector& Origin)
{
	FRenderMatrix Out;
	// Each group of four is one column; the fourth value is 0 for directions and 1 for the origin,
	// so only points are translated.
	Out.M = {float(X.X), float(X.Y), float(X.Z), 0, float(Y.X), float(Y.Y), float(Y.Z), 0, float(Z.X), float(Z.Y), float(Z.Z), 0,
		float(Origin.X), float(Origin.Y), float(Origin.Z), 1};
	return Out;
}

FRenderMatrix FRenderMatrix::FromTransform(const FTransform& Transform)
{
	// Transforming the unit axes picks up both rotation and scale without reading either.
	return FromColumns(Transform.TransformVector(FVector(1, 0, 0)), Transform.TransformVector(FVector(0, 1, 0)),
		Transform.TransformVector(FVector(0, 0, 1)), Transform.GetLocation());
}

FRenderMatrix FRenderMatrix::BoxInTransform(const FTransform& Transform, const FVector& Origin, const FVector& Extent)
{
	// The cube's edge is 1, so a half extent of 50 needs a column of length 100: its corner at 0.5
	// then lands at 50.
	return FromColumns(Transform.TransformVector(FVector(2 * Extent.X, 0, 0)),
		Transform.TransformVector(FVector(0, 2 * Extent.Y, 0)), Transform.TransformVector(FVector(0, 0, 2 * Extent.Z)),
		Transform.TransformPosition(Origin));
}

// View space has the camera's forward, right and up as its axes; clip space
// takes right as x, up as y and the depth along forward as w.
FRenderMatrix FRenderMatrix::ViewProjection(const FSceneView& View, float Near, float Far)
{
	const FTransform Camera(View.ViewRotation, View.ViewLocation);
	const FVector Forward = Camera.TransformVectorNoScale(FVector(1, 0, 0));
	const FVector Right = Camera.TransformVectorNoScale(FVector(0, 1, 0));
	const FVector Up = Camera.TransformVectorNoScale(FVector(0, 0, 1));
	const double HalfAngle = double(View.FOV) * 0.5 * 3.14159265358979323846 / 180.0;
	// A field of view of 90 degrees gives 1. At 1920 by 1080 FocalY is then about 1.78, which
	// keeps squares square.
	const float FocalX = float(1.0 / std::tan(HalfAngle));
	const float Aspect = View.ViewSize.Y > 0 ? float(View.ViewSize.X / View.ViewSize.Y) : 1.f;
	const float FocalY = FocalX * Aspect;
	// Maps depth Near to -1 and Far to 1 after division by w. With 10 and 1000, A is 1.0202 and B
	// is -20.202: depth 10 gives -10 / 10 and depth 1000 gives 1000 / 1000. Near and Far must
	// differ.
	const float A = (Far + Near) / (Far - Near);
	const float B = -2.f * Far * Near / (Far - Near);
	// Rows of the projected view: clip = P * (world - eye) in the camera's axes.
	const float Rows[4][3] = {
		{float(Right.X) * FocalX, float(Right.Y) * FocalX, float(Right.Z) * FocalX},
		{float(Up.X) * FocalY, float(Up.Y) * FocalY, float(Up.Z) * FocalY},
		{float(Forward.X) * A, float(Forward.Y) * A, float(Forward.Z) * A},
		{float(Forward.X), float(Forward.Y), float(Forward.Z)},
	};
	const float Eye[3] = {float(View.ViewLocation.X), float(View.ViewLocation.Y), float(View.ViewLocation.Z)};
	const float Offset[4] = {0, 0, B, 0};
	FRenderMatrix Out;
	for (int32 Row = 0; Row < 4; ++Row)
	{
		float Translation = Offset[Row];
		for (int32 Column = 0; Column < 3; ++Column)
		{
			Out.M[Column * 4 + Row] = Rows[Row][Column];
			// Subtracting the eye's projection moves the camera to the origin, where only the
			// depth offset B remains.
			Translation -= Rows[Row][Column] * Eye[Column];
		}
		Out.M[12 + Row] = Translation;
	}
	return Out;
}

FRenderMatrix FRenderMatrix::operator*(const FRenderMatrix& Other) const
{
	FRenderMatrix Out;
	for (int32 Column = 0; Column < 4; ++Column)
	{
		for (int32 Row = 0; Row < 4; ++Row)
		{
			float Sum = 0;
			for (int32 K = 0; K < 4; ++K) Sum += M[K * 4 + Row] * Other.M[Column * 4 + K];
			Out.M[Column * 4 + Row] = Sum;
		}
	}
	return Out;
}

// The result is not divided by w. Under a ViewProjection matrix w is the depth, so it is zero or
// negative for points beside or behind the camera.
std::array<float, 4> FRenderMatrix::TransformPoint(const FVector& Point) const
{
	const float P[4] = {float(Point.X), float(Point.Y), float(Point.Z), 1};
	std::array<float, 4> Out{};
	for (int32 Row = 0; Row < 4; ++Row)
	{
		for (int32 K = 0; K < 4; ++K) Out[Row] += M[K * 4 + Row] * P[K];
	}
	return Out;
}
