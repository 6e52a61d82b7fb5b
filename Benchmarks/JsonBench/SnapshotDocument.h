#pragma once
// Snapshot-like JSON documents for the JSON benchmark: a "state" shaped like the
// server's snapshots, whose enemy count scales the size.

#include <cstddef>
#include <string>

namespace SnapshotDocument
{
// Condensed UTF-8 JSON of one snapshot message with this many enemies.
std::string Generate(int EnemyCount);

// The document whose size comes closest to TargetBytes.
std::string GenerateNear(size_t TargetBytes);
}
