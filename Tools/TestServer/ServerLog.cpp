/*
 * Writes one diagnostic line to standard error and flushes it, first turning control bytes, DEL
 * and backslashes into \xNN, so that a newline inside a value comes out as \x0a and cannot split
 * the line.
 */
#include "ServerLog.h"

#include <cstdio>
#include <string>

namespace
{
// Control characters and backslashes written as \xNN escapes.
std::string EscapeForLog(std::string_view Text)
{
	std::string Result;
	Result.reserve(Text.size());
	for (const char C : Text)
	{
		const unsigned char Byte = static_cast<unsigned char>(C);
		if (Byte < 0x20 || Byte == 0x7f || C == '\\')
		{
			char Escape[8];
			std::snprintf(Escape, sizeof(Escape), "\\x%02x", Byte);
			Result += Escape;
		}
		else
		{
			Result += C;
		}
	}
	return Result;
}
}

void LogLine(std::string_view Text)
{
	std::fprintf(stderr, "VelmoraTestServer: %s\n", EscapeForLog(Text).c_str());
	std::fflush(stderr);
}
