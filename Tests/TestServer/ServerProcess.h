#pragma once

// The built test server as a child process: started on a free port, its port
// read from the first line of its standard output, stopped with SIGTERM.

#include <cstdint>
#include <string>
#include <sys/types.h>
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

	// SIGTERM and wait; the exit status, or -1 when it had to be killed.
	int Stop();

private:
	pid_t Pid = -1;
	uint16_t ServerPort = 0;
};

// Runs a program from an argument vector (no shell) and waits; its exit status.
int RunProgram(const std::vector<std::string>& Args);
