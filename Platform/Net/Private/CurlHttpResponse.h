/*
 * Keeps a finished transfer's results as an immutable object, with headers in arrival order,
 * duplicates included, and the body as raw bytes.
 */
#pragma once
// A finished transfer's status, headers and (unless streamed) body.

#include "Core/Array.h"
#include "Core/Map.h"
#include "Net/HttpResponse.h"

#include <string>

class FCurlHttpResponse final : public IHttpResponse
{
public:
	FCurlHttpResponse(int32 Code, TArray<TPair<FString, FString>> Headers, std::string Body);

	int32 GetResponseCode() const override { return Code; }
	FString GetContentAsString() const override;
	FString GetHeader(const FString& Name) const override;

private:
	int32 Code;
	TArray<TPair<FString, FString>> Headers;
	std::string Body;
};
