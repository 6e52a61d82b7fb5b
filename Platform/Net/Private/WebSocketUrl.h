#pragma once
// A ws:// or wss:// address taken apart for the resolver, the TLS checks and
// the opening handshake.

#include "Core/String.h"

#include <string>

struct FWebSocketUrl
{
	bool bTls = false;
	// Without brackets, for the resolver and the certificate check.
	std::string Host;
	std::string Port;
	// The Host header: bracketed IPv6, the port only when it is not the default.
	std::string HostHeader;
	// Path and query, at least "/".
	std::string Target;

	// False for another scheme, user information, a fragment, a missing host,
	// a bad port, or anything outside printable ASCII.
	static bool Parse(const FString& Url, FWebSocketUrl& Out);
};
