/*
 * Checks how ground areas, hazards and traces, are read from snapshot JSON and shown by the area
 * effect actor. Mach makes one entry by hand, Baue spawns an actor for it in the check world and
 * initialises it, and RunTest reads the results. One hazard of radius 2.5 and 6 seconds of life
 * serves from start to end: first its starting values are checked, then, after odd entries and a
 * trace, its growth. The order matters there, since each Tick ages that actor further.
 */
#include "SkarvelAreaEffectActor.h"

#include "Automation/AutomationTest.h"
#include "Json/JsonReader.h"
#include "Json/JsonSerializer.h"
#include "SkarvelCheckWorld.h"
#include "SkarvelSettings.h"

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FSkarvelFlaecheneffektTest, "Velmora.Visual.Flaecheneffekt",
	EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)

namespace
{
TSharedPtr<FJsonObject> Mach(const FString& Art, double Radius, bool bSpur, double Leben, double Gesamt)
{
	const TSharedPtr<FJsonObject> Eintrag = MakeShared<FJsonObject>();
	Eintrag->SetArrayField(TEXT("pos"), {MakeShared<FJsonValueNumber>(3), MakeShared<FJsonValueNumber>(-2)});
	Eintrag->SetNumberField(TEXT("radius"), Radius);
	Eintrag->SetNumberField(TEXT("life"), Leben);
	// Hazards carry neither kind nor total, so for them Art and Gesamt are ignored.
	if (bSpur)
	{
		Eintrag->SetStringField(TEXT("kind"), Art);
		Eintrag->SetNumberField(TEXT("total"), Gesamt);
	}
	return Eintrag;
}

void PruefeFlaechen(FAutomationTestBase& Test)
{
	TSharedPtr<FJsonObject> Zustand;
	FJsonSerializer::Deserialize(
		TJsonReaderFactory<>::Create(
			TEXT(R"({"hazards": [{"pos": [3, -2], "radius": 2.5, "life": 6}, {"pos": [1, 1], "radius": 3, "life": 6}],
		"traces": [{"pos": [0.5, 0], "kind": "poison", "radius": 1.5, "life": 1.2, "total": 1.2}], "effects": [42]})")),
		Zustand);
	// Two hazards and one trace make 3; the bare number under effects is no object and must not
	// count.
	Test.TestEqual(TEXT("85 zwei Gefahren und eine Spur werden gefunden"), ASkarvelAreaEffectActor::Areas(Zustand).Num(), 3);
	Test.TestEqual(TEXT("85 ein leerer Snapshot liefert nichts"), ASkarvelAreaEffectActor::Areas(nullptr).Num(), 0);
}

// Eintrag may be null or empty: two checks pass such entries to see that no area comes of them. A
// failed spawn is reported here and returned as null.
ASkarvelAreaEffectActor* Baue(FAutomationTestBase& Test, FSkarvelCheckWorld& Welt, const TSharedPtr<FJsonObject>& Eintrag)
{
	ASkarvelAreaEffectActor* Flaeche = Welt.Spawn<ASkarvelAreaEffectActor>();
	Test.TestNotNull(TEXT("85 der Schauspieler wurde erzeugt"), Flaeche);
	if (Flaeche)
	{
		Flaeche->Initialize(Eintrag, 0.f);
	}
	return Flaeche;
}
} // namespace

bool FSkarvelFlaecheneffektTest::RunTest(const FString& Parameters)
{
	PruefeFlaechen(*this);
	// The pattern is a player's setting; the check sees the areas without it.
	const FSkarvelSettings Vorher = FSkarvelSettings::Laufend();
	// Only the one flag is changed in a copy, so the other settings stay as they run.
	FSkarvelSettings Ohne = Vorher;
	Ohne.bMusterOhneRotGruen = false;
	FSkarvelSettings::SetzeLaufend(Ohne);

	FSkarvelCheckWorld Welt;
	TestNotNull(TEXT("85 die Welt wurde erzeugt"), Welt.World);
	ASkarvelAreaEffectActor* Gefahr = Baue(*this, Welt, Mach(FString(), 2.5, false, 6, 6));
	if (!Gefahr) return false;
	TestEqual(TEXT("85 die Flaeche wurde aufgebaut"), Gefahr->Effects.Num(), 1);
	// The checks below read Effects[0], so the test ends here unless there is exactly one area.
	if (Gefahr->Effects.Num() != 1) return false;
	TestTrue(FString::Printf(TEXT("85 die Flaeche hat Koerper in der Welt (%d)"), Gefahr->KoerperAnzahl()),
		Gefahr->KoerperAnzahl() > 1);
	TestFalse(TEXT("85 eine Gefahr ist keine Spur"), Gefahr->Effects[0].bTrace);
	TestTrue(TEXT("85 eine Gefahr traegt keine Art"), Gefahr->Effects[0].Kind.IsEmpty());
	TestEqual(FString::Printf(TEXT("85 der Radius folgt der Angabe (%.1f)"), Gefahr->Effects[0].Radius),
		Gefahr->Effects[0].Radius, 2.5f);
	TestTrue(FString::Printf(TEXT("85 der Altersanteil startet bei null (%.2f)"), Gefahr->AltersAnteil()),
		Gefahr->AltersAnteil() < 0.01f);

	ASkarvelAreaEffectActor* Gross = Baue(*this, Welt, Mach(FString(), 999, false, 6, 6));
	// -1 stands for no area at all and fails the check, so a dropped entry is not taken for a
	// limited radius.
	const float GrosserRadius = Gross && !Gross->Effects.IsEmpty() ? Gross->Effects[0].Radius : -1.f;
	TestTrue(FString::Printf(TEXT("85 ein zu grosser Radius wird begrenzt (%.1f)"), GrosserRadius),
		GrosserRadius > 0 && GrosserRadius <= 30.f);
	ASkarvelAreaEffectActor* Null = Baue(*this, Welt, Mach(FString(), 0, false, 6, 6));
	const float NullRadius = Null && !Null->Effects.IsEmpty() ? Null->Effects[0].Radius : -1.f;
	TestTrue(FString::Printf(TEXT("85 ein Radius von null wird nicht null (%.2f)"), NullRadius), NullRadius >= 0.3f);

	ASkarvelAreaEffectActor* Ohneangabe = Baue(*this, Welt, nullptr);
	// The actor itself must still exist; only its list of areas stays empty.
	TestTrue(TEXT("85 ohne Angabe entsteht keine Flaeche"), Ohneangabe && Ohneangabe->Effects.IsEmpty());
	ASkarvelAreaEffectActor* Leer = Baue(*this, Welt, MakeShared<FJsonObject>());
	TestTrue(TEXT("85 ohne Position entsteht keine Flaeche"), Leer && Leer->Effects.IsEmpty());

	ASkarvelAreaEffectActor* Spur = Baue(*this, Welt, Mach(TEXT("poison"), 1.5, true, 1.2, 1.2));
	if (!Spur || Spur->Effects.IsEmpty()) return false;
	TestTrue(TEXT("85 eine Spur ist als Spur erkennbar"), Spur->Effects[0].bTrace);
	TestEqual(TEXT("85 und sie traegt ihre Art"), Spur->Effects[0].Kind, FString(TEXT("poison")));
	TestTrue(TEXT("85 auch eine Spur hat Koerper"), Spur->KoerperAnzahl() > 1);

	// Taken before the first Tick, as the start values for the comparisons below.
	const float Anfang = Gefahr->RingGroesse();
	const float Deckkraft = Gefahr->Opacity;
	Gefahr->Tick(1.f);
	const float Mitte = Gefahr->RingGroesse();
	// With the earlier second this makes 5 of the entry's 6 seconds, about 0.83 of its life, hence
	// the expected share above 0.5.
	Gefahr->Tick(4.f);
	const float Ende = Gefahr->RingGroesse();
	TestTrue(FString::Printf(TEXT("85 der Ring waechst (%.3f, %.3f, %.3f)"), Anfang, Mitte, Ende), Ende > Anfang);
	TestTrue(FString::Printf(TEXT("85 die Deckkraft steigt zur Entladung hin (%.2f gegen %.2f)"), Gefahr->Opacity, Deckkraft),
		Gefahr->Opacity > Deckkraft);
	TestTrue(FString::Printf(TEXT("85 der Altersanteil waechst (%.2f)"), Gefahr->AltersAnteil()), Gefahr->AltersAnteil() > 0.5f);
	TestTrue(TEXT("85 der Altersanteil treibt den Ring"), Ende > Anfang);

	FSkarvelSettings::SetzeLaufend(Vorher);
	return true;
}
