/*
 * Lets a test inspect and steer the running server through the recorder, scenario, accounts and
 * hub, which must all outlive the handler. GET requests only read. For POST, Handle parses the
 * body before it looks at the path, so a bad body gets 400 even on an unknown path. The methods
 * behind it check their fields before they change anything, so a refused request has no effect.
 */
#include "ControlHandler.h"

#include "AccountStore.h"
#include "GameHub.h"
#include "Recorder.h"
#include "Scenario.h"
#include "ServerLog.h"

namespace
{
// Close codes a close frame may carry.
bool IsSendableCloseCode(int64_t Code)
{
	// The WebSocket protocol reserves 1005, 1006 and 1015 for reporting a close locally; they must
	// not be sent, and they fall in the gaps between these ranges.
	return (Code >= 1000 && Code <= 1003) || (Code >= 1007 && Code <= 1013) || (Code >= 3000 && Code <= 4999);
}

// Adds the success mark to the given fields: three sockets reply with "sockets": 3 and "ok": true.
FHttpReply Ok(FJson Body = FJson::object())
{
	Body["ok"] = true;
	return FHttpReply::Json(200, Body);
}
}

FControlHandler::FControlHandler(FRecorder& InRecorder, FScenarioSlot& InScenario, FAccountStore& InAccounts, FGameHub& InHub)
	: Recorder(InRecorder), Scenario(InScenario), Accounts(InAccounts), Hub(InHub)
{
}

FHttpReply FControlHandler::Handle(const FHttpExchange& Request)
{
	const std::string Path = Request.Path();
	if (Request.Method == "GET")
	{
		if (Path == "/test/recorded")
		{
			return FHttpReply::Json(200, Recorder.ToJson());
		}
		if (Path == "/test/scenario")
		{
			return FHttpReply::Json(200, Scenario.Current().Description);
		}
		return FHttpReply::Error(404, "unknown control path");
	}
	if (Request.Method != "POST")
	{
		return FHttpReply::Error(405, "control requests are GET or POST");
	}
	// An empty body counts as an empty object, so requests without fields, such as reset and drop,
	// need not send one.
	const std::optional<FJson> Parsed = Request.Body.empty() ? FJson::object() : ParseJson(Request.Body);
	if (!Parsed || !Parsed->is_object())
	{
		return FHttpReply::Error(400, "the body must be a JSON object");
	}
	const FJson& Body = *Parsed;
	if (Path == "/test/reset")
	{
		Recorder.Clear();
		return Ok();
	}
	if (Path == "/test/scenario")
	{
		return SetScenario(Body);
	}
	if (Path == "/test/send")
	{
		return Send(Body);
	}
	if (Path == "/test/snapshots")
	{
		return SetSnapshots(Body);
	}
	if (Path == "/test/drop")
	{
		return Ok({{"sockets", Hub.DropAll()}});
	}
	if (Path == "/test/close")
	{
		return Close(Body);
	}
	if (Path == "/test/expire")
	{
		return Expire(Body);
	}
	return FHttpReply::Error(404, "unknown control path");
}

FHttpReply FControlHandler::SetScenario(const FJson& Body)
{
	std::string Error;
	std::optional<FScenario> Next = FScenario::FromJson(Body, Error);
	if (!Next)
	{
		return FHttpReply::Error(400, Error);
	}
	// Copied before Next is moved from, because the log line and the reply still need it.
	const FJson Description = Next->Description;
	Scenario.Set(std::move(*Next));
	LogLine("scenario " + WriteJson(Description));
	return Ok({{"scenario", Description}});
}

FHttpReply FControlHandler::Send(const FJson& Body)
{
	const FJson* Text = FindField(Body, "text");
	if (!Text || !Text->is_string())
	{
		return FHttpReply::Error(400, "\"text\" must be a string");
	}
	return Ok({{"sockets", Hub.SendToAll(Text->get<std::string>())}});
}

FHttpReply FControlHandler::SetSnapshots(const FJson& Body)
{
	const FJson* Running = FindField(Body, "running");
	if (!Running || !Running->is_boolean())
	{
		return FHttpReply::Error(400, "\"running\" must be true or false");
	}
	Hub.SetSnapshotsRunning(Running->get<bool>());
	// Reports the state read back from the hub, not the value asked for.
	return Ok({{"running", Hub.SnapshotsRunning()}});
}

FHttpReply FControlHandler::Close(const FJson& Body)
{
	const int64_t Code = ReadInteger(Body, "code", 1000, 0, 65535);
	if (!IsSendableCloseCode(Code))
	{
		return FHttpReply::Error(400, "\"code\" must be a close code a frame may carry");
	}
	// The check above leaves at most 4999, so the cast to 16 bits loses nothing.
	return Ok({{"sockets", Hub.CloseAll(static_cast<uint16_t>(Code), ReadString(Body, "reason"))}});
}

FHttpReply FControlHandler::Expire(const FJson& Body)
{
	const FJson* Token = FindField(Body, "token");
	if (Token && !Token->is_string())
	{
		return FHttpReply::Error(400, "\"token\" must be a string");
	}
	// Without a token every live session ends. With one, the count is 1, or 0 if the token is
	// unknown or already expired; neither is an error.
	const size_t Count = Token ? Accounts.ExpireToken(Token->get<std::string>()) : Accounts.ExpireAll();
	return Ok({{"expired", Count}});
}
