/*
 * Turns the JSON of a scene into grid cells and a colour. Floor and cover are read with opposite
 * strictness: one bad floor entry refuses the whole floor, while a bad cover entry is merely
 * passed over. Both use the same rounding from centimetres to cells, so their results share one
 * grid, and the cover set can then be searched for pillars.
 */
#include "SkarvelScene.h"

#include "Core/Char.h"
#include "Core/Math/MathUtility.h"

#include <cmath>
#include <limits>

namespace
{
constexpr double MaxFloorCm = 25600.0;
// Measured in cells, so it equals a millionth of a centimetre; it absorbs the rounding error of
// dividing by 100.
constexpr double WholeCellTolerance = 1e-8;

// The nearest cell of one centimetre coordinate, halves upwards; saturating,
// so that no outside number overflows.
int32 CellOf(double Centimetres)
{
	// Adding a half before rounding down sends 149 to cell 1, 150 to cell 2 and -50 to cell 0. The
	// clamp works on the double, because converting an out-of-range double to int32 is undefined.
	const double Cell = std::floor(Centimetres / 100.0 + 0.5);
	return int32(FMath::Clamp(Cell, double(std::numeric_limits<int32>::min()), double(std::numeric_limits<int32>::max())));
}

bool ReadFloorEntry(const TSharedPtr<FJsonValue>& Value, FIntPoint& OutCell)
{
	TArray<TSharedPtr<FJsonValue>> Entry;
	if (!Value || !Value->TryGetArray(Entry) || Entry.Num() != 3)
	{
		return false;
	}
	double Coordinates[3] = {};
	for (int32 Index = 0; Index < 3; ++Index)
	{
		if (!Entry[Index] || Entry[Index]->Type != EJson::Number)
		{
			return false;
		}
		Coordinates[Index] = Entry[Index]->AsNumber();
		if (!std::isfinite(Coordinates[Index]))
		{
			return false;
		}
	}
	const auto IsWholeCell = [](double Centimetres) {
		const double Cells = Centimetres / 100.0;
		return std::fabs(Centimetres) <= MaxFloorCm && std::fabs(Cells - std::round(Cells)) <= WholeCellTolerance;
	};
	if (!IsWholeCell(Coordinates[0]) || !IsWholeCell(Coordinates[1]) || Coordinates[2] != 0.0)
	{
		return false;
	}
	OutCell = FIntPoint(CellOf(Coordinates[0]), CellOf(Coordinates[1]));
	return true;
}
} // namespace

const FLinearColor FSkarvelScene::DefaultFloor(0.25f, 0.28f, 0.23f, 1.0f);

bool FSkarvelScene::IsRegionId(const FString& Id)
{
	if (Id.Len() < 1 || Id.Len() > MaxIdLength)
	{
		return false;
	}
	for (const TCHAR Character : Id)
	{
		if (!FChar::IsAlnum(Character) && Character != TEXT('_'))
		{
			return false;
		}
	}
	return true;
}

bool FSkarvelScene::FloorCells(const FJsonObject& Scene, TSet<FIntPoint>& OutCells)
{
	TArray<TSharedPtr<FJsonValue>> Floor;
	if (!Scene.TryGetArrayField(TEXT("floor_cm"), Floor) || Floor.IsEmpty() || Floor.Num() > MaxFloorEntries)
	{
		return false;
	}
	TSet<FIntPoint> Cells;
	for (const TSharedPtr<FJsonValue>& Value : Floor)
	{
		FIntPoint Cell;
		if (!ReadFloorEntry(Value, Cell))
		{
			return false;
		}
		Cells.Add(Cell);
	}
	// Reached only after every entry has passed, so the caller's set is never left half filled.
	OutCells = std::move(Cells);
	return true;
}

TSet<FIntPoint> FSkarvelScene::CoverCells(const FJsonObject& Scene)
{
	TSet<FIntPoint> Cover;
	TArray<TSharedPtr<FJsonValue>> Entries;
	if (!Scene.TryGetArrayField(TEXT("cover_cm"), Entries))
	{
		return Cover;
	}
	for (const TSharedPtr<FJsonValue>& Value : Entries)
	{
		TArray<TSharedPtr<FJsonValue>> Entry;
		if (!Value || !Value->TryGetArray(Entry) || Entry.Num() != 3)
		{
			continue;
		}
		double X = 0;
		double Y = 0;
		// A cover cell needs a place; anything else is skipped.
		if (!Entry[0] || !Entry[1] || !Entry[0]->TryGetNumber(X) || !Entry[1]->TryGetNumber(Y))
		{
			continue;
		}
		// Cover positions need not be whole cells: 260 lands in cell 3. The third element counts
		// towards the length, but its value is not read.
		Cover.Add(FIntPoint(CellOf(X), CellOf(Y)));
	}
	return Cover;
}

TArray<FIntPoint> FSkarvelScene::PillarCells(const TSet<FIntPoint>& Cover)
{
	TArray<FIntPoint> Pillars;
	for (const FIntPoint& Cell : Cover)
	{
		// The cell itself is part of the test. A 3x3 block yields one pillar at its centre, a 4x3
		// block two side by side, and a strip two cells wide none.
		bool bSurrounded = true;
		for (int32 Dx = -1; Dx <= 1 && bSurrounded; ++Dx)
		{
			for (int32 Dy = -1; Dy <= 1 && bSurrounded; ++Dy)
			{
				bSurrounded = Cover.Contains(Cell + FIntPoint(Dx, Dy));
			}
		}
		if (bSurrounded)
		{
			Pillars.Add(Cell);
		}
	}
	return Pillars;
}

FLinearColor FSkarvelScene::FloorColor(const FJsonObject& Scene)
{
	TSharedPtr<FJsonObject> Palette;
	if (!Scene.TryGetObjectField(TEXT("palette"), Palette) || !Palette->HasTypedField<EJson::String>(TEXT("floor")))
	{
		return DefaultFloor;
	}
	return FLinearColor(FColor::FromHex(Palette->GetStringField(TEXT("floor"))));
}
