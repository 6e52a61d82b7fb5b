/*
 * Turns a request into a plan that says where the body comes from, how many bytes are announced
 * and how many are sent. Plan filters method and path, then gives manifest.json to Manifest, which
 * loads it into memory so it can be altered, and other files to Package, which notes only path and
 * size. Faults are worked into the plan, and refusals share one 404 plan.
 */
#include "DownloadSite.h"

#include "JsonFields.h"

#include <openssl/evp.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace fs = std::filesystem;

namespace
{
constexpr std::string_view Prefix = "/downloads/";
constexpr uintmax_t MaxManifestFile = 1024 * 1024;

FDownloadPlan NotFound()
{
	FDownloadPlan Plan;
	Plan.Status = 404;
	Plan.ContentType = "text/plain";
	Plan.Body = "not found\n";
	Plan.SendBytes = Plan.AnnouncedBytes = Plan.Body.size();
	return Plan;
}

// Only plain names: letters, digits, ".", "_" and "-", no empty part and no
// part starting with a dot, so no request reaches outside the folder or a hidden file.
bool IsSafeRelative(const std::string& Path)
{
	if (Path.empty() || Path.size() >= 512)
	{
		return false;
	}
	// True at the start and after each slash, where a dot or another slash is refused. "a/b.zip"
	// passes; "a//b", "../b" and "a/" fail, the last because a part is still due at the end.
	bool bPartStart = true;
	for (const char C : Path)
	{
		const bool bPlain = (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z') || (C >= '0' && C <= '9') || C == '_' || C == '-';
		if (C == '/' ? bPartStart : !(bPlain || (C == '.' && !bPartStart)))
		{
			return false;
		}
		bPartStart = C == '/';
	}
	return !bPartStart;
}

std::string Base64(const std::vector<unsigned char>& Bytes)
{
	// Four characters for every three bytes begun, plus the zero byte EVP_EncodeBlock appends: 64
	// bytes need 4 * 22 + 1 = 89, and the resize leaves 88.
	std::string Text(4 * ((Bytes.size() + 2) / 3) + 1, '\0');
	const int Length = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(Text.data()), Bytes.data(), int(Bytes.size()));
	Text.resize(size_t(Length));
	return Text;
}

std::vector<unsigned char> Unbase64(const std::string& Text)
{
	std::vector<unsigned char> Bytes(3 * (Text.size() / 4) + 3);
	const int Length = EVP_DecodeBlock(Bytes.data(), reinterpret_cast<const unsigned char*>(Text.data()), int(Text.size()));
	if (Length < 0)
	{
		return {};
	}
	size_t Size = size_t(Length);
	// EVP_DecodeBlock counts padding as zero bytes. 88 characters ending in "==" give 66 bytes,
	// and this loop takes two off to leave 64.
	for (size_t Pad = Text.size(); Pad > 0 && Text[Pad - 1] == '=' && Size > 0; --Pad)
	{
		--Size;
	}
	Bytes.resize(Size);
	return Bytes;
}

// The manifest with the first byte of its signature flipped.
std::string WithBadSignature(const std::string& Text)
{
	std::optional<FJson> Manifest = ParseJson(Text);
	if (!Manifest || !Manifest->is_object() || !(*Manifest)["signature"].is_string())
	{
		return Text;
	}
	std::vector<unsigned char> Signature = Unbase64((*Manifest)["signature"].get<std::string>());
	if (Signature.empty())
	{
		return Text;
	}
	// One bit is enough: length and encoding stay valid and only the value is wrong.
	Signature[0] ^= 0x01;
	(*Manifest)["signature"] = Base64(Signature);
	return Manifest->dump();
}
} // namespace

bool FDownloadSite::IsFault(const std::string& Name)
{
	for (const char* Known : {"none", "long", "short", "bad-signature", "slow", "cut", "missing"})
	{
		if (Name == Known)
		{
			return true;
		}
	}
	return false;
}

FDownloadSite::FDownloadSite(std::string InFolder, std::string InFault) : Folder(std::move(InFolder)), Fault(std::move(InFault))
{
}

std::optional<FDownloadPlan> FDownloadSite::Plan(const std::string& Method, const std::string& Target) const
{
	const std::string Path = Target.substr(0, Target.find_first_of("?#"));
	if (!Path.starts_with(Prefix))
	{
		// No value leaves the target to the other routes, while everything below the prefix is
		// answered here.
		return std::nullopt;
	}
	const std::string Relative = Path.substr(Prefix.size());
	std::error_code Error;
	const fs::path File = fs::path(Folder) / Relative;
	// symlink_status does not follow a link in the last part, so a linked file gets the 404 too.
	if (Method != "GET" || Fault == "missing" || !IsSafeRelative(Relative)
		|| !fs::is_regular_file(fs::symlink_status(File, Error)))
	{
		return NotFound();
	}
	return Relative == "manifest.json" ? Manifest(File.string()) : Package(File.string());
}

FDownloadPlan FDownloadSite::Manifest(const std::string& Path) const
{
	std::error_code Error;
	if (fs::file_size(Path, Error) > MaxManifestFile || Error)
	{
		return NotFound();
	}
	std::ifstream File(Path, std::ios::binary);
	FDownloadPlan Plan;
	Plan.ContentType = "application/json";
	Plan.Body.assign(std::istreambuf_iterator<char>(File), std::istreambuf_iterator<char>());
	if (Fault == "bad-signature")
	{
		Plan.Body = WithBadSignature(Plan.Body);
	}
	// Taken after the fault, because writing the JSON anew can change its length.
	Plan.SendBytes = Plan.AnnouncedBytes = Plan.Body.size();
	return Plan;
}

FDownloadPlan FDownloadSite::Package(const std::string& Path) const
{
	std::error_code Error;
	const uint64_t Size = fs::file_size(Path, Error);
	if (Error)
	{
		return NotFound();
	}
	FDownloadPlan Plan;
	Plan.ContentType = "application/zip";
	Plan.FilePath = Path;
	Plan.SendBytes = Plan.AnnouncedBytes = Size;
	// For a file of 1000 bytes, "long" announces and sends 1001, "short" announces and sends 999,
	// and "cut" announces 1000 but sends 500.
	if (Fault == "long")
	{
		Plan.ExtraBytes = 1;
		Plan.AnnouncedBytes = Size + 1;
	}
	else if (Fault == "short" && Size > 0)
	{
		// The check for a size above zero keeps this from wrapping around on an empty file.
		Plan.SendBytes = Plan.AnnouncedBytes = Size - 1;
	}
	else if (Fault == "cut")
	{
		Plan.SendBytes = Size / 2;
	}
	else if (Fault == "slow")
	{
		Plan.ChunkBytes = 4096;
		Plan.ChunkDelay = std::chrono::milliseconds(50);
	}
	return Plan;
}
