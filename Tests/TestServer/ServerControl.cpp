/*
 * Posts JSON to the local server and filters its recorded entries by their "what" value, both
 * through HttpRequest; a reply without a "recorded" member yields an empty list.
 */
#include "ServerControl.h"

#include "TestClient.h"

FJson ControlPost(uint16_t Port, const std::string& Path, const FJson& Body)
{
	return HttpRequest(Port, "POST", Path, Body.dump()).Json();
}

std::vector<FJson> RecordedOf(uint16_t Port, const std::string& What)
{
	const FJson Recorded = HttpRequest(Port, "GET", "/test/recorded").Json();
	std::vector<FJson> Entries;
	if (!Recorded.is_object() || !Recorded.contains("recorded"))
	{
		return Entries;
	}
	for (const FJson& Entry : Recorded["recorded"])
	{
		if (Entry.value("what", "") == What)
		{
			Entries.push_back(Entry);
		}
	}
	return Entries;
}
