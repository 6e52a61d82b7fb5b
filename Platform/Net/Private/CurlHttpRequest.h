/*
 * Holds what callers set until ProcessRequest copies it into transfer settings, then tracks the
 * running transfer by its id and a weak manager pointer. Setters do not check their input; a bad
 * verb or header shows up as a refused start.
 */
#pragma once
// The HTTP request as callers see it: settings kept on the game thread, a
// snapshot of them handed to the worker when the request starts.

#include "Core/Array.h"
#include "Core/Map.h"
#include "Net/HttpRequest.h"

#include <algorithm>

class FHttpManager;
struct FCurlTransferSettings;

class FCurlHttpRequest final : public IHttpRequest, public TSharedFromThis<FCurlHttpRequest>
{
public:
	void SetURL(const FString& InUrl) override { Url = InUrl; }
	FString GetURL() const override { return Url; }
	void SetVerb(const FString& InVerb) override { Verb = InVerb; }
	FString GetVerb() const override { return Verb; }
	void SetHeader(const FString& Name, const FString& Value) override;
	FString GetHeader(const FString& Name) const override;
	void SetContentAsString(const FString& Content) override { Body = Content; }
	FString GetContentAsString() const override { return Body; }
	void SetTimeout(float Seconds) override { TimeoutSeconds = Seconds; }
	// Not part of the snapshot: the manager asks for the stream again with each batch, so
	// replacing it during a streamed transfer redirects the batches that follow.
	void SetResponseBodyReceiveStream(TSharedRef<FArchive> InStream) override { Stream = InStream; }
	// A negative limit counts as 0, which fails a transfer as soon as an unstreamed body has any
	// bytes.
	void SetResponseBodyMemoryLimit(int64 MaxBytes) override { MaxBodyBytes = std::max<int64>(MaxBytes, 0); }
	bool ProcessRequest() override;
	void CancelRequest() override;
	FHttpRequestCompleteDelegate& OnProcessRequestComplete() override { return CompleteDelegate; }

	// For the manager.
	FArchive* GetStream() const { return Stream.Get(); }
	void Complete(FHttpResponsePtr Response, bool bConnected);

private:
	bool CanStart() const;
	FCurlTransferSettings MakeSettings() const;

	FString Url;
	FString Verb = TEXT("GET");
	// SetHeader keeps names unique regardless of case, and headers go out in the order they were
	// first set.
	TArray<TPair<FString, FString>> Headers;
	FString Body;
	float TimeoutSeconds = 0;
	TSharedPtr<FArchive> Stream;
	int64 MaxBodyBytes = 4 * 1024 * 1024;
	FHttpRequestCompleteDelegate CompleteDelegate;
	TWeakPtr<FHttpManager> Manager;
	uint64 TransferId = 0;
};
