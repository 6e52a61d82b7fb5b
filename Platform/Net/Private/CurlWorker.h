#pragma once
// The one thread that drives every HTTP transfer through a libcurl multi
// handle. Other threads hand it commands; it wakes for them at once.

#include "Core/SharedPointer.h"
#include "Net/Private/CurlTransfer.h"

#include <curl/curl.h>

#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

class FCurlWorker
{
public:
	FCurlWorker();
	// Stops and joins the thread; transfers still running are dropped unreported.
	~FCurlWorker();
	FCurlWorker(const FCurlWorker&) = delete;
	FCurlWorker& operator=(const FCurlWorker&) = delete;

	void Add(TUniquePtr<FCurlTransfer> Transfer);
	// Drops the transfer unreported.
	void Cancel(uint64 Id);
	void Consumed(uint64 Id, int64 Bytes);
	// Hands a written stream batch back to be filled again; no need to wake for it.
	void Recycle(uint64 Id, std::string Spent);

private:
	enum class ECommand : uint8
	{
		Add,
		Cancel,
		Consumed,
		Recycle
	};
	struct FCommand
	{
		ECommand Kind;
		uint64 Id = 0;
		int64 Bytes = 0;
		std::string Spent;
		TUniquePtr<FCurlTransfer> Transfer;
	};

	void Push(FCommand Command, bool bWake = true);
	void Run();
	// False once the thread is asked to stop.
	bool RunCommands();
	void Remove(uint64 Id);
	void FlushStreams();
	void CompleteFinished();

	CURLM* Multi = nullptr;
	std::mutex Mutex;
	std::vector<FCommand> Pending;
	bool bStopping = false;
	std::unordered_map<uint64, TUniquePtr<FCurlTransfer>> Transfers;
	std::thread Thread;
};
