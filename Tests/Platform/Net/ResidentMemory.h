#pragma once
// The process's resident memory as the kernel counts it, for tests that show
// a flood is held off instead of kept.

#include <cstdint>
#include <fstream>
#include <string>

// VmRSS in bytes; 0 when it cannot be read.
inline int64_t ResidentBytes()
{
	std::ifstream Status("/proc/self/status");
	std::string Line;
	while (std::getline(Status, Line))
	{
		if (Line.rfind("VmRSS:", 0) == 0) return std::stoll(Line.substr(6)) * 1024;
	}
	return 0;
}
