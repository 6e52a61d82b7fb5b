// Keys to commands: the move point of the direction keys with its throttle
// and footsteps, the bound action keys and the panel keys.

#include "ControlLoopTestWorld.h"
#include "SkarvelGameUI.h"
#include "SkarvelSettings.h"

#include <cmath>

namespace
{
// Computed coordinates are compared with a tolerance of 1e-6, and anything but an array of two
// elements fails before an element is read.
bool Near(const FJson& Point, double A, double B)
{
	return Point.is_array() && Point.size() == 2 && std::fabs(Point[0].get<double>() - A) < 1e-6
		&& std::fabs(Point[1].get<double>() - B) < 1e-6;
}

std::vector<std::string> Kinds(const std::vector<FJson>& Commands)
{
	std::vector<std::string> Out;
	for (const FJson& Command : Commands)
	{
		Out.push_back(Command["kind"].get<std::string>());
	}
	return Out;
}
} // namespace

TEST_F(FControlLoopTest, HoldingWSendsOneMovePerPointOneFiveSecondsWithOneFootstepEach)
{
	SetState(2, 3);
	PointerAt(640, 400);
	// Counted beforehand, so that only the steps of this test enter the difference checked at the
	// end.
	const int32 StepsBefore = Footsteps();
	Press(EKeys::W);
	// 0.5 s of game time: moves at 0, 0.15, 0.30 and 0.45 s.
	for (int32 Index = 0; Index < 30; ++Index)
	{
		Step();
	}
	Release(EKeys::W);
	Step();
	const std::vector<FJson> Sent = Commands();
	ASSERT_EQ(Sent.size(), 4u);
	for (const FJson& Command : Sent)
	{
		EXPECT_EQ(Command["kind"], "move");
		// Server [2, 3] is world (-300, 200); 250 cm north is world X -50, sent as [2, 0.5].
		EXPECT_TRUE(Near(Command["data"]["point"], 2.0, 0.5)) << Command.dump();
	}
	EXPECT_EQ(Footsteps() - StepsBefore, 4);
}

TEST_F(FControlLoopTest, OpposingKeysSendNothingAndADiagonalGoesBothWays)
{
	Press(EKeys::W);
	Press(EKeys::S);
	// Opposite keys cancel out in this frame. Swapping S for D before the next one leaves W and D
	// held, which gives the single diagonal move expected below.
	Step();
	Release(EKeys::S);
	Press(EKeys::D);
	Step();
	Release(EKeys::W);
	Release(EKeys::D);
	Step();
	const std::vector<FJson> Sent = Commands();
	ASSERT_EQ(Sent.size(), 1u) << "W and S together send nothing";
	// The 250 cm are the length of the whole diagonal, not of each axis: 250 / 1.4142 / 100 is
	// about 1.768, so the point is [1.768, -1.768]. Without that scaling it would be [2.5, -2.5],
	// about 3.54 away.
	const double Side = 250.0 / std::sqrt(2.0) / 100.0;
	EXPECT_TRUE(Near(Sent[0]["data"]["point"], Side, -Side)) << Sent[0].dump();
}

TEST_F(FControlLoopTest, BoundKeysSendTheirCommandsAndARebindingMovesTheCast)
{
	FSkarvelSettings Settings;
	Settings.Belegung.Add(FSkarvelSettings::BindingName(FSkarvelSettings::EBinding::Komponente2), TEXT("H"));
	FSkarvelSettings::SetzeLaufend(Settings);
	SetState(0, 0, R"([{"id":"e1","pos":[1,1]}])");
	// The target stands at [1,1], away from the pointer's ground point, so the cast's point shows
	// which of the two was used.
	GameMode->SelectedTarget.Id = TEXT("e1");
	PointerAt(640, 400);
	// Six keys are to give five commands, since only one of Two and H may still cast the component
	// after the rebinding.
	for (const FKey& Key : {EKeys::Two, EKeys::H, EKeys::SpaceBar, EKeys::Q, EKeys::BackSpace, EKeys::X})
	{
		Press(Key);
		Step();
		Release(Key);
		Step();
	}
	// The running settings are shared by the whole process. They are reset before the first
	// ASSERT, which could leave the test early and keep H bound for later tests.
	FSkarvelSettings::SetzeLaufend(FSkarvelSettings());
	const std::vector<FJson> Sent = Commands();
	ASSERT_EQ(Kinds(Sent), (std::vector<std::string>{"component", "dodge", "potion", "combo_clear", "weapon_skill"}));
	EXPECT_EQ(Sent[0]["data"]["slot"], 1);
	EXPECT_EQ(Sent[0]["data"]["target"], "e1");
	EXPECT_TRUE(Near(Sent[0]["data"]["point"], 1, 1)) << "the target's own position";
	EXPECT_FALSE(Sent[1]["data"].contains("target"));
	EXPECT_EQ(Sent[2]["data"], FJson::object());
	EXPECT_EQ(Sent[4]["data"]["slot"], 1);
	// The uid comes from the hand_r entry that SetState writes into the hero's equipment.
	EXPECT_EQ(Sent[4]["data"]["uid"], "schwert-1");
}

TEST_F(FControlLoopTest, AnOpenPanelStopsMovementAndAServerRequestOpensTheInventory)
{
	Press(EKeys::I);
	Step();
	Release(EKeys::I);
	ASkarvelPreviewHUD* HUD = Controller->GetHUD<ASkarvelPreviewHUD>();
	ASSERT_TRUE(HUD && HUD->GameUI);
	EXPECT_TRUE(HUD->GameUI->OpenPanel == TEXT("Inventar"));
	Press(EKeys::W);
	Step();
	Release(EKeys::W);
	Step();
	// Commands waits for its own marker to be recorded, so an empty list means that nothing was
	// sent, not that something is still on its way.
	EXPECT_TRUE(Commands().empty()) << "no move while a panel is open";
	EXPECT_TRUE(Log.Contains(TEXT("SKARVEL_POINTER_BLOCKED reason=panel_open")));

	Connection->PendingPanel = TEXT("Lager");
	Step();
	EXPECT_TRUE(HUD->GameUI->OpenPanel == TEXT("Inventar")) << "an open panel is not replaced";
	EXPECT_TRUE(Log.Contains(TEXT("SKARVEL_PANEL_REQUESTED panel=Lager applied=1")));
	// Toggling the open panel closes it, so the next request finds no panel open. That request
	// uses the name "inventory" and still has to open "Inventar".
	HUD->TogglePanel(TEXT("Inventar"));
	Connection->PendingPanel = TEXT("inventory");
	Step();
	EXPECT_TRUE(HUD->GameUI->OpenPanel == TEXT("Inventar"));
	EXPECT_TRUE(Log.Contains(TEXT("SKARVEL_PANEL_REQUESTED panel=inventory applied=1")));
}
