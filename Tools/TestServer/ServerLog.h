#pragma once

// The server's diagnostic lines on standard error. Standard output carries only
// the port. Values from outside are escaped so they cannot start a new line.
// Never pass a password, token or request body here.

#include <string_view>

void LogLine(std::string_view Text);
