#pragma once
// The program's main, as a library function so tests can run it: reads the
// command line, picks the project and content folders, starts the primary
// game module, runs the engine loop (see EngineLoop.h) and returns the exit
// status that was requested (0 when none was).
//
//   int main(int argc, char** argv) { return VelmoraMain(argc, argv); }

#include "Core/CoreTypes.h"

int32 VelmoraMain(int32 ArgC, char** ArgV);
