#pragma once
// The WebSocket as callers see it. Its state follows the events as the game
// thread receives them; each connect attempt has its own number, so a late
// event of an earlier attempt is never taken for the current one.

#include "Core/Map.h"
#include "Net/WebSocket.h"

#include "Core/SharedPointer.h"

class FWebSocketNetwork;
struct FWebSocketEvent;

class FBeastWebSocket final : public IWebSocket, public TSharedFromThis<FBeastWebSocket>
{
public:
	FBeastWebSocket(const FString& Url, const FString& Protocol, const TMap<FString, FString>& UpgradeHeaders);
	// Closes with 1000; the network thread finishes the handshake on its own.
	~FBeastWebSocket() override;

	void Connect() override;
	void Close(int32 Code, const FString& Reason) override;
	bool IsConnected() const override { return IsAttempting() && bConnected && !bCloseRequested; }
	void Send(const FString& Data) override;
	void SetTextMessageMemoryLimit(int64 MaxBytes) override;

	FWebSocketConnectedEvent& OnConnected() override { return ConnectedEvent; }
	FWebSocketConnectionErrorEvent& OnConnectionError() override { return ConnectionErrorEvent; }
	FWebSocketClosedEvent& OnClosed() override { return ClosedEvent; }
	FWebSocketMessageEvent& OnMessage() override { return MessageEvent; }

private:
	// Posts an event of this attempt to the game thread, holding the socket weakly.
	static void Post(const TWeakPtr<FBeastWebSocket>& Socket, uint64 Attempt, FWebSocketEvent Event);
	void Handle(uint64 EventAttempt, const FWebSocketEvent& Event);
	void EndAttempt();
	// An attempt the module's shutdown cut off is over, though it never reported.
	bool IsAttempting() const { return bAttempting && Network.IsValid(); }

	FString Url;
	FString Protocol;
	TMap<FString, FString> UpgradeHeaders;
	int64 MaxMessageBytes = 16 * 1024 * 1024;

	FWebSocketConnectedEvent ConnectedEvent;
	FWebSocketConnectionErrorEvent ConnectionErrorEvent;
	FWebSocketClosedEvent ClosedEvent;
	FWebSocketMessageEvent MessageEvent;

	TWeakPtr<FWebSocketNetwork> Network;
	uint64 Attempt = 0;
	uint64 SessionId = 0;
	bool bAttempting = false;
	bool bConnected = false;
	bool bCloseRequested = false;
};
