/*
 * Starts transfers and routes their reports back to the requests by id. The sinks run on the
 * worker thread and only post tasks; Deliver, Finish and FinishCancelled do the work on the game
 * thread. An entry in InFlight keeps its request alive, and removing it before Complete is what
 * limits a transfer to one completion.
 */
#include "Net/Private/HttpManager.h"

#include "Core/Async/TaskGraph.h"
#include "Net/Private/CurlHttpRequest.h"

uint64 FHttpManager::Start(const TSharedRef<FCurlHttpRequest>& Request, const FCurlTransferSettings& Settings)
{
	// Counted up first, so ids begin at 1 and 0 stays free to mean a refused start.
	const uint64 Id = ++LastId;
	const TWeakPtr<FHttpManager> Weak = AsWeak();
	auto OnChunk = [Weak, Id](std::string Bytes) {
		FGameThreadTasks::Post([Weak, Id, Bytes = std::move(Bytes)]() mutable {
			if (TSharedPtr<FHttpManager> Manager = Weak.Pin()) Manager->Deliver(Id, std::move(Bytes));
		});
	};
	auto OnDone = [Weak, Id](FHttpResponsePtr Response, bool bConnected) {
		FGameThreadTasks::Post([Weak, Id, Response = std::move(Response), bConnected]() {
			if (TSharedPtr<FHttpManager> Manager = Weak.Pin()) Manager->Finish(Id, Response, bConnected);
		});
	};
	TUniquePtr<FCurlTransfer> Transfer = FCurlTransfer::Create(Id, Settings, std::move(OnChunk), std::move(OnDone));
	if (!Transfer) return 0;
	InFlight.emplace(Id, FInFlight{Request});
	Worker.Add(std::move(Transfer));
	return Id;
}

void FHttpManager::Cancel(uint64 Id)
{
	const auto Found = InFlight.find(Id);
	if (Found == InFlight.end() || Found->second.bCancelled) return;
	// The entry stays until FinishCancelled runs. Meanwhile the flag makes Deliver and Finish
	// ignore reports that were already queued, and a second Cancel does nothing.
	Found->second.bCancelled = true;
	Worker.Cancel(Id);
	const TWeakPtr<FHttpManager> Weak = AsWeak();
	FGameThreadTasks::Post([Weak, Id]() {
		if (TSharedPtr<FHttpManager> Manager = Weak.Pin()) Manager->FinishCancelled(Id);
	});
}

void FHttpManager::Deliver(uint64 Id, std::string Bytes)
{
	const auto Found = InFlight.find(Id);
	if (Found == InFlight.end() || Found->second.bCancelled) return;
	// Told first, so the worker reads on while this batch is written.
	Worker.Consumed(Id, int64(Bytes.size()));
	FArchive* Stream = Found->second.Request->GetStream();
	if (!Stream) return;
	Stream->Serialize(Bytes.data(), int64(Bytes.size()));
	Worker.Recycle(Id, std::move(Bytes));
	// A failed write ends the download early, and the request then completes as not connected.
	if (Stream->IsError()) Cancel(Id);
}

void FHttpManager::Finish(uint64 Id, FHttpResponsePtr Response, bool bConnected)
{
	const auto Found = InFlight.find(Id);
	if (Found == InFlight.end() || Found->second.bCancelled) return;
	// This copy keeps the request alive once its entry is erased. Erasing comes first because the
	// handler may start another transfer, which changes the map.
	const TSharedRef<FCurlHttpRequest> Request = Found->second.Request;
	InFlight.erase(Found);
	Request->Complete(Response, bConnected);
}

void FHttpManager::FinishCancelled(uint64 Id)
{
	const auto Found = InFlight.find(Id);
	if (Found == InFlight.end()) return;
	const TSharedRef<FCurlHttpRequest> Request = Found->second.Request;
	InFlight.erase(Found);
	Request->Complete(nullptr, false);
}
