#pragma once
// The connection world of the account tests, against the game's local server
// or a canned one: the repository's content (so that a connect finds its
// content id), no trusted certificates unless a test names them, a game
// address the connection refuses unless a test points it at a server, and
// every request the connection starts kept past its reply, to look at it.

#include "../Connection/ConnectionTestWorld.h"
#include "AccountServer.h"

#include "Core/Log.h"
#include "Net/HttpRequest.h"

class FAccountTest : public FConnectionTest
{
protected:
	void SetUp() override;
	void TearDown() override;

	// The API at this origin; the game socket at the server when given.
	void UseApi(const FString& Origin);
	void UseServer(const FAccountServer& Server);

	// A connection that registered "vera" and so holds a session token and an origin.
	ASkarvelServerConnection* SignedIn();

	// Pumps the game thread as the frame would, until the condition holds.
	static bool Pump(const TFunction<bool()>& Done);
	// Every request the connection started has completed (only the test still holds it).
	bool AllAnswered() const;
	// No request still carries a body (the password, the proposal) or a bearer token.
	bool AllWiped() const;

	FString ProfileFile() const { return Folder / TEXT("profile_online_1.json"); }
	// Null unless the file holds one JSON object.
	TSharedPtr<FJsonObject> SavedProfile() const;
	// Permission bits of the profile file; 0 when there is none.
	uint32 ProfileMode() const;
	// Whether any captured log line holds the text (for secrets: never printed).
	bool Logged(const FString& Text) const { return Log.Contains(Text); }

	TArray<FHttpRequestPtr> Requests;
	FLogCapture Log;
};

// The connection ran Connect: it resets the command count, which the tests
// set beforehand.
constexpr int64 CommandSeqBeforeConnect = 7;
