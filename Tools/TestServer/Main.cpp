// VelmoraTestServer: the local game server for tests, probes and scripts/play.

#include "ServerLog.h"
#include "ServerOptions.h"
#include "TestServer.h"

#include <boost/asio/signal_set.hpp>
#include <boost/asio/steady_timer.hpp>

#include <csignal>
#include <cstdio>
#include <iostream>

namespace
{
// Time the closing sockets get to finish their close handshakes.
constexpr auto ShutdownGrace = std::chrono::milliseconds(300);
}

// Exits with 2 for bad options, 1 when the server cannot start, and 0 after help or a requested
// stop.
int main(int Argc, char** Argv)
{
	const std::vector<std::string> Args(Argv + 1, Argv + Argc);
	FServerOptions Options;
	std::string Error;
	if (!ParseServerOptions(Args, Options, Error))
	{
		LogLine(Error);
		std::fputs(ServerUsage().c_str(), stderr);
		return 2;
	}
	if (Options.bHelp)
	{
		std::fputs(ServerUsage().c_str(), stdout);
		return 0;
	}
	// Writing to a connection the peer has closed then fails with an error instead of ending the
	// process.
	std::signal(SIGPIPE, SIG_IGN);

	boost::asio::io_context Io(1);
	FTestServer Server(Io, Options);
	if (!Server.Start(Error))
	{
		LogLine(Error);
		return 1;
	}
	// Printed only after Start succeeded, and flushed by endl, so a script reading the pipe gets
	// the port at once.
	std::cout << Server.Port() << std::endl;

	boost::asio::steady_timer Grace(Io);
	boost::asio::signal_set Signals(Io, SIGTERM, SIGINT);
	Signals.async_wait([&](const boost::system::error_code& Code, int) {
		// An error means the wait was cancelled, not that a signal arrived.
		if (Code)
		{
			return;
		}
		LogLine("stopping");
		Server.Stop();
		Grace.expires_after(ShutdownGrace);
		Grace.async_wait([&](const boost::system::error_code&) { Io.stop(); });
	});
	Io.run();
	return 0;
}
