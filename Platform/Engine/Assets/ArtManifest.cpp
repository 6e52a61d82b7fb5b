/*
 * Turns JSON art manifests into one flat list of asset descriptions. ReadFolder loads the files
 * and hands each text to Read, which goes through skeletons, meshes, materials and animation
 * groups. The reader for an entry fills a description and returns null, or a short reason for
 * refusing it. A refused entry is logged and dropped while the rest of its file is still read.
 */
#include "Engine/Assets/ArtManifest.h"

#include "Core/HAL/FileManager.h"
#include "Core/Log.h"
#include "Core/Misc/FileHelper.h"
#include "Core/Misc/Paths.h"
#include "Engine/Assets/ObjectPath.h"
#include "Json/Json.h"

#include <cmath>

namespace
{
using FJsonValues = TArray<TSharedPtr<FJsonValue>>;

// Entries beyond these limits are refused, not cut down to them; a value equal to its limit
// passes.
constexpr int32 MaxMaterialSlots = 64;
constexpr int32 MaxBones = 1024;
constexpr double MaxClipLength = 3600;

void Refuse(const FString& Source, const FString& Entry, const TCHAR* Reason)
{
	UE_LOG(LogTemp, Warning, TEXT("VELMORA_ART_ENTRY_REFUSED file=%s entry=%s reason=%s"), SafeLogText(Source),
		SafeLogText(Entry), Reason);
}

// An absent field keeps Out; a present one must hold exactly Count finite numbers.
bool ReadNumbers(const FJsonObject& Object, const TCHAR* Key, int32 Count, double* Out)
{
	if (!Object.HasField(Key)) return true;
	FJsonValues Values;
	if (!Object.TryGetArrayField(Key, Values) || Values.Num() != Count) return false;
	// The whole array is checked before the first number is written, so a failed read leaves Out
	// untouched. ReadMaterial relies on this when it tries two lengths in turn.
	for (int32 Index = 0; Index < Count; ++Index)
	{
		if (Values[Index]->Type != EJson::Number || !std::isfinite(Values[Index]->AsNumber())) return false;
	}
	for (int32 Index = 0; Index < Count; ++Index) Out[Index] = Values[Index]->AsNumber();
	return true;
}

bool ReadVector(const FJsonObject& Object, const TCHAR* Key, FVector& InOut)
{
	// Starts from the caller's values, so an absent field hands the same vector back.
	double Numbers[3] = {InOut.X, InOut.Y, InOut.Z};
	if (!ReadNumbers(Object, Key, 3, Numbers)) return false;
	InOut = FVector(Numbers[0], Numbers[1], Numbers[2]);
	return true;
}

// "location" [x, y, z], "rotation" [pitch, yaw, roll] in degrees, "scale" [x, y, z].
bool ReadTransform(const FJsonObject& Object, FTransform& Out)
{
	// With all three fields absent, these defaults give the identity transform.
	FVector Location = FVector::ZeroVector, Rotation = FVector::ZeroVector, Scale = FVector::OneVector;
	if (!ReadVector(Object, TEXT("location"), Location) || !ReadVector(Object, TEXT("rotation"), Rotation)
		|| !ReadVector(Object, TEXT("scale"), Scale))
	{
		return false;
	}
	Out = FTransform(FRotator(Rotation.X, Rotation.Y, Rotation.Z), Location, Scale);
	return true;
}

bool IsGamePath(const FString& Path)
{
	FObjectPath Parts;
	return FObjectPath::Split(Path, Parts) && Parts.IsGame();
}

bool ReadGamePath(const FJsonObject& Object, const TCHAR* Key, FString& Out)
{
	return Object.TryGetStringField(Key, Out) && IsGamePath(Out);
}

bool ReadName(const FJsonObject& Object, const TCHAR* Key, FName& Out)
{
	FString Text;
	if (!Object.TryGetStringField(Key, Text) || Text.IsEmpty()) return false;
	Out = FName(Text);
	// Text that turns into the none name is refused as well, since ReadBones takes none to mean
	// "no parent".
	return !Out.IsNone();
}

// Returns null on success, else the reason. Parents are looked up among the bones read so far, so
// an index points backwards and cycles cannot arise: root, spine (parent root) and head (parent
// spine) get INDEX_NONE, 0 and 1.
const TCHAR* ReadBones(const FJsonValues& Entries, TArray<FBoneDescription>& Out)
{
	if (Entries.IsEmpty() || Entries.Num() > MaxBones) return TEXT("bones");
	for (const TSharedPtr<FJsonValue>& Entry : Entries)
	{
		const TSharedPtr<FJsonObject> Object = Entry->AsObject();
		FBoneDescription Bone;
		if (!Object || !ReadName(*Object, TEXT("name"), Bone.Name) || !ReadTransform(*Object, Bone.Pose)) return TEXT("bone");
		// Names must differ, because children find their parent by name alone.
		if (Out.ContainsByPredicate([&Bone](const FBoneDescription& Other) { return Other.Name == Bone.Name; }))
			return TEXT("bone_twice");
		const FName Parent(Object->GetStringField(TEXT("parent")));
		Bone.ParentIndex = Out.IndexOfByPredicate([&Parent](const FBoneDescription& Other) { return Other.Name == Parent; });
		// The first bone is the root; every other one names an earlier bone.
		if (Parent.IsNone() != Out.IsEmpty() || (!Parent.IsNone() && Bone.ParentIndex == INDEX_NONE)) return TEXT("bone_parent");
		Out.Add(Bone);
	}
	return nullptr;
}

// The bone is only recorded by name here: the skeleton is a separate asset, known to the mesh by
// its path, and is not consulted.
const TCHAR* ReadSockets(const FJsonValues& Entries, TArray<FSocketDescription>& Out)
{
	for (const TSharedPtr<FJsonValue>& Entry : Entries)
	{
		const TSharedPtr<FJsonObject> Object = Entry->AsObject();
		FSocketDescription Socket;
		if (!Object || !ReadName(*Object, TEXT("name"), Socket.Name) || !ReadName(*Object, TEXT("bone"), Socket.BoneName)
			|| !ReadTransform(*Object, Socket.Relative))
		{
			return TEXT("socket");
		}
		Out.Add(Socket);
	}
	return nullptr;
}

// An absent field keeps InOut; a present one must be a finite number.
bool ReadNumber(const FJsonObject& Object, const TCHAR* Key, double& InOut)
{
	if (!Object.HasField(Key)) return true;
	// The type is tested first, so a string or an array is refused rather than converted.
	if (!Object.HasTypedField<EJson::Number>(Key) || !std::isfinite(Object.GetNumberField(Key))) return false;
	InOut = Object.GetNumberField(Key);
	return true;
}

// "origin" and "extent" (half sizes, not negative) are required; "radius" defaults to the box corner's distance.
const TCHAR* ReadBounds(const FJsonObject& Entry, FBoxSphereBounds& Out)
{
	const TSharedPtr<FJsonObject> Bounds = Entry.GetObjectField(TEXT("bounds"));
	// Presence is tested here because ReadVector takes an absent field as success, which would let
	// a box without origin or extent through.
	if (!Bounds || !Bounds->HasField(TEXT("origin")) || !Bounds->HasField(TEXT("extent"))) return TEXT("bounds");
	FVector Origin, Extent;
	if (!ReadVector(*Bounds, TEXT("origin"), Origin) || !ReadVector(*Bounds, TEXT("extent"), Extent) || Extent.GetMin() < 0)
	{
		return TEXT("bounds");
	}
	// An extent of (3, 4, 12) gives 13; a "radius" field replaces it.
	double Radius = Extent.Size();
	if (!ReadNumber(*Bounds, TEXT("radius"), Radius) || Radius < 0) return TEXT("bounds");
	Out = FBoxSphereBounds(Origin, Extent, Radius);
	return nullptr;
}

const TCHAR* ReadMaterialSlots(const FJsonObject& Entry, TArray<FString>& Out)
{
	// An absent field means one slot. 0 is accepted, 2.5 is not.
	double Slots = 1;
	if (!ReadNumber(Entry, TEXT("materials"), Slots) || Slots < 0 || Slots > MaxMaterialSlots || Slots != std::floor(Slots))
	{
		return TEXT("materials");
	}
	// The manifest gives only the number of slots, so each one starts with an empty path.
	Out.Init(FString(), int32(Slots));
	return nullptr;
}

const TCHAR* ReadSkeleton(const FJsonObject& Entry, FAssetDescription& Out)
{
	Out.Kind = EAssetKind::Skeleton;
	FJsonValues Bones;
	if (!Entry.TryGetArrayField(TEXT("bones"), Bones)) return TEXT("bones");
	return ReadBones(Bones, Out.Bones);
}

const TCHAR* ReadMesh(const FJsonObject& Entry, FAssetDescription& Out)
{
	const FString Kind = Entry.GetStringField(TEXT("kind"));
	if (Kind != TEXT("static") && Kind != TEXT("skeletal")) return TEXT("kind");
	Out.Kind = Kind == TEXT("static") ? EAssetKind::StaticMesh : EAssetKind::SkeletalMesh;
	if (const TCHAR* Reason = ReadBounds(Entry, Out.Bounds)) return Reason;
	if (const TCHAR* Reason = ReadMaterialSlots(Entry, Out.MaterialPaths)) return Reason;
	// A static mesh is complete here; "skeleton" and "sockets" are read for skeletal meshes only.
	if (Out.Kind == EAssetKind::StaticMesh) return nullptr;
	if (!ReadGamePath(Entry, TEXT("skeleton"), Out.SkeletonPath)) return TEXT("skeleton");
	FJsonValues Sockets;
	// Sockets are optional, but a field that is present and not an array refuses the mesh.
	if (Entry.HasField(TEXT("sockets")) && !Entry.TryGetArrayField(TEXT("sockets"), Sockets)) return TEXT("sockets");
	return ReadSockets(Sockets, Out.Sockets);
}

const TCHAR* ReadMaterial(const FJsonObject& Entry, FAssetDescription& Out)
{
	Out.Kind = EAssetKind::Material;
	FJsonValues Vectors;
	if (Entry.HasField(TEXT("vectors")) && !Entry.TryGetArrayField(TEXT("vectors"), Vectors)) return TEXT("vectors");
	for (const TSharedPtr<FJsonValue>& Vector : Vectors)
	{
		const TSharedPtr<FJsonObject> Object = Vector->AsObject();
		FName Name;
		// Alpha starts at 1 for values of three numbers.
		double Value[4] = {0, 0, 0, 1};
		// Four numbers are tried first, then three: [0.5, 0.2, 0.1] fails the first try without
		// changing Value, passes the second and keeps alpha 1. An absent "value" has to be caught
		// before that, as ReadNumbers would accept it.
		if (!Object || !ReadName(*Object, TEXT("name"), Name) || !Object->HasField(TEXT("value"))
			|| (!ReadNumbers(*Object, TEXT("value"), 4, Value) && !ReadNumbers(*Object, TEXT("value"), 3, Value)))
		{
			return TEXT("vector");
		}
		SetVectorParameter(
			Out.VectorParameters, Name, FLinearColor(float(Value[0]), float(Value[1]), float(Value[2]), float(Value[3])));
	}
	return nullptr;
}

// Entries of one kind that each carry their own "path".
template <typename ReaderType>
void ReadEntries(
	const FJsonObject& Root, const TCHAR* Key, const FString& Source, ReaderType Reader, TArray<FAssetDescription>& Out)
{
	for (const TSharedPtr<FJsonValue>& Value : Root.GetArrayField(Key))
	{
		const TSharedPtr<FJsonObject> Entry = Value->AsObject();
		// Fresh for each entry: a reader may fail halfway, and the partly filled description is
		// then dropped.
		FAssetDescription Description;
		Description.Source = Source;
		// The order matters: Reader is called only once the entry is known to be an object with a
		// valid path.
		const TCHAR* Reason = !Entry                                ? TEXT("entry")
			: !ReadGamePath(*Entry, TEXT("path"), Description.Path) ? TEXT("path")
																	: Reader(*Entry, Description);
		// An entry that is not an object has no path to log, so the section's key stands in for
		// it.
		if (Reason)
			Refuse(Source, Entry ? Entry->GetStringField(TEXT("path")) : FString(Key), Reason);
		else
			Out.Add(Description);
	}
}

// A group of clips in one folder: each clip's object path is folder + prefix + name, "." and prefix + name.
void ReadAnimations(const FJsonObject& Root, const FString& Source, TArray<FAssetDescription>& Out)
{
	for (const TSharedPtr<FJsonValue>& Value : Root.GetArrayField(TEXT("animations")))
	{
		const TSharedPtr<FJsonObject> Group = Value->AsObject();
		FString Folder, Skeleton;
		// The folder must end with a slash because the clip name is appended directly. A bad group
		// is refused as a whole, with a single log line for all its clips.
		if (!Group || !Group->TryGetStringField(TEXT("folder"), Folder) || !Folder.EndsWith(TEXT("/"))
			|| !ReadGamePath(*Group, TEXT("skeleton"), Skeleton))
		{
			Refuse(Source, Folder, TEXT("animations"));
			continue;
		}
		const FString Prefix = Group->GetStringField(TEXT("prefix"));
		for (const TSharedPtr<FJsonValue>& ClipValue : Group->GetArrayField(TEXT("clips")))
		{
			const TSharedPtr<FJsonObject> Clip = ClipValue->AsObject();
			// A clip that is not an object gets an empty name, so the lines below can run before
			// the check that refuses it.
			const FString Name = Clip ? Prefix + Clip->GetStringField(TEXT("name")) : FString();
			// ReadNumber keeps -1 when "length" is absent, and the test for a positive length then
			// refuses the clip: the field is required.
			double Length = -1;
			FAssetDescription Description;
			Description.Kind = EAssetKind::AnimSequence;
			Description.Source = Source;
			// Folder "/Game/Anims/", prefix "A_" and name "Run" give "/Game/Anims/A_Run.A_Run".
			Description.Path = Folder + Name + TEXT(".") + Name;
			Description.SkeletonPath = Skeleton;
			if (!Clip || !IsGamePath(Description.Path) || !ReadNumber(*Clip, TEXT("length"), Length) || !(Length > 0)
				|| Length > MaxClipLength)
			{
				Refuse(Source, Folder + Name, TEXT("clip"));
				continue;
			}
			Description.PlayLength = float(Length);
			Out.Add(Description);
		}
	}
}
} // namespace

// False means that the text did not parse to a JSON object; refused entries still give true.
// Descriptions are appended to what Out holds, and paths are not compared, so an asset described
// twice appears twice.
bool FArtManifest::Read(const FString& Text, const FString& Source, TArray<FAssetDescription>& Out)
{
	TSharedPtr<FJsonObject> Root;
	if (!FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Text), Root) || !Root) return false;
	// Within one file, skeletons land in Out ahead of the meshes and clips. Across files the order
	// follows the file list, so a skeleton path may name an asset that comes later.
	ReadEntries(*Root, TEXT("skeletons"), Source, ReadSkeleton, Out);
	ReadEntries(*Root, TEXT("meshes"), Source, ReadMesh, Out);
	ReadEntries(*Root, TEXT("materials"), Source, ReadMaterial, Out);
	ReadAnimations(*Root, Source, Out);
	return true;
}

TArray<FAssetDescription> FArtManifest::ReadFolder(const FString& Folder)
{
	TArray<FAssetDescription> Descriptions;
	TArray<FString> Names;
	IFileManager::Get().FindFiles(Names, *Folder, TEXT("json"));
	for (const FString& Name : Names)
	{
		FString Text;
		// A file that cannot be loaded or parsed is logged and skipped, and the descriptions
		// gathered from the others are kept.
		if (!FFileHelper::LoadFileToString(Text, *FPaths::Combine(Folder, Name)) || !Read(Text, Name, Descriptions))
		{
			UE_LOG(LogTemp, Warning, TEXT("VELMORA_ART_MANIFEST_UNREADABLE file=%s"), SafeLogText(Name));
		}
	}
	return Descriptions;
}
