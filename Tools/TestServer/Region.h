#pragma once

// One region of the world: its layout, the enemies, objects, residents and
// ground effects in it, and its event log. The layout is fixed per region id,
// so every run of the server starts the same. Heroes, enemies and residents
// walk only on the region's floor, the cells of the client's scene file.

#include "EventLog.h"
#include "WorldTypes.h"

#include <set>
#include <string>
#include <string_view>
#include <vector>

struct FRegion
{
	std::string Id;
	std::string Name;
	int64_t Run = 1;
	int64_t Difficulty = 1;
	FPoint Spawn;
	std::vector<FHero> Residents;
	std::vector<FEnemy> Enemies;
	std::vector<FWorldObject> Objects;
	std::vector<FSummon> Summons;
	std::vector<FAreaEffect> Hazards;
	std::vector<FAreaEffect> Traces;
	FEventLog Events;
	// Floor cells (north, east) of the scene; empty for a region without a
	// scene, where every place is floor.
	std::set<std::pair<int64_t, int64_t>> Floor;

	static FRegion Build(std::string_view Id, int64_t Run, int64_t Difficulty);
	// The region ids a portal offers, three different ones besides this.
	std::vector<std::string> PortalOffers() const;

	// Ambient motion: roaming, respawns, residents' actions, ground effects;
	// summons follow their owners in the world's tick.
	void Animate(double Now);

	// Whether a point stands on the floor: the cell of [a, b] is (-b, a), as the client places it.
	bool OnFloor(FPoint Point) const;

	FEnemy* FindEnemy(std::string_view Id);
	FWorldObject* FindObject(std::string_view Id);
	FHero* FindResident(std::string_view Id);
	FEnemy* NearestLivingEnemy(FPoint Point, double Within);

private:
	void ActResident(FHero& Resident, double Now);
};
