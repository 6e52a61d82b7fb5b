#pragma once
// Stand-in for the engine's WebSocket interface. Called on the game thread;
// every event arrives there too, through handler lists that may be cleared at
// any time: nothing is delivered after clearing, nor once the socket is gone.

#include "Core/Delegate.h"
#include "Core/String.h"

using FWebSocketConnectedEvent = TMulticastDelegate<void()>;
using FWebSocketConnectionErrorEvent = TMulticastDelegate<void(const FString& /*Error*/)>;
using FWebSocketClosedEvent = TMulticastDelegate<void(int32 /*StatusCode*/, const FString& /*Reason*/, bool /*bWasClean*/)>;
using FWebSocketMessageEvent = TMulticastDelegate<void(const FString& /*Message*/)>;

class IWebSocket
{
public:
	virtual ~IWebSocket() = default;

	// One attempt ends in exactly one of: connection error (never connected)
	// or closed. Ignored while an attempt is under way.
	virtual void Connect() = 0;
	// Starts the closing handshake; while still connecting it abandons the
	// attempt, which then reports a connection error.
	virtual void Close(int32 Code = 1000, const FString& Reason = FString()) = 0;
	// True from the connected event until Close or the closed event.
	virtual bool IsConnected() const = 0;
	// One UTF-8 text frame; dropped unless connected.
	virtual void Send(const FString& Data) = 0;
	// Largest text message delivered, in bytes of its UTF-8 payload (16 MiB
	// unless set). A larger one is read and dropped; the connection stays up.
	virtual void SetTextMessageMemoryLimit(int64 MaxBytes) = 0;

	virtual FWebSocketConnectedEvent& OnConnected() = 0;
	virtual FWebSocketConnectionErrorEvent& OnConnectionError() = 0;
	// Code and reason of the server's close frame (1005 when it had no code);
	// 1006 and not clean when the link broke without one.
	virtual FWebSocketClosedEvent& OnClosed() = 0;
	// Text messages only; binary ones are dropped.
	virtual FWebSocketMessageEvent& OnMessage() = 0;
};
