// The HTTPS account and proposals API: login and registration, the check of
// a saved account at start, and the player proposals.

#include "SkarvelServerConnection.h"

#include "Core/HAL/PlatformMisc.h"

namespace
{
constexpr int32 MaxProposalLength = 4000;

// SKARVEL_API_URL, or the built-in origin when it is unset or empty.
FString ApiOrigin()
{
	const FString Configured = FPlatformMisc::GetEnvironmentVariable(TEXT("SKARVEL_API_URL"));
	return Configured.IsEmpty() ? FString(VELMORA_API_ORIGIN) : Configured;
}

// Plain HTTP only to a local test server, and only with a port.
bool IsAllowedOrigin(const FString& Origin)
{
	return Origin.StartsWith(TEXT("https://"), ESearchCase::IgnoreCase) ||
		   Origin.StartsWith(TEXT("http://127.0.0.1:"), ESearchCase::IgnoreCase);
}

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
} // namespace

void ASkarvelServerConnection::Login(const FString& UserName, const FString& Password, bool /*bRegister*/)
{
	if (bBusy || bConnecting || bJoined)
	{
		return;
	}
	bLoginRequested = true;
	if (UserName.TrimStartAndEnd().IsEmpty() || Password.IsEmpty())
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
	ApiUrl = Origin;
	// No request is sent yet: the account client is not part of the program.
}

void ASkarvelServerConnection::RestoreProfile()
{
	// Kept also when it is refused.
	ApiUrl = ApiOrigin();
	if (!IsAllowedOrigin(ApiUrl))
	{
		return;
	}
	// No request is sent yet: the account client is not part of the program.
}

void ASkarvelServerConnection::LoadProposals()
{
	RequestProposals(FString(), false);
}

void ASkarvelServerConnection::SubmitProposal(const FString& Text)
{
	RequestProposals(Text.TrimStartAndEnd(), true);
}

void ASkarvelServerConnection::RequestProposals(const FString& Detail, bool bSubmit)
{
	if (bProposalBusy || SessionToken.IsEmpty() || ApiUrl.IsEmpty())
	{
		return;
	}
	if (bSubmit && (Detail.Len() < 1 || Detail.Len() > MaxProposalLength))
	{
		ProposalStatus = TEXT("Bitte eine Beschreibung mit 1 bis 4000 Zeichen eingeben.");
		return;
	}
	if (!IsProposalCategory(ProposalCategory))
	{
		return;
	}
	// No request is sent yet: the proposals client is not part of the program.
}
