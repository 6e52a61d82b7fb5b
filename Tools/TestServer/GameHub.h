#pragma once

// The WebSocket side of the server: the open game sockets, the fixed world tick
// that moves the world and sends each joined socket its snapshot, and what the
// control endpoint does to every socket at once.

#include <boost/asio/io_context.hpp>
#include <boost/asio/steady_timer.hpp>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class FAccountStore;
class FGameSession;
class FRecorder;
class FScenarioSlot;
class FWorld;

class FGameHub
{
public:
	FGameHub(boost::asio::io_context& Io, FWorld& World, FAccountStore& Accounts, FRecorder& Recorder,
		const FScenarioSlot& Scenario, std::chrono::milliseconds TickLength);

	void Start();
	// Stops the tick and closes every socket with 1001.
	void Stop();

	int NextSocketId() { return ++SocketCount; }
	void Add(const std::shared_ptr<FGameSession>& Session);

	// Each returns the number of sockets it reached.
	size_t SendToAll(const std::string& Text);
	size_t DropAll();
	size_t CloseAll(uint16_t Code, const std::string& Reason);

	void SetSnapshotsRunning(bool bRunning) { bSnapshotsRunning = bRunning; }
	bool SnapshotsRunning() const { return bSnapshotsRunning; }

	FWorld& World() { return WorldRef; }
	FAccountStore& Accounts() { return AccountsRef; }
	FRecorder& Recorder() { return RecorderRef; }
	const FScenarioSlot& Scenario() const { return ScenarioRef; }

private:
	void ScheduleTick();
	void OnTick();
	std::vector<std::shared_ptr<FGameSession>> OpenSessions();

	boost::asio::steady_timer Timer;
	FWorld& WorldRef;
	FAccountStore& AccountsRef;
	FRecorder& RecorderRef;
	const FScenarioSlot& ScenarioRef;
	std::chrono::milliseconds TickLength;
	std::chrono::steady_clock::time_point NextTickAt;
	std::vector<std::weak_ptr<FGameSession>> Sessions;
	bool bSnapshotsRunning = true;
	bool bStopped = false;
	int SocketCount = 0;
};
