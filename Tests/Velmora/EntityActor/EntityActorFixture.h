#pragma once
// The entity actor's tests: a playing world with the project's content, an
// emptied environment and command line, a log capture, and builders for the
// snapshot entries the actor is fed. Everything is put back afterwards.

#include "Core/Log.h"
#include "Core/Misc/Paths.h"
#include "Engine/Components/SkeletalMeshComponent.h"
#include "Engine/World.h"
#include "ExactText.h"
#include "SkarvelEntityActor.h"
#include "SkarvelEntityActor_Local.h"
#include "SkarvelModelCatalog.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

class EntityActorTest : public ::testing::Test
{
protected:
	FTestEnvironment Environment;
	FLogCapture Log;
	UWorld* World = nullptr;

	// The catalogue and the enemy data are read anew in each test, which
	// may bring content of its own.
	EntityActorTest()
	{
		FSkarvelModelCatalog::Root = nullptr;
		FSkarvelModelCatalog::bTriedLoad = false;
		SkarvelEntityActorLocal::ForgetEnemyData();
		FPaths::SetProjectContentDir(FString(VELMORA_SOURCE_DIR "/Content/"));
		World = UWorld::CreateWorld();
		World->BeginPlay();
	}

	~EntityActorTest() override
	{
		World->DestroyWorld();
		FPaths::SetProjectContentDir(FString());
	}

	ASkarvelEntityActor* Spawn()
	{
		ASkarvelEntityActor* Actor = World->SpawnActor<ASkarvelEntityActor>();
		EXPECT_NE(Actor, nullptr);
		return Actor;
	}

	// An entry with the type under the group's key ("hero" or "kind").
	static TSharedPtr<FJsonObject> Entry(const TCHAR* Key, const TCHAR* Type)
	{
		const TSharedPtr<FJsonObject> Object = MakeShared<FJsonObject>();
		if (Type) Object->SetStringField(Key, Type);
		return Object;
	}
	static TSharedPtr<FJsonObject> Enemy(const TCHAR* Kind) { return Entry(TEXT("kind"), Kind); }
	static TSharedPtr<FJsonObject> Hero(const TCHAR* Hero) { return Entry(TEXT("hero"), Hero); }

	// A player entry whose appearance holds these hands.
	static TSharedPtr<FJsonObject> Armed(const TCHAR* Hero, const TCHAR* Right, const TCHAR* Left)
	{
		const TSharedPtr<FJsonObject> Appearance = MakeShared<FJsonObject>();
		Appearance->SetStringField(TEXT("hand_r"), Right);
		Appearance->SetStringField(TEXT("hand_l"), Left);
		const TSharedPtr<FJsonObject> Object = Entry(TEXT("hero"), Hero);
		Object->SetObjectField(TEXT("appearance"), Appearance);
		return Object;
	}

	// Messages of the records that begin with Event.
	TArray<FString> LinesOf(const TCHAR* Event) const
	{
		TArray<FString> Found;
		for (const FLogRecord& Record : Log.Records())
		{
			if (Record.Text.StartsWith(Event, ESearchCase::CaseSensitive)) Found.Add(Record.Text);
		}
		return Found;
	}

	// The records that begin with Event are exactly these lines.
	void ExpectLines(const TCHAR* Event, std::initializer_list<const TCHAR*> Expected) const
	{
		const TArray<FString> Found = LinesOf(Event);
		ASSERT_EQ(Found.Num(), int32(Expected.size())) << FString(Event).ToUtf8();
		int32 Index = 0;
		for (const TCHAR* Line : Expected) EXPECT_TEXT_EQ(Found[Index++], Line);
	}

	static FString MeshName(const ASkarvelEntityActor* Actor)
	{
		const USkeletalMeshComponent* Body = Actor->GetBody();
		return Body && Body->GetSkeletalMeshAsset() ? Body->GetSkeletalMeshAsset()->GetName() : FString();
	}

	// Height of the body's bounds as placed on the actor.
	static double BodyHeight(const ASkarvelEntityActor* Actor)
	{
		const USkeletalMeshComponent* Body = Actor->GetBody();
		return Body ? 2.0 * Body->GetSkeletalMeshAsset()->GetBounds().BoxExtent.Z * Body->GetRelativeScale3D().Z : 0.0;
	}

	void Step(float Seconds) { World->Tick(Seconds); }
};
