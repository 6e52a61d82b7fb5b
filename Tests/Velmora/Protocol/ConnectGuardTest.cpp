// Connect: its resets come first, then the guards on the address and the
// content id; a refusal opens no socket, and a replaced socket says nothing
// more once its handlers are cleared.

#include "ProtocolTestWorld.h"

#include "Core/HAL/FileManager.h"
#include "ExactText.h"
#include "Net/WebSocket.h"

// Spawn connects by itself, so the address and the receipt have to be in place before it; later
// tests change them and call Connect again on a live connection. Each test then sets the
// connection's public fields against what the test server recorded as upgrade, hello and closed. A
// refusal shows as a status text with bConnecting false, and no upgrade reaches the server. When a
// socket is replaced, the server sees it close with code 1000, while the connection logs nothing
// about it.
TEST_F(FProtocolTest, UnencryptedAddressesOffThisMachineAreRefusedWithoutASocket)
{
	const FString Port = FString::Printf(TEXT("%d"), int32(Server.Port()));
	const FString Refused[] = {
		TEXT("ws://localhost:9000/unreal"),
		TEXT("ws://127.0.0.1/x"),
		TEXT("ws://127.0.0.1:1@example.invalid/unreal"),
		// These would reach the test server if the guard let them through.
		TEXT("ws://localhost:") + Port + TEXT("/unreal"),
		TEXT("ws://127.0.0.1:") + Port + TEXT("@localhost:") + Port + TEXT("/unreal"),
		TEXT("ws://user@127.0.0.1:") + Port + TEXT("/unreal"),
		TEXT("ws://127.0.0.10:") + Port + TEXT("/unreal"),
		TEXT("ws://127.0.0.1:/unreal"),
		TEXT("ws://127.0.0.1:") + Port + TEXT("x/unreal"),
		TEXT("ws://[::1]:") + Port + TEXT("/unreal"),
		TEXT("http://127.0.0.1:") + Port + TEXT("/unreal"),
	};
	for (const FString& Address : Refused)
	{
		SCOPED_TRACE(Address.ToUtf8());
		SetEnv(TEXT("SKARVEL_WS_URL"), *Address);
		ASkarvelServerConnection* Connection = Spawn();
		EXPECT_TEXT_EQ(Connection->StatusText, FString(TEXT("Unverschlüsselte Verbindung nur lokal erlaubt")));
		EXPECT_FALSE(Connection->Socket);
		EXPECT_FALSE(Connection->bConnecting);
		EXPECT_TEXT_EQ(Connection->SessionToken, FromUtf8(Token)) << "the resets come before the guards";
		Connection->Destroy();
	}
	// The server's side of the same claim, for the whole table at once.
	EXPECT_TRUE(RecordedOf("upgrade").empty());
}

TEST_F(FProtocolTest, LocalAddressInAnyLetterCaseAndEncryptedAddressesGetASocket)
{
	// The scheme is recognised in any letter case, and the join below shows that the socket works
	// with it too.
	const FString Local = ServerAddress().Replace(TEXT("ws://"), TEXT("WS://"));
	SetEnv(TEXT("SKARVEL_WS_URL"), *Local);
	ASkarvelServerConnection* Connection = Spawn();
	EXPECT_TRUE(Connection->bConnecting);
	EXPECT_TEXT_EQ(Connection->StatusText, FString(TEXT("Verbindung zum Spielserver ...")));
	EXPECT_TRUE(Join(Connection));
	Connection->Destroy();

	// The test server speaks no TLS, so the attempt fails as a connection error.
	SetEnv(TEXT("SKARVEL_WS_URL"), *ServerAddress().Replace(TEXT("ws://"), TEXT("wss://")));
	Connection = Spawn();
	// The guard lets wss through; the failure comes later from the socket, so it has to be pumped
	// for.
	ASSERT_TRUE(Connection->Socket);
	EXPECT_TRUE(Connection->bConnecting);
	ASSERT_TRUE(PumpUntil([Connection] { return !Connection->bConnecting; }));
	EXPECT_TEXT_EQ(Connection->StatusText, FString(TEXT("Spielserver nicht erreichbar")));
	EXPECT_FALSE(Connection->bJoined);
	EXPECT_TRUE(Logged(TEXT("SKARVEL_CONNECTION_FAILED")));
}

TEST_F(FProtocolTest, ContentIdMustBeATextOfExactlySixtyFourCharacters)
{
	// One character on either side of the accepted 64.
	const std::string Digest63(63, 'a');
	const std::string Digest65(65, 'a');
	// After the two wrong lengths come a number instead of text, a digest under another file name,
	// an array in place of the files object, an array as root and JSON that breaks off. They share
	// one status text.
	const std::string Receipts[] = {
		R"({"files": {"game.json": {"sha256": ")" + Digest63 + R"("}}})",
		R"({"files": {"game.json": {"sha256": ")" + Digest65 + R"("}}})",
		R"({"files": {"game.json": {"sha256": 1234}}})",
		R"({"files": {"other.json": {"sha256": ")" + std::string(64, 'a') + R"("}}})",
		R"({"files": []})",
		R"(["not", "an", "object"])",
		"{\"files\": ",
	};
	for (const std::string& Receipt : Receipts)
	{
		SCOPED_TRACE(Receipt);
		WriteReceipt(Receipt);
		ASkarvelServerConnection* Connection = Spawn();
		EXPECT_TEXT_EQ(Connection->StatusText, FString(TEXT("Inhaltskennung fehlt")));
		EXPECT_FALSE(Connection->Socket);
		EXPECT_FALSE(Connection->bConnecting);
		Connection->Destroy();
	}
	IFileManager::Get().Delete(*(ContentFolder / TEXT("Raw/import-receipt.json")));
	ASkarvelServerConnection* Connection = Spawn();
	EXPECT_TEXT_EQ(Connection->StatusText, FString(TEXT("Inhaltskennung fehlt"))) << "no receipt at all";
	EXPECT_TRUE(RecordedOf("upgrade").empty());
}

TEST_F(FProtocolTest, ConnectStartsAFreshProtocolStateAndSilencesTheOldSocket)
{
	ASkarvelServerConnection* Connection = Spawn();
	ASSERT_TRUE(Join(Connection));
	ASSERT_TRUE(AwaitSnapshots(Connection, 2));
	// Raises CommandSeq, as the snapshots did for LastSeq, and LastEventSeq is set by hand below;
	// without values above 0 the resets would not show.
	Connection->Command(TEXT("potion"), MakeShared<FJsonObject>());
	Connection->LastEventSeq = 12;
	// Holding the old socket keeps its address from being reused, so the inequality below does
	// prove a new one.
	const TSharedPtr<IWebSocket> OldSocket = Connection->Socket;
	const FString AreaKey = Connection->AreaKey;

	Connection->Connect(FromUtf8(Token));
	EXPECT_FALSE(Connection->bJoined);
	EXPECT_TRUE(Connection->bConnecting);
	EXPECT_EQ(Connection->CommandSeq, 0);
	EXPECT_EQ(Connection->LastSeq, 0);
	EXPECT_EQ(Connection->LastExactSeq, 0.0);
	EXPECT_EQ(Connection->LastEventSeq, 0);
	EXPECT_NE(Connection->Socket, OldSocket);
	EXPECT_TRUE(Connection->State) << "state and area survive until the next snapshot";
	EXPECT_TEXT_EQ(Connection->AreaKey, AreaKey);

	ASSERT_TRUE(Join(Connection));
	ASSERT_TRUE(AwaitSnapshots(Connection, 1));
	EXPECT_FALSE(Logged(TEXT("SKARVEL_SOCKET_CLOSED"))) << "the old socket's close never reached the connection";
	// The server learns of the close asynchronously, so the test waits for its record. Code 1000
	// is the normal closure.
	ASSERT_TRUE(PumpUntil([this] { return !RecordedOf("closed").empty(); }));
	EXPECT_EQ(RecordedOf("closed")[0]["code"], 1000);
	// One hello for each of the two joins; the reconnect caused no extra one.
	EXPECT_EQ(RecordedOf("hello").size(), 2u);
}

TEST_F(FProtocolTest, ARefusedReconnectLeavesTheOldSocketClosedAndQuiet)
{
	ASkarvelServerConnection* Connection = Spawn();
	ASSERT_TRUE(Join(Connection));
	const TSharedPtr<IWebSocket> OldSocket = Connection->Socket;

	SetEnv(TEXT("SKARVEL_WS_URL"), TEXT("ws://localhost:9000/unreal"));
	Connection->Connect(FromUtf8(Token));
	EXPECT_TEXT_EQ(Connection->StatusText, FString(TEXT("Unverschlüsselte Verbindung nur lokal erlaubt")));
	// The refusal comes before a new socket is made, so the field still holds the old one, now
	// closing.
	EXPECT_EQ(Connection->Socket, OldSocket);
	EXPECT_FALSE(Connection->bJoined);
	ASSERT_TRUE(PumpUntil([this] { return !RecordedOf("closed").empty(); }));
	EXPECT_EQ(RecordedOf("closed")[0]["code"], 1000);
	EXPECT_FALSE(OldSocket->IsConnected());
	EXPECT_FALSE(Logged(TEXT("SKARVEL_SOCKET_CLOSED")));
	// Checked again after the close has gone through: a handler still attached would have replaced
	// the reason for the refusal with its own text.
	EXPECT_TEXT_EQ(Connection->StatusText, FString(TEXT("Unverschlüsselte Verbindung nur lokal erlaubt")));
}

TEST_F(FProtocolTest, ARefusedConnectDuringAnAttemptLeavesNoAttemptUnderWay)
{
	ASkarvelServerConnection* Connection = Spawn();
	// Nothing is pumped between Spawn and the second Connect, so the first attempt is still open
	// when it is replaced.
	ASSERT_TRUE(Connection->bConnecting);
	// Readable, but without a content id, so the second Connect is refused after its resets.
	WriteReceipt(R"({"files": {}})");
	Connection->Connect(FromUtf8(Token));
	EXPECT_TEXT_EQ(Connection->StatusText, FString(TEXT("Inhaltskennung fehlt")));
	EXPECT_FALSE(Connection->bConnecting) << "the replaced attempt can never report back";
	// With no attempt under way and no join, the player has to be offered the login form again; a
	// leftover bConnecting would suggest that something is still coming.
	EXPECT_TRUE(Connection->bLoginFormNeeded());
}
