/*
 * Builds a region's contents and moves them along with time. Build fills in the id, name and floor
 * and then picks the fixed layout for "ash" or the generic one, which depends on the difficulty.
 * After that, Animate is called with the current time and updates enemies, residents, summons and
 * ground effects in place, while residents' actions go to the event log. Roaming positions are
 * computed from the time and taken over only where OnFloor allows them.
 */
#include "Region.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <numbers>
#include <utility>

namespace
{
constexpr std::array<std::string_view, 14> RegionIds = {"ash", "frost", "crypt", "mine", "bog", "grove", "spore", "cathedral",
	"moria", "erebor", "mordor", "rivendell", "volcano", "rift"};
// A hazard is active for the first 3 of every 8 time units: 0 to 3, 8 to 11, 16 to 19.
constexpr double HazardPeriod = 8;
constexpr double HazardSeconds = 3;

FEnemy Enemy(std::string Id, std::string Kind, std::string Name, FOrbit Roam, double Hp, int64_t Level)
{
	FEnemy Result;
	Result.Id = std::move(Id);
	Result.Kind = std::move(Kind);
	Result.Name = std::move(Name);
	Result.Roam = Roam;
	// The starting position is the orbit's point at time 0, so the first Animate continues from
	// there without a jump.
	Result.Pos = Roam.At(0);
	Result.Hp = Result.MaxHp = Hp;
	Result.Level = Level;
	return Result;
}

FHero Resident(std::string Id, std::string HeroClass, std::string Name, FOrbit Roam)
{
	FHero Result;
	Result.Id = std::move(Id);
	Result.HeroClass = std::move(HeroClass);
	Result.Name = std::move(Name);
	Result.bResident = true;
	Result.Roam = Roam;
	// Target equals Pos, so a resident has nowhere left to walk to.
	Result.Pos = Result.Target = Roam.At(0);
	return Result;
}

// The names the game data gives its regions.
std::string RegionName(std::string_view Id)
{
	static constexpr std::array<std::pair<std::string_view, std::string_view>, 14> Names = {{
		{"ash", "Aschefeld"},
		{"frost", "Frostgrat"},
		{"crypt", "Gruftgewölbe"},
		{"mine", "Alte Mine"},
		{"bog", "Nebelmoor"},
		{"grove", "Dornenhain"},
		{"spore", "Sporenhöhle"},
		{"cathedral", "Aschekathedrale"},
		{"moria", "Tiefe Hallen"},
		{"erebor", "Einsamer Berg"},
		{"mordor", "Schattenland"},
		{"rivendell", "Bruchtal"},
		{"volcano", "Glutkrater"},
		{"rift", "Weltenriss"},
	}};
	for (const auto& [Known, Name] : Names)
	{
		if (Known == Id)
		{
			return std::string(Name);
		}
	}
	// An id without a known name is shown as it is.
	return std::string(Id);
}

// Rounds to the nearest whole cell, halves upwards: 2.5 gives 3 and -0.5 gives 0. The clamp keeps
// huge coordinates within what the cast can hold.
int64_t CellOf(double Metres)
{
	return static_cast<int64_t>(std::floor(std::clamp(Metres, -1e9, 1e9) + 0.5));
}

// The floor cells of the region's scene file; none when the id cannot name a
// file or the file is missing or unreadable.
std::set<std::pair<int64_t, int64_t>> LoadFloor(const std::string& Id)
{
	std::set<std::pair<int64_t, int64_t>> Floor;
	// The id becomes part of a path, so only 1 to 32 lower-case letters, digits and underscores
	// are accepted. Dots and slashes, which could lead out of the scenes folder, are not.
	const bool bFileName = !Id.empty() && Id.size() <= 32
		&& std::all_of(Id.begin(), Id.end(), [](char C) { return (C >= 'a' && C <= 'z') || (C >= '0' && C <= '9') || C == '_'; });
	if (!bFileName)
	{
		return Floor;
	}
	std::ifstream File(std::string(VELMORA_SCENES_DIR) + "/" + Id + ".json");
	// A missing or malformed file gives a discarded value, which is not an object and so ends in
	// an empty floor.
	const FJson Scene = FJson::parse(File, nullptr, false);
	const FJson* Cells = Scene.is_object() ? FindField(Scene, "floor_cm") : nullptr;
	if (!Cells || !Cells->is_array())
	{
		return Floor;
	}
	for (const FJson& Cell : *Cells)
	{
		// Entries of another shape are skipped one by one, and the rest of the floor still loads.
		if (Cell.is_array() && Cell.size() == 3 && Cell[0].is_number() && Cell[1].is_number())
		{
			// The file holds centimetres: [250, -100, 0] becomes the cell (3, -1).
			Floor.emplace(CellOf(Cell[0].get<double>() / 100), CellOf(Cell[1].get<double>() / 100));
		}
	}
	return Floor;
}

// The start region: enemy "0" waits a few metres south-west of the spawn, the
// others roam further out; two residents walk their rounds.
void BuildAsh(FRegion& Region)
{
	Region.Enemies = {
		Enemy("0", "goblin", "Goblin", {{-4, -10}, 0.3, 0.5, 0}, 60, 1),
		Enemy("1", "skeleton", "Skelett", {{6, -3}, 1.5, 0.3, 1}, 80, 2),
		Enemy("2", "wolf", "Aschewolf", {{-7, 5}, 2, -0.4, 2}, 50, 1),
		Enemy("3", "orc", "Ork", {{8, 8}, 1, 0.2, 3}, 120, 3),
	};
	Region.Objects = {
		{"chest1", "chest", "Truhe", {3, 2}, false},
		{"barrel1", "barrel", "Fass", {-2, 3}, false},
		{"stash", "stash", "Lager", {-3, -2}, false},
		{"portal", "portal", "Portal", {0, 9}, false},
	};
	Region.Residents = {
		Resident("npc1", "mage", "Aldra", {{2, 3}, 2.5, 0.4, 0}),
		Resident("npc2", "ranger", "Brannoc", {{-5, -1}, 1.5, -0.5, 1}),
	};
	Region.Summons = {{"1", "spirit_wolf", "npc1", "#80d6ef", {{0, 0}, 1, 1.2, 0}, {}, 0}};
	Region.Hazards = {{{5, -5}, 2, 0, HazardSeconds, ""}};
}

// Any other region: enemies on a ring that grows with the difficulty, a chest
// and a portal onwards.
void BuildGeneric(FRegion& Region)
{
	// Difficulty 1 gives 4 enemies; from 5 on it stays at 8.
	const int64_t Count = 3 + std::min<int64_t>(Region.Difficulty, 5);
	for (int64_t Index = 0; Index < Count; ++Index)
	{
		// Spreads the enemies evenly around the circle of radius 8: with 4 of them, one every 90
		// degrees. The angle is also passed to the orbit, so they do not all move in step.
		const double Angle = 2 * std::numbers::pi * static_cast<double>(Index) / static_cast<double>(Count);
		const FPoint Home = {8 * std::cos(Angle), 8 * std::sin(Angle)};
		Region.Enemies.push_back(Enemy(std::to_string(Index), "skeleton", "Skelett", {Home, 1, 0.3, Angle},
			60 + 20 * static_cast<double>(Region.Difficulty), Region.Difficulty));
	}
	Region.Objects = {
		{"chest1", "chest", "Truhe", {2, -2}, false},
		{"portal", "portal", "Portal", {0, 10}, false},
	};
}
}

// Id and Difficulty must be set before the layout functions run: the choice of layout and the file
// name use the lower-case id, and BuildGeneric reads the difficulty.
FRegion FRegion::Build(std::string_view Id, int64_t Run, int64_t Difficulty)
{
	FRegion Region;
	Region.Id = ToLowerAscii(Id);
	Region.Name = RegionName(Region.Id);
	Region.Run = Run;
	Region.Difficulty = Difficulty;
	Region.Floor = LoadFloor(Region.Id);
	if (Region.Id == "ash")
	{
		BuildAsh(Region);
	}
	else
	{
		BuildGeneric(Region);
	}
	return Region;
}

std::vector<std::string> FRegion::PortalOffers() const
{
	std::vector<std::string> Offers;
	for (const std::string_view Candidate : RegionIds)
	{
		// Takes the first three ids in table order other than its own: "ash" offers frost, crypt
		// and mine, "crypt" offers ash, frost and mine.
		if (Candidate != Id && Offers.size() < 3)
		{
			Offers.emplace_back(Candidate);
		}
	}
	return Offers;
}

void FRegion::Animate(double Now)
{
	for (FEnemy& Foe : Enemies)
	{
		// A dead enemy returns with full health once its respawn time is reached.
		if (Foe.bDead && Now >= Foe.RespawnAt)
		{
			Foe.bDead = false;
			Foe.Hp = Foe.MaxHp;
		}
		// An engaged enemy is not pulled back to its orbit here. One whose orbit leads off the
		// floor waits at its last position until the orbit returns.
		if (const FPoint Roamed = Foe.Roam.At(Now); !Foe.bEngaged && OnFloor(Roamed))
		{
			Foe.Pos = Roamed;
		}
	}
	for (FHero& Resident : Residents)
	{
		if (const FPoint Roamed = Resident.Roam.At(Now); OnFloor(Roamed))
		{
			Resident.Pos = Resident.Target = Roamed;
		}
		ActResident(Resident, Now);
	}
	// A summon with EndsAt 0 has no time limit.
	std::erase_if(Summons, [Now](const FSummon& Summon) { return Summon.EndsAt > 0 && Now >= Summon.EndsAt; });
	for (FAreaEffect& Hazard : Hazards)
	{
		// Start and end shift together by one period per call, so the rhythm stays tied to the
		// first start rather than to when Animate happens to run.
		if (Now >= Hazard.StartsAt + HazardPeriod)
		{
			Hazard.StartsAt += HazardPeriod;
			Hazard.EndsAt = Hazard.StartsAt + HazardSeconds;
		}
	}
	std::erase_if(Traces, [Now](const FAreaEffect& Trace) { return Now >= Trace.EndsAt; });
	Events.Forget(Now);
}

void FRegion::ActResident(FHero& Resident, double Now)
{
	if (Now < Resident.NextActionAt)
	{
		return;
	}
	if (Resident.HeroClass == "mage")
	{
		Resident.NextActionAt = Now + 3;
		Events.Add(Now,
			{{"kind", "cast"}, {"player", Resident.Id}, {"skill", "frost"}, {"pos", PointJson(Resident.Pos)},
				{"spell",
					{{"projectile", false}, {"skill", "frost"}, {"color", "#8fd3ff"}, {"radius", 1.5},
						{"chain", FJson::array({"frost"})}}}});
		// The trace ends after 2, before the same mage casts again after 3.
		Traces.push_back({Resident.Pos, 1.5, Now, Now + 2, "frost"});
		return;
	}
	// Set before the search, so a resident without an enemy in reach also waits 4 before looking
	// again.
	Resident.NextActionAt = Now + 4;
	if (const FEnemy* Foe = NearestLivingEnemy(Resident.Pos, 12))
	{
		Events.Add(Now,
			{{"kind", "combination"}, {"player", Resident.Id}, {"skill", "arrow"}, {"from", PointJson(Resident.Pos)},
				{"pos", PointJson(Foe->Pos)},
				{"spell",
					{{"projectile", true}, {"skill", "arrow"}, {"color", "#d8c8a0"}, {"radius", 0},
						{"tags", {"physical", "ranged"}}, {"chain", {"arrow"}}}}});
	}
}

// The point (3, 2) lies in the cell (-2, 3).
bool FRegion::OnFloor(FPoint Point) const
{
	return Floor.empty() || Floor.contains({CellOf(-Point.B), CellOf(Point.A)});
}

FEnemy* FRegion::FindEnemy(std::string_view EnemyId)
{
	for (FEnemy& Foe : Enemies)
	{
		if (EqualsIgnoreCase(Foe.Id, EnemyId))
		{
			return &Foe;
		}
	}
	return nullptr;
}

FWorldObject* FRegion::FindObject(std::string_view ObjectId)
{
	for (FWorldObject& Object : Objects)
	{
		if (EqualsIgnoreCase(Object.Id, ObjectId))
		{
			return &Object;
		}
	}
	return nullptr;
}

FHero* FRegion::FindResident(std::string_view ResidentId)
{
	for (FHero& Resident : Residents)
	{
		// Compares exactly, unlike the searches for enemies and objects.
		if (Resident.Id == ResidentId)
		{
			return &Resident;
		}
	}
	return nullptr;
}

// The limit is inclusive, and of two enemies equally far away the later one in the list wins. The
// result points into Enemies and is null when no living enemy is in reach.
FEnemy* FRegion::NearestLivingEnemy(FPoint Point, double Within)
{
	FEnemy* Nearest = nullptr;
	double Best = Within;
	for (FEnemy& Foe : Enemies)
	{
		const double Length = Distance(Point, Foe.Pos);
		if (!Foe.bDead && Length <= Best)
		{
			Best = Length;
			Nearest = &Foe;
		}
	}
	return Nearest;
}
