/*
 * Wires the stores, the world, the hub and the handlers together, listens on the loopback address
 * and picks who answers a request. Start checks the scenario and the TLS files before it opens the
 * port, then starts the hub and the accept loop, which hands each new socket to its own session.
 * The scenario slot is shared by the hub, the control endpoint and Route, so a changed scenario
 * applies from the next API request.
 */
#include "TestServer.h"

#include "HttpSession.h"
#include "ServerLog.h"

namespace asio = boost::asio;
using asio::ip::tcp;

namespace
{
// Pause after a failed accept (out of descriptors, say) before the next try.
constexpr auto AcceptRetryDelay = std::chrono::milliseconds(100);
}

// Members are built in the order the header declares them, so the stores, the slot and the world
// exist before GameHub, Api and Control receive them. Keep that order when adding one.
FTestServer::FTestServer(asio::io_context& Io, const FServerOptions& InOptions)
	: Options(InOptions), Acceptor(Io), AcceptRetry(Io), Accounts(std::chrono::seconds(InOptions.TokenTtlSeconds)),
	  GameHub(Io, World, Accounts, Recordings, Scenario, std::chrono::milliseconds(InOptions.TickMs)), Api(Accounts, Proposals),
	  Control(Recordings, Scenario, Accounts, GameHub)
{
	for (const std::string& Token : Options.Tokens)
	{
		Accounts.AddFixedToken(Token);
	}
	if (!Options.DownloadDir.empty())
	{
		Downloads.emplace(Options.DownloadDir, Options.DownloadFault);
	}
}

bool FTestServer::Start(std::string& Error)
{
	std::optional<FScenario> Starting = FScenario::FromJson(Options.Scenario, Error);
	if (!Starting || (Options.UsesTls() && !LoadTls(Error)))
	{
		return false;
	}
	Scenario.Set(std::move(*Starting));
	boost::system::error_code Code;
	const tcp::endpoint Endpoint(asio::ip::make_address_v4("127.0.0.1"), Options.Port);
	Acceptor.open(Endpoint.protocol(), Code);
	if (!Code)
	{
		Acceptor.set_option(asio::socket_base::reuse_address(true), Code);
		Acceptor.bind(Endpoint, Code);
	}
	if (!Code)
	{
		Acceptor.listen(asio::socket_base::max_listen_connections, Code);
	}
	if (Code)
	{
		Error = "cannot listen on 127.0.0.1:" + std::to_string(Options.Port) + ": " + Code.message();
		return false;
	}
	GameHub.Start();
	Accept();
	LogLine("listening on 127.0.0.1:" + std::to_string(Port()) + (Options.UsesTls() ? " with TLS" : "")
		+ " scenario=" + WriteJson(Scenario.Current().Description));
	return true;
}

uint16_t FTestServer::Port() const
{
	// Asks the socket and not Options, because port 0 lets the system pick a free port. The result
	// is 0 while nothing is bound.
	boost::system::error_code Code;
	return Acceptor.local_endpoint(Code).port();
}

void FTestServer::Stop()
{
	boost::system::error_code Ignored;
	// Closing ends a pending accept with operation_aborted; cancelling the timer covers the other
	// case, a loop that is waiting to retry.
	Acceptor.close(Ignored);
	AcceptRetry.cancel();
	GameHub.Stop();
}

FRoutedReply FTestServer::Route(const FHttpExchange& Request)
{
	const std::string Path = Request.Path();
	// Control requests leave before the recorder and the faults, so a test can inspect or change
	// the server without adding to the recordings or being hit by its own scenario.
	if (Path.starts_with("/test/"))
	{
		return {Control.Handle(Request)};
	}
	// Recorded before a fault is chosen, so a request answered by a fault still shows up.
	Recordings.Add(Request.ToJson());
	FRoutedReply Routed;
	if (!Path.starts_with("/api/"))
	{
		Routed.Reply = Path == "/unreal" ? FHttpReply::Error(426, "WebSocket upgrade required")
										 : FHttpReply::Error(404, "Nicht gefunden.");
	}
	else
	{
		const FScenario& Current = Scenario.Current();
		std::optional<FHttpReply> Fault = Current.HttpReplacement(Path);
		// With a fault in place the API handler is not called at all, so the request changes
		// nothing in its stores. The delay below applies to either kind of reply.
		Routed.Reply = Fault ? std::move(*Fault) : Api.Handle(Request);
		Routed.Delay = Current.HttpDelay(Path);
	}
	LogLine(Request.Method + " " + Path + " " + std::to_string(Routed.Reply.Status));
	return Routed;
}

std::optional<FDownloadPlan> FTestServer::RouteDownload(const FHttpExchange& Request)
{
	std::optional<FDownloadPlan> Plan = Downloads ? Downloads->Plan(Request.Method, Request.Target) : std::nullopt;
	// Without a plan nothing is recorded here, as Route records the requests it gets itself.
	if (Plan)
	{
		Recordings.Add(Request.ToJson());
		LogLine(Request.Method + " " + Request.Path() + " " + std::to_string(Plan->Status));
	}
	return Plan;
}

bool FTestServer::LoadTls(std::string& Error)
{
	Tls.emplace(asio::ssl::context::tls_server);
	boost::system::error_code Code;
	Tls->set_options(asio::ssl::context::default_workarounds | asio::ssl::context::no_sslv2 | asio::ssl::context::no_sslv3, Code);
	if (!Code)
	{
		Tls->use_certificate_chain_file(Options.TlsCert, Code);
	}
	if (!Code)
	{
		Tls->use_private_key_file(Options.TlsKey, asio::ssl::context::pem, Code);
	}
	if (Code)
	{
		Error = "cannot load the TLS certificate or key: " + Code.message();
		// Leaves TlsContext() null after a failure, not pointing at a half-loaded context.
		Tls.reset();
		return false;
	}
	return true;
}

void FTestServer::Accept()
{
	Acceptor.async_accept([this](const boost::system::error_code& Code, tcp::socket Socket) {
		// The is_open check catches an accept that had already succeeded when Stop closed the
		// acceptor: its handler still runs, but must not start a session.
		if (Code == asio::error::operation_aborted || !Acceptor.is_open())
		{
			return;
		}
		if (Code)
		{
			LogLine("accept failed: " + Code.message());
			AcceptRetry.expires_after(AcceptRetryDelay);
			AcceptRetry.async_wait([this](const boost::system::error_code& Wait) {
				// A cancelled wait arrives as an error, so Stop also ends the loop from here.
				if (!Wait)
				{
					Accept();
				}
			});
			return;
		}
		if (Options.UsesTls())
		{
			std::make_shared<THttpSession<true>>(std::move(Socket), *this)->Run();
		}
		else
		{
			std::make_shared<THttpSession<false>>(std::move(Socket), *this)->Run();
		}
		Accept();
	});
}
