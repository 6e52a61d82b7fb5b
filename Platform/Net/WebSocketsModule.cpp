#include "Net/WebSocketsModule.h"

#include "Net/Private/BeastWebSocket.h"
#include "Net/Private/WebSocketNetwork.h"

#include <openssl/ssl.h>

FWebSocketsModule& FWebSocketsModule::Get()
{
	static FWebSocketsModule Module;
	return Module;
}

// OpenSSL is set up before the module's own exit handler is registered, so at
// exit the network thread is joined while OpenSSL still works.
FWebSocketsModule::FWebSocketsModule()
{
	OPENSSL_init_ssl(0, nullptr);
}

FWebSocketsModule::~FWebSocketsModule()
{
	Shutdown();
}

TSharedPtr<IWebSocket> FWebSocketsModule::CreateWebSocket(
	const FString& Url, const FString& Protocol, const TMap<FString, FString>& UpgradeHeaders)
{
	return MakeShared<FBeastWebSocket>(Url, Protocol, UpgradeHeaders);
}

void FWebSocketsModule::Shutdown()
{
	Running.Reset();
}

TSharedRef<FWebSocketNetwork> FWebSocketsModule::Network()
{
	if (!Running) Running = MakeShared<FWebSocketNetwork>();
	return Running.ToSharedRef();
}
