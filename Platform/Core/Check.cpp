/*
 * Prints the failed expression and its location to stderr, then aborts the process.
 */
#include "Core/CoreTypes.h"

#include <cstdio>
#include <cstdlib>

void VelmoraCheckFailed(const char* Expression, const char* File, int Line)
{
	std::fprintf(stderr, "Fatal: check failed: %s (%s:%d)\n", Expression, File, Line);
	std::fflush(stderr);
	std::abort();
}
