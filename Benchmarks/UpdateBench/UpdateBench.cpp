// The package download as the updater does it: a package from the local
// server streamed through the bounded writer into the job folder, then its
// digest checked with the openssl tool, until the updater moves on to
// unpacking. Reported beside the same tool's digest of the same file alone,
// with the growth of resident memory during the download. The package (1 GiB
// unless VELMORA_UPDATE_BENCH_MIB says otherwise) is made in /tmp and removed.

#include "ServerProcess.h"

#include "SkarvelUpdater.h"

#include "Core/Async/TaskGraph.h"
#include "Core/HAL/FileManager.h"
#include "Core/HAL/PlatformProcess.h"
#include "Json/JsonObject.h"
#include "Net/HttpModule.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

namespace fs = std::filesystem;

namespace
{
constexpr const char* PackageFile = "packages/v1.0-20261219.zip";
const FString DigestPassed = TEXT("Update konnte nicht entpackt werden. App-Ordner auf Schreibrechte prüfen.");

int64_t PackageBytes()
{
	const char* Mib = std::getenv("VELMORA_UPDATE_BENCH_MIB");
	const int64_t Value = Mib ? std::atoll(Mib) : 1024;
	return std::clamp<int64_t>(Value, 1, 1024) * 1024 * 1024;
}

double ResidentMib()
{
	std::ifstream Statm("/proc/self/statm");
	long Pages = 0;
	long Resident = 0;
	Statm >> Pages >> Resident;
	return double(Resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Incompressible bytes, one megabyte at a time, flushed to disk so that its
// write-back does not slow the measured download.
bool WritePackage(const std::string& Path, int64_t Bytes)
{
	fs::create_directories(fs::path(Path).parent_path());
	FILE* File = std::fopen(Path.c_str(), "wb");
	if (!File)
	{
		return false;
	}
	std::string Block(1024 * 1024, '\0');
	uint64_t State = 0x243f6a8885a308d3ULL;
	for (int64_t Written = 0; Written < Bytes; Written += int64_t(Block.size()))
	{
		for (size_t Index = 0; Index < Block.size(); Index += 8)
		{
			State ^= State << 13;
			State ^= State >> 7;
			State ^= State << 17;
			std::memcpy(Block.data() + Index, &State, 8);
		}
		if (std::fwrite(Block.data(), 1, Block.size(), File) != Block.size())
		{
			std::fclose(File);
			return false;
		}
	}
	const bool bFlushed = std::fflush(File) == 0 && fsync(fileno(File)) == 0;
	return std::fclose(File) == 0 && bFlushed;
}

// The openssl tool's digest of the file, and how long it took.
FString ToolDigest(const std::string& Path, double& OutSeconds)
{
	const auto Started = std::chrono::steady_clock::now();
	int32 Code = -1;
	FString Output;
	FPlatformProcess::ExecProcess(
		TEXT("/usr/bin/openssl"), *(FString(TEXT("dgst -sha256 ")) + FString(Path)), &Code, &Output, nullptr);
	OutSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - Started).count();
	FString Digest;
	return Code == 0 && Output.TrimStartAndEnd().Split(TEXT("= "), nullptr, &Digest) ? Digest : FString();
}

void BM_PackageThroughBoundedDownloadAndDigest(benchmark::State& State)
{
	FGameThreadTasks::BindCurrentThread();
	// The download's own HTTP module, as the launcher makes one for the client.
	FHttpModule Http;
	std::string Root = (fs::temp_directory_path() / "velmora-updatebench-XXXXXX").string();
	if (!mkdtemp(Root.data()))
	{
		State.SkipWithError("no temporary folder");
		return;
	}
	const int64_t Bytes = PackageBytes();
	const std::string Package = Root + "/downloads/" + PackageFile;
	FServerProcess Server;
	double ToolSeconds = 0;
	const FString Digest = WritePackage(Package, Bytes) ? ToolDigest(Package, ToolSeconds) : FString();
	if (Digest.IsEmpty() || !Server.Start({"--download-dir", Root + "/downloads"}))
	{
		fs::remove_all(Root);
		State.SkipWithError("no package or no server");
		return;
	}

	double Seconds = 0;
	double Growth = 0;
	double DownloadSeconds = 0;
	bool bPassed = false;
	for (auto _ : State)
	{
		const TSharedRef<FSkarvelUpdater> Updater = MakeShared<FSkarvelUpdater>();
		Updater->JobDir = FString(Root) / TEXT("job");
		Updater->AppPath = FString(Root) / TEXT("app/Velmora.app");
		Updater->BaseUrl = FString(Server.Url("http", "/downloads/"));
		IFileManager::Get().MakeDirectory(*Updater->JobDir, true);
		Updater->Payload = MakeShared<FJsonObject>();
		Updater->Payload->SetStringField(TEXT("file"), FString(PackageFile));
		Updater->Payload->SetStringField(TEXT("sha256"), Digest);
		Updater->Payload->SetNumberField(TEXT("bytes"), double(Bytes));
		Updater->bActive = true;
		bool bStopped = false;
		Updater->OnFinished = [&bStopped] { bStopped = true; };

		const double Before = ResidentMib();
		double Peak = Before;
		const auto Started = std::chrono::steady_clock::now();
		Updater->Download();
		double Downloaded = 0;
		auto NextSample = Started;
		while (!bStopped)
		{
			if (Downloaded == 0 && Updater->Progress >= 0.99f)
			{
				Downloaded = std::chrono::duration<double>(std::chrono::steady_clock::now() - Started).count();
			}
			// A game thread that does nothing but take the chunks, as fast as they come.
			if (FGameThreadTasks::RunPending() == 0)
			{
				std::this_thread::yield();
			}
			Updater->Refresh();
			const auto Now = std::chrono::steady_clock::now();
			if (Now >= NextSample)
			{
				Peak = std::max(Peak, ResidentMib());
				NextSample = Now + std::chrono::milliseconds(5);
			}
		}
		Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - Started).count();
		Growth = Peak - Before;
		DownloadSeconds = Downloaded;
		bPassed = Updater->Message.Equals(DigestPassed);
		State.SetIterationTime(Seconds);
		fs::remove(fs::path(Updater->JobDir.ToUtf8()) / "client.zip");
	}
	fs::remove_all(Root);
	if (!bPassed)
	{
		State.SkipWithError("the download or its digest failed");
		return;
	}
	const double Mib = double(Bytes) / (1024.0 * 1024.0);
	State.counters["download_and_digest_MiB_per_s"] = Mib / Seconds;
	State.counters["openssl_dgst_MiB_per_s"] = Mib / ToolSeconds;
	State.counters["ratio_to_openssl"] = ToolSeconds / Seconds;
	State.counters["rss_growth_MiB"] = Growth;
	State.counters["download_s"] = DownloadSeconds;
	State.SetBytesProcessed(Bytes);
}
} // namespace

BENCHMARK(BM_PackageThroughBoundedDownloadAndDigest)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
