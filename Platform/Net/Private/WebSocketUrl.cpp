#include "Net/Private/WebSocketUrl.h"

#include <algorithm>

namespace
{
bool IsPrintableAscii(const std::string& Text)
{
	// Spaces, line breaks and bytes from 0x7f up fail, so none reach the request line or Host
	// header.
	return std::all_of(Text.begin(), Text.end(), [](char C) { return C > ' ' && C < 0x7f; });
}

bool IsPort(const std::string& Text)
{
	// Five digits at most keep stoi in range.
	if (Text.empty() || Text.size() > 5 || !std::all_of(Text.begin(), Text.end(), [](char C) { return C >= '0' && C <= '9'; }))
		return false;
	const int Value = std::stoi(Text);
	return Value >= 1 && Value <= 65535;
}

// Splits "host", "host:port", "[v6]" or "[v6]:port"; the port stays empty when absent.
bool SplitAuthority(const std::string& Authority, std::string& Host, std::string& Port, bool& bBracketed)
{
	size_t HostEnd = 0;
	bBracketed = !Authority.empty() && Authority.front() == '[';
	if (bBracketed)
	{
		HostEnd = Authority.find(']');
		if (HostEnd == std::string::npos) return false;
		// For "[::1]:8080" the bracket is at 4, so Host is "::1" and HostEnd moves on to the colon
		// at 5.
		Host = Authority.substr(1, HostEnd - 1);
		++HostEnd;
	}
	else
	{
		// IPv6 without brackets fails: "::1" leaves an empty host, "fe80::1" the port ":1".
		HostEnd = std::min(Authority.find(':'), Authority.size());
		Host = Authority.substr(0, HostEnd);
	}
	if (HostEnd == Authority.size()) return !Host.empty();
	if (Authority[HostEnd] != ':') return false;
	Port = Authority.substr(HostEnd + 1);
	return !Host.empty() && IsPort(Port);
}
} // namespace

bool FWebSocketUrl::Parse(const FString& Url, FWebSocketUrl& Out)
{
	const std::string Text = Url.ToUtf8();
	if (!IsPrintableAscii(Text) || Text.find('#') != std::string::npos) return false;
	FWebSocketUrl Parsed;
	if (Url.StartsWith(TEXT("wss://")))
		Parsed.bTls = true;
	else if (!Url.StartsWith(TEXT("ws://")))
		return false;

	const size_t AuthorityStart = Parsed.bTls ? 6 : 5;
	const size_t AuthorityEnd = std::min(Text.find_first_of("/?", AuthorityStart), Text.size());
	const std::string Authority = Text.substr(AuthorityStart, AuthorityEnd - AuthorityStart);
	if (Authority.find('@') != std::string::npos) return false;

	std::string Port;
	bool bBracketed = false;
	if (!SplitAuthority(Authority, Parsed.Host, Port, bBracketed)) return false;
	const std::string DefaultPort = Parsed.bTls ? "443" : "80";
	Parsed.Port = Port.empty() ? DefaultPort : Port;
	Parsed.HostHeader = bBracketed ? "[" + Parsed.Host + "]" : Parsed.Host;
	if (Parsed.Port != DefaultPort) Parsed.HostHeader += ":" + Parsed.Port;

	const std::string Rest = Text.substr(AuthorityEnd);
	Parsed.Target = (Rest.empty() || Rest.front() == '?') ? std::string(1, '/') + Rest : Rest;
	Out = std::move(Parsed);
	return true;
}
