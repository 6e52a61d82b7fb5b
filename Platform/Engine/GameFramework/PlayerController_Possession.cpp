// Possession: the controller's pawn and the pawn's controller name each
// other weakly, so a destroyed pawn or controller simply reads as null.

#include "Engine/GameFramework/Pawn.h"
#include "Engine/GameFramework/PlayerController.h"

void APlayerController::Possess(APawn* InPawn)
{
	if (InPawn == GetPawn()) return;
	UnPossess();
	if (!IsValid(InPawn)) return;
	if (APlayerController* Previous = InPawn->GetController()) Previous->UnPossess();
	PossessedPawn = InPawn;
	InPawn->Controller = this;
}

void APlayerController::UnPossess()
{
	if (APawn* Pawn = GetPawn())
	{
		if (Pawn->GetController() == this) Pawn->Controller.Reset();
	}
	PossessedPawn.Reset();
}

APlayerController* APawn::GetController() const
{
	return Controller.Get();
}
