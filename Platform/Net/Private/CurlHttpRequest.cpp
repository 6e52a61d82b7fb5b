/*
 * Turns the settings a caller stored into an HTTP transfer and later reports its end.
 * ProcessRequest checks the verb and headers, takes a snapshot and gets an id from the manager; a
 * non-zero id with a live manager marks the request as running. CancelRequest only asks the
 * manager, and the end arrives through Complete, which frees the request before it calls the
 * handler.
 */
#include "Net/Private/CurlHttpRequest.h"

#include "Net/HttpModule.h"
#include "Net/Private/CurlTransfer.h"
#include "Net/Private/HeaderText.h"
#include "Net/Private/HttpManager.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace
{
long TimeoutMilliseconds(float Seconds)
{
	// Written as a negation so that NaN also ends up here. Zero makes the transfer set no timeout.
	if (!(Seconds > 0)) return 0;
	// Rounded up so that a tiny timeout does not turn into none: 0.0004 seconds is 0.4 ms and
	// becomes 1, not 0. The cap keeps the conversion to long in range.
	const double Milliseconds = std::ceil(double(Seconds) * 1000.0);
	return long(std::min(Milliseconds, double(INT32_MAX)));
}

std::string TrustedCertificates()
{
	for (const char* Name : {"SSL_CERT_FILE", "CURL_CA_BUNDLE"})
	{
		const char* Value = std::getenv(Name);
		if (Value && *Value) return Value;
	}
	return std::string();
}
} // namespace

void FCurlHttpRequest::SetHeader(const FString& Name, const FString& Value)
{
	for (TPair<FString, FString>& Header : Headers)
	{
		if (Header.Key.Equals(Name, ESearchCase::IgnoreCase))
		{
			Header.Value = Value;
			return;
		}
	}
	Headers.Add({Name, Value});
}

FString FCurlHttpRequest::GetHeader(const FString& Name) const
{
	for (const TPair<FString, FString>& Header : Headers)
	{
		if (Header.Key.Equals(Name, ESearchCase::IgnoreCase)) return Header.Value;
	}
	return FString();
}

bool FCurlHttpRequest::ProcessRequest()
{
	if (!CanStart()) return false;
	const TSharedRef<FHttpManager> Running = FHttpModule::Get().Manager();
	TransferId = Running->Start(SharedThis(this), MakeSettings());
	// A refused start leaves the id at 0, so the request can be corrected and started again; the
	// completion delegate is not called.
	if (TransferId == 0) return false;
	Manager = Running;
	if (FHttpModule::Get().StartObserver) FHttpModule::Get().StartObserver(SharedThis(this));
	return true;
}

void FCurlHttpRequest::CancelRequest()
{
	if (TransferId == 0) return;
	if (TSharedPtr<FHttpManager> Running = Manager.Pin()) Running->Cancel(TransferId);
}

void FCurlHttpRequest::Complete(FHttpResponsePtr Response, bool bConnected)
{
	// Cleared before the handler runs, so it can start this same request again. The stream is
	// dropped too, and a new run that wants one must set it again.
	TransferId = 0;
	Manager.Reset();
	Stream.Reset();
	// A copy, so a handler may rebind the delegate while it runs.
	const FHttpRequestCompleteDelegate Handler = CompleteDelegate;
	Handler.ExecuteIfBound(AsShared(), Response, bConnected);
}

bool FCurlHttpRequest::CanStart() const
{
	// A transfer dropped by a shutdown leaves the request free again.
	const bool bRunning = TransferId != 0 && Manager.IsValid();
	if (bRunning || !FHeaderText::IsToken(Verb)) return false;
	return std::all_of(Headers.begin(), Headers.end(), [](const TPair<FString, FString>& Header) {
		return FHeaderText::IsToken(Header.Key) && FHeaderText::IsValue(Header.Value);
	});
}

FCurlTransferSettings FCurlHttpRequest::MakeSettings() const
{
	FCurlTransferSettings Settings;
	Settings.Url = Url.ToUtf8();
	Settings.Verb = Verb.ToUtf8();
	bool bHasContentType = false;
	for (const TPair<FString, FString>& Header : Headers)
	{
		// "Name;" is libcurl's way of sending a header with an empty value.
		Settings.HeaderLines.Add(
			(Header.Value.IsEmpty() ? Header.Key + TEXT(";") : Header.Key + TEXT(": ") + Header.Value).ToUtf8());
		bHasContentType |= Header.Key.Equals(TEXT("Content-Type"), ESearchCase::IgnoreCase);
	}
	// No form content type of libcurl's own, and no 100-continue round trip.
	if (!bHasContentType) Settings.HeaderLines.Add("Content-Type:");
	Settings.HeaderLines.Add("Expect:");
	Settings.Body = Body.ToUtf8();
	Settings.TimeoutMs = TimeoutMilliseconds(TimeoutSeconds);
	Settings.CaFile = TrustedCertificates();
	Settings.bStream = Stream.IsValid();
	Settings.MaxBodyBytes = MaxBodyBytes;
	return Settings;
}
