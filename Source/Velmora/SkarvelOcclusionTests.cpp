/*
 * Runs the landscape occlusion pass on two cubes in a check world, with camera and hero 1000 cm
 * apart. One cube carries the occluder tag and is moved about, the other stays untagged as a
 * control. Each call both returns a count and changes visibility, and the pass remembers what it
 * hid, so the checks build on each other and their order matters.
 */
#include "Automation/AutomationTest.h"
#include "Engine/Assets/AssetLoader.h"
#include "Engine/Components/StaticMeshComponent.h"
#include "SkarvelCheckWorld.h"
#include "SkarvelLandscape.h"

IMPLEMENT_SIMPLE_AUTOMATION_TEST(
	FSkarvelOcclusionTest, "Velmora.Visual.Occlusion", EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)

namespace
{
// Both cubes start at the same place and differ only in the tag, so a difference in visibility can
// come from nothing else. The engine cube measures 100 cm; scaled by (1, 1, 2) and centred at z =
// 90 it reaches from -10 to 190.
UStaticMeshComponent* Wuerfel(AActor* Owner, UStaticMesh* Cube, bool bTagged)
{
	UStaticMeshComponent* Mesh = NewObject<UStaticMeshComponent>(Owner);
	Mesh->SetStaticMesh(Cube);
	if (bTagged)
	{
		Mesh->ComponentTags.Add(FName(TEXT("SkarvelCameraOccluder")));
	}
	// Without collision a physics trace cannot hit the cubes, so the pass has to find them by tag
	// and geometry.
	Mesh->SetCollisionEnabled(ECollisionEnabled::NoCollision);
	Mesh->AttachToComponent(Owner->GetRootComponent(), FAttachmentTransformRules::KeepRelativeTransform);
	Mesh->RegisterComponent();
	Mesh->SetWorldLocation(FVector(500, 0, 90));
	Mesh->SetWorldScale3D(FVector(1, 1, 2));
	return Mesh;
}
} // namespace

bool FSkarvelOcclusionTest::RunTest(const FString& /*Parameters*/)
{
	FSkarvelCheckWorld Welt;
	AActor* Container = Welt.Spawn<AActor>();
	USceneComponent* Root = NewObject<USceneComponent>(Container);
	Container->SetRootComponent(Root);
	Root->RegisterComponent();
	UStaticMesh* Cube = LoadObject<UStaticMesh>(nullptr, TEXT("/Engine/BasicShapes/Cube.Cube"));
	if (!TestNotNull(TEXT("Der Wuerfel der Engine ist da"), Cube))
	{
		return false;
	}
	UStaticMeshComponent* Baum = Wuerfel(Container, Cube, true);
	UStaticMeshComponent* Boden = Wuerfel(Container, Cube, false);
	const FVector Kamera(0, 0, 200);
	const FVector Held(1000, 0, 0);
	// Moves the tagged cube and runs one pass at once, so every use advances the remembered state,
	// even where the result is ignored.
	const auto Stelle = [&](double X, double Y) {
		Baum->SetWorldLocation(FVector(X, Y, 90));
		return UpdateSkarvelLandscapeOcclusion(Container, Kamera, Held);
	};

	// Halfway between camera and hero the sight line is at z = 100, inside the cube's height.
	TestEqual(TEXT("Baum zwischen Kamera und Körper erkannt"), UpdateSkarvelLandscapeOcclusion(Container, Kamera, Held), 1);
	TestFalse(TEXT("Verdeckender Baum ausgeblendet"), Baum->IsVisible());
	TestTrue(TEXT("Unmarkierter Boden bleibt sichtbar"), Boden->IsVisible());
	TestEqual(TEXT("Keine Spielkollision geändert"), Baum->GetCollisionEnabled(), ECollisionEnabled::NoCollision);
	TestEqual(TEXT("Seitlicher Baum verdeckt nicht"), Stelle(500, 500), 0);
	TestTrue(TEXT("Baum wird wieder sichtbar"), Baum->IsVisible());
	TestEqual(TEXT("Baum hinter Held bleibt sichtbar"), Stelle(1500, 0), 0);
	TestEqual(TEXT("Baum hinter Kamera bleibt sichtbar"), Stelle(-500, 0), 0);
	// Hides the tree again first; the next check needs a tree that is already hidden. At y = 100
	// its near side is 50 cm beside the line and it stays hidden, at y = 140 the gap is 90 cm and
	// it returns.
	Stelle(500, 0);
	TestEqual(TEXT("Hysterese verhindert sofortiges Wiederauftauchen"), Stelle(500, 100), 1);
	TestEqual(TEXT("Nach freier Sicht wird wieder eingeblendet"), Stelle(500, 140), 0);
	TestTrue(TEXT("Der Baum steht wieder sichtbar da"), Baum->IsVisible());

	// The last Stelle call left the tree centred on exactly this point, so the camera sits in its
	// middle.
	TestEqual(TEXT("Eine Kamera im Baum zaehlt als verdeckt"),
		UpdateSkarvelLandscapeOcclusion(Container, FVector(500, 140, 90), Held), 1);
	// The tree is hidden at this moment. The invalid hero position must therefore return 0 without
	// showing it again, so 0 does not always mean that nothing is hidden.
	const bool bVorher = Baum->IsVisible();
	TestEqual(
		TEXT("Ein Held ohne gueltige Lage gibt 0"), UpdateSkarvelLandscapeOcclusion(Container, Kamera, FVector(NAN, 0, 0)), 0);
	TestEqual(TEXT("und laesst die Sichtbarkeit stehen"), Baum->IsVisible(), bVorher);
	TestEqual(TEXT("Ohne Behaelter gibt es 0"), UpdateSkarvelLandscapeOcclusion(nullptr, Kamera, Held), 0);
	AActor* Leer = Welt.Spawn<AActor>();
	TestEqual(TEXT("Ohne markierte Teile gibt es 0"), UpdateSkarvelLandscapeOcclusion(Leer, Kamera, Held), 0);
	return true;
}
