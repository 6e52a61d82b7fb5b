// A test program that links this file finds the HTTP and WebSocket modules
// made before its first test, as the launcher makes them for the client, and
// ended after its last, in reverse.

#include "Core/SharedPointer.h"
#include "Net/HttpModule.h"
#include "Net/WebSocketsModule.h"

#include <gtest/gtest.h>

namespace
{
class FNetModulesEnvironment : public testing::Environment
{
public:
	void SetUp() override
	{
		WebSockets = MakeUnique<FWebSocketsModule>();
		Http = MakeUnique<FHttpModule>();
	}
	void TearDown() override
	{
		Http.reset();
		WebSockets.reset();
	}

private:
	TUniquePtr<FWebSocketsModule> WebSockets;
	TUniquePtr<FHttpModule> Http;
};

[[maybe_unused]] testing::Environment* const Registered = testing::AddGlobalTestEnvironment(new FNetModulesEnvironment);
} // namespace
