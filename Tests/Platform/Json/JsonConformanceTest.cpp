// Runs the reader over every case of the JSONTestSuite kept in Tests/Data.

#include "JsonTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace
{
std::string ReadBytes(const std::filesystem::path& Path)
{
	std::ifstream File(Path, std::ios::binary);
	std::ostringstream Bytes;
	Bytes << File.rdbuf();
	return Bytes.str();
}

bool Accepts(const std::string& Bytes)
{
	return JsonTest::ParseUtf8(Bytes).IsValid();
}

// The same text through the FString entry, when it is text at all.
bool AcceptsAsFString(const std::string& Bytes, bool& bIsText)
{
	FString Text;
	bIsText = FString::FromUtf8(Bytes, Text);
	TSharedPtr<FJsonValue> Value;
	return bIsText && FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Text), Value);
}
}

TEST(JsonConformance, AcceptsEveryYRefusesEveryNSurvivesEveryI)
{
	int32 Accepted = 0;
	int32 Refused = 0;
	int32 Implementation = 0;
	for (const auto& Entry : std::filesystem::directory_iterator(JSON_TEST_SUITE_DIR))
	{
		const std::string Name = Entry.path().filename().string();
		const std::string Bytes = ReadBytes(Entry.path());
		const bool bAccepted = Accepts(Bytes);
		bool bIsText = false;
		const bool bAcceptedAsFString = AcceptsAsFString(Bytes, bIsText);
		if (Name.rfind("y_", 0) == 0)
		{
			++Accepted;
			EXPECT_TRUE(bAccepted) << Name;
			EXPECT_TRUE(bAcceptedAsFString) << Name;
		}
		else if (Name.rfind("n_", 0) == 0)
		{
			++Refused;
			EXPECT_FALSE(bAccepted) << Name;
			EXPECT_FALSE(bAcceptedAsFString) << Name;
		}
		else
		{
			++Implementation;
			// Either verdict is fine; both entries agree wherever the bytes are text.
			if (bIsText)
			{
				EXPECT_EQ(bAccepted, bAcceptedAsFString) << Name;
			}
		}
	}
	EXPECT_EQ(Accepted, 95);
	EXPECT_EQ(Refused, 188);
	EXPECT_EQ(Implementation, 35);
}
