/*
 * Drives the world and its game sockets from one repeating timer. Each tick moves the world first
 * and the open sessions second, so snapshots show the new state, and then sets the next deadline.
 * Sessions are held weakly, so the hub keeps no connection alive; calls to all sockets first
 * collect owning pointers to the open ones.
 */
#include "GameHub.h"

#include "GameSession.h"
#include "World.h"

FGameHub::FGameHub(boost::asio::io_context& Io, FWorld& World, FAccountStore& Accounts, FRecorder& Recorder,
	const FScenarioSlot& Scenario, std::chrono::milliseconds InTickLength)
	: Timer(Io), WorldRef(World), AccountsRef(Accounts), RecorderRef(Recorder), ScenarioRef(Scenario), TickLength(InTickLength)
{
}

void FGameHub::Start()
{
	NextTickAt = std::chrono::steady_clock::now() + TickLength;
	ScheduleTick();
}

void FGameHub::Stop()
{
	// Covers a tick handler that is already queued without an error, which cancel can no longer
	// reach.
	bStopped = true;
	Timer.cancel();
	CloseAll(1001, "server stopping");
}

void FGameHub::Add(const std::shared_ptr<FGameSession>& Session)
{
	// Ended sessions leave the list only here, when the next socket arrives.
	std::erase_if(Sessions, [](const std::weak_ptr<FGameSession>& Entry) { return Entry.expired(); });
	Sessions.push_back(Session);
}

size_t FGameHub::SendToAll(const std::string& Text)
{
	const auto Open = OpenSessions();
	for (const auto& Session : Open)
	{
		Session->SendText(Text);
	}
	return Open.size();
}

size_t FGameHub::DropAll()
{
	const auto Open = OpenSessions();
	for (const auto& Session : Open)
	{
		Session->Drop();
	}
	return Open.size();
}

size_t FGameHub::CloseAll(uint16_t Code, const std::string& Reason)
{
	const auto Open = OpenSessions();
	for (const auto& Session : Open)
	{
		Session->Close(Code, Reason);
	}
	return Open.size();
}

void FGameHub::ScheduleTick()
{
	Timer.expires_at(NextTickAt);
	Timer.async_wait([this](const boost::system::error_code& Error) {
		if (!Error && !bStopped)
		{
			OnTick();
		}
	});
}

void FGameHub::OnTick()
{
	// The world moves by the nominal tick length and not by the time elapsed, so a stall slows it
	// down.
	WorldRef.Tick(std::chrono::duration<double>(TickLength).count());
	for (const auto& Session : OpenSessions())
	{
		Session->Tick();
	}
	// A fixed rhythm; after a stall the tick resumes from now instead of catching up.
	NextTickAt = std::max(NextTickAt + TickLength, std::chrono::steady_clock::now());
	ScheduleTick();
}

std::vector<std::shared_ptr<FGameSession>> FGameHub::OpenSessions()
{
	std::vector<std::shared_ptr<FGameSession>> Open;
	for (const auto& Entry : Sessions)
	{
		if (auto Session = Entry.lock(); Session && Session->IsOpen())
		{
			Open.push_back(std::move(Session));
		}
	}
	return Open;
}
