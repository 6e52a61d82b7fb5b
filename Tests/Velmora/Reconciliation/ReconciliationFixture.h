#pragma once
// The reconciliation's tests: a connection in a test world whose state is
// set by the test and reconciled at once, with builders for the entries.

#include "ConnectionTestWorld.h"
#include "ServerConnectionTestAccess.h"

#include "Core/Log.h"

class FReconciliationTest : public FConnectionTest
{
protected:
	ASkarvelServerConnection* Connection = nullptr;
	FLogCapture Log;

	void SetUp() override;

	// Replaces the state by this JSON text and reconciles it.
	void Refresh(const FString& StateJson);
	TMap<FString, TObjectPtr<ASkarvelEntityActor>>& Entities()
	{
		return FSkarvelServerConnectionTestAccess::Entities(*Connection);
	}
	TMap<FString, TObjectPtr<ASkarvelLootActor>>& Loot() { return FSkarvelServerConnectionTestAccess::LootDrops(*Connection); }
	int32 CountInWorld(UClass* Class) const;
};

// {"id": Id, "pos": [A, B]} entries, ids 0 .. Count-1.
FString EntityList(int32 Count);
