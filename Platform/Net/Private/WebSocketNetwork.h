#pragma once
// The one network thread of the WebSockets module and the sessions it runs.
// Callers on any thread name a session by its id; the work is posted to the
// thread, so a session is only ever touched there.

#include "Net/Private/WebSocketSession.h"

#include <atomic>
#include <memory>
#include <thread>
#include <unordered_map>

class FWebSocketNetwork
{
public:
	FWebSocketNetwork();
	~FWebSocketNetwork();
	FWebSocketNetwork(const FWebSocketNetwork&) = delete;
	FWebSocketNetwork& operator=(const FWebSocketNetwork&) = delete;

	// Starts a session; its events go to Emit on the network thread.
	uint64 Open(FWebSocketSessionSettings Settings, FWebSocketSession::FEmit Emit);
	void Send(uint64 Id, std::string Text);
	void Close(uint64 Id, int32 Code, std::string Reason);
	void SetMessageLimit(uint64 Id, int64 MaxBytes);

private:
	template <typename FunctionType>
	void WithSession(uint64 Id, FunctionType&& Function);

	// The I/O context and what keeps it running (Boost stays out of this header).
	struct FContext;
	std::unique_ptr<FContext> Io;
	// Network thread only.
	std::unordered_map<uint64, std::shared_ptr<FWebSocketSession>> Sessions;
	bool bShuttingDown = false;
	std::atomic<uint64> LastId{0};
	std::thread Thread;
};
