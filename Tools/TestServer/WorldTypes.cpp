/*
 * Holds the geometry of the world plane, the map of explored cells and a few rules for items and
 * heroes. ReadPoint and Offset clamp both axes to WorldLimit, so points made by them stay inside
 * the world. The map keeps one bit per grid cell: Reveal sets those in sight, and ToJson writes
 * the whole map and the part now in sight as Base64.
 */
#include "WorldTypes.h"

#include <openssl/evp.h>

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
	// Must come before the clamp, which would pass NaN through unchanged.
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
	// With a step of zero or more this also catches equal points, so the division below never
	// meets a zero length. From (0, 0) towards (10, 0), a step of 0.5 gives (0.5, 0).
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

namespace
{
// The cell a point lies in: each coordinate to the nearest whole number, halves upward.
int CellOf(double Coordinate)
{
	// 2.5 gives 3 and -2.5 gives -2; a plain cast would cut towards zero instead.
	return static_cast<int>(std::floor(Coordinate + 0.5));
}

// Every cell of the grid within sight of the point.
template <typename F>
void ForCellsInSight(FPoint Centre, F&& Visit)
{
	const int CentreX = CellOf(Centre.A);
	const int CentreY = CellOf(Centre.B);
	const int Reach = static_cast<int>(FExploration::SightRadius);
	for (int Y = std::max(CentreY - Reach, FExploration::OriginY);
		 Y <= std::min(CentreY + Reach, FExploration::OriginY + FExploration::Height - 1); ++Y)
	{
		for (int X = std::max(CentreX - Reach, FExploration::OriginX);
			 X <= std::min(CentreX + Reach, FExploration::OriginX + FExploration::Width - 1); ++X)
		{
			// The loops cover a square cut to the grid; this keeps the circle, measured from the
			// exact point and not from the middle of its cell.
			if (std::hypot(X - Centre.A, Y - Centre.B) <= FExploration::SightRadius)
			{
				// Cells are numbered row by row from the origin, and cell 10 is bit 2 of byte 1.
				Visit(static_cast<size_t>(FExploration::Width * (Y - FExploration::OriginY) + (X - FExploration::OriginX)));
			}
		}
	}
}

std::string Base64(const std::vector<uint8_t>& Bytes)
{
	// Every three bytes or part of them become four characters, and EVP_EncodeBlock adds a
	// terminating zero. For 4 bytes that is 8 + 1 = 9, cut back to 8 below.
	std::string Text(4 * ((Bytes.size() + 2) / 3) + 1, '\0');
	const int Length
		= EVP_EncodeBlock(reinterpret_cast<unsigned char*>(Text.data()), Bytes.data(), static_cast<int>(Bytes.size()));
	Text.resize(static_cast<size_t>(std::max(Length, 0)));
	return Text;
}
}

// Rounds up to whole bytes, so that a cell count not divisible by 8 still has room for its last
// bits.
FExploration::FExploration() : Explored(static_cast<size_t>(Width * Height + 7) / 8, 0) {}

void FExploration::Reveal(FPoint Centre)
{
	ForCellsInSight(Centre, [this](size_t Cell) { Explored[Cell / 8] |= static_cast<uint8_t>(1u << (Cell % 8)); });
}

FJson FExploration::ToJson(const std::string& Instance, const std::string& Layout, FPoint Centre) const
{
	std::vector<uint8_t> Visible(Explored.size(), 0);
	// Masked with Explored, so a cell in sight that was never revealed stays clear and the visible
	// map is always a subset of the explored one.
	ForCellsInSight(
		Centre, [&](size_t Cell) { Visible[Cell / 8] |= Explored[Cell / 8] & static_cast<uint8_t>(1u << (Cell % 8)); });
	return {{"schema", 1}, {"instance", Instance}, {"layout", Layout}, {"size", {Width, Height}}, {"origin", {OriginX, OriginY}},
		{"explored", Base64(Explored)}, {"visible", Base64(Visible)}};
}

FJson FItem::ToJson() const
{
	return {{"uid", Uid}, {"kind", Kind}, {"rarity", Rarity}, {"name", Name}};
}

bool FHero::IsMoving() const
{
	// The tolerance keeps tiny rounding differences from counting as movement.
	return Distance(Pos, Target) > 0.01;
}

double FHero::WeaponRange() const
{
	// Compares lower-case names, as AddHero stores them; other classes get the short reach of 2.
	if (HeroClass == "ranger")
	{
		return 7;
	}
	return HeroClass == "mage" ? 6 : 2;
}
