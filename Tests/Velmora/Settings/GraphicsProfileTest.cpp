// The stored graphics choice and the panel texts beyond the named check.

#include "SkarvelGraphicsProfile.h"

#include "Json/Json.h"

#include <gtest/gtest.h>

namespace
{
// Uses EXPECT inside a function with a return value, because gtest's ASSERT macros return without
// one and fit only void functions.
FString LiesGespeichert(const FString& Text)
{
	TSharedPtr<FJsonObject> Profil;
	EXPECT_TRUE(FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Text), Profil)) << Text;
	return FSkarvelGraphicsProfile::LoadFrom(Profil);
}

// Field name and stored name are both matched in any letter case. Whatever is not a usable text,
// such as a number, a boolean, null, an empty text or an object, ends at Klar.
TEST(SkarvelGraphicsProfile, LoadFromResolvesTheStoredName)
{
	// The result is always a registry name in its own spelling.
	EXPECT_TRUE(LiesGespeichert(TEXT(R"({"graphics_profile": "sparsam"})")).Equals(TEXT("Sparsam")));
	EXPECT_TRUE(LiesGespeichert(TEXT(R"({"Graphics_Profile": "KLAR"})")).Equals(TEXT("Klar")));
	EXPECT_TRUE(LiesGespeichert(TEXT(R"({"graphics_profile": 0})")).Equals(TEXT("Klar")));
	EXPECT_TRUE(LiesGespeichert(TEXT(R"({"graphics_profile": true})")).Equals(TEXT("Klar")));
	EXPECT_TRUE(LiesGespeichert(TEXT(R"({"graphics_profile": null})")).Equals(TEXT("Klar")));
	EXPECT_TRUE(LiesGespeichert(TEXT(R"({"graphics_profile": ""})")).Equals(TEXT("Klar")));
	EXPECT_TRUE(LiesGespeichert(TEXT(R"({"graphics_profile": {"name": "Sparsam"}})")).Equals(TEXT("Klar")));
}

TEST(SkarvelGraphicsProfile, SaveToReplacesTheStoredNameOnly)
{
	const TSharedRef<FJsonObject> Profil = MakeShared<FJsonObject>();
	// Stored on purpose under another spelling. SaveTo must hit this same field, which the count
	// of 2 below proves: a second field beside it would make 3. The unrelated volume stays at 40.
	Profil->SetStringField(TEXT("Graphics_Profile"), TEXT("Klar"));
	Profil->SetNumberField(TEXT("laut_musik"), 40);
	FSkarvelGraphicsProfile::Resolve(TEXT("sparsam")).SaveTo(*Profil);
	EXPECT_EQ(Profil->Values.Num(), 2);
	EXPECT_TRUE(Profil->GetStringField(TEXT("graphics_profile")).Equals(TEXT("Sparsam")));
	EXPECT_EQ(Profil->GetNumberField(TEXT("laut_musik")), 40);
}

TEST(SkarvelGraphicsProfile, SummaryAndSettingsOfKlar)
{
	// An unknown name resolves to Klar instead of failing, so the caller always gets a usable
	// profile.
	const FSkarvelGraphicsProfile Klar = FSkarvelGraphicsProfile::Resolve(TEXT("irgendwas"));
	EXPECT_TRUE(FSkarvelGraphicsProfile::Summary(Klar).Equals(
		TEXT("Klar aktiv · Schatten 2 · Effekte 2 · Nachbearbeitung 2 · Sichtweite 2 · Auflösung 100 %")));
	const TArray<FSkarvelGraphicsProfile::FSetting> Angaben = Klar.Settings();
	// The order matters, as the loop compares by index; it is also the order in which the summary
	// names the values.
	const TCHAR* const Variablen[] = {TEXT("sg.ShadowQuality"), TEXT("sg.EffectsQuality"), TEXT("sg.PostProcessQuality"),
		TEXT("sg.ViewDistanceQuality"), TEXT("r.ScreenPercentage")};
	const int32 Werte[] = {2, 2, 2, 2, 100};
	// Has to be fatal: with fewer entries the loop would read past the end of the array.
	ASSERT_EQ(Angaben.Num(), 5);
	for (int32 Index = 0; Index < 5; ++Index)
	{
		EXPECT_TRUE(Angaben[Index].Variable.Equals(Variablen[Index]));
		EXPECT_EQ(Angaben[Index].Value, Werte[Index]);
	}
	EXPECT_TRUE(FSkarvelGraphicsProfile::Hint().Equals(
		TEXT("Sparsam senkt Schatten, Effekte und Auflösung. Welches Profil "
			 "auf diesem Mac am besten läuft, lässt sich nur im Spiel messen: bei Rucklern Sparsam, bei flüssigem Spiel Klar.")));
}

// Resolve hands out a copy that may be changed freely, while Find points to the registry's own
// entry. After the copy got 55 and a new name, the entry still says 70 and the new name is not
// found.
TEST(SkarvelGraphicsProfile, ResolvedCopiesLeaveTheRegistryAlone)
{
	FSkarvelGraphicsProfile Kopie = FSkarvelGraphicsProfile::Resolve(TEXT("Sparsam"));
	Kopie.Name = TEXT("Anders");
	Kopie.ScreenPercentage = 55;
	const FSkarvelGraphicsProfile* Sparsam = FSkarvelGraphicsProfile::Find(TEXT("Sparsam"));
	ASSERT_NE(Sparsam, nullptr);
	EXPECT_EQ(Sparsam->ScreenPercentage, 70);
	// Find gives null for an unknown or empty name, unlike Resolve with its fallback, so its
	// result needs a check before use.
	EXPECT_EQ(FSkarvelGraphicsProfile::Find(TEXT("Anders")), nullptr);
	EXPECT_EQ(FSkarvelGraphicsProfile::Find(TEXT("")), nullptr);
}
}
