#pragma once

// The command line of the test server.

#include "JsonFields.h"

#include <cstdint>
#include <string>
#include <vector>

struct FServerOptions
{
	uint16_t Port = 0;
	std::string TlsCert;
	std::string TlsKey;
	int64_t TickMs = 100;
	int64_t TokenTtlSeconds = 30 * 24 * 3600;
	std::vector<std::string> Tokens;
	// Name and parameters in the form POST /test/scenario takes.
	FJson Scenario = FJson::object({{"name", "normal"}});
	// Served below "/downloads/" when set, with one of FDownloadSite's faults.
	std::string DownloadDir;
	std::string DownloadFault = "none";
	bool bHelp = false;

	bool UsesTls() const { return !TlsCert.empty(); }
};

// False with a reason in Error for an unknown switch or a bad value.
bool ParseServerOptions(const std::vector<std::string>& Args, FServerOptions& Out, std::string& Error);

std::string ServerUsage();
