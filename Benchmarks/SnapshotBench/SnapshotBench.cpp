// Receive of one snapshot frame on a welcomed connection: parse, the
// acceptance rules and the taking of the state, the area key and the own
// hero's line. The connection spawns no world actors yet, so this is the
// acceptance without the reconciliation. Sizes: about 50 KB, 250 KB, and
// just under the 1048576-character limit of one frame.

#include "Core/HAL/PlatformMisc.h"
#include "Core/Misc/CommandLine.h"
#include "Engine/World.h"
#include "SkarvelServerConnection.h"
#include "SnapshotDocument.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{
constexpr int32 FrameLimit = 1048576;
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

FFrame Prepare(FFrame Frame)
{
	std::string Text = SnapshotDocument::GenerateNear(Frame.TargetBytes);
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
		Frame = Prepare(Frame);
		if (Frame.SeqAt == INDEX_NONE || Frame.Text.Len() > FrameLimit)
		{
			std::fprintf(stderr, "snapshot %s cannot be built within the frame limit\n", Frame.Label);
			return 1;
		}
		benchmark::RegisterBenchmark((std::string("AcceptSnapshot/") + Frame.Label).c_str(), AcceptSnapshot, &Frame)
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
	std::printf(" limit %d\n", FrameLimit);
	return 0;
}
