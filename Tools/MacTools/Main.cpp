/*
 * Runs one of four tools, chosen by the file name the program was started under, and returns that
 * tool's exit status.
 */
#include "MacTools.h"

#include <cstdio>
#include <string>

int main(int Count, char** Arguments)
{
	if (Count < 1)
	{
		return 2;
	}
	const std::string Called = Arguments[0];
	// Without a slash, npos + 1 wraps to 0 and the whole text is kept.
	const std::string Name = Called.substr(Called.find_last_of('/') + 1);
	const FToolWords Words(Arguments + 1, Arguments + Count);
	if (Name == "ditto") return RunDitto(Words);
	if (Name == "codesign") return RunCodeSign(Words);
	if (Name == "lipo") return RunLipo(Words);
	if (Name == "PlistBuddy") return RunPlistBuddy(Words);
	std::fprintf(stderr, "VelmoraMacTools: start it as ditto, codesign, lipo or PlistBuddy\n");
	return 2;
}
