// End of play: the socket is closed without its handlers, the updater and
// the status file go, and so do the entity, loot and projectile actors,
// while area effects are left to their own life span.

#include "ConnectionTestWorld.h"
#include "ServerConnectionTestAccess.h"

#include "Net/WebSocket.h"
#include "SkarvelAreaEffectActor.h"
#include "SkarvelEntityActor.h"
#include "SkarvelLootActor.h"
#include "SkarvelProjectileActor.h"
#include "SkarvelUpdater.h"

namespace
{
// Reports its close at once, as a socket that closes quickly would.
class FRecordingSocket : public IWebSocket
{
public:
	// Zero stands for a socket that is still open; IsConnected is derived from it.
	int32 ClosedWith = 0;

	void Connect() override {}
	void Close(int32 Code, const FString& Reason) override
	{
		// The code is stored before the broadcast, so a handler that asks IsConnected already gets
		// false.
		ClosedWith = Code;
		// The broadcast happens inside Close. A handler still bound at that moment would run in
		// the middle of the connection's end of play.
		Closed.Broadcast(Code, Reason, true);
	}
	bool IsConnected() const override { return ClosedWith == 0; }
	void Send(const FString& /*Data*/) override {}
	void SetTextMessageMemoryLimit(int64 /*MaxBytes*/) override {}
	FWebSocketConnectedEvent& OnConnected() override { return Connected; }
	FWebSocketConnectionErrorEvent& OnConnectionError() override { return ConnectionError; }
	FWebSocketClosedEvent& OnClosed() override { return Closed; }
	FWebSocketMessageEvent& OnMessage() override { return Message; }

private:
	FWebSocketConnectedEvent Connected;
	FWebSocketConnectionErrorEvent ConnectionError;
	FWebSocketClosedEvent Closed;
	FWebSocketMessageEvent Message;
};
} // namespace

TEST_F(FConnectionTest, EndPlayClosesTheSocketAfterClearingItsHandlers)
{
	ASkarvelServerConnection* Connection = Spawn();
	// The test keeps its own reference, so the close code can be read after the connection has let
	// go of the socket.
	const TSharedPtr<FRecordingSocket> Socket = MakeShared<FRecordingSocket>();
	bool bHandlerRan = false;
	Socket->OnClosed().AddLambda([&bHandlerRan](int32, const FString&, bool) { bHandlerRan = true; });
	Connection->Socket = Socket;

	Connection->Destroy();
	EXPECT_EQ(Socket->ClosedWith, 1000);
	EXPECT_FALSE(bHandlerRan);
	EXPECT_FALSE(Connection->Socket);
}

TEST_F(FConnectionTest, EndPlayReleasesTheUpdaterAndRemovesTheStatusFile)
{
	RunFromBundle();
	ASkarvelServerConnection* Connection = Spawn();
	ASSERT_TRUE(Connection->Updater);
	// A weak pointer does not keep the updater alive, so a failed Pin later proves that the last
	// owner released it.
	const TWeakPtr<FSkarvelUpdater> Updater = Connection->Updater;
	// The first frame writes the status file; without it there would be nothing to remove.
	Frame();
	ASSERT_TRUE(FileExists(StatusFile()));

	// Here the end of play comes from tearing down the whole world and not from destroying the
	// actor. The pointer is cleared because it no longer refers to a live world.
	World->DestroyWorld();
	World = nullptr;
	EXPECT_FALSE(Updater.Pin());
	EXPECT_FALSE(FileExists(StatusFile()));
}

TEST_F(FConnectionTest, EndPlayDestroysTheMirroredActorsButLeavesAreaEffects)
{
	ASkarvelServerConnection* Connection = Spawn();
	ASkarvelEntityActor* Enemy = World->SpawnActor<ASkarvelEntityActor>();
	ASkarvelLootActor* Loot = World->SpawnActor<ASkarvelLootActor>();
	ASkarvelProjectileActor* Projectile = World->SpawnActor<ASkarvelProjectileActor>();
	ASkarvelAreaEffectActor* Area = World->SpawnActor<ASkarvelAreaEffectActor>();
	FSkarvelServerConnectionTestAccess::Entities(*Connection).Add(TEXT("enemies:17"), Enemy);
	// An entry without an actor must not stop the clean-up of the others.
	FSkarvelServerConnectionTestAccess::Entities(*Connection).Add(TEXT("enemies:18"), nullptr);
	FSkarvelServerConnectionTestAccess::LootDrops(*Connection).Add(TEXT("uid-1"), Loot);
	Connection->Projectiles.Add(Projectile);
	Connection->AreaEffects.Add(Area);

	Connection->Destroy();
	EXPECT_FALSE(IsValid(Enemy));
	EXPECT_FALSE(IsValid(Loot));
	EXPECT_FALSE(IsValid(Projectile));
	// Being listed in AreaEffects does not get the actor destroyed, unlike the three lists beside
	// it.
	EXPECT_TRUE(IsValid(Area));
	EXPECT_TRUE(FSkarvelServerConnectionTestAccess::Entities(*Connection).IsEmpty());
	EXPECT_TRUE(FSkarvelServerConnectionTestAccess::LootDrops(*Connection).IsEmpty());
	EXPECT_TRUE(Connection->Projectiles.IsEmpty());
}
