// The HTTPS account and proposals API: login and registration, the check of
// a saved account at start, and the player proposals. Every reply arrives on
// the game thread in a handler that holds the connection weakly; the password
// and the bearer token are wiped from the request once it has answered, and
// neither ever reaches a log line or a status text.

#include "SkarvelServerConnection.h"
#include "SkarvelServerConnection_Local.h"

#include "Core/HAL/PlatformMisc.h"
#include "Json/JsonReader.h"
#include "Json/JsonSerializer.h"
#include "Json/JsonWriter.h"
#include "Net/HttpModule.h"

namespace
{
constexpr int32 MaxProposalLength = 4000;
constexpr float RequestTimeoutSeconds = 15.f;
constexpr int32 StatusOk = 200;
constexpr int32 StatusUnauthorized = 401;

// SKARVEL_API_URL, or the built-in origin when it is unset or empty.
FString ApiOrigin()
{
	const FString Configured = FPlatformMisc::GetEnvironmentVariable(TEXT("SKARVEL_API_URL"));
	return Configured.IsEmpty() ? FString(VELMORA_API_ORIGIN) : Configured;
}

// HTTPS anywhere; plain HTTP only to the local test server, so that a
// password never travels in clear to another host.
bool IsAllowedOrigin(const FString& Origin)
{
	return Origin.StartsWith(TEXT("https://"), ESearchCase::IgnoreCase)
		|| SkarvelServerConnectionLocal::IsLocalTestServer(Origin, TEXT("http://"));
}

// The category is put into the request URL unescaped, so this fixed list is what keeps other text
// out of the query.
bool IsProposalCategory(const FString& Category)
{
	for (const TCHAR* Known : {TEXT("proposed"), TEXT("accepted"), TEXT("implemented")})
	{
		if (Category.Equals(Known, ESearchCase::IgnoreCase))
		{
			return true;
		}
	}
	return false;
}

FString PrettyJson(const TSharedPtr<FJsonObject>& Object)
{
	FString Text;
	FJsonSerializer::Serialize(Object, TJsonWriterFactory<>::Create(&Text));
	return Text;
}

TSharedRef<IHttpRequest> NewRequest(const FString& Url, const TCHAR* Verb)
{
	const TSharedRef<IHttpRequest> Request = FHttpModule::Get().CreateRequest();
	Request->SetURL(Url);
	Request->SetVerb(Verb);
	Request->SetTimeout(RequestTimeoutSeconds);
	return Request;
}

// The reply's body as a JSON object; null without a reply or for any other body.
TSharedPtr<FJsonObject> ReplyObject(const FHttpResponsePtr& Response, bool bConnected)
{
	TSharedPtr<FJsonObject> Object;
	if (!Response || !bConnected
		|| !FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Response->GetContentAsString()), Object))
	{
		return nullptr;
	}
	return Object;
}

void LoginReply(ASkarvelServerConnection& Connection, IHttpRequest& Request, const FHttpResponsePtr& Response, bool bConnected)
{
	// Wiping the body and clearing bBusy come before the first return, so no outcome leaves the
	// password in the request or blocks the next login.
	Request.SetContentAsString(FString());
	Connection.bBusy = false;
	if (!Response || !bConnected)
	{
		Connection.StatusText = TEXT("Anmeldeserver nicht erreichbar");
		return;
	}
	const TSharedPtr<FJsonObject> Reply = ReplyObject(Response, bConnected);
	if (Response->GetResponseCode() != StatusOk || !Reply || !Reply->HasTypedField<EJson::String>(TEXT("token")))
	{
		Connection.StatusText = TEXT("Anmeldung fehlgeschlagen. Kontodaten prüfen oder später erneut versuchen.");
		return;
	}
	// An empty token counts: the game server decides what it is worth.
	const FString Token = Reply->GetStringField(TEXT("token"));
	FSkarvelProfile& Profile = Connection.Profile;
	if (Profile.bEnabled && Profile.Data)
	{
		Profile.Data->SetStringField(TEXT("token"), Token);
		// The account is optional here; without it the profile keeps the account it had beside the
		// new token.
		if (Reply->HasTypedField<EJson::Object>(TEXT("account")))
		{
			Profile.Data->SetObjectField(TEXT("account"), Reply->GetObjectField(TEXT("account")));
		}
		if (Profile.Save())
		{
			UE_LOG(LogTemp, Display, TEXT("SKARVEL_PROFILE_SAVED"));
		}
	}
	Connection.Connect(Token);
}

// Ends the check that RestoreProfile began. Only a 401 discards the saved token; no reply, another
// status or an unusable body leaves it in the profile for the next start, and only a 200 with an
// account object goes on to Connect.
void AccountReply(ASkarvelServerConnection& Connection, IHttpRequest& Request, const FHttpResponsePtr& Response, bool bConnected,
	const FString& Token)
{
	Request.SetHeader(TEXT("Authorization"), FString());
	Connection.bBusy = false;
	if (!Response || !bConnected)
	{
		Connection.StatusText = TEXT("Konto nicht erreichbar. Anmeldung bleibt gespeichert; später erneut versuchen.");
		return;
	}
	const TSharedPtr<FJsonObject>& Data = Connection.Profile.Data;
	// Tested before the body is parsed, because a 401 must clear the login whatever its body
	// holds.
	if (Response->GetResponseCode() == StatusUnauthorized)
	{
		if (Data)
		{
			// An empty token makes SavedToken return empty, so the next start skips RestoreProfile
			// and tries the other ways in.
			Data->SetStringField(TEXT("token"), FString());
			Data->SetObjectField(TEXT("account"), MakeShared<FJsonObject>());
		}
		Connection.Profile.Save();
		Connection.StatusText = TEXT("Anmeldung abgelaufen. Bitte erneut anmelden.");
		return;
	}
	const TSharedPtr<FJsonObject> Reply = ReplyObject(Response, bConnected);
	if (Response->GetResponseCode() != StatusOk || !Reply || !Reply->HasTypedField<EJson::Object>(TEXT("account")))
	{
		Connection.StatusText = TEXT("Gespeichertes Konto konnte nicht geprüft werden.");
		return;
	}
	if (Data)
	{
		Data->SetObjectField(TEXT("account"), Reply->GetObjectField(TEXT("account")));
	}
	Connection.Profile.Save();
	UE_LOG(LogTemp, Display, TEXT("SKARVEL_PROFILE_RESTORED"));
	// This is the token the request was sent with, copied into the handler; the reply only renews
	// the account data.
	Connection.Connect(Token);
}

// What was asked for, copied when the request goes out, because the category on the connection can
// change before the reply arrives.
struct FProposalRequest
{
	bool bSubmit = false;
	FString Category;
	FString Detail;
};

void ProposalsReply(ASkarvelServerConnection& Connection, IHttpRequest& Request, const FHttpResponsePtr& Response,
	bool bConnected, const FProposalRequest& Sent)
{
	Request.SetHeader(TEXT("Authorization"), FString());
	Request.SetContentAsString(FString());
	// Must be cleared before the LoadProposals call below, which returns without a request while
	// bProposalBusy is set.
	Connection.bProposalBusy = false;
	const TSharedPtr<FJsonObject> Reply = ReplyObject(Response, bConnected);
	// A body that is no JSON object counts as unreachable whatever the status code, so the error
	// text below is only read from a parsed reply.
	if (!Reply)
	{
		Connection.ProposalStatus = TEXT("Vorschlagsverwaltung nicht erreichbar. Dein Entwurf bleibt erhalten.");
		return;
	}
	if (Response->GetResponseCode() != StatusOk)
	{
		Connection.ProposalStatus = Reply->HasTypedField<EJson::String>(TEXT("error")) ? Reply->GetStringField(TEXT("error"))
																					   : FString(TEXT("Anfrage fehlgeschlagen."));
		return;
	}
	if (Sent.bSubmit)
	{
		// Recorded only once the server has answered 200, so a failed submission changes neither
		// this text nor the revision. The reload then fetches the list of the current category.
		Connection.LastSubmittedProposal = Sent.Detail;
		++Connection.ProposalRevision;
		Connection.ProposalStatus = TEXT("Vorschlag eingereicht.");
		Connection.LoadProposals();
		return;
	}
	// The panel may have switched to another category while this one loaded.
	if (Sent.Category.Equals(Connection.ProposalCategory, ESearchCase::IgnoreCase))
	{
		Connection.ProposalReply = Reply;
		Connection.ProposalStatus = TEXT("Vorschläge aktualisiert.");
	}
}
} // namespace

void ASkarvelServerConnection::Login(const FString& UserName, const FString& Password, bool bRegister)
{
	if (bBusy || bConnecting || bJoined)
	{
		return;
	}
	// Set before the input checks, so an attempt with an empty name or password counts as well.
	bLoginRequested = true;
	// Only the name is trimmed; blanks in a password may be part of it and are sent as typed.
	const FString AccountName = UserName.TrimStartAndEnd();
	if (AccountName.IsEmpty() || Password.IsEmpty())
	{
		StatusText = TEXT("Bitte Kontoname und Passwort eingeben");
		return;
	}
	const FString Origin = ApiOrigin();
	if (!IsAllowedOrigin(Origin))
	{
		StatusText = TEXT("Anmeldung erfordert HTTPS oder lokalen Testserver");
		return;
	}
	// Kept for the proposals requests, which build their URLs from it.
	ApiUrl = Origin;

	const TSharedPtr<FJsonObject> Body = MakeShared<FJsonObject>();
	Body->SetStringField(TEXT("username"), AccountName);
	Body->SetStringField(TEXT("password"), Password);
	const TSharedRef<IHttpRequest> Request
		= NewRequest(ApiUrl + (bRegister ? TEXT("/api/register") : TEXT("/api/login")), TEXT("POST"));
	Request->SetHeader(TEXT("Content-Type"), TEXT("application/json"));
	Request->SetContentAsString(PrettyJson(Body));
	// The weak binding drops the reply when the actor is gone, which is what allows the handler to
	// capture this.
	Request->OnProcessRequestComplete().BindWeakLambda(
		this, [this](FHttpRequestPtr Done, FHttpResponsePtr Response, bool bConnected) {
			LoginReply(*this, *Done, Response, bConnected);
		});
	bBusy = true;
	StatusText = TEXT("Anmeldung wird geprüft ...");
	if (!Request->ProcessRequest())
	{
		// A request that did not start cannot be relied on to call the handler, so the flag is
		// cleared here; left set, it would make Login return at once from then on.
		bBusy = false;
		StatusText = TEXT("Anfrage konnte nicht gestartet werden");
	}
}

// Its one caller runs it once at start and only with a saved token, so it
// tests neither the token nor bBusy.
void ASkarvelServerConnection::RestoreProfile()
{
	const FString Token = SavedToken();
	// Kept also when it is refused.
	ApiUrl = ApiOrigin();
	// Stops before the saved token is put into a request, so this check never sends it to a
	// refused origin. The profile keeps the token.
	if (!IsAllowedOrigin(ApiUrl))
	{
		return;
	}
	const TSharedRef<IHttpRequest> Request = NewRequest(ApiUrl + TEXT("/api/account"), TEXT("GET"));
	Request->SetHeader(TEXT("Authorization"), TEXT("Bearer ") + Token);
	Request->OnProcessRequestComplete().BindWeakLambda(
		this, [this, Token](FHttpRequestPtr Done, FHttpResponsePtr Response, bool bConnected) {
			AccountReply(*this, *Done, Response, bConnected, Token);
		});
	bBusy = true;
	StatusText = TEXT("Gespeichertes Konto wird geprüft …");
	if (!Request->ProcessRequest())
	{
		bBusy = false;
		StatusText = TEXT("Kontoanfrage konnte nicht gestartet werden.");
	}
}

void ASkarvelServerConnection::LoadProposals()
{
	RequestProposals(FString(), false);
}

void ASkarvelServerConnection::SubmitProposal(const FString& Text)
{
	// Trimming comes before the length check, so a text of blanks alone ends up with length 0 and
	// is refused.
	RequestProposals(Text.TrimStartAndEnd(), true);
}

// A request refused by a guard is not remembered; the panel asks again.
void ASkarvelServerConnection::RequestProposals(const FString& Detail, bool bSubmit)
{
	// The bearer header needs the session token and the address needs ApiUrl; while either is
	// empty, or a request is running, the call does nothing.
	if (bProposalBusy || SessionToken.IsEmpty() || ApiUrl.IsEmpty())
	{
		return;
	}
	if (bSubmit && (Detail.Len() < 1 || Detail.Len() > MaxProposalLength))
	{
		ProposalStatus = TEXT("Bitte eine Beschreibung mit 1 bis 4000 Zeichen eingeben.");
		return;
	}
	const FProposalRequest Sent{bSubmit, ProposalCategory, Detail};
	// Applies to a submission too, although its URL carries no category.
	if (!IsProposalCategory(Sent.Category))
	{
		return;
	}
	// A list request ends in /api/proposals?category=accepted, for example; a submission uses the
	// bare path and carries its text in the body.
	const FString Url = ApiUrl + TEXT("/api/proposals") + (bSubmit ? FString() : TEXT("?category=") + Sent.Category);
	const TSharedRef<IHttpRequest> Request = NewRequest(Url, bSubmit ? TEXT("POST") : TEXT("GET"));
	Request->SetHeader(TEXT("Content-Type"), TEXT("application/json"));
	Request->SetHeader(TEXT("Authorization"), TEXT("Bearer ") + SessionToken);
	if (bSubmit)
	{
		const TSharedPtr<FJsonObject> Body = MakeShared<FJsonObject>();
		Body->SetStringField(TEXT("detail"), Detail);
		Request->SetContentAsString(PrettyJson(Body));
	}
	Request->OnProcessRequestComplete().BindWeakLambda(
		this, [this, Sent](FHttpRequestPtr Done, FHttpResponsePtr Response, bool bConnected) {
			ProposalsReply(*this, *Done, Response, bConnected, Sent);
		});
	bProposalBusy = true;
	ProposalStatus = bSubmit ? TEXT("Vorschlag wird gesendet …") : TEXT("Vorschläge werden geladen …");
	if (!Request->ProcessRequest())
	{
		// Cleared for the same reason as bBusy in Login: otherwise no later request would pass the
		// first guard.
		bProposalBusy = false;
		ProposalStatus = TEXT("Anfrage konnte nicht gestartet werden.");
	}
}
