#pragma once
// Which entity actor an enemy's attack event animates.

#include "Core/String.h"
#include "Json/JsonObject.h"

namespace SkarvelEnemyAttack
{
// "enemies:" and the event's "enemy" for an "enemy_attack" that is not after
// Now (the state's "time", server seconds) and less than 0.65 s older;
// otherwise empty.
FString ActorKey(const TSharedPtr<FJsonObject>& Event, double Now);
}
