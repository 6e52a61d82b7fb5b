// The connection's side of the self-updater: starting a check and mirroring
// the updater's state for the HUD's update screen; also the one test of a
// local test-server address that every address from outside goes through.

#include "SkarvelServerConnection.h"
#include "SkarvelServerConnection_Local.h"

#include "SkarvelUpdater.h"

#include "Core/HAL/PlatformMisc.h"

namespace
{
bool IsPort(const FString& Text)
{
	if (Text.IsEmpty() || Text.Len() > 5)
	{
		return false;
	}
	int32 Value = 0;
	for (const TCHAR C : Text)
	{
		if (C < u'0' || C > u'9')
		{
			return false;
		}
		Value = Value * 10 + (C - u'0');
	}
	return Value >= 1 && Value <= 65535;
}
} // namespace

bool SkarvelServerConnectionLocal::IsLocalTestServer(const FString& Address, const TCHAR* Scheme)
{
	const FString Prefix(Scheme);
	if (!Address.StartsWith(Prefix, ESearchCase::IgnoreCase))
	{
		return false;
	}
	const FString Rest = Address.RightChop(Prefix.Len());
	int32 End = 0;
	while (End < Rest.Len() && Rest[End] != u'/' && Rest[End] != u'?' && Rest[End] != u'#')
	{
		++End;
	}
	// "127.0.0.1:1@elsewhere" would name another host behind a user part.
	const FString Authority = Rest.Left(End);
	const FString Host = TEXT("127.0.0.1:");
	return !Authority.Contains(TEXT("@")) && Authority.StartsWith(Host, ESearchCase::CaseSensitive)
		&& IsPort(Authority.RightChop(Host.Len()));
}

void ASkarvelServerConnection::StartUpdatePruefung()
{
	// The previous updater goes with its request and its uncalled callback.
	Updater = MakeShared<FSkarvelUpdater>();
	bUpdateChecking = true;
	TWeakObjectPtr<ASkarvelServerConnection> Weak(this);
	Updater->Start(Profile.Directory, Profile.ProfileName, Profile.Build, [Weak] {
		ASkarvelServerConnection* Self = Weak.Get();
		if (!Self)
		{
			return;
		}
		Self->bUpdateChecking = false;
		if (Self->bNetworkProbe && !FPlatformMisc::GetEnvironmentVariable(TEXT("SKARVEL_PROFILE_TEST_ROOT")).IsEmpty()
			&& FPlatformMisc::GetEnvironmentVariable(TEXT("SKARVEL_UPDATE_CHECK_ONLY")).Equals(TEXT("1")))
		{
			FPlatformMisc::RequestExit(false);
		}
	});
}

void ASkarvelServerConnection::RefreshUpdate()
{
	if (!Updater)
	{
		bUpdateActive = false;
		UpdateScreenText = FString();
		UpdateProgress = 0.f;
		return;
	}
	Updater->Refresh();
	bUpdateActive = Updater->bActive;
	UpdateScreenText = Updater->StepText;
	UpdateProgress = Updater->Progress;
}
