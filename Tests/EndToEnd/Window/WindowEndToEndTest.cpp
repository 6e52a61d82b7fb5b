// The client in its window, joined to the local server: the screenshot of a
// frame after the join shows the start region's hex terrain in its floor
// colour around the middle of the picture.

#include "ChildProcess.h"
#include "Render/PngFile.h"
#include "ServerProcess.h"
#include "TempFolder.h"
#include "XvfbDisplay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace
{
constexpr char Token[] = "fenster-token";

std::string ReadText(const std::string& Path)
{
	std::ifstream File(Path);
	std::stringstream Text;
	Text << File.rdbuf();
	return Text.str();
}

// The scene's "floor" colour ("#rrggbb") as 8-bit channels; empty when the file does not name one.
std::vector<int> FloorColor(const std::string& Scene)
{
	const std::string Key = "\"floor\":\"#";
	const size_t At = Scene.find(Key);
	if (At == std::string::npos || At + Key.size() + 6 > Scene.size()) return {};
	std::vector<int> Channels;
	for (int Index = 0; Index < 3; ++Index)
	{
		Channels.push_back(std::stoi(Scene.substr(At + Key.size() + Index * 2, 2), nullptr, 16));
	}
	return Channels;
}

// The mean of a square of pixels around (X, Y).
std::vector<double> MeanAround(const FPngImage& Image, int32 X, int32 Y, int32 Half)
{
	std::vector<double> Sum(3, 0.0);
	int Count = 0;
	for (int32 Row = Y - Half; Row <= Y + Half; ++Row)
	{
		for (int32 Column = X - Half; Column <= X + Half; ++Column)
		{
			const uint8* Pixel = Image.Pixels.GetData() + (size_t(Row) * Image.Width + Column) * 4;
			for (int Channel = 0; Channel < 3; ++Channel) Sum[Channel] += Pixel[Channel];
			++Count;
		}
	}
	for (double& Channel : Sum) Channel /= Count;
	return Sum;
}

class WindowEndToEndTest : public ::testing::Test
{
protected:
	FXvfbDisplay Display;
	FTempFolder Folder;
	FServerProcess Server;

	void SetUp() override
	{
		if (Display.Name().empty()) GTEST_SKIP() << "no X server for the window: " << Display.Failure();
		ASSERT_FALSE(Folder.Path().empty());
		ASSERT_TRUE(Server.Start({"--tick-ms", "20", "--token", Token}));
	}

	// Runs the client windowed for Frames frames and writes frame Shot; its log.
	std::string RunClient(int Frames, int Shot, const std::string& Picture) const
	{
		const std::string Profile = Folder.Path() + "/profile";
		std::filesystem::create_directories(Profile);
		const std::string Log = Folder.Path() + "/client.log";
		FChildSetup Setup;
		Setup.OutputFile = Log;
		Setup.WorkFolder = Folder.Path();
		Setup.Environment = std::vector<std::string>{"PATH=/usr/bin:/bin", "HOME=" + Folder.Path(), "DISPLAY=" + Display.Name(),
			"LIBGL_ALWAYS_SOFTWARE=1", "SDL_AUDIODRIVER=dummy", "SKARVEL_WS_URL=" + Server.Url("ws", "/unreal"),
			std::string("SKARVEL_SESSION_TOKEN=") + Token, "SKARVEL_PROFILE_TEST_ROOT=" + Profile};
		const pid_t Client = StartChild(
			{VELMORA_CLIENT_PROGRAM, "-VelmoraWindowed", "-VelmoraMaxFPS=30", "-VelmoraFrames=" + std::to_string(Frames),
				"-VelmoraScreenshot=" + Picture, "-VelmoraScreenshotFrame=" + std::to_string(Shot)},
			Setup);
		EXPECT_EQ(WaitForChild(Client, std::chrono::seconds(240)), 0);
		return ReadText(Log);
	}
};

TEST_F(WindowEndToEndTest, AfterJoiningTheTerrainShowsItsFloorColourInTheMiddle)
{
	const std::string Picture = Folder.Path() + "/joined.png";
	const std::string Log = RunClient(150, 140, Picture);

	ASSERT_NE(Log.find("VELMORA_WINDOW_OPENED"), std::string::npos) << Log;
	const size_t Joined = Log.find("SKARVEL_SERVER_JOINED");
	const size_t Written = Log.find("VELMORA_SCREENSHOT_WRITTEN frame=140");
	ASSERT_NE(Joined, std::string::npos) << Log;
	ASSERT_NE(Written, std::string::npos) << Log;
	EXPECT_LT(Joined, Written) << "the picture is of a joined frame";

	FPngImage Image;
	ASSERT_TRUE(FPngFile::Read(FString(Picture), Image));
	ASSERT_EQ(Image.Width, 1280);
	ASSERT_EQ(Image.Height, 720);
	const std::vector<int> Floor = FloorColor(ReadText(VELMORA_SOURCE_DIR "/Content/Raw/scenes/ash.json"));
	ASSERT_EQ(Floor.size(), 3u);
	// The hero stands in the very middle once the world is mirrored, and an
	// enemy may stand anywhere: the median of five patches around it is floor.
	const int32 Patches[5][2] = {{440, 420}, {840, 420}, {640, 560}, {500, 520}, {780, 520}};
	for (int Channel = 0; Channel < 3; ++Channel)
	{
		std::vector<double> Values;
		for (const auto& Patch : Patches) Values.push_back(MeanAround(Image, Patch[0], Patch[1], 20)[Channel]);
		std::sort(Values.begin(), Values.end());
		EXPECT_NEAR(Values[2], Floor[Channel], 30.0) << "channel " << Channel;
	}
}
} // namespace
