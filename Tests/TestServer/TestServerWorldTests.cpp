// The world's regions: heroes walk on the floor of the region's scene.

#include "ServerTest.h"

class TestServerWorld : public FServerTest
{
};

TEST_F(TestServerWorld, AHeroWalkingOffTheFloorStopsAtItsEdge)
{
	StartServer();
	FTestSocket Socket;
	Join(Socket);
	// The start region's floor runs east (server a) up to cell 32 from the spawn.
	ASSERT_TRUE(Socket.Send(R"({"type": "command", "seq": 1, "kind": "move", "data": {"point": [100, 0]}})"));

	double East = 0;
	int Still = 0;
	// Ends after ten repeats of the same position, or after 240 snapshots if the hero never rests.
	for (int Index = 0; Index < 240 && Still < 10; ++Index)
	{
		const std::optional<FJson> Snapshot = Socket.ReceiveType("snapshot");
		ASSERT_TRUE(Snapshot.has_value());
		const double Now = (*Snapshot)["state"]["self"]["pos"][0].get<double>();
		// The position must be above 0, or the snapshots before the walk begins would count as
		// rest. For 0, 0, 32.4, 32.4 the count goes 0, 0, 0, 1.
		Still = (Now == East && Now > 0) ? Still + 1 : 0;
		East = Now;
	}
	EXPECT_EQ(Still, 10) << "the hero never came to rest";
	// The target lies at 100, so a stop from 32 to below 32.5 can only be the floor's edge.
	EXPECT_GE(East, 32.0);
	EXPECT_LT(East, 32.5);
}

TEST_F(TestServerWorld, ADodgeDashesAtMostThreeMetresAndAWeaponSkillStrikes)
{
	StartServer();
	FTestSocket Socket;
	Join(Socket);
	const std::optional<FJson> First = Socket.ReceiveType("snapshot");
	ASSERT_TRUE(First.has_value());
	// The distance is measured from the position reported before the dodge, not from an assumed
	// spawn point.
	const double Start = (*First)["state"]["self"]["pos"][0].get<double>();
	ASSERT_TRUE(Socket.Send(R"({"type": "command", "seq": 1, "kind": "dodge", "data": {"point": [100, 0]}})"));
	ASSERT_TRUE(
		Socket.Send(R"({"type": "command", "seq": 2, "kind": "weapon_skill", "data": {"point": [0, 0], "slot": 0, "uid": ""}})"));

	double East = Start;
	bool bStruck = false;
	// Runs through all 120 snapshots without stopping early, so East ends as the final position
	// and movement after the dash would count against the limit. The strike may be reported in any
	// one of them.
	for (int Index = 0; Index < 120; ++Index)
	{
		const std::optional<FJson> Snapshot = Socket.ReceiveType("snapshot");
		ASSERT_TRUE(Snapshot.has_value());
		East = (*Snapshot)["state"]["self"]["pos"][0].get<double>();
		for (const FJson& Event : (*Snapshot)["state"]["events"])
		{
			bStruck = bStruck || Event.value("skill", "") == "weapon_skill";
		}
	}
	EXPECT_GT(East, Start);
	// The dodge aims 100 away, so the limit has to come from the server; 1e-9 allows for rounding.
	EXPECT_LE(East - Start, 3.0 + 1e-9);
	EXPECT_TRUE(bStruck);
}
