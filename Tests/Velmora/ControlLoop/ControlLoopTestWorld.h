#pragma once
// The preview game mode in a session as the launcher builds it (widget
// application, world, player controller, viewport of 1280 x 720), joined to
// the local game server that records every command. Each frame runs as the
// engine loop does (pump input, tick, draw, end the input frame) but without
// delivering the server's messages, so the test's own state stays in force
// for the loop; the recorded commands are fetched afterwards.

#include "Core/HAL/PlatformTime.h"
#include "Core/Log.h"
#include "Engine/Audio/HeadlessAudioDevice.h"
#include "Engine/GameViewportClient.h"
#include "Engine/World.h"
#include "ServerControl.h"
#include "ServerProcess.h"
#include "SkarvelPreviewGameMode.h"
#include "SkarvelServerConnection.h"
#include "Slate/Application/SlateApplication.h"
#include "TempFolder.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class FControlLoopTest : public ::testing::Test
{
protected:
	static constexpr char Token[] = "steuer-token";
	static constexpr float Frame = 1.0f / 60.0f;

	FTestEnvironment Environment;
	FTempFolder Temp;
	FServerProcess Server;
	FHeadlessAudioDevice Device;
	FMainAudioDeviceScope DeviceScope{Device};
	FLogCapture Log;
	UWorld* World = nullptr;
	ASkarvelPreviewGameMode* GameMode = nullptr;
	APlayerController* Controller = nullptr;
	UGameViewportClient* Viewport = nullptr;
	ASkarvelServerConnection* Connection = nullptr;
	// The state each frame hands to the loop.
	TSharedPtr<FJsonObject> State;

	void SetUp() override;
	void TearDown() override;

	static FSlateApplication& App() { return FSlateApplication::Get(); }
	// A state with the hero at the server position (A, B) and these enemies and objects (JSON arrays).
	void SetState(double A, double B, const std::string& Enemies = "[]", const std::string& Objects = "[]");
	// One frame of the engine loop around the game mode.
	void Step(float DeltaSeconds = Frame);
	void Press(const FKey& Key) { App().QueueKeyEvent(Key, ESlateInputEvent::Pressed); }
	void Release(const FKey& Key) { App().QueueKeyEvent(Key, ESlateInputEvent::Released); }
	void PointerAt(double X, double Y) { App().QueueMouseMoveEvent(FVector2D(X, Y)); }
	void Click(double X, double Y);
	// Where an enemy at server position (A, B) shows on the screen.
	FVector2D ScreenOfEnemy(double A, double B) const;
	// Sends a marker command straight through the connection and waits until
	// the server has recorded it: every command the loop sent is then in.
	std::vector<FJson> Commands();
	// Sounds played so far.
	int32 Footsteps() const;

private:
	int32 MarkerCount = 0;
};
