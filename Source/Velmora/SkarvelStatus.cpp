/*
 * Builds the short status texts from JSON snapshot objects and a few plain values. The small
 * readers at the top turn a missing object or field into an empty array or text, so the builders
 * can treat absent data and empty data alike and answer with an empty text. Event texts go through
 * one shared loop that passes on the player's own events in snapshot order, which lets a later
 * event replace an earlier one. No state is kept between calls.
 */
#include "SkarvelStatus.h"

#include "Core/Math/MathUtility.h"
#include "Json/JsonValue.h"

#include <cmath>

namespace
{
bool IsFinite(double Value)
{
	return std::isfinite(Value);
}

TArray<TSharedPtr<FJsonValue>> ArrayOf(const TSharedPtr<FJsonObject>& Object, const TCHAR* Key)
{
	TArray<TSharedPtr<FJsonValue>> Entries;
	if (Object)
	{
		Object->TryGetArrayField(Key, Entries);
	}
	return Entries;
}

FString StringOf(const TSharedPtr<FJsonObject>& Object, const TCHAR* Key)
{
	FString Text;
	if (Object)
	{
		Object->TryGetStringField(Key, Text);
	}
	return Text;
}

bool IsHintKind(const FString& Kind)
{
	return Kind.Equals(TEXT("barrel"), ESearchCase::IgnoreCase) || Kind.Equals(TEXT("stash"), ESearchCase::IgnoreCase)
		|| Kind.Equals(TEXT("merchant"), ESearchCase::IgnoreCase);
}

// An own event of the state: an object whose "player" is the own id.
template <typename Visit>
void ForEachOwnEvent(const TSharedPtr<FJsonObject>& State, const FString& OwnId, Visit&& Fn)
{
	// Without the test for an empty id, an event whose "player" is an empty text would count as
	// the player's own.
	if (!State || OwnId.IsEmpty())
	{
		return;
	}
	for (const TSharedPtr<FJsonValue>& Entry : ArrayOf(State, TEXT("events")))
	{
		const TSharedPtr<FJsonObject> Event = Entry ? Entry->AsObject() : nullptr;
		FString Player;
		if (Event && Event->TryGetStringField(TEXT("player"), Player) && Player.Equals(OwnId, ESearchCase::IgnoreCase))
		{
			Fn(Event);
		}
	}
}
} // namespace

FString FSkarvelStatus::Gebietszeile(const TSharedPtr<FJsonObject>& State)
{
	const FString Dungeon = StringOf(State, TEXT("dungeon"));
	// A null State also ends here, because StringOf returns an empty text for it. The direct use
	// of State below relies on this.
	if (Dungeon.IsEmpty())
	{
		return FString();
	}
	FString Line = Dungeon;
	double Difficulty = 0;
	// The difficulty is optional: if it is missing or not finite, the line shows the dungeon
	// alone.
	if (State->TryGetNumberField(TEXT("difficulty"), Difficulty) && IsFinite(Difficulty))
	{
		Line += FString::Printf(TEXT(" · Schwierigkeit %.0f"), Difficulty);
	}
	return Line;
}

FString FSkarvelStatus::Modifikatorzeile(const TSharedPtr<FJsonObject>& State)
{
	const TArray<TSharedPtr<FJsonValue>> Entries = ArrayOf(State, TEXT("area_modifiers"));
	if (Entries.IsEmpty())
	{
		return FString();
	}
	TArray<FString> Ids;
	for (const TSharedPtr<FJsonValue>& Entry : Entries)
	{
		Ids.Add(Entry ? Entry->AsString() : FString());
	}
	return FString::Printf(TEXT("Modifikatoren: %s"), FString::Join(Ids, TEXT(", ")));
}

FString FSkarvelStatus::Gruppenzeile(const TSharedPtr<FJsonObject>& State)
{
	TArray<FString> Present;
	TArray<FString> Separated;
	for (const TSharedPtr<FJsonValue>& Entry : ArrayOf(State, TEXT("party")))
	{
		const TSharedPtr<FJsonObject> Member = Entry ? Entry->AsObject() : nullptr;
		const FString Name = StringOf(Member, TEXT("name"));
		// Skips null and non-object entries too, as they yield no name; Member may be dereferenced
		// only after this test. Trimming serves the test alone, and the name is listed as it was
		// received.
		if (Name.TrimStartAndEnd().IsEmpty())
		{
			continue;
		}
		// A member without a "connected" field keeps this default and counts as present.
		bool bConnected = true;
		Member->TryGetBoolField(TEXT("connected"), bConnected);
		(bConnected ? Present : Separated).Add(Name);
	}
	FString Line;
	if (!Present.IsEmpty())
	{
		Line = FString::Printf(TEXT("Gruppe: %s"), FString::Join(Present, TEXT(", ")));
	}
	else if (!Separated.IsEmpty())
	{
		// Keeps the line readable when everyone is separated: with only B disconnected it reads
		// "Gruppe: niemand · getrennt: B". With A connected as well it reads "Gruppe: A ·
		// getrennt: B".
		Line = TEXT("Gruppe: niemand");
	}
	if (!Separated.IsEmpty())
	{
		Line += FString::Printf(TEXT(" · getrennt: %s"), FString::Join(Separated, TEXT(", ")));
	}
	return Line;
}

TSharedPtr<FJsonObject> FSkarvelStatus::EigenesAufstiegsereignis(const TSharedPtr<FJsonObject>& State, const FString& OwnId)
{
	TSharedPtr<FJsonObject> Found;
	ForEachOwnEvent(State, OwnId, [&Found](const TSharedPtr<FJsonObject>& Event) {
		if (StringOf(Event, TEXT("kind")).Equals(TEXT("level"), ESearchCase::IgnoreCase))
		{
			// Each match overwrites the one before, so the last in the array remains.
			Found = Event;
		}
	});
	return Found;
}

FString FSkarvelStatus::StufenaufstiegText(double Level, const TSharedPtr<FJsonObject>& Raised)
{
	if (!IsFinite(Level) || Level <= 0)
	{
		return FString();
	}
	FString Text = FString::Printf(TEXT("Stufe %.0f"), Level);
	TArray<FString> Parts;
	if (Raised)
	{
		for (const FJsonFieldRef& Field : Raised->Values)
		{
			double Value = 0;
			// The type test keeps out texts that merely look like numbers, such as "12". Zero and
			// negative values are left out, so at level 5 a strength of 2 and an armor of 0 give
			// "Stufe 5 · gestiegen: Staerke +2.00".
			if (Field.Value && Field.Value->Type == EJson::Number && Field.Value->TryGetNumber(Value) && IsFinite(Value)
				&& Value > 0)
			{
				Parts.Add(FString::Printf(TEXT("%s +%.2f"), Wertname(Field.Key), Value));
			}
		}
	}
	if (!Parts.IsEmpty())
	{
		Text += FString::Printf(TEXT(" · gestiegen: %s"), FString::Join(Parts, TEXT(", ")));
	}
	return Text;
}

FString FSkarvelStatus::Kontexthinweis(const TSharedPtr<FJsonObject>& State, const TArray<FString>& Seen)
{
	TArray<FString> Kinds;
	for (const TSharedPtr<FJsonValue>& Entry : ArrayOf(State, TEXT("objects")))
	{
		const FString Kind = StringOf(Entry ? Entry->AsObject() : nullptr, TEXT("kind"));
		if (IsHintKind(Kind))
		{
			Kinds.Add(Kind);
		}
	}
	if (Kinds.IsEmpty())
	{
		return FString();
	}
	// Sorting makes the choice independent of the order in the snapshot: barrel comes before
	// merchant, and merchant before stash.
	Kinds.Sort([](const FString& A, const FString& B) { return A.Compare(B, ESearchCase::IgnoreCase) < 0; });
	const FString& First = Kinds[0];
	// Just the first kind is checked against Seen. If barrel has been seen and a merchant is
	// present too, no hint appears while the barrel stays in the state.
	if (Seen.ContainsByPredicate([&First](const FString& Kind) { return Kind.Equals(First, ESearchCase::IgnoreCase); }))
	{
		return FString();
	}
	if (First.Equals(TEXT("merchant"), ESearchCase::IgnoreCase))
	{
		return TEXT("Beim Händler im Lager kannst du verkaufen und aufwerten.");
	}
	if (First.Equals(TEXT("stash"), ESearchCase::IgnoreCase))
	{
		return TEXT("Die Saisontruhe bewahrt deine Gegenstände für diese Saison.");
	}
	// IsHintKind admits three kinds and two are handled above, so barrel is what remains. A new
	// kind added there needs its own branch here.
	return TEXT("Ein Fass in der Nähe lässt sich mit F öffnen.");
}

FString FSkarvelStatus::Randhinweis(const TSharedPtr<FJsonObject>& State, const FString& OwnId)
{
	FString Hint;
	ForEachOwnEvent(State, OwnId, [&Hint](const TSharedPtr<FJsonObject>& Event) {
		const TSharedPtr<FJsonValue> Kind = Event->TryGetField(TEXT("kind"));
		// Events without a text as "kind" are passed over, and so are unknown kinds below; neither
		// clears a hint set by an earlier event.
		if (!Kind || Kind->Type != EJson::String)
		{
			return;
		}
		const FString Name = Kind->AsString();
		if (Name.Equals(TEXT("death"), ESearchCase::IgnoreCase))
		{
			Hint = TEXT("Du bist gefallen");
		}
		else if (Name.Equals(TEXT("hurt"), ESearchCase::IgnoreCase))
		{
			Hint = TEXT("Du hast Schaden genommen");
		}
		else if (Name.Equals(TEXT("loot"), ESearchCase::IgnoreCase))
		{
			Hint = TEXT("Beute aufgenommen");
		}
	});
	return Hint;
}

double FSkarvelStatus::Abklingzeit(const TSharedPtr<FJsonObject>& Object, const TCHAR* Action)
{
	TSharedPtr<FJsonObject> Cooldowns;
	double Seconds = 0;
	// Any missing link in the chain from object to "cooldowns" to action means ready. Negative and
	// non-finite seconds are turned into 0 below, so callers can simply test for greater than 0.
	if (!Object || !Object->TryGetObjectField(TEXT("cooldowns"), Cooldowns) || !Cooldowns
		|| !Cooldowns->TryGetNumberField(Action, Seconds))
	{
		return 0;
	}
	return IsFinite(Seconds) && Seconds > 0 ? Seconds : 0;
}

FString FSkarvelStatus::Wertname(const FString& Key)
{
	static const TCHAR* const Names[][2] = {
		{TEXT("strength"), TEXT("Staerke")},
		{TEXT("dexterity"), TEXT("Geschicklichkeit")},
		{TEXT("intelligence"), TEXT("Intelligenz")},
		{TEXT("vitality"), TEXT("Vitalitaet")},
		{TEXT("armor"), TEXT("Ruestung")},
		{TEXT("crit"), TEXT("Kritische Chance")},
		{TEXT("crit_damage"), TEXT("Kritischer Schaden")},
		{TEXT("max_hp"), TEXT("Maximale Leben")},
		{TEXT("mana"), TEXT("Mana")},
	};
	for (const auto& Entry : Names)
	{
		if (Key.Equals(Entry[0], ESearchCase::IgnoreCase))
		{
			return Entry[1];
		}
	}
	// An unknown key is shown as it came, so a new value still appears in the texts before it has
	// a German name here.
	return Key;
}

FString FSkarvelStatus::Namensschild(const TSharedPtr<FJsonObject>& Entity)
{
	const FString Name = StringOf(Entity, TEXT("name"));
	if (Name.TrimStartAndEnd().IsEmpty())
	{
		return FString();
	}
	double Hp = 0;
	double MaxHp = 0;
	// Health is appended only when both numbers are finite and the maximum is positive, for
	// example "Name · 35/50"; otherwise the plain name is the label.
	if (Entity->TryGetNumberField(TEXT("hp"), Hp) && IsFinite(Hp) && Entity->TryGetNumberField(TEXT("max_hp"), MaxHp)
		&& IsFinite(MaxHp) && MaxHp > 0)
	{
		return FString::Printf(TEXT("%s · %.0f/%.0f"), Name, Hp, MaxHp);
	}
	return Name;
}

FString FSkarvelStatus::Versionszeile(const TSharedPtr<FJsonObject>& VersionFile)
{
	if (!VersionFile)
	{
		return FString();
	}
	const FString Version = StringOf(VersionFile, TEXT("version"));
	FString Build;
	double BuildNumber = 0;
	if (VersionFile->TryGetNumberField(TEXT("build"), BuildNumber) && IsFinite(BuildNumber) && BuildNumber > 0)
	{
		// Cuts off the fraction and limits the result to the int32 range before printing: 12.9
		// gives 12, and 3000000000 gives 2147483647.
		Build = FString::Printf(TEXT("%d"), FMath::SaturateToInt32(std::trunc(BuildNumber)));
	}
	if (Version.IsEmpty() && Build.IsEmpty())
	{
		return FString();
	}
	// One of the two parts is enough for a line; a file with just build 12 gives "Version
	// unbekannt · Build 12".
	FString Line = FString::Printf(TEXT("Version %s"), Version.IsEmpty() ? FString(TEXT("unbekannt")) : Version);
	if (!Build.IsEmpty())
	{
		Line += FString::Printf(TEXT(" · Build %s"), Build);
	}
	return Line;
}

FString FSkarvelStatus::Leistungszeile(float FramesPerSecond, float FrameMs, const FString& Stufe)
{
	FString Line = FString::Printf(TEXT("%.0f fps · %.1f ms"), double(FramesPerSecond), double(FrameMs));
	if (!Stufe.IsEmpty())
	{
		Line += FString::Printf(TEXT(" · %s"), Stufe);
	}
	return Line;
}

FString FSkarvelStatus::Speicherstandzeile(int64 SavedAt, const FString& Zeit)
{
	// SavedAt decides only whether anything was saved; the time shown is the caller's finished
	// text.
	if (SavedAt <= 0 || Zeit.IsEmpty())
	{
		return FString();
	}
	return FString::Printf(TEXT("Zuletzt gesichert: %s"), Zeit);
}
