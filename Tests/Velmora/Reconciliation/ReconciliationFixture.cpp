/*
 * Puts a state into a spawned connection and reconciles it at once, bypassing Receive, so neither
 * seq, join nor area change plays a part; the helpers count surviving actors and build long entity
 * lists.
 */
#include "ReconciliationFixture.h"

#include "Json/JsonReader.h"
#include "Json/JsonSerializer.h"

void FReconciliationTest::SetUp()
{
	FConnectionTest::SetUp();
	Connection = Spawn();
	ASSERT_NE(Connection, nullptr);
}

void FReconciliationTest::Refresh(const FString& StateJson)
{
	TSharedPtr<FJsonObject> State;
	ASSERT_TRUE(FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(StateJson), State)) << StateJson.ToUtf8();
	Connection->State = State;
	Connection->RefreshEntities();
}

int32 FReconciliationTest::CountInWorld(UClass* Class) const
{
	int32 Count = 0;
	for (AActor* Actor : World->GetActors())
	{
		// A destroyed actor may still be listed by the world.
		Count += IsValid(Actor) && !Actor->IsActorBeingDestroyed() && Actor->IsA(Class) ? 1 : 0;
	}
	return Count;
}

FString EntityList(int32 Count)
{
	FString Text = TEXT("[");
	for (int32 Index = 0; Index < Count; ++Index)
	{
		// The remainder keeps positions at 199 or less, within the 256 limit.
		Text += FString::Printf(
			TEXT("%s{\"id\": %d, \"kind\": \"wolf\", \"pos\": [%d, 1]}"), Index ? TEXT(", ") : TEXT(""), Index, Index % 200);
	}
	return Text + TEXT("]");
}
