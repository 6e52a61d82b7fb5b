// The engine's own console variables with their start values. The manager
// registers them when it is first used; the renderer and the frame loop read
// them, the game sets them.

#include "Engine/Console/ConsoleManager.h"

void RegisterEngineConsoleVariables(IConsoleManager& Manager)
{
	// Scalability groups: 0 low .. 3 epic; the start is the highest level.
	Manager.RegisterConsoleVariable(TEXT("sg.ShadowQuality"), 3, TEXT("Shadow quality level, 0 (low) to 3 (epic)."));
	Manager.RegisterConsoleVariable(TEXT("sg.EffectsQuality"), 3, TEXT("Effects quality level, 0 (low) to 3 (epic)."));
	Manager.RegisterConsoleVariable(
		TEXT("sg.PostProcessQuality"), 3, TEXT("Post-processing quality level, 0 (low) to 3 (epic)."));
	Manager.RegisterConsoleVariable(TEXT("sg.ViewDistanceQuality"), 3, TEXT("View distance level, 0 (near) to 3 (far)."));

	Manager.RegisterConsoleVariable(
		TEXT("r.ScreenPercentage"), 100.0f, TEXT("Rendering resolution in percent of the window size."));
	Manager.RegisterConsoleVariable(
		TEXT("r.ViewDistanceScale"), 1.0f, TEXT("Factor on the distance at which objects are drawn."));
	Manager.RegisterConsoleVariable(TEXT("r.VSync"), 0, TEXT("1 waits for the display's vertical sync when presenting."));
	Manager.RegisterConsoleVariable(TEXT("r.Nanite"), 0, TEXT("Virtualised geometry; the renderer has none, so it starts off."));

	Manager.RegisterConsoleVariable(TEXT("t.MaxFPS"), 0.0f, TEXT("Frame-rate cap in frames per second; 0 means no cap."));
}
