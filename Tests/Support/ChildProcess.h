#pragma once
// A test's child processes: started from an argument vector, never through a
// shell, and waited for with a deadline, so that a child that hangs fails its
// test instead of stalling the run.

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

struct FChildSetup
{
	// NAME=value entries; the test's own environment when not given.
	std::optional<std::vector<std::string>> Environment;
	// The test's own working folder when empty.
	std::string WorkFolder;
	// Standard output and standard error both go into this file (created
	// afresh); the test's own when empty.
	std::string OutputFile;
};

// Pointers into the texts, ending with a null one, as exec wants them.
std::vector<char*> ExecVector(std::vector<std::string>& Texts);

// The program is looked up on the PATH when its name holds no slash; its
// standard input is empty. The process id, or -1 when it did not start.
pid_t StartChild(std::vector<std::string> Arguments, const FChildSetup& Setup = {});

// The child's exit status, 128 + the signal that ended it, or -1 when it was
// not a child or was still running at the deadline (it is killed then).
int WaitForChild(pid_t Child, std::chrono::milliseconds Deadline);

// Runs a tool with its output discarded and waits for it: its status as above.
int RunTool(const std::vector<std::string>& Arguments);
