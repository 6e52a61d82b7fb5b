/*
 * Writes a snapshot message directly as text, without a JSON library, from a fixed pseudo-random
 * sequence. The writer appends a comma after each finished value, and closing an object or array
 * removes the last one, so the section functions need not know which element is last. One number
 * generator and one document are passed through all sections in order, so an additional draw in
 * one section changes the values in those after it. Only the number of enemies varies;
 * GenerateNear measures how many bytes an enemy takes and picks the count from that.
 */
#include "SnapshotDocument.h"

#include <charconv>
#include <cstdint>

namespace
{
// Deterministic numbers so that every run parses the same text.
class FNumbers
{
public:
	uint32_t Next()
	{
		// Unsigned arithmetic wraps at 2^32 by definition. The low bits of such a generator repeat
		// after short periods, so the lowest eight are dropped and 0 to 16777215 remains.
		State = State * 1664525u + 1013904223u;
		return State >> 8;
	}
	// Both ends are included: Int(0, 3) takes the remainder by 4 and yields 0 to 3. High must not
	// be below Low.
	int Int(int Low, int High) { return Low + int(Next() % uint32_t(High - Low + 1)); }
	// A value with two decimals, as the server rounds positions and timers.
	double Fixed(double Low, double High) { return Low + (High - Low) * double(Next() % 10000) / 10000.0; }
	// Divides by 2^24, the number of values Next can return, so the result lies in [0, 1000). It
	// usually has many digits, which gives the parsers long numbers to read.
	double Precise() { return double(Next()) / 16777216.0 * 1000.0; }
	bool Flag() { return (Next() & 1) != 0; }

private:
	// A fixed start value, so each new FNumbers begins the same sequence.
	uint32_t State = 20240611u;
};

class FDocument
{
public:
	std::string Text;

	// Appends the text as it is. List elements passed here must end with a comma, just as the
	// other writers leave one.
	void Raw(const char* Part) { Text += Part; }
	// The shortest form that reads back as the same value, as a server writes it.
	void Number(double Value)
	{
		char Buffer[40];
		// to_chars adds no terminator, so the returned end pointer sets the length. The shortest
		// form of a double fits well within 40 characters, and a whole value such as 9.0 comes out
		// as 9.
		Text.append(Buffer, std::to_chars(Buffer, Buffer + sizeof(Buffer), Value).ptr);
	}
	void Key(const char* Name)
	{
		Text += '"';
		Text += Name;
		Text += "\":";
	}
	// Nothing is escaped: names and values must not contain quotes, backslashes or control
	// characters.
	void Str(const char* Name, const std::string& Value)
	{
		Key(Name);
		Text += '"';
		Text += Value;
		Text += "\",";
	}
	void Num(const char* Name, double Value)
	{
		Key(Name);
		Number(Value);
		Text += ',';
	}
	void Int(const char* Name, long long Value)
	{
		Key(Name);
		Text += std::to_string(Value);
		Text += ',';
	}
	void Bool(const char* Name, bool Value)
	{
		Key(Name);
		Text += Value ? "true," : "false,";
	}
	void Pos(const char* Name, double A, double B)
	{
		Key(Name);
		Text += '[';
		Number(A);
		Text += ',';
		Number(B);
		Text += "],";
	}
	// Closes the object or array opened last: drops the trailing comma.
	void Close(char Bracket)
	{
		// An empty list ends in its opening bracket, so nothing is removed and "[]" results. The
		// comma added afterwards belongs to the enclosing level.
		if (Text.back() == ',') Text.pop_back();
		Text += Bracket;
		Text += ',';
	}
	void Open(const char* Name, char Bracket)
	{
		// Elements of an array and the root object have no name, for which callers pass null.
		if (Name) Key(Name);
		Text += Bracket;
	}
};

// The lengths of these tables are repeated as plain numbers where they are used, such as Int(0, 5)
// or Index % 6, and have to change together with them.
const char* const Kinds[] = {"skeleton_archer", "grave_hound", "ash_wraith", "moor_troll", "ice_spider", "bone_mage"};
const char* const States[] = {"idle", "chase", "attack", "flee"};
const char* const Rarities[] = {"common", "rare", "epic", "legendary"};
// Umlauts take two bytes in UTF-8, so the parsers also meet text that is not plain ASCII.
const char* const ItemNames[] = {"Eisenschwert", "Rabenbogen", "Schädelstab", "Moorstiefel", "Glutamulett", "Frostschild"};
const char* const Events[] = {"enemy_attack", "damage", "cast", "loot", "heal", "portal"};

std::string Base64Cells(FNumbers& Numbers, int Length)
{
	// The remainder by 64 never reaches the terminating zero. None of these characters needs
	// escaping in JSON.
	static const char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
	std::string Out;
	Out.reserve(size_t(Length));
	for (int Index = 0; Index < Length; ++Index) Out += Alphabet[Numbers.Next() % 64];
	return Out;
}

void Item(FDocument& Doc, FNumbers& Numbers, int Index)
{
	Doc.Open(nullptr, '{');
	Doc.Str("uid", "itm-" + std::to_string(100000 + Index));
	Doc.Str("name", std::string(ItemNames[Index % 6]) + " " + std::to_string(Index));
	Doc.Str("kind", Index % 7 == 0 ? "skill" : "weapon");
	Doc.Str("rarity", Rarities[Numbers.Int(0, 3)]);
	Doc.Num("damage", Numbers.Fixed(1, 60));
	Doc.Int("rank", Numbers.Int(1, 5));
	Doc.Bool("two_handed", Numbers.Flag());
	Doc.Open("bonus", '{');
	Doc.Num("staerke", Numbers.Int(0, 9));
	Doc.Num("tempo", Numbers.Fixed(0, 0.3));
	Doc.Close('}');
	Doc.Int("slot", Index);
	Doc.Close('}');
}

void Player(FDocument& Doc, FNumbers& Numbers, int Index)
{
	static const char* const Names[] = {"Aldric", "Brünhild", "Corvin", "Dagny"};
	static const char* const Heroes[] = {"warrior", "mage", "ranger", "warrior"};
	Doc.Open(nullptr, '{');
	Doc.Str("id", "p-" + std::to_string(Index + 1));
	Doc.Str("name", Names[Index % 4]);
	Doc.Str("hero", Heroes[Index % 4]);
	Doc.Pos("pos", Numbers.Fixed(-80, 80), Numbers.Fixed(-80, 80));
	Doc.Num("hp", Numbers.Fixed(0, 120));
	Doc.Int("max_hp", 120);
	Doc.Int("level", Numbers.Int(1, 30));
	Doc.Num("facing", Numbers.Precise());
	Doc.Close('}');
}

void Enemy(FDocument& Doc, FNumbers& Numbers, int Index)
{
	Doc.Open(nullptr, '{');
	// Numbered from 1, so ids gain digits as the count rises and later enemies take slightly more
	// bytes.
	Doc.Str("id", "e-" + std::to_string(Index + 1));
	Doc.Str("kind", Kinds[Numbers.Int(0, 5)]);
	Doc.Pos("pos", Numbers.Fixed(-120, 120), Numbers.Fixed(-120, 120));
	Doc.Num("hp", Numbers.Fixed(0, 400));
	Doc.Int("max_hp", 400);
	Doc.Int("level", Numbers.Int(1, 30));
	Doc.Str("state", States[Numbers.Int(0, 3)]);
	Doc.Str("target", "p-" + std::to_string(Numbers.Int(1, 4)));
	Doc.Open("effects", '[');
	// About half of the enemies carry one effect; the others get an empty array, so both forms
	// occur.
	if (Numbers.Flag())
	{
		Doc.Open(nullptr, '{');
		Doc.Str("kind", "slow");
		Doc.Num("remaining", Numbers.Fixed(0, 4));
		Doc.Close('}');
	}
	Doc.Close(']');
	Doc.Bool("elite", Index % 11 == 0);
	Doc.Close('}');
}

void Object(FDocument& Doc, FNumbers& Numbers, int Index)
{
	Doc.Open(nullptr, '{');
	Doc.Str("id", "o-" + std::to_string(Index + 1));
	Doc.Str("kind", Index % 3 == 0 ? "chest" : "shrine");
	Doc.Pos("pos", Numbers.Fixed(-120, 120), Numbers.Fixed(-120, 120));
	Doc.Bool("open", Numbers.Flag());
	Doc.Str("label", "Truhe der Wächter");
	Doc.Close('}');
}

void Event(FDocument& Doc, FNumbers& Numbers, int Index)
{
	Doc.Open(nullptr, '{');
	Doc.Int("seq", 5000 + Index);
	Doc.Str("kind", Events[Index % 6]);
	Doc.Num("time", 1200 + Index * 0.05);
	Doc.Str("source", "e-" + std::to_string(Numbers.Int(1, 40)));
	Doc.Str("target", "p-" + std::to_string(Numbers.Int(1, 4)));
	Doc.Num("amount", Numbers.Fixed(0, 50));
	Doc.Bool("crit", Numbers.Flag());
	Doc.Close('}');
}

void Hazard(FDocument& Doc, FNumbers& Numbers, int Index)
{
	Doc.Open(nullptr, '{');
	Doc.Str("id", "h-" + std::to_string(Index + 1));
	Doc.Str("kind", Index % 2 ? "fire" : "frost");
	Doc.Pos("pos", Numbers.Fixed(-120, 120), Numbers.Fixed(-120, 120));
	Doc.Num("radius", Numbers.Fixed(1, 6));
	Doc.Num("life", Numbers.Fixed(0, 5));
	Doc.Int("max_life", 5);
	Doc.Close('}');
}

// Independent of the enemy count. The hundred items make up a large share of the size that
// GenerateNear has to treat as fixed.
void Self(FDocument& Doc, FNumbers& Numbers)
{
	Doc.Open("self", '{');
	Doc.Str("id", "p-1");
	Doc.Str("name", "Aldric");
	Doc.Pos("pos", 12.25, -3.5);
	Doc.Num("hp", 87.5);
	Doc.Int("max_hp", 120);
	Doc.Int("mana", 40);
	Doc.Int("level", 7);
	Doc.Open("combo", '[');
	Doc.Raw("\"fire\",\"frost\",");
	Doc.Close(']');
	Doc.Int("chain_capacity", 3);
	Doc.Str("message", "Willkommen in der Tiefe, Abenteurer – gib acht auf die Fallen.");
	Doc.Str("world_instance", "main");
	Doc.Int("gold", 15230);
	Doc.Open("inventory", '[');
	for (int Index = 0; Index < 100; ++Index) Item(Doc, Numbers, Index);
	Doc.Close(']');
	Doc.Open("stats", '{');
	Doc.Int("staerke", 14);
	Doc.Int("geschick", 9);
	Doc.Int("wille", 11);
	Doc.Num("tempo", 1.05);
	Doc.Close('}');
	Doc.Close('}');
}
}

std::string SnapshotDocument::Generate(int EnemyCount)
{
	FNumbers Numbers;
	FDocument Doc;
	Doc.Open(nullptr, '{');
	Doc.Str("type", "snapshot");
	Doc.Int("seq", 48213);
	Doc.Int("saved_at", 1718100000);
	Doc.Open("state", '{');
	Doc.Str("dungeon", "moria");
	Doc.Int("run", 3);
	Doc.Num("time", 1234.56789);
	Doc.Int("difficulty", 2);
	Doc.Bool("cleared", false);
	Self(Doc, Numbers);
	Doc.Open("players", '[');
	for (int Index = 0; Index < 4; ++Index) Player(Doc, Numbers, Index);
	Doc.Close(']');
	Doc.Open("enemies", '[');
	// Sections after this one draw from the sequence where the enemies left it, so their values
	// differ between counts while their structure stays the same.
	for (int Index = 0; Index < EnemyCount; ++Index) Enemy(Doc, Numbers, Index);
	Doc.Close(']');
	Doc.Open("objects", '[');
	for (int Index = 0; Index < 50; ++Index) Object(Doc, Numbers, Index);
	Doc.Close(']');
	Doc.Open("events", '[');
	for (int Index = 0; Index < 100; ++Index) Event(Doc, Numbers, Index);
	Doc.Close(']');
	Doc.Open("hazards", '[');
	for (int Index = 0; Index < 20; ++Index) Hazard(Doc, Numbers, Index);
	Doc.Close(']');
	Doc.Open("exploration", '{');
	Doc.Str("region", "moria");
	Doc.Int("width", 96);
	Doc.Int("height", 96);
	// 1536 characters of 6 bits hold 9216 bits, one for each cell of the 96 x 96 map. If width or
	// height changes, the length has to follow.
	Doc.Str("explored", Base64Cells(Numbers, 1536));
	Doc.Str("visible", Base64Cells(Numbers, 1536));
	Doc.Int("version", 17);
	Doc.Close('}');
	Doc.Open("portal_choices", '[');
	Doc.Raw("\"moria\",\"eisgrat\",\"nebelmoor\",");
	Doc.Close(']');
	Doc.Open("area_modifiers", '[');
	Doc.Raw("\"dunkel\",\"giftnebel\",");
	Doc.Close(']');
	Doc.Close('}');
	Doc.Close('}');
	// Closing the root also left a comma, which has no place after the outermost brace.
	Doc.Text.pop_back();
	return Doc.Text;
}

std::string SnapshotDocument::GenerateNear(size_t TargetBytes)
{
	const size_t Base = Generate(0).size();
	// Averaged over 1,000 enemies, because effects, names and digits make single ones differ in
	// length.
	const double PerEnemy = double(Generate(1000).size() - Base) / 1000.0;
	// Adding 0.5 rounds to the nearest count: with a base of 20,000 bytes and 200 per enemy, a
	// target of 250,000 gives 1,150. A target not above the base gives no enemies, and the test
	// also keeps the unsigned subtraction from wrapping.
	const int Count = TargetBytes > Base ? int(double(TargetBytes - Base) / PerEnemy + 0.5) : 0;
	return Generate(Count);
}
