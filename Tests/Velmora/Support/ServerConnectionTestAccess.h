#pragma once
// Reads the actor maps the connection's reconciliation keeps for itself.

#include "SkarvelServerConnection.h"

struct FSkarvelServerConnectionTestAccess
{
	static TMap<FString, TObjectPtr<ASkarvelEntityActor>>& Entities(ASkarvelServerConnection& Connection)
	{
		return Connection.Entities;
	}
	static TMap<FString, TObjectPtr<ASkarvelLootActor>>& LootDrops(ASkarvelServerConnection& Connection)
	{
		return Connection.LootDrops;
	}
};
