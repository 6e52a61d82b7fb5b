#pragma once
// An X server of a test's own: Xvfb on a display number it picks itself
// (-displayfd), so parallel tests never share one. Mesa's software renderer
// draws for it. Standard library and POSIX only, so end-to-end tests use it too.

#include <sys/types.h>

#include <string>

class FXvfbDisplay
{
public:
	// Starts Xvfb with one screen of that size; Name() is empty when it did not start.
	FXvfbDisplay(int Width = 1280, int Height = 720);
	~FXvfbDisplay();
	FXvfbDisplay(const FXvfbDisplay&) = delete;
	FXvfbDisplay& operator=(const FXvfbDisplay&) = delete;

	// ":N", meant for DISPLAY.
	const std::string& Name() const { return DisplayName; }
	// Why it did not start.
	const std::string& Failure() const { return Reason; }

private:
	pid_t Server = -1;
	std::string DisplayName;
	std::string Reason;
};
