/*
 * Starts the test server for the account tests and drives it over HTTP through the engine's own
 * HTTP module. Start must come first, since it decides between TLS and plain text and the
 * addresses are built from that choice. Registration, scenarios, token expiry and the recording
 * all go through Call, which waits for the reply by pumping and gives an empty reply on failure.
 * The recording is read as JSON objects and, for plain HTTP requests, turned into records that
 * tests can search by header.
 */
#include "AccountServer.h"

#include "NetTestWait.h"

#include "Json/JsonReader.h"
#include "Json/JsonSerializer.h"
#include "Json/JsonWriter.h"
#include "Net/HttpModule.h"

FString FRecordedRequest::Header(const FString& Name) const
{
	// HTTP header names ignore letter case. The first match wins, and a missing header gives the
	// same empty string as one without a value.
	for (const TPair<FString, FString>& Entry : Headers)
	{
		if (Entry.Key.Equals(Name, ESearchCase::IgnoreCase))
		{
			return Entry.Value;
		}
	}
	return FString();
}

bool FAccountServer::Start(const std::string& CertificateFile, const std::string& KeyFile)
{
	// The certificate alone decides; KeyFile is ignored when it is empty. Origin and GameUrl read
	// this flag later to choose the scheme.
	bTls = !CertificateFile.empty();
	std::vector<std::string> Arguments = {"--tick-ms", "50"};
	if (bTls)
	{
		Arguments.insert(Arguments.end(), {"--tls-cert", CertificateFile, "--tls-key", KeyFile});
	}
	return Process.Start(Arguments);
}

FString FAccountServer::Origin() const
{
	return FString(Process.Url(bTls ? "https" : "http", ""));
}

FString FAccountServer::GameUrl() const
{
	return FString(Process.Url(bTls ? "wss" : "ws", "/unreal"));
}

FApiReply FAccountServer::Call(const FString& Verb, const FString& Path, const FString& Body, const FString& Token) const
{
	const TSharedRef<IHttpRequest> Request = FHttpModule::Get().CreateRequest();
	Request->SetURL(Origin() + Path);
	Request->SetVerb(Verb);
	Request->SetHeader(TEXT("Content-Type"), TEXT("application/json"));
	Request->SetHeader(TestCallHeader, TEXT("1"));
	if (!Token.IsEmpty())
	{
		Request->SetHeader(TEXT("Authorization"), TEXT("Bearer ") + Token);
	}
	Request->SetContentAsString(Body);
	Request->SetTimeout(10);
	// Reply and flag are shared with the callback, which may still run after the wait below has
	// given up. It then writes to live objects and not to locals of a call that has returned.
	const TSharedRef<FApiReply> Reply = MakeShared<FApiReply>();
	const TSharedRef<bool> bDone = MakeShared<bool>(false);
	Request->OnProcessRequestComplete().BindLambda([Reply, bDone](FHttpRequestPtr, FHttpResponsePtr Response, bool bConnected) {
		*bDone = true;
		if (Response && bConnected)
		{
			Reply->Code = Response->GetResponseCode();
			Reply->Body = ParseJsonObject(Response->GetContentAsString());
		}
	});
	// The request completes while PumpUntil runs, so the wait must pump and not just sleep. If the
	// request can't start or the wait runs out, the caller gets a default reply, which fails the
	// checks for code 200.
	if (!Request->ProcessRequest() || !PumpUntil([&]() { return *bDone; }))
	{
		return FApiReply();
	}
	return *Reply;
}

FString FAccountServer::Register(const FString& Name, const FString& Password) const
{
	const TSharedPtr<FJsonObject> Credentials = MakeShared<FJsonObject>();
	Credentials->SetStringField(TEXT("username"), Name);
	Credentials->SetStringField(TEXT("password"), Password);
	const FApiReply Reply = Call(TEXT("POST"), TEXT("/api/register"), PrettyJsonText(Credentials));
	// An empty string stands for every failure: no reply, a status other than 200, or a body that
	// is no JSON object.
	return Reply.Code == 200 && Reply.Body ? Reply.Body->GetStringField(TEXT("token")) : FString();
}

bool FAccountServer::SetScenario(const FString& Json) const
{
	return Call(TEXT("POST"), TEXT("/test/scenario"), Json).Code == 200;
}

void FAccountServer::ExpireAllTokens() const
{
	// The body names no token, and that is what makes the server expire all of them.
	Call(TEXT("POST"), TEXT("/test/expire"), TEXT("{}"));
}

void FAccountServer::ResetRecording() const
{
	Call(TEXT("POST"), TEXT("/test/reset"), TEXT("{}"));
}

TArray<TSharedPtr<FJsonObject>> FAccountServer::RecordedEntries() const
{
	TArray<TSharedPtr<FJsonObject>> Entries;
	const FApiReply Reply = Call(TEXT("GET"), TEXT("/test/recorded"));
	// A failed call and an empty recording both give an empty list, so a test that expects no
	// entries can't tell them apart.
	if (!Reply.Body)
	{
		return Entries;
	}
	for (const TSharedPtr<FJsonValue>& Value : Reply.Body->GetArrayField(TEXT("recorded")))
	{
		TSharedPtr<FJsonObject> Entry;
		if (Value && Value->TryGetObject(Entry))
		{
			Entries.Add(Entry);
		}
	}
	return Entries;
}

TArray<FRecordedRequest> FAccountServer::Recorded() const
{
	TArray<FRecordedRequest> Requests;
	for (const TSharedPtr<FJsonObject>& Entry : RecordedEntries())
	{
		// Upgrades, hellos and commands share the recording but lack the HTTP fields read below,
		// so they are passed over.
		if (!Entry->GetStringField(TEXT("what")).Equals(TEXT("http")))
		{
			continue;
		}
		FRecordedRequest Request{Entry->GetStringField(TEXT("method")), Entry->GetStringField(TEXT("target")),
			Entry->GetStringField(TEXT("body")), {}};
		for (const TSharedPtr<FJsonValue>& Header : Entry->GetArrayField(TEXT("headers")))
		{
			TArray<TSharedPtr<FJsonValue>> Pair;
			// Headers come as [name, value] pairs, which keeps their order and any repeated names.
			// The size is checked before both elements are read.
			if (Header && Header->TryGetArray(Pair) && Pair.Num() == 2)
			{
				Request.Headers.Add({Pair[0]->AsString(), Pair[1]->AsString()});
			}
		}
		Requests.Add(Request);
	}
	return Requests;
}

FString PrettyJsonText(const TSharedPtr<FJsonObject>& Object)
{
	FString Text;
	// The default writer is the engine's pretty-printing one, so the text has line breaks and
	// tabs.
	FJsonSerializer::Serialize(Object, TJsonWriterFactory<>::Create(&Text));
	return Text;
}

TSharedPtr<FJsonObject> ParseJsonObject(const FString& Text)
{
	TSharedPtr<FJsonObject> Object;
	// Null for text that doesn't parse and for JSON whose top level is not an object, such as an
	// array.
	return FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Text), Object) ? Object : nullptr;
}
