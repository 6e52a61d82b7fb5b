#pragma once
// Stand-in for the engine's file manager, over POSIX calls; names reach the OS
// as UTF-8. Writers never create missing folders (MakeDirectory does), and
// every failure is a value: false, -1, null or an archive in its error state.

#include "Core/String.h"
#include "Core/Array.h"
#include "Core/Misc/Archive.h"

enum EFileWrite : uint32
{
	FILEWRITE_None = 0,
};

class IFileManager
{
public:
	static IFileManager& Get();
	virtual ~IFileManager() = default;

	// True when the folder exists afterwards; bTree creates missing parents too.
	virtual bool MakeDirectory(const TCHAR* Path, bool bTree = false) = 0;
	// Removes a file (never a folder); true when none is there afterwards.
	virtual bool Delete(const TCHAR* Filename) = 0;
	// True when the folder is gone afterwards; bTree removes its content too
	// (links are removed, not followed).
	virtual bool DeleteDirectory(const TCHAR* Path, bool bTree = false) = 0;
	virtual bool FileExists(const TCHAR* Filename) = 0;
	virtual bool DirectoryExists(const TCHAR* Path) = 0;
	// One rename on the same file system; without bReplace an existing target makes it fail.
	virtual bool Move(const TCHAR* To, const TCHAR* From, bool bReplace = true) = 0;
	// -1 when there is no such file.
	virtual int64 FileSize(const TCHAR* Filename) = 0;
	// Names (without folder) of the files in Directory whose extension matches
	// (ignoring case, with or without the dot; null or empty for all), sorted.
	virtual void FindFiles(TArray<FString>& OutNames, const TCHAR* Directory, const TCHAR* Extension) = 0;
	// Creates or truncates the file; null when it cannot be opened. The caller deletes the archive.
	virtual FArchive* CreateFileWriter(const TCHAR* Filename, uint32 WriteFlags = FILEWRITE_None) = 0;
	// Null when the file cannot be opened. The caller deletes the archive.
	virtual FArchive* CreateFileReader(const TCHAR* Filename) = 0;
};
