// The player controller's pawn: possessed, handed over, and gone with it.

#include "Engine/GameFramework/Pawn.h"
#include "Engine/GameFramework/PlayerController.h"
#include "Engine/World.h"

#include <gtest/gtest.h>

namespace
{
// Each test gets a world of its own. Destroying it in the destructor also covers a test that ends
// early.
class PawnPossessionTest : public ::testing::Test
{
protected:
	UWorld* World = UWorld::CreateWorld();
	~PawnPossessionTest() override { World->DestroyWorld(); }
};

TEST_F(PawnPossessionTest, ControllerAndPawnNameEachOther)
{
	APlayerController* Controller = World->SpawnActor<APlayerController>();
	APawn* First = World->SpawnActor<APawn>();
	APawn* Second = World->SpawnActor<APawn>();
	EXPECT_EQ(Controller->GetPawn(), nullptr);

	Controller->Possess(First);
	EXPECT_EQ(Controller->GetPawn(), First);
	EXPECT_EQ(First->GetController(), Controller);

	// Taking a new pawn must loosen the old one from both sides, so the first pawn's controller is
	// checked too.
	Controller->Possess(Second);
	EXPECT_EQ(Controller->GetPawn(), Second);
	EXPECT_EQ(First->GetController(), nullptr);

	APlayerController* Other = World->SpawnActor<APlayerController>();
	// Possessing a pawn that another controller holds takes it away from that controller.
	Other->Possess(Second);
	EXPECT_EQ(Controller->GetPawn(), nullptr);
	EXPECT_EQ(Second->GetController(), Other);

	// The link must vanish with the pawn, and letting go afterwards, with no pawn held, must
	// change nothing.
	Second->Destroy();
	EXPECT_EQ(Other->GetPawn(), nullptr);
	Other->UnPossess();
	EXPECT_EQ(Other->GetPawn(), nullptr);
}
} // namespace
