/*
 * Turns a JSON request into a scenario that tells the server which fault to act out. FromJson
 * finds the name in the table, lays the request's parameters over that entry's defaults, and reads
 * the typed fields from the merged object with limits applied. For HTTP faults, AppliesToHttp
 * decides whether a path is affected, and both HttpReplacement and HttpDelay rely on it.
 * FScenarioSlot holds the scenario in force and counts the changes.
 */
#include "Scenario.h"

#include <array>

namespace
{
struct FScenarioEntry
{
	std::string_view Name;
	EScenarioKind Kind;
	const char* Defaults; // JSON object of the parameters and their defaults
};

// Several names share a kind and differ only in their defaults. The keys in Defaults are also the
// complete list of parameters a name accepts, so a new parameter has to be added here first.
constexpr std::array<FScenarioEntry, 20> Entries = {{
	{"normal", EScenarioKind::Normal, "{}"},
	{"reject", EScenarioKind::Reject, R"({"code": "update_required"})"},
	{"update_required", EScenarioKind::Reject, R"({"code": "update_required"})"},
	{"already_connected", EScenarioKind::Reject, R"({"code": "already_connected"})"},
	{"rate_limit", EScenarioKind::Reject, R"({"code": "rate_limit"})"},
	{"oversize", EScenarioKind::Oversize, R"({"size": 1048577, "after": 0})"},
	{"garbage", EScenarioKind::Garbage, R"({"text": "{\"type\": \"snapshot\", \"seq\": ", "after": 0})"},
	{"bad_seq", EScenarioKind::BadSeq, R"({"seq": "stale", "after": 2})"},
	{"stale_seq", EScenarioKind::BadSeq, R"({"seq": "stale", "after": 2})"},
	{"repeated_seq", EScenarioKind::BadSeq, R"({"seq": "repeated", "after": 2})"},
	{"zero_seq", EScenarioKind::BadSeq, R"({"seq": "0", "after": 0})"},
	{"huge_seq", EScenarioKind::BadSeq, R"({"seq": "9007199254740992", "after": 2})"},
	{"nonfinite_seq", EScenarioKind::BadSeq, R"({"seq": "1e400", "after": 2})"},
	{"silence", EScenarioKind::Silence, R"({"after": 0})"},
	{"drop", EScenarioKind::Drop, R"({"after": 3})"},
	{"slow_http", EScenarioKind::SlowHttp, R"({"delay_ms": 2000, "path": ""})"},
	{"http_error", EScenarioKind::HttpError, R"({"status": 500, "error": "Interner Serverfehler.", "path": ""})"},
	{"http_error_bare", EScenarioKind::HttpError, R"({"status": 500, "error": null, "path": ""})"},
	{"html_error", EScenarioKind::HtmlError, R"({"status": 502, "path": ""})"},
	{"early_snapshot", EScenarioKind::EarlySnapshot, R"({"seq": "1"})"},
}};

constexpr int64_t MaxFrameSize = 64LL * 1024 * 1024;
constexpr int64_t MaxDelayMs = 120000;
constexpr size_t MaxSeqText = 64;

const FScenarioEntry* FindEntry(std::string_view Name)
{
	for (const FScenarioEntry& Entry : Entries)
	{
		if (EqualsIgnoreCase(Entry.Name, Name))
		{
			return &Entry;
		}
	}
	return nullptr;
}

// Defaults overlaid with the request's parameters; a parameter the name does not
// know, or one of another JSON type than its default, is refused.
bool MergeParameters(const FJson& Request, FJson& Params, std::string& Error)
{
	for (auto It = Request.begin(); It != Request.end(); ++It)
	{
		// The name has already chosen the entry and is not a parameter.
		if (EqualsIgnoreCase(It.key(), "name"))
		{
			continue;
		}
		// Keys in the table are lower case, so "Delay_MS" finds "delay_ms".
		std::string Key = ToLowerAscii(It.key());
		const auto Default = Params.find(Key);
		if (Default == Params.end())
		{
			Error = "unknown parameter " + It.key();
			return false;
		}
		const bool bTextOrNull = Default->is_string() || Default->is_null();
		// A number must stay a number, while text and null may replace each other. That is how
		// "error" can be set to null, or given a text where the default is null.
		const bool bFits = Default->is_number() ? It->is_number() : bTextOrNull && (It->is_string() || It->is_null());
		if (!bFits)
		{
			Error = "wrong type for " + It.key();
			return false;
		}
		*Default = *It;
	}
	return true;
}

std::string HtmlPage(int Status)
{
	return "<!DOCTYPE html>\n<html><head><title>" + std::to_string(Status)
		+ " Fehler</title></head><body><h1>Dienst vorübergehend nicht verfügbar</h1></body></html>\n";
}
}

// Returns nothing and sets Error when the request is refused. Error is left alone on success.
std::optional<FScenario> FScenario::FromJson(const FJson& Request, std::string& Error)
{
	if (!Request.is_object())
	{
		Error = "a scenario is a JSON object with a \"name\"";
		return std::nullopt;
	}
	// A missing name, or one that is not a string, selects "normal".
	const std::string Name = ReadString(Request, "name", "normal");
	const FScenarioEntry* Entry = FindEntry(Name);
	if (!Entry)
	{
		Error = "unknown scenario " + Name;
		return std::nullopt;
	}
	FJson Params = FJson::parse(Entry->Defaults);
	if (!MergeParameters(Request, Params, Error))
	{
		return std::nullopt;
	}
	FScenario Scenario;
	Scenario.Kind = Entry->Kind;
	Scenario.Code = ReadString(Params, "code");
	Scenario.Text = ReadString(Params, "text");
	Scenario.Seq = ReadString(Params, "seq");
	Scenario.Path = ReadString(Params, "path");
	// With null, ErrorText stays unset, which HttpReplacement tells apart from an empty text.
	if (const FJson* ErrorField = FindField(Params, "error"); ErrorField && ErrorField->is_string())
	{
		Scenario.ErrorText = ErrorField->get<std::string>();
	}
	// A parameter the entry lacks reads as the default given here, so the fields are filled for
	// every kind.
	Scenario.After = ReadInteger(Params, "after", 0, 0, INT64_MAX);
	Scenario.Size = ReadInteger(Params, "size", 0, 0, MaxFrameSize);
	Scenario.DelayMs = ReadInteger(Params, "delay_ms", 0, 0, MaxDelayMs);
	Scenario.Status = static_cast<int>(ReadInteger(Params, "status", 500, 100, 599));
	// Seq is kept as text so that it can hold values such as 1e400 that no JSON number type here
	// could carry. Quotes, backslashes and more than 64 bytes are refused.
	if (Scenario.Seq.size() > MaxSeqText || Scenario.Seq.find_first_of("\"\\") != std::string::npos)
	{
		Error = "seq must be a short literal";
		return std::nullopt;
	}
	// The description shows the values in force, after clamping.
	const std::pair<const char*, int64_t> Effective[]
		= {{"after", Scenario.After}, {"size", Scenario.Size}, {"delay_ms", Scenario.DelayMs}, {"status", Scenario.Status}};
	for (const auto& [Key, Value] : Effective)
	{
		// Only parameters the scenario has are written back: a delay_ms of 500000 shows as 120000,
		// and "drop" gains no status.
		if (Params.contains(Key))
		{
			Params[Key] = Value;
		}
	}
	// Uses the table's spelling, whatever case the request had.
	Params["name"] = std::string(Entry->Name);
	Scenario.Description = std::move(Params);
	return Scenario;
}

bool FScenario::IsOneShot() const
{
	return Kind == EScenarioKind::Oversize || Kind == EScenarioKind::Garbage || Kind == EScenarioKind::BadSeq;
}

bool FScenario::AppliesToHttp(std::string_view RequestPath) const
{
	const bool bHttpFault
		= Kind == EScenarioKind::SlowHttp || Kind == EScenarioKind::HttpError || Kind == EScenarioKind::HtmlError;
	// Path is a prefix: "/api" also covers "/api/x", and the empty default covers every path.
	return bHttpFault && RequestPath.substr(0, Path.size()) == Path;
}

std::optional<FHttpReply> FScenario::HttpReplacement(std::string_view RequestPath) const
{
	// A slow reply keeps its normal content and is only held back through HttpDelay.
	if (!AppliesToHttp(RequestPath) || Kind == EScenarioKind::SlowHttp)
	{
		return std::nullopt;
	}
	if (Kind == EScenarioKind::HttpError)
	{
		// Without an error text the body is an empty object, so the client gets the status alone.
		return FHttpReply::Json(Status, ErrorText ? FJson{{"error", *ErrorText}} : FJson::object());
	}
	FHttpReply Reply;
	Reply.Status = Status;
	Reply.ContentType = "text/html; charset=utf-8";
	Reply.Body = HtmlPage(Status);
	return Reply;
}

std::chrono::milliseconds FScenario::HttpDelay(std::string_view RequestPath) const
{
	return std::chrono::milliseconds(AppliesToHttp(RequestPath) ? DelayMs : 0);
}

void FScenarioSlot::Set(FScenario Next)
{
	Scenario = std::move(Next);
	// Grows even when the same scenario is set again, so a repeated request still counts as a
	// change.
	++ChangeCount;
}
