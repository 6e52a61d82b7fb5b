// The client in its window against the local server, judged by its
// screenshots: joined, the start region's hex terrain around the middle of
// the picture in the colours the landscape gives it, lit as the renderer
// lights it, and the HUD's top bar at the top; without an account, the
// login form's backdrop.

#include "ChildProcess.h"
#include "Core/Math/Color.h"
#include "Render/PngFile.h"
#include "ServerProcess.h"
#include "TempFolder.h"
#include "TerrainPicture.h"
#include "XvfbDisplay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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

// Per channel, the median of the means of small squares around Points: what
// most of them show, whatever stands on one or two of them.
std::vector<double> MedianAround(const FPngImage& Image, const std::vector<std::pair<int32, int32>>& Points)
{
	std::vector<double> Median;
	for (int Channel = 0; Channel < 3; ++Channel)
	{
		std::vector<double> Values;
		for (const auto& [X, Y] : Points) Values.push_back(MeanAround(Image, X, Y, 3)[Channel]);
		std::sort(Values.begin(), Values.end());
		Median.push_back(Values[Values.size() / 2]);
	}
	return Median;
}

// The region the client built last before the screenshot was written.
std::string RegionBefore(const std::string& Log, size_t Written)
{
	const std::string Key = "SKARVEL_PREVIEW_READY dungeon=";
	const size_t At = Log.rfind(Key, Written);
	if (At == std::string::npos) return {};
	const size_t Start = At + Key.size();
	return Log.substr(Start, Log.find(' ', Start) - Start);
}

// A canvas or widget colour as the frame shows it (sRGB), at full cover.
std::vector<double> Shown(const FLinearColor& Color)
{
	const FColor Srgb = FLinearColor(Color.R, Color.G, Color.B, 1.f).ToFColor(true);
	return {double(Srgb.R), double(Srgb.G), double(Srgb.B)};
}

struct FJudgement
{
	int Judged = 0;
	int Matching = 0;
	std::string Misses;
};

// Whether the expected colour stays within a few levels one pixel away on every side.
bool IsSmooth(const FTerrainPicture& Terrain, const FShotView& Shot, int X, int Y, const FRgb& Expected)
{
	for (const auto& [DeltaX, DeltaY] : {std::pair{-1, 0}, std::pair{1, 0}, std::pair{0, -1}, std::pair{0, 1}})
	{
		const std::optional<FRgb> Beside = Terrain.Expected(Shot, X + DeltaX, Y + DeltaY);
		if (!Beside) return false;
		for (int Channel = 0; Channel < 3; ++Channel)
		{
			if (std::fabs((*Beside)[Channel] - Expected[Channel]) > 3.0) return false;
		}
	}
	return true;
}

// Whatever the camera's way to the hero, the picture was drawn from the
// logged view: each pixel of a grid around the middle shows the terrain the
// ray through it meets. Pixels where the expected colour changes from one
// pixel to the next (tile edges) tell nothing about a renderer that rounds
// otherwise, and the hero or an enemy may cover some pixels, but a missing
// terrain, the sky or a colour not lit as it should be misses nearly all.
FJudgement JudgeTerrain(const FTerrainPicture& Terrain, const FShotView& Shot, const FPngImage& Image)
{
	constexpr double Tolerance = 4.0;
	FJudgement Judgement;
	std::stringstream Misses;
	for (int Y = 264; Y <= 584; Y += 32)
	{
		for (int X = 400; X <= 880; X += 32)
		{
			const std::optional<FRgb> Expected = Terrain.Expected(Shot, X, Y);
			if (!Expected || !IsSmooth(Terrain, Shot, X, Y, *Expected)) continue;
			++Judgement.Judged;
			const uint8* Pixel = Image.Pixels.GetData() + (size_t(Y) * Image.Width + X) * 4;
			bool bMatches = true;
			for (int Channel = 0; Channel < 3; ++Channel)
			{
				bMatches = bMatches && std::fabs(Pixel[Channel] - (*Expected)[Channel]) <= Tolerance;
			}
			if (bMatches)
			{
				++Judgement.Matching;
				continue;
			}
			Misses << " (" << X << "," << Y << ") shows " << int(Pixel[0]) << "," << int(Pixel[1]) << "," << int(Pixel[2])
				   << " for " << (*Expected)[0] << "," << (*Expected)[1] << "," << (*Expected)[2] << ";";
		}
	}
	Judgement.Misses = Misses.str();
	return Judgement;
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

	// Runs the client windowed for Frames frames and writes frame Shot (and
	// every Every-th after it); its log. Without the token it has no account
	// and shows the login form.
	std::string RunClient(int Frames, int Shot, const std::string& Picture, bool bWithToken = true, int Every = 0) const
	{
		const std::string Profile = Folder.Path() + "/profile";
		std::filesystem::create_directories(Profile);
		const std::string Log = Folder.Path() + "/client.log";
		FChildSetup Setup;
		Setup.OutputFile = Log;
		Setup.WorkFolder = Folder.Path();
		Setup.Environment = std::vector<std::string>{"PATH=/usr/bin:/bin", "HOME=" + Folder.Path(), "DISPLAY=" + Display.Name(),
			"LIBGL_ALWAYS_SOFTWARE=1", "SDL_AUDIODRIVER=dummy", "SKARVEL_WS_URL=" + Server.Url("ws", "/unreal"),
			"SKARVEL_PROFILE_TEST_ROOT=" + Profile};
		if (bWithToken) Setup.Environment->push_back(std::string("SKARVEL_SESSION_TOKEN=") + Token);
		const pid_t Client = StartChild(
			{VELMORA_CLIENT_PROGRAM, "-VelmoraWindowed", "-VelmoraMaxFPS=30", "-VelmoraFrames=" + std::to_string(Frames),
				"-VelmoraScreenshot=" + Picture, "-VelmoraScreenshotFrame=" + std::to_string(Shot),
				"-VelmoraScreenshotEvery=" + std::to_string(Every)},
			Setup);
		EXPECT_EQ(WaitForChild(Client, std::chrono::seconds(420)), 0);
		return ReadText(Log);
	}
};

TEST_F(WindowEndToEndTest, AfterJoiningTheTerrainAndTheHudTopBarAreDrawn)
{
	// Four pictures two seconds apart: the ground areas of the server's hazard
	// and spells stand large and translucent over the terrain now and then,
	// and may cover the middle of one or two pictures, not of all.
	const int Frames[] = {120, 180, 240, 300};
	const std::string Log = RunClient(305, Frames[0], Folder.Path() + "/joined.png", true, 60);

	ASSERT_NE(Log.find("VELMORA_WINDOW_OPENED"), std::string::npos) << Log;
	const size_t Joined = Log.find("SKARVEL_SERVER_JOINED");
	const size_t Written = Log.find("VELMORA_SCREENSHOT_WRITTEN frame=120");
	ASSERT_NE(Joined, std::string::npos) << Log;
	ASSERT_NE(Written, std::string::npos) << Log;
	EXPECT_LT(Joined, Written) << "the pictures are of joined frames";
	const std::string Region = RegionBefore(Log, Written);
	ASSERT_FALSE(Region.empty()) << "no landscape before the pictures\n" << Log;
	const FTerrainPicture Terrain(Region);
	ASSERT_TRUE(Terrain.IsValid()) << Region;

	std::stringstream Judgements;
	bool bTerrainShown = false;
	for (const int Frame : Frames)
	{
		FPngImage Image;
		ASSERT_TRUE(FPngFile::Read(FString(Folder.Path() + "/joined-" + std::to_string(Frame) + ".png"), Image)) << Log;
		ASSERT_EQ(Image.Width, 1280);
		ASSERT_EQ(Image.Height, 720);
		// The HUD's top bar (64 px, 85 % cover) over whatever lies behind it, between its texts.
		const std::vector<double> Bar = MedianAround(Image, {{160, 58}, {480, 58}, {640, 58}, {800, 58}, {1120, 58}});
		const std::vector<double> BarColor = Shown(FLinearColor(0.02f, 0.03f, 0.04f));
		for (int Channel = 0; Channel < 3; ++Channel)
		{
			EXPECT_NEAR(Bar[Channel], BarColor[Channel], 40.0) << "top bar, frame " << Frame << ", channel " << Channel;
		}
		FShotView Shot;
		ASSERT_TRUE(ParseShotView(Log, Frame, Shot)) << Log;
		Shot.View.ViewSize = FVector2D(Image.Width, Image.Height);
		const FJudgement Judgement = JudgeTerrain(Terrain, Shot, Image);
		bTerrainShown = bTerrainShown || (Judgement.Judged >= 60 && Judgement.Matching >= Judgement.Judged * 2 / 3);
		Judgements << "frame " << Frame << ": " << Judgement.Matching << " of " << Judgement.Judged << " match;"
				   << Judgement.Misses << "\n";
	}
	EXPECT_TRUE(bTerrainShown) << "no picture shows the terrain around the middle\n" << Judgements.str();
}
} // namespace

TEST_F(WindowEndToEndTest, WithoutAnAccountTheLoginFormCoversTheView)
{
	const std::string Picture = Folder.Path() + "/login.png";
	const std::string Log = RunClient(40, 30, Picture, false);
	ASSERT_NE(Log.find("VELMORA_SCREENSHOT_WRITTEN frame=30"), std::string::npos) << Log;
	EXPECT_EQ(Log.find("SKARVEL_SERVER_JOINED"), std::string::npos);

	FPngImage Image;
	ASSERT_TRUE(FPngFile::Read(FString(Picture), Image));
	ASSERT_EQ(Image.Width, 1280);
	// The form's backdrop (96 % cover) beside its centred column of fields.
	const std::vector<double> Backdrop = MedianAround(Image, {{120, 200}, {120, 520}, {1160, 200}, {1160, 520}, {200, 360}});
	const std::vector<double> Expected = Shown(FLinearColor(0.025f, 0.04f, 0.035f));
	for (int Channel = 0; Channel < 3; ++Channel)
	{
		EXPECT_NEAR(Backdrop[Channel], Expected[Channel], 20.0) << "channel " << Channel;
	}
}
