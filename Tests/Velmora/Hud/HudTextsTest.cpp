/*
 * Feeds small JSON objects to the text functions of FSkarvelStatus and compares the German lines
 * that come back, down to blanks and signs. Parse turns each literal into the object a function
 * expects, so no world, HUD or connection is needed. The first two tests cover the hero switch and
 * the item comparison, and the last one gathers single cases for the remaining lines.
 */
#include "ExactText.h"
#include "Json/JsonReader.h"
#include "Json/JsonSerializer.h"
#include "SkarvelStatus.h"

#include <gtest/gtest.h>

namespace
{
TSharedPtr<FJsonObject> Parse(const TCHAR* Text)
{
	// Text must be a well-formed JSON object, because the success flag of Deserialize is dropped.
	TSharedPtr<FJsonObject> Object;
	FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(FString(Text)), Object);
	return Object;
}
} // namespace

TEST(HudTexts, HeroSwitchReadsAsTheMenuShowsIt)
{
	const TSharedPtr<FJsonObject> Fighter
		= Parse(TEXT(R"({"name": "Schwertkaempfer", "stats": {"intelligence": 5, "strength": 12}})"));
	// Differences are new minus old: intelligence 12 - 5 = 7 is a gain, strength 5 - 12 = -7 a
	// loss. The gain has a blank after its sign, the loss two blanks before it.
	EXPECT_TEXT_EQ(FSkarvelStatus::HeldenwechselText(
					   Parse(TEXT(R"({"name": "Magier", "stats": {"intelligence": 12, "strength": 5}})")), Fighter, nullptr),
		TEXT("Magier gegen Schwertkaempfer · staerker: Intelligenz + 7 · schwaecher: Staerke  -7"));
	// Without an old hero a fixed phrase takes its place and no values are compared. The blanks
	// around the name stay.
	EXPECT_TEXT_EQ(
		FSkarvelStatus::HeldenwechselText(Parse(TEXT(R"({"name": " Mara ", "stats": {"strength": 1}})")), nullptr, nullptr),
		TEXT(" Mara  gegen den bisherigen Helden"));
	// The gain of 0.3 still counts as stronger though it prints as 0. Luck and vitality are left
	// out because only one of the heroes has them.
	EXPECT_TEXT_EQ(FSkarvelStatus::HeldenwechselText(Parse(TEXT(R"({"name": "A", "stats": {"strength": 10.3, "luck": 2}})")),
					   Parse(TEXT(R"({"name": "B", "stats": {"strength": 10, "vitality": 4}})")), nullptr),
		TEXT("A gegen B · staerker: Staerke + 0"));
	// A name of blanks alone gives no line, even with an old hero to compare with.
	EXPECT_TRUE(FSkarvelStatus::HeldenwechselText(Parse(TEXT(R"({"name": "  "})")), Fighter, nullptr).IsEmpty());
}

TEST(HudTexts, ItemComparisonSpeaksForTheFirstItem)
{
	struct FCase
	{
		const TCHAR* A;
		const TCHAR* B;
		const TCHAR* Expected;
	};
	// Better or worse is judged from A's side, and keys match whatever their case. An empty object
	// or array as a value counts as not given. When one item has no bonus object at all the line
	// is empty, even if the other item has values.
	const FCase Cases[] = {
		{TEXT(R"({"bonus": {"strength": 4}})"), TEXT(R"({"bonus": {"strength": 2}})"), TEXT("Staerke: 4.00 gegen 2.00 (besser)")},
		{TEXT(R"({"bonus": {"strength": 1}})"), TEXT(R"({"bonus": {"STRENGTH": 2}})"),
			TEXT("Staerke: 1.00 gegen 2.00 (schlechter)")},
		{TEXT(R"({"bonus": {"vitality": 5}})"), TEXT(R"({"bonus": {}})"),
			TEXT("Vitalitaet: nicht vergleichbar (am Zwei ohne Angabe)")},
		{TEXT(R"({"bonus": {}})"), TEXT(R"({"bonus": {"luck": 1}})"), TEXT("luck: nicht vergleichbar (am Eins ohne Angabe)")},
		{TEXT(R"({"bonus": {"crit": {}}})"), TEXT(R"({"bonus": {"crit": []}})"),
			TEXT("Kritische Chance: nicht vergleichbar (an beiden ohne Angabe)")},
		{TEXT(R"({"bonus": {"armor": 3, "mana": 1}})"), TEXT(R"({"bonus": {"armor": 3}})"),
			TEXT("Ruestung: 3.00 gegen 3.00 (gleich) · Mana: nicht vergleichbar (am Zwei ohne Angabe)")},
		{TEXT(R"({"bonus": {}})"), TEXT(R"({"bonus": {}})"), TEXT("")},
		{TEXT(R"({})"), TEXT(R"({"bonus": {"armor": 3}})"), TEXT("")},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_TEXT_EQ(FSkarvelStatus::Vergleichszeile(Parse(Case.A), Parse(Case.B), TEXT("Eins"), TEXT("Zwei")), Case.Expected)
			<< FString(Case.A).ToUtf8();
	}
}

TEST(HudTexts, StatusTextsReadExactly)
{
	EXPECT_TEXT_EQ(
		FSkarvelStatus::Gebietszeile(Parse(TEXT(R"({"dungeon": "frost", "difficulty": -3})"))), TEXT("frost · Schwierigkeit -3"));
	// Empty modifier names are still joined, which leaves only the separator.
	EXPECT_TEXT_EQ(FSkarvelStatus::Modifikatorzeile(Parse(TEXT(R"({"area_modifiers": ["", ""]})"))), TEXT("Modifikatoren: , "));
	// A plain string and a blank name are skipped. A member without a connected flag counts as
	// present, so only C is listed as gone.
	EXPECT_TEXT_EQ(FSkarvelStatus::Gruppenzeile(
					   Parse(TEXT(R"({"party": [" A ", {"name": "   "}, {"name": " B "}, {"name": "C", "connected": false}]})"))),
		TEXT("Gruppe:  B  · getrennt: C"));
	EXPECT_TEXT_EQ(FSkarvelStatus::Gruppenzeile(Parse(TEXT(R"({"party": [{"name": "C", "connected": false}]})"))),
		TEXT("Gruppe: niemand · getrennt: C"));
	// Health above the maximum is shown as it is; with a maximum of 0 only the name remains.
	EXPECT_TEXT_EQ(
		FSkarvelStatus::Namensschild(Parse(TEXT(R"({"name": "Mara", "hp": 250, "max_hp": 200})"))), TEXT("Mara · 250/200"));
	EXPECT_TEXT_EQ(FSkarvelStatus::Namensschild(Parse(TEXT(R"({"name": "Mara", "hp": 5, "max_hp": 0})"))), TEXT("Mara"));
	// Only numbers above 0 count as risen, so mana -1 and the string for armor drop out.
	EXPECT_TEXT_EQ(
		FSkarvelStatus::StufenaufstiegText(3, Parse(TEXT(R"({"strength": 2, "luck": 0.5, "mana": -1, "armor": "x"})"))),
		TEXT("Stufe 3 · gestiegen: Staerke +2.00, luck +0.50"));
	EXPECT_DOUBLE_EQ(FSkarvelStatus::Abklingzeit(Parse(TEXT(R"({"cooldowns": {"potion": 2.75}})")), TEXT("potion")), 2.75);
	EXPECT_TEXT_EQ(FSkarvelStatus::Wertname(TEXT("STRENGTH")), TEXT("Staerke"));
	EXPECT_TEXT_EQ(FSkarvelStatus::Wertname(TEXT("luck")), TEXT("luck"));
	const TSharedPtr<FJsonObject> Shop = Parse(TEXT(R"({"objects": [{"kind": "merchant"}, {"kind": "Barrel"}]})"));
	// Kinds in the second argument give no hint, and the merchant beside the barrel gives none
	// here either.
	EXPECT_TRUE(FSkarvelStatus::Kontexthinweis(Shop, {TEXT("barrel")}).IsEmpty());
	EXPECT_TEXT_EQ(FSkarvelStatus::Kontexthinweis(Shop, {}), TEXT("Ein Fass in der Nähe lässt sich mit F öffnen."));
	EXPECT_TEXT_EQ(FSkarvelStatus::Kontexthinweis(Parse(TEXT(R"({"objects": [{"kind": "stash"}]})")), {}),
		TEXT("Die Saisontruhe bewahrt deine Gegenstände für diese Saison."));
	// Player ids are compared with case, so the event for H is not h's. The later move has no text
	// and does not displace the loot hint.
	EXPECT_TEXT_EQ(
		FSkarvelStatus::Randhinweis(
			Parse(TEXT(
				R"({"events": [{"kind": "hurt", "player": "H"}, {"kind": "loot", "player": "h"}, {"kind": "move", "player": "h"}]})")),
			TEXT("h")),
		TEXT("Beute aufgenommen"));
}
