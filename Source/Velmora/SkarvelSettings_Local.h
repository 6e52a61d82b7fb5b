#pragma once
// What the settings' source files share and nobody else needs: the ranges of
// the number fields, used alike when reading, writing and describing.

#include "Core/CoreTypes.h"
#include "Core/Math/MathUtility.h"

namespace SkarvelSettingsLocal
{
struct FBereich
{
	float Min;
	float Max;
	float Grund;

	// Not finite gives the default; the upper bound applies before the lower one.
	float Begrenze(float Wert) const { return FMath::IsFinite(Wert) ? FMath::Max(FMath::Min(Wert, Max), Min) : Grund; }
};

inline constexpr FBereich Lautstaerke{0.f, 100.f, 100.f};
inline constexpr FBereich Empfindlichkeit{0.2f, 3.f, 1.f};
inline constexpr FBereich Beschleunigung{0.f, 60.f, 0.f};
inline constexpr FBereich MinikartenKante{140.f, 420.f, 220.f};

inline constexpr int32 HoechsteSchriftStufe = 3;
}
