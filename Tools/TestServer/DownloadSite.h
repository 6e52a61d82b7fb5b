#pragma once

// The update downloads below "/downloads/": "manifest.json" and the packages
// of a folder given on the command line, with the faults a test switches on.
// Files are streamed from disk, so a package of any size costs no memory.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

// What one download reply sends: a status and a body from memory or from a
// file, possibly against its announced length.
struct FDownloadPlan
{
	int Status = 200;
	std::string ContentType = "application/octet-stream";
	// The body when FilePath is empty.
	std::string Body;
	std::string FilePath;
	// Bytes of the file (or Body) to send, then ExtraBytes zero bytes.
	uint64_t SendBytes = 0;
	uint64_t ExtraBytes = 0;
	// The Content-Length; more than is sent when the transfer is cut short.
	uint64_t AnnouncedBytes = 0;
	// Pause before each chunk.
	std::chrono::milliseconds ChunkDelay{0};
	size_t ChunkBytes = 1024 * 1024;
};

class FDownloadSite
{
public:
	// "none", "long" (a package one byte longer than the file), "short" (one
	// byte shorter), "bad-signature" (the manifest's signature altered),
	// "slow" (small chunks with pauses), "cut" (half a package, then the
	// connection closes) and "missing" (404 for everything).
	static bool IsFault(const std::string& Name);

	FDownloadSite(std::string InFolder, std::string InFault);

	// For a target below "/downloads/"; nullopt for every other target.
	std::optional<FDownloadPlan> Plan(const std::string& Method, const std::string& Target) const;

private:
	FDownloadPlan Manifest(const std::string& Path) const;
	FDownloadPlan Package(const std::string& Path) const;

	std::string Folder;
	std::string Fault;
};
