// ditto -xk: unpacks a zip archive with libarchive. Every entry is checked
// before anything is written: no absolute path, no ".." part, only files,
// folders and links that stay inside the target; setuid and group or world
// write bits are dropped, the executable bits kept.

#include "MacTools.h"

#include <archive.h>
#include <archive_entry.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <sstream>

namespace
{
constexpr size_t BlockSize = 65536;
// The entry with this number is still accepted; the next one makes CheckAll refuse the archive.
constexpr la_int64_t MaxEntries = 100000;

using FReader = std::unique_ptr<archive, decltype(&archive_read_free)>;
using FWriter = std::unique_ptr<archive, decltype(&archive_write_free)>;

// Returns an empty reader after reporting the error. A reader only moves forward, so the check and
// the extraction each open the archive anew.
FReader OpenZip(const std::string& Path)
{
	FReader Reader(archive_read_new(), archive_read_free);
	archive_read_support_format_zip(Reader.get());
	if (archive_read_open_filename(Reader.get(), Path.c_str(), BlockSize) != ARCHIVE_OK)
	{
		std::fprintf(stderr, "ditto: cannot read %s: %s\n", Path.c_str(), archive_error_string(Reader.get()));
		return FReader(nullptr, archive_read_free);
	}
	return Reader;
}

// Relative, and no part is "..": it stays below the folder it is taken in.
bool StaysInside(const std::string& Path)
{
	if (Path.empty() || Path.front() == '/')
	{
		return false;
	}
	std::stringstream Parts(Path);
	std::string Part;
	while (std::getline(Parts, Part, '/'))
	{
		// Compares whole parts, so a name like "a..b" passes. "a/../b" is refused although it
		// would stay inside.
		if (Part == "..")
		{
			return false;
		}
	}
	return true;
}

// A link's target, read from the link's own folder, must not climb out of the archive's root.
bool LinkStaysInside(const std::string& Entry, const std::string& Target)
{
	if (Target.empty() || Target.front() == '/')
	{
		return false;
	}
	// Example: "Velmora.app/Contents/up" with the target "../../../outside" joins to "../outside"
	// and is refused, while "../x" from the same folder gives "Velmora.app/x" and is accepted.
	const std::filesystem::path Joined = (std::filesystem::path(Entry).parent_path() / Target).lexically_normal();
	const std::string Text = Joined.generic_string();
	return Text != ".." && Text.rfind("../", 0) != 0 && !Joined.is_absolute();
}

bool EntryIsSafe(archive_entry* Entry)
{
	const char* Name = archive_entry_pathname(Entry);
	// A missing name becomes an empty path, which StaysInside refuses.
	const std::string Path = Name ? Name : "";
	// A hard link names another file by path and is refused whatever it names.
	if (!StaysInside(Path) || archive_entry_hardlink(Entry))
	{
		std::fprintf(stderr, "ditto: refused entry %s\n", Path.c_str());
		return false;
	}
	switch (archive_entry_filetype(Entry))
	{
	case AE_IFREG:
	case AE_IFDIR: return true;
	case AE_IFLNK:
	{
		const char* Target = archive_entry_symlink(Entry);
		if (Target && LinkStaysInside(Path, Target))
		{
			return true;
		}
		std::fprintf(stderr, "ditto: refused link %s\n", Path.c_str());
		return false;
	}
	default: std::fprintf(stderr, "ditto: refused special file %s\n", Path.c_str()); return false;
	}
}

// Reads the headers alone and writes nothing.
bool CheckAll(const std::string& Zip)
{
	const FReader Reader = OpenZip(Zip);
	if (!Reader)
	{
		return false;
	}
	archive_entry* Entry = nullptr;
	la_int64_t Count = 0;
	int Result = ARCHIVE_OK;
	while ((Result = archive_read_next_header(Reader.get(), &Entry)) == ARCHIVE_OK)
	{
		if (++Count > MaxEntries || !EntryIsSafe(Entry))
		{
			return false;
		}
	}
	// The loop also ends on a warning or a damaged archive; reaching the regular end is the only
	// success.
	return Result == ARCHIVE_EOF;
}

bool CopyData(archive* Reader, archive* Writer)
{
	const void* Block = nullptr;
	size_t Size = 0;
	la_int64_t Offset = 0;
	for (;;)
	{
		const int Result = archive_read_data_block(Reader, &Block, &Size, &Offset);
		if (Result == ARCHIVE_EOF)
		{
			return true;
		}
		// The offset is passed on, so a block lands at its place even when the archive leaves
		// gaps. Warnings count as failures too.
		if (Result != ARCHIVE_OK || archive_write_data_block(Writer, Block, Size, Offset) != ARCHIVE_OK)
		{
			return false;
		}
	}
}

bool ExtractAll(const std::string& Zip)
{
	const FReader Reader = OpenZip(Zip);
	if (!Reader)
	{
		return false;
	}
	FWriter Writer(archive_write_disk_new(), archive_write_free);
	// PERM applies the bits set below without cutting them by the umask. The SECURE options make
	// libarchive repeat the path and link checks while it writes.
	archive_write_disk_set_options(Writer.get(),
		ARCHIVE_EXTRACT_PERM | ARCHIVE_EXTRACT_TIME | ARCHIVE_EXTRACT_SECURE_SYMLINKS | ARCHIVE_EXTRACT_SECURE_NODOTDOT
			| ARCHIVE_EXTRACT_SECURE_NOABSOLUTEPATHS);
	archive_entry* Entry = nullptr;
	int Result = ARCHIVE_OK;
	while ((Result = archive_read_next_header(Reader.get(), &Entry)) == ARCHIVE_OK)
	{
		const mode_t Kind = archive_entry_filetype(Entry);
		// 0755 removes setuid and foreign write bits: 04777 becomes 0755. The owner's own access
		// is then added, so a file of 0400 becomes 0600 and a folder can always be filled.
		const mode_t Bits = archive_entry_perm(Entry) & 0755;
		archive_entry_set_perm(Entry, Kind == AE_IFDIR ? (Bits | 0700) : (Bits | 0600));
		if (archive_write_header(Writer.get(), Entry) != ARCHIVE_OK
			|| (archive_entry_size(Entry) > 0 && !CopyData(Reader.get(), Writer.get()))
			|| archive_write_finish_entry(Writer.get()) != ARCHIVE_OK)
		{
			std::fprintf(
				stderr, "ditto: cannot write %s: %s\n", archive_entry_pathname(Entry), archive_error_string(Writer.get()));
			return false;
		}
	}
	// Closing sets the folder times and permissions that libarchive held back, so its result
	// counts as well.
	return Result == ARCHIVE_EOF && archive_write_close(Writer.get()) == ARCHIVE_OK;
}
} // namespace

int RunDitto(const FToolWords& Words)
{
	if (Words.size() != 3 || Words[0] != "-xk")
	{
		std::fprintf(stderr, "usage: ditto -xk ARCHIVE.zip FOLDER\n");
		return 2;
	}
	// Made absolute before chdir, or a relative archive path would be looked up inside the target.
	const std::string Zip = std::filesystem::absolute(Words[1]).string();
	std::error_code Error;
	std::filesystem::create_directories(Words[2], Error);
	// The entries are relative and are written to the working directory, so the tool has to move
	// into the target first.
	if (Error || chdir(Words[2].c_str()) != 0)
	{
		std::fprintf(stderr, "ditto: cannot enter %s\n", Words[2].c_str());
		return 1;
	}
	// Extraction starts only after the whole archive has passed, so one bad entry at the end still
	// leaves the target untouched.
	return CheckAll(Zip) && ExtractAll(Zip) ? 0 : 1;
}
