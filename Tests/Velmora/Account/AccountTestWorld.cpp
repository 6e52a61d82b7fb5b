#include "AccountTestWorld.h"

#include "NetTestWait.h"

#include "Core/Misc/Paths.h"
#include "Net/HttpModule.h"

#include <sys/stat.h>

namespace
{
// Refused by the connection before any socket is made.
const TCHAR* const RefusedGameUrl = TEXT("ws://example.invalid/unreal");
} // namespace

void FAccountTest::SetUp()
{
	FConnectionTest::SetUp();
	FPaths::SetProjectContentDir(FString(VELMORA_CONTENT_DIR));
	SetEnv(TEXT("SKARVEL_WS_URL"), RefusedGameUrl);
	// The connection's requests only, not the test's own calls to the server.
	FHttpModule::Get().SetStartObserver([this](const TSharedRef<IHttpRequest>& Request) {
		if (Request->GetHeader(TestCallHeader).IsEmpty()) Requests.Add(Request);
	});
}

void FAccountTest::TearDown()
{
	FHttpModule::Get().SetStartObserver(nullptr);
	Requests.Empty();
	FConnectionTest::TearDown();
}

void FAccountTest::UseApi(const FString& Origin)
{
	SetEnv(TEXT("SKARVEL_API_URL"), *Origin);
}

void FAccountTest::UseServer(const FAccountServer& Server)
{
	UseApi(Server.Origin());
	SetEnv(TEXT("SKARVEL_WS_URL"), *Server.GameUrl());
}

ASkarvelServerConnection* FAccountTest::SignedIn()
{
	ASkarvelServerConnection* Connection = Spawn();
	Connection->Login(TEXT("vera"), TEXT("geheim"), true);
	EXPECT_TRUE(Pump([Connection] { return !Connection->bBusy; }));
	EXPECT_FALSE(Connection->SessionToken.IsEmpty());
	return Connection;
}

bool FAccountTest::Pump(const TFunction<bool()>& Done)
{
	return PumpUntil(Done, std::chrono::seconds(10));
}

bool FAccountTest::AllAnswered() const
{
	for (const FHttpRequestPtr& Request : Requests)
	{
		if (Request.GetSharedReferenceCount() > 1)
		{
			return false;
		}
	}
	return true;
}

bool FAccountTest::AllWiped() const
{
	for (const FHttpRequestPtr& Request : Requests)
	{
		if (!Request->GetContentAsString().IsEmpty() || !Request->GetHeader(TEXT("Authorization")).IsEmpty())
		{
			return false;
		}
	}
	return true;
}

TSharedPtr<FJsonObject> FAccountTest::SavedProfile() const
{
	return ParseJsonObject(ReadText(ProfileFile()));
}

uint32 FAccountTest::ProfileMode() const
{
	struct stat Info
	{
	};
	return stat(ProfileFile().ToUtf8().c_str(), &Info) == 0 ? uint32(Info.st_mode & 0777) : 0;
}
