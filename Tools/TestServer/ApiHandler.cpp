/*
 * Routes the game's API requests and turns the results of the account and proposal stores into
 * HTTP replies. Handle goes by path first and method second, so a known path with the wrong method
 * gets 405 and an unknown path 404. Login and registration hand out a token; the other requests
 * look up its account before they read a query or body, and answer 401 if there is none. Both
 * stores are held by reference and must outlive the handler.
 */
#include "ApiHandler.h"

#include "AccountStore.h"
#include "ProposalStore.h"

namespace
{
FHttpReply MethodNotAllowed()
{
	return FHttpReply::Error(405, "Methode nicht erlaubt.");
}

FHttpReply NotLoggedIn()
{
	return FHttpReply::Error(401, "Anmeldung abgelaufen. Bitte erneut anmelden.");
}

FHttpReply BadRequest()
{
	return FHttpReply::Error(400, "Ungültige Anfrage.");
}
}

FApiHandler::FApiHandler(FAccountStore& InAccounts, FProposalStore& InProposals) : Accounts(InAccounts), Proposals(InProposals) {}

FHttpReply FApiHandler::Handle(const FHttpExchange& Request)
{
	const std::string Path = Request.Path();
	const bool bGet = Request.Method == "GET";
	const bool bPost = Request.Method == "POST";
	if (Path == "/api/login" || Path == "/api/register")
	{
		return bPost ? Login(Request, Path == "/api/register") : MethodNotAllowed();
	}
	if (Path == "/api/account")
	{
		return bGet ? Account(Request) : MethodNotAllowed();
	}
	if (Path == "/api/proposals")
	{
		return bGet ? ListProposals(Request) : bPost ? SubmitProposal(Request) : MethodNotAllowed();
	}
	return FHttpReply::Error(404, "Nicht gefunden.");
}

// Serves both paths, which differ only in the store call: a successful registration goes on to get
// a token like a login, so the client need not log in separately.
FHttpReply FApiHandler::Login(const FHttpExchange& Request, bool bRegister)
{
	const std::optional<FJson> Body = ParseJson(Request.Body);
	if (!Body || !Body->is_object())
	{
		return BadRequest();
	}
	const FJson* Name = FindField(*Body, "username");
	const FJson* Password = FindField(*Body, "password");
	if (!Name || !Name->is_string() || !Password || !Password->is_string())
	{
		return FHttpReply::Error(400, "Kontoname und Passwort erforderlich.");
	}
	const std::string NameText = Name->get<std::string>();
	const std::string PasswordText = Password->get<std::string>();
	const EAccountResult Result
		= bRegister ? Accounts.Register(NameText, PasswordText) : Accounts.CheckPassword(NameText, PasswordText);
	// Every result but Ok returns here, so the code below runs only for an account that exists and
	// whose password was accepted or just set.
	switch (Result)
	{
	case EAccountResult::Invalid: return FHttpReply::Error(400, "Kontoname und Passwort erforderlich.");
	case EAccountResult::Taken: return FHttpReply::Error(409, "Dieser Kontoname ist vergeben.");
	case EAccountResult::WrongCredentials: return FHttpReply::Error(401, "Kontoname oder Passwort falsch.");
	case EAccountResult::Ok: break;
	}
	const std::string Token = Accounts.IssueToken(NameText);
	// Find trims and lower-cases the name, so the text as sent still finds the account that
	// Register stored trimmed.
	const FAccount* Account = Accounts.Find(NameText);
	// The token is also empty when no random bytes could be had, which is the server's failure and
	// not the client's, hence 500.
	if (Token.empty() || !Account)
	{
		return FHttpReply::Error(500, "Anmeldung konnte nicht gespeichert werden.");
	}
	return FHttpReply::Json(200, {{"token", Token}, {"account", Account->ToJson()}});
}

FHttpReply FApiHandler::Account(const FHttpExchange& Request)
{
	const FAccount* Account = Accounts.AccountForToken(Request.BearerToken());
	return Account ? FHttpReply::Json(200, {{"account", Account->ToJson()}}) : NotLoggedIn();
}

FHttpReply FApiHandler::ListProposals(const FHttpExchange& Request)
{
	if (!Accounts.AccountForToken(Request.BearerToken()))
	{
		return NotLoggedIn();
	}
	const std::string Given = Request.QueryValue("category");
	// An empty category means "proposed"; any other text has to be one the store knows.
	const std::optional<std::string> Category = FProposalStore::Category(Given.empty() ? "proposed" : Given);
	if (!Category)
	{
		return FHttpReply::Error(400, "Unbekannte Kategorie.");
	}
	return FHttpReply::Json(200, Proposals.List(*Category));
}

FHttpReply FApiHandler::SubmitProposal(const FHttpExchange& Request)
{
	const FAccount* Account = Accounts.AccountForToken(Request.BearerToken());
	if (!Account)
	{
		return NotLoggedIn();
	}
	const std::optional<FJson> Body = ParseJson(Request.Body);
	if (!Body || !Body->is_object())
	{
		return BadRequest();
	}
	std::string Detail = TrimWhite(ReadString(*Body, "detail"));
	// Measured after trimming, so surrounding blanks do not count towards the limit. Text for
	// which no length can be given is refused with the same message.
	const std::optional<size_t> Length = Utf16Length(Detail);
	if (!Length || *Length < 1 || *Length > FProposalStore::MaxDetailUnits)
	{
		return FHttpReply::Error(400, "Bitte eine Beschreibung mit 1 bis 4000 Zeichen eingeben.");
	}
	const FProposal& Proposal = Proposals.Submit(std::move(Detail), Account->Name);
	// The counts are read after Submit, so they describe the store as it is with this proposal
	// handed in.
	return FHttpReply::Json(200, {{"proposal", Proposal.ToJson()}, {"counts", Proposals.List("proposed")["counts"]}});
}
