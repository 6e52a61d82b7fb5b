#pragma once

// The composition root of the test server: it owns the stores, the world, the
// hub and the handlers, listens on 127.0.0.1 and routes each HTTP request.

#include "AccountStore.h"
#include "ApiHandler.h"
#include "ControlHandler.h"
#include "DownloadSite.h"
#include "GameHub.h"
#include "HttpExchange.h"
#include "ProposalStore.h"
#include "Recorder.h"
#include "Scenario.h"
#include "ServerOptions.h"
#include "World.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/ssl/context.hpp>

#include <chrono>
#include <optional>
#include <string>

struct FRoutedReply
{
	FHttpReply Reply;
	std::chrono::milliseconds Delay{0};
};

class FTestServer
{
public:
	FTestServer(boost::asio::io_context& Io, const FServerOptions& Options);

	// Sets the starting scenario, loads the TLS files, binds and listens; false
	// with a reason in Error when any of that fails.
	bool Start(std::string& Error);
	uint16_t Port() const;
	// Stops accepting and closes every game socket.
	void Stop();

	// "/api/..." through the scenario's HTTP faults, "/test/..." to the control
	// endpoint; every request but the control endpoint's is recorded.
	FRoutedReply Route(const FHttpExchange& Request);
	// A request below "/downloads/" when a download folder is served (recorded
	// like the API's); nullopt for everything else.
	std::optional<FDownloadPlan> RouteDownload(const FHttpExchange& Request);

	FGameHub& Hub() { return GameHub; }
	FRecorder& Recorder() { return Recordings; }
	boost::asio::ssl::context* TlsContext() { return Tls ? &*Tls : nullptr; }

private:
	bool LoadTls(std::string& Error);
	void Accept();

	FServerOptions Options;
	std::optional<boost::asio::ssl::context> Tls;
	boost::asio::ip::tcp::acceptor Acceptor;
	boost::asio::steady_timer AcceptRetry;
	FAccountStore Accounts;
	FProposalStore Proposals;
	FRecorder Recordings;
	FScenarioSlot Scenario;
	FWorld World;
	FGameHub GameHub;
	FApiHandler Api;
	FControlHandler Control;
	std::optional<FDownloadSite> Downloads;
};
