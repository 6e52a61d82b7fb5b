// The client program played by a script (-VelmoraInput) against the local
// server: the keys reach the control loop through the real input path, and
// the server records exactly the commands the loop sends.

#include "ClientRun.h"
#include "ServerControl.h"
#include "ServerProcess.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

namespace
{
constexpr char Token[] = "steuer-ende-token";

// Frame-time seconds: the pointer rests on the tab row while Q is pressed,
// then W and S are held together, then W alone for half a second, then Q
// with the pointer in the world.
constexpr char Script[] = R"(# scripted play
seconds 1.5 move 640 50
seconds 1.6 keydown Q
seconds 1.7 keyup Q
seconds 1.8 move 640 400
seconds 2.0 keydown W
seconds 2.0 keydown S
seconds 2.5 keyup S
seconds 3.0 keyup W
seconds 3.3 keydown Q
seconds 3.4 keyup Q
)";
} // namespace

TEST(ScriptedControl, WMovesNorthInStepsOfPointOneFiveSecondsAndThePotionWaitsForTheWorldArea)
{
	FClientRun Program;
	ASSERT_FALSE(Program.Root().empty());
	FServerProcess Server;
	ASSERT_TRUE(Server.Start({"--tick-ms", "20", "--token", Token}));
	const std::string ScriptPath = Program.Root() + "/play.input";
	std::ofstream(ScriptPath) << Script;

	const FClientResult Client = Program.Run({{"SKARVEL_WS_URL", Server.Url("ws", "/unreal")}, {"SKARVEL_SESSION_TOKEN", Token},
												 {"SKARVEL_PROFILE_TEST_ROOT", Program.ProfileFolder()}},
		4.0, {"-VelmoraInput=" + ScriptPath});
	ASSERT_EQ(Client.ExitStatus, 0) << Client.Log;
	ASSERT_TRUE(Client.Logged("SKARVEL_SERVER_JOINED")) << Client.Log;

	const std::vector<FJson> Commands = RecordedOf(Server.Port(), "command");
	ASSERT_FALSE(Commands.empty()) << Client.Log;
	EXPECT_EQ(Commands.back()["kind"], "potion") << "only the potion pressed over the world";
	std::vector<FJson> Moves;
	for (size_t Index = 0; Index + 1 < Commands.size(); ++Index)
	{
		EXPECT_EQ(Commands[Index]["kind"], "move") << Commands[Index].dump();
		Moves.push_back(Commands[Index]["data"]["point"]);
	}
	// Half a second of W alone at one move per 0.15 s; W with S sends nothing.
	EXPECT_GE(Moves.size(), 3u);
	EXPECT_LE(Moves.size(), 4u);
	for (const FJson& Point : Moves)
	{
		// Straight north: the east coordinate stays that of the first step.
		EXPECT_NEAR(Point[0].get<double>(), Moves[0][0].get<double>(), 1e-6);
	}
	Server.Stop();
}
