/*
 * Answers queries on a finished response by decoding the stored body and searching the header list
 * anew on each call.
 */
#include "Net/Private/CurlHttpResponse.h"

FCurlHttpResponse::FCurlHttpResponse(int32 InCode, TArray<TPair<FString, FString>> InHeaders, std::string InBody)
	: Code(InCode), Headers(std::move(InHeaders)), Body(std::move(InBody))
{
}

FString FCurlHttpResponse::GetContentAsString() const
{
	FString Text;
	FString::FromUtf8(Body, Text);
	return Text;
}

FString FCurlHttpResponse::GetHeader(const FString& Name) const
{
	FString Joined;
	bool bFound = false;
	for (const TPair<FString, FString>& Header : Headers)
	{
		if (!Header.Key.Equals(Name, ESearchCase::IgnoreCase)) continue;
		// The flag, not the text so far, decides on the separator: an empty value followed by "b"
		// gives ", b".
		if (bFound) Joined += TEXT(", ");
		Joined += Header.Value;
		bFound = true;
	}
	return Joined;
}
