/*
 * Applies, combines and undoes scale-rotation-translation transforms. Undoing runs the steps
 * backwards (subtract, unrotate, divide by scale), and the division goes through SafeReciprocal so
 * that a collapsed axis gives 0 instead of infinity.
 */
#include "Core/Math/Transform.h"

namespace
{
double SafeReciprocal(double Value)
{
	return FMath::Abs(Value) <= UE_SMALL_NUMBER ? 0.0 : 1.0 / Value;
}

FVector SafeReciprocal(const FVector& V)
{
	return FVector(SafeReciprocal(V.X), SafeReciprocal(V.Y), SafeReciprocal(V.Z));
}
}

FVector FTransform::InverseTransformPosition(const FVector& V) const
{
	// With no rotation, translation (10, 0, 0) and scale 2, the point (14, 0, 0) becomes 4 and
	// then 2 on X.
	return Rotation.UnrotateVector(V - Translation) * SafeReciprocal(Scale3D);
}

FVector FTransform::InverseTransformVector(const FVector& V) const
{
	return Rotation.UnrotateVector(V) * SafeReciprocal(Scale3D);
}

FTransform FTransform::operator*(const FTransform& B) const
{
	// This transform's translation is carried through B like a point, so B's scale, rotation and
	// translation act on it.
	return FTransform(
		B.Rotation * Rotation, B.Rotation.RotateVector(B.Scale3D * Translation) + B.Translation, Scale3D * B.Scale3D);
}

FTransform FTransform::Inverse() const
{
	// Needs all three axes nearly zero; a single flat axis carries on and gets inverse scale 0.
	if (Scale3D.IsNearlyZero(UE_SMALL_NUMBER)) return Identity;
	const FQuat InverseRotation = Rotation.Inverse();
	const FVector InverseScale = SafeReciprocal(Scale3D);
	return FTransform(InverseRotation, InverseRotation.RotateVector(-Translation) * InverseScale, InverseScale);
}

FTransform FTransform::GetRelativeTransform(const FTransform& Other) const
{
	const FVector InverseScale = SafeReciprocal(Other.Scale3D);
	return FTransform(Other.Rotation.Inverse() * Rotation,
		Other.Rotation.UnrotateVector(Translation - Other.Translation) * InverseScale, Scale3D * InverseScale);
}

bool FTransform::Equals(const FTransform& Other, double Tolerance) const
{
	return Rotation.Equals(Other.Rotation, Tolerance) && Translation.Equals(Other.Translation, Tolerance)
		&& Scale3D.Equals(Other.Scale3D, Tolerance);
}
