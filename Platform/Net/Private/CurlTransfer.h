#pragma once
// One libcurl easy transfer: built on the game thread from a request's
// settings, then run and completed by the worker thread. It reports through
// two sinks and never touches game-thread objects itself.

#include "Core/Array.h"
#include "Core/Function.h"
#include "Core/Map.h"
#include "Core/SharedPointer.h"
#include "Net/HttpResponse.h"

#include <curl/curl.h>

#include <string>

struct FCurlTransferSettings
{
	std::string Url;
	std::string Verb;
	TArray<std::string> HeaderLines;
	std::string Body;
	long TimeoutMs = 0;
	std::string CaFile;
	bool bStream = false;
	// For a body kept in memory.
	int64 MaxBodyBytes = 0;
};

class FCurlTransfer
{
public:
	// Called on the worker thread with each batch of a streamed body; the
	// buffer comes back through Recycle to be filled again.
	using FChunkSink = TFunction<void(std::string Bytes)>;
	// Called once on the worker thread; no response when the transfer failed.
	using FDoneSink = TFunction<void(FHttpResponsePtr Response, bool bConnected)>;

	// Null when libcurl refuses the URL (or it is not http or https).
	static TUniquePtr<FCurlTransfer> Create(
		uint64 Id, const FCurlTransferSettings& Settings, FChunkSink OnChunk, FDoneSink OnDone);
	~FCurlTransfer();
	FCurlTransfer(const FCurlTransfer&) = delete;
	FCurlTransfer& operator=(const FCurlTransfer&) = delete;

	uint64 GetId() const { return Id; }
	CURL* GetHandle() const { return Easy; }
	// The game thread took Bytes of the stream; resumes a transfer paused for it.
	void Consumed(int64 Bytes);
	// A written batch's buffer, to be filled again.
	void Recycle(std::string Spent);
	// Hands what the stream gathered so far to the chunk sink.
	void FlushStream();
	void Complete(CURLcode Result);

private:
	FCurlTransfer(uint64 Id, FChunkSink OnChunk, FDoneSink OnDone);
	bool Configure(const FCurlTransferSettings& Settings);
	size_t ReceiveBody(const char* Data, size_t Size);
	void ReceiveHeader(const char* Data, size_t Size);
	static size_t WriteCallback(char* Data, size_t Size, size_t Count, void* Self);
	static size_t HeaderCallback(char* Data, size_t Size, size_t Count, void* Self);

	uint64 Id;
	FChunkSink OnChunk;
	FDoneSink OnDone;
	CURL* Easy = nullptr;
	CURLU* Url = nullptr;
	curl_slist* Headers = nullptr;
	std::string Body;
	bool bStream = false;
	int64 MaxBodyBytes = 0;
	int64 StreamBytesInFlight = 0;
	bool bPaused = false;
	std::string Batch;
	TArray<std::string> SpareBatches;
	TArray<TPair<FString, FString>> ResponseHeaders;
	std::string ResponseBody;
};
