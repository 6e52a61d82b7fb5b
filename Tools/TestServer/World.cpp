/*
 * Advances named regions and their heroes step by step and sends each command to its handler. Tick
 * moves the clock first, then the regions with their enemies and summons, and the heroes last, so
 * a hero struck down in a step no longer moves in it. Respawns and attacks are set as points on
 * the clock Now, while pending loot counts down its own seconds. A hero refers to his region by
 * key, and that key must exist in Regions because the lookups use at(), which throws otherwise.
 */
#include "World.h"

#include <algorithm>
#include <array>

namespace
{
constexpr double HeroSpeed = 5;
constexpr double ManaPerSecond = 3;
constexpr double HeroRespawnSeconds = 4;
constexpr double EnemyReach = 2.5;
constexpr double EnemyAttackSeconds = 2;
constexpr double EnemyRespawnSeconds = 10;
constexpr size_t MaxInventory = 40;
constexpr size_t MaxPendingLoot = 16;

struct FLootKind
{
	std::string_view Kind;
	std::string_view Name;
};
constexpr std::array<FLootKind, 6> LootKinds = {{
	{"sword", "Runenklinge"},
	{"bow", "Eschenbogen"},
	{"staff", "Glutstab"},
	{"shield", "Eichenschild"},
	{"skill", "Spruchbaustein"},
	{"axe", "Spaltaxt"},
}};
constexpr std::array<std::string_view, 4> Rarities = {"common", "magic", "rare", "legendary"};

// Expects the class in lower case, as AddHero passes it; a class other than mage or ranger gets a
// sword.
std::string WeaponKind(std::string_view HeroClass)
{
	if (HeroClass == "mage")
	{
		return "staff";
	}
	return HeroClass == "ranger" ? "bow" : "sword";
}
}

FWorld::FWorld()
{
	// The start region takes run 1, which is why NextRun begins at 2. AddHero relies on this
	// region being there.
	Regions.emplace(std::string(StartRegion), FRegion::Build(StartRegion, 1, 1));
}

void FWorld::Tick(double Seconds)
{
	Now += Seconds;
	for (auto& [Id, Region] : Regions)
	{
		Region.Animate(Now);
		TickEnemies(Region);
		TickSummons(Region);
	}
	for (auto& [Id, Hero] : Heroes)
	{
		TickHero(Hero, Seconds);
	}
}

std::string FWorld::AddHero(std::string_view HeroClass, std::string_view Name)
{
	FHero Hero;
	Hero.Id = "p" + std::to_string(NextHeroNumber++);
	Hero.HeroClass = ToLowerAscii(HeroClass);
	Hero.Name = Name.empty() ? Hero.Id : std::string(Name);
	Hero.Region = std::string(StartRegion);
	// With the target on the spawn point the hero stands still until a command moves him.
	Hero.Pos = Hero.Target = Regions.at(Hero.Region).Spawn;
	// Weapon, first skill and later loot draw on one counter: in a new world the first hero gets
	// item-1 and item-2.
	Hero.Weapon = {"item-" + std::to_string(NextItemNumber++), WeaponKind(Hero.HeroClass), "common", "Startwaffe"};
	Hero.ComponentSlots = {"fire", "frost", "arrow", "nova"};
	Hero.Inventory.push_back({"item-" + std::to_string(NextItemNumber++), "skill", "magic", "Spruchbaustein"});
	const std::string Id = Hero.Id;
	Heroes.emplace(Id, std::move(Hero));
	return Id;
}

void FWorld::RemoveHero(std::string_view HeroId)
{
	Heroes.erase(std::string(HeroId));
}

void FWorld::ApplyCommand(std::string_view HeroId, std::string_view Kind, const FJson& Data)
{
	const auto It = Heroes.find(std::string(HeroId));
	if (It == Heroes.end() || !Data.is_object())
	{
		return;
	}
	FHero& Hero = It->second;
	FRegion& Region = Regions.at(Hero.Region);
	const std::string Name = ToLowerAscii(Kind);
	// These two kinds are tested before the death check, so a dead hero can still use them; the
	// other commands are ignored until he is back.
	if (Name == "dungeon")
	{
		EnterRegion(Hero, Data);
	}
	else if (Name == "component_slot")
	{
		ComponentSlot(Hero, Data);
	}
	else if (Hero.bDead)
	{
		return;
	}
	else if (Name == "move")
	{
		Move(Hero, Data);
	}
	else if (Name == "basic")
	{
		Basic(Region, Hero, Data);
	}
	else if (Name == "component")
	{
		Component(Region, Hero, Data);
	}
	else if (Name == "interact")
	{
		Interact(Region, Hero, Data);
	}
	else if (Name == "potion")
	{
		Potion(Region, Hero);
	}
	else if (Name == "dodge")
	{
		Dodge(Region, Hero, Data);
	}
	else if (Name == "weapon_skill")
	{
		WeaponSkill(Region, Hero, Data);
	}
}

FRegion& FWorld::RegionNamed(std::string_view Id, int64_t Difficulty)
{
	const std::string Key = ToLowerAscii(Id);
	auto It = Regions.find(Key);
	// Difficulty counts only when the region is first built; an existing one keeps its own. The
	// returned reference outlives later insertions, as std::map does not move its elements.
	if (It == Regions.end())
	{
		It = Regions.emplace(Key, FRegion::Build(Key, NextRun++, Difficulty)).first;
	}
	return It->second;
}

// While dead, a hero neither moves nor regains mana, and his loot timers stand still. On respawn
// he gets full health at the spawn point, keeps his mana, and acts again from the next tick. A
// living hero covers up to 5 units a second, so 0.5 in a step of 0.1 seconds.
void FWorld::TickHero(FHero& Hero, double Seconds)
{
	FRegion& Region = Regions.at(Hero.Region);
	if (Hero.bDead)
	{
		if (Now >= Hero.RespawnAt)
		{
			Hero.bDead = false;
			Hero.Hp = Hero.MaxHp;
			Hero.Pos = Hero.Target = Region.Spawn;
			Hero.Message.clear();
		}
		return;
	}
	// A hero stops at the edge of the floor.
	if (const FPoint Next = StepTowards(Hero.Pos, Hero.Target, HeroSpeed * Seconds); Region.OnFloor(Next))
	{
		Hero.Pos = Next;
	}
	else
	{
		// Dropping the target makes IsMoving false; otherwise the hero would count as moving and
		// retry the same blocked step each tick.
		Hero.Target = Hero.Pos;
	}
	Hero.Explored[Hero.Region].Reveal(Hero.Pos);
	Hero.Mana = std::min(Hero.MaxMana, Hero.Mana + ManaPerSecond * Seconds);
	for (FPendingLoot& Loot : Hero.PendingLoot)
	{
		Loot.Remaining = std::max(0.0, Loot.Remaining - Seconds);
	}
	for (auto It = Hero.PendingLoot.begin(); It != Hero.PendingLoot.end();)
	{
		if (It->Remaining > 0)
		{
			++It;
			continue;
		}
		// At 40 items the loot is not added, but its event is still sent and the entry removed.
		if (Hero.Inventory.size() < MaxInventory)
		{
			Hero.Inventory.push_back(It->Item);
		}
		Region.Events.Add(Now, {{"kind", "loot"}, {"player", Hero.Id}, {"pos", PointJson(It->To)}, {"text", It->Item.Name}});
		It = Hero.PendingLoot.erase(It);
	}
}

// The victim is the first living hero within reach in id order, not the nearest. Ids compare as
// text, so "p10" comes before "p2".
void FWorld::TickEnemies(FRegion& Region)
{
	for (FEnemy& Foe : Region.Enemies)
	{
		FHero* Victim = nullptr;
		for (auto& [Id, Hero] : Heroes)
		{
			if (Hero.Region == Region.Id && !Hero.bDead && Distance(Hero.Pos, Foe.Pos) <= EnemyReach)
			{
				Victim = &Hero;
				break;
			}
		}
		Foe.bEngaged = !Foe.bDead && Victim;
		if (Foe.bEngaged && Now >= Foe.NextAttackAt)
		{
			// The time is kept when the hero steps out of reach, so coming back within two seconds
			// does not draw an extra attack.
			Foe.NextAttackAt = Now + EnemyAttackSeconds;
			HurtHero(Region, Foe, *Victim);
		}
	}
}

void FWorld::TickSummons(FRegion& Region)
{
	// A summon follows a resident of the region or a joined hero who is in it, and is erased once
	// its owner is neither.
	std::erase_if(Region.Summons, [&](FSummon& Summon) {
		const FHero* Owner = Region.FindResident(Summon.OwnerId);
		if (!Owner)
		{
			const auto It = Heroes.find(Summon.OwnerId);
			Owner = (It != Heroes.end() && It->second.Region == Region.Id) ? &It->second : nullptr;
		}
		if (!Owner)
		{
			return true;
		}
		// A copy is centred on the owner, so the stored orbit stays as it was.
		FOrbit Around = Summon.Roam;
		Around.Center = Owner->Pos;
		Summon.Pos = Around.At(Now);
		return false;
	});
}

void FWorld::HurtHero(FRegion& Region, FEnemy& Foe, FHero& Hero)
{
	// Damage grows with the region: 4 at difficulty 1, 5 at difficulty 2.
	const double Amount = 3 + Region.Difficulty;
	Region.Events.Add(Now,
		{{"kind", "enemy_attack"}, {"enemy", Foe.Id}, {"player", Hero.Id}, {"from", PointJson(Foe.Pos)},
			{"pos", PointJson(Hero.Pos)}});
	Region.Events.Add(
		Now, {{"kind", "hurt"}, {"enemy", Foe.Id}, {"player", Hero.Id}, {"pos", PointJson(Hero.Pos)}, {"amount", Amount}});
	Hero.Hp = std::max(0.0, Hero.Hp - Amount);
	if (Hero.Hp <= 0)
	{
		Hero.bDead = true;
		Hero.RespawnAt = Now + HeroRespawnSeconds;
		// Keeps the fallen hero from counting as moving.
		Hero.Target = Hero.Pos;
		Hero.Message = "Du bist gefallen.";
	}
}

// Expects a living foe: a hit on one already at 0 would count another kill and drop loot again.
// The event carries the full amount, even where less health was left.
void FWorld::HitEnemy(FRegion& Region, FHero& Attacker, FEnemy& Foe, double Amount)
{
	Foe.Hp = std::max(0.0, Foe.Hp - Amount);
	Region.Events.Add(Now,
		{{"kind", "damage"}, {"enemy", Foe.Id}, {"player", Attacker.Id}, {"from", PointJson(Attacker.Pos)},
			{"pos", PointJson(Foe.Pos)}, {"amount", Amount}});
	if (Foe.Hp > 0)
	{
		return;
	}
	Foe.bDead = true;
	Foe.bEngaged = false;
	Foe.RespawnAt = Now + EnemyRespawnSeconds;
	++Attacker.Kills;
	DropLoot(Region, Attacker, Foe.Pos, Foe.Id);
	// Integer division gives a level for every third kill: 2 kills are level 1, 3 are level 2, 6
	// are level 3. A new level adds 10 to the maximum health and heals fully.
	const int64_t Level = 1 + Attacker.Kills / 3;
	if (Level > Attacker.Level)
	{
		Attacker.Level = Level;
		Attacker.MaxHp += 10;
		Attacker.Hp = Attacker.MaxHp;
		Region.Events.Add(Now, {{"kind", "level"}, {"player", Attacker.Id}, {"pos", PointJson(Attacker.Pos)}, {"amount", Level}});
	}
}

void FWorld::DropLoot(FRegion& Region, FHero& Hero, FPoint From, std::string_view ObjectId)
{
	// A kill beyond 16 pending drops still counts, but uses up no item number.
	if (Hero.PendingLoot.size() >= MaxPendingLoot)
	{
		return;
	}
	const int64_t Number = NextItemNumber++;
	// Kind and rarity follow from the number alone, which keeps runs repeatable: number 3 is a
	// shield (3 % 6 = 3) and legendary (3 % 4 = 3). The pairs repeat after 12 numbers.
	const FLootKind& Kind = LootKinds[static_cast<size_t>(Number) % LootKinds.size()];
	FPendingLoot Loot;
	Loot.Item = {"item-" + std::to_string(Number), std::string(Kind.Kind),
		std::string(Rarities[static_cast<size_t>(Number) % Rarities.size()]), std::string(Kind.Name)};
	Loot.ObjectId = std::string(ObjectId);
	Loot.Region = Region.Id;
	Loot.Run = Region.Run;
	Loot.From = From;
	Loot.To = Offset(From, 0.8, -0.6);
	// The item reaches the inventory one second after its flight time, counted down by TickHero.
	Loot.Remaining = Loot.Flight + 1;
	Hero.PendingLoot.push_back(std::move(Loot));
}
