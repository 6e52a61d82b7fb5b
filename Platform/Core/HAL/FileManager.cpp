/*
 * Implements the file manager on POSIX calls and std::filesystem, with one archive class for
 * writing and one for reading. Paths are converted to UTF-8 first, and a null or empty path makes
 * an operation fail or find nothing. The manager opens the file and hands the descriptor to an
 * archive, which then owns it and closes it in Close or on destruction. Failures come back as
 * false, null, -1 or the archive's error flag.
 */
#include "Core/HAL/FileManager.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
std::string Native(const TCHAR* Path)
{
	return Path ? FString(Path).ToUtf8() : std::string();
}

bool StatOf(const TCHAR* Path, struct stat& Out)
{
	// stat follows symbolic links, so a link to a regular file counts as a file.
	const std::string Name = Native(Path);
	return !Name.empty() && stat(Name.c_str(), &Out) == 0;
}

class FFileWriter final : public FArchive
{
public:
	explicit FFileWriter(int InDescriptor) : Descriptor(InDescriptor) {}
	~FFileWriter() override { Close(); }

	void Serialize(void* Data, int64 Num) override
	{
		if (Descriptor < 0 || Num < 0)
		{
			SetError();
			return;
		}
		const char* Bytes = static_cast<const char*>(Data);
		while (Num > 0 && !IsError())
		{
			// write may accept fewer bytes than asked: if 4 of 10 are taken, the loop advances by
			// 4 and asks for the other 6. A call interrupted by a signal is simply repeated.
			const ssize_t Wrote = write(Descriptor, Bytes, size_t(Num));
			if (Wrote > 0)
			{
				Bytes += Wrote;
				Num -= Wrote;
				Written += Wrote;
			}
			else if (Wrote < 0 && errno == EINTR)
			{
				continue;
			}
			else
			{
				SetError();
			}
		}
	}

	bool Close() override
	{
		if (Descriptor >= 0)
		{
			// close can report a write error that was held back until now, so its result counts.
			// Setting the descriptor to -1 keeps the destructor from closing it twice.
			if (close(Descriptor) != 0) SetError();
			Descriptor = -1;
		}
		return !IsError();
	}

	int64 Tell() const override { return Written; }
	// Writing starts in an emptied file and there is no seeking here, so position and size are the
	// same number.
	int64 TotalSize() const override { return Written; }

private:
	int Descriptor;
	int64 Written = 0;
};

class FFileReader final : public FArchive
{
public:
	FFileReader(int InDescriptor, int64 InSize) : Descriptor(InDescriptor), Size(InSize) {}
	~FFileReader() override { Close(); }

	void Serialize(void* Data, int64 Num) override
	{
		if (Descriptor < 0 || Num < 0)
		{
			SetError();
			return;
		}
		char* Bytes = static_cast<char*>(Data);
		while (Num > 0 && !IsError())
		{
			const ssize_t Got = read(Descriptor, Bytes, size_t(Num));
			if (Got > 0)
			{
				Bytes += Got;
				Num -= Got;
				Position += Got;
			}
			else if (Got < 0 && errno == EINTR)
			{
				continue;
			}
			else
			{
				// Also reached when read returns 0 at the end of the file: asking for more bytes
				// than remain is an error, though those already read stay in Data.
				SetError();
			}
		}
	}

	bool Close() override
	{
		if (Descriptor >= 0)
		{
			close(Descriptor);
			Descriptor = -1;
		}
		return !IsError();
	}

	int64 Tell() const override { return Position; }
	int64 TotalSize() const override { return Size; }

private:
	int Descriptor;
	// Measured when the file was opened; it does not follow later changes.
	int64 Size;
	int64 Position = 0;
};

class FPosixFileManager final : public IFileManager
{
public:
	bool MakeDirectory(const TCHAR* Path, bool bTree) override
	{
		const std::string Name = Native(Path);
		if (Name.empty()) return false;
		std::error_code Error;
		if (bTree)
		{
			std::filesystem::create_directories(Name, Error);
		}
		else
		{
			std::filesystem::create_directory(Name, Error);
		}
		// Judged by the outcome rather than by Error, so a directory that already existed counts
		// as success.
		return DirectoryExists(Path);
	}

	bool Delete(const TCHAR* Filename) override
	{
		const std::string Name = Native(Filename);
		if (Name.empty()) return false;
		struct stat Info
		{
		};
		// lstat looks at a link itself, so deleting a link leaves its target alone. A file that is
		// already gone counts as deleted.
		if (lstat(Name.c_str(), &Info) != 0) return errno == ENOENT;
		if (S_ISDIR(Info.st_mode)) return false;
		return unlink(Name.c_str()) == 0 || errno == ENOENT;
	}

	bool DeleteDirectory(const TCHAR* Path, bool bTree) override
	{
		const std::string Name = Native(Path);
		if (Name.empty()) return false;
		struct stat Info
		{
		};
		if (lstat(Name.c_str(), &Info) != 0) return errno == ENOENT;
		// A symbolic link to a directory is refused here, since lstat reports it as a link.
		if (!S_ISDIR(Info.st_mode)) return false;
		std::error_code Error;
		if (bTree)
		{
			std::filesystem::remove_all(Name, Error);
		}
		else
		{
			rmdir(Name.c_str());
		}
		// Success means that nothing is left under the name. Without bTree, a directory that still
		// has entries survives rmdir and gives false.
		return lstat(Name.c_str(), &Info) != 0 && errno == ENOENT;
	}

	bool FileExists(const TCHAR* Filename) override
	{
		struct stat Info
		{
		};
		return StatOf(Filename, Info) && S_ISREG(Info.st_mode);
	}

	bool DirectoryExists(const TCHAR* Path) override
	{
		struct stat Info
		{
		};
		return StatOf(Path, Info) && S_ISDIR(Info.st_mode);
	}

	bool Move(const TCHAR* To, const TCHAR* From, bool bReplace) override
	{
		const std::string Target = Native(To);
		const std::string Source = Native(From);
		if (Target.empty() || Source.empty()) return false;
		// With RENAME_NOREPLACE the kernel refuses an existing target as part of the rename,
		// leaving no gap between a test and the move. A rename cannot cross file systems, so such
		// a move returns false.
		const unsigned Flags = bReplace ? 0u : RENAME_NOREPLACE;
		return renameat2(AT_FDCWD, Source.c_str(), AT_FDCWD, Target.c_str(), Flags) == 0;
	}

	int64 FileSize(const TCHAR* Filename) override
	{
		struct stat Info
		{
		};
		return StatOf(Filename, Info) && S_ISREG(Info.st_mode) ? int64(Info.st_size) : -1;
	}

	void FindFiles(TArray<FString>& OutNames, const TCHAR* Directory, const TCHAR* Extension) override
	{
		OutNames.Reset();
		FString Wanted(Extension);
		// Lets callers pass either ".txt" or "txt".
		if (Wanted.StartsWith(TEXT("."), ESearchCase::CaseSensitive)) Wanted = Wanted.RightChop(1);
		std::error_code Error;
		for (const auto& Entry : std::filesystem::directory_iterator(Native(Directory), Error))
		{
			if (!Entry.is_regular_file(Error)) continue;
			const FString Name(Entry.path().filename().string());
			int32 Dot = INDEX_NONE;
			const bool bHasDot = Name.FindLastChar(u'.', Dot);
			// Only the text after the last dot is compared, so "a.tar.gz" matches "gz" but not
			// "tar.gz". An empty extension accepts all regular files.
			if (Wanted.IsEmpty() || (bHasDot && Name.RightChop(Dot + 1).Equals(Wanted, ESearchCase::IgnoreCase)))
			{
				OutNames.Add(Name);
			}
		}
		// Directory iteration has no defined order, so sorting keeps the result repeatable.
		OutNames.Sort();
	}

	FArchive* CreateFileWriter(const TCHAR* Filename, uint32) override
	{
		const std::string Name = Native(Filename);
		if (Name.empty()) return nullptr;
		// Empties an existing file at once, before anything is written. The parent folder must
		// already exist.
		const int Descriptor = open(Name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
		return Descriptor < 0 ? nullptr : new FFileWriter(Descriptor);
	}

	FArchive* CreateFileReader(const TCHAR* Filename) override
	{
		const std::string Name = Native(Filename);
		if (Name.empty()) return nullptr;
		const int Descriptor = open(Name.c_str(), O_RDONLY | O_CLOEXEC);
		if (Descriptor < 0) return nullptr;
		struct stat Info
		{
		};
		// Opening a directory for reading succeeds, so the type is tested afterwards, on the open
		// descriptor rather than the path. No reader owns the descriptor yet, so it has to be
		// closed by hand.
		if (fstat(Descriptor, &Info) != 0 || !S_ISREG(Info.st_mode))
		{
			close(Descriptor);
			return nullptr;
		}
		return new FFileReader(Descriptor, int64(Info.st_size));
	}
};
} // namespace

IFileManager& IFileManager::Get()
{
	// Created on the first call, so it can be used even during static initialisation.
	static FPosixFileManager Manager;
	return Manager;
}
