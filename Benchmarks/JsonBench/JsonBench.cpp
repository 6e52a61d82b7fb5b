// Parse-to-DOM (including freeing it) and pretty writing of snapshot-like
// documents, ours beside RapidJSON's Document and nlohmann::json, followed by
// a table of MB/s (10^6 bytes of the condensed UTF-8 document per CPU second)
// and the ratios. Ours parses the UTF-8 bytes; "ours UTF-16" parses the same
// text from an FString, as a WebSocket message arrives. With
// --benchmark_repetitions the fastest repetition counts; on a busy machine add
// --benchmark_enable_random_interleaving=true.

#include "SnapshotDocument.h"

#include "Json/Json.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>
#include <rapidjson/document.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace
{
// One document size of the comparison. Its position in Sizes() is the Size index in FKey.
struct FSize
{
	const char* Label;
	size_t TargetBytes;
	std::string Text;
};

// Generates the documents on the first call and keeps them until the program ends. The registered
// benchmarks hold pointers to the Text members, so the vector must not grow or be reordered
// afterwards.
std::vector<FSize>& Sizes()
{
	static std::vector<FSize> All = [] {
		std::vector<FSize> Made{{"50 KB", 50 * 1000, {}}, {"250 KB", 250 * 1000, {}}, {"1 MiB", 1024 * 1024, {}}};
		for (FSize& Size : Made)
		{
			Size.Text = SnapshotDocument::GenerateNear(Size.TargetBytes);
		}
		return Made;
	}();
	return All;
}

// The order is shared: it gives the Library index in FKey, the columns of Bodies and the fixed
// indices 0 to 3 in PrintTable. A new entry has to be added in all of them.
const char* const Libraries[] = {"ours", "RapidJSON", "nlohmann", "ours UTF-16"};
constexpr int LibraryCount = 4;
const char* const Operations[] = {"parse", "pretty"};

// Root lives inside the loop, so freeing the tree of one iteration is timed along with parsing it.
void ParseOurs(benchmark::State& State, const std::string& Text)
{
	for (auto _ : State)
	{
		TSharedPtr<FJsonObject> Root;
		const bool bParsed = FJsonSerializer::Deserialize(TJsonReaderFactory<UTF8CHAR>::Create(Text), Root);
		benchmark::DoNotOptimize(bParsed);
	}
}

void ParseOursUtf16(benchmark::State& State, const std::string& Text)
{
	// Widened once before the loop, so the conversion from UTF-8 is not part of the parse time.
	const FString Wide(Text);
	for (auto _ : State)
	{
		TSharedPtr<FJsonObject> Root;
		const bool bParsed = FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Wide), Root);
		benchmark::DoNotOptimize(bParsed);
	}
}

void ParseRapidJson(benchmark::State& State, const std::string& Text)
{
	for (auto _ : State)
	{
		rapidjson::Document Document;
		// Parses from a const buffer with an explicit length, so the shared text stays unchanged
		// for the next iteration, as in-situ parsing would not leave it.
		Document.Parse(Text.data(), Text.size());
		benchmark::DoNotOptimize(Document.HasParseError());
	}
}

void ParseNlohmann(benchmark::State& State, const std::string& Text)
{
	for (auto _ : State)
	{
		// Reports a syntax error by throwing, so there is no result to check here.
		nlohmann::json Document = nlohmann::json::parse(Text);
		benchmark::DoNotOptimize(Document.is_object());
	}
}

void PrettyOurs(benchmark::State& State, const std::string& Text)
{
	TSharedPtr<FJsonObject> Root;
	// The tree is built once, outside the timed loop; only writing is measured.
	FJsonSerializer::Deserialize(TJsonReaderFactory<UTF8CHAR>::Create(Text), Root);
	for (auto _ : State)
	{
		// A fresh string in each iteration, so growing the output buffer counts as part of
		// writing, as it does for the other two libraries.
		FString Out;
		FJsonSerializer::Serialize(Root, TJsonWriterFactory<>::Create(&Out));
		benchmark::DoNotOptimize(Out.Len());
	}
}

void PrettyRapidJson(benchmark::State& State, const std::string& Text)
{
	rapidjson::Document Document;
	Document.Parse(Text.data(), Text.size());
	for (auto _ : State)
	{
		rapidjson::StringBuffer Out;
		rapidjson::PrettyWriter<rapidjson::StringBuffer> Writer(Out);
		// One tab per level, the same layout as dump(1, '\t') below. The default of four spaces
		// would make this writer produce more bytes than its rival.
		Writer.SetIndent('\t', 1);
		Document.Accept(Writer);
		benchmark::DoNotOptimize(Out.GetSize());
	}
}

void PrettyNlohmann(benchmark::State& State, const std::string& Text)
{
	const nlohmann::json Document = nlohmann::json::parse(Text);
	for (auto _ : State)
	{
		const std::string Out = Document.dump(1, '\t');
		benchmark::DoNotOptimize(Out.size());
	}
}

using FBenchmark = void (*)(benchmark::State&, const std::string&);
// Pretty writing has no UTF-16 variant: ours always writes an FString.
const FBenchmark Bodies[2][LibraryCount]
	= {{ParseOurs, ParseRapidJson, ParseNlohmann, ParseOursUtf16}, {PrettyOurs, PrettyRapidJson, PrettyNlohmann, nullptr}};

// Indices that identify one benchmark: {0, 1, 2} is parsing the 250 KB document with nlohmann.
struct FKey
{
	int Operation;
	int Size;
	int Library;
	friend bool operator<(const FKey& A, const FKey& B)
	{
		return std::tie(A.Operation, A.Size, A.Library) < std::tie(B.Operation, B.Size, B.Library);
	}
};

// Maps a benchmark's full name to its key. Register fills it and the reporter reads it, as the
// library hands back only the name.
std::map<std::string, FKey>& Names()
{
	static std::map<std::string, FKey> All;
	return All;
}

// The best MB/s seen for each key. A benchmark that was filtered out on the command line has no
// entry.
std::map<FKey, double>& Rates()
{
	static std::map<FKey, double> All;
	return All;
}

// The console output as usual, and each run's MB/s kept for the table.
class FTableReporter : public benchmark::ConsoleReporter
{
public:
	void ReportRuns(const std::vector<Run>& Runs) override
	{
		ConsoleReporter::ReportRuns(Runs);
		for (const Run& Result : Runs)
		{
			const auto Found = Names().find(Result.run_name.function_name);
			// Repetitions also deliver aggregates such as mean and median, which must not compete
			// with real runs for the best rate. The time check keeps the division below from
			// dividing by zero.
			if (Result.run_type != Run::RT_Iteration || Result.error_occurred || Found == Names().end()
				|| Result.cpu_accumulated_time <= 0)
			{
				continue;
			}
			const FKey Key = Found->second;
			// The accumulated time covers all iterations, so the bytes must too: 250,000 bytes x
			// 1,000 iterations in 0.5 s are 500 MB/s.
			const double Bytes = double(Sizes()[size_t(Key.Size)].Text.size()) * double(Result.iterations);
			// A missing key is inserted as 0.0, so the first run always replaces it.
			double& Best = Rates()[Key];
			Best = std::max(Best, Bytes / Result.cpu_accumulated_time / 1e6);
		}
	}
};

void Register()
{
	for (int Operation = 0; Operation < 2; ++Operation)
	{
		for (int Size = 0; Size < int(Sizes().size()); ++Size)
		{
			for (int Library = 0; Library < LibraryCount; ++Library)
			{
				if (!Bodies[Operation][Library])
				{
					continue;
				}
				const std::string Name
					= std::string(Operations[Operation]) + "/" + Libraries[Library] + "/" + Sizes()[size_t(Size)].Label;
				Names()[Name] = FKey{Operation, Size, Library};
				const FBenchmark Body = Bodies[Operation][Library];
				const std::string* Text = &Sizes()[size_t(Size)].Text;
				// Body and Text are captured by value because the loop variables are gone when the
				// benchmark runs. For "ours UTF-16" the UTF-8 size is still what counts, which
				// keeps its rate comparable with the others.
				benchmark::RegisterBenchmark(Name.c_str(), [Body, Text](benchmark::State& State) {
					Body(State, *Text);
					State.SetBytesProcessed(int64_t(State.iterations()) * int64_t(Text->size()));
				})->Unit(benchmark::kMicrosecond);
			}
		}
	}
}

// Returns 0 for a benchmark that did not run; PrintTable tests for this before it divides.
double Rate(int Operation, int Size, int Library)
{
	const auto Found = Rates().find(FKey{Operation, Size, Library});
	return Found == Rates().end() ? 0.0 : Found->second;
}

void PrintTable()
{
	std::printf("\nMB/s (10^6 bytes of the condensed UTF-8 document per CPU second)\n");
	std::printf("%-8s %-10s %10s %10s %10s %14s %14s %12s\n", "size", "operation", "ours", "RapidJSON", "nlohmann",
		"ours/nlohmann", "ours/RapidJSON", "ours UTF-16");
	for (int Operation = 0; Operation < 2; ++Operation)
	{
		for (int Size = 0; Size < int(Sizes().size()); ++Size)
		{
			const double Ours = Rate(Operation, Size, 0);
			const double Rapid = Rate(Operation, Size, 1);
			const double Nlohmann = Rate(Operation, Size, 2);
			std::printf("%-8s %-10s %10.1f %10.1f %10.1f %14.2f %14.2f", Sizes()[size_t(Size)].Label, Operations[Operation], Ours,
				Rapid, Nlohmann, Nlohmann > 0 ? Ours / Nlohmann : 0.0, Rapid > 0 ? Ours / Rapid : 0.0);
			// Only parsing has a UTF-16 body, so the last column stays blank in the pretty rows.
			if (Bodies[Operation][3])
			{
				std::printf(" %12.1f", Rate(Operation, Size, 3));
			}
			std::printf("\n");
		}
	}
	std::printf("documents:");
	for (const FSize& Size : Sizes())
	{
		std::printf(" %s = %zu bytes;", Size.Label, Size.Text.size());
	}
	std::printf(" goal: parse ours/nlohmann >= 2 and ours/RapidJSON >= 0.5, pretty ours/nlohmann >= 1\n");
}
}

// Written out in place of BENCHMARK_MAIN because the benchmarks are registered at run time and
// need their own reporter. Initialize removes the flags it knows, so whatever is left is an error
// and ends the program before anything is measured. The table comes last, as the rates exist only
// after the run.
int main(int argc, char** argv)
{
	Register();
	benchmark::Initialize(&argc, argv);
	if (benchmark::ReportUnrecognizedArguments(argc, argv))
	{
		return 1;
	}
	FTableReporter Reporter;
	benchmark::RunSpecifiedBenchmarks(&Reporter);
	benchmark::Shutdown();
	PrintTable();
	return 0;
}
