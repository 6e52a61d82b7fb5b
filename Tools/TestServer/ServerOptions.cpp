/*
 * Turns the argument list into FServerOptions in one pass from left to right, where a switch other
 * than help takes the argument after it. Bounded numbers go through ReadWhole, and scenario
 * parameters gather in one JSON object that FScenario::FromJson checks at start. The first bad
 * switch or value ends the pass with a reason in Error, and Out keeps what was read until then.
 * The TLS pair is compared after the pass, so its two switches may come in either order.
 */
#include "ServerOptions.h"

#include "DownloadSite.h"

#include <charconv>

namespace
{
constexpr int64_t MaxTokenTtlSeconds = 10LL * 365 * 24 * 3600;
constexpr size_t MaxTokenLength = 512;

// The text must be a number to its last character: "80x" stops from_chars before End and fails, as
// do an empty string and an overflow. Out is written on success alone, so a default held there
// survives a bad value.
bool ReadWhole(const std::string& Text, int64_t Min, int64_t Max, int64_t& Out)
{
	int64_t Value = 0;
	const char* End = Text.data() + Text.size();
	const auto [Ptr, Code] = std::from_chars(Text.data(), End, Value);
	if (Code != std::errc() || Ptr != End || Value < Min || Value > Max)
	{
		return false;
	}
	Out = Value;
	return true;
}

// "key=value"; the value counts as JSON when it parses (numbers, null), else as text.
bool AddScenarioParam(const std::string& Pair, FJson& Scenario)
{
	const size_t Equals = Pair.find('=');
	// The first "=" splits, so "text=a=b" gives the key "text" and the value "a=b". An empty key
	// is refused, an empty value is not.
	if (Equals == std::string::npos || Equals == 0)
	{
		return false;
	}
	const std::string Value = Pair.substr(Equals + 1);
	const std::optional<FJson> Parsed = ParseJson(Value);
	// "after=3" stores the number 3, but "text=[1]" stores the string "[1]", as objects and arrays
	// stay text. A repeated key overwrites the earlier value.
	Scenario[Pair.substr(0, Equals)] = (Parsed && !Parsed->is_object() && !Parsed->is_array()) ? *Parsed : FJson(Value);
	return true;
}
}

bool ParseServerOptions(const std::vector<std::string>& Args, FServerOptions& Out, std::string& Error)
{
	for (size_t Index = 0; Index < Args.size(); ++Index)
	{
		const std::string& Name = Args[Index];
		if (Name == "--help" || Name == "-h")
		{
			// Help takes no value and does not end the pass, so a bad switch after it still fails.
			Out.bHelp = true;
			continue;
		}
		if (Index + 1 >= Args.size())
		{
			Error = "missing value for " + Name;
			return false;
		}
		const std::string& Value = Args[++Index];
		int64_t Number = 0;
		if (Name == "--port")
		{
			if (!ReadWhole(Value, 0, 65535, Number))
			{
				Error = "--port takes 0 to 65535";
				return false;
			}
			Out.Port = static_cast<uint16_t>(Number);
		}
		else if (Name == "--tick-ms")
		{
			if (!ReadWhole(Value, 10, 60000, Out.TickMs))
			{
				Error = "--tick-ms takes 10 to 60000";
				return false;
			}
		}
		else if (Name == "--token-ttl")
		{
			if (!ReadWhole(Value, 0, MaxTokenTtlSeconds, Out.TokenTtlSeconds))
			{
				Error = "--token-ttl takes whole seconds from 0";
				return false;
			}
		}
		else if (Name == "--token")
		{
			if (Value.empty() || Value.size() > MaxTokenLength)
			{
				Error = "--token takes a non-empty token";
				return false;
			}
			Out.Tokens.push_back(Value);
		}
		else if (Name == "--tls-cert")
		{
			Out.TlsCert = Value;
		}
		else if (Name == "--tls-key")
		{
			Out.TlsKey = Value;
		}
		else if (Name == "--scenario")
		{
			Out.Scenario["name"] = Value;
		}
		else if (Name == "--scenario-param")
		{
			if (!AddScenarioParam(Value, Out.Scenario))
			{
				Error = "--scenario-param takes KEY=VALUE";
				return false;
			}
		}
		else if (Name == "--download-dir")
		{
			Out.DownloadDir = Value;
		}
		else if (Name == "--download-fault")
		{
			if (!FDownloadSite::IsFault(Value))
			{
				Error = "--download-fault takes none, long, short, bad-signature, slow, cut or missing";
				return false;
			}
			Out.DownloadFault = Value;
		}
		else
		{
			Error = "unknown switch " + Name;
			return false;
		}
	}
	if (Out.TlsCert.empty() != Out.TlsKey.empty())
	{
		Error = "--tls-cert and --tls-key go together";
		return false;
	}
	return true;
}

std::string ServerUsage()
{
	return "usage: VelmoraTestServer [--port N] [--tls-cert FILE --tls-key FILE] [--tick-ms MS]\n"
		   "                         [--token-ttl SECONDS] [--token TOKEN]...\n"
		   "                         [--scenario NAME] [--scenario-param KEY=VALUE]...\n"
		   "                         [--download-dir DIR [--download-fault NAME]]\n"
		   "The first line on standard output is the port; see README.md for the scenarios.\n";
}
