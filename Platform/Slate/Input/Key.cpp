/*
 * Maps key names to indices and back. One macro list expands into the details table and the EKeys
 * constants, so a key's index is its position in that table. A key built from a name stores that
 * index or, when the lookup fails, the name itself; comparing, hashing and printing branch on
 * which one it holds.
 */
#include "Slate/Input/Key.h"

#include "Core/Map.h"

namespace
{
struct FKeyDetails
{
	const char* Name;
	EKeyKind Kind;
};

#define VELMORA_KEY_DETAILS(Name, Kind) {#Name, EKeyKind::Kind},
constexpr FKeyDetails GKeyDetails[] = {VELMORA_KEY_LIST(VELMORA_KEY_DETAILS)};
#undef VELMORA_KEY_DETAILS

static_assert(sizeof(GKeyDetails) / sizeof(GKeyDetails[0]) == size_t(EKeys::EIndex::Count));

// FString keys find names ignoring case.
const TMap<FString, int32>& KeyIndexByName()
{
	// Filled on the first lookup, so a key made from a name during static initialisation still
	// finds it complete.
	static const TMap<FString, int32> Index = [] {
		TMap<FString, int32> Map;
		for (int32 Position = 0; Position < int32(EKeys::EIndex::Count); ++Position)
			Map.Add(FString(GKeyDetails[Position].Name), Position);
		return Map;
	}();
	return Index;
}
} // namespace

#define VELMORA_KEY_DEFINITION(Name, Kind) constinit const FKey EKeys::Name{int32(EKeys::EIndex::Name)};
VELMORA_KEY_LIST(VELMORA_KEY_DEFINITION)
#undef VELMORA_KEY_DEFINITION

FKey::FKey(const FString& Name)
{
	if (const int32* Found = KeyIndexByName().Find(Name))
		Index = *Found;
	else
		UnknownName = Name;
}

FString FKey::ToString() const
{
	return IsValid() ? FString(GKeyDetails[Index].Name) : UnknownName;
}

bool FKey::Is(EKeyKind Kind) const
{
	return IsValid() && GKeyDetails[Index].Kind == Kind;
}

bool FKey::IsModifierKey() const
{
	static const FKey* const Modifiers[] = {&EKeys::LeftShift, &EKeys::RightShift, &EKeys::LeftControl, &EKeys::RightControl,
		&EKeys::LeftAlt, &EKeys::RightAlt, &EKeys::LeftCommand, &EKeys::RightCommand};
	for (const FKey* Modifier : Modifiers)
	{
		if (*this == *Modifier) return true;
	}
	return false;
}

bool operator==(const FKey& A, const FKey& B)
{
	// An invalid key's index is INDEX_NONE, so it never equals a valid one.
	if (A.IsValid() || B.IsValid()) return A.Index == B.Index;
	return A.UnknownName.Equals(B.UnknownName, ESearchCase::IgnoreCase);
}

uint32 GetTypeHash(const FKey& Key)
{
	// Equal keys must hash alike, so this branches on validity as operator== does.
	return Key.IsValid() ? uint32(Key.Index) * 2654435761u : GetTypeHash(Key.UnknownName);
}
