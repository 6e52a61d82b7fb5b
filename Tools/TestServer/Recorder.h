#pragma once

// Everything the server received, in arrival order, for GET /test/recorded:
// HTTP requests, WebSocket upgrades, hellos, commands, other frames and closes.
// Held in memory only and never logged; the oldest entries go first when a long
// session exceeds the cap.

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
	static constexpr size_t MaxEntries = 20000;
	std::deque<FJson> Entries;
	int64_t NextIndex = 1;
	int64_t Dropped = 0;
};
