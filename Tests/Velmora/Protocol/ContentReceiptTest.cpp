// The shipped content: the receipt records the SHA-256 of the shipped game
// data, which the client sends as its content id, and the game data knows
// what the local server's world holds.

#include "Core/Misc/FileHelper.h"
#include "Json/JsonSerializer.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <fstream>
#include <iterator>
#include <string>

namespace
{
// Ends in a slash, so file names are appended directly. It points into the source tree, so the
// files checked are the ones kept there.
const std::string Raw = std::string(VELMORA_SOURCE_DIR) + "/Content/Raw/";

// Binary mode hands over the bytes unchanged, which the digest depends on. A file that cannot be
// opened gives an empty string, so the caller has to tell that apart.
std::string ReadBytes(const std::string& Path)
{
	std::ifstream File(Path, std::ios::binary);
	return std::string(std::istreambuf_iterator<char>(File), std::istreambuf_iterator<char>());
}

std::string Sha256Hex(const std::string& Bytes)
{
	unsigned char Digest[EVP_MAX_MD_SIZE];
	unsigned int Length = 0;
	// EVP_Digest returns 1 on success. On failure the empty text goes back to the test, where the
	// check for 64 characters stops it.
	if (EVP_Digest(Bytes.data(), Bytes.size(), Digest, &Length, EVP_sha256(), nullptr) != 1)
	{
		return {};
	}
	static constexpr char Hex[] = "0123456789abcdef";
	std::string Text;
	for (unsigned int Index = 0; Index < Length; ++Index)
	{
		// The high half of the byte comes first, so 0xaf becomes "af" and 32 bytes become 64
		// characters. The digits are lower case, and the receipt is compared as exact text.
		Text += Hex[Digest[Index] >> 4];
		Text += Hex[Digest[Index] & 0xf];
	}
	return Text;
}

// Neither the conversion nor the parsing is checked here. Object starts out null, and the tests
// assert on the returned pointer before they use it.
TSharedPtr<FJsonObject> ReadObject(const std::string& Path)
{
	FString Text;
	FString::FromUtf8(ReadBytes(Path), Text);
	TSharedPtr<FJsonObject> Object;
	FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Text), Object);
	return Object;
}
} // namespace

TEST(ProtocolContentId, RecordsTheDigestOfTheShippedGameData)
{
	const std::string GameData = ReadBytes(Raw + "game.json");
	// An empty input also has a valid SHA-256 of 64 characters, so a missing file has to be caught
	// before hashing.
	ASSERT_FALSE(GameData.empty());
	const std::string Digest = Sha256Hex(GameData);
	ASSERT_EQ(Digest.size(), 64u);

	const TSharedPtr<FJsonObject> Receipt = ReadObject(Raw + "import-receipt.json");
	ASSERT_TRUE(Receipt) << "Content/Raw/import-receipt.json is no JSON object";
	const TSharedPtr<FJsonObject> Files = Receipt->GetObjectField(TEXT("files"));
	// A receipt without "files" leads to a null Entry, which the next assertion reports instead of
	// a crash.
	const TSharedPtr<FJsonObject> Entry = Files ? Files->GetObjectField(TEXT("game.json")) : nullptr;
	// Checking the type first separates a receipt that lacks the digest from one that holds an
	// outdated digest, which gets its own message below.
	ASSERT_TRUE(Entry && Entry->HasTypedField<EJson::String>(TEXT("sha256"))) << "the receipt lacks files -> game.json -> sha256";
	EXPECT_EQ(Entry->GetStringField(TEXT("sha256")).ToUtf8(), Digest)
		<< "Content/Raw/import-receipt.json is stale: Content/Raw/game.json changed. Put its digest into the receipt "
		   "(sha256sum Content/Raw/game.json) as files -> game.json -> sha256: "
		<< Digest;
}

TEST(ProtocolContentId, GameDataKnowsTheServersEnemiesAndRegions)
{
	const TSharedPtr<FJsonObject> Game = ReadObject(Raw + "game.json");
	ASSERT_TRUE(Game);
	const TSharedPtr<FJsonObject> Enemies = Game->GetObjectField(TEXT("enemies"));
	ASSERT_TRUE(Enemies);
	// Enemies are looked up as fields named by kind, while the dungeons below form an array and
	// carry their name in "id".
	for (const TCHAR* Kind : {TEXT("goblin"), TEXT("skeleton"), TEXT("wolf"), TEXT("orc")})
	{
		EXPECT_TRUE(Enemies->GetObjectField(Kind)) << FString(Kind).ToUtf8();
	}
	TArray<FString> Regions;
	for (const TSharedPtr<FJsonValue>& Value : Game->GetArrayField(TEXT("dungeons")))
	{
		const TSharedPtr<FJsonObject> Dungeon = Value->AsObject();
		// A list entry that is no object ends the test here, before the pointer is used.
		ASSERT_TRUE(Dungeon);
		EXPECT_FALSE(Dungeon->GetStringField(TEXT("name")).IsEmpty());
		EXPECT_FALSE(Dungeon->GetStringField(TEXT("description")).IsEmpty());
		EXPECT_FALSE(Dungeon->GetArrayField(TEXT("landmarks")).IsEmpty());
		Regions.Add(Dungeon->GetStringField(TEXT("id")));
	}
	// Each listed region must appear among the collected ids. Further dungeons in the game data do
	// not fail the test, and neither does their order.
	for (const TCHAR* Region :
		{TEXT("ash"), TEXT("frost"), TEXT("crypt"), TEXT("mine"), TEXT("bog"), TEXT("grove"), TEXT("spore")})
	{
		EXPECT_TRUE(Regions.ContainsByPredicate([Region](const FString& Id) { return Id.Equals(Region); }))
			<< FString(Region).ToUtf8();
	}
	for (const TCHAR* Key : {TEXT("heroes"), TEXT("components"), TEXT("skills")})
	{
		EXPECT_TRUE(Game->GetObjectField(Key)) << FString(Key).ToUtf8();
	}
	EXPECT_FALSE(Game->GetArrayField(TEXT("passives")).IsEmpty());
}
