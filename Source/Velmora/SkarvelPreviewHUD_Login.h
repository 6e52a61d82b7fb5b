#pragma once
// The login form's pieces: the root widget that hands every key reaching it
// to a callback, and the hero choice by buttons and arrow keys.

#include "Core/CoreMinimal.h"
#include "Slate/Input/Reply.h"
#include "Slate/Widgets/CompoundWidget.h"

class FKey;

using FOnSkarvelTaste = TDelegate<FReply(const FKey&)>;

class SSkarvelTastenBaustein : public SCompoundWidget
{
public:
	SLATE_BEGIN_ARGS(SSkarvelTastenBaustein) {}
	SLATE_DEFAULT_SLOT(FArguments, Content)
	SLATE_EVENT(FOnSkarvelTaste, OnTaste)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs);

	// Handled exactly when the callback handled the key.
	FReply OnKeyDown(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent) override;

private:
	FOnSkarvelTaste OnTaste;
};

struct FSkarvelHeld
{
	const TCHAR* Id;
	const TCHAR* Name;
};

struct FSkarvelHeldenwahl
{
	// The heroes in the order of their buttons and of the arrow keys.
	static const TArray<FSkarvelHeld>& Helden();
	// The entry of a hero id (ignoring case); 0 for an id not in the table.
	static int32 IndexOf(const FString& HeroClass);
	// The choice after a step among Count heroes, wrapping both ways; a choice
	// outside the table counts as the first; -1 without heroes.
	static int32 Schritt(int32 Count, int32 Current, int32 Step);
	// +1 for the next hero, -1 for the previous, 0 for neither or both.
	static int32 Richtung(bool bNext, bool bPrevious);
	// The step of one key: Right and Down forward, Left and Up back.
	static int32 RichtungDerTaste(const FKey& Key);
	// Only Enter submits.
	static bool SendetAb(const FKey& Key);
};
