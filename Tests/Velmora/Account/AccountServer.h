#pragma once
// The local game server for the account tests: a child process on a free
// port, plain or with TLS, with short-hands for its API and its control
// endpoint. The calls go through the platform's HTTP client and pump the
// game-thread queue of the calling thread until their reply.
//
// The recorded requests hold passwords and tokens as they were sent: tests
// compare them, and never print them.

#include "ServerProcess.h"

#include "Core/CoreMinimal.h"
#include "Json/JsonObject.h"

#include <string>
#include <vector>

// Marks the test's own calls, so the watch on the connection's requests skips them.
inline const TCHAR* const TestCallHeader = TEXT("X-Velmora-Test-Call");

struct FApiReply
{
	// 0 when the transfer failed.
	int32 Code = 0;
	// Null unless the body is a JSON object.
	TSharedPtr<FJsonObject> Body;
};

struct FRecordedRequest
{
	FString Method;
	FString Target;
	FString Body;
	TArray<TPair<FString, FString>> Headers;

	// The first header of that name, ignoring case; empty when absent.
	FString Header(const FString& Name) const;
};

class FAccountServer
{
public:
	// With a certificate and key, the port speaks HTTPS and WSS only.
	bool Start(const std::string& CertificateFile = {}, const std::string& KeyFile = {});

	// "http://127.0.0.1:PORT" or "https://...", without a final slash.
	FString Origin() const;
	// The game socket's address, "ws://127.0.0.1:PORT/unreal" or "wss://...".
	FString GameUrl() const;

	FApiReply Call(
		const FString& Verb, const FString& Path, const FString& Body = FString(), const FString& Token = FString()) const;
	// A new account's token; empty when the server refused it.
	FString Register(const FString& Name, const FString& Password) const;
	// {"name": ..., parameters} as JSON text; false when the server refused it.
	bool SetScenario(const FString& Json) const;
	void ExpireAllTokens() const;
	void ResetRecording() const;
	// Everything received, in arrival order ({"what": "http" | "hello" | ...}).
	TArray<TSharedPtr<FJsonObject>> RecordedEntries() const;
	// Only the API requests.
	TArray<FRecordedRequest> Recorded() const;

private:
	FServerProcess Process;
	bool bTls = false;
};

// The text of a JSON object written by the pretty writer, as the client sends it.
FString PrettyJsonText(const TSharedPtr<FJsonObject>& Object);
// Null unless the text is one JSON object.
TSharedPtr<FJsonObject> ParseJsonObject(const FString& Text);
