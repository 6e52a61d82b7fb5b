// Synthesis cost of every sound recipe, one recipe per iteration, in
// milliseconds. The player computes each sound once, on the game thread, the
// first time it is heard; the region ambience is the longest of them and the
// first one falls into the frame that builds the scene, so its cold time is
// printed on its own before the steady figures.

#include "SkarvelKlang.h"
#include "SkarvelKlangPlayer.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

namespace
{
using EBoden = FSkarvelKlang::EBoden;
using ESchule = FSkarvelKlang::ESchule;
using FErzeuger = std::function<TArray<int16>()>;

const char* const Boeden[] = {"Stein", "Staub", "Sporen", "Sumpf", "Hain", "Eis", "Vulkan"};
const char* const Schulen[] = {"Feuer", "Frost", "Blitz", "Natur", "Schatten", "Unbekannt"};
const char* const Gebiete[] = {"ash", "spore", "frost", "crypt", "mine", "bog", "grove", "cathedral", "volcano", "rift", "moria",
	"rivendell", "mordor", "isengard", "erebor"};

using FPlayer = FSkarvelKlangPlayer;

TArray<int16> Kampf(const FSkarvelKlang::FRezept& Seite)
{
	return FSkarvelKlang::Klang(FPlayer::KampfSeed, Seite.Dauer, Seite.Frequenz, Seite.Abklingen, Seite.Rauschen,
		FSkarvelKlang::RezeptObertoene, FSkarvelKlang::RezeptVerstaerkung);
}

void Messen(benchmark::State& State, const FErzeuger& Erzeuger)
{
	int64_t Werte = 0;
	for (auto _ : State)
	{
		TArray<int16> Klang = Erzeuger();
		benchmark::DoNotOptimize(Klang.GetData());
		Werte += Klang.Num();
	}
	State.counters["samples"] = benchmark::Counter(double(Werte) / double(State.iterations()));
}

void Anmelden(const std::string& Name, FErzeuger Erzeuger)
{
	benchmark::RegisterBenchmark(Name.c_str(), [Erzeuger](benchmark::State& State) {
		Messen(State, Erzeuger);
	})->Unit(benchmark::kMillisecond);
}

void AlleRezepteAnmelden()
{
	for (int32 Boden = 0; Boden < 7; ++Boden)
	{
		Anmelden(std::string("Schritt/") + Boeden[Boden],
			[Boden] { return FSkarvelKlang::Schritt(EBoden(Boden), FPlayer::SchrittSeed); });
	}
	for (int32 Schule = 0; Schule < 6; ++Schule)
	{
		const std::string Name = Schulen[Schule];
		const ESchule Art = ESchule(Schule);
		Anmelden("ZauberStart/" + Name, [Art] { return FSkarvelKlang::ZauberStart(Art, FPlayer::StartSeed); });
		Anmelden("ZauberFlug/" + Name, [Art] { return FSkarvelKlang::ZauberFlug(Art, FPlayer::FlugSeed); });
		Anmelden("ZauberTreffer/" + Name, [Art] { return FSkarvelKlang::ZauberTreffer(Art, FPlayer::TrefferSeed); });
	}
	Anmelden("Kampf/held", [] { return Kampf(FSkarvelKlang::KampfHeld); });
	Anmelden("Kampf/gegner", [] { return Kampf(FSkarvelKlang::KampfGegner); });
	for (const char* Gebiet : Gebiete)
	{
		const FString Id(Gebiet);
		Anmelden(std::string("Umgebung/") + Gebiet, [Id] { return FSkarvelKlang::Umgebung(Id, FPlayer::UmgebungSeed); });
	}
}

// The first ambience of the run, before anything has warmed caches or the math library.
void ErsteUmgebungMessen()
{
	const auto Beginn = std::chrono::steady_clock::now();
	const TArray<int16> Klang = FSkarvelKlang::Umgebung(FString("ash"), FPlayer::UmgebungSeed);
	const std::chrono::duration<double, std::milli> Dauer = std::chrono::steady_clock::now() - Beginn;
	std::printf("first ambience (ash, %d samples, game thread): %.3f ms\n", Klang.Num(), Dauer.count());
}
} // namespace

int main(int argc, char** argv)
{
	ErsteUmgebungMessen();
	benchmark::Initialize(&argc, argv);
	if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
	AlleRezepteAnmelden();
	benchmark::RunSpecifiedBenchmarks();
	benchmark::Shutdown();
	return 0;
}
