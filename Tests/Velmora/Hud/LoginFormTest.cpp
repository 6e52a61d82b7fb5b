/*
 * Drives the login form that the HUD builds when it draws a frame. Press hands key events straight
 * to the form's widget, and the outcome is read from the connection, the fields and the log. Each
 * test therefore needs StartHud and then a Frame() before it can press a key.
 */
#include "ExactText.h"
#include "HudTestWorld.h"
#include "Slate/Input/Events.h"
#include "Slate/Input/Key.h"
#include "Slate/Widgets/EditableTextBox.h"

class FLoginFormTest : public FHudTest
{
protected:
	bool Press(const FKey& Key)
	{
		return Hud->LoginWidget->OnKeyDown(FGeometry(), FKeyEvent(Key, FModifierKeysState(), false)).IsEventHandled();
	}
};

TEST_F(FLoginFormTest, TheFormIsBuiltOnceWithItsFields)
{
	StartHud();
	Frame();
	ASSERT_TRUE(Hud->LoginWidget);
	ASSERT_TRUE(Hud->NameField);
	ASSERT_TRUE(Hud->PasswordField);
	// Holding the first widget keeps its address in use, so a rebuilt form could not pass for the
	// same one.
	const TSharedPtr<SWidget> First = Hud->LoginWidget;
	Frame();
	EXPECT_EQ(Hud->LoginWidget, First);

	Hud->EndPlay(EEndPlayReason::Destroyed);
	EXPECT_FALSE(Hud->LoginWidget);
	EXPECT_TRUE(Hud->NameField) << "the fields are left as they are";
}

TEST_F(FLoginFormTest, WithThePreviewSwitchNoFormIsBuilt)
{
	StartHud(TEXT("-SkarvelPreview"));
	Frame();
	EXPECT_FALSE(Hud->LoginWidget);
	EXPECT_FALSE(Hud->bFormInputActive);
}

TEST_F(FLoginFormTest, ArrowKeysCycleTheHeroesBothWays)
{
	StartHud();
	Frame();
	// The hero starts as warrior, so three steps forward end there again; one step back then wraps
	// round to ranger.
	const TCHAR* Forward[] = {TEXT("mage"), TEXT("ranger"), TEXT("warrior")};
	for (const TCHAR* Hero : Forward)
	{
		EXPECT_TRUE(Press(EKeys::Right));
		EXPECT_TEXT_EQ(Connection->HeroClass, Hero);
	}
	EXPECT_TRUE(Press(EKeys::Up));
	EXPECT_TEXT_EQ(Connection->HeroClass, TEXT("ranger"));
	EXPECT_TRUE(Log.Contains(TEXT("SKARVEL_LOGIN_HERO_KEY hero=ranger")));
	Connection->HeroClass = TEXT("bard");
	EXPECT_TRUE(Press(EKeys::Down));
	EXPECT_TEXT_EQ(Connection->HeroClass, TEXT("mage")) << "an unknown hero counts as the first";
	// Other keys must be reported as not handled.
	EXPECT_FALSE(Press(EKeys::A));
}

TEST_F(FLoginFormTest, EnterSubmitsAndThePasswordIsEmptiedAlsoWhenRefused)
{
	// A plain HTTP address that is not local makes the second attempt below fail after the fields
	// were accepted.
	FPlatformMisc::SetEnvironmentVar(TEXT("SKARVEL_API_URL"), TEXT("http://example.invalid"));
	StartHud();
	Frame();
	EXPECT_TRUE(Press(EKeys::Enter));
	EXPECT_TEXT_EQ(Connection->StatusText, TEXT("Bitte Kontoname und Passwort eingeben"));
	EXPECT_TRUE(Connection->bLoginRequested);

	Hud->NameField->SetText(TEXT(" Anna "));
	Hud->PasswordField->SetText(TEXT("geheim"));
	EXPECT_TRUE(Press(EKeys::Enter));
	EXPECT_TEXT_EQ(Connection->StatusText, TEXT("Anmeldung erfordert HTTPS oder lokalen Testserver"));
	// Only the password is cleared; the name stays as typed, blanks included.
	EXPECT_TRUE(Hud->PasswordField->GetText().IsEmpty());
	EXPECT_TEXT_EQ(Hud->NameField->GetText(), TEXT(" Anna "));
	EXPECT_FALSE(Log.Contains(TEXT("geheim")));
}
