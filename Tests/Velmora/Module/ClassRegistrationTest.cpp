// The module's seven classes as the engine finds them by registered name,
// with their bases, configuration names and reflected properties, and the
// construction defaults of the game mode and the HUD.

#include "Core/Misc/Paths.h"
#include "ModuleTestFolder.h"

#include "CoreUObject/Class.h"
#include "Engine/World.h"
#include "ExactText.h"
#include "SkarvelPreviewGameMode.h"
#include "SkarvelServerConnection.h"

#include <vector>

namespace
{
// ValueKind is what a container holds, such as Object for a map of actors; for a plain object
// reference it is None.
struct FExpectedProperty
{
	const TCHAR* Name;
	EPropertyKind Kind;
	EPropertyKind ValueKind;
	EPropertyAccess Access;
};

// What one class must report about itself. Properties are compared by position, so their order
// here has to be the order in which the class registers them.
struct FExpectedClass
{
	const TCHAR* Name;
	const TCHAR* Base;
	const TCHAR* ConfigName;
	std::vector<FExpectedProperty> Properties;
};

constexpr EPropertyKind Object = EPropertyKind::Object;
constexpr EPropertyKind None = EPropertyKind::None;
constexpr EPropertyAccess Public = EPropertyAccess::Public;
constexpr EPropertyAccess Private = EPropertyAccess::Private;

// Names stand without the A prefix of the C++ types, as the engine registers them. An empty
// property list is an expectation too: the class may not reflect any property. A property added to
// one of these classes, or moved within it, needs the same change here.
const FExpectedClass Classes[] = {
	{TEXT("SkarvelAreaEffectActor"), TEXT("Actor"), TEXT("Engine"), {}},
	{TEXT("SkarvelEntityActor"), TEXT("Actor"), TEXT("Engine"),
		{{TEXT("ChestHinge"), Object, None, Private}, {TEXT("Body"), Object, None, Private},
			{TEXT("Weapon"), Object, None, Private}, {TEXT("Offhand"), Object, None, Private},
			{TEXT("SpiritMaterial"), Object, None, Private}}},
	{TEXT("SkarvelLootActor"), TEXT("Actor"), TEXT("Engine"), {}},
	{TEXT("SkarvelPreviewGameMode"), TEXT("GameModeBase"), TEXT("Game"),
		{{TEXT("Connection"), Object, None, Public}, {TEXT("FollowCamera"), Object, None, Private},
			{TEXT("LandscapeActor"), Object, None, Private}}},
	{TEXT("SkarvelPreviewHUD"), TEXT("HUD"), TEXT("Game"), {{TEXT("ExplorationTexture"), Object, None, Private}}},
	{TEXT("SkarvelProjectileActor"), TEXT("Actor"), TEXT("Engine"), {{TEXT("Heads"), EPropertyKind::Array, Object, Private}}},
	{TEXT("SkarvelServerConnection"), TEXT("Actor"), TEXT("Engine"),
		{{TEXT("Entities"), EPropertyKind::Map, Object, Private}, {TEXT("LootDrops"), EPropertyKind::Map, Object, Private}}},
};
} // namespace

TEST(ModuleClasses, SevenClassesAreFoundByTheirRegisteredNames)
{
	for (const FExpectedClass& Expected : Classes)
	{
		// Names the class, and further down the property, in each failure message, as the checks
		// themselves do not say which row they belong to.
		SCOPED_TRACE(FString(Expected.Name).ToUtf8());
		const UClass* Class = UClass::Find(FString(TEXT("/Script/Velmora.")) + Expected.Name);
		ASSERT_NE(Class, nullptr);
		EXPECT_TRUE(Class->GetName().Equals(Expected.Name, ESearchCase::CaseSensitive));
		// The other form of the lookup takes package and class name apart; in lower case it must
		// give the very same class object, while the names reported by the class keep their exact
		// case.
		EXPECT_EQ(UClass::Find(TEXT("/script/velmora"), FString(Expected.Name).ToLower()), Class) << "found ignoring case";
		ASSERT_NE(Class->GetSuperClass(), nullptr);
		EXPECT_TRUE(Class->GetSuperClass()->GetName().Equals(Expected.Base, ESearchCase::CaseSensitive));
		// Each class must derive directly from an engine class, not from another class of this
		// module.
		EXPECT_TRUE(Class->GetSuperClass()->GetPackageName().Equals(TEXT("/Script/Engine"), ESearchCase::CaseSensitive));
		EXPECT_TRUE(Class->GetConfigName().Equals(Expected.ConfigName, ESearchCase::CaseSensitive));
		EXPECT_TRUE(Class->CanConstruct());

		const TArray<FPropertyInfo>& Properties = Class->GetProperties();
		// This has to be fatal, because the loop below indexes the expected list with the actual
		// count. It ends the test, so the classes after a mismatch are not checked.
		ASSERT_EQ(Properties.Num(), int32(Expected.Properties.size()));
		for (int32 Index = 0; Index < Properties.Num(); ++Index)
		{
			const FExpectedProperty& Property = Expected.Properties[size_t(Index)];
			SCOPED_TRACE(FString(Property.Name).ToUtf8());
			EXPECT_TRUE(Properties[Index].Name.Equals(Property.Name, ESearchCase::CaseSensitive));
			EXPECT_EQ(Properties[Index].Kind, Property.Kind);
			EXPECT_EQ(Properties[Index].ValueKind, Property.ValueKind);
			EXPECT_EQ(Properties[Index].Access, Property.Access);
		}
	}
}

// The C++ accessor and the lookup by name must lead to one class object; comparing pointers would
// expose a second registration under the same name.
TEST(ModuleClasses, StaticClassIsTheRegisteredClass)
{
	EXPECT_EQ(ASkarvelServerConnection::StaticClass(), UClass::Find(TEXT("/Script/Velmora.SkarvelServerConnection")));
	EXPECT_EQ(ASkarvelPreviewHUD::StaticClass(), UClass::Find(TEXT("/Script/Velmora.SkarvelPreviewHUD")));
	EXPECT_TEXT_EQ(
		ASkarvelPreviewGameMode::StaticClass()->GetPathName(), FString(TEXT("/Script/Velmora.SkarvelPreviewGameMode")));
}

// Looks at the default object, so these are the values set by construction alone, with no world
// and no start of play.
TEST(ModuleClasses, GameModeConstructionDefaults)
{
	const ASkarvelPreviewGameMode* GameMode
		= Cast<ASkarvelPreviewGameMode>(ASkarvelPreviewGameMode::StaticClass()->GetDefaultObject());
	ASSERT_NE(GameMode, nullptr);
	EXPECT_TRUE(GameMode->PrimaryActorTick.bCanEverTick);
	EXPECT_EQ(GameMode->HUDClass.Get(), ASkarvelPreviewHUD::StaticClass());
	// No pawn class is set, so the engine has none to spawn by default.
	EXPECT_EQ(GameMode->DefaultPawnClass.Get(), nullptr);
	EXPECT_EQ(GameMode->CameraZoom, 1.0f);
	EXPECT_EQ(GameMode->ControlMode, ESkarvelControl::Maus);
	// An empty Id together with a Run of -1 is the state in which no target is selected.
	EXPECT_TRUE(GameMode->SelectedTarget.Id.IsEmpty());
	EXPECT_EQ(GameMode->SelectedTarget.Run, -1.0);
	EXPECT_EQ(GameMode->Connection.Get(), nullptr);
}

// Like the game mode's test, this reads the default object: both widgets are still unset, the map
// is closed and no labels or numbers have been collected.
TEST(ModuleClasses, HudConstructionDefaults)
{
	const ASkarvelPreviewHUD* Hud = Cast<ASkarvelPreviewHUD>(ASkarvelPreviewHUD::StaticClass()->GetDefaultObject());
	ASSERT_NE(Hud, nullptr);
	EXPECT_EQ(Hud->FpsWindowStart, -1.0) << "no frame-rate count runs yet";
	EXPECT_EQ(Hud->FpsFrames, 0);
	EXPECT_TRUE(Hud->SmoothedLabels.IsEmpty());
	EXPECT_TRUE(Hud->GesammelteZahlen.IsEmpty());
	EXPECT_FALSE(Hud->GameUI);
	EXPECT_FALSE(Hud->LoginWidget);
	EXPECT_FALSE(Hud->bLandkarteOffen);
	EXPECT_FALSE(Hud->PrimaryActorTick.bCanEverTick) << "the HUD's ticking is the base's";
}

// Follows the game mode through a real start: setting it must spawn nothing, and BeginPlay must
// leave exactly one running connection in the world.
TEST_F(FModuleTest, GameModeSpawnsTheOneConnectionAtTheStartOfPlay)
{
	UWorld* World = UWorld::CreateWorld();
	// The game mode has to be in place before BeginPlay, since that is the call in which it spawns
	// its connection.
	ASkarvelPreviewGameMode* GameMode = Cast<ASkarvelPreviewGameMode>(World->SetGameMode(ASkarvelPreviewGameMode::StaticClass()));
	ASSERT_NE(GameMode, nullptr);
	EXPECT_EQ(GameMode->Connection.Get(), nullptr) << "nothing is spawned before play";

	// The connection follows the start region's scene, which the shipped content holds.
	FPaths::SetProjectContentDir(FString(VELMORA_CONTENT_DIR));
	World->BeginPlay();
	// Reset before the next ASSERT, so that a failure there cannot leave the process-wide folder
	// set for later tests.
	FPaths::SetProjectContentDir(FString());
	ASSERT_NE(GameMode->Connection.Get(), nullptr);
	EXPECT_TRUE(GameMode->Connection->HasActorBegunPlay());
	EXPECT_TRUE(GameMode->Connection->Profile.bEnabled) << "its profile was set up inside the spawn";
	// The game mode's own pointer would not reveal a second connection, so the actors of the world
	// are counted.
	int32 Connections = 0;
	for (AActor* Actor : World->GetActors())
	{
		Connections += Actor->IsA<ASkarvelServerConnection>() ? 1 : 0;
	}
	EXPECT_EQ(Connections, 1);
	World->DestroyWorld();
}
