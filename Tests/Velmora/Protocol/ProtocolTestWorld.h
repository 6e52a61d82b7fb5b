#pragma once
// The connection actor against the local game server: each test starts its
// own server on a free port (fast tick, one known session token), a world as
// the launcher builds it (game mode, player controller, viewport), a
// temporary profile root and content folder with the shipped content
// receipt, and a fake platform clock, so that round trips and silences take
// exactly as long as the test says. The environment, the command line and
// the folders are put back afterwards.

#include "LauncherSessionTest.h"
#include "ServerControl.h"
#include "ServerProcess.h"
#include "SkarvelServerConnection.h"
#include "TempFolder.h"
#include "TestEnvironment.h"

#include "Core/Function.h"
#include "Core/HAL/PlatformTime.h"
#include "Core/Log.h"

#include <string>
#include <vector>

class FProtocolTest : public FLauncherSessionTest
{
protected:
	static constexpr char Token[] = "protokoll-token";
	static constexpr double StartSeconds = 1000.0;

	FServerProcess Server;
	FString Root;
	FString ContentFolder;
	FLogCapture Log;

	void SetUp() override;
	void TearDown() override;

	// Spawned in the running world: its BeginPlay connects with the token.
	ASkarvelServerConnection* Spawn();
	// Delivers the socket's events and ticks the world (while there is one)
	// until Done holds or a few seconds of real time have passed; whether
	// Done held.
	bool PumpUntil(const TFunction<bool()>& Done, double Seconds = 5.0);
	// Pumps until the connection is welcomed.
	bool Join(ASkarvelServerConnection* Connection);
	// Pumps until this many more snapshots were accepted.
	bool AwaitSnapshots(ASkarvelServerConnection* Connection, int32 Count);
	void Advance(double Seconds) { FPlatformTime::AdvanceFakeSeconds(Seconds); }

	void SetEnv(const TCHAR* Name, const TCHAR* Value);
	FString ServerAddress() const;
	void WriteReceipt(const std::string& Json) const;

	// The control endpoint: a POST with a JSON body, and the recording.
	FJson Control(const std::string& Path, const FJson& Body = FJson::object());
	// The recorded entries of one kind ("hello", "command", "closed", "upgrade").
	std::vector<FJson> RecordedOf(const std::string& What);
	bool Logged(const TCHAR* Line) const { return Log.Contains(Line); }

private:
	FTempFolder Temp;
	FTestEnvironment Environment;
};

FString FromUtf8(const std::string& Text);
