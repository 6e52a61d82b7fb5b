/*
 * Ties a socket object on the game thread to a session run by the shared network object. Connect
 * checks the settings, numbers the attempt and opens a session whose callback carries that number.
 * Events are posted to the game thread, where Handle updates the flags and then broadcasts. Close
 * and Send reach the session through its id and a weak network pointer, so they do nothing once
 * the network is gone.
 */
#include "Net/Private/BeastWebSocket.h"

#include "Core/Async/TaskGraph.h"
#include "Net/Private/HeaderText.h"
#include "Net/Private/WebSocketNetwork.h"
#include "Net/WebSocketsModule.h"

#include <algorithm>
#include <cstdlib>

namespace
{
// False for a bad URL, protocol or header. Out may be partly filled by then, so the caller must
// discard it. An empty protocol passes.
bool MakeSettings(const FString& Url, const FString& Protocol, const TMap<FString, FString>& Headers, int64 MaxBytes,
	FWebSocketSessionSettings& Out)
{
	if (!FWebSocketUrl::Parse(Url, Out.Url) || !FHeaderText::IsValue(Protocol)) return false;
	for (const TPair<FString, FString>& Header : Headers)
	{
		if (!FHeaderText::IsToken(Header.Key) || !FHeaderText::IsValue(Header.Value)) return false;
		Out.Headers.emplace_back(Header.Key.ToUtf8(), Header.Value.ToUtf8());
	}
	Out.Protocol = Protocol.ToUtf8();
	Out.MaxMessageBytes = MaxBytes;
	const char* CaFile = std::getenv("SSL_CERT_FILE");
	Out.CaFile = CaFile ? CaFile : "";
	return true;
}
} // namespace

FBeastWebSocket::FBeastWebSocket(const FString& InUrl, const FString& InProtocol, const TMap<FString, FString>& InUpgradeHeaders)
	: Url(InUrl), Protocol(InProtocol), UpgradeHeaders(InUpgradeHeaders)
{
}

FBeastWebSocket::~FBeastWebSocket()
{
	// Id 0 means no session was opened, for example after the settings were refused.
	if (TSharedPtr<FWebSocketNetwork> Running = Network.Pin(); Running && SessionId != 0)
		Running->Close(SessionId, 1000, std::string());
}

void FBeastWebSocket::Connect()
{
	if (IsAttempting()) return;
	// An attempt cut off by a shutdown still has its flags and session id set; they must not leak
	// into the new one.
	EndAttempt();
	bAttempting = true;
	++Attempt;
	const TSharedRef<FWebSocketNetwork> Running = FWebSocketsModule::Get().Network();
	Network = Running;
	FWebSocketSessionSettings Settings;
	if (!MakeSettings(Url, Protocol, UpgradeHeaders, MaxMessageBytes, Settings))
	{
		FWebSocketEvent Event;
		Event.Kind = FWebSocketEvent::EKind::ConnectionError;
		Event.Text = TEXT("invalid WebSocket address or header");
		// A local failure takes the same posted path as a network one, so Handle ends the attempt
		// and broadcasts in one place.
		Post(AsWeak(), Attempt, std::move(Event));
		return;
	}
	SessionId = Running->Open(std::move(Settings),
		[Socket = AsWeak(), ThisAttempt = Attempt](FWebSocketEvent Event) { Post(Socket, ThisAttempt, std::move(Event)); });
}

void FBeastWebSocket::Close(int32 Code, const FString& Reason)
{
	if (!IsAttempting() || bCloseRequested) return;
	// IsConnected turns false from here on, so Send drops its data while the Closed event is still
	// awaited.
	bCloseRequested = true;
	if (TSharedPtr<FWebSocketNetwork> Running = Network.Pin(); Running && SessionId != 0)
		Running->Close(SessionId, Code, Reason.ToUtf8());
}

void FBeastWebSocket::Send(const FString& Data)
{
	if (!IsConnected()) return;
	if (TSharedPtr<FWebSocketNetwork> Running = Network.Pin()) Running->Send(SessionId, Data.ToUtf8());
}

void FBeastWebSocket::SetTextMessageMemoryLimit(int64 MaxBytes)
{
	MaxMessageBytes = std::max<int64>(MaxBytes, 0);
	if (TSharedPtr<FWebSocketNetwork> Running = Network.Pin(); Running && SessionId != 0)
		Running->SetMessageLimit(SessionId, MaxMessageBytes);
}

void FBeastWebSocket::Post(const TWeakPtr<FBeastWebSocket>& Socket, uint64 Attempt, FWebSocketEvent Event)
{
	FGameThreadTasks::Post([Socket, Attempt, Event = std::move(Event)]() {
		if (TSharedPtr<FBeastWebSocket> Alive = Socket.Pin()) Alive->Handle(Attempt, Event);
	});
}

void FBeastWebSocket::Handle(uint64 EventAttempt, const FWebSocketEvent& Event)
{
	// After a shutdown the network is gone, and so is every event it left behind.
	if (EventAttempt != Attempt || !IsAttempting()) return;
	switch (Event.Kind)
	{
	case FWebSocketEvent::EKind::Connected:
		bConnected = true;
		ConnectedEvent.Broadcast();
		break;
	case FWebSocketEvent::EKind::Message: MessageEvent.Broadcast(Event.Text); break;
	case FWebSocketEvent::EKind::ConnectionError:
		// The state is cleared before the broadcast so that a handler may call Connect at once. In
		// the reverse order, EndAttempt would wipe the new attempt's flags and session id.
		EndAttempt();
		ConnectionErrorEvent.Broadcast(Event.Text);
		break;
	case FWebSocketEvent::EKind::Closed:
		EndAttempt();
		ClosedEvent.Broadcast(Event.Code, Event.Text, Event.bClean);
		break;
	}
}

void FBeastWebSocket::EndAttempt()
{
	bAttempting = false;
	bConnected = false;
	bCloseRequested = false;
	SessionId = 0;
}
