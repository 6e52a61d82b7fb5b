/*
 * Turns the numeric settings into selectable steps and into the German lines that describe them.
 * The step functions map any stored value to its nearest list entry and move one entry from there,
 * so a value between two steps still works. Describe builds the complete list of lines, limiting
 * most numbers to the shared ranges first, and takes the wording for the pointer values from the
 * two Vorschau functions.
 */
#include "SkarvelSettings.h"

#include "SkarvelSettings_Local.h"

using namespace SkarvelSettingsLocal;

namespace
{
// The index of the step nearest to the value; on a tie the lower step wins,
// and a value that is not a number stays on the first step.
int32 NaechsteStufe(const TArray<float>& Liste, float Wert)
{
	// The list must hold at least one entry, because Liste[0] is read before the loop. For 1.25 in
	// the sensitivity list, 1.0 and 1.5 are both 0.25 away; the strict comparison below keeps 1.0.
	int32 Beste = 0;
	float BesterAbstand = FMath::Abs(Liste[0] - Wert);
	for (int32 Index = 1; Index < Liste.Num(); ++Index)
	{
		const float Abstand = FMath::Abs(Liste[Index] - Wert);
		if (Abstand < BesterAbstand)
		{
			Beste = Index;
			BesterAbstand = Abstand;
		}
	}
	return Beste;
}

float StufeHoeher(const TArray<float>& Liste, float Wert)
{
	// Stops at the last entry, so 60 stays 60 in the acceleration list. The move starts from the
	// nearest step: 0.7 counts as 0.75 and goes up to 1.0.
	return Liste[FMath::Min(NaechsteStufe(Liste, Wert) + 1, Liste.Num() - 1)];
}

float StufeTiefer(const TArray<float>& Liste, float Wert)
{
	return Liste[FMath::Max(NaechsteStufe(Liste, Wert) - 1, 0)];
}

const TCHAR* AnAus(bool bWert)
{
	return bWert ? TEXT("an") : TEXT("aus");
}

FString Zeigerzeile(float Empfindlichkeitswert, float Beschleunigungswert)
{
	// Step, number and text all describe the value as it would be saved.
	const float E = Empfindlichkeit.Begrenze(Empfindlichkeitswert);
	const float B = Beschleunigung.Begrenze(Beschleunigungswert);
	// Steps are shown counting from 1. A stored sensitivity that is not a number becomes 1.0 and
	// reads as step 3, "normal"; a stored 5 becomes 3.00 and reads as step 6 with 300 %.
	return FString::Printf(TEXT("Zeiger: Empfindlichkeit Stufe %d (%.2f · %s) · Beschleunigung Stufe %d (%.0f · %s) · #124 #169"),
		NaechsteStufe(FSkarvelSettings::EmpfindlichkeitsStufen(), E) + 1, E, FSkarvelSettings::EmpfindlichkeitVorschau(E),
		NaechsteStufe(FSkarvelSettings::BeschleunigungsStufen(), B) + 1, B, FSkarvelSettings::BeschleunigungVorschau(B));
}

FString Erschuetterungszeile(float Wert)
{
	// A value that is not a number fails this comparison, and Begrenze then turns it into the
	// default of the borrowed volume range, 100.
	if (Wert <= 0.f) return TEXT("Bildschirmerschuetterung: aus · #103 · wirkt erst mit Shake im Spiel");
	return FString::Printf(TEXT("Bildschirmerschuetterung: %d %% · #103 · wirkt erst mit Shake im Spiel"),
		FMath::RoundToInt(Lautstaerke.Begrenze(Wert)));
}
}

float FSkarvelSettings::SchriftFaktor(int32 Stufe)
{
	// The array size follows HoechsteSchriftStufe. Raising that constant without adding a factor
	// here would leave a trailing 0, which scales the text to nothing. Steps outside the range use
	// the nearest end: -1 gives 1.0 and 7 gives 1.6.
	static constexpr float Faktoren[HoechsteSchriftStufe + 1] = {1.0f, 1.15f, 1.35f, 1.6f};
	return Faktoren[FMath::Clamp(Stufe, 0, HoechsteSchriftStufe)];
}

const TArray<float>& FSkarvelSettings::EmpfindlichkeitsStufen()
{
	static const TArray<float> Liste = {0.5f, 0.75f, 1.0f, 1.5f, 2.0f, 2.5f};
	return Liste;
}

const TArray<float>& FSkarvelSettings::BeschleunigungsStufen()
{
	static const TArray<float> Liste = {0.f, 5.f, 10.f, 20.f, 35.f, 60.f};
	return Liste;
}

float FSkarvelSettings::EmpfindlichkeitStufeUp(float Wert)
{
	return StufeHoeher(EmpfindlichkeitsStufen(), Wert);
}

float FSkarvelSettings::EmpfindlichkeitStufeDown(float Wert)
{
	return StufeTiefer(EmpfindlichkeitsStufen(), Wert);
}

float FSkarvelSettings::BeschleunigungStufeUp(float Wert)
{
	return StufeHoeher(BeschleunigungsStufen(), Wert);
}

float FSkarvelSettings::BeschleunigungStufeDown(float Wert)
{
	return StufeTiefer(BeschleunigungsStufen(), Wert);
}

FString FSkarvelSettings::EmpfindlichkeitVorschau(float Wert)
{
	// Tested before the cap, since Min would turn positive infinity into an ordinary 3.
	if (!FMath::IsFinite(Wert)) return TEXT("normal");
	const float V = FMath::Min(Wert, 3.f);
	// Everything at or below the lower bound reads as 20 %, so the text never names a speed below
	// the permitted range. Of the steps, 0.5 and 0.75 read as slow, 1.0 as normal, 1.5 as fast,
	// and 2.0 and 2.5 as very fast.
	if (V <= 0.2f) return FString::Printf(TEXT("langsam · %.0f %% der normalen Geschwindigkeit"), 20.f);
	if (V < 0.9f) return FString::Printf(TEXT("langsam · %.0f %% der normalen Geschwindigkeit"), V * 100.f);
	if (V <= 1.1f) return TEXT("normal");
	if (V <= 1.6f) return FString::Printf(TEXT("schnell · %.0f %%"), V * 100.f);
	return FString::Printf(TEXT("sehr schnell · %.0f %%"), V * 100.f);
}

FString FSkarvelSettings::BeschleunigungVorschau(float Wert)
{
	const float A = FMath::Min(Wert, 60.f);
	// Tests Wert itself, because A has already been capped and an infinite value would look like
	// 60 there.
	if (!FMath::IsFinite(Wert) || A <= 0.f) return TEXT("aus · der Zeiger folgt der Hand sofort");
	if (A <= 10.f) return TEXT("leicht geglaettet");
	if (A <= 35.f) return TEXT("geglaettet · feine Bewegungen werden ruhiger");
	return TEXT("stark geglaettet");
}

TArray<FString> FSkarvelSettings::Describe(const FSkarvelSettings& Werte)
{
	// Limits first and rounds afterwards, so a stored map edge of 500 is described as 420 px.
	const auto Ganz = [](float Wert, const FBereich& Bereich) { return FMath::RoundToInt(Bereich.Begrenze(Wert)); };
	return {
		// The stored step, even outside 0..3, so a damaged value shows as it is.
		FString::Printf(TEXT("Schriftgrad: %d (%.0f %%) · #138"), Werte.SchriftStufe, SchriftFaktor(Werte.SchriftStufe) * 100.f),
		FString::Printf(TEXT("Ton: Musik %d · Effekte %d · Sprache %d · #139"), Ganz(Werte.LautMusik, Lautstaerke),
			Ganz(Werte.LautEffekte, Lautstaerke), Ganz(Werte.LautSprache, Lautstaerke)),
		Erschuetterungszeile(Werte.Erschuetterung),
		FString::Printf(TEXT("Zauberblitze reduzieren: %s · #104"), AnAus(Werte.bBlitzeReduzieren)),
		FString::Printf(TEXT("Umgebungsgeraeusche je Gebiet: %s · #105"), AnAus(Werte.bUmgebungston)),
		FString::Printf(TEXT("Schritte nach Untergrund: %s · #106"), AnAus(Werte.bUntergrundschritte)),
		Zeigerzeile(Werte.ZeigerEmpfindlichkeit, Werte.ZeigerBeschleunigung),
		FString::Printf(TEXT("Fenster/Vollbild ohne Zeigerversatz: %s · #125"), AnAus(Werte.bFensterOhneVersatz)),
		FString::Printf(TEXT("Reduzierte Bewegung: %s · #145"), AnAus(Werte.bReduzierteBewegung)),
		FString::Printf(TEXT("Minikarte: %d px Kante · #99"), Ganz(Werte.KartenKante, MinikartenKante)),
		FString::Printf(TEXT("Zahlen: Schaden %s · Heilung %s · Eingehend %s · #91"), AnAus(Werte.bZahlenEigenerSchaden),
			AnAus(Werte.bZahlenHeilung), AnAus(Werte.bZahlenEingehend)),
		FString::Printf(TEXT("Gefahrenmuster ohne Rot-Gruen: %s · #92"), AnAus(Werte.bMusterOhneRotGruen)),
		FString::Printf(TEXT("Leistungsanzeige: %s · #133"), AnAus(Werte.bLeistungsanzeige)),
	};
}
