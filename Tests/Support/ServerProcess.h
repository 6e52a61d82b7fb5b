#pragma once
// The game's local server (VelmoraTestServer) as a child process of a test:
// started on a free port, which it prints on its first line, and stopped with
// SIGTERM when the test says so or the object goes. Standard library only, so
// that the server's own tests use it too.

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

class FServerProcess
{
public:
	FServerProcess() = default;
	FServerProcess(const FServerProcess&) = delete;
	FServerProcess& operator=(const FServerProcess&) = delete;
	~FServerProcess();

	// Starts VelmoraTestServer --port 0 with the extra arguments; false when it
	// does not print a port within a few seconds.
	bool Start(const std::vector<std::string>& Args);
	uint16_t Port() const { return ServerPort; }
	// Scheme "http", "ws", "https" or "wss" with the server's address.
	std::string Url(const std::string& Scheme, const std::string& PathAndQuery) const;

	// SIGTERM and wait; its exit status as WaitForChild gives it.
	int Stop();

private:
	pid_t Pid = -1;
	// Kept open while the server runs, so that a late write of its own cannot fail.
	int Output = -1;
	uint16_t ServerPort = 0;
};
