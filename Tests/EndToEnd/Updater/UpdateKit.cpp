/*
 * Makes what an update test serves: a key pair, a bundle tree zipped into a package, a signed
 * payload and the manifest around it. The order is MakeKeys, BuildPackage, PayloadFor with the
 * package it filled in, Sign on the dumped payload, then ManifestText and WriteManifest. The steps
 * share state through files below Folder, so Sign needs the private key MakeKeys left there. A
 * payload describes the zip as it was when measured; after a rebuild with another spec its digest
 * and size must be taken again.
 */
#include "UpdateKit.h"

#include "ChildProcess.h"

#include <archive.h>
#include <archive_entry.h>
#include <openssl/evp.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>

namespace fs = std::filesystem;

namespace
{
constexpr const char* OpenSsl = "/usr/bin/openssl";

std::string PlistText(const FBundleSpec& Spec)
{
	return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
		   "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
		   "<plist version=\"1.0\">\n<dict>\n"
		   "\t<key>CFBundleIdentifier</key>\n\t<string>"
		+ Spec.Identifier + "</string>\n\t<key>CFBundleExecutable</key>\n\t<string>" + Spec.Executable
		+ "</string>\n\t<!-- the build the updater compares -->\n\t<key>SkarvelBuild</key>\n\t<string>" + Spec.Build
		+ "</string>\n\t<key>LSRequiresNativeExecution</key>\n\t<true/>\n</dict>\n</plist>\n";
}

// Writes the highest byte first whatever the host's byte order, as the fat header requires:
// 0xcafebabe becomes ca fe ba be.
void PutBigEndian(std::string& Out, uint32_t Value)
{
	for (int Shift = 24; Shift >= 0; Shift -= 8)
	{
		Out += char((Value >> Shift) & 0xff);
	}
}

// A fat header naming the architectures, then filler where the slices would be.
std::string MachOText(const std::vector<uint32_t>& Architectures)
{
	std::string Out;
	PutBigEndian(Out, 0xcafebabe);
	PutBigEndian(Out, uint32_t(Architectures.size()));
	for (size_t Index = 0; Index < Architectures.size(); ++Index)
	{
		// One record is five 32-bit values: CPU type, subtype, offset, size and alignment as a
		// power of two (12 means 4096). The first slice starts at 4096 and the second at 8192,
		// clear of the header.
		PutBigEndian(Out, Architectures[Index]);
		PutBigEndian(Out, 0);
		PutBigEndian(Out, uint32_t(4096 * (Index + 1)));
		PutBigEndian(Out, 4096);
		PutBigEndian(Out, 12);
	}
	// Two architectures give 4096 * 3 = 12288 bytes, so the last slice, 8192 to 12287, lies wholly
	// inside the file.
	Out.resize(4096 * (Architectures.size() + 1), '\x5a');
	return Out;
}

// Adds one zip entry. A non-empty LinkTarget makes it a symbolic link and Mode is then ignored;
// otherwise Mode gives both type and permissions. No time is set, so file times of the tree do not
// enter the zip and a rebuild from the same spec can keep its digest.
bool AddEntry(archive* Zip, const std::string& Name, const std::string& Content, mode_t Mode, const std::string& LinkTarget)
{
	std::unique_ptr<archive_entry, decltype(&archive_entry_free)> Entry(archive_entry_new(), archive_entry_free);
	archive_entry_set_pathname(Entry.get(), Name.c_str());
	if (!LinkTarget.empty())
	{
		archive_entry_set_filetype(Entry.get(), AE_IFLNK);
		archive_entry_set_symlink(Entry.get(), LinkTarget.c_str());
		archive_entry_set_perm(Entry.get(), 0777);
	}
	else
	{
		archive_entry_set_filetype(Entry.get(), Mode & S_IFMT);
		archive_entry_set_perm(Entry.get(), Mode & 07777);
		archive_entry_set_size(Entry.get(), la_int64_t(Content.size()));
	}
	if (archive_write_header(Zip, Entry.get()) != ARCHIVE_OK)
	{
		return false;
	}
	// Folders, links and empty files have no body to write. A short write counts as failure.
	return Content.empty() || archive_write_data(Zip, Content.data(), Content.size()) == la_ssize_t(Content.size());
}

bool ZipFolder(const std::string& Root, const FBundleSpec& Spec, const std::string& ZipPath)
{
	std::unique_ptr<archive, decltype(&archive_write_free)> Zip(archive_write_new(), archive_write_free);
	archive_write_set_format_zip(Zip.get());
	if (archive_write_open_filename(Zip.get(), ZipPath.c_str()) != ARCHIVE_OK)
	{
		return false;
	}
	// Directory iteration has no fixed order. Sorting by name makes the zip repeatable and puts a
	// folder before its contents, since "a" sorts before "a/b".
	std::map<std::string, fs::path> Sorted;
	for (const fs::directory_entry& Entry : fs::recursive_directory_iterator(Root))
	{
		Sorted.emplace(fs::relative(Entry.path(), Root).generic_string(), Entry.path());
	}
	for (const auto& [Name, Path] : Sorted)
	{
		struct stat Info
		{
		};
		if (lstat(Path.c_str(), &Info) != 0)
		{
			return false;
		}
		const bool bFolder = S_ISDIR(Info.st_mode);
		// The trailing slash marks a folder entry in a zip.
		if (!AddEntry(Zip.get(), bFolder ? Name + "/" : Name, bFolder ? std::string() : ReadWholeFile(Path.string()),
				Info.st_mode, std::string()))
		{
			return false;
		}
	}
	// These names go into the zip as given, without passing through the file system, so an entry
	// such as "../evil" is possible.
	for (const auto& [Name, Content] : Spec.ExtraEntries)
	{
		const bool bFolder = !Name.empty() && Name.back() == '/';
		if (!AddEntry(Zip.get(), Name, Content, bFolder ? (S_IFDIR | 0755) : (S_IFREG | 0644), std::string()))
		{
			return false;
		}
	}
	for (const auto& [Name, Target] : Spec.Links)
	{
		if (!AddEntry(Zip.get(), Name, std::string(), S_IFLNK | 0777, Target))
		{
			return false;
		}
	}
	// Closing writes the zip's central directory, without which the file is incomplete, so its
	// result decides too.
	return archive_write_close(Zip.get()) == ARCHIVE_OK;
}
} // namespace

std::string ReadWholeFile(const std::string& Path)
{
	// A file that cannot be opened reads as an empty string, the same as an empty file.
	std::ifstream File(Path, std::ios::binary);
	return std::string(std::istreambuf_iterator<char>(File), std::istreambuf_iterator<char>());
}

bool WriteWholeFile(const std::string& Path, const std::string& Bytes, bool bExecutable)
{
	std::error_code Error;
	fs::create_directories(fs::path(Path).parent_path(), Error);
	{
		// The inner block closes the stream, and so flushes it, before the permissions are set.
		std::ofstream File(Path, std::ios::binary | std::ios::trunc);
		if (!(File << Bytes) && !Bytes.empty())
		{
			return false;
		}
	}
	return chmod(Path.c_str(), bExecutable ? 0755 : 0644) == 0;
}

bool WriteBundle(const FBundleSpec& Spec, const std::string& Root)
{
	const std::string App = Root + "/" + Spec.TopFolder;
	std::map<std::string, std::pair<std::string, bool>> Files = {
		{"Contents/Info.plist", {PlistText(Spec), false}},
		{"Contents/MacOS/" + Spec.Executable, {MachOText(Spec.Architectures), true}},
		{"Contents/Resources/readme.txt", {"Velmora\n", false}},
	};
	if (Spec.FillerBytes > 0)
	{
		std::string Filler(Spec.FillerBytes, '\0');
		// The fixed start value yields the same filler on each run. It must not be zero, because
		// these shifts and XORs would then stay at zero.
		uint64_t State = 0x9e3779b97f4a7c15ULL;
		for (char& Byte : Filler)
		{
			State ^= State << 13;
			State ^= State >> 7;
			State ^= State << 17;
			Byte = char(State >> 56);
		}
		Files["Contents/Resources/filler.bin"] = {Filler, false};
	}
	std::string List;
	for (const auto& [Name, Content] : Files)
	{
		if (!WriteWholeFile(App + "/" + Name, Content.first, Content.second))
		{
			return false;
		}
		// Digest, two spaces and path, in the map's sorted order. The list itself is written
		// afterwards and has no line of its own.
		List += FUpdateKit::Sha256(Content.first) + "  " + Name + "\n";
	}
	if (!WriteWholeFile(App + "/Contents/_CodeSignature/CodeResources", List))
	{
		return false;
	}
	// "changed\n" has the same 8 bytes of length as "Velmora\n", so the size still fits and the
	// digest alone gives the change away.
	return !Spec.bTampered || WriteWholeFile(App + "/Contents/Resources/readme.txt", "changed\n");
}

FUpdateKit::FUpdateKit(std::string InFolder) : Folder(std::move(InFolder))
{
	std::error_code Error;
	for (const char* Name : {"/keys", "/downloads/packages", "/work"})
	{
		fs::create_directories(Folder + Name, Error);
	}
}

bool FUpdateKit::MakeKeys()
{
	const std::string Private = Folder + "/keys/private.pem";
	// The public key is derived from the private file, so the second command runs only if the
	// first succeeded.
	return RunTool({OpenSsl, "genpkey", "-algorithm", "RSA", "-pkeyopt", "rsa_keygen_bits:2048", "-out", Private}) == 0
		&& RunTool({OpenSsl, "pkey", "-in", Private, "-pubout", "-out", Folder + "/keys/public.pem"}) == 0;
}

std::string FUpdateKit::PublicKeyPem() const
{
	return ReadWholeFile(Folder + "/keys/public.pem");
}

bool FUpdateKit::BuildPackage(const FBundleSpec& Spec, const std::string& File, FPackage& Out) const
{
	// Hashing the name gives one flat folder even when File contains a slash. The same File gets
	// the same folder again, so leftovers of an earlier spec must be removed first or they would
	// be zipped too.
	const std::string Tree = Folder + "/work/tree-" + std::to_string(std::hash<std::string>()(File));
	std::error_code Error;
	fs::remove_all(Tree, Error);
	fs::create_directories(Tree, Error);
	const std::string ZipPath = DownloadFolder() + "/" + File;
	fs::create_directories(fs::path(ZipPath).parent_path(), Error);
	if (!WriteBundle(Spec, Tree) || !ZipFolder(Tree, Spec, ZipPath))
	{
		return false;
	}
	const std::string Bytes = ReadWholeFile(ZipPath);
	// Size and digest come from the finished zip on disk. On failure Out keeps its former value.
	Out = {File, Bytes.size(), Sha256(Bytes)};
	return true;
}

nlohmann::json FUpdateKit::PayloadFor(const FPackage& Package, const std::string& BundleId, int64_t Build)
{
	// The architectures are fixed here and not taken from the spec, so a bundle built with fewer
	// contradicts its payload.
	return {{"schema", 1}, {"platform", "macOS"}, {"bundle_id", BundleId}, {"file", Package.File}, {"sha256", Package.Sha256},
		{"bytes", Package.Bytes}, {"build", Build}, {"architectures", {"arm64", "x86_64"}}};
}

std::string FUpdateKit::Sign(const std::string& PayloadText) const
{
	// Both file names are fixed, so calls on one kit must not overlap.
	const std::string Payload = Folder + "/work/payload.json";
	const std::string Signature = Folder + "/work/signature.bin";
	if (!WriteWholeFile(Payload, PayloadText)
		|| RunTool({OpenSsl, "dgst", "-sha256", "-sign", Folder + "/keys/private.pem", "-out", Signature, Payload}) != 0)
	{
		return std::string();
	}
	return ReadWholeFile(Signature);
}

std::string FUpdateKit::ManifestText(const std::string& PayloadText, const std::string& Signature)
{
	// Base64 carries the payload as the exact bytes that were signed; embedding it as JSON could
	// change spacing or key order and break the signature.
	return nlohmann::json{{"algorithm", "RSA-SHA256"}, {"signed_payload", Base64(PayloadText)}, {"signature", Base64(Signature)}}
		.dump();
}

bool FUpdateKit::WriteManifest(const std::string& Text) const
{
	return WriteWholeFile(DownloadFolder() + "/manifest.json", Text);
}

std::string FUpdateKit::Base64(const std::string& Bytes)
{
	// Four characters per started group of three bytes, plus one for the zero byte EVP_EncodeBlock
	// appends. Four input bytes reserve 4 * 2 + 1 = 9 and are cut back to 8.
	std::string Text(4 * ((Bytes.size() + 2) / 3) + 1, '\0');
	const int Length = EVP_EncodeBlock(
		reinterpret_cast<unsigned char*>(Text.data()), reinterpret_cast<const unsigned char*>(Bytes.data()), int(Bytes.size()));
	Text.resize(size_t(Length));
	return Text;
}

std::string FUpdateKit::Sha256(const std::string& Bytes)
{
	unsigned char Digest[EVP_MAX_MD_SIZE];
	unsigned int Length = 0;
	EVP_Digest(Bytes.data(), Bytes.size(), Digest, &Length, EVP_sha256(), nullptr);
	std::string Hex;
	static const char* Digits = "0123456789abcdef";
	for (unsigned int Index = 0; Index < Length; ++Index)
	{
		// High half first: byte 0x5a becomes "5a". The 32 digest bytes give 64 lower-case
		// characters.
		Hex += Digits[Digest[Index] >> 4];
		Hex += Digits[Digest[Index] & 15];
	}
	return Hex;
}
