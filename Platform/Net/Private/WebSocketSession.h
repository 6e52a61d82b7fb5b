#pragma once
// One WebSocket connection as the network thread runs it: resolve, connect,
// TLS, upgrade, then read and write until it ends. Every method runs on the
// network thread; the session reports through Emit, which must not touch
// game-thread objects, and calls Ended once when it is over.

#include "Core/CoreTypes.h"
#include "Core/String.h"
#include "Net/Private/WebSocketUrl.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace boost::asio
{
class io_context;
}

struct FWebSocketEvent
{
	enum class EKind : uint8
	{
		Connected,
		ConnectionError,
		Closed,
		Message,
	};
	EKind Kind = EKind::Connected;
	// The error text, the close reason or the message.
	FString Text;
	int32 Code = 0;
	bool bClean = false;
	// A message holds its share of the backlog until the event is gone.
	std::shared_ptr<const void> Ticket;
};

// Messages read but not yet taken by the game thread. The network thread adds
// to it and stops reading while it is full; the game thread gives a message's
// share back by dropping its ticket, so a flood or a stalled frame waits in
// the server's socket instead of in memory.
class FWebSocketBacklog : public std::enable_shared_from_this<FWebSocketBacklog>
{
public:
	static constexpr int64 MaxBytes = 4 * 1024 * 1024;
	static constexpr int32 MaxMessages = 256;

	std::shared_ptr<const void> Hold(int64 Bytes);
	bool IsFull() const { return Bytes.load() > MaxBytes || Messages.load() >= MaxMessages; }

private:
	std::atomic<int64> Bytes{0};
	std::atomic<int32> Messages{0};
};

struct FWebSocketSessionSettings
{
	FWebSocketUrl Url;
	std::string Protocol;
	std::vector<std::pair<std::string, std::string>> Headers;
	int64 MaxMessageBytes = 0;
	std::string CaFile;
};

class FWebSocketSession : public std::enable_shared_from_this<FWebSocketSession>
{
public:
	using FEmit = std::function<void(FWebSocketEvent Event)>;
	using FEnded = std::function<void()>;

	static std::shared_ptr<FWebSocketSession> Create(
		boost::asio::io_context& Context, FWebSocketSessionSettings Settings, FEmit Emit, FEnded Ended);
	virtual ~FWebSocketSession() = default;

	virtual void Start() = 0;
	virtual void Send(std::string Text) = 0;
	// The closing handshake once open; before that it abandons the attempt.
	virtual void Close(int32 Code, std::string Reason) = 0;
	virtual void SetMessageLimit(int64 MaxBytes) = 0;
	// Drops the connection at once, without a closing handshake.
	virtual void Abort() = 0;
	// For the module's shutdown: an open connection closes with 1001, one
	// still connecting is abandoned, one already closing goes on.
	virtual void GoAway() = 0;
};
