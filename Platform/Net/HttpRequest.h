#pragma once
// Stand-in for the engine's HTTP request interface. Everything here is called
// on the game thread, and the completion runs there too. A started request is
// kept alive by the HTTP module until it completes, so callers may drop it.

#include "Core/Delegate.h"
#include "Core/Misc/Archive.h"
#include "Core/SharedPointer.h"
#include "Core/String.h"
#include "Net/HttpResponse.h"

class IHttpRequest;
using FHttpRequestPtr = TSharedPtr<IHttpRequest>;

// Request, response (null when the transfer failed), connected. A failed
// transfer (no connection, certificate refused, time-out, cancel) reports
// false and no response; any HTTP status counts as connected.
using FHttpRequestCompleteDelegate = TDelegate<void(FHttpRequestPtr, FHttpResponsePtr, bool)>;

class IHttpRequest
{
public:
	virtual ~IHttpRequest() = default;

	virtual void SetURL(const FString& Url) = 0;
	virtual FString GetURL() const = 0;
	// "GET" unless set.
	virtual void SetVerb(const FString& Verb) = 0;
	virtual FString GetVerb() const = 0;
	// Replaces a header of the same name (any letter case); an empty value is sent empty.
	virtual void SetHeader(const FString& Name, const FString& Value) = 0;
	virtual FString GetHeader(const FString& Name) const = 0;
	// The body, sent as UTF-8. Headers and body stay on the request after it
	// completed, until the caller replaces them.
	virtual void SetContentAsString(const FString& Content) = 0;
	virtual FString GetContentAsString() const = 0;
	// Time limit of the whole transfer, connecting included; 0 (the default)
	// means none. Redirects are not followed.
	virtual void SetTimeout(float Seconds) = 0;
	// The response body goes into Stream, on the game thread, instead of into
	// the response. When Stream turns to its error state the transfer stops and
	// completes as failed. The stream serves the next transfer only.
	virtual void SetResponseBodyReceiveStream(TSharedRef<FArchive> Stream) = 0;
	// Largest body kept in the response, in bytes (4 MiB unless set); a longer
	// one stops the transfer, which completes as failed. A streamed body has
	// no such limit.
	virtual void SetResponseBodyMemoryLimit(int64 MaxBytes) = 0;

	// False when the request cannot start (it is already running, the URL is
	// not http or https, the verb is not a word, a header holds a line break).
	virtual bool ProcessRequest() = 0;
	// A running request stops and completes once, as failed, on a later
	// pump of the game thread; anything else is left alone.
	virtual void CancelRequest() = 0;
	virtual FHttpRequestCompleteDelegate& OnProcessRequestComplete() = 0;
};
