// Receive of one snapshot frame on a welcomed connection: parse, the
// acceptance rules, the taking of the state, the area key and the own hero's
// line, and the reconciliation of the world actors. Sizes: about 50 KB,
// 250 KB, and just under the 1048576-character limit of one frame.
//
// The steady-state cases are the connection in play: every actor already
// stands, each snapshot moves every position a little (four frames in turn)
// and its events were played before, so what is measured is acceptance plus
// the update of standing actors: 250 KB, and 4096 enemies (the most one group
// may hold) padded with names to just under 1 MiB.

#include "Core/HAL/PlatformMisc.h"
#include "Core/Misc/CommandLine.h"
#include "Engine/World.h"
#include "ServerConnectionTestAccess.h"
#include "SkarvelServerConnection.h"
#include "SnapshotDocument.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{
constexpr int32 FrameLimit = ASkarvelServerConnection::MaxMessageLength;
constexpr int32 SeqWidth = 16;

struct FFrame
{
	const char* Label;
	size_t TargetBytes;
	FString Text;
	// Where the seq's digits stand, right-aligned in blanks, so that each
	// round writes a higher one in place instead of building a new text.
	int32 SeqAt = INDEX_NONE;
};

FFrame Frames[] = {{"50 KB", 50 * 1024, {}}, {"250 KB", 250 * 1024, {}}, {"just under 1 MiB", 1040000, {}}};
ASkarvelServerConnection* Connection = nullptr;

constexpr int32 SteadyFrames = 4;
// Metres each frame moves every position.
constexpr double SteadyStep = 0.25;

struct FSteady
{
	const char* Label;
	int32 Enemies;
	size_t TargetBytes;
	FFrame Frames[SteadyFrames];
};

FSteady Steady[] = {{"250 KB", 0, 250 * 1024, {}}, {"4096 enemies, just under 1 MiB", 4096, 1040000, {}}};

// Every enemy gets a "name" as long as it takes to bring the text to the target size.
std::string PadEnemies(std::string Text, int32 Enemies, size_t TargetBytes)
{
	if (Text.size() >= TargetBytes || Enemies <= 0)
	{
		return Text;
	}
	const size_t Field = std::string("\"name\":\"\",").size();
	const size_t Each = (TargetBytes - Text.size()) / size_t(Enemies);
	const std::string Filler = "Aschewolf aus der Tiefe des Moors, Wächter der alten Gräber und Hüter der Glut";
	std::string Name = Filler.substr(0, Each > Field ? std::min(Filler.size(), Each - Field) : 0);
	while (Name.size() + Field < Each)
	{
		Name += '.';
	}
	const std::string Padding = "\"name\":\"" + Name + "\",";
	for (size_t At = Text.find("{\"id\":\"e-"); At != std::string::npos; At = Text.find("{\"id\":\"e-", At + 1))
	{
		Text.insert(At + 1, Padding);
	}
	return Text;
}

// Every "pos" [a, b] of the text moved by Shift metres along both axes.
std::string Moved(const std::string& Text, double Shift)
{
	const std::string Key = "\"pos\":[";
	std::string Out;
	Out.reserve(Text.size() + 4096);
	size_t From = 0;
	for (size_t At = Text.find(Key); At != std::string::npos; At = Text.find(Key, From))
	{
		const size_t Start = At + Key.size();
		Out.append(Text, From, Start - From);
		double A = 0;
		double B = 0;
		const char* End = Text.data() + Text.size();
		const auto [AfterA, ErrorA] = std::from_chars(Text.data() + Start, End, A);
		const auto [AfterB, ErrorB] = std::from_chars(AfterA + 1, End, B);
		if (ErrorA != std::errc() || ErrorB != std::errc())
		{
			From = Start;
			continue;
		}
		char Buffer[64];
		Out.append(Buffer, std::to_chars(Buffer, Buffer + sizeof(Buffer), A + Shift).ptr);
		Out += ',';
		Out.append(Buffer, std::to_chars(Buffer, Buffer + sizeof(Buffer), B - Shift).ptr);
		From = size_t(AfterB - Text.data());
	}
	Out.append(Text, From, std::string::npos);
	return Out;
}

FFrame Prepare(FFrame Frame, std::string Text)
{
	const std::string Seq = "\"seq\":48213";
	const size_t At = Text.find(Seq);
	if (At == std::string::npos)
	{
		return Frame;
	}
	Text.replace(At, Seq.size(), "\"seq\":" + std::string(SeqWidth, ' '));
	FString::FromUtf8(Text, Frame.Text);
	Frame.SeqAt = Frame.Text.Find(TEXT("\"seq\":"), ESearchCase::CaseSensitive) + 6;
	return Frame;
}

void WriteSeq(FString& Text, int32 At, int64 Seq)
{
	for (int32 Index = At + SeqWidth - 1; Index >= At; --Index)
	{
		Text[Index] = Seq > 0 ? TCHAR(u'0' + Seq % 10) : u' ';
		Seq /= 10;
	}
}

// The first round spawns the actors and plays the events; it is not measured.
void ReconcileSteadily(benchmark::State& State, FSteady* Case)
{
	for (FFrame& Frame : Case->Frames)
	{
		WriteSeq(Frame.Text, Frame.SeqAt, Connection->LastSeq + 1);
		Connection->Receive(Frame.Text);
	}
	const int32 Standing = FSkarvelServerConnectionTestAccess::Entities(*Connection).Num();
	const int64 First = Connection->LastSeq;
	int32 Next = 0;
	for (auto _ : State)
	{
		FFrame& Frame = Case->Frames[Next];
		Next = (Next + 1) % SteadyFrames;
		WriteSeq(Frame.Text, Frame.SeqAt, Connection->LastSeq + 1);
		Connection->Receive(Frame.Text);
	}
	State.counters["chars"] = double(Case->Frames[0].Text.Len());
	State.counters["actors"] = double(Standing);
	if (Connection->LastSeq - First < int64(State.iterations()))
	{
		State.SkipWithError("a snapshot was not accepted");
	}
	if (FSkarvelServerConnectionTestAccess::Entities(*Connection).Num() != Standing || Standing == 0)
	{
		State.SkipWithError("the actors did not stand still in number");
	}
}

void AcceptSnapshot(benchmark::State& State, FFrame* Frame)
{
	for (auto _ : State)
	{
		WriteSeq(Frame->Text, Frame->SeqAt, Connection->LastSeq + 1);
		Connection->Receive(Frame->Text);
	}
	State.counters["chars"] = double(Frame->Text.Len());
	State.counters["chars_per_second"]
		= benchmark::Counter(double(State.iterations()) * double(Frame->Text.Len()), benchmark::Counter::kIsRate);
	if (Connection->LastSeq < int64(State.iterations()))
	{
		State.SkipWithError("a snapshot was not accepted");
	}
}

// A world without a profile (as a preview), a connection that waits for no
// login and is welcomed by hand.
bool SetUpConnection()
{
	FCommandLine::Set(TEXT("-SkarvelPreview"));
	for (const TCHAR* Name : {TEXT("SKARVEL_SESSION_TOKEN"), TEXT("SKARVEL_NETWORK_PROBE"), TEXT("SKARVEL_PROFILE_TEST_ROOT")})
	{
		FPlatformMisc::SetEnvironmentVar(Name, TEXT(""));
	}
	UWorld* World = UWorld::CreateWorld();
	World->BeginPlay();
	Connection = World->SpawnActor<ASkarvelServerConnection>();
	if (!Connection)
	{
		return false;
	}
	Connection->Receive(TEXT("{\"type\": \"welcome\"}"));
	return Connection->bJoined;
}
} // namespace

int main(int argc, char** argv)
{
	if (!SetUpConnection())
	{
		std::fprintf(stderr, "no connection to measure\n");
		return 1;
	}
	for (FFrame& Frame : Frames)
	{
		Frame = Prepare(Frame, SnapshotDocument::GenerateNear(Frame.TargetBytes));
		if (Frame.SeqAt == INDEX_NONE || Frame.Text.Len() > FrameLimit)
		{
			std::fprintf(stderr, "snapshot %s cannot be built within the frame limit\n", Frame.Label);
			return 1;
		}
		benchmark::RegisterBenchmark((std::string("AcceptSnapshot/") + Frame.Label).c_str(), AcceptSnapshot, &Frame)
			->Unit(benchmark::kMillisecond);
	}
	for (FSteady& Case : Steady)
	{
		const std::string Base = Case.Enemies > 0
			? PadEnemies(SnapshotDocument::Generate(Case.Enemies), Case.Enemies, Case.TargetBytes)
			: SnapshotDocument::GenerateNear(Case.TargetBytes);
		for (int32 Index = 0; Index < SteadyFrames; ++Index)
		{
			Case.Frames[Index] = Prepare({Case.Label, Case.TargetBytes, {}}, Moved(Base, SteadyStep * Index));
			if (Case.Frames[Index].SeqAt == INDEX_NONE || Case.Frames[Index].Text.Len() > FrameLimit)
			{
				std::fprintf(stderr, "steady snapshot %s cannot be built within the frame limit\n", Case.Label);
				return 1;
			}
		}
		benchmark::RegisterBenchmark((std::string("ReconcileSteadily/") + Case.Label).c_str(), ReconcileSteadily, &Case)
			->Unit(benchmark::kMillisecond);
	}
	benchmark::Initialize(&argc, argv);
	if (benchmark::ReportUnrecognizedArguments(argc, argv))
	{
		return 1;
	}
	benchmark::RunSpecifiedBenchmarks();
	benchmark::Shutdown();
	std::printf("frames:");
	for (const FFrame& Frame : Frames)
	{
		std::printf(" %s = %d characters;", Frame.Label, Frame.Text.Len());
	}
	for (const FSteady& Case : Steady)
	{
		std::printf(" steady %s = %d characters;", Case.Label, Case.Frames[0].Text.Len());
	}
	std::printf(" limit %d\n", FrameLimit);
	return 0;
}
