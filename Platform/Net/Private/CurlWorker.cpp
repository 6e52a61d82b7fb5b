/*
 * Runs the transfers on one thread that other threads reach only through a locked command queue.
 * Each pass of Run takes the queued commands, lets libcurl move data, hands on gathered stream
 * bytes, reports finished transfers and then sleeps until there is work. The transfer map is
 * touched by the worker thread alone until the destructor has joined it, so it needs no lock.
 */
#include "Net/Private/CurlWorker.h"

namespace
{
// Upper bound of one wait; commands and socket activity wake it earlier.
constexpr int PollMs = 1000;
} // namespace

FCurlWorker::FCurlWorker() : Multi(curl_multi_init())
{
	check(Multi);
	Thread = std::thread([this]() { Run(); });
}

FCurlWorker::~FCurlWorker()
{
	{
		std::lock_guard<std::mutex> Lock(Mutex);
		bStopping = true;
	}
	curl_multi_wakeup(Multi);
	Thread.join();
	// Handles leave the multi handle before their transfers free them, and the multi handle itself
	// goes last.
	for (auto& [Id, Transfer] : Transfers) curl_multi_remove_handle(Multi, Transfer->GetHandle());
	Transfers.clear();
	Pending.clear();
	curl_multi_cleanup(Multi);
}

void FCurlWorker::Add(TUniquePtr<FCurlTransfer> Transfer)
{
	const uint64 Id = Transfer->GetId();
	Push(FCommand{ECommand::Add, Id, 0, std::string(), std::move(Transfer)});
}

void FCurlWorker::Cancel(uint64 Id)
{
	Push(FCommand{ECommand::Cancel, Id, 0, std::string(), nullptr});
}

void FCurlWorker::Consumed(uint64 Id, int64 Bytes)
{
	Push(FCommand{ECommand::Consumed, Id, Bytes, std::string(), nullptr});
}

void FCurlWorker::Recycle(uint64 Id, std::string Spent)
{
	Push(FCommand{ECommand::Recycle, Id, 0, std::move(Spent), nullptr}, false);
}

void FCurlWorker::Push(FCommand Command, bool bWake)
{
	{
		std::lock_guard<std::mutex> Lock(Mutex);
		Pending.push_back(std::move(Command));
	}
	if (bWake) curl_multi_wakeup(Multi);
}

void FCurlWorker::Run()
{
	while (RunCommands())
	{
		int Running = 0;
		curl_multi_perform(Multi, &Running);
		// Flushed on each pass so that a partly filled batch does not wait for more data from a
		// slow server.
		FlushStreams();
		CompleteFinished();
		// A wakeup sent before this call still ends the wait, so a command pushed since
		// RunCommands is not left for the full timeout.
		curl_multi_poll(Multi, nullptr, 0, PollMs, nullptr);
	}
}

bool FCurlWorker::RunCommands()
{
	std::vector<FCommand> Batch;
	{
		std::lock_guard<std::mutex> Lock(Mutex);
		if (bStopping) return false;
		// The swap keeps the lock short: commands run without it, and other threads can go on
		// pushing.
		Batch.swap(Pending);
	}
	for (FCommand& Command : Batch)
	{
		switch (Command.Kind)
		{
		case ECommand::Add:
			curl_multi_add_handle(Multi, Command.Transfer->GetHandle());
			Transfers.emplace(Command.Id, std::move(Command.Transfer));
			break;
		case ECommand::Cancel: Remove(Command.Id); break;
		case ECommand::Consumed:
			// The transfer may have finished or been cancelled before this command arrived; an
			// unknown id is ignored.
			if (const auto Found = Transfers.find(Command.Id); Found != Transfers.end()) Found->second->Consumed(Command.Bytes);
			break;
		case ECommand::Recycle:
			if (const auto Found = Transfers.find(Command.Id); Found != Transfers.end())
				Found->second->Recycle(std::move(Command.Spent));
			break;
		}
	}
	return true;
}

void FCurlWorker::Remove(uint64 Id)
{
	const auto Found = Transfers.find(Id);
	if (Found == Transfers.end()) return;
	curl_multi_remove_handle(Multi, Found->second->GetHandle());
	Transfers.erase(Found);
}

void FCurlWorker::FlushStreams()
{
	for (auto& [Id, Transfer] : Transfers) Transfer->FlushStream();
}

void FCurlWorker::CompleteFinished()
{
	int Queued = 0;
	while (CURLMsg* Message = curl_multi_info_read(Multi, &Queued))
	{
		if (Message->msg != CURLMSG_DONE) continue;
		FCurlTransfer* Transfer = nullptr;
		curl_easy_getinfo(Message->easy_handle, CURLINFO_PRIVATE, &Transfer);
		// Copied out first, because libcurl's message does not outlive the removal of its handle.
		const CURLcode Result = Message->data.result;
		Transfer->Complete(Result);
		Remove(Transfer->GetId());
	}
}
