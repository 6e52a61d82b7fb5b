#include "Net/Private/WebSocketNetwork.h"

// Core's check macro would rewrite Boost's own names of that spelling.
#pragma push_macro("check")
#undef check
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#pragma pop_macro("check")

#include <chrono>

namespace
{
// How long closing handshakes may run when the module shuts down.
constexpr std::chrono::milliseconds ShutdownGrace(1000);
} // namespace

struct FWebSocketNetwork::FContext
{
	boost::asio::io_context Context;
	boost::asio::executor_work_guard<boost::asio::io_context::executor_type> KeepRunning{boost::asio::make_work_guard(Context)};
	boost::asio::steady_timer Grace{Context};
};

FWebSocketNetwork::FWebSocketNetwork() : Io(std::make_unique<FContext>())
{
	Thread = std::thread([this]() { Io->Context.run(); });
}

FWebSocketNetwork::~FWebSocketNetwork()
{
	// Servers get a closing handshake where there is time for one; whatever
	// is still running after the grace is dropped. The thread stops once every
	// session ended or the grace ran out, not when the context runs out of
	// work: an operation a stream keeps suspended after its socket closed
	// still counts as work, and the join must stay bounded.
	boost::asio::post(Io->Context, [this]() {
		bShuttingDown = true;
		for (auto& [Id, Session] : Sessions) Session->GoAway();
		if (Sessions.empty()) return Io->Context.stop();
		Io->Grace.expires_after(ShutdownGrace);
		Io->Grace.async_wait([this](const boost::system::error_code& Cancelled) {
			if (!Cancelled)
				for (auto& [Id, Session] : Sessions) Session->Abort();
			Io->Context.stop();
		});
	});
	Io->KeepRunning.reset();
	Thread.join();
	// The sessions hold sockets of the context, so they go first; the context
	// then drops whatever handlers are left, the suspended ones included.
	Sessions.clear();
}

uint64 FWebSocketNetwork::Open(FWebSocketSessionSettings Settings, FWebSocketSession::FEmit Emit)
{
	const uint64 Id = ++LastId;
	boost::asio::post(Io->Context, [this, Id, Settings = std::move(Settings), Emit = std::move(Emit)]() mutable {
		std::shared_ptr<FWebSocketSession> Session
			= FWebSocketSession::Create(Io->Context, std::move(Settings), std::move(Emit), [this, Id]() {
				  Sessions.erase(Id);
				  if (bShuttingDown && Sessions.empty()) Io->Grace.cancel();
			  });
		Sessions.emplace(Id, Session);
		Session->Start();
	});
	return Id;
}

void FWebSocketNetwork::Send(uint64 Id, std::string Text)
{
	WithSession(Id, [Text = std::move(Text)](FWebSocketSession& Session) mutable { Session.Send(std::move(Text)); });
}

void FWebSocketNetwork::Close(uint64 Id, int32 Code, std::string Reason)
{
	WithSession(
		Id, [Code, Reason = std::move(Reason)](FWebSocketSession& Session) mutable { Session.Close(Code, std::move(Reason)); });
}

void FWebSocketNetwork::SetMessageLimit(uint64 Id, int64 MaxBytes)
{
	WithSession(Id, [MaxBytes](FWebSocketSession& Session) { Session.SetMessageLimit(MaxBytes); });
}

template <typename FunctionType>
void FWebSocketNetwork::WithSession(uint64 Id, FunctionType&& Function)
{
	boost::asio::post(Io->Context, [this, Id, Function = std::forward<FunctionType>(Function)]() mutable {
		const auto Found = Sessions.find(Id);
		if (Found != Sessions.end()) Function(*Found->second);
	});
}
