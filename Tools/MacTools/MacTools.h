#pragma once
// The tools VelmoraMacTools stands in for. Each takes the words after the
// tool's name and returns its exit status; errors go to standard error.

#include <string>
#include <vector>

using FToolWords = std::vector<std::string>;

// ditto -xk ZIP FOLDER: unpacks a zip archive into the folder.
int RunDitto(const FToolWords& Words);
// codesign --verify [--deep] [--strict] APP: checks the bundle's digest list.
int RunCodeSign(const FToolWords& Words);
// lipo -archs FILE: the architectures of a Mach-O file.
int RunLipo(const FToolWords& Words);
// PlistBuddy -c "Print :Key" FILE: one top-level value of an XML property list.
int RunPlistBuddy(const FToolWords& Words);
