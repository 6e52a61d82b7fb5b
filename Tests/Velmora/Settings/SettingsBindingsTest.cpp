// The key map beyond the named check: the action table, keys compared
// ignoring case, conflicts listed once and in order, lookups by key.

#include "SkarvelSettings.h"

#include <gtest/gtest.h>

namespace
{
using EBinding = FSkarvelSettings::EBinding;

TArray<FString> Texte(std::initializer_list<const TCHAR*> Liste)
{
	TArray<FString> Ergebnis;
	for (const TCHAR* Text : Liste) Ergebnis.Add(Text);
	return Ergebnis;
}

void ErwarteGenau(const TArray<FString>& Ist, const TArray<FString>& Soll)
{
	ASSERT_EQ(Ist.Num(), Soll.Num());
	for (int32 Index = 0; Index < Ist.Num(); ++Index) EXPECT_TRUE(Ist[Index].Equals(Soll[Index])) << Ist[Index];
}

TEST(SkarvelSettingsBindings, ActionTableKeepsItsSpellings)
{
	EXPECT_EQ(FSkarvelSettings::AllBindings().Num(), 24);
	EXPECT_EQ(FSkarvelSettings::FreeBindings().Num(), 19);
	EXPECT_EQ(FSkarvelSettings::FreeBindings()[0], EBinding::Angreifen);
	EXPECT_TRUE(FSkarvelSettings::BindingTitel(EBinding::Faehigkeit2).Equals(TEXT("Faehigkeit 2")));
	EXPECT_TRUE(FSkarvelSettings::BindingTitel(EBinding::MenueVorschlaege).Equals(TEXT("Menü Vorschläge")));
	EXPECT_TRUE(FSkarvelSettings::BindingPanel(EBinding::MenueVorschlaege).Equals(TEXT("Vorschläge")));
	EXPECT_TRUE(FSkarvelSettings::BindingName(EBinding::ZauberRechts).Equals(TEXT("zauber_rechts")));
	EXPECT_TRUE(FSkarvelSettings::DefaultBindingKey(EBinding::Spruchfolge).Equals(TEXT("BackSpace")));
	EXPECT_TRUE(FSkarvelSettings::BindingPanel(EBinding::Spruchfolge).IsEmpty());

	const EBinding Jenseits = EBinding(200);
	EXPECT_TRUE(FSkarvelSettings::BindingName(Jenseits).IsEmpty());
	EXPECT_TRUE(FSkarvelSettings::DefaultBindingKey(Jenseits).IsEmpty());
	EXPECT_TRUE(FSkarvelSettings().KeyFor(Jenseits).IsEmpty());
	EXPECT_FALSE(FSkarvelSettings::IstFest(EBinding::Keine));

	const TMap<FString, FString> Grundlage = FSkarvelSettings::DefaultBelegung();
	EXPECT_EQ(Grundlage.Num(), 24);
	int32 Index = 0;
	for (const auto& Eintrag : Grundlage)
	{
		const EBinding Aktion = FSkarvelSettings::AllBindings()[Index++];
		EXPECT_TRUE(Eintrag.Key.Equals(FSkarvelSettings::BindingName(Aktion)));
		EXPECT_TRUE(Eintrag.Value.Equals(FSkarvelSettings::DefaultBindingKey(Aktion)));
	}
}

TEST(SkarvelSettingsBindings, AssigningRefusesFixedActionsEmptyKeysAndNoAction)
{
	FSkarvelSettings Werte;
	for (const EBinding Aktion : FSkarvelSettings::AllBindings())
	{
		EXPECT_EQ(Werte.Belege(Aktion, TEXT("F12")), !FSkarvelSettings::IstFest(Aktion));
	}
	EXPECT_FALSE(Werte.Belege(EBinding::Keine, TEXT("F11")));
	EXPECT_FALSE(Werte.Belegung.Contains(TEXT("")));
	EXPECT_TRUE(Werte.KeyFor(EBinding::Komponente2).Equals(TEXT("Two")));
	EXPECT_TRUE(Werte.KeyFor(EBinding::MenueExpedition).Equals(TEXT("F12")));
}

TEST(SkarvelSettingsBindings, KeysThatDifferOnlyInCaseConflict)
{
	FSkarvelSettings Werte;
	ASSERT_TRUE(Werte.Belege(EBinding::Heiltrank, TEXT("i")));
	EXPECT_TRUE(Werte.bKonflikt(EBinding::Heiltrank));
	EXPECT_TRUE(Werte.bKonflikt(EBinding::Inventar));
	EXPECT_FALSE(Werte.bKonflikt(EBinding::Karte));
	// The spelling met first in action order is the one listed.
	ErwarteGenau(Werte.Konflikte(), Texte({TEXT("I")}));
}

TEST(SkarvelSettingsBindings, ConflictsAreSortedIgnoringCaseAndListedOnce)
{
	FSkarvelSettings Werte;
	Werte.Belegung.Add(TEXT("komponente1"), TEXT("z")); // a stored fixed key that meets Faehigkeit1's "Z"
	ASSERT_TRUE(Werte.Belege(EBinding::Angreifen, TEXT("b")));
	ASSERT_TRUE(Werte.Belege(EBinding::Karte, TEXT("Tab")));
	ASSERT_TRUE(Werte.Belege(EBinding::Heiltrank, TEXT("TAB")));
	ASSERT_TRUE(Werte.Belege(EBinding::Spruchfolge, TEXT("tab")));
	ErwarteGenau(Werte.Konflikte(), Texte({TEXT("b"), TEXT("Tab"), TEXT("z")}));

	const TArray<FString> Zeilen = FSkarvelSettings::DescribeBinding(Werte);
	EXPECT_TRUE(Zeilen[0].Equals(TEXT("Komponente 1: z (fest) *")));
	EXPECT_TRUE(Zeilen[5].Equals(TEXT("Angreifen: b *")));
	EXPECT_TRUE(Zeilen[6].Equals(TEXT("Ausweichen: SpaceBar")));
	EXPECT_TRUE(Zeilen[15].Equals(TEXT("Menü Lager: B *")));
}

TEST(SkarvelSettingsBindings, ActionForFindsTheLowestActionIgnoringCase)
{
	FSkarvelSettings Werte;
	ASSERT_TRUE(Werte.Belege(EBinding::MenueKosmetik, TEXT("Q")));
	const TOptional<EBinding> Gefunden = Werte.ActionFor(TEXT("q"));
	ASSERT_TRUE(Gefunden.IsSet());
	EXPECT_EQ(*Gefunden, EBinding::Heiltrank);
	EXPECT_EQ(Werte.ActionFor(TEXT("rightmousebutton")).Get(EBinding::Keine), EBinding::ZauberRechts);
	EXPECT_FALSE(Werte.ActionFor(TEXT("")).IsSet());
}

TEST(SkarvelSettingsBindings, AnEmptyEntryCountsAsTheDefaultKeyEverywhere)
{
	FSkarvelSettings Werte;
	Werte.Belegung.Add(TEXT("inventar"), TEXT(""));
	Werte.Belegung.Remove(TEXT("karte"));
	EXPECT_TRUE(Werte.KeyFor(EBinding::Inventar).Equals(TEXT("I")));
	EXPECT_EQ(Werte.ActionFor(TEXT("M")).Get(EBinding::Keine), EBinding::Karte);
	EXPECT_TRUE(Werte.Konflikte().IsEmpty());

	ASSERT_TRUE(Werte.Belege(EBinding::Interagieren, TEXT("I")));
	ErwarteGenau(Werte.Konflikte(), Texte({TEXT("I")}));
}

TEST(SkarvelSettingsBindings, ResetRestoresOnlyTheKeyMap)
{
	FSkarvelSettings Werte;
	Werte.LautMusik = 20.f;
	Werte.bZahlenHeilung = false;
	ASSERT_TRUE(Werte.Belege(EBinding::Ausweichen, TEXT("LeftShift")));
	Werte.Belegung.Add(TEXT("fremd"), TEXT("F9"));
	Werte.BelegungZuruecksetzen();
	EXPECT_EQ(Werte.Belegung.Num(), 24);
	EXPECT_TRUE(Werte.KeyFor(EBinding::Ausweichen).Equals(TEXT("SpaceBar")));
	EXPECT_EQ(Werte.LautMusik, 20.f);
	EXPECT_FALSE(Werte.bZahlenHeilung);
}
}
