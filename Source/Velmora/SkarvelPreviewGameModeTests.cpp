/*
 * Measures how long the shipped scene data takes to parse and how long the smallest and the
 * largest region take to build. The shared scene file is parsed first and supplies the list of
 * regions; for each one its own file is loaded, timed and compared by id. The sizes gathered on
 * the way pick the two regions that are then built in a temporary world. Missing files, wrong ids
 * and exceeded limits fail the test, while the remaining figures are only reported.
 */
#include "Automation/AutomationTest.h"
#include "Core/HAL/PlatformTime.h"
#include "Core/Misc/FileHelper.h"
#include "Core/Misc/Paths.h"
#include "Engine/Assets/AssetLoader.h"
#include "Engine/Assets/MaterialInterface.h"
#include "Engine/World.h"
#include "Json/JsonSerializer.h"
#include "Json/JsonWriter.h"
#include "SkarvelLandscape.h"
#include "SkarvelScene.h"

#include <cmath>

IMPLEMENT_SIMPLE_AUTOMATION_TEST(
	FSkarvelLadezeitTest, "Velmora.Perf.Ladezeit", EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)

namespace
{
// The check measures the shipped content, wherever the program runs from.
class FGelieferteInhalte
{
public:
	FGelieferteInhalte() : Vorher(FPaths::ProjectContentDir()) { FPaths::SetProjectContentDir(FString(VELMORA_CONTENT_DIR)); }
	~FGelieferteInhalte() { FPaths::SetProjectContentDir(Vorher); }
	FGelieferteInhalte(const FGelieferteInhalte&) = delete;
	FGelieferteInhalte& operator=(const FGelieferteInhalte&) = delete;

private:
	FString Vorher;
};

// Zeichen is the length of the scene as condensed JSON and decides which region counts as small or
// large. Zellen counts the raw entries of "floor_cm", so repeated cells are included.
struct FGebiet
{
	FString Id;
	TSharedPtr<FJsonObject> Scene;
	int32 Zeichen = 0;
	int32 Zellen = 0;
};

// Asks for the content directory on each call, so the path is right only while an
// FGelieferteInhalte is alive.
FString Rohdatei(const FString& Relative)
{
	return FPaths::Combine(FPaths::ProjectContentDir(), Relative);
}

// Parses Text and reports the seconds it took.
// The fastest of three parses: on a busy machine one parse can lose the
// processor for longer than the parse itself takes.
TSharedPtr<FJsonObject> Zerlege(const FString& Text, double& OutSekunden)
{
	TSharedPtr<FJsonObject> Object;
	OutSekunden = 0;
	for (int32 Lauf = 0; Lauf < 3; ++Lauf)
	{
		const double Start = FPlatformTime::Seconds();
		// The success flag is not used; callers test the returned pointer instead.
		FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Text), Object);
		const double Sekunden = FPlatformTime::Seconds() - Start;
		// The first run sets the value, because the minimum with the initial 0 would stay 0 for
		// good.
		OutSekunden = Lauf == 0 ? Sekunden : FMath::Min(OutSekunden, Sekunden);
	}
	return Object;
}

// Writing the scene without whitespace makes the sizes of regions comparable, however the file is
// indented. The result counts characters, not bytes.
int32 KompakteZeichen(const TSharedPtr<FJsonObject>& Scene)
{
	FString Text;
	FJsonSerializer::Serialize(Scene, TJsonWriterFactory<TCHAR, TCondensedJsonPrintPolicy<TCHAR>>::Create(&Text));
	return Text.Len();
}

// The cells of "floor_cm" as the load check reads them: false when an entry is not three numbers.
bool Bodenzellen(const FJsonObject& Scene, TSet<FIntPoint>& OutCells)
{
	for (const TSharedPtr<FJsonValue>& Value : Scene.GetArrayField(TEXT("floor_cm")))
	{
		TArray<TSharedPtr<FJsonValue>> Entry;
		if (!Value || !Value->TryGetArray(Entry) || Entry.Num() != 3)
		{
			return false;
		}
		double X = 0;
		double Y = 0;
		double Z = 0;
		// Z must be a number too, although the cell uses only X and Y.
		if (!Entry[0]->TryGetNumber(X) || !Entry[1]->TryGetNumber(Y) || !Entry[2]->TryGetNumber(Z))
		{
			return false;
		}
		// Rounds to the nearest cell, with halves going up on both sides of zero: 149 gives 1, 150
		// gives 2, -50 gives 0 and -150 gives -1. A plain cast would cut towards zero and make the
		// cell around the origin too wide.
		OutCells.Add(FIntPoint(int32(std::floor(X / 100.0 + 0.5)), int32(std::floor(Y / 100.0 + 0.5))));
	}
	return true;
}

// Milliseconds, or a negative value when the region could not be built.
double BaueGelaende(UWorld* World, const FGebiet& Gebiet, UMaterialInterface* Material)
{
	TSet<FIntPoint> Cells;
	if (!Bodenzellen(*Gebiet.Scene, Cells))
	{
		return -1.0;
	}
	AActor* Container = World->SpawnActor<AActor>();
	USceneComponent* Root = NewObject<USceneComponent>(Container);
	Container->SetRootComponent(Root);
	Root->RegisterComponent();
	// The clock starts only now, so reading the cells and creating the container do not count
	// towards the build time.
	const double Start = FPlatformTime::Seconds();
	const bool bBuilt = BuildSkarvelLandscape(Container, Cells, Gebiet.Id, FSkarvelScene::DefaultFloor, Material);
	const double Ms = (FPlatformTime::Seconds() - Start) * 1000.0;
	// The time of a failed build is dropped, since a quick failure would otherwise look like a
	// good result.
	return bBuilt ? Ms : -1.0;
}
} // namespace

bool FSkarvelLadezeitTest::RunTest(const FString& /*Parameters*/)
{
	// Must stay a named local: it lives until RunTest ends, so every early return restores the
	// directory as well.
	const FGelieferteInhalte Inhalte;
	FString Gemeinsam;
	if (!FFileHelper::LoadFileToString(Gemeinsam, *Rohdatei(TEXT("Raw/scenes.json"))))
	{
		AddError(TEXT("Die Szenendatei wurde nicht gefunden - ohne sie ist nichts zu messen."));
		return false;
	}
	double GemeinsamSekunden = 0;
	const TSharedPtr<FJsonObject> Szenen = Zerlege(Gemeinsam, GemeinsamSekunden);
	if (!Szenen)
	{
		AddError(TEXT("Die Szenendatei liess sich nicht zerlegen."));
		return false;
	}
	TArray<TSharedPtr<FJsonValue>> Dungeons;
	if (!Szenen->TryGetArrayField(TEXT("dungeons"), Dungeons) || Dungeons.IsEmpty())
	{
		AddError(TEXT("Die Szenendatei nennt keine Gebiete."));
		return false;
	}

	TArray<FGebiet> Gebiete;
	int32 Fehlend = 0;
	int32 Falsch = 0;
	int32 GroessteDatei = 0;
	double LangsamstesZerlegen = 0;
	for (const TSharedPtr<FJsonValue>& Value : Dungeons)
	{
		TSharedPtr<FJsonObject> Scene;
		// Entries that are no object or have no id are passed over and count neither as missing
		// nor as wrong.
		if (!Value || !Value->TryGetObject(Scene) || !Scene->HasField(TEXT("id")))
		{
			continue;
		}
		// The values follow the order of the members in FGebiet: id, scene, characters, cells.
		FGebiet Gebiet{
			Scene->GetStringField(TEXT("id")), Scene, KompakteZeichen(Scene), Scene->GetArrayField(TEXT("floor_cm")).Num()};
		FString Eigen;
		if (!FFileHelper::LoadFileToString(Eigen, *Rohdatei(FString::Printf(TEXT("Raw/scenes/%s.json"), Gebiet.Id))))
		{
			// A region without its own file counts only here; the id check below needs a loaded
			// text.
			++Fehlend;
		}
		else
		{
			double Sekunden = 0;
			const TSharedPtr<FJsonObject> Einzeln = Zerlege(Eigen, Sekunden);
			// A file that cannot be parsed counts as wrong, just like one that carries another
			// region's id. Upper and lower case make no difference.
			Falsch += (Einzeln && Einzeln->GetStringField(TEXT("id")).Equals(Gebiet.Id, ESearchCase::IgnoreCase)) ? 0 : 1;
			GroessteDatei = FMath::Max(GroessteDatei, Eigen.Len() / 1024);
			LangsamstesZerlegen = FMath::Max(LangsamstesZerlegen, Sekunden);
		}
		Gebiete.Add(Gebiet);
	}
	TestEqual(TEXT("Jedes Gebiet hat seine eigene Datei"), Fehlend, 0);
	TestEqual(TEXT("Jede Einzeldatei traegt ihr Gebiet"), Falsch, 0);
	if (Gebiete.IsEmpty())
	{
		AddError(TEXT("Die Szenendatei nennt keine Gebiete."));
		return false;
	}

	// Both point into Gebiete, so nothing may be added to the array from here on; growing it could
	// move the elements.
	const FGebiet* Kleinstes = &Gebiete[0];
	const FGebiet* Groesstes = &Gebiete[0];
	double AlleZeichen = 0;
	double AlleZellen = 0;
	for (const FGebiet& Gebiet : Gebiete)
	{
		// The strict comparison keeps the earlier region on a tie. With a single region both
		// pointers name the same one, and it is built twice.
		Kleinstes = Gebiet.Zeichen < Kleinstes->Zeichen ? &Gebiet : Kleinstes;
		Groesstes = Gebiet.Zeichen > Groesstes->Zeichen ? &Gebiet : Groesstes;
		AlleZeichen += Gebiet.Zeichen;
		AlleZellen += Gebiet.Zellen;
	}
	const double GemeinsamMs = GemeinsamSekunden * 1000.0;
	const double EinzelnMs = LangsamstesZerlegen * 1000.0;
	AddInfo(FString::Printf(
		TEXT("Einzeldateien: groesste %d KB, langsamstes Zerlegen %.0f ms - gegenueber %.0f ms fuer die gemeinsame Datei"),
		GroessteDatei, EinzelnMs, GemeinsamMs));
	AddInfo(FString::Printf(
		TEXT("Gemeinsame Datei %d KB, zerlegt in %.0f ms; kleinstes Gebiet %.0f KB (%d Zellen), groesstes %.0f KB (%d Zellen)"),
		Gemeinsam.Len() / 1024, GemeinsamMs, Kleinstes->Zeichen / 1024.0, Kleinstes->Zellen, Groesstes->Zeichen / 1024.0,
		Groesstes->Zellen));
	AddInfo(FString::Printf(
		TEXT("Das groesste Gebiet macht %.0f Prozent der Gebietsdaten aus und traegt %.0f Prozent aller Bodenzellen"),
		AlleZeichen > 0 ? 100.0 * Groesstes->Zeichen / AlleZeichen : 0.0,
		AlleZellen > 0 ? 100.0 * Groesstes->Zellen / AlleZellen : 0.0));
	TestTrue(FString::Printf(TEXT("Die Einzeldatei ist schneller zu lesen (%.0f ms gegen %.0f ms)"), EinzelnMs, GemeinsamMs),
		LangsamstesZerlegen < GemeinsamSekunden);
	// Compares the slowest single file with the shared one, so each region's file has to win.
	TestTrue(TEXT("Die Szenendatei laesst sich in Bruchstuecke zerlegen"), Kleinstes->Zeichen > 0);
	TestTrue(FString::Printf(TEXT("Die Szenendatei bleibt klein (%d KB, Grenze 3072 KB)"), Gemeinsam.Len() / 1024),
		Gemeinsam.Len() < 3145728);
	TestTrue(FString::Printf(TEXT("Das Zerlegen dauert %.0f ms (Grenze 250 ms)"), GemeinsamMs), GemeinsamSekunden < 0.25);

	UWorld* World = UWorld::CreateWorld();
	if (!World)
	{
		AddError(FString::Printf(TEXT("Expected '%s' to be not null."), TEXT("Die Welt wurde erzeugt")));
		return false;
	}
	UMaterialInterface* Material
		= LoadObject<UMaterialInterface>(nullptr, TEXT("/Engine/BasicShapes/BasicShapeMaterial.BasicShapeMaterial"));
	// A missing material is recorded as an error and fails the test, but unlike a missing world it
	// does not end it, so the build times are still reported.
	if (!Material)
	{
		AddError(FString::Printf(TEXT("Expected '%s' to be not null."), TEXT("Das Material wurde geladen")));
	}
	// Both regions are built in the same world, and the first container is still there while the
	// second one is timed.
	const double KleinMs = BaueGelaende(World, *Kleinstes, Material);
	const double GrossMs = BaueGelaende(World, *Groesstes, Material);
	AddInfo(FString::Printf(TEXT("Gelaende %s: %d Zellen in %.0f ms; Gelaende %s: %d Zellen in %.0f ms"), Kleinstes->Id,
		Kleinstes->Zellen, KleinMs, Groesstes->Id, Groesstes->Zellen, GrossMs));
	TestTrue(TEXT("Das kleinste Gebiet wurde aufgebaut"), KleinMs > 0);
	TestTrue(TEXT("Das groesste Gebiet wurde aufgebaut"), GrossMs > 0);
	// Without the lower bound the -1 of a failed build would pass as a time under 12 s.
	TestTrue(FString::Printf(TEXT("Das groesste Gebiet baut in %.1f s (Grenze 12 s)"), GrossMs / 1000.0),
		GrossMs >= 0 && GrossMs < 12000.0);
	// Removes the world together with both containers; nothing after its creation returns before
	// this point.
	World->DestroyWorld();
	return true;
}
