#pragma once
// The game's local server (VelmoraTestServer) as a child process of a test:
// started on a free port, which it prints on its first line, and stopped
// with SIGTERM when the object goes.

#include "Core/String.h"

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

class FGameServerProcess
{
public:
	FGameServerProcess() = default;
	~FGameServerProcess();
	FGameServerProcess(const FGameServerProcess&) = delete;
	FGameServerProcess& operator=(const FGameServerProcess&) = delete;

	// False when it did not print its port within a few seconds.
	bool Start(const std::vector<std::string>& Arguments);
	FString Url(const char* Scheme, const char* PathAndQuery) const;

private:
	pid_t Pid = -1;
	int Output = -1;
	std::uint16_t Port = 0;
};
