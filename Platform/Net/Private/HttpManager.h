#pragma once
// The game-thread side of the HTTP module: keeps every started request alive
// until its one completion, feeds streamed bodies into their archives and
// owns the worker. Worker reports come back as game-thread tasks that hold
// the manager weakly, so none runs after shutdown.

#include "Core/SharedPointer.h"
#include "Net/HttpResponse.h"
#include "Net/Private/CurlTransfer.h"
#include "Net/Private/CurlWorker.h"

#include <string>
#include <unordered_map>

class FCurlHttpRequest;

class FHttpManager : public TSharedFromThis<FHttpManager>
{
public:
	FHttpManager() = default;

	// The transfer's id, or 0 when libcurl refuses the settings.
	uint64 Start(const TSharedRef<FCurlHttpRequest>& Request, const FCurlTransferSettings& Settings);
	void Cancel(uint64 Id);

private:
	struct FInFlight
	{
		TSharedRef<FCurlHttpRequest> Request;
		bool bCancelled = false;
	};

	void Deliver(uint64 Id, std::string Bytes);
	void Finish(uint64 Id, FHttpResponsePtr Response, bool bConnected);
	void FinishCancelled(uint64 Id);

	std::unordered_map<uint64, FInFlight> InFlight;
	uint64 LastId = 0;
	// Last, so the thread is joined before anything else goes.
	FCurlWorker Worker;
};
