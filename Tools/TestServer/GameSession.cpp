/*
 * Runs the game protocol of a socket as a small state machine, fed by received frames and by the
 * hub's ticks. An accepted hello adds a hero to the world and moves the phase to Joined; a failed
 * one, or a command before it, leads to Refused. Once joined, ticks send snapshots or the
 * scenario's fault, and commands act on the hero named by HeroId, which OnEnded removes again.
 * Incoming frames are recorded in every phase.
 */
#include "GameSession.h"

#include "AccountStore.h"
#include "GameHub.h"
#include "JsonFields.h"
#include "Recorder.h"
#include "Scenario.h"
#include "ServerLog.h"
#include "World.h"

#include <array>
#include <ctime>

namespace
{
constexpr std::string_view Protocol = "skarvel-json-1";
constexpr size_t ContentIdLength = 64;
constexpr std::array<std::string_view, 3> HeroClasses = {"warrior", "mage", "ranger"};
constexpr size_t MaxBacklog = 32;
constexpr uint16_t PolicyClose = 1008;
// These two pieces replace the final brace of a snapshot with one more string field and put the
// brace back.
constexpr std::string_view PaddingOpen = ",\"padding\":\"";
constexpr std::string_view PaddingClose = "\"}";

struct FHelloView
{
	std::optional<std::string> Refusal; // the error code, or none for a good hello
	std::string HeroClass;
	std::string AccountName;
};

bool IsHeroClass(std::string_view Text)
{
	for (const std::string_view Class : HeroClasses)
	{
		if (EqualsIgnoreCase(Class, Text))
		{
			return true;
		}
	}
	return false;
}

// The checks run in a fixed order and only the first failure is reported: a hello with a wrong
// protocol and an unknown token gets protocol_mismatch. AccountName is filled only when all of
// them pass.
FHelloView CheckHello(const std::optional<FJson>& Parsed, const FAccountStore& Accounts)
{
	FHelloView View;
	if (!Parsed || !Parsed->is_object() || !EqualsIgnoreCase(ReadString(*Parsed, "type"), "hello"))
	{
		View.Refusal = "bad_hello";
		return View;
	}
	const FJson& Hello = *Parsed;
	const FJson* Content = FindField(Hello, "content");
	// A missing or non-string content has no length, which compares unequal to 64 and is refused
	// like a wrong one.
	const std::optional<size_t> ContentLength
		= (Content && Content->is_string()) ? Utf16Length(Content->get<std::string>()) : std::nullopt;
	const FAccount* Account = Accounts.AccountForToken(ReadString(Hello, "token"));
	View.HeroClass = ToLowerAscii(ReadString(Hello, "hero"));
	if (!EqualsIgnoreCase(ReadString(Hello, "protocol"), Protocol))
	{
		View.Refusal = "protocol_mismatch";
	}
	else if (ContentLength != ContentIdLength)
	{
		View.Refusal = "bad_content";
	}
	else if (!Account)
	{
		View.Refusal = "invalid_token";
	}
	else if (!IsHeroClass(View.HeroClass))
	{
		View.Refusal = "bad_hero";
	}
	else
	{
		View.AccountName = Account->Name;
	}
	return View;
}
}

// The fields of one command as they arrived, null where missing, so the recorder can also show
// values of the wrong type.
struct FCommandView
{
	FJson Seq;
	FJson Kind;
	FJson Data;
};

FGameSession::FGameSession(FGameHub& InHub, int SocketId) : Hub(InHub), Id(SocketId) {}

void FGameSession::OnOpened(const std::shared_ptr<FGameSession>& Self)
{
	Hub.Add(Self);
}

void FGameSession::OnText(const std::string& Text)
{
	const std::optional<FJson> Parsed = ParseJson(Text);
	const std::string Type = Parsed ? ReadString(*Parsed, "type") : std::string();
	// Tested before the phase, so a command ahead of the hello is refused with hello_required and
	// not with bad_hello. A match also means that Parsed holds a value, which Field relies on.
	if (EqualsIgnoreCase(Type, "command"))
	{
		const auto Field = [&](std::string_view Name) {
			const FJson* Value = FindField(*Parsed, Name);
			return Value ? *Value : FJson();
		};
		OnCommand(Text, FCommandView{Field("seq"), Field("kind"), Field("data")});
		return;
	}
	if (Phase == EPhase::AwaitingHello)
	{
		OnHello(Text, Parsed);
		return;
	}
	// A second hello is recorded under its own name but changes nothing.
	const bool bHello = EqualsIgnoreCase(Type, "hello");
	Hub.Recorder().Add(
		{{"what", bHello ? "hello" : "message"}, {"socket", Id}, {"raw", Text}, {"parsed", Parsed ? *Parsed : FJson()}});
}

void FGameSession::OnBinary(size_t Size)
{
	Hub.Recorder().Add({{"what", "binary"}, {"socket", Id}, {"size", Size}});
}

void FGameSession::OnEnded(std::optional<uint16_t> CloseCode, std::string_view CloseReason)
{
	Hub.Recorder().Add({{"what", "closed"}, {"socket", Id}, {"code", CloseCode ? FJson(*CloseCode) : FJson()},
		{"reason", std::string(CloseReason)}});
	LogLine(
		"socket " + std::to_string(Id) + " ended" + (CloseCode ? " code=" + std::to_string(*CloseCode) : " without close frame"));
	// Empty for a socket that never joined, and cleared after use so the hero is removed once.
	if (!HeroId.empty())
	{
		Hub.World().RemoveHero(HeroId);
		HeroId.clear();
	}
}

void FGameSession::Tick()
{
	if (Phase != EPhase::Joined || !IsOpen())
	{
		return;
	}
	const FScenario& Scenario = Hub.Scenario().Current();
	// Sent counts the ticks that got as far as sending, without the welcome. With After = 3 the
	// connection drops on the tick after the third frame.
	if (Scenario.Kind == EScenarioKind::Drop && Sent >= Scenario.After)
	{
		Drop();
		return;
	}
	const bool bSilent = Scenario.Kind == EScenarioKind::Silence && Sent >= Scenario.After;
	// A skipped tick raises neither Sent nor NextSeq, so the numbering has no gap when snapshots
	// resume.
	if (!Hub.SnapshotsRunning() || bSilent || Backlog() > MaxBacklog)
	{
		return;
	}
	++Sent;
	// Sent is already raised here, so After = 3 lets three snapshots through and puts the fault in
	// place of the fourth. The stored generation limits it to once per socket until the generation
	// changes.
	if (Scenario.IsOneShot() && FaultGeneration != Hub.Scenario().Generation() && Sent > Scenario.After)
	{
		FaultGeneration = Hub.Scenario().Generation();
		SendFault();
		return;
	}
	SendText(SnapshotText(std::to_string(NextSeq++), {}, 0));
}

void FGameSession::OnHello(const std::string& Text, const std::optional<FJson>& Parsed)
{
	Hub.Recorder().Add({{"what", "hello"}, {"socket", Id}, {"raw", Text}, {"parsed", Parsed ? *Parsed : FJson()}});
	const FHelloView Hello = CheckHello(Parsed, Hub.Accounts());
	const FScenario& Scenario = Hub.Scenario().Current();
	if (Hello.Refusal || Scenario.Kind == EScenarioKind::Reject)
	{
		// A bad hello keeps its own code even while the scenario rejects everyone.
		Refuse(Hello.Refusal ? *Hello.Refusal : Scenario.Code);
		return;
	}
	HeroId = Hub.World().AddHero(Hello.HeroClass, Hello.AccountName);
	// The hero has to be added first, because the state is built around HeroId. This frame takes
	// its seq from the scenario and leaves NextSeq alone.
	if (Scenario.Kind == EScenarioKind::EarlySnapshot)
	{
		SendText(SnapshotText(Scenario.Seq, "vor dem Willkommen", 0));
	}
	Phase = EPhase::Joined;
	SendText(WriteJson({{"type", "welcome"}, {"id", HeroId}, {"world_instance", FWorld::Instance}}));
	LogLine("socket " + std::to_string(Id) + " joined hero=" + Hello.HeroClass + " id=" + HeroId);
}

void FGameSession::OnCommand(const std::string& Text, const FCommandView& Command)
{
	Hub.Recorder().Add({{"what", "command"}, {"socket", Id}, {"seq", Command.Seq}, {"kind", Command.Kind}, {"data", Command.Data},
		{"raw", Text}});
	if (Phase == EPhase::AwaitingHello)
	{
		Refuse("hello_required");
		return;
	}
	// After a refusal, or with a kind that is not a string, the command is recorded but not
	// applied.
	if (Phase == EPhase::Joined && Command.Kind.is_string())
	{
		Hub.World().ApplyCommand(HeroId, Command.Kind.get<std::string>(), Command.Data);
	}
}

void FGameSession::Refuse(std::string_view Code)
{
	Phase = EPhase::Refused;
	// Must go before the close, since no frame is sent after it.
	SendText(WriteJson({{"type", "error"}, {"code", Code}}));
	Close(PolicyClose, std::string(Code));
	LogLine("socket " + std::to_string(Id) + " refused code=" + std::string(Code));
}

void FGameSession::SendFault()
{
	const FScenario& Scenario = Hub.Scenario().Current();
	// The number of the last regular snapshot, or 0 before the first. With NextSeq at 5, "stale"
	// sends 3 and "repeated" sends 4, and the next regular snapshot is still 5.
	const uint64_t Last = NextSeq - 1;
	switch (Scenario.Kind)
	{
	case EScenarioKind::Oversize: SendText(SnapshotText(std::to_string(NextSeq++), {}, Scenario.Size)); break;
	case EScenarioKind::Garbage: SendText(Scenario.Text); break;
	case EScenarioKind::BadSeq:
		if (Scenario.Seq == "stale")
		{
			SendText(SnapshotText(std::to_string(Last > 0 ? Last - 1 : 0), "veraltete Folgenummer", 0));
		}
		else if (Scenario.Seq == "repeated")
		{
			SendText(SnapshotText(std::to_string(Last), "wiederholte Folgenummer", 0));
		}
		else
		{
			SendText(SnapshotText(Scenario.Seq, "falsche Folgenummer", 0));
		}
		break;
	default: break;
	}
}

std::string FGameSession::SnapshotText(std::string_view Seq, std::string_view Message, int64_t PaddedSize) const
{
	FJson State = Hub.World().BuildState(HeroId);
	if (!Message.empty() && State.is_object())
	{
		State["self"]["message"] = Message;
	}
	// Put together as text so that Seq goes in verbatim, whether or not it is a valid number.
	std::string Text = "{\"type\":\"snapshot\",\"seq\":" + std::string(Seq)
		+ ",\"saved_at\":" + std::to_string(static_cast<int64_t>(std::time(nullptr))) + ",\"state\":" + WriteJson(State) + "}";
	// The size with empty padding, less the brace that is removed. A text of 500 gives 500 + 12 +
	// 2 - 1 = 513, so a PaddedSize of 1000 adds 487 characters and the frame is exactly 1000
	// bytes. A size below Frame is ignored.
	const size_t Frame = Text.size() + PaddingOpen.size() + PaddingClose.size() - 1;
	if (PaddedSize > 0 && static_cast<size_t>(PaddedSize) >= Frame)
	{
		Text.pop_back();
		Text += PaddingOpen;
		Text.append(static_cast<size_t>(PaddedSize) - Frame, 'x');
		Text += PaddingClose;
	}
	return Text;
}
