/*
 * Looks up, changes and reports which key triggers which action. Checks and lookups read keys
 * through KeyFor and compare them ignoring case, so "f" and "F" are one key. A key shared by two
 * actions is accepted when it is set and reported afterwards by the conflict checks.
 */
#include "SkarvelSettings.h"

using EBinding = FSkarvelSettings::EBinding;

namespace
{
// The order of EBinding carries meaning: actions declared before Angreifen are fixed, so moving an
// enumerator across it changes whether players can rebind it.
constexpr int32 ErsteFreieAktion = int32(EBinding::Angreifen);

// Engine key names are compared as plain text, ignoring case.
bool GleicheTaste(const FString& A, const FString& B)
{
	return A.Equals(B, ESearchCase::IgnoreCase);
}
}

bool FSkarvelSettings::IstFest(EBinding Aktion)
{
	return int32(Aktion) < ErsteFreieAktion;
}

const TArray<EBinding>& FSkarvelSettings::FreeBindings()
{
	static const TArray<EBinding> Liste = [] {
		TArray<EBinding> Frei;
		for (const EBinding Aktion : AllBindings())
		{
			if (!IstFest(Aktion)) Frei.Add(Aktion);
		}
		return Frei;
	}();
	return Liste;
}

// Refuses fixed actions and empty keys by returning false with nothing stored. A key that another
// action already uses is still taken.
bool FSkarvelSettings::Belege(EBinding Aktion, const FString& Taste)
{
	// An action without a name (Keine) has no entry to hold the key.
	const FString Name = BindingName(Aktion);
	if (IstFest(Aktion) || Taste.IsEmpty() || Name.IsEmpty()) return false;
	Belegung.Add(Name, Taste);
	return true;
}

bool FSkarvelSettings::bKonflikt(EBinding Aktion) const
{
	const FString Taste = KeyFor(Aktion);
	for (const EBinding Andere : AllBindings())
	{
		if (Andere != Aktion && GleicheTaste(KeyFor(Andere), Taste)) return true;
	}
	return false;
}

TArray<FString> FSkarvelSettings::Konflikte() const
{
	TArray<FString> Tasten;
	for (const EBinding Aktion : AllBindings())
	{
		const FString Taste = KeyFor(Aktion);
		if (Taste.IsEmpty()) continue;
		int32 Anzahl = 0;
		for (const EBinding Andere : AllBindings())
		{
			if (GleicheTaste(KeyFor(Andere), Taste)) ++Anzahl;
		}
		if (Anzahl >= 2) Tasten.Add(Taste);
	}

	// Stable, so that of two spellings of one key the one met first is listed.
	Tasten.StableSort([](const FString& A, const FString& B) { return A.Compare(B, ESearchCase::IgnoreCase) < 0; });
	// Runs backwards so that RemoveAt does not shift entries still to be visited. With "F", "Q"
	// and "f" bound, the list holds "F", "f" and ends as "F".
	for (int32 Index = Tasten.Num() - 1; Index > 0; --Index)
	{
		if (GleicheTaste(Tasten[Index], Tasten[Index - 1])) Tasten.RemoveAt(Index);
	}
	return Tasten;
}

TOptional<EBinding> FSkarvelSettings::ActionFor(const FString& Taste) const
{
	for (const EBinding Aktion : AllBindings())
	{
		// If several actions share the key, the first in AllBindings order wins.
		if (GleicheTaste(KeyFor(Aktion), Taste)) return Aktion;
	}
	return {};
}

void FSkarvelSettings::BelegungZuruecksetzen()
{
	Belegung = DefaultBelegung();
}

TArray<FString> FSkarvelSettings::DescribeBinding(const FSkarvelSettings& Werte)
{
	TArray<FString> Zeilen;
	for (const EBinding Aktion : AllBindings())
	{
		Zeilen.Add(FString::Printf(TEXT("%s: %s%s%s"), BindingTitel(Aktion), Werte.KeyFor(Aktion),
			IstFest(Aktion) ? TEXT(" (fest)") : TEXT(""), Werte.bKonflikt(Aktion) ? TEXT(" *") : TEXT("")));
	}
	return Zeilen;
}
