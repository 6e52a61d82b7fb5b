/*
 * Joins, splits and resolves slash-separated paths, and keeps the project and content folders in
 * two strings under one mutex. The setters turn a non-empty argument into an absolute folder
 * before storing it; an empty string stands for "not set" and makes the getters work out a
 * default. A relative path is resolved in a fixed order: slashes are normalised, the working
 * folder is put in front, then dot segments are collapsed.
 */
#include "Core/Misc/Paths.h"
#include "Core/Array.h"
#include "Core/HAL/FileManager.h"

#include <mutex>
#include <unistd.h>

namespace
{
std::mutex GDirLock;
FString GProjectDir;
FString GContentDir;

FString WorkingDir()
{
	char Buffer[4096];
	// getcwd returns null when it fails, for example when the path does not fit in the buffer; the
	// root then takes its place.
	return getcwd(Buffer, sizeof(Buffer)) ? FString(Buffer) : FString(TEXT("/"));
}

FString AsFolder(const FString& Dir)
{
	FString Full = FPaths::ConvertRelativePathToFull(Dir);
	if (!Full.EndsWith(TEXT("/"))) Full.AppendChar(u'/');
	return Full;
}

int32 LastSlash(const FString& Path)
{
	int32 Index = INDEX_NONE;
	Path.FindLastChar(u'/', Index);
	return Index;
}
} // namespace

FString FPaths::ProjectDir()
{
	const std::lock_guard<std::mutex> Lock(GDirLock);
	return GProjectDir.IsEmpty() ? AsFolder(WorkingDir()) : GProjectDir;
}

FString FPaths::ProjectContentDir()
{
	{
		// This scope must end before ProjectDir runs, since that takes the same non-recursive
		// mutex and would deadlock.
		const std::lock_guard<std::mutex> Lock(GDirLock);
		if (!GContentDir.IsEmpty()) return GContentDir;
	}
	return ProjectDir() + TEXT("Content/");
}

void FPaths::SetProjectDir(const FString& Dir)
{
	// Converting before locking keeps the mutex held just for the assignment.
	const FString Folder = Dir.IsEmpty() ? FString() : AsFolder(Dir);
	const std::lock_guard<std::mutex> Lock(GDirLock);
	GProjectDir = Folder;
}

void FPaths::SetProjectContentDir(const FString& Dir)
{
	const FString Folder = Dir.IsEmpty() ? FString() : AsFolder(Dir);
	const std::lock_guard<std::mutex> Lock(GDirLock);
	GContentDir = Folder;
}

FString FPaths::CombineParts(std::initializer_list<FString> Parts)
{
	FString Out;
	for (const FString& Part : Parts)
	{
		if (Part.IsEmpty()) continue;
		if (Out.IsEmpty())
		{
			Out = Part;
			continue;
		}
		const bool bOutSlash = Out.EndsWith(TEXT("/"));
		const bool bPartSlash = Part.StartsWith(TEXT("/"));
		if (bOutSlash && bPartSlash)
			Out.Append(Part.RightChop(1));
		else if (bOutSlash || bPartSlash)
			Out.Append(Part);
		else
			Out.AppendChar(u'/').Append(Part);
	}
	return Out;
}

FString FPaths::GetCleanFilename(const FString& Path)
{
	// Without a slash LastSlash gives INDEX_NONE, which is -1, so the chop count is 0 and the
	// whole path is the name.
	return Path.RightChop(LastSlash(Path) + 1);
}

FString FPaths::GetBaseFilename(const FString& Path)
{
	const FString Name = GetCleanFilename(Path);
	int32 Dot = INDEX_NONE;
	return Name.FindLastChar(u'.', Dot) ? Name.Left(Dot) : Name;
}

FString FPaths::GetPath(const FString& Path)
{
	const int32 Slash = LastSlash(Path);
	return Slash == INDEX_NONE ? FString() : Path.Left(Slash);
}

FString FPaths::GetExtension(const FString& Path, bool bIncludeDot)
{
	// Searching the file name alone keeps a dot in a folder name out of it: "a.b/c" has no
	// extension.
	const FString Name = GetCleanFilename(Path);
	int32 Dot = INDEX_NONE;
	if (!Name.FindLastChar(u'.', Dot)) return FString();
	return Name.RightChop(bIncludeDot ? Dot : Dot + 1);
}

bool FPaths::IsRelative(const FString& Path)
{
	return !Path.StartsWith(TEXT("/"));
}

FString FPaths::ConvertRelativePathToFull(const FString& Path)
{
	FString Full = Path;
	NormalizeFilename(Full);
	if (IsRelative(Full)) Full = Combine(WorkingDir(), Full);
	// The result is ignored: a path with too many "..", such as "/../a", comes back normalised but
	// not collapsed.
	CollapseRelativeDirectories(Full);
	return Full;
}

void FPaths::NormalizeFilename(FString& Path)
{
	for (TCHAR& C : Path)
	{
		if (C == u'\\') C = u'/';
	}
}

bool FPaths::CollapseRelativeDirectories(FString& Path)
{
	const bool bAbsolute = !IsRelative(Path);
	const bool bTrailingSlash = Path.Len() > 1 && Path.EndsWith(TEXT("/"));
	TArray<FString> Kept;
	TArray<FString> Segments;
	Path.ParseIntoArray(Segments, TEXT("/"), true);
	for (const FString& Segment : Segments)
	{
		if (Segment.Equals(TEXT("."), ESearchCase::CaseSensitive)) continue;
		if (Segment.Equals(TEXT(".."), ESearchCase::CaseSensitive))
		{
			if (Kept.IsEmpty()) return false;
			Kept.Pop();
			continue;
		}
		Kept.Add(Segment);
	}
	FString Out = FString::Join(Kept, TEXT("/"));
	if (bAbsolute) Out = FString(TEXT("/")) + Out;
	// A relative path that collapses to nothing, such as "a/../", stays empty; adding the slash
	// would turn it into the root.
	if (bTrailingSlash && !Out.IsEmpty() && !Out.EndsWith(TEXT("/"))) Out.AppendChar(u'/');
	Path = Out;
	return true;
}

bool FPaths::FileExists(const FString& Path)
{
	return IFileManager::Get().FileExists(*Path);
}

bool FPaths::DirectoryExists(const FString& Path)
{
	return IFileManager::Get().DirectoryExists(*Path);
}
