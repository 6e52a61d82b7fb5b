#pragma once

// The deterministic world behind the snapshots: one world instance ("main")
// with regions, the heroes of the joined sockets, and a fixed step. The same
// start, commands and step count give the same states.

#include "JsonFields.h"
#include "Region.h"
#include "WorldTypes.h"

#include <map>
#include <string>
#include <string_view>

class FWorld
{
public:
	static constexpr std::string_view Instance = "main";
	static constexpr std::string_view StartRegion = "ash";

	FWorld();

	double Time() const { return Now; }
	void Tick(double Seconds);

	// A hero of the class ("warrior", "mage" or "ranger") in the start region; its id.
	std::string AddHero(std::string_view HeroClass, std::string_view Name);
	void RemoveHero(std::string_view HeroId);

	// Unknown kinds and malformed data change nothing.
	void ApplyCommand(std::string_view HeroId, std::string_view Kind, const FJson& Data);

	// The whole state as the hero's socket sees it; null for an unknown hero.
	FJson BuildState(std::string_view HeroId) const;

private:
	// World.cpp
	FRegion& RegionNamed(std::string_view Id, int64_t Difficulty);
	void TickHero(FHero& Hero, double Seconds);
	void TickEnemies(FRegion& Region);
	void TickSummons(FRegion& Region);
	void HurtHero(FRegion& Region, FEnemy& Foe, FHero& Hero);
	void HitEnemy(FRegion& Region, FHero& Attacker, FEnemy& Foe, double Amount);
	void DropLoot(FRegion& Region, FHero& Hero, FPoint From, std::string_view ObjectId);

	// World_Commands.cpp
	void Move(FHero& Hero, const FJson& Data);
	void Basic(FRegion& Region, FHero& Hero, const FJson& Data);
	void Component(FRegion& Region, FHero& Hero, const FJson& Data);
	void ComponentSlot(FHero& Hero, const FJson& Data);
	void Interact(FRegion& Region, FHero& Hero, const FJson& Data);
	void EnterRegion(FHero& Hero, const FJson& Data);
	void Potion(FRegion& Region, FHero& Hero);
	void Dodge(FRegion& Region, FHero& Hero, const FJson& Data);
	void WeaponSkill(FRegion& Region, FHero& Hero, const FJson& Data);

	// World_State.cpp
	FJson SelfJson(const FHero& Hero) const;
	FJson RegionsJson(const FHero& Hero) const;

	double Now = 0;
	int64_t NextHeroNumber = 1;
	int64_t NextItemNumber = 1;
	int64_t NextRun = 2;
	std::map<std::string, FHero> Heroes;
	std::map<std::string, FRegion> Regions;
};
