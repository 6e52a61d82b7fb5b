#pragma once

#include "Core/Array.h"
#include "Core/Map.h"
#include "Core/Optional.h"
#include "Core/SharedPointer.h"
#include "Core/String.h"

class FJsonObject;

// The player's settings: display, sound, pointer and accessibility values and
// the key map, stored as top-level keys of the local profile. A plain value;
// numbers are clamped to their ranges when read from and written to the
// profile, in memory a field may hold anything. The settings in force live in
// one running copy (Laufend) that the game UI replaces whenever it applies a
// record. Game thread only.
struct FSkarvelSettings
{
	// The bindable actions in their fixed order; 0..4 are fixed, 5..23 free.
	// Keine stands for no action (the key capture idles on it).
	enum class EBinding : uint8
	{
		Komponente1 = 0,
		Komponente2,
		Komponente3,
		Komponente4,
		ZauberRechts,
		Angreifen,
		Ausweichen,
		Faehigkeit1,
		Faehigkeit2,
		Faehigkeit3,
		Inventar,
		Karte,
		Interagieren,
		Heiltrank,
		Spruchfolge,
		MenueLager,
		MenueSpruchbausteine,
		MenueVerbesserungen,
		MenueVorschlaege,
		MenueKosmetik,
		MenueGrafik,
		MenueEinstellungen,
		MenueFundprotokoll,
		MenueExpedition,
		Keine = 24,
	};

	// One console variable that the settings set when they are applied.
	struct FEffect
	{
		FString Variable;
		float Value = 0.f;
	};

	bool bLeistungsanzeige = false;
	int32 SchriftStufe = 0;
	float LautMusik = 100.f;
	float LautEffekte = 100.f;
	float LautSprache = 100.f;
	float Erschuetterung = 100.f;
	bool bBlitzeReduzieren = false;
	bool bUmgebungston = true;
	float LautUmgebung = 100.f;
	bool bUntergrundschritte = true;
	float ZeigerEmpfindlichkeit = 1.f;
	float ZeigerBeschleunigung = 0.f;
	bool bFensterOhneVersatz = true;
	bool bReduzierteBewegung = false;
	// Profile name of an action -> engine key name, names ignoring case. A
	// missing or empty entry means the action's default key.
	TMap<FString, FString> Belegung = DefaultBelegung();
	float KartenKante = 220.f;
	bool bZahlenEigenerSchaden = true;
	bool bZahlenHeilung = true;
	bool bZahlenEingehend = true;
	bool bMusterOhneRotGruen = false;

	// A null profile gives the defaults; every damaged field falls back on its own.
	static FSkarvelSettings FromJson(const TSharedPtr<FJsonObject>& Profil);
	// Writes every key (and a complete "belegung") into the profile; null does nothing.
	void ToJson(const TSharedPtr<FJsonObject>& Profil) const;
	TArray<FEffect> Effects() const;

	static const FSkarvelSettings& Laufend();
	static void SetzeLaufend(const FSkarvelSettings& Werte);

	// The vocabulary of the actions; empty texts for Keine and anything above 23.
	static const TArray<EBinding>& AllBindings();
	static TMap<FString, FString> DefaultBelegung();
	static FString BindingName(EBinding Aktion);
	static FString DefaultBindingKey(EBinding Aktion);
	static FString BindingTitel(EBinding Aktion);
	static FString BindingPanel(EBinding Aktion);
	// The key in force for an action.
	FString KeyFor(EBinding Aktion) const;

	// Key map (SkarvelSettings_Bindings.cpp). Keys compare ignoring case.
	static bool IstFest(EBinding Aktion);
	static const TArray<EBinding>& FreeBindings();
	// False, and nothing changes, for a fixed action or an empty key; a key in
	// use elsewhere is accepted and shows up as a conflict.
	bool Belege(EBinding Aktion, const FString& Taste);
	bool bKonflikt(EBinding Aktion) const;
	// Every key in force for two or more actions, once each, sorted ignoring case.
	TArray<FString> Konflikte() const;
	TOptional<EBinding> ActionFor(const FString& Taste) const;
	void BelegungZuruecksetzen();
	static TArray<FString> DescribeBinding(const FSkarvelSettings& Werte);

	// Font factors, pointer steps and the summary (SkarvelSettings_Steps.cpp).
	static float SchriftFaktor(int32 Stufe);
	static const TArray<float>& EmpfindlichkeitsStufen();
	static const TArray<float>& BeschleunigungsStufen();
	// One step up or down from the step nearest to the value (the lower step wins a tie).
	static float EmpfindlichkeitStufeUp(float Wert);
	static float EmpfindlichkeitStufeDown(float Wert);
	static float BeschleunigungStufeUp(float Wert);
	static float BeschleunigungStufeDown(float Wert);
	static FString EmpfindlichkeitVorschau(float Wert);
	static FString BeschleunigungVorschau(float Wert);
	// Thirteen summary lines, each tagged with its proposal number.
	static TArray<FString> Describe(const FSkarvelSettings& Werte);
};
