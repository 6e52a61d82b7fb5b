#include "Net/HttpModule.h"

#include "Net/Private/CurlHttpRequest.h"
#include "Net/Private/HttpManager.h"

#include <curl/curl.h>

FHttpModule& FHttpModule::Get()
{
	static FHttpModule Module;
	return Module;
}

// libcurl (and through it OpenSSL) is set up before the module's own exit
// handler is registered, so at exit the worker is joined while both still work.
FHttpModule::FHttpModule()
{
	curl_global_init(CURL_GLOBAL_DEFAULT);
}

FHttpModule::~FHttpModule()
{
	Shutdown();
	curl_global_cleanup();
}

TSharedRef<IHttpRequest> FHttpModule::CreateRequest()
{
	return MakeShared<FCurlHttpRequest>();
}

void FHttpModule::Shutdown()
{
	Running.Reset();
}

TSharedRef<FHttpManager> FHttpModule::Manager()
{
	if (!Running) Running = MakeShared<FHttpManager>();
	return Running.ToSharedRef();
}
