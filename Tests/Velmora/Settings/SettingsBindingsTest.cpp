// The key map beyond the named check: the action table, keys compared
// ignoring case, conflicts listed once and in order, lookups by key.

#include "SkarvelSettings.h"

#include "ExactText.h"

#include <gtest/gtest.h>

#include <iterator>

namespace
{
using EBinding = FSkarvelSettings::EBinding;

// Builds an expected list from literals. Order and repeats are kept, so the result can be compared
// position by position.
TArray<FString> Texte(std::initializer_list<const TCHAR*> Liste)
{
	TArray<FString> Ergebnis;
	for (const TCHAR* Text : Liste) Ergebnis.Add(Text);
	return Ergebnis;
}

// Compares spelling exactly: Equals respects case by default, so "Tab" and "TAB" count as
// different here although the settings treat them as the same key. The length check returns from
// this helper before an index can run past the shorter list; the calling test carries on.
void ErwarteGenau(const TArray<FString>& Ist, const TArray<FString>& Soll)
{
	ASSERT_EQ(Ist.Num(), Soll.Num());
	for (int32 Index = 0; Index < Ist.Num(); ++Index) EXPECT_TRUE(Ist[Index].Equals(Soll[Index])) << Ist[Index];
}

TEST(SkarvelSettingsBindings, ActionTableKeepsItsSpellings)
{
	// 24 actions less the 19 free ones leaves five fixed: the four Komponente actions and
	// ZauberRechts. The free list therefore starts at Angreifen, the sixth action.
	EXPECT_EQ(FSkarvelSettings::AllBindings().Num(), 24);
	EXPECT_EQ(FSkarvelSettings::FreeBindings().Num(), 19);
	EXPECT_EQ(FSkarvelSettings::FreeBindings()[0], EBinding::Angreifen);
	EXPECT_TRUE(FSkarvelSettings::BindingTitel(EBinding::Faehigkeit2).Equals(TEXT("Faehigkeit 2")));
	EXPECT_TRUE(FSkarvelSettings::BindingTitel(EBinding::MenueVorschlaege).Equals(TEXT("Menü Vorschläge")));
	EXPECT_TRUE(FSkarvelSettings::BindingPanel(EBinding::MenueVorschlaege).Equals(TEXT("Vorschläge")));
	EXPECT_TRUE(FSkarvelSettings::BindingName(EBinding::ZauberRechts).Equals(TEXT("zauber_rechts")));
	EXPECT_TRUE(FSkarvelSettings::DefaultBindingKey(EBinding::Spruchfolge).Equals(TEXT("BackSpace")));
	EXPECT_TRUE(FSkarvelSettings::BindingPanel(EBinding::Spruchfolge).IsEmpty());

	// 200 is past the last action, so no table row belongs to it. Every lookup has to answer with
	// an empty string instead of reading beyond the table.
	const EBinding Jenseits = EBinding(200);
	EXPECT_TRUE(FSkarvelSettings::BindingName(Jenseits).IsEmpty());
	EXPECT_TRUE(FSkarvelSettings::DefaultBindingKey(Jenseits).IsEmpty());
	EXPECT_TRUE(FSkarvelSettings().KeyFor(Jenseits).IsEmpty());
	// Not being fixed does not make Keine assignable; Belege refuses it separately.
	EXPECT_FALSE(FSkarvelSettings::IstFest(EBinding::Keine));

	const TMap<FString, FString> Grundlage = FSkarvelSettings::DefaultBelegung();
	EXPECT_EQ(Grundlage.Num(), 24);
	int32 Index = 0;
	// Walks the map in its own order and pairs entry n with action n, so the test pins the order
	// of the defaults as well as their content.
	for (const auto& Eintrag : Grundlage)
	{
		const EBinding Aktion = FSkarvelSettings::AllBindings()[Index++];
		EXPECT_TRUE(Eintrag.Key.Equals(FSkarvelSettings::BindingName(Aktion)));
		EXPECT_TRUE(Eintrag.Value.Equals(FSkarvelSettings::DefaultBindingKey(Aktion)));
	}
}

TEST(SkarvelSettingsBindings, EveryActionHasItsNameKeyTitlePanelAndFixedFlag)
{
	// One row of the expected table. The rows stand in enum order, so a new action needs its row
	// at the same position, and the counts of 24 and 19 in these tests change with it.
	struct FZeile
	{
		EBinding Aktion;
		const TCHAR* Name;
		const TCHAR* Taste;
		const TCHAR* Titel;
		// Empty for the actions that are not Menue entries; for those it is the title without the
		// leading "Menü ".
		const TCHAR* Panel;
		bool bFest;
	};
	const FZeile Zeilen[] = {
		{EBinding::Komponente1, TEXT("komponente1"), TEXT("One"), TEXT("Komponente 1"), TEXT(""), true},
		{EBinding::Komponente2, TEXT("komponente2"), TEXT("Two"), TEXT("Komponente 2"), TEXT(""), true},
		{EBinding::Komponente3, TEXT("komponente3"), TEXT("Three"), TEXT("Komponente 3"), TEXT(""), true},
		{EBinding::Komponente4, TEXT("komponente4"), TEXT("Four"), TEXT("Komponente 4"), TEXT(""), true},
		{EBinding::ZauberRechts, TEXT("zauber_rechts"), TEXT("RightMouseButton"), TEXT("Zauber rechts"), TEXT(""), true},
		{EBinding::Angreifen, TEXT("angreifen"), TEXT("LeftMouseButton"), TEXT("Angreifen"), TEXT(""), false},
		{EBinding::Ausweichen, TEXT("ausweichen"), TEXT("SpaceBar"), TEXT("Ausweichen"), TEXT(""), false},
		{EBinding::Faehigkeit1, TEXT("faehigkeit1"), TEXT("Z"), TEXT("Faehigkeit 1"), TEXT(""), false},
		{EBinding::Faehigkeit2, TEXT("faehigkeit2"), TEXT("X"), TEXT("Faehigkeit 2"), TEXT(""), false},
		{EBinding::Faehigkeit3, TEXT("faehigkeit3"), TEXT("C"), TEXT("Faehigkeit 3"), TEXT(""), false},
		{EBinding::Inventar, TEXT("inventar"), TEXT("I"), TEXT("Inventar"), TEXT(""), false},
		{EBinding::Karte, TEXT("karte"), TEXT("M"), TEXT("Karte"), TEXT(""), false},
		{EBinding::Interagieren, TEXT("interagieren"), TEXT("Enter"), TEXT("Interagieren"), TEXT(""), false},
		{EBinding::Heiltrank, TEXT("heiltrank"), TEXT("Q"), TEXT("Heiltrank"), TEXT(""), false},
		{EBinding::Spruchfolge, TEXT("spruchfolge"), TEXT("BackSpace"), TEXT("Spruchfolge"), TEXT(""), false},
		{EBinding::MenueLager, TEXT("menue_lager"), TEXT("B"), TEXT("Menü Lager"), TEXT("Lager"), false},
		{EBinding::MenueSpruchbausteine, TEXT("menue_spruchbausteine"), TEXT("K"), TEXT("Menü Spruchbausteine"),
			TEXT("Spruchbausteine"), false},
		{EBinding::MenueVerbesserungen, TEXT("menue_verbesserungen"), TEXT("P"), TEXT("Menü Verbesserungen"),
			TEXT("Verbesserungen"), false},
		{EBinding::MenueVorschlaege, TEXT("menue_vorschlaege"), TEXT("F8"), TEXT("Menü Vorschläge"), TEXT("Vorschläge"), false},
		{EBinding::MenueKosmetik, TEXT("menue_kosmetik"), TEXT("Y"), TEXT("Menü Kosmetik"), TEXT("Kosmetik"), false},
		{EBinding::MenueGrafik, TEXT("menue_grafik"), TEXT("G"), TEXT("Menü Grafik"), TEXT("Grafik"), false},
		{EBinding::MenueEinstellungen, TEXT("menue_einstellungen"), TEXT("E"), TEXT("Menü Einstellungen"), TEXT("Einstellungen"),
			false},
		{EBinding::MenueFundprotokoll, TEXT("menue_fundprotokoll"), TEXT("F"), TEXT("Menü Fundprotokoll"), TEXT("Fundprotokoll"),
			false},
		{EBinding::MenueExpedition, TEXT("menue_expedition"), TEXT("R"), TEXT("Menü Expedition"), TEXT("Expedition"), false},
	};
	const TArray<EBinding>& Alle = FSkarvelSettings::AllBindings();
	// Stops the test on a length mismatch, because the loop indexes Zeilen by the position in
	// Alle.
	ASSERT_EQ(Alle.Num(), int32(std::size(Zeilen)));
	const FSkarvelSettings Grundlage;
	for (int32 Index = 0; Index < Alle.Num(); ++Index)
	{
		const FZeile& Zeile = Zeilen[Index];
		// All rows share the same check lines, so the trace adds the action's name to a failure
		// message.
		SCOPED_TRACE(FString(Zeile.Name).ToUtf8());
		EXPECT_EQ(Alle[Index], Zeile.Aktion);
		// Ties the enumerator's number to its position, which the other tests use when they index
		// lines by action.
		EXPECT_EQ(int32(Zeile.Aktion), Index);
		EXPECT_TEXT_EQ(FSkarvelSettings::BindingName(Zeile.Aktion), Zeile.Name);
		EXPECT_TEXT_EQ(FSkarvelSettings::DefaultBindingKey(Zeile.Aktion), Zeile.Taste);
		EXPECT_TEXT_EQ(Grundlage.KeyFor(Zeile.Aktion), Zeile.Taste);
		EXPECT_TEXT_EQ(FSkarvelSettings::BindingTitel(Zeile.Aktion), Zeile.Titel);
		EXPECT_TEXT_EQ(FSkarvelSettings::BindingPanel(Zeile.Aktion), Zeile.Panel);
		EXPECT_EQ(FSkarvelSettings::IstFest(Zeile.Aktion), Zeile.bFest);
		// The free list and the fixed flag must be exact complements: an action is in one group or
		// the other, never in both.
		EXPECT_EQ(FSkarvelSettings::FreeBindings().Contains(Zeile.Aktion), !Zeile.bFest);
	}
}

TEST(SkarvelSettingsBindings, AssigningRefusesFixedActionsEmptyKeysAndNoAction)
{
	FSkarvelSettings Werte;
	for (const EBinding Aktion : FSkarvelSettings::AllBindings())
	{
		// The same key goes to all free actions in turn. Belege accepts a key that is already
		// taken; a clash is reported by Konflikte, not refused here.
		EXPECT_EQ(Werte.Belege(Aktion, TEXT("F12")), !FSkarvelSettings::IstFest(Aktion));
	}
	EXPECT_FALSE(Werte.Belege(EBinding::Keine, TEXT("F11")));
	// A refused call must leave nothing behind, in particular no entry under an empty name.
	EXPECT_FALSE(Werte.Belegung.Contains(TEXT("")));
	// The refused F12 has not replaced the fixed action's default, while MenueExpedition, the last
	// free action, did take it.
	EXPECT_TRUE(Werte.KeyFor(EBinding::Komponente2).Equals(TEXT("Two")));
	EXPECT_TRUE(Werte.KeyFor(EBinding::MenueExpedition).Equals(TEXT("F12")));
}

TEST(SkarvelSettingsBindings, KeysThatDifferOnlyInCaseConflict)
{
	FSkarvelSettings Werte;
	// Inventar holds "I" by default, so "i" meets it. Both actions then report the conflict, and
	// Karte with "M" stays out of it. Inventar is action 10 and Heiltrank 13, which is why the
	// list below shows "I".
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
	// Written straight into the map because Belege would refuse a fixed action.
	Werte.Belegung.Add(TEXT("komponente1"), TEXT("z")); // a stored fixed key that meets Faehigkeit1's "Z"
	ASSERT_TRUE(Werte.Belege(EBinding::Angreifen, TEXT("b")));
	ASSERT_TRUE(Werte.Belege(EBinding::Karte, TEXT("Tab")));
	ASSERT_TRUE(Werte.Belege(EBinding::Heiltrank, TEXT("TAB")));
	ASSERT_TRUE(Werte.Belege(EBinding::Spruchfolge, TEXT("tab")));
	// "b" comes from Angreifen, met before MenueLager's "B"; "Tab" comes from Karte, met before
	// "TAB" and "tab"; "z" comes from Komponente1. Three actions on one key still give one entry.
	// A sort that respected case would put "Tab" ahead of "b".
	ErwarteGenau(Werte.Konflikte(), Texte({TEXT("b"), TEXT("Tab"), TEXT("z")}));

	// There is one line per action in action order, so the index is the enum value: 15 is
	// MenueLager. A trailing " *" marks a conflict and "(fest)" a fixed action. Each line shows
	// the action's own spelling, here "B", even though the conflict is listed as "b".
	const TArray<FString> Zeilen = FSkarvelSettings::DescribeBinding(Werte);
	EXPECT_TRUE(Zeilen[0].Equals(TEXT("Komponente 1: z (fest) *")));
	EXPECT_TRUE(Zeilen[5].Equals(TEXT("Angreifen: b *")));
	EXPECT_TRUE(Zeilen[6].Equals(TEXT("Ausweichen: SpaceBar")));
	EXPECT_TRUE(Zeilen[15].Equals(TEXT("Menü Lager: B *")));
}

TEST(SkarvelSettingsBindings, ActionForFindsTheLowestActionIgnoringCase)
{
	FSkarvelSettings Werte;
	// Q now belongs to Heiltrank (13) by default and to MenueKosmetik (19) by assignment; the
	// lower number wins.
	ASSERT_TRUE(Werte.Belege(EBinding::MenueKosmetik, TEXT("Q")));
	const TOptional<EBinding> Gefunden = Werte.ActionFor(TEXT("q"));
	ASSERT_TRUE(Gefunden.IsSet());
	EXPECT_EQ(*Gefunden, EBinding::Heiltrank);
	// An unset result becomes Keine, so a failed lookup shows up as a plain mismatch instead of a
	// read of an empty optional.
	EXPECT_EQ(Werte.ActionFor(TEXT("rightmousebutton")).Get(EBinding::Keine), EBinding::ZauberRechts);
	EXPECT_FALSE(Werte.ActionFor(TEXT("")).IsSet());
}

TEST(SkarvelSettingsBindings, AnEmptyEntryCountsAsTheDefaultKeyEverywhere)
{
	FSkarvelSettings Werte;
	// One entry is empty and one is missing; both must fall back to the default key, in KeyFor as
	// well as in the reverse lookup.
	Werte.Belegung.Add(TEXT("inventar"), TEXT(""));
	Werte.Belegung.Remove(TEXT("karte"));
	EXPECT_TRUE(Werte.KeyFor(EBinding::Inventar).Equals(TEXT("I")));
	EXPECT_EQ(Werte.ActionFor(TEXT("M")).Get(EBinding::Keine), EBinding::Karte);
	EXPECT_TRUE(Werte.Konflikte().IsEmpty());

	// Inventar's "I" exists only as a fallback at this point, so the conflict check has to compare
	// effective keys, not the raw map entries.
	ASSERT_TRUE(Werte.Belege(EBinding::Interagieren, TEXT("I")));
	ErwarteGenau(Werte.Konflikte(), Texte({TEXT("I")}));
}

TEST(SkarvelSettingsBindings, ResetRestoresOnlyTheKeyMap)
{
	FSkarvelSettings Werte;
	Werte.LautMusik = 20.f;
	Werte.bZahlenHeilung = false;
	ASSERT_TRUE(Werte.Belege(EBinding::Ausweichen, TEXT("LeftShift")));
	// An entry that belongs to no action. The count of 24 after the reset shows that the map is
	// replaced, not merely filled up.
	Werte.Belegung.Add(TEXT("fremd"), TEXT("F9"));
	Werte.BelegungZuruecksetzen();
	EXPECT_EQ(Werte.Belegung.Num(), 24);
	EXPECT_TRUE(Werte.KeyFor(EBinding::Ausweichen).Equals(TEXT("SpaceBar")));
	EXPECT_EQ(Werte.LautMusik, 20.f);
	EXPECT_FALSE(Werte.bZahlenHeilung);
}
}
