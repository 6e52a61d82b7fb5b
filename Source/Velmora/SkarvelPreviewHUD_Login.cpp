/*
 * Builds the login form and handles its keys. The chosen hero lives only in the connection's
 * HeroClass: clicks and arrow keys write it, and the button labels read it back, so both ways of
 * choosing stay in step. Enter and the two account buttons all end in SubmitLogin. The wrapper
 * widget around the form passes key presses to OnLoginKey, and the form's visibility follows
 * bLoginFormNeeded.
 */
#include "SkarvelPreviewHUD_Login.h"

#include "Core/HAL/PlatformMisc.h"
#include "Core/Log.h"
#include "Engine/GameViewportClient.h"
#include "Engine/World.h"
#include "SkarvelPreviewGameMode.h"
#include "SkarvelServerConnection.h"
#include "Slate/Application/SlateApplication.h"
#include "Slate/Input/Events.h"
#include "Slate/Input/Key.h"
#include "Slate/Styling/CoreStyle.h"
#include "Slate/Widgets/Border.h"
#include "Slate/Widgets/Box.h"
#include "Slate/Widgets/BoxPanel.h"
#include "Slate/Widgets/Button.h"
#include "Slate/Widgets/EditableTextBox.h"
#include "Slate/Widgets/TextBlock.h"

void SSkarvelTastenBaustein::Construct(const FArguments& InArgs)
{
	ChildSlot[InArgs._Content];
	OnTaste = InArgs._OnTaste;
}

// Slate passes a key up from the focused widget, so this sees what the children did not use.
// Answering Unhandled lets it travel on.
FReply SSkarvelTastenBaustein::OnKeyDown(const FGeometry& /*MyGeometry*/, const FKeyEvent& InKeyEvent)
{
	if (!OnTaste.IsBound())
	{
		return FReply::Unhandled();
	}
	return OnTaste.Execute(InKeyEvent.GetKey()).IsEventHandled() ? FReply::Handled() : FReply::Unhandled();
}

const TArray<FSkarvelHeld>& FSkarvelHeldenwahl::Helden()
{
	// The order is the one the arrow keys step through, and the first entry is the fallback for an
	// unknown class.
	static const TArray<FSkarvelHeld> Table = {
		{TEXT("warrior"), TEXT("Schwertkämpfer")},
		{TEXT("mage"), TEXT("Magier")},
		{TEXT("ranger"), TEXT("Bogenschütze")},
	};
	return Table;
}

// An unknown or empty class counts as index 0, so pressing Right from there selects the mage.
int32 FSkarvelHeldenwahl::IndexOf(const FString& HeroClass)
{
	const TArray<FSkarvelHeld>& Table = Helden();
	for (int32 Index = 0; Index < Table.Num(); ++Index)
	{
		if (HeroClass.Equals(Table[Index].Id, ESearchCase::IgnoreCase))
		{
			return Index;
		}
	}
	return 0;
}

// Steps through the list and wraps at both ends. With 3 entries, 2 plus 1 gives 0; 0 minus 1
// leaves a remainder of -1, which becomes 2. A Current out of range starts at 0, and an empty list
// gives -1.
int32 FSkarvelHeldenwahl::Schritt(int32 Count, int32 Current, int32 Step)
{
	if (Count <= 0)
	{
		return -1;
	}
	// 64 bits keep the sum from overflowing for an extreme Step.
	const int64 Start = Current >= 0 && Current < Count ? Current : 0;
	const int64 Rest = (Start + int64(Step)) % Count;
	return int32(Rest < 0 ? Rest + Count : Rest);
}

int32 FSkarvelHeldenwahl::Richtung(bool bNext, bool bPrevious)
{
	// Both directions at once cancel out, the same as neither.
	return bNext == bPrevious ? 0 : bNext ? 1 : -1;
}

int32 FSkarvelHeldenwahl::RichtungDerTaste(const FKey& Key)
{
	return Richtung(Key == EKeys::Right || Key == EKeys::Down, Key == EKeys::Left || Key == EKeys::Up);
}

bool FSkarvelHeldenwahl::SendetAb(const FKey& Key)
{
	return Key == EKeys::Enter;
}

namespace
{
// The callbacks look the connection up on each use instead of keeping a pointer, so they cope with
// one that is not there yet.
ASkarvelServerConnection* FindConnection(const UWorld* World)
{
	const ASkarvelPreviewGameMode* GameMode = World ? World->GetAuthGameMode<ASkarvelPreviewGameMode>() : nullptr;
	return GameMode ? GameMode->Connection.Get() : nullptr;
}

FSlateFontInfo Font(const TCHAR* Typeface, float Size)
{
	return FCoreStyle::GetDefaultFontStyle(Typeface, Size);
}
} // namespace

void ASkarvelPreviewHUD::SubmitLogin(bool bRegister)
{
	ASkarvelServerConnection* Connection = FindConnection(GetWorld());
	if (!Connection || !NameField || !PasswordField)
	{
		return;
	}
	Connection->Login(NameField->GetText(), PasswordField->GetText(), bRegister);
	// Cleared as soon as the call returns, whatever came of the login, so the password does not
	// stay in the field and has to be typed again for another try.
	PasswordField->SetText(FString());
}

FReply ASkarvelPreviewHUD::OnLoginKey(const FKey& Key)
{
	const TSharedPtr<SWidget> Focused
		= FSlateApplication::IsInitialized() ? FSlateApplication::Get().GetKeyboardFocusedWidget() : nullptr;
	// Inside a text field the arrow keys belong to the text cursor and must not change the hero.
	// Enter is not affected by this test.
	const bool bInField = Focused
		&& (Focused == StaticCastSharedPtr<SWidget>(NameField) || Focused == StaticCastSharedPtr<SWidget>(PasswordField));
	const int32 Step = bInField ? 0 : FSkarvelHeldenwahl::RichtungDerTaste(Key);
	if (Step != 0)
	{
		if (ASkarvelServerConnection* Connection = FindConnection(GetWorld()))
		{
			const TArray<FSkarvelHeld>& Table = FSkarvelHeldenwahl::Helden();
			// The table is never empty, so Schritt cannot return -1 here and the index below is
			// valid.
			const int32 Index
				= FSkarvelHeldenwahl::Schritt(Table.Num(), FSkarvelHeldenwahl::IndexOf(Connection->HeroClass), Step);
			Connection->HeroClass = Table[Index].Id;
			UE_LOG(LogTemp, Display, TEXT("SKARVEL_LOGIN_HERO_KEY hero=%s"), *Connection->HeroClass);
		}
		// Reported as handled even without a connection, so the arrow key does not go on to move
		// the focus as well.
		return FReply::Handled();
	}
	if (FSkarvelHeldenwahl::SendetAb(Key))
	{
		SubmitLogin(false);
		return FReply::Handled();
	}
	// Other keys, such as Tab for changing the field, are left to Slate.
	return FReply::Unhandled();
}

// DrawHUD calls this while LoginWidget is null, so the form is built once and afterwards only
// shown or collapsed.
void ASkarvelPreviewHUD::BuildLogin()
{
	const TArray<FSkarvelHeld>& Table = FSkarvelHeldenwahl::Helden();
	TSharedRef<SHorizontalBox> HeroRow = SNew(SHorizontalBox);
	for (const FSkarvelHeld& Held : Table)
	{
		// Held is captured by value, so each button keeps its own hero after the loop has ended.
		HeroRow->AddSlot().FillWidth(1.f).Padding(2)[SNew(SButton).ContentPadding(FMargin(8)).OnClicked_Lambda([this, Held] {
			if (ASkarvelServerConnection* Connection = FindConnection(GetWorld()))
			{
				Connection->HeroClass = Held.Id;
			}
			return FReply::Handled();
		})[SNew(STextBlock).Font(Font(TEXT("Regular"), 18)).Text_Lambda([this, Held] {
			// Evaluated by the widget whenever it needs its text, so the check mark moves without
			// the row being rebuilt.
			const ASkarvelServerConnection* Connection = FindConnection(GetWorld());
			const bool bChosen = Connection && Connection->HeroClass.Equals(Held.Id, ESearchCase::IgnoreCase);
			return bChosen ? FString(TEXT("✓ ")) + Held.Name : FString(Held.Name);
		})]];
	}
	// Makes one click handler per button. The inner lambda copies bRegister, as the outer
	// parameter is gone by the time of the click.
	const auto Submit = [this](bool bRegister) {
		return [this, bRegister] {
			SubmitLogin(bRegister);
			return FReply::Handled();
		};
	};
	const FMargin Row(0, 8, 0, 8);
	const FMargin ButtonPadding(18, 12, 18, 12);
	LoginWidget
		= SNew(SSkarvelTastenBaustein)
			  .OnTaste_Lambda([this](const FKey& Key) {
				  return OnLoginKey(Key);
			  })[SNew(SBorder)
					  .BorderImage(FCoreStyle::Get().GetBrush(TEXT("WhiteBrush")))
					  .BorderBackgroundColor(FLinearColor(0.025f, 0.04f, 0.035f, 0.96f))
					  .HAlign(HAlign_Center)
					  .VAlign(VAlign_Center)
					  .Visibility_Lambda([this] {
						  // Collapsed is the value UpdateInputOwner tests for. A different hidden
						  // state here would make it believe the form is still on screen.
						  const ASkarvelServerConnection* Connection = FindConnection(GetWorld());
						  return Connection && Connection->bLoginFormNeeded() ? EVisibility::Visible : EVisibility::Collapsed;
					  })[SNew(SBox).WidthOverride(620.f)[SNew(SVerticalBox)
						  + SVerticalBox::Slot().AutoHeight().Padding(
							  0, 12, 0, 12)[SNew(STextBlock).Text(TEXT("MORROWKIN")).Font(Font(TEXT("Bold"), 26))]
						  + SVerticalBox::Slot().AutoHeight().Padding(
							  Row)[SNew(STextBlock).Text(TEXT("Unreal-Entwicklungsfassung · bestehendes Spielkonto"))]
						  + SVerticalBox::Slot().AutoHeight().Padding(
							  Row)[SNew(STextBlock)
									   .Text(TEXT("Vorlage für einen neuen Helden – vorhandener Held bleibt erhalten"))
									   .AutoWrapText(true)]
						  + SVerticalBox::Slot().AutoHeight().Padding(Row)[HeroRow]
						  + SVerticalBox::Slot().AutoHeight().Padding(Row)[SAssignNew(NameField, SEditableTextBox)
																			   .HintText(TEXT("Kontoname"))
																			   .Font(Font(TEXT("Regular"), 22))]
						  + SVerticalBox::Slot().AutoHeight().Padding(Row)[SAssignNew(PasswordField, SEditableTextBox)
																			   .HintText(TEXT("Passwort"))
																			   .Font(Font(TEXT("Regular"), 22))
																			   .IsPassword(true)]
						  + SVerticalBox::Slot().AutoHeight().Padding(
							  Row)[SNew(SButton)
									   .ContentPadding(ButtonPadding)
									   .OnClicked_Lambda(Submit(false))
										   [SNew(STextBlock).Text(TEXT("Anmelden und spielen")).Font(Font(TEXT("Bold"), 22))]]
						  + SVerticalBox::Slot().AutoHeight().Padding(
							  Row)[SNew(SButton)
									   .ContentPadding(ButtonPadding)
									   .OnClicked_Lambda(Submit(true))
										   [SNew(STextBlock).Text(TEXT("Neues Konto erstellen")).Font(Font(TEXT("Regular"), 20))]]
						  + SVerticalBox::Slot().AutoHeight().Padding(0, 12, 0,
							  12)[SNew(STextBlock).Font(Font(TEXT("Regular"), 18)).AutoWrapText(true).Text_Lambda([this] {
								// The connection's status line is the form's only feedback on a
								// login; the fixed text stands in until there is a connection.
								const ASkarvelServerConnection* Connection = FindConnection(GetWorld());
								return Connection ? Connection->StatusText : FString(TEXT("Startet ..."));
							})]
						  + SVerticalBox::Slot().AutoHeight().Padding(
							  Row)[SNew(STextBlock)
									   .Text(TEXT("Pfeiltasten wählen den Helden · Tab wechselt das Feld · Enter meldet an"))
									   .Font(Font(TEXT("Regular"), 16))
									   .AutoWrapText(true)]
						  + SVerticalBox::Slot().AutoHeight().Padding(
							  Row)[SNew(SButton).ContentPadding(ButtonPadding).OnClicked_Lambda([] {
								// False asks for an orderly shutdown instead of ending the process
								// at once.
								FPlatformMisc::RequestExit(false);
								return FReply::Handled();
							})[SNew(STextBlock).Text(TEXT("Spiel beenden")).Font(Font(TEXT("Regular"), 20))]]]]];
	if (UGameViewportClient* Viewport = GetWorld() ? GetWorld()->GetGameViewport() : nullptr)
	{
		// The second argument is the layer: content with a higher number is drawn on top.
		Viewport->AddViewportWidgetContent(LoginWidget.ToSharedRef(), 10);
	}
}
