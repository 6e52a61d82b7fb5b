// codesign --verify: the bundle's signature is the digest list our build
// writes to Contents/_CodeSignature/CodeResources, one line per file:
// 64 lower-case hexadecimal digits of its SHA-256, two blanks, its path
// inside the bundle. The check passes when every file of the bundle (deep:
// at any depth) is listed with its digest, every listed file is there, and
// (strict) the bundle holds no link and the list no path that leaves it.

#include "MacTools.h"

#include <openssl/evp.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace fs = std::filesystem;

namespace
{
constexpr const char* ListPath = "Contents/_CodeSignature/CodeResources";

// An unreadable file gives an empty string. That can equal no listed digest, since ReadList takes
// 64 characters for each, so Verify reports the file as modified.
std::string FileDigest(const fs::path& Path)
{
	std::ifstream File(Path, std::ios::binary);
	if (!File)
	{
		return std::string();
	}
	EVP_MD_CTX* Context = EVP_MD_CTX_new();
	EVP_DigestInit_ex(Context, EVP_sha256(), nullptr);
	char Buffer[65536];
	// The last, short read fails but still delivers bytes, which gcount reveals. A file of 70000
	// bytes is hashed as 65536 and then 4464.
	while (File.read(Buffer, sizeof(Buffer)) || File.gcount() > 0)
	{
		EVP_DigestUpdate(Context, Buffer, size_t(File.gcount()));
	}
	unsigned char Digest[EVP_MAX_MD_SIZE];
	unsigned int Length = 0;
	EVP_DigestFinal_ex(Context, Digest, &Length);
	EVP_MD_CTX_free(Context);
	std::string Hex;
	char Pair[3];
	for (unsigned int Index = 0; Index < Length; ++Index)
	{
		std::snprintf(Pair, sizeof(Pair), "%02x", Digest[Index]);
		Hex += Pair;
	}
	return Hex;
}

// Fills Out with path to digest and gives up at the first bad line. Out may then be partly filled,
// so it counts only when the result is true.
bool ReadList(const fs::path& App, std::map<std::string, std::string>& Out)
{
	std::ifstream File(App / ListPath, std::ios::binary);
	if (!File)
	{
		std::fprintf(stderr, "codesign: %s: code object is not signed at all\n", App.c_str());
		return false;
	}
	std::string Line;
	while (std::getline(File, Line))
	{
		// 64 digits, two blanks and at least one character of path make 67.
		if (Line.size() < 67 || Line.compare(64, 2, "  ") != 0)
		{
			std::fprintf(stderr, "codesign: malformed digest list\n");
			return false;
		}
		const std::string Path = Line.substr(66);
		const fs::path Normal = fs::path(Path).lexically_normal();
		// A path must already be in its normal form: "a/../b" becomes "b" and is refused. "../x"
		// is normal as it stands, hence the separate test for leading dots. emplace fails for a
		// path listed twice.
		if (Normal.is_absolute() || Normal.generic_string() != Path || Path.rfind("..", 0) == 0
			|| !Out.emplace(Path, Line.substr(0, 64)).second)
		{
			std::fprintf(stderr, "codesign: malformed digest list entry %s\n", Path.c_str());
			return false;
		}
	}
	return true;
}

bool Verify(const fs::path& App)
{
	std::error_code Error;
	// symlink_status does not follow links, so a bundle that is itself a link is refused.
	if (!fs::is_directory(fs::symlink_status(App, Error)))
	{
		std::fprintf(stderr, "codesign: %s: No such bundle\n", App.c_str());
		return false;
	}
	std::map<std::string, std::string> Listed;
	if (!ReadList(App, Listed))
	{
		return false;
	}
	// Counts the files that matched. Paths in the map are unique and the walk meets each file
	// once, so a count equal to the list's size means that nothing listed is missing.
	size_t Seen = 0;
	for (fs::recursive_directory_iterator It(App, Error), End; It != End; It.increment(Error))
	{
		if (Error)
		{
			return false;
		}
		const fs::file_status Status = It->symlink_status();
		const std::string Relative = fs::relative(It->path(), App).generic_string();
		// Comes before any file is opened, so a link's target is never read.
		if (fs::is_symlink(Status) || (!fs::is_regular_file(Status) && !fs::is_directory(Status)))
		{
			std::fprintf(stderr, "codesign: %s: unsealed link or special file\n", Relative.c_str());
			return false;
		}
		// Folders have no line of their own, and the list cannot contain its own digest.
		if (!fs::is_regular_file(Status) || Relative == ListPath)
		{
			continue;
		}
		const auto Found = Listed.find(Relative);
		if (Found == Listed.end())
		{
			std::fprintf(stderr, "codesign: %s: file added\n", Relative.c_str());
			return false;
		}
		if (FileDigest(It->path()) != Found->second)
		{
			std::fprintf(stderr, "codesign: %s: file modified\n", Relative.c_str());
			return false;
		}
		++Seen;
	}
	// An error also ends up here when the walk could not begin or broke off, because the iterator
	// then equals End and the loop is left.
	if (Error || Seen != Listed.size())
	{
		std::fprintf(stderr, "codesign: a listed file is missing\n");
		return false;
	}
	return true;
}
} // namespace

int RunCodeSign(const FToolWords& Words)
{
	if (Words.empty() || Words.front() != "--verify")
	{
		std::fprintf(stderr, "usage: codesign --verify [--deep] [--strict] APP\n");
		return 2;
	}
	// Looks at the words between "--verify" and the last one, which is the bundle. Both options
	// are accepted without changing anything, as Verify makes the deep and strict checks in any
	// case.
	for (size_t Index = 1; Index + 1 < Words.size(); ++Index)
	{
		if (Words[Index] != "--deep" && Words[Index] != "--strict")
		{
			std::fprintf(stderr, "codesign: unknown option %s\n", Words[Index].c_str());
			return 2;
		}
	}
	// "--verify" without a bundle gives 1, like a failed check; 2 is kept for wrong usage.
	return Words.size() >= 2 && Verify(Words.back()) ? 0 : 1;
}
