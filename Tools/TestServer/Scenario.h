#pragma once

// Named scenarios and fault injections, chosen by --scenario or POST
// /test/scenario. One scenario is in force at a time; its parameters come from
// the request, with the defaults of its name filling the rest.

#include "HttpExchange.h"
#include "JsonFields.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

enum class EScenarioKind
{
	Normal,
	Reject,        // hello answered with an error "code", then close 1008
	Oversize,      // one snapshot padded to "size" characters
	Garbage,       // one frame of "text" that is not JSON
	BadSeq,        // one snapshot with the seq "seq": "stale", "repeated" or literal JSON text
	Silence,       // no snapshots once "after" were sent
	Drop,          // TCP closed without a close frame once "after" snapshots were sent
	SlowHttp,      // API replies held back "delay_ms"
	HttpError,     // API replies with "status" and, when given, an "error" text
	HtmlError,     // API replies with "status" and an HTML page
	EarlySnapshot, // a snapshot with seq "seq" sent before the welcome
};

struct FScenario
{
	EScenarioKind Kind = EScenarioKind::Normal;
	FJson Description = FJson::object({{"name", "normal"}});
	std::string Code;
	std::string Text;
	std::string Seq;
	std::string Path;
	std::optional<std::string> ErrorText;
	int64_t After = 0;
	int64_t Size = 0;
	int64_t DelayMs = 0;
	int Status = 200;

	// Request is {"name": ..., parameters...}; nothing with a reason for an
	// unknown name, an unknown parameter or a value of the wrong type.
	static std::optional<FScenario> FromJson(const FJson& Request, std::string& Error);

	// Faults that fire once per socket after "after" snapshots.
	bool IsOneShot() const;
	// The reply that stands in for the API's own on this path, if any.
	std::optional<FHttpReply> HttpReplacement(std::string_view Path) const;
	// How long a reply on this path is held back.
	std::chrono::milliseconds HttpDelay(std::string_view Path) const;

private:
	bool AppliesToHttp(std::string_view Path) const;
};

// The scenario in force and a generation that grows with each change, so
// one-shot faults fire again on open sockets after a new POST /test/scenario.
class FScenarioSlot
{
public:
	const FScenario& Current() const { return Scenario; }
	uint64_t Generation() const { return ChangeCount; }
	void Set(FScenario Next);

private:
	FScenario Scenario;
	uint64_t ChangeCount = 0;
};
