/*
 * Checks reading and writing whole files, the file manager's folder, move, delete and stream
 * calls, and the path helpers. Most tests build their files inside a temporary folder, and results
 * are read back from disk so that a reported success is backed by content. Failing calls must
 * leave outputs and existing files alone. The project folders are process-wide settings, so the
 * test that changes them also resets them.
 */
#include "Core/HAL/FileManager.h"
#include "Core/Misc/FileHelper.h"
#include "Core/Misc/Paths.h"
#include "TestFolder.h"

#include "ExactText.h"

#include <gtest/gtest.h>

#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Turns text into raw bytes without any conversion, so expected file content can be written as
// escapes.
TArray<uint8> Bytes(std::string_view Text)
{
	return TArray<uint8>(reinterpret_cast<const uint8*>(Text.data()), int32(Text.size()));
}
} // namespace

TEST(MiscFileHelper, TextIsUtf8WithoutByteOrderMark)
{
	FTestFolder Folder;
	const FString Path = Folder / TEXT("text.json");
	ASSERT_TRUE(FFileHelper::SaveStringToFile(TEXT("Menü 𝄞"), *Path, FFileHelper::EEncodingOptions::ForceUTF8WithoutBOM));
	TArray<uint8> Raw;
	ASSERT_TRUE(FFileHelper::LoadFileToArray(Raw, *Path));
	// ü takes two bytes and 𝄞, which lies beyond U+FFFF, takes four. The comparison of all bytes
	// also rules out a byte order mark at the front.
	EXPECT_EQ(Raw, Bytes("Men\xC3\xBC \xF0\x9D\x84\x9E"));

	FString Text;
	ASSERT_TRUE(FFileHelper::LoadFileToString(Text, *Path));
	EXPECT_EQ(Text.ToUtf8(), "Menü 𝄞");

	// A mark written by another program is dropped on loading and must not become part of the
	// text.
	ASSERT_TRUE(FFileHelper::SaveArrayToFile(Bytes("\xEF\xBB\xBF{}"), *Path));
	ASSERT_TRUE(FFileHelper::LoadFileToString(Text, *Path));
	EXPECT_EQ(Text.ToUtf8(), "{}");

	ASSERT_TRUE(FFileHelper::SaveStringToFile(TEXT(""), *Path));
	EXPECT_EQ(IFileManager::Get().FileSize(*Path), 0);
	// Text still holds "{}" from the load before, so an empty file has to clear it.
	ASSERT_TRUE(FFileHelper::LoadFileToString(Text, *Path));
	EXPECT_TRUE(Text.IsEmpty());
}

TEST(MiscFileHelper, RefusedLoadsLeaveTheOutputUntouched)
{
	FTestFolder Folder;
	// Each entry breaks UTF-8 in another way: bytes that never occur in it, a lead byte without
	// its continuation, an encoded surrogate, and a slash stored in two bytes instead of one.
	const std::string_view Broken[] = {"\xFF\xFE{\0}", "abc\xC3", "\xED\xA0\x80", "\xC0\xAF"};
	for (const std::string_view Content : Broken)
	{
		const FString Path = Folder / TEXT("broken.txt");
		ASSERT_TRUE(FFileHelper::SaveArrayToFile(Bytes(Content), *Path));
		FString Text(TEXT("kept"));
		EXPECT_FALSE(FFileHelper::LoadFileToString(Text, *Path));
		EXPECT_EQ(Text.ToUtf8(), "kept");
	}
	FString Text(TEXT("kept"));
	TArray<uint8> Raw = {1};
	EXPECT_FALSE(FFileHelper::LoadFileToString(Text, *(Folder / TEXT("missing.txt"))));
	// A folder can be opened on some systems, yet it must not be read as a file.
	EXPECT_FALSE(FFileHelper::LoadFileToString(Text, *Folder.Path()));
	EXPECT_FALSE(FFileHelper::LoadFileToArray(Raw, *Folder.Path()));
	EXPECT_EQ(Text.ToUtf8(), "kept");
	EXPECT_EQ(Raw, TArray<uint8>{1});
}

TEST(MiscFileHelper, SavingNeverCreatesFolders)
{
	FTestFolder Folder;
	const FString Path = Folder / TEXT("jobs/abc/build.txt");
	// The parent folder does not exist, so the save and the writer both fail until it is made
	// below.
	EXPECT_FALSE(FFileHelper::SaveStringToFile(TEXT("42"), *Path));
	EXPECT_FALSE(IFileManager::Get().CreateFileWriter(*Path));
	// The flag creates missing parents too; both jobs and abc are needed here.
	ASSERT_TRUE(IFileManager::Get().MakeDirectory(*FPaths::GetPath(Path), true));
	EXPECT_TRUE(FFileHelper::SaveStringToFile(TEXT("42"), *Path));
}

TEST(MiscFileManager, FoldersFilesAndMoves)
{
	FTestFolder Folder;
	IFileManager& Files = IFileManager::Get();
	const FString Deep = Folder / TEXT("a/b/c");
	// Without the flag only the last folder may be new, and a/b is missing.
	EXPECT_FALSE(Files.MakeDirectory(*Deep));
	EXPECT_TRUE(Files.MakeDirectory(*Deep, true));
	// An existing folder counts as success, so callers need not check first.
	EXPECT_TRUE(Files.MakeDirectory(*Deep, true));
	EXPECT_TRUE(Files.DirectoryExists(*Deep));
	EXPECT_FALSE(Files.FileExists(*Deep));

	const FString First = Folder / TEXT("a/first.PNG");
	const FString Second = Folder / TEXT("a/second.png");
	ASSERT_TRUE(FFileHelper::SaveStringToFile(TEXT("1"), *First));
	ASSERT_TRUE(FFileHelper::SaveStringToFile(TEXT("22"), *Second));
	ASSERT_TRUE(FFileHelper::SaveStringToFile(TEXT("x"), *(Folder / TEXT("a/notes.txt"))));
	TArray<FString> Found;
	// The extension matches regardless of case and the names come back without their folder.
	// Comparing whole arrays also fixes the order.
	Files.FindFiles(Found, *(Folder / TEXT("a")), TEXT(".png"));
	EXPECT_TEXT_EQ(Found, (TArray<FString>{TEXT("first.PNG"), TEXT("second.png")}));
	// Without a filter all three files are listed, but not the folder b. The count is 3 and not 5
	// because the earlier results are replaced.
	Files.FindFiles(Found, *(Folder / TEXT("a")), nullptr);
	EXPECT_EQ(Found.Num(), 3);

	// The destination comes first, the source second. The last argument forbids replacing an
	// existing file.
	EXPECT_FALSE(Files.Move(*Second, *First, false));
	EXPECT_TRUE(Files.FileExists(*First));
	EXPECT_TRUE(Files.Move(*Second, *First));
	EXPECT_FALSE(Files.FileExists(*First));
	// One byte is the size of the first file, so its content did replace the two bytes that were
	// here.
	EXPECT_EQ(Files.FileSize(*Second), 1);
	// -1 marks a missing file, which keeps it apart from an empty one of size 0.
	EXPECT_EQ(Files.FileSize(*First), -1);
	EXPECT_FALSE(Files.Move(*Second, *First));

	EXPECT_TRUE(Files.Delete(*Second));
	EXPECT_TRUE(Files.Delete(*Second)); // already gone counts as done
	// Delete handles files only. Folders need DeleteDirectory, which refuses one with content
	// unless the tree flag is set.
	EXPECT_FALSE(Files.Delete(*Deep));
	EXPECT_FALSE(Files.DeleteDirectory(*(Folder / TEXT("a"))));
	EXPECT_TRUE(Files.DeleteDirectory(*(Folder / TEXT("a")), true));
	EXPECT_FALSE(Files.DirectoryExists(*(Folder / TEXT("a"))));
}

TEST(MiscFileManager, TreeDeletionRemovesLinksWithoutFollowingThem)
{
	// The link target lies outside the tree, so following the link during deletion would destroy
	// this folder's file.
	FTestFolder Outside;
	FTestFolder Folder;
	const FString Kept = Outside / TEXT("kept.txt");
	ASSERT_TRUE(FFileHelper::SaveStringToFile(TEXT("x"), *Kept));
	ASSERT_TRUE(IFileManager::Get().MakeDirectory(*(Folder / TEXT("tree")), true));
	ASSERT_EQ(symlink(Outside.Path().ToUtf8().c_str(), (Folder / TEXT("tree/link")).ToUtf8().c_str()), 0);
	EXPECT_TRUE(IFileManager::Get().DeleteDirectory(*(Folder / TEXT("tree")), true));
	EXPECT_TRUE(IFileManager::Get().FileExists(*Kept));
}

TEST(MiscFileManager, ArchivesStreamBytesAndReportErrors)
{
	FTestFolder Folder;
	const FString Path = Folder / TEXT("stream.bin");
	{
		// The inner block destroys the writer before the file is opened for reading.
		const std::unique_ptr<FArchive> Writer(IFileManager::Get().CreateFileWriter(*Path));
		ASSERT_TRUE(Writer);
		char Chunk[] = "abc";
		Writer->Serialize(Chunk, 3);
		Writer->Serialize(Chunk, 2);
		EXPECT_EQ(Writer->Tell(), 5);
		// Buffered bytes may reach the disk only now, so the result of Close tells whether the
		// whole write succeeded.
		EXPECT_TRUE(Writer->Close());
		// Writing after Close sets the error flag, and the size of 5 below shows that the byte was
		// not added.
		Writer->Serialize(Chunk, 1);
		EXPECT_TRUE(Writer->IsError());
	}
	const std::unique_ptr<FArchive> Reader(IFileManager::Get().CreateFileReader(*Path));
	ASSERT_TRUE(Reader);
	EXPECT_EQ(Reader->TotalSize(), 5);
	char Back[5] = {};
	Reader->Serialize(Back, 5);
	EXPECT_EQ(std::string(Back, 5), "abcab");
	EXPECT_FALSE(Reader->IsError());
	// All five bytes are consumed, so one more read has to raise the error flag.
	Reader->Serialize(Back, 1);
	EXPECT_TRUE(Reader->IsError());
	// Failure to open is reported as a null pointer, for a missing file as well as for a folder.
	EXPECT_FALSE(IFileManager::Get().CreateFileReader(*(Folder / TEXT("missing"))));
	EXPECT_FALSE(IFileManager::Get().CreateFileReader(*Folder.Path()));
}

TEST(MiscPaths, SplittingAndJoining)
{
	const FString Exe(TEXT("/Applications/Velmora.app/Contents/MacOS/Velmora"));
	// Each call strips one part: the executable, then MacOS, then Contents.
	EXPECT_EQ(FPaths::GetPath(FPaths::GetPath(FPaths::GetPath(Exe))).ToUtf8(), "/Applications/Velmora.app");
	EXPECT_EQ(FPaths::GetCleanFilename(Exe).ToUtf8(), "Velmora");
	EXPECT_EQ(FPaths::GetCleanFilename(TEXT("dir/")).ToUtf8(), "");
	// Only the last extension is removed; earlier dots belong to the name.
	EXPECT_EQ(FPaths::GetBaseFilename(TEXT("Raw/Icons/feuer.rune.png")).ToUtf8(), "feuer.rune");
	EXPECT_EQ(FPaths::GetExtension(TEXT("Raw/game.json")).ToUtf8(), "json");
	EXPECT_EQ(FPaths::GetExtension(TEXT("Raw/game.json"), true).ToUtf8(), ".json");
	// The dot is in the folder name, so the file has no extension.
	EXPECT_EQ(FPaths::GetExtension(TEXT("v1.2/README")).ToUtf8(), "");
	EXPECT_EQ(FPaths::GetPath(TEXT("file.txt")).ToUtf8(), "");

	// Parts are joined with exactly one slash, whether the neighbours bring two, one or none, and
	// empty parts add nothing.
	EXPECT_EQ(FPaths::Combine(TEXT("/home/a/"), TEXT("/updates"), FString(TEXT("jobs")), TEXT(""), TEXT("x.json")).ToUtf8(),
		"/home/a/updates/jobs/x.json");
	EXPECT_TRUE(FPaths::IsRelative(TEXT("")));
	// The tilde is a shell convention and is not expanded here.
	EXPECT_TRUE(FPaths::IsRelative(TEXT("~/x")));
	EXPECT_FALSE(FPaths::IsRelative(TEXT("/x")));

	FString Windows(TEXT("Raw\\scenes\\ash.json"));
	FPaths::NormalizeFilename(Windows);
	EXPECT_EQ(Windows.ToUtf8(), "Raw/scenes/ash.json");
}

TEST(MiscPaths, CollapseRefusesToClimbAboveTheRoot)
{
	struct FCase
	{
		const TCHAR* Path;
		bool bCollapses;
		const char* Expected;
	};
	// Raw/../../etc/passwd first cancels Raw and then climbs above the start, so it is refused and
	// keeps its original text, including the part that could have been collapsed. Three dots are
	// an ordinary name.
	const FCase Cases[] = {
		{TEXT("/a/b/../c/./d"), true, "/a/c/d"},
		{TEXT("Raw//scenes/../game.json"), true, "Raw/game.json"},
		{TEXT("/a/b/../"), true, "/a/"},
		{TEXT("a/.."), true, ""},
		{TEXT("/"), true, "/"},
		{TEXT("/.."), false, "/.."},
		{TEXT("../Raw"), false, "../Raw"},
		{TEXT("Raw/../../etc/passwd"), false, "Raw/../../etc/passwd"},
		{TEXT("/a/..."), true, "/a/..."},
	};
	for (const FCase& Case : Cases)
	{
		FString Path(Case.Path);
		EXPECT_EQ(FPaths::CollapseRelativeDirectories(Path), Case.bCollapses) << FString(Case.Path);
		EXPECT_EQ(Path.ToUtf8(), Case.Expected);
	}
}

TEST(MiscPaths, ProjectAndContentFoldersAreAbsoluteFolders)
{
	FTestFolder Folder;
	// The content folder follows the project folder until it gets a path of its own.
	FPaths::SetProjectDir(Folder.Path());
	EXPECT_EQ(FPaths::ProjectDir().ToUtf8(), Folder.Path().ToUtf8() + "/");
	EXPECT_EQ(FPaths::ProjectContentDir().ToUtf8(), Folder.Path().ToUtf8() + "/Content/");
	FPaths::SetProjectContentDir(Folder / TEXT("Elsewhere/../Data"));
	EXPECT_EQ(FPaths::ProjectContentDir().ToUtf8(), Folder.Path().ToUtf8() + "/Data/");
	// Empty strings restore the defaults. Without this reset, later tests in the same process
	// would see a temporary folder.
	FPaths::SetProjectContentDir(FString());
	FPaths::SetProjectDir(FString());

	char Working[4096];
	ASSERT_TRUE(getcwd(Working, sizeof(Working)));
	// The default is the working directory. At the root it already ends in a slash and must not
	// get a second one.
	EXPECT_EQ(FPaths::ProjectDir().ToUtf8(), std::string(Working) == "/" ? "/" : std::string(Working) + "/");
	EXPECT_EQ(FPaths::ConvertRelativePathToFull(TEXT("x/../y")).ToUtf8(), FPaths::Combine(FString(Working), TEXT("y")).ToUtf8());
}
