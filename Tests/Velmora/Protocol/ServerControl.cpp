/*
 * Sends a request to the local server's port and returns the reply as JSON.
 */
#include "ServerControl.h"

#include "TestClient.h"

FJson ControlPost(uint16_t Port, const std::string& Path, const FJson& Body)
{
	return HttpRequest(Port, "POST", Path, Body.dump()).Json();
}

FJson ControlGet(uint16_t Port, const std::string& Path)
{
	return HttpRequest(Port, "GET", Path).Json();
}
