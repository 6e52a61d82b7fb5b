#pragma once
// Stand-in for the engine's HTTP response interface: what a finished request
// received. The body was read whole into memory unless the request streamed
// it into an archive, in which case the content here is empty.

#include "Core/SharedPointer.h"
#include "Core/String.h"

class IHttpResponse
{
public:
	virtual ~IHttpResponse() = default;

	virtual int32 GetResponseCode() const = 0;
	// The body decoded as UTF-8; empty when it is not valid UTF-8.
	virtual FString GetContentAsString() const = 0;
	// Case-insensitive; repeated headers are joined with ", "; empty when absent.
	virtual FString GetHeader(const FString& Name) const = 0;
};

using FHttpResponsePtr = TSharedPtr<IHttpResponse>;
