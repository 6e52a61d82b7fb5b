#pragma once
// A small HTTP and WebSocket server for the network tests, on 127.0.0.1 and a
// free port, plain or TLS. One thread per connection keeps it short; it is a
// peer with exact, scriptable behaviour rather than the game's server.
//
// HTTP: /echo[?status=N] answers with the verb, target, three request headers
// and the body; /slow?ms=N answers after N ms; /bytes?n=N sends N pattern
// bytes; /endless[?ms=N] sends a body that never ends, at full speed or a
// byte every N ms. WebSocket (any path but /refuse): "welcome" first, then every text is
// echoed except "big:N" (N bytes of 'x'), "flood:N" (N messages of 1 MiB),
// "drop" (TCP closed without a close frame), "close:CODE:REASON" (the server
// closes) and "closehold:CODE:REASON" (a close frame, then TCP stays open).

#include "Core/String.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class FNetTestServer
{
public:
	struct FTls
	{
		std::string CertificateFile;
		std::string KeyFile;
	};

	FNetTestServer();
	explicit FNetTestServer(const FTls& Tls);
	~FNetTestServer();

	std::uint16_t Port() const;
	// Scheme "http", "ws", "https" or "wss" with this server's address.
	FString Url(const char* Scheme, const char* PathAndQuery) const;

	// WebSocket texts received, and the close codes of clients' close frames.
	std::vector<std::string> Received() const;
	std::vector<int> CloseCodes() const;
	// WebSocket connections that ended in any way.
	int EndedSockets() const;

	// The byte at Index of a /bytes body.
	static char PatternByte(std::size_t Index) { return char('a' + Index % 23); }

private:
	struct FImpl;
	std::unique_ptr<FImpl> Impl;
};
