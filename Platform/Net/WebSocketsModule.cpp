/*
 * Keeps a stack of modules, linked through Previous with the newest on top, and gives each one a
 * network that starts on first use and is dropped by Shutdown.
 */
#include "Net/WebSocketsModule.h"

#include "Core/CoreTypes.h"
#include "Net/Private/BeastWebSocket.h"
#include "Net/Private/WebSocketNetwork.h"

#include <openssl/ssl.h>

namespace
{
FWebSocketsModule* GWebSocketsModule = nullptr;
}

FWebSocketsModule& FWebSocketsModule::Get()
{
	check(GWebSocketsModule && "no FWebSocketsModule: the launcher, or the test, makes one");
	return *GWebSocketsModule;
}

// OpenSSL cleans itself up at exit, after every module has ended.
FWebSocketsModule::FWebSocketsModule() : Previous(GWebSocketsModule)
{
	OPENSSL_init_ssl(0, nullptr);
	GWebSocketsModule = this;
}

FWebSocketsModule::~FWebSocketsModule()
{
	check(GWebSocketsModule == this && "WebSocket modules end in reverse");
	// Must finish before the previous module becomes current again.
	Shutdown();
	GWebSocketsModule = Previous;
}

TSharedPtr<IWebSocket> FWebSocketsModule::CreateWebSocket(
	const FString& Url, const FString& Protocol, const TMap<FString, FString>& UpgradeHeaders)
{
	return MakeShared<FBeastWebSocket>(Url, Protocol, UpgradeHeaders);
}

void FWebSocketsModule::Shutdown()
{
	// Dropping the last reference runs the network's destructor, which joins its thread; a
	// reference held elsewhere would put that off.
	Running.Reset();
}

TSharedRef<FWebSocketNetwork> FWebSocketsModule::Network()
{
	if (!Running) Running = MakeShared<FWebSocketNetwork>();
	return Running.ToSharedRef();
}
