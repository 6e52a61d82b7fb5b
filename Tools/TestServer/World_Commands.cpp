/*
 * Carries out the commands sent for a hero, reading arguments from loosely typed JSON and changing
 * the hero and the region in place. Attacks pick a foe through AimedEnemy, log an event describing
 * the spell, then leave the damage to HitEnemy. Moving and dodging set the hero's target, not the
 * position. Travel takes two commands in order: Interact at a portal fills PortalChoices, and
 * EnterRegion accepts a name from that list. An unknown slot, object or destination ends the
 * command without a change.
 */
#include "World.h"

#include <algorithm>

namespace
{
constexpr double ComponentMana = 4;
constexpr double ProjectileHitRadius = 1.2;
// Serves both as the reach of the damage and as the radius sent to the client, so the drawn ring
// and the enemies hit agree.
constexpr double NovaRadius = 4;
constexpr double PotionSeconds = 6;
constexpr double PotionHeal = 35;
constexpr double SummonSeconds = 10;
// A dodge is a short dash, never a teleport.
constexpr double DodgeMetres = 3;

struct FSpellLook
{
	std::string_view Component;
	std::string_view Color;
	bool bArrow;
};

constexpr FSpellLook SpellLooks[] = {
	{"fire", "#ff5500", false},
	{"frost", "#7fd4ff", false},
	{"arrow", "#d8c8a0", true},
	{"nova", "#c080ff", false},
};

// A name missing from the table, such as "slash", gets a white non-arrow look. That result views
// the caller's text, so it must not outlive it.
FSpellLook LookOf(std::string_view Component)
{
	for (const FSpellLook& Look : SpellLooks)
	{
		if (Look.Component == Component)
		{
			return Look;
		}
	}
	return {Component, "#ffffff", false};
}

FJson SpellJson(std::string_view Component, bool bProjectile)
{
	const FSpellLook Look = LookOf(Component);
	FJson Tags = Look.bArrow ? FJson::array({"physical", "ranged"}) : FJson::array({"spell", Component});
	const bool bNova = Component == "nova";
	return {{"projectile", bProjectile}, {"nova", bNova}, {"skill", Component}, {"color", Look.Color},
		{"radius", bNova ? NovaRadius : 0.4}, {"tags", Tags}, {"chain", FJson::array({Component})}};
}

// The enemy an attack is meant for: the "target" id when it names a living one,
// else the living enemy nearest the aimed point.
FEnemy* AimedEnemy(FRegion& Region, const FJson& Data, FPoint Point)
{
	// A dead or unknown target falls through to the search around the aimed point. The result may
	// be null, and range is not checked here: Basic and WeaponSkill do that themselves.
	if (FEnemy* Named = Region.FindEnemy(ReadIdText(Data, "target")); Named && !Named->bDead)
	{
		return Named;
	}
	return Region.NearestLivingEnemy(Point, ProjectileHitRadius);
}
}

void FWorld::Move(FHero& Hero, const FJson& Data)
{
	FPoint Point;
	if (ReadPoint(FindField(Data, "point"), Point))
	{
		Hero.Target = Point;
	}
}

void FWorld::Basic(FRegion& Region, FHero& Hero, const FJson& Data)
{
	// The hero's own position stands in when the data has no usable point, which relies on
	// ReadPoint leaving Point alone when it fails.
	FPoint Point = Hero.Pos;
	ReadPoint(FindField(Data, "point"), Point);
	FEnemy* Foe = AimedEnemy(Region, Data, Point);
	const FPoint Aim = Foe ? Foe->Pos : Point;
	const bool bRanged = Hero.HeroClass != "warrior";
	// Mages cast fire, warriors slash, and every other class shoots arrows. Mages count as ranged
	// too, so their fire is sent as a projectile.
	const std::string_view Skill = Hero.HeroClass == "mage" ? "fire" : bRanged ? "arrow" : "slash";
	Region.Events.Add(Now,
		{{"kind", "combination"}, {"player", Hero.Id}, {"skill", Skill}, {"from", PointJson(Hero.Pos)}, {"pos", PointJson(Aim)},
			{"spell", SpellJson(Skill, bRanged)}});
	// The event above is logged even for a swing out of reach; damage needs the foe within weapon
	// range plus half a metre. Level 1 deals 12. SelfJson repeats the damage formula for display,
	// so change both together.
	if (Foe && Distance(Hero.Pos, Foe->Pos) <= Hero.WeaponRange() + 0.5)
	{
		HitEnemy(Region, Hero, *Foe, 10 + 2 * static_cast<double>(Hero.Level));
	}
}

void FWorld::Component(FRegion& Region, FHero& Hero, const FJson& Data)
{
	const int64_t Slot = ReadInteger(Data, "slot", -1, -1, 64);
	if (Slot < 0 || Slot >= static_cast<int64_t>(Hero.ComponentSlots.size()))
	{
		return;
	}
	if (Hero.Mana < ComponentMana)
	{
		Hero.Message = "Nicht genug Mana.";
		return;
	}
	// Mana is paid before the component is looked at, so summons cost the same 4 as attacks.
	// Clearing the message removes an earlier mana warning.
	Hero.Mana -= ComponentMana;
	Hero.Message.clear();
	const std::string Component = Hero.ComponentSlots[static_cast<size_t>(Slot)];
	FPoint Point = Hero.Pos;
	ReadPoint(FindField(Data, "point"), Point);
	if (Component == "summon")
	{
		const std::string SummonId = "h" + Hero.Id;
		// The id is derived from the hero, so erasing it first keeps one wolf per hero: casting
		// again replaces the old one and restarts its 10 seconds.
		std::erase_if(Region.Summons, [&](const FSummon& Summon) { return Summon.Id == SummonId; });
		// The values follow the field order of FSummon. The orbit has a radius of 1 metre and
		// turns 1.2 radians per second, about 5.2 seconds a lap.
		Region.Summons.push_back(
			{SummonId, "spirit_wolf", Hero.Id, "#80d6ef", {{0, 0}, 1, 1.2, 0}, Hero.Pos, Now + SummonSeconds});
		// The actor id puts an "s" before the summon's id: hero "7" owns summon "h7", announced as
		// "sh7".
		Region.Events.Add(Now,
			{{"kind", "summon"}, {"player", Hero.Id}, {"actor", "s" + SummonId}, {"skill", "summon"}, {"pos", PointJson(Point)}});
		return;
	}
	Region.Events.Add(Now,
		{{"kind", "combination"}, {"player", Hero.Id}, {"skill", Component}, {"from", PointJson(Hero.Pos)},
			{"pos", PointJson(Point)}, {"spell", SpellJson(Component, true)}});
	const double Amount = 15 + 3 * static_cast<double>(Hero.Level);
	if (Component != "nova")
	{
		if (FEnemy* Foe = AimedEnemy(Region, Data, Point))
		{
			HitEnemy(Region, Hero, *Foe, Amount);
		}
		return;
	}
	// A nova spreads from the hero, not from the aimed point, and strikes every living enemy up to
	// and including 4 metres away.
	for (FEnemy& Foe : Region.Enemies)
	{
		if (!Foe.bDead && Distance(Hero.Pos, Foe.Pos) <= NovaRadius)
		{
			HitEnemy(Region, Hero, Foe, Amount);
		}
	}
}

void FWorld::ComponentSlot(FHero& Hero, const FJson& Data)
{
	const int64_t Slot = ReadInteger(Data, "slot", -1, -1, 64);
	// Lower case matters because Component compares names such as "nova" and "summon" exactly.
	const std::string Component = ToLowerAscii(ReadString(Data, "component"));
	if (Slot < 0 || Slot >= static_cast<int64_t>(Hero.ComponentSlots.size()) || Component.empty() || Component.size() > 32)
	{
		return;
	}
	std::string& Current = Hero.ComponentSlots[static_cast<size_t>(Slot)];
	const FJson* Expected = FindField(Data, "expected");
	// A client may send what it believes the slot holds; a mismatch means its view is stale and
	// the slot stays as it is. Without a text in "expected" the change goes through unchecked.
	if (Expected && Expected->is_string() && !EqualsIgnoreCase(Expected->get<std::string>(), Current))
	{
		return;
	}
	Current = Component;
}

void FWorld::Interact(FRegion& Region, FHero& Hero, const FJson& Data)
{
	FWorldObject* Object = Region.FindObject(ReadIdText(Data, "object"));
	if (!Object)
	{
		return;
	}
	// Portals and stashes return before the used check, so they can be opened again and again;
	// other objects give loot once.
	if (Object->Kind == "portal")
	{
		Hero.PortalChoices = Region.PortalOffers();
		Hero.Message = "Wähle ein Ziel für das Portal.";
		return;
	}
	if (Object->Kind == "stash")
	{
		Region.Events.Add(Now, {{"kind", "open_panel"}, {"player", Hero.Id}, {"panel", "Lager"}, {"object", Object->Id}});
		return;
	}
	if (Object->bUsed)
	{
		return;
	}
	Object->bUsed = true;
	DropLoot(Region, Hero, Object->Pos, Object->Id);
	Hero.Message = Object->Kind == "chest" ? "Truhe geöffnet." : "";
}

void FWorld::EnterRegion(FHero& Hero, const FJson& Data)
{
	const std::string Wanted = ReadString(Data, "dungeon");
	// The offer points into PortalChoices, so the list may be cleared only after RegionNamed has
	// used it. Clearing it then makes an offer good for one trip.
	const auto Offer = std::find_if(Hero.PortalChoices.begin(), Hero.PortalChoices.end(),
		[&](const std::string& Choice) { return EqualsIgnoreCase(Choice, Wanted); });
	if (Offer == Hero.PortalChoices.end())
	{
		return;
	}
	FRegion& Region = RegionNamed(*Offer, ReadInteger(Data, "difficulty", 1, 1, 10));
	Hero.Region = Region.Id;
	// Target moves along with the position, or the hero would set off from the spawn towards a
	// point chosen in the old region.
	Hero.Pos = Hero.Target = Region.Spawn;
	Hero.PortalChoices.clear();
	Hero.PendingLoot.clear();
	Hero.Message.clear();
	// Logged in the region entered, so it shows up in the snapshots of heroes there.
	Region.Events.Add(Now, {{"kind", "portal"}, {"player", Hero.Id}, {"pos", PointJson(Hero.Pos)}, {"dungeon", Region.Id}});
}

void FWorld::Potion(FRegion& Region, FHero& Hero)
{
	if (Now < Hero.PotionReadyAt)
	{
		return;
	}
	Hero.PotionReadyAt = Now + PotionSeconds;
	// Healing stops at full health: at 80 of 100 it restores 20, not 35. At full health it
	// restores 0, yet the wait still starts.
	const double Healed = std::min(PotionHeal, Hero.MaxHp - Hero.Hp);
	Hero.Hp += Healed;
	Region.Events.Add(Now, {{"kind", "heal"}, {"player", Hero.Id}, {"pos", PointJson(Hero.Pos)}, {"amount", Healed}});
}

void FWorld::Dodge(FRegion& Region, FHero& Hero, const FJson& Data)
{
	FPoint Point;
	if (!ReadPoint(FindField(Data, "point"), Point))
	{
		return;
	}
	Hero.Target = StepTowards(Hero.Pos, Point, DodgeMetres);
	Region.Events.Add(Now, {{"kind", "dodge"}, {"player", Hero.Id}, {"pos", PointJson(Hero.Target)}});
}

void FWorld::WeaponSkill(FRegion& Region, FHero& Hero, const FJson& Data)
{
	// The slot decides only whether the strike happens; the slots that pass all lead to the same
	// one, worth 23 damage at level 1.
	const int64_t Slot = ReadInteger(Data, "slot", -1, -1, 2);
	if (Slot < 0)
	{
		return;
	}
	FPoint Point = Hero.Pos;
	ReadPoint(FindField(Data, "point"), Point);
	FEnemy* Foe = AimedEnemy(Region, Data, Point);
	const FPoint Aim = Foe ? Foe->Pos : Point;
	Region.Events.Add(Now,
		{{"kind", "combination"}, {"player", Hero.Id}, {"skill", "weapon_skill"}, {"from", PointJson(Hero.Pos)},
			{"pos", PointJson(Aim)}, {"spell", SpellJson("slash", false)}});
	if (Foe && Distance(Hero.Pos, Foe->Pos) <= Hero.WeaponRange() + 0.5)
	{
		HitEnemy(Region, Hero, *Foe, 20 + 3 * static_cast<double>(Hero.Level));
	}
}
