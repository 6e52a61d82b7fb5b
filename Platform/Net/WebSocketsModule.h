#pragma once
// Stand-in for the engine's WebSockets module: creates ws:// and wss://
// client sockets served by one Boost.Beast network thread. wss:// verifies
// the certificate and the host name (default paths plus SSL_CERT_FILE).

#include "Core/Map.h"
#include "Core/SharedPointer.h"
#include "Core/String.h"
#include "Net/WebSocket.h"

class FWebSocketNetwork;

class FWebSocketsModule
{
public:
	static FWebSocketsModule& Get();

	// Protocol is the requested sub-protocol (none when empty); the upgrade
	// headers go into the opening handshake.
	TSharedPtr<IWebSocket> CreateWebSocket(const FString& Url, const FString& Protocol = FString(),
		const TMap<FString, FString>& UpgradeHeaders = TMap<FString, FString>());
	// Closes every open connection with 1001, gives the closing handshakes up
	// to a second, drops the rest and joins the network thread; no event of an
	// earlier socket is delivered afterwards. The next Connect starts a new
	// thread. Also run at program exit.
	void Shutdown();

	~FWebSocketsModule();
	FWebSocketsModule(const FWebSocketsModule&) = delete;
	FWebSocketsModule& operator=(const FWebSocketsModule&) = delete;

private:
	friend class FBeastWebSocket;

	FWebSocketsModule();
	TSharedRef<FWebSocketNetwork> Network();

	TSharedPtr<FWebSocketNetwork> Running;
};
