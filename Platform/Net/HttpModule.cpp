/*
 * Keeps track of the current HTTP module and creates its manager on first use. Nested modules form
 * a stack linked through Previous, which is why they must end in reverse order.
 */
#include "Net/HttpModule.h"

#include "Core/CoreTypes.h"
#include "Net/Private/CurlHttpRequest.h"
#include "Net/Private/HttpManager.h"

#include <curl/curl.h>

namespace
{
FHttpModule* GHttpModule = nullptr;
}

FHttpModule& FHttpModule::Get()
{
	check(GHttpModule && "no FHttpModule: the launcher, or the test, makes one");
	return *GHttpModule;
}

FHttpModule::FHttpModule() : Previous(GHttpModule)
{
	// libcurl counts these calls, so each module's cleanup pairs with its own init.
	curl_global_init(CURL_GLOBAL_DEFAULT);
	GHttpModule = this;
}

// The worker is joined while libcurl still works.
FHttpModule::~FHttpModule()
{
	check(GHttpModule == this && "HTTP modules end in reverse");
	Shutdown();
	GHttpModule = Previous;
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
