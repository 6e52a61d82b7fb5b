// lipo -archs: the architectures of a Mach-O file, from its fat header (32 or
// 64 bit) or its thin header, printed on one line separated by blanks.

#include "MacTools.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace
{
constexpr uint32_t FatMagic = 0xcafebabe;
constexpr uint32_t FatMagic64 = 0xcafebabf;
constexpr uint32_t ThinMagic = 0xfeedface;
constexpr uint32_t ThinMagic64 = 0xfeedfacf;
// More would not be a Mach-O file (a Java class file also starts with 0xcafebabe).
constexpr uint32_t MaxFatArchs = 32;
constexpr uint32_t Abi64 = 0x01000000;

// Builds the number from single bytes, so the result is the same on hosts of either byte order.
// Bytes ca fe ba be give 0xcafebabe.
uint32_t BigEndian(const unsigned char* Bytes)
{
	return uint32_t(Bytes[0]) << 24 | uint32_t(Bytes[1]) << 16 | uint32_t(Bytes[2]) << 8 | uint32_t(Bytes[3]);
}

uint32_t Swapped(uint32_t Value)
{
	return (Value >> 24) | ((Value >> 8) & 0xff00) | ((Value << 8) & 0xff0000) | (Value << 24);
}

// An empty result means an unknown type, which Architectures turns into failure. The 64-bit names
// use the 32-bit number with Abi64 set: 7 | 0x01000000 is 0x01000007, x86_64.
std::string ArchName(uint32_t CpuType)
{
	switch (CpuType)
	{
	case 7: return "i386";
	case 7 | Abi64: return "x86_64";
	case 12: return "arm";
	case 12 | Abi64: return "arm64";
	case 18: return "ppc";
	case 18 | Abi64: return "ppc64";
	default: return std::string();
	}
}

bool ReadBytes(std::ifstream& File, unsigned char* Out, size_t Count)
{
	return bool(File.read(reinterpret_cast<char*>(Out), std::streamsize(Count)));
}

// Out may already hold some names when this returns false, so the caller must use it only on
// success.
bool Architectures(const std::string& Path, std::vector<std::string>& Out)
{
	std::ifstream File(Path, std::ios::binary);
	unsigned char Header[8];
	if (!File || !ReadBytes(File, Header, sizeof(Header)))
	{
		return false;
	}
	const uint32_t Magic = BigEndian(Header);
	if (Magic == FatMagic || Magic == FatMagic64)
	{
		// A Java class file has its version here: version 52 reads as 52, above MaxFatArchs, and
		// is refused.
		const uint32_t Count = BigEndian(Header + 4);
		if (Count == 0 || Count > MaxFatArchs)
		{
			return false;
		}
		// Only the first four bytes of an entry, its CPU type, are used, but the entry is read
		// whole so that the next read starts at the next entry.
		const size_t EntrySize = Magic == FatMagic ? 20 : 32;
		for (uint32_t Index = 0; Index < Count; ++Index)
		{
			unsigned char Entry[32];
			if (!ReadBytes(File, Entry, EntrySize))
			{
				return false;
			}
			Out.push_back(ArchName(BigEndian(Entry)));
		}
	}
	else if (Magic == ThinMagic || Magic == ThinMagic64)
	{
		Out.push_back(ArchName(BigEndian(Header + 4)));
	}
	else if (Swapped(Magic) == ThinMagic || Swapped(Magic) == ThinMagic64)
	{
		// A little-endian file starts cf fa ed fe, read above as 0xcffaedfe and swapped to
		// 0xfeedfacf. Its CPU type is stored in the same order and needs the same swap.
		Out.push_back(ArchName(Swapped(BigEndian(Header + 4))));
	}
	else
	{
		return false;
	}
	// One unknown architecture fails the whole file, so the printed line never has a gap where a
	// name is missing.
	for (const std::string& Name : Out)
	{
		if (Name.empty())
		{
			return false;
		}
	}
	return true;
}
} // namespace

int RunLipo(const FToolWords& Words)
{
	if (Words.size() != 2 || Words[0] != "-archs")
	{
		std::fprintf(stderr, "usage: lipo -archs FILE\n");
		return 2;
	}
	std::vector<std::string> Found;
	if (!Architectures(Words[1], Found))
	{
		std::fprintf(stderr, "lipo: can't figure out the architecture type of: %s\n", Words[1].c_str());
		return 1;
	}
	std::string Line;
	for (const std::string& Name : Found)
	{
		Line += (Line.empty() ? "" : " ") + Name;
	}
	std::printf("%s\n", Line.c_str());
	return 0;
}
