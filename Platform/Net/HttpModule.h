#pragma once
// Stand-in for the engine's HTTP module: the factory of requests over one
// libcurl worker thread. Certificates and host names are always verified;
// SSL_CERT_FILE, or else CURL_CA_BUNDLE, names the trusted certificates.

#include "Core/Function.h"
#include "Core/SharedPointer.h"
#include "Net/HttpRequest.h"

class FHttpManager;

class FHttpModule
{
public:
	static FHttpModule& Get();

	TSharedRef<IHttpRequest> CreateRequest();
	// Joins the worker; requests still running never complete. The next
	// request starts a new worker. Also run at program exit.
	void Shutdown();
	// Sees every request that starts; tests keep them to look at them after
	// their replies. Empty by default.
	void SetStartObserver(TFunction<void(const TSharedRef<IHttpRequest>&)> Observer) { StartObserver = std::move(Observer); }

	~FHttpModule();
	FHttpModule(const FHttpModule&) = delete;
	FHttpModule& operator=(const FHttpModule&) = delete;

private:
	friend class FCurlHttpRequest;

	FHttpModule();
	TSharedRef<FHttpManager> Manager();

	TSharedPtr<FHttpManager> Running;
	TFunction<void(const TSharedRef<IHttpRequest>&)> StartObserver;
};
