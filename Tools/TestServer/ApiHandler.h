#pragma once

// The game's HTTP API: login, registration, account check and proposals.
// Error bodies carry a German "error" text, which the client shows as it stands.

#include "HttpExchange.h"

class FAccountStore;
class FProposalStore;

class FApiHandler
{
public:
	FApiHandler(FAccountStore& Accounts, FProposalStore& Proposals);

	FHttpReply Handle(const FHttpExchange& Request);

private:
	FHttpReply Login(const FHttpExchange& Request, bool bRegister);
	FHttpReply Account(const FHttpExchange& Request);
	FHttpReply ListProposals(const FHttpExchange& Request);
	FHttpReply SubmitProposal(const FHttpExchange& Request);

	FAccountStore& Accounts;
	FProposalStore& Proposals;
};
