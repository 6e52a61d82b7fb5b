// The game protocol on the WebSocket: connecting, reading the server's
// messages and accepting its snapshots, and sending numbered commands.

#include "SkarvelServerConnection.h"

#include "Core/HAL/PlatformMisc.h"
#include "Core/HAL/PlatformTime.h"
#include "Core/Misc/FileHelper.h"
#include "Core/Misc/Paths.h"
#include "Engine/World.h"
#include "Json/JsonSerializer.h"
#include "Json/JsonWriter.h"
#include "Net/WebSocket.h"
#include "Net/WebSocketsModule.h"
#include "SkarvelConnectionQuality.h"
#include "SkarvelPreviewGameMode.h"
#include "SkarvelServerConnection_Local.h"

#include <cmath>
#include <utility>

namespace
{
constexpr double MaxSeq = 9007199254740991.0;
// 2^63: from here on a save time does not fit a signed 64-bit number.
constexpr double SavedAtLimit = 9223372036854775808.0;
constexpr int32 ContentIdLength = 64;
constexpr int32 RejectCodeShown = 80;
constexpr int32 MessageShown = 160;

FString GameServerAddress()
{
	const FString Configured = FPlatformMisc::GetEnvironmentVariable(TEXT("SKARVEL_WS_URL"));
	return Configured.IsEmpty() ? FString(VELMORA_GAME_SERVER_URL) : Configured;
}

// Unencrypted only to this machine, so the token cannot leave it in clear.
bool IsAllowedAddress(const FString& Address)
{
	return Address.StartsWith(TEXT("wss://"), ESearchCase::IgnoreCase)
		|| SkarvelServerConnectionLocal::IsLocalTestServer(Address, TEXT("ws://"));
}

// The digest the content receipt records for the game data; empty when the
// receipt or the text is missing or the text is not exactly 64 characters.
FString ReadContentId()
{
	FString Text;
	TSharedPtr<FJsonObject> Receipt;
	if (!FFileHelper::LoadFileToString(Text, *FPaths::Combine(FPaths::ProjectContentDir(), TEXT("Raw/import-receipt.json")))
		|| !FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(std::move(Text)), Receipt))
	{
		return FString();
	}
	const TSharedPtr<FJsonObject> Files = Receipt->GetObjectField(TEXT("files"));
	const TSharedPtr<FJsonObject> GameData = Files ? Files->GetObjectField(TEXT("game.json")) : nullptr;
	if (!GameData || !GameData->HasTypedField<EJson::String>(TEXT("sha256")))
	{
		return FString();
	}
	const FString Digest = GameData->GetStringField(TEXT("sha256"));
	return Digest.Len() == ContentIdLength ? Digest : FString();
}
} // namespace

bool ASkarvelServerConnection::ShouldForceUpdate(const FString& Code, bool bProfileEnabled, bool bAlreadyForced, bool bChecking)
{
	return Code.Equals(TEXT("update_required"), ESearchCase::IgnoreCase) && bProfileEnabled && !bAlreadyForced && !bChecking;
}

void ASkarvelServerConnection::Connect(const FString& Token)
{
	CloseSocket();
	SessionToken = Token;
	bJoined = false;
	// The old socket's attempt ended with its handlers; a refusal below must
	// not leave it counted as under way, or no login could start again.
	bConnecting = false;
	LastEventSeq = 0;
	LastExactEventSeq = 0;
	CommandSeq = 0;
	LastSeq = 0;
	LastExactSeq = 0;

	const FString Address = GameServerAddress();
	if (!IsAllowedAddress(Address))
	{
		StatusText = TEXT("Unverschlüsselte Verbindung nur lokal erlaubt");
		return;
	}
	const FString ContentId = ReadContentId();
	if (ContentId.IsEmpty())
	{
		StatusText = TEXT("Inhaltskennung fehlt");
		return;
	}
	Socket = FWebSocketsModule::Get().CreateWebSocket(Address, FString(), TMap<FString, FString>());
	Socket->SetTextMessageMemoryLimit(MaxMessageLength);
	BindSocket(Token, ContentId);
	RejectReason.Empty();
	StatusText = TEXT("Verbindung zum Spielserver ...");
	bConnecting = true;
	Socket->Connect();
}

void ASkarvelServerConnection::BindSocket(const FString& Token, const FString& ContentId)
{
	Socket->OnConnected().AddWeakLambda(this, [this, Token, ContentId]() { SendHello(Token, ContentId); });
	Socket->OnMessage().AddUObject(this, &ASkarvelServerConnection::Receive);
	Socket->OnConnectionError().AddWeakLambda(this, [this](const FString& /*Error*/) { ConnectionFailed(); });
	Socket->OnClosed().AddWeakLambda(
		this, [this](int32 StatusCode, const FString& /*Reason*/, bool /*bWasClean*/) { SocketClosed(StatusCode); });
}

// The hero is the one chosen when the socket comes up, not when Connect ran.
void ASkarvelServerConnection::SendHello(const FString& Token, const FString& ContentId)
{
	const TSharedPtr<FJsonObject> Hello = MakeShared<FJsonObject>();
	Hello->SetStringField(TEXT("type"), TEXT("hello"));
	Hello->SetStringField(TEXT("protocol"), TEXT("skarvel-json-1"));
	Hello->SetStringField(TEXT("content"), ContentId);
	Hello->SetStringField(TEXT("token"), Token);
	Hello->SetStringField(TEXT("hero"), HeroClass);
	Send(Hello);
	// Once per socket.
	if (Socket)
	{
		Socket->OnConnected().Clear();
	}
}

void ASkarvelServerConnection::Receive(const FString& Text)
{
	if (Text.Len() > MaxMessageLength)
	{
		return;
	}
	TSharedPtr<FJsonObject> Message;
	if (!FJsonSerializer::Deserialize(TJsonReaderFactory<>::CreateFromView(Text.View()), Message)
		|| !Message->HasTypedField<EJson::String>(TEXT("type")))
	{
		return;
	}
	const FString Type = Message->GetStringField(TEXT("type"));
	if (Type.Equals(TEXT("welcome"), ESearchCase::IgnoreCase))
	{
		Welcome();
	}
	else if (Type.Equals(TEXT("error"), ESearchCase::IgnoreCase))
	{
		Reject(Message->GetStringField(TEXT("code")));
	}
	else if (Type.Equals(TEXT("snapshot"), ESearchCase::IgnoreCase))
	{
		AcceptSnapshot(*Message);
	}
}

void ASkarvelServerConnection::Welcome()
{
	bJoined = true;
	bConnecting = false;
	bLoginRequested = false;
	if (APlayerController* Controller = GetWorld() ? GetWorld()->GetFirstPlayerController() : nullptr)
	{
		SetSkarvelInputMode(Controller, nullptr);
	}
	StatusText = TEXT("Mit Spielserver verbunden");
	UE_LOG(LogTemp, Display, TEXT("SKARVEL_SERVER_JOINED"));
}

// The socket stays open: the server closes it, and the close keeps this text.
void ASkarvelServerConnection::Reject(const FString& Code)
{
	bJoined = false;
	bConnecting = false;
	RejectReason = TEXT("Server hat Verbindung abgewiesen: ") + Code.Left(RejectCodeShown);
	StatusText = RejectReason;
	if (ShouldForceUpdate(Code, Profile.bEnabled, bUpdateForced, bUpdateChecking))
	{
		bUpdateForced = true;
		StatusText = TEXT("Dieses Spielpaket ist veraltet. Ein Update wird geladen …");
		UE_LOG(LogTemp, Warning, TEXT("SKARVEL_UPDATE_FORCED code=%s"), SafeLogText(Code));
		StartUpdatePruefung();
	}
	UE_LOG(LogTemp, Warning, TEXT("SKARVEL_SERVER_REJECTED code=%s"), SafeLogText(Code));
}

// Only a newer seq counts, compared untruncated; anything else is dropped
// before it changes a thing.
void ASkarvelServerConnection::AcceptSnapshot(const FJsonObject& Message)
{
	TSharedPtr<FJsonObject> NewState;
	if (!bJoined || !Message.HasTypedField<EJson::Number>(TEXT("seq")) || !Message.TryGetObjectField(TEXT("state"), NewState))
	{
		return;
	}
	const double Seq = Message.GetNumberField(TEXT("seq"));
	if (!std::isfinite(Seq) || Seq > MaxSeq || !(Seq > LastExactSeq))
	{
		return;
	}
	if (Message.HasTypedField<EJson::Number>(TEXT("saved_at")))
	{
		const double Saved = Message.GetNumberField(TEXT("saved_at"));
		if (Saved > 0 && Saved < SavedAtLimit)
		{
			SavedAt = int64(Saved);
		}
	}
	LastSeq = int64(Seq);
	LastExactSeq = Seq;
	State = NewState;
	const double Now = FPlatformTime::Seconds();
	LastSnapshotAt = Now;
	MeasureRoundTrip(Now);

	const FString Label = FSkarvelConnectionQuality::Label(SmoothedRoundTripMs, 0.0, SmoothedRoundTripMs >= 0);
	if (FSkarvelConnectionQuality::ShouldReport(QualityLabel, Label))
	{
		QualityLabel = Label;
		UE_LOG(LogTemp, Display, TEXT("SKARVEL_CONNECTION_QUALITY state=%s round_trip_ms=%.1f"), Label, SmoothedRoundTripMs);
	}
	State->TryGetStringField(TEXT("dungeon"), Dungeon);
	TakeAreaKey();
	// Still sees the previous snapshot's own position, id and status line.
	RefreshEntities();
	TakeSelf();
	if (bNetworkProbe && bHasSelfPos && ExitAt == 0.0)
	{
		if (bDungeonProbe)
		{
			ProbeDungeon();
		}
		else
		{
			ProbeGameplay();
		}
	}
}

// Only the latest command is timed, and only by the first snapshot after it.
void ASkarvelServerConnection::MeasureRoundTrip(double Now)
{
	if (!(CommandSentAt > 0))
	{
		return;
	}
	const double Ms = (Now - CommandSentAt) * 1000.0;
	if (Ms >= 0)
	{
		SmoothedRoundTripMs = FSkarvelConnectionQuality::Smooth(SmoothedRoundTripMs, Ms);
		CommandSentAt = -1;
	}
}

// Another world instance, region or run starts the mirrored world afresh.
void ASkarvelServerConnection::TakeAreaKey()
{
	FString WorldInstance = TEXT("main");
	if (const TSharedPtr<FJsonObject> Self = State->GetObjectField(TEXT("self")))
	{
		Self->TryGetStringField(TEXT("world_instance"), WorldInstance);
	}
	const FString Key = WorldInstance + TEXT(":") + Dungeon + FString::Printf(TEXT(":%.0f"), State->GetNumberField(TEXT("run")));
	if (Key.Equals(AreaKey, ESearchCase::IgnoreCase))
	{
		return;
	}
	AreaKey = Key;
	LastEventSeq = 0;
	LastExactEventSeq = 0;
	PortalTransitionAt = -1;
	LastPortalEventSeq = 0;
	DestroyWorldActors();
}

// A state without "self" keeps the previous position, id and status line.
void ASkarvelServerConnection::TakeSelf()
{
	const TSharedPtr<FJsonObject> Self = State->GetObjectField(TEXT("self"));
	if (!Self)
	{
		return;
	}
	bHasSelfPos = SkarvelServerConnectionLocal::Position(Self, SelfPosition);
	double Hp = 0;
	double Mana = 0;
	double Level = 1;
	Self->TryGetNumberField(TEXT("hp"), Hp);
	Self->TryGetNumberField(TEXT("mana"), Mana);
	Self->TryGetNumberField(TEXT("level"), Level);
	Self->TryGetStringField(TEXT("id"), SelfId);
	HudLine = FString::Printf(TEXT("Stufe %.0f   Leben %.0f   Mana %.0f"), Level, Hp, Mana);
	TArray<TSharedPtr<FJsonValue>> Combo;
	if (Self->TryGetArrayField(TEXT("combo"), Combo))
	{
		double Capacity = 1;
		Self->TryGetNumberField(TEXT("chain_capacity"), Capacity);
		HudLine += FString::Printf(TEXT("   Spruch %d/%.0f"), Combo.Num(), Capacity);
	}
	if (Self->HasTypedField<EJson::String>(TEXT("message")))
	{
		HudLine += TEXT("   ") + Self->GetStringField(TEXT("message")).Left(MessageShown);
	}
}

void ASkarvelServerConnection::ConnectionFailed()
{
	bJoined = false;
	bConnecting = false;
	StatusText = TEXT("Spielserver nicht erreichbar");
	UE_LOG(LogTemp, Warning, TEXT("SKARVEL_CONNECTION_FAILED"));
}

// Nothing reconnects; after a rejection its text stays.
void ASkarvelServerConnection::SocketClosed(int32 StatusCode)
{
	const bool bWasJoined = bJoined;
	bJoined = false;
	bConnecting = false;
	if (RejectReason.IsEmpty())
	{
		StatusText = FString::Printf(TEXT("Verbindung beendet (Code %d)"), StatusCode);
	}
	UE_LOG(LogTemp, Warning, TEXT("SKARVEL_SOCKET_CLOSED code=%d bJoined=%d zurueckgewiesen=%s"), StatusCode, bWasJoined ? 1 : 0,
		SafeLogText(RejectReason));
}

void ASkarvelServerConnection::Command(const FString& Kind, const TSharedPtr<FJsonObject>& Data)
{
	if (!bJoined)
	{
		return;
	}
	if (bNetworkProbe && SkarvelServerConnectionLocal::IsLocalTestServer(ApiUrl, TEXT("http://"))
		&& FPlatformMisc::GetEnvironmentVariable(TEXT("SKARVEL_LOOT_PROBE")).Equals(TEXT("1")))
	{
		UE_LOG(LogTemp, Display, TEXT("SKARVEL_LOOT_COMMAND kind=%s"), SafeLogText(Kind));
	}
	const TSharedPtr<FJsonObject> Message = MakeShared<FJsonObject>();
	Message->SetStringField(TEXT("type"), TEXT("command"));
	Message->SetNumberField(TEXT("seq"), double(++CommandSeq));
	Message->SetStringField(TEXT("kind"), Kind);
	Message->SetObjectField(TEXT("data"), Data);
	// Timed also when the send below drops the message.
	CommandSentAt = FPlatformTime::Seconds();
	Send(Message);
}

void ASkarvelServerConnection::Send(const TSharedPtr<FJsonObject>& Message)
{
	if (!Socket || !Socket->IsConnected())
	{
		return;
	}
	FString Text;
	if (FJsonSerializer::Serialize(Message, TJsonWriterFactory<>::Create(&Text)))
	{
		Socket->Send(Text);
	}
}

void ASkarvelServerConnection::CloseSocket()
{
	if (!Socket)
	{
		return;
	}
	// Cleared first, so no late event of this socket reaches the connection.
	Socket->OnConnected().Clear();
	Socket->OnMessage().Clear();
	Socket->OnConnectionError().Clear();
	Socket->OnClosed().Clear();
	Socket->Close(1000, FString());
}
