/*
 * Splits an object path into package and object names. Each check comes before Out is written, so
 * a failed Split leaves Out unchanged.
 */
#include "Engine/Assets/ObjectPath.h"

#include "Core/Array.h"

namespace
{
constexpr int32 MaxPathLength = 1024;

bool IsRefusedCharacter(TCHAR Character)
{
	return Character < 0x20 || Character == 0x7f || Character == '\\' || Character == ':';
}

bool HasKnownMount(const FString& PackageName)
{
	return PackageName.StartsWith(TEXT("/Game/")) || PackageName.StartsWith(TEXT("/Engine/"));
}
} // namespace

bool FObjectPath::Split(const FString& Path, FObjectPath& Out)
{
	if (Path.Len() > MaxPathLength) return false;
	for (int32 Index = 0; Index < Path.Len(); ++Index)
	{
		if (IsRefusedCharacter(Path[Index])) return false;
	}
	FString Package, Object;
	// The last dot divides the names: "/Game/A/B.C" gives "/Game/A/B" and "C", while "/Game/A.B.C"
	// gives the package "/Game/A.B", refused below for its dot.
	if (!Path.Split(TEXT("."), &Package, &Object, ESearchCase::CaseSensitive, ESearchDir::FromEnd)) return false;
	if (Object.IsEmpty() || Object.Contains(TEXT("/")) || Package.Contains(TEXT(".")) || !HasKnownMount(Package)) return false;

	TArray<FString> Segments;
	// Passing false keeps empty segments: "/Game//B" gives "", "Game", "", "B", and the third one
	// is refused.
	Package.ParseIntoArray(Segments, TEXT("/"), false);
	// The leading "/" gives one empty segment; any other is a doubled or trailing "/".
	for (int32 Index = 1; Index < Segments.Num(); ++Index)
	{
		if (Segments[Index].IsEmpty()) return false;
	}
	Out.PackageName = Package;
	Out.ObjectName = Object;
	return true;
}

bool FObjectPath::IsGame() const
{
	return PackageName.StartsWith(TEXT("/Game/"));
}
