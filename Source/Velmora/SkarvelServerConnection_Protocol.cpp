// The game protocol on the WebSocket: connecting, reading the server's
// messages, and sending numbered commands.

#include "SkarvelServerConnection.h"

#include "Core/HAL/PlatformMisc.h"
#include "Core/HAL/PlatformTime.h"
#include "Json/JsonSerializer.h"
#include "Json/JsonWriter.h"
#include "Net/WebSocket.h"

void ASkarvelServerConnection::Connect(const FString& Token)
{
	CloseSocket();
	SessionToken = Token;
	bJoined = false;
	LastEventSeq = 0;
	CommandSeq = 0;
	LastSeq = 0;
	// No socket is opened yet: the connection keeps waiting for the server.
}

void ASkarvelServerConnection::Receive(const FString& /*Text*/)
{
	// Nothing is read from the server yet.
}

void ASkarvelServerConnection::Command(const FString& Kind, const TSharedPtr<FJsonObject>& Data)
{
	if (!bJoined)
	{
		return;
	}
	if (bNetworkProbe && ApiUrl.StartsWith(TEXT("http://127.0.0.1:"), ESearchCase::IgnoreCase) &&
		FPlatformMisc::GetEnvironmentVariable(TEXT("SKARVEL_LOOT_PROBE")).Equals(TEXT("1")))
	{
		UE_LOG(LogTemp, Display, TEXT("SKARVEL_LOOT_COMMAND kind=%s"), SafeLogText(Kind));
	}
	const TSharedPtr<FJsonObject> Message = MakeShared<FJsonObject>();
	Message->SetStringField(TEXT("type"), TEXT("command"));
	Message->SetNumberField(TEXT("seq"), double(++CommandSeq));
	Message->SetStringField(TEXT("kind"), Kind);
	Message->SetObjectField(TEXT("data"), Data);
	// Timed also when the send below drops the message.
	CommandSentAt = FPlatformTime::Seconds();
	Send(Message);
}

void ASkarvelServerConnection::Send(const TSharedPtr<FJsonObject>& Message)
{
	if (!Socket || !Socket->IsConnected())
	{
		return;
	}
	FString Text;
	if (FJsonSerializer::Serialize(Message, TJsonWriterFactory<>::Create(&Text)))
	{
		Socket->Send(Text);
	}
}

void ASkarvelServerConnection::CloseSocket()
{
	if (!Socket)
	{
		return;
	}
	// Cleared first, so no late event of this socket reaches the connection.
	Socket->OnConnected().Clear();
	Socket->OnMessage().Clear();
	Socket->OnConnectionError().Clear();
	Socket->OnClosed().Clear();
	Socket->Close(1000, FString());
}
