#include "WorldTypes.h"

#include <algorithm>
#include <cmath>

FJson PointJson(FPoint Point)
{
	return FJson::array({Point.A, Point.B});
}

bool ReadPoint(const FJson* Value, FPoint& Out)
{
	if (!Value || !Value->is_array() || Value->size() != 2 || !(*Value)[0].is_number() || !(*Value)[1].is_number())
	{
		return false;
	}
	const double A = (*Value)[0].get<double>();
	const double B = (*Value)[1].get<double>();
	if (!std::isfinite(A) || !std::isfinite(B))
	{
		return false;
	}
	Out = {std::clamp(A, -WorldLimit, WorldLimit), std::clamp(B, -WorldLimit, WorldLimit)};
	return true;
}

double Distance(FPoint From, FPoint To)
{
	return std::hypot(To.A - From.A, To.B - From.B);
}

FPoint StepTowards(FPoint From, FPoint To, double Step)
{
	const double Length = Distance(From, To);
	if (Length <= Step)
	{
		return To;
	}
	return {From.A + (To.A - From.A) * Step / Length, From.B + (To.B - From.B) * Step / Length};
}

FPoint Offset(FPoint Point, double A, double B)
{
	return {std::clamp(Point.A + A, -WorldLimit, WorldLimit), std::clamp(Point.B + B, -WorldLimit, WorldLimit)};
}

FPoint FOrbit::At(double Time) const
{
	const double Angle = Phase + Speed * Time;
	return Offset(Center, Radius * std::cos(Angle), Radius * std::sin(Angle));
}

FJson FItem::ToJson() const
{
	return {{"uid", Uid}, {"kind", Kind}, {"rarity", Rarity}, {"name", Name}};
}

bool FHero::IsMoving() const
{
	return Distance(Pos, Target) > 0.01;
}

double FHero::WeaponRange() const
{
	if (HeroClass == "ranger")
	{
		return 7;
	}
	return HeroClass == "mage" ? 6 : 2;
}
