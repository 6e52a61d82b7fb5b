/*
 * Builds the JSON snapshot of the world as one hero sees it, without changing the world.
 * BuildState finds the hero, takes the region the hero stands in and turns its contents into lists
 * through small converters, one per type. SelfJson adds the private details of that hero to the
 * record other players also get. Times leave as remaining seconds measured against Now, apart from
 * the world time itself and whatever the event log writes.
 */
#include "World.h"

#include <openssl/evp.h>

#include <algorithm>

namespace
{
FJson AppearanceJson(const FHero& Hero)
{
	const bool bShield = Hero.HeroClass == "warrior";
	return {{"hand_r", Hero.Weapon.Kind}, {"hand_l", bShield ? "shield" : ""},
		{"armor", FJson::array({{{"slot", "chest"}, {"kind", "leather"}, {"rarity", "common"}}})}};
}

// Shared by heroes, residents and the base of SelfJson, so a field added here appears in all
// three.
FJson PlayerJson(const FHero& Hero)
{
	return {{"id", Hero.Id}, {"hero", Hero.HeroClass}, {"name", Hero.Name}, {"pos", PointJson(Hero.Pos)}, {"hp", Hero.Hp},
		{"max_hp", Hero.MaxHp}, {"level", Hero.Level}, {"dead", Hero.bDead}, {"moving", Hero.IsMoving()},
		{"appearance", AppearanceJson(Hero)}};
}

FJson EnemyJson(const FEnemy& Foe)
{
	// An enemy counts as moving while it roams, that is, while it is neither engaged nor dead.
	return {{"id", Foe.Id}, {"kind", Foe.Kind}, {"name", Foe.Name}, {"pos", PointJson(Foe.Pos)}, {"hp", Foe.Hp},
		{"max_hp", Foe.MaxHp}, {"level", Foe.Level}, {"dead", Foe.bDead}, {"moving", !Foe.bEngaged && !Foe.bDead}};
}

FJson ObjectJson(const FWorldObject& Object)
{
	return {
		{"id", Object.Id}, {"kind", Object.Kind}, {"name", Object.Name}, {"pos", PointJson(Object.Pos)}, {"used", Object.bUsed}};
}

FJson SummonJson(const FSummon& Summon)
{
	return {{"id", Summon.Id}, {"hero", Summon.Kind}, {"owner", Summon.OwnerId}, {"pos", PointJson(Summon.Pos)},
		{"spell", {{"color", Summon.Color}}}};
}

FJson LootJson(const FPendingLoot& Loot)
{
	return {{"item", Loot.Item.ToJson()}, {"object", Loot.ObjectId}, {"dungeon", Loot.Region}, {"run", Loot.Run},
		{"from", PointJson(Loot.From)}, {"pos", PointJson(Loot.To)}, {"flight", Loot.Flight}, {"remaining", Loot.Remaining}};
}

// "life" is what remains and runs down with every snapshot; a trace also
// names its kind and its full life.
FJson EffectsJson(const std::vector<FAreaEffect>& Effects, double Now)
{
	FJson List = FJson::array();
	for (const FAreaEffect& Effect : Effects)
	{
		// The start is inclusive and the end exclusive, so an effect planned for later stays
		// hidden and "life" is above 0. With a start of 10, an end of 14 and Now at 11, life is 3
		// and total is 4.
		if (Now < Effect.StartsAt || Now >= Effect.EndsAt)
		{
			continue;
		}
		FJson Entry = {{"pos", PointJson(Effect.Pos)}, {"radius", Effect.Radius}, {"life", Effect.EndsAt - Now}};
		if (!Effect.Kind.empty())
		{
			Entry["kind"] = Effect.Kind;
			Entry["total"] = Effect.EndsAt - Effect.StartsAt;
		}
		List.push_back(std::move(Entry));
	}
	return List;
}

// The region's layout identity: the SHA-256 of its id, in hexadecimal.
std::string LayoutOf(const std::string& RegionId)
{
	unsigned char Digest[EVP_MAX_MD_SIZE];
	unsigned int Length = 0;
	// SHA-256 yields 32 bytes, which become 64 characters. The same id gives the same layout
	// identity on every run.
	EVP_Digest(RegionId.data(), RegionId.size(), Digest, &Length, EVP_sha256(), nullptr);
	static constexpr char Hex[] = "0123456789abcdef";
	std::string Text;
	for (unsigned int Index = 0; Index < Length; ++Index)
	{
		// High half first, so the byte 0xa7 becomes "a7".
		Text += Hex[Digest[Index] >> 4];
		Text += Hex[Digest[Index] & 0xf];
	}
	return Text;
}

// Harder runs name a modifier, as the HUD's modifier line reads them.
FJson ModifiersJson(const FRegion& Region)
{
	return Region.Difficulty > 1 ? FJson::array({"resilient"}) : FJson::array();
}

// Beyond the start region enemy "0" guards the run: the boss bar follows it while it lives.
FJson BossJson(const FRegion& Region)
{
	// Null tells BuildState to leave the boss out. The guard is whichever enemy stands first in
	// the list, so the order of Enemies matters here.
	if (Region.Id == "ash" || Region.Enemies.empty() || Region.Enemies.front().bDead)
	{
		return nullptr;
	}
	const FEnemy& Guard = Region.Enemies.front();
	// The second phase begins at exactly half health: 51 of 100 is still phase 1, 50 is phase 2.
	return {{"name", "Wächter"}, {"hp", Guard.Hp}, {"hp_max", Guard.MaxHp}, {"phase", Guard.Hp * 2 > Guard.MaxHp ? 1 : 2},
		{"phases", 2}};
}

template <typename T, typename F>
FJson ListJson(const std::vector<T>& Things, F&& ToJson)
{
	// Starting from an explicit array makes an empty list come out as [] instead of null.
	FJson List = FJson::array();
	for (const T& Thing : Things)
	{
		List.push_back(ToJson(Thing));
	}
	return List;
}
}

// Returns null for an unknown hero. A known hero's region must exist in Regions, since at() throws
// otherwise.
FJson FWorld::BuildState(std::string_view HeroId) const
{
	const auto It = Heroes.find(std::string(HeroId));
	if (It == Heroes.end())
	{
		return nullptr;
	}
	const FHero& Hero = It->second;
	const FRegion& Region = Regions.at(Hero.Region);
	FJson Players = FJson::array();
	FJson Party = FJson::array();
	for (const auto& [Id, Other] : Heroes)
	{
		// Players and party both include the hero asking, marked by "self" in the party. Residents
		// join the players below but not the party.
		if (Other.Region == Region.Id)
		{
			Players.push_back(PlayerJson(Other));
			Party.push_back({{"name", Other.Name}, {"self", Other.Id == Hero.Id}, {"pos", PointJson(Other.Pos)}});
		}
	}
	for (const FHero& Resident : Region.Residents)
	{
		Players.push_back(PlayerJson(Resident));
	}
	FJson Landmarks = FJson::array();
	for (const FWorldObject& Object : Region.Objects)
	{
		if (Object.Kind == "portal")
		{
			Landmarks.push_back({{"id", Object.Id}, {"name", Object.Name}, {"discovered", true}, {"pos", PointJson(Object.Pos)}});
		}
	}
	// A blank grid shared by all calls, for a hero with nothing recorded in this region yet; a
	// const method can't insert a new entry into the hero's map.
	static const FExploration Unseen;
	const auto Seen = Hero.Explored.find(Region.Id);
	const FExploration& Exploration = Seen != Hero.Explored.end() ? Seen->second : Unseen;
	// The run number is part of the key, so a new run of the same region counts as a different map
	// while its layout identity stays the same.
	const std::string MapInstance = std::string(FWorld::Instance) + ":" + Region.Id + ":" + std::to_string(Region.Run);
	FJson State = {
		{"self", SelfJson(Hero)},
		{"players", Players},
		{"enemies", ListJson(Region.Enemies, EnemyJson)},
		{"objects", ListJson(Region.Objects, ObjectJson)},
		{"summons", ListJson(Region.Summons, SummonJson)},
		{"events", Region.Events.ToJson()},
		{"dungeon", Region.Id},
		{"run", Region.Run},
		{"time", Now},
		{"difficulty", Region.Difficulty},
		{"cleared", false},
		{"portal_choices", Hero.PortalChoices},
		{"hazards", EffectsJson(Region.Hazards, Now)},
		{"traces", EffectsJson(Region.Traces, Now)},
		{"party", Party},
		{"landmarks", Landmarks},
		{"regions", RegionsJson(Hero)},
		{"area_modifiers", ModifiersJson(Region)},
		{"exploration", Exploration.ToJson(MapInstance, LayoutOf(Region.Id), Hero.Pos)},
	};
	// Added afterwards so that without a living guard the key is absent rather than null.
	if (const FJson Boss = BossJson(Region); !Boss.is_null())
	{
		State["boss"] = Boss;
	}
	return State;
}

FJson FWorld::SelfJson(const FHero& Hero) const
{
	FJson Self = PlayerJson(Hero);
	Self["mana"] = Hero.Mana;
	Self["world_instance"] = Instance;
	Self["message"] = Hero.Message;
	Self["combo"] = FJson::array();
	Self["chain_capacity"] = 3;
	Self["combo_cooldown"] = 0;
	Self["stats"] = {{"max_hp", Hero.MaxHp}, {"max_mana", Hero.MaxMana}};
	// Turns the ready time into seconds left: ready at 106 with Now at 102 gives 4, and a time
	// already past gives 0.
	Self["cooldowns"] = {{"potion", std::max(0.0, Hero.PotionReadyAt - Now)}, {"combo", 0}, {"dodge", 0}};
	// Must match the damage Basic deals, 12 at level 1.
	Self["weapon_attack"] = {{"range", Hero.WeaponRange()}, {"damage", 10 + 2 * Hero.Level}};
	Self["component_slots"] = Hero.ComponentSlots;
	Self["equipment"] = {{"hand_r", Hero.Weapon.ToJson()}};
	Self["inventory"] = ListJson(Hero.Inventory, [](const FItem& Item) { return Item.ToJson(); });
	Self["pending_loot"] = ListJson(Hero.PendingLoot, LootJson);
	// The path is the single target point while walking and empty when standing.
	Self["path"] = Hero.IsMoving() ? FJson::array({PointJson(Hero.Target)}) : FJson::array();
	Self["expeditions"] = {{"completed", FJson::object()}};
	Self["kills"] = Hero.Kills;
	return Self;
}

FJson FWorld::RegionsJson(const FHero& Hero) const
{
	FJson All = FJson::array();
	double MapX = 0.2;
	for (const auto& [Id, Region] : Regions)
	{
		All.push_back({{"id", Id}, {"name", Region.Name}, {"visited", Id == Hero.Region}, {"map_x", MapX}, {"map_y", 0.5}});
		// Places regions from left to right in map order: 0.2, 0.35, 0.5, 0.65, 0.8, then 0.9 for
		// the sixth and any after it, which share that spot.
		MapX = std::min(0.9, MapX + 0.15);
	}
	return {{"all", All}};
}
