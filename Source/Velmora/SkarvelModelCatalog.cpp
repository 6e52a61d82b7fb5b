/*
 * Looks up optional model data in a JSON catalogue and turns it into Entry values. Meshy and
 * Object trigger the first Load, find their record through Section and return an Entry whose
 * bValid tells the caller whether to use it. Root and bTriedLoad are static, so all lookups share
 * one parsed catalogue.
 */
#include "SkarvelModelCatalog.h"

#include "Core/Log.h"
#include "Core/Misc/FileHelper.h"
#include "Core/Misc/Paths.h"
#include "Json/JsonSerializer.h"

TSharedPtr<FJsonObject> FSkarvelModelCatalog::Root;
bool FSkarvelModelCatalog::bTriedLoad = false;

namespace
{
// The section's entry for Key, or null.
TSharedPtr<FJsonObject> Section(const TCHAR* Name, const FString& Key)
{
	TSharedPtr<FJsonObject> Part;
	TSharedPtr<FJsonObject> Found;
	if (!FSkarvelModelCatalog::Root || !FSkarvelModelCatalog::Root->TryGetObjectField(Name, Part) || !Part
		|| !Part->TryGetObjectField(Key, Found))
	{
		return nullptr;
	}
	return Found;
}

// A missing key gives an empty string, which the callers treat as "not set". Object must not be
// null.
FString Text(const TSharedPtr<FJsonObject>& Object, const TCHAR* Key)
{
	FString Value;
	Object->TryGetStringField(Key, Value);
	return Value;
}
} // namespace

bool FSkarvelModelCatalog::Load()
{
	// Set before reading, so that a missing or broken file is not tried again on every lookup.
	// Load itself does not test the flag: a direct call reads the file again.
	bTriedLoad = true;
	FString Json;
	if (!FFileHelper::LoadFileToString(Json, *FPaths::Combine(FPaths::ProjectContentDir(), TEXT("Raw/model_catalog.json"))))
	{
		UE_LOG(LogTemp, Warning, TEXT("SKARVEL_MODEL_CATALOG_MISSING: Katalog nicht lesbar; feste Pfade bleiben"));
		return false;
	}
	TSharedPtr<FJsonObject> Parsed;
	if (!FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Json), Parsed) || !Parsed)
	{
		UE_LOG(LogTemp, Error, TEXT("SKARVEL_MODEL_CATALOG_INVALID: Katalog unlesbar"));
		Root = nullptr;
		return false;
	}
	Root = Parsed;
	return true;
}

FSkarvelModelCatalog::Entry FSkarvelModelCatalog::FromJson(
	const TSharedPtr<FJsonObject>& Object, const FString& DefaultMesh, const FString& DefaultPrefix)
{
	Entry Result;
	if (!Object) return Result;
	const FString Ordner = Text(Object, TEXT("ordner"));
	FString Mesh;
	Object->TryGetStringField(TEXT("mesh"), Mesh);
	// A failed read leaves Mesh alone, so mesh_name wins over mesh when both are present.
	Object->TryGetStringField(TEXT("mesh_name"), Mesh);
	FString Prefix = Text(Object, TEXT("prefix"));
	double Height = 0;
	Object->TryGetNumberField(TEXT("height_cm"), Height);

	if (Mesh.IsEmpty()) Mesh = DefaultMesh;
	if (Prefix.IsEmpty()) Prefix = DefaultPrefix;
	Result.HeightCm = float(Height);
	if (Ordner.IsEmpty())
	{
		Result.MeshPath = Mesh;
		int32 Slash = INDEX_NONE;
		// Without an ordner the mesh is taken as a full path and the folder is cut from it, slash
		// included: "/Game/A/B" gives "/Game/A/".
		Result.Folder = Mesh.FindLastChar(u'/', Slash) ? Mesh.Left(Slash + 1) : FString();
	}
	else
	{
		// Joined without a separator, so ordner has to bring its own trailing slash.
		Result.MeshPath = Ordner + Mesh;
		Result.Folder = Ordner;
	}
	// The prefix becomes the tail of Folder: "/Game/A/" with "P_" gives "/Game/A/P_".
	Result.Folder += Prefix;

	TSharedPtr<FJsonObject> Clips;
	if (Object->TryGetObjectField(TEXT("clips"), Clips) && Clips)
	{
		Result.Idle = Text(Clips, TEXT("idle"));
		Result.Move = Text(Clips, TEXT("move"));
		Result.Attack = Text(Clips, TEXT("attack"));
	}
	// Idle and move clips are required along with the mesh; a missing attack clip or height does
	// not invalidate the entry.
	Result.bValid = !Result.MeshPath.IsEmpty() && !Result.Idle.IsEmpty() && !Result.Move.IsEmpty();
	return Result;
}

FSkarvelModelCatalog::Entry FSkarvelModelCatalog::Meshy(const FString& Name)
{
	if (Name.IsEmpty()) return Entry();
	if (!bTriedLoad) Load();
	const TSharedPtr<FJsonObject> Found = Section(TEXT("gegner_meshy"), Name);
	// The model's name serves as the mesh name when the record gives none.
	return Found ? FromJson(Found, Name, FString()) : Entry();
}

FSkarvelModelCatalog::Entry FSkarvelModelCatalog::Object(const FString& Kind)
{
	if (Kind.IsEmpty()) return Entry();
	if (!bTriedLoad) Load();
	const TSharedPtr<FJsonObject> Found = Section(TEXT("objekte"), Kind);
	Entry Result;
	if (!Found) return Result;
	double Height = 0;
	Found->TryGetNumberField(TEXT("height_cm"), Height);
	Result.MeshPath = Text(Found, TEXT("mesh"));
	Result.HeightCm = float(Height);
	// Objects need no clips, so a mesh path is enough here, and the folder and clip fields stay
	// empty.
	Result.bValid = !Result.MeshPath.IsEmpty();
	return Result;
}
