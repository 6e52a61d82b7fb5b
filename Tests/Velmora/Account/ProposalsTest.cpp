// The player proposals against the local server: the list per category, a
// submission with the reload it chains, the length rule in UTF-16 units, a
// reply for a category the panel has left, and the failures the player sees.

#include "AccountTestWorld.h"

namespace
{
bool Same(const FString& A, const FString& B)
{
	return A.Equals(B, ESearchCase::CaseSensitive);
}

const TCHAR* const Loading = TEXT("Vorschläge werden geladen …");
const TCHAR* const Updated = TEXT("Vorschläge aktualisiert.");

// Count UTF-16 units: each face is a surrogate pair.
FString Proposal(int32 Units)
{
	FString Text;
	for (int32 Index = 0; Index + 2 <= Units; Index += 2)
	{
		Text += TEXT("😀");
	}
	if (Units % 2 != 0)
	{
		Text += TEXT("x");
	}
	return Text;
}

double Count(const TSharedPtr<FJsonObject>& Reply, const TCHAR* Category)
{
	return Reply ? Reply->GetObjectField(TEXT("counts"))->GetNumberField(Category) : -1;
}

class FAccountProposalsTest : public FAccountTest
{
protected:
	void SetUp() override
	{
		FAccountTest::SetUp();
		ASSERT_TRUE(Server.Start());
		UseApi(Server.Origin());
		Connection = SignedIn();
		Server.ResetRecording();
		Requests.Empty();
	}

	bool AwaitReply() const
	{
		ASkarvelServerConnection* Watched = Connection;
		return Pump([Watched] { return !Watched->bProposalBusy; });
	}

	FAccountServer Server;
	ASkarvelServerConnection* Connection = nullptr;
};
} // namespace

TEST_F(FAccountProposalsTest, ASubmissionOf4000UnitsIsSentAndTheListReloadsAfterIt)
{
	const FString Detail = Proposal(4000);
	ASSERT_EQ(Detail.Len(), 4000);
	Connection->SubmitProposal(TEXT("  ") + Detail + TEXT("x") + TEXT(" \n"));
	EXPECT_TRUE(Same(Connection->ProposalStatus, TEXT("Bitte eine Beschreibung mit 1 bis 4000 Zeichen eingeben.")));
	Connection->SubmitProposal(TEXT("   "));
	EXPECT_TRUE(Same(Connection->ProposalStatus, TEXT("Bitte eine Beschreibung mit 1 bis 4000 Zeichen eingeben.")));
	EXPECT_TRUE(Requests.IsEmpty());

	Connection->SubmitProposal(TEXT("  ") + Detail + TEXT(" \n"));
	EXPECT_TRUE(Same(Connection->ProposalStatus, TEXT("Vorschlag wird gesendet …")));
	EXPECT_TRUE(Connection->bProposalBusy);
	Connection->LoadProposals();
	EXPECT_EQ(Requests.Num(), 1) << "nothing starts while a request runs";

	ASSERT_TRUE(Pump([this] { return Connection->ProposalRevision == 1; }));
	EXPECT_TRUE(Same(Connection->LastSubmittedProposal, Detail));
	EXPECT_TRUE(Same(Connection->ProposalStatus, Loading)) << "the chained reload started at once";
	EXPECT_TRUE(Connection->bProposalBusy);
	ASSERT_TRUE(AwaitReply());
	EXPECT_TRUE(Same(Connection->ProposalStatus, Updated));
	EXPECT_EQ(Count(Connection->ProposalReply, TEXT("proposed")), 1);
	const TArray<TSharedPtr<FJsonValue>> Listed = Connection->ProposalReply->GetArrayField(TEXT("proposals"));
	ASSERT_EQ(Listed.Num(), 1);
	EXPECT_TRUE(Same(Listed[0]->AsObject()->GetStringField(TEXT("detail")), Detail));

	const TArray<FRecordedRequest> Sent = Server.Recorded();
	ASSERT_EQ(Sent.Num(), 2);
	const TSharedPtr<FJsonObject> Body = MakeShared<FJsonObject>();
	Body->SetStringField(TEXT("detail"), Detail);
	EXPECT_EQ(Sent[0].Method.ToUtf8(), "POST");
	EXPECT_EQ(Sent[0].Target.ToUtf8(), "/api/proposals");
	EXPECT_TRUE(Same(Sent[0].Body, PrettyJsonText(Body)));
	EXPECT_EQ(Sent[1].Method.ToUtf8(), "GET");
	EXPECT_EQ(Sent[1].Target.ToUtf8(), "/api/proposals?category=proposed");
	for (const FRecordedRequest& Request : Sent)
	{
		EXPECT_EQ(Request.Header(TEXT("Content-Type")).ToUtf8(), "application/json");
		EXPECT_TRUE(Same(Request.Header(TEXT("Authorization")), TEXT("Bearer ") + Connection->SessionToken))
			<< "the session token as bearer";
	}
	EXPECT_EQ(Requests.Num(), 2);
	EXPECT_TRUE(AllWiped()) << "no proposal body and no bearer token stay on the requests";
}

TEST_F(FAccountProposalsTest, EachCategoryListsWithItsCountsAndALeftCategorysReplyIsDropped)
{
	Connection->SubmitProposal(TEXT("Mehr Truhen im Aschefeld"));
	ASSERT_TRUE(Pump([this] { return Connection->ProposalRevision == 1 && !Connection->bProposalBusy; }));
	Server.ResetRecording();

	// The local server starts with one accepted and one implemented proposal.
	struct FCase
	{
		const TCHAR* Category;
		const TCHAR* Detail;
	};
	const FCase Cases[] = {
		{TEXT("proposed"), TEXT("Mehr Truhen im Aschefeld")},
		{TEXT("Accepted"), TEXT("Lager nach Seltenheit sortieren")},
		{TEXT("implemented"), TEXT("Schnellreise zwischen entdeckten Wegmarken")},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(FString(Case.Category).ToUtf8());
		Connection->ProposalCategory = Case.Category;
		Connection->LoadProposals();
		EXPECT_TRUE(Same(Connection->ProposalStatus, Loading));
		ASSERT_TRUE(AwaitReply());
		EXPECT_TRUE(Same(Connection->ProposalStatus, Updated));
		for (const TCHAR* Counted : {TEXT("proposed"), TEXT("accepted"), TEXT("implemented")})
		{
			EXPECT_EQ(Count(Connection->ProposalReply, Counted), 1) << FString(Counted).ToUtf8();
		}
		const TArray<TSharedPtr<FJsonValue>> Listed = Connection->ProposalReply->GetArrayField(TEXT("proposals"));
		ASSERT_EQ(Listed.Num(), 1);
		EXPECT_EQ(Listed[0]->AsObject()->GetStringField(TEXT("detail")).ToUtf8(), FString(Case.Detail).ToUtf8());
	}
	const TArray<FRecordedRequest> Sent = Server.Recorded();
	ASSERT_EQ(Sent.Num(), 3);
	EXPECT_EQ(Sent[1].Target.ToUtf8(), "/api/proposals?category=Accepted") << "sent with its own letters";

	// Another category: neither a list nor a submission, and no word about it.
	Connection->ProposalCategory = TEXT("rejected");
	Connection->ProposalStatus = TEXT("still");
	Connection->LoadProposals();
	Connection->SubmitProposal(TEXT("Idee"));
	EXPECT_FALSE(Connection->bProposalBusy);
	EXPECT_TRUE(Same(Connection->ProposalStatus, TEXT("still")));

	// The panel switches category (and empties the list) while the old one loads.
	Connection->ProposalCategory = TEXT("proposed");
	Connection->LoadProposals();
	Connection->ProposalCategory = TEXT("accepted");
	Connection->ProposalReply.Reset();
	ASSERT_TRUE(AwaitReply());
	EXPECT_FALSE(Connection->ProposalReply) << "the reply for the left category is dropped";
	EXPECT_TRUE(Same(Connection->ProposalStatus, Loading));
	EXPECT_EQ(Server.Recorded().Num(), 4);
	EXPECT_TRUE(AllWiped());
}

TEST_F(FAccountProposalsTest, FailedRepliesSayWhatHappenedAndChangeNothingElse)
{
	struct FCase
	{
		const char* Why;
		const TCHAR* Scenario;
		const TCHAR* Status;
	};
	const FCase Cases[] = {
		{"an HTML 500", TEXT(R"({"name": "html_error", "status": 500, "path": "/api/proposals"})"),
			TEXT("Vorschlagsverwaltung nicht erreichbar. Dein Entwurf bleibt erhalten.")},
		{"an error text", TEXT(R"({"name": "http_error", "status": 503, "error": "Wartung läuft", "path": "/api/proposals"})"),
			TEXT("Wartung läuft")},
		{"an error without text", TEXT(R"({"name": "http_error_bare", "status": 400, "path": "/api/proposals"})"),
			TEXT("Anfrage fehlgeschlagen.")},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		ASSERT_TRUE(Server.SetScenario(Case.Scenario));
		for (const bool bSubmit : {false, true})
		{
			const TSharedPtr<FJsonObject> Before = MakeShared<FJsonObject>();
			Connection->ProposalReply = Before;
			if (bSubmit)
			{
				Connection->SubmitProposal(TEXT("Idee"));
			}
			else
			{
				Connection->LoadProposals();
			}
			ASSERT_TRUE(AwaitReply());
			EXPECT_TRUE(Same(Connection->ProposalStatus, Case.Status)) << Connection->ProposalStatus.ToUtf8();
			EXPECT_EQ(Connection->ProposalReply.Get(), Before.Get()) << "the list stays as it was";
			EXPECT_EQ(Connection->ProposalRevision, 0);
			EXPECT_TRUE(Connection->LastSubmittedProposal.IsEmpty());
		}
	}
	EXPECT_EQ(Requests.Num(), 6);
	EXPECT_TRUE(AllWiped());
}

TEST_F(FAccountTest, ProposalsNeedASessionAndAnOriginBeforeAnythingElse)
{
	ASkarvelServerConnection* Connection = Spawn();
	Connection->SubmitProposal(Proposal(4001));
	Connection->ApiUrl = TEXT("http://127.0.0.1:1");
	Connection->SubmitProposal(Proposal(4001));
	Connection->LoadProposals();
	Connection->ApiUrl.Reset();
	Connection->SessionToken = TEXT("t");
	Connection->SubmitProposal(TEXT(""));
	EXPECT_TRUE(Connection->ProposalStatus.IsEmpty()) << Connection->ProposalStatus.ToUtf8();
	EXPECT_FALSE(Connection->bProposalBusy);
	EXPECT_TRUE(Requests.IsEmpty());
}
