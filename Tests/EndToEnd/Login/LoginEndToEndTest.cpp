// The client program without a token against the local server, driven by a
// scripted input through the login form: the name field has the focus, a
// typed login joins, Enter on the new-account button registers, an empty name
// is refused. Judged by the log, the draw log and what the server received;
// the password never shows in either log.

#include "AccountServer.h"
#include "ClientRun.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace
{
class FLoginEndToEndTest : public testing::Test
{
protected:
	void SetUp() override
	{
		ASSERT_FALSE(Client.Root().empty());
		ASSERT_TRUE(Server.Start());
	}

	FClientResult RunScript(const std::string& Script, double Seconds)
	{
		std::ofstream(Client.Root() + "/input.txt") << Script;
		const FClientVariables Variables = {{"SKARVEL_API_URL", Server.Origin().ToUtf8()},
			{"SKARVEL_WS_URL", Server.GameUrl().ToUtf8()}, {"SKARVEL_PROFILE_TEST_ROOT", Client.ProfileFolder()}};
		return Client.Run(Variables, Seconds,
			{"-VelmoraInput=" + Client.Root() + "/input.txt", "-VelmoraDrawLog=" + DrawLogPath(), "-VelmoraDrawLogEvery=20"});
	}

	std::string DrawLogPath() const { return Client.Root() + "/draw.txt"; }
	std::string DrawLog() const
	{
		std::ostringstream Text;
		Text << std::ifstream(DrawLogPath()).rdbuf();
		return Text.str();
	}
	bool Drew(const std::string& Text) const { return DrawLog().find(Text) != std::string::npos; }

	// The API paths the client posted to, in order.
	std::vector<std::string> ApiPosts() const
	{
		std::vector<std::string> Paths;
		for (const TSharedPtr<FJsonObject>& Entry : Server.RecordedEntries())
		{
			const FString Target = Entry->GetStringField(TEXT("target"));
			if (Entry->GetStringField(TEXT("what")).Equals(TEXT("http")) && Target.StartsWith(TEXT("/api/")))
			{
				Paths.push_back(Target.ToUtf8());
			}
		}
		return Paths;
	}

	FAccountServer Server;
	FClientRun Client;
};
} // namespace

TEST_F(FLoginEndToEndTest, ATypedLoginJoinsAndTheHudShowsItsTexts)
{
	ASSERT_FALSE(Server.Register(TEXT("anna"), TEXT("geheim-42")).IsEmpty());
	Server.ResetRecording();
	const FClientResult Run = RunScript("frame 5 text anna\n"
										"frame 6 keydown Tab\nframe 6 keyup Tab\n"
										"frame 7 text geheim-42\n"
										"frame 25 keydown Enter\nframe 25 keyup Enter\n",
		4);
	EXPECT_TRUE(Run.Logged("SKARVEL_LOGIN_INPUT_READY ui_only=1")) << Run.Log;
	EXPECT_TRUE(Run.Logged("SKARVEL_SERVER_JOINED")) << Run.Log;
	EXPECT_TRUE(Run.Logged("SKARVEL_LOGIN_INPUT_READY ui_only=0")) << Run.Log;
	EXPECT_EQ(ApiPosts(), std::vector<std::string>{"/api/login"});
	EXPECT_EQ(Run.Log.find("geheim-42"), std::string::npos);

	EXPECT_TRUE(Drew("text=\"anna\"")) << "frame 20 shows the typed name in its field";
	EXPECT_TRUE(Drew("text=\"Version 0.1.0 · Build 1\""));
	EXPECT_TRUE(Drew("text=\"Maus · F3 · Kamera 100 %\""));
	EXPECT_TRUE(Drew("text=\"Verbindung: "));
	EXPECT_TRUE(Drew("text=\"Zuletzt gesichert: "));
	EXPECT_EQ(DrawLog().find("geheim-42"), std::string::npos);
}

TEST_F(FLoginEndToEndTest, EnterOnTheNewAccountButtonRegisters)
{
	const FClientResult Run = RunScript("frame 5 text berta\n"
										"frame 6 keydown Tab\nframe 6 keyup Tab\n"
										"frame 7 text neu-geheim\n"
										"frame 8 keydown Tab\nframe 8 keyup Tab\n"
										"frame 9 keydown Tab\nframe 9 keyup Tab\n"
										"frame 10 keydown Enter\nframe 10 keyup Enter\n",
		4);
	EXPECT_EQ(ApiPosts(), std::vector<std::string>{"/api/register"});
	EXPECT_TRUE(Run.Logged("SKARVEL_SERVER_JOINED")) << Run.Log;
	EXPECT_EQ(Run.Log.find("neu-geheim"), std::string::npos);
}

TEST_F(FLoginEndToEndTest, AnEmptyNameIsRefusedAndThePasswordFieldEmptied)
{
	const FClientResult Run = RunScript("frame 5 keydown Tab\nframe 5 keyup Tab\n"
										"frame 6 text geheim\n"
										"frame 7 keydown Enter\nframe 7 keyup Enter\n",
		1.5);
	EXPECT_TRUE(ApiPosts().empty());
	EXPECT_FALSE(Run.Logged("SKARVEL_SERVER_JOINED"));
	EXPECT_TRUE(Drew("text=\"Bitte Kontoname und Passwort eingeben\"")) << DrawLog();
	// The last drawn frame shows the password field's hint again, not its mask.
	const std::string Log = DrawLog();
	const std::string LastFrame = Log.substr(Log.rfind("frame="));
	EXPECT_NE(LastFrame.find("text=\"Passwort\""), std::string::npos) << LastFrame;
	EXPECT_EQ(LastFrame.find("\u2022"), std::string::npos);
}
