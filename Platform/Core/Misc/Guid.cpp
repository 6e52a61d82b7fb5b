#include "Core/Misc/Guid.h"

#include <cerrno>
#include <random>
#include <sys/random.h>

namespace
{
void FillRandom(uint32 (&Words)[4])
{
	uint8* Bytes = reinterpret_cast<uint8*>(Words);
	size_t Filled = 0;
	while (Filled < sizeof(Words))
	{
		const ssize_t Got = getrandom(Bytes + Filled, sizeof(Words) - Filled, 0);
		if (Got > 0)
		{
			Filled += size_t(Got);
		}
		else if (errno != EINTR)
		{
			// No kernel source (very old systems): the library's device still gives unpredictable bits.
			std::random_device Device;
			for (uint32& Word : Words) Word = Device();
			return;
		}
	}
}
} // namespace

FGuid FGuid::NewGuid()
{
	uint32 Words[4] = {};
	FillRandom(Words);
	// Version 4, variant 1, as RFC 4122 marks random UUIDs; this also keeps it valid.
	Words[1] = (Words[1] & 0xFFFF0FFFu) | 0x00004000u;
	Words[2] = (Words[2] & 0x3FFFFFFFu) | 0x80000000u;
	return FGuid(Words[0], Words[1], Words[2], Words[3]);
}

FString FGuid::ToString(EGuidFormats Format) const
{
	const TCHAR* Pattern = Format == EGuidFormats::DigitsLower ? TEXT("%08x%08x%08x%08x") : TEXT("%08X%08X%08X%08X");
	return FString::Printf(Pattern, A, B, C, D);
}
