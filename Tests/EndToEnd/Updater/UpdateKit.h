#pragma once
// What an update test serves and signs, made at run time in a test's folder:
// an RSA key pair (the private half never leaves that folder), a package zip
// holding a "Velmora.app" bundle with its Info.plist, a Mach-O executable
// header and the digest list the bundle check reads, the signed payload and
// the manifest below a download folder. Standard library, libarchive,
// libcrypto and /usr/bin/openssl only.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Mach-O CPU types.
constexpr uint32_t CpuArm64 = 0x0100000c;
constexpr uint32_t CpuX8664 = 0x01000007;

struct FBundleSpec
{
	std::string TopFolder = "Velmora.app";
	std::string Identifier;
	std::string Build = "6";
	std::string Executable = "Velmora";
	std::vector<uint32_t> Architectures = {CpuArm64, CpuX8664};
	// Contents/Resources/filler.bin with this many pseudo-random bytes (listed
	// and signed like every file), so that a package is large and incompressible.
	size_t FillerBytes = 0;
	// A file changed after the digest list was written.
	bool bTampered = false;
	// Further zip entries: name and content (a name ending in "/" is a folder).
	std::vector<std::pair<std::string, std::string>> ExtraEntries;
	// Further symbolic links: name and target.
	std::vector<std::pair<std::string, std::string>> Links;
};

struct FPackage
{
	std::string File;
	uint64_t Bytes = 0;
	std::string Sha256;
};

class FUpdateKit
{
public:
	// Everything goes below Folder: "keys/", "downloads/" (served) and "work/".
	explicit FUpdateKit(std::string InFolder);

	bool MakeKeys();
	std::string PublicKeyPem() const;
	std::string DownloadFolder() const { return Folder + "/downloads"; }

	// The zip at DownloadFolder()/File.
	bool BuildPackage(const FBundleSpec& Spec, const std::string& File, FPackage& Out) const;
	// A payload that fits the package and the expected bundle identifier.
	static nlohmann::json PayloadFor(const FPackage& Package, const std::string& BundleId, int64_t Build);
	// Signs the payload's exact bytes with the kit's key; empty on failure.
	std::string Sign(const std::string& PayloadText) const;
	// The manifest text for these payload and signature bytes.
	static std::string ManifestText(const std::string& PayloadText, const std::string& Signature);
	bool WriteManifest(const std::string& Text) const;

	static std::string Base64(const std::string& Bytes);
	static std::string Sha256(const std::string& Bytes);

private:
	std::string Folder;
};

// The bundle as a folder tree, written below Root (Root/Spec.TopFolder/...).
bool WriteBundle(const FBundleSpec& Spec, const std::string& Root);
std::string ReadWholeFile(const std::string& Path);
bool WriteWholeFile(const std::string& Path, const std::string& Bytes, bool bExecutable = false);
