/*
 * Brings up the game mode with one written region, gives the player's controller the HUD and lets
 * a test read back what that HUD draws. StartHud must run first, since it sets Hud, Connection and
 * Canvas, which the other helpers use. Frame() then runs PostRender on that one canvas, and the
 * text helpers search its draw items.
 */
#pragma once
// The game mode's world with its HUD and connection, and one frame of the HUD
// on a recording canvas of 1280 x 720.

#include "Engine/Canvas.h"
#include "Engine/GameFramework/PlayerController.h"
#include "GameModeTestWorld.h"
#include "SkarvelServerConnection.h"

#include <fstream>

class FHudTest : public FGameModeTest
{
protected:
	ASkarvelPreviewHUD* Hud = nullptr;
	ASkarvelServerConnection* Connection = nullptr;
	UCanvas* Canvas = nullptr;

	void StartHud(const TCHAR* CommandLine = TEXT(""))
	{
		WriteRegion("ash.json", Scene("ash", Block(-1, -1, 3, 3)));
		Start(CommandLine);
		APlayerController* Controller = World->GetFirstPlayerController();
		Controller->ClientSetHUD(GameMode->HUDClass);
		// The cast gives null when the game mode names another HUD class.
		Hud = Cast<ASkarvelPreviewHUD>(Controller->GetHUD());
		ASSERT_TRUE(Hud);
		Connection = GameMode->Connection;
		ASSERT_TRUE(Connection);
		Canvas = NewObject<UCanvas>();
	}

	void WriteVersion(const std::string& Json) const
	{
		// ofstream makes no folders, so content/Raw must already exist under Root.
		std::ofstream((Root / TEXT("content/Raw/client_version.json")).ToUtf8(), std::ios::binary) << Json;
	}

	void Frame()
	{
		Canvas->BeginFrame(1280, 720);
		Hud->PostRender(Canvas);
	}

	// The frame's texts, in drawing order.
	TArray<FCanvasDrawItem> Texts() const
	{
		// These are copies, so they outlast the next frame, unlike the pointer from TextItem.
		TArray<FCanvasDrawItem> Found;
		for (const FCanvasDrawItem& Item : Canvas->GetDrawItems())
		{
			if (Item.Kind == ECanvasDrawItemKind::Text) Found.Add(Item);
		}
		return Found;
	}

	const FCanvasDrawItem* TextItem(const FString& Text) const
	{
		for (const FCanvasDrawItem& Item : Canvas->GetDrawItems())
		{
			if (Item.Kind == ECanvasDrawItemKind::Text && Item.Text.Equals(Text)) return &Item;
		}
		return nullptr;
	}

	bool DrewTextContaining(const FString& Part) const
	{
		for (const FCanvasDrawItem& Item : Canvas->GetDrawItems())
		{
			if (Item.Kind == ECanvasDrawItemKind::Text && Item.Text.Contains(Part, ESearchCase::CaseSensitive)) return true;
		}
		return false;
	}
};
