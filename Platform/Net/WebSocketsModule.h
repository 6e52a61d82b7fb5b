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
	// The module the program made (the launcher, or a test for itself); a
	// fatal check when there is none.
	static FWebSocketsModule& Get();

	// Sets OpenSSL up and becomes the module Get returns until it ends; then
	// the one made before it (if any) is back, so a run or a test can make its
	// own inside a program's. Modules end in reverse.
	FWebSocketsModule();
	// Shuts down.
	~FWebSocketsModule();
	FWebSocketsModule(const FWebSocketsModule&) = delete;
	FWebSocketsModule& operator=(const FWebSocketsModule&) = delete;

	// Protocol is the requested sub-protocol (none when empty); the upgrade
	// headers go into the opening handshake.
	TSharedPtr<IWebSocket> CreateWebSocket(const FString& Url, const FString& Protocol = FString(),
		const TMap<FString, FString>& UpgradeHeaders = TMap<FString, FString>());
	// Closes every open connection with 1001, gives the closing handshakes up
	// to a second, drops the rest and joins the network thread; no event of an
	// earlier socket is delivered afterwards. The next Connect starts a new
	// thread. Also run when the module ends.
	void Shutdown();

private:
	friend class FBeastWebSocket;

	TSharedRef<FWebSocketNetwork> Network();

	FWebSocketsModule* Previous = nullptr;
	TSharedPtr<FWebSocketNetwork> Running;
};
