#pragma once

// Everything the server received, in arrival order, for GET /test/recorded:
// HTTP requests, WebSocket upgrades, hellos, commands, other frames and closes.
// Held in memory only and never logged, and bounded: a long field keeps its
// first 64 KiB and its size, and the oldest entries go first when a long
// session exceeds the caps.

#include "JsonFields.h"

#include <cstdint>
#include <deque>

class FRecorder
{
public:
	// Entry is an object whose "what" names its kind; the recorder adds "index".
	void Add(FJson Entry);
	void Clear();
	FJson ToJson() const;

private:
	// A field longer than this in JSON is cut ("body") or dropped ("parsed"),
	// and "<field>Bytes" gives its size.
	// Large enough for every body the API takes (a proposal of 4000 characters).
	static constexpr size_t KeptFieldBytes = 64 * 1024;
	static constexpr size_t MaxEntries = 20000;
	static constexpr size_t MaxBytes = 32 * 1024 * 1024;

	struct FEntry
	{
		FJson Value;
		size_t Bytes = 0;
	};
	static void Shorten(FJson& Entry);

	std::deque<FEntry> Entries;
	size_t Bytes = 0;
	int64_t NextIndex = 1;
	int64_t Dropped = 0;
};
