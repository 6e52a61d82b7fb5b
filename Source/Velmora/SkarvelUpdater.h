#pragma once
// The self-updater of one update attempt, owned by the connection: a signed
// manifest, the package download under a hard cap, its digest, the unpacked
// app's checks, the job folder and the hand-over to the external install
// script. Every failure ends in Stop with a German text; the running app is
// never touched here.

#include "Core/CoreMinimal.h"
#include "Core/Function.h"
#include "Json/JsonObject.h"

class IHttpRequest;
class FBoundedDownload;

class FSkarvelUpdater : public TSharedFromThis<FSkarvelUpdater>
{
public:
	FSkarvelUpdater() = default;
	FSkarvelUpdater(const FSkarvelUpdater&) = delete;
	FSkarvelUpdater& operator=(const FSkarvelUpdater&) = delete;
	// Cancels a request still running; the finish callback is dropped uncalled.
	~FSkarvelUpdater();

	// Checks the bundle and the download base, makes the job folder and asks
	// for the manifest. OnDone runs once, when the attempt stops.
	void Start(const FString& ProfileDir, const FString& InProfileName, int64 InCurrentBuild, TFunction<void()> OnDone);
	// Signature and payload checks of the downloaded manifest text.
	void Manifest(const FString& Text);
	void Download();
	// Unpacks, checks the staged app, writes the job files and starts the script.
	void Install();
	void Stop(const FString& Text);
	// Progress from the package writer while an update runs.
	void Refresh();

	// The argument string of the install script's start, paths quoted.
	FString InstallArguments(const FString& StagedApp, uint32 ProcessId) const;

	// The current status text; the connection shows it as its update text.
	FString Message;
	// An update is being prepared or installed: the HUD draws the update screen.
	bool bActive = false;
	// The text of the update screen.
	FString StepText;
	// Download progress, 0..1; 1 while installing.
	float Progress = 0.f;
	FString UpdatesDir;
	FString ProfileName;
	// Always ends with "/".
	FString BaseUrl;
	FString JobId;
	FString JobDir;
	FString PackagePath;
	FString AppPath;
	int64 CurrentBuild = 0;
	TSharedPtr<FJsonObject> Payload;
	TSharedPtr<IHttpRequest> Request;
	TSharedPtr<FBoundedDownload> PackageWriter;
	TFunction<void()> OnFinished;

private:
	void ManifestReply(bool bSucceeded, int32 Status);
	void PackageReply(bool bSucceeded, int32 Status);
	bool CheckPayload() const;
	bool CheckStagedApp(const FString& StagedApp, FString& OutBuildText) const;

	// A check-only run stops once the manifest is verified.
	bool bCheckOnly = false;
};
