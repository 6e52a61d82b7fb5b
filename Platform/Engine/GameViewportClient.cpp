/*
 * Joins the widget layer's viewport widget to the drawing of the world. The constructor hands the
 * widget to the widget application, so it needs that application to exist, and the destructor
 * withdraws it. The size is kept both here and in the widget, and SetViewportSize changes the two
 * together. Draw takes the cursor state and the view from the first player controller, begins the
 * canvas frame, then lets the HUD draw.
 */
#include "Engine/GameViewportClient.h"

#include "Engine/GameFramework/PlayerController.h"
#include "Engine/World.h"
#include "Slate/Application/Cursor.h"
#include "Slate/Application/SlateApplication.h"
#include "Slate/Widgets/GameViewport.h"

IMPLEMENT_VELMORA_CLASS(UGameViewportClient, "/Script/Engine")
{
	VELMORA_PROPERTY(Canvas, Private);
}

UGameViewportClient::UGameViewportClient() : ViewportWidget(MakeShared<SGameViewport>())
{
	Canvas = CreateDefaultSubobject<UCanvas>(TEXT("Canvas"));
	ViewportWidget->SetViewportSize(FVector2D(Size.X, Size.Y));
	FSlateApplication::Get().SetGameViewport(ViewportWidget);
}

UGameViewportClient::~UGameViewportClient()
{
	// The overlay's widgets may point into the world that is going away.
	ViewportWidget->RemoveAllOverlayWidgets();
	// The application may already be gone, or another viewport may have put its own widget there;
	// clearing without this test would remove that one.
	if (FSlateApplication::IsInitialized() && FSlateApplication::Get().GetGameViewport() == ViewportWidget)
	{
		FSlateApplication::Get().SetGameViewport(nullptr);
	}
}

void UGameViewportClient::SetViewportSize(const FIntPoint& NewSize)
{
	// Each side is raised on its own: 0 x 600 becomes 1 x 600.
	Size = FIntPoint(NewSize.X > 0 ? NewSize.X : 1, NewSize.Y > 0 ? NewSize.Y : 1);
	ViewportWidget->SetViewportSize(FVector2D(Size.X, Size.Y));
}

void UGameViewportClient::AddViewportWidgetContent(TSharedRef<SWidget> ViewportContent, const int32 ZOrder)
{
	ViewportWidget->AddOverlayWidget(ViewportContent, ZOrder);
}

void UGameViewportClient::RemoveViewportWidgetContent(TSharedRef<SWidget> ViewportContent)
{
	ViewportWidget->RemoveOverlayWidget(ViewportContent);
}

void UGameViewportClient::RemoveAllViewportWidgets()
{
	ViewportWidget->RemoveAllOverlayWidgets();
}

void UGameViewportClient::Draw()
{
	UWorld* World = GetWorld();
	APlayerController* Controller = World ? World->GetFirstPlayerController() : nullptr;
	FSceneView View;
	if (IsValid(Controller))
	{
		FSlateApplication::Get().GetPlatformCursor()->Show(Controller->ShouldShowMouseCursor());
		// The result is not needed: if no view can be made, the canvas begins with View as it
		// stands and the HUD still draws.
		Controller->GetSceneView(View);
	}
	Canvas->BeginFrame(Size.X, Size.Y, View);
	AHUD* HUD = IsValid(Controller) ? Controller->GetHUD() : nullptr;
	if (IsValid(HUD)) HUD->PostRender(Canvas);
}
