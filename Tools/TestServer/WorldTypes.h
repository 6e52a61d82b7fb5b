#pragma once

// The things of the simulated world. Positions are server points [a, b] in
// metres, as the client reads them; times are world seconds.

#include "JsonFields.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct FPoint
{
	double A = 0;
	double B = 0;
};

// The largest coordinate the client accepts for an entity.
constexpr double WorldLimit = 256;

FJson PointJson(FPoint Point);
// Two finite numbers, clamped into the world.
bool ReadPoint(const FJson* Value, FPoint& Out);
double Distance(FPoint From, FPoint To);
FPoint StepTowards(FPoint From, FPoint To, double Step);
FPoint Offset(FPoint Point, double A, double B);

// A circle walked at a fixed speed: the roaming of enemies and residents.
struct FOrbit
{
	FPoint Center;
	double Radius = 0;
	double Speed = 0; // radians per second, negative walks the other way
	double Phase = 0;

	FPoint At(double Time) const;
};

// The cells of one region a hero has seen, one metre each and centred on whole
// coordinates, and the snapshot's "exploration" object built from them: a
// fixed grid around the region's centre, the explored and the visible cells
// as bit planes in standard Base64 (bit i of the plane is cell
// W * (y - OY) + (x - OX), counted from the lowest bit of each byte).
class FExploration
{
public:
	static constexpr int Width = 48;
	static constexpr int Height = 48;
	static constexpr int OriginX = -24;
	static constexpr int OriginY = -24;
	static constexpr double SightRadius = 6;

	FExploration();
	// Marks the cells within sight of the point as explored.
	void Reveal(FPoint Centre);
	// Visible are the explored cells within sight of the point.
	FJson ToJson(const std::string& Instance, const std::string& Layout, FPoint Centre) const;

private:
	std::vector<uint8_t> Explored;
};

struct FItem
{
	std::string Uid;
	std::string Kind;
	std::string Rarity;
	std::string Name;

	FJson ToJson() const;
};

// An item flying out of a chest or a fallen enemy towards the hero's feet;
// it goes into the inventory when its wait runs out.
struct FPendingLoot
{
	FItem Item;
	std::string ObjectId;
	std::string Region;
	int64_t Run = 0;
	FPoint From;
	FPoint To;
	double Flight = 0.8;
	double Remaining = 0;
};

struct FHero
{
	std::string Id;
	std::string HeroClass;
	std::string Name;
	std::string Region;
	FPoint Pos;
	FPoint Target;
	double Hp = 100;
	double MaxHp = 100;
	double Mana = 60;
	double MaxMana = 60;
	int64_t Level = 1;
	int64_t Kills = 0;
	bool bDead = false;
	double RespawnAt = 0;
	double PotionReadyAt = 0;
	std::string Message;
	FItem Weapon;
	std::vector<std::string> ComponentSlots;
	std::vector<FItem> Inventory;
	std::vector<FPendingLoot> PendingLoot;
	std::vector<std::string> PortalChoices;
	// By region id.
	std::map<std::string, FExploration> Explored;
	// Residents walk their orbit and act on their own.
	bool bResident = false;
	FOrbit Roam;
	double NextActionAt = 0;

	bool IsMoving() const;
	double WeaponRange() const;
};

struct FEnemy
{
	std::string Id;
	std::string Kind;
	std::string Name;
	FOrbit Roam;
	FPoint Pos;
	double Hp = 0;
	double MaxHp = 0;
	int64_t Level = 1;
	bool bDead = false;
	bool bEngaged = false;
	double RespawnAt = 0;
	double NextAttackAt = 0;
};

struct FWorldObject
{
	std::string Id;
	std::string Kind;
	std::string Name;
	FPoint Pos;
	bool bUsed = false;
};

struct FSummon
{
	std::string Id;
	std::string Kind;
	std::string OwnerId;
	std::string Color;
	FOrbit Roam; // around the owner
	FPoint Pos;
	double EndsAt = 0; // 0: stays
};

// A hazard or a trace on the ground while Time lies in [StartsAt, EndsAt).
// Traces carry the kind of what left them ("fire", "frost", "poison").
struct FAreaEffect
{
	FPoint Pos;
	double Radius = 1;
	double StartsAt = 0;
	double EndsAt = 0;
	std::string Kind;
};
