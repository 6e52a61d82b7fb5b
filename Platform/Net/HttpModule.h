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
	// The module the program made (the launcher, or a test for itself); a
	// fatal check when there is none.
	static FHttpModule& Get();

	// Sets libcurl (and with it OpenSSL) up and becomes the module Get
	// returns until it ends; then the one made before it (if any) is back, so
	// a run or a test can make its own inside a program's. Modules end in
	// reverse.
	FHttpModule();
	// Shuts down, then cleans libcurl up.
	~FHttpModule();
	FHttpModule(const FHttpModule&) = delete;
	FHttpModule& operator=(const FHttpModule&) = delete;

	TSharedRef<IHttpRequest> CreateRequest();
	// Joins the worker; requests still running never complete. The next
	// request starts a new worker. Also run when the module ends.
	void Shutdown();
	// Sees every request that starts; tests keep them to look at them after
	// their replies. Empty by default.
	void SetStartObserver(TFunction<void(const TSharedRef<IHttpRequest>&)> Observer) { StartObserver = std::move(Observer); }

private:
	friend class FCurlHttpRequest;

	TSharedRef<FHttpManager> Manager();

	FHttpModule* Previous = nullptr;
	TSharedPtr<FHttpManager> Running;
	TFunction<void(const TSharedRef<IHttpRequest>&)> StartObserver;
};
