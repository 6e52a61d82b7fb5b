/*
 * Loads and saves whole files through the file manager's archives. LoadBytes and SaveBytes do the
 * work and judge success by Close, which also reports errors from earlier calls; the public
 * methods only convert between bytes and text or arrays.
 */
#include "Core/Misc/FileHelper.h"
#include "Core/HAL/FileManager.h"

#include <memory>
#include <string>

namespace
{
bool LoadBytes(std::string& Out, const TCHAR* Filename)
{
	const std::unique_ptr<FArchive> Reader(IFileManager::Get().CreateFileReader(Filename));
	// FString and TArray count in int32.
	if (!Reader || Reader->TotalSize() > INT32_MAX) return false;
	std::string Bytes(size_t(Reader->TotalSize()), '\0');
	Reader->Serialize(Bytes.data(), int64(Bytes.size()));
	// Serialize returns nothing, so a failed read shows up only here, before Out is changed.
	if (!Reader->Close()) return false;
	Out = std::move(Bytes);
	return true;
}

bool SaveBytes(const void* Data, int64 Count, const TCHAR* Filename)
{
	const std::unique_ptr<FArchive> Writer(IFileManager::Get().CreateFileWriter(Filename));
	if (!Writer) return false;
	// Serialize takes a non-const pointer because readers write through it; a writer only reads
	// from it.
	Writer->Serialize(const_cast<void*>(Data), Count);
	if (Writer->Close()) return true;
	// Removes what a failed write left behind, after Close has finished with the file.
	IFileManager::Get().Delete(Filename);
	return false;
}
} // namespace

bool FFileHelper::LoadFileToString(FString& Result, const TCHAR* Filename)
{
	std::string Bytes;
	if (!LoadBytes(Bytes, Filename)) return false;
	std::string_view Text(Bytes);
	// The view drops the mark without copying; it points into Bytes, which must stay alive until
	// FromUtf8 returns. Files shorter than three bytes simply do not match.
	if (Text.substr(0, 3) == "\xEF\xBB\xBF") Text.remove_prefix(3);
	return FString::FromUtf8(Text, Result);
}

bool FFileHelper::LoadFileToArray(TArray<uint8>& Result, const TCHAR* Filename)
{
	std::string Bytes;
	if (!LoadBytes(Bytes, Filename)) return false;
	// The cast to int32 fits because LoadBytes refuses larger files.
	Result = TArray<uint8>(reinterpret_cast<const uint8*>(Bytes.data()), int32(Bytes.size()));
	return true;
}

bool FFileHelper::SaveStringToFile(const FString& Text, const TCHAR* Filename, EEncodingOptions)
{
	const std::string Utf8 = Text.ToUtf8();
	return SaveBytes(Utf8.data(), int64(Utf8.size()), Filename);
}

bool FFileHelper::SaveArrayToFile(const TArray<uint8>& Bytes, const TCHAR* Filename)
{
	return SaveBytes(Bytes.GetData(), Bytes.Num(), Filename);
}
