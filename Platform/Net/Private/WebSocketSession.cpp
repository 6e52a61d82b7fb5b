/*
 * Runs one client WebSocket connection, over plain TCP or TLS, as a chain of asynchronous steps:
 * resolve, connect, TLS handshake where needed, upgrade, then reads and queued writes. Completion
 * handlers hold a shared pointer to the session, so it outlives its pending operations. There are
 * no locks, so calls must come from the thread running the I/O context. Failed connects, broken
 * links and finished closes meet in End, which reports the first and ignores the rest. Only the
 * backlog's atomic counters are meant for other threads, which change them by dropping the ticket
 * a message event carries.
 */
#include "Net/Private/WebSocketSession.h"

// Core's check macro would rewrite Boost's own names of that spelling.
#pragma push_macro("check")
#undef check
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#pragma pop_macro("check")

#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <chrono>
#include <deque>
#include <optional>
#include <type_traits>

namespace
{
namespace beast = boost::beast;
namespace websocket = beast::websocket;
namespace net = boost::asio;
namespace ssl = net::ssl;
using tcp = net::ip::tcp;

// Counted from the end of name resolution; the TCP connect and the TLS handshake share it.
constexpr std::chrono::seconds ConnectTimeout(15);
// Also bounds the closing handshake, so a socket given up by the game ends
// even when the server never answers its close frame.
constexpr std::chrono::seconds HandshakeTimeout(10);
// How long a server's close frame waits for the server to end the connection;
// then the closed event goes out anyway.
constexpr std::chrono::milliseconds CloseFrameGrace(1000);
// How often a read paused by a full backlog looks again.
constexpr std::chrono::milliseconds BacklogRetry(5);
constexpr size_t ReadChunkBytes = 64 * 1024;
// A control frame carries at most 125 bytes, and the close code takes two of them.
constexpr size_t MaxCloseReasonBytes = 123;
// 1005 and 1006 are only reported to the caller; SendableCloseCode turns both into 1000 before
// anything is sent.
constexpr int32 NoStatusCode = 1005;
constexpr int32 AbnormalCode = 1006;
constexpr int32 GoingAwayCode = 1001;

// Codes a client may put into a close frame; others would be a protocol error.
uint16 SendableCloseCode(int32 Code)
{
	const bool bDefined = (Code >= 1000 && Code <= 1003) || (Code >= 1007 && Code <= 1013);
	const bool bApplication = Code >= 3000 && Code <= 4999;
	// Any other code, such as 1005 or 5000, becomes 1000, so the close still goes ahead.
	return uint16(bDefined || bApplication ? Code : 1000);
}

// At most the 123 bytes a close frame holds, not cutting a UTF-8 sequence.
std::string CloseReasonText(std::string Reason)
{
	if (Reason.size() <= MaxCloseReasonBytes) return Reason;
	// Reason[End] is the first byte to be dropped. If it continues a sequence, the cut moves back
	// to that sequence's lead byte: a three-byte character at 122 to 124 gives End 122, and the
	// whole character goes.
	size_t End = MaxCloseReasonBytes;
	while (End > 0 && (static_cast<unsigned char>(Reason[End]) & 0xC0) == 0x80) --End;
	Reason.resize(End);
	return Reason;
}

FWebSocketEvent MakeEvent(FWebSocketEvent::EKind Kind, FString Text = FString(), int32 Code = 0, bool bClean = false)
{
	FWebSocketEvent Event;
	Event.Kind = Kind;
	Event.Text = std::move(Text);
	Event.Code = Code;
	Event.bClean = bClean;
	return Event;
}

// The stream type is fixed at compile time, so TLS steps sit behind if constexpr and the plain
// variant leaves Tls empty.
template <bool bTls>
class TWebSocketSession final : public FWebSocketSession
{
	using FLayer = std::conditional_t<bTls, beast::ssl_stream<beast::tcp_stream>, beast::tcp_stream>;
	using FStream = websocket::stream<FLayer>;

public:
	TWebSocketSession(net::io_context& Context, FWebSocketSessionSettings InSettings, FEmit InEmit, FEnded InEnded)
		: Settings(std::move(InSettings)), Emit(std::move(InEmit)), Ended(std::move(InEnded)), Resolver(Context),
		  CloseWait(Context), ReadWait(Context)
	{
		if constexpr (bTls)
		{
			// The verify mode must be set before the stream makes its connection object.
			Tls.emplace(ssl::context::tls_client);
			// A failure is only noted here. Reporting it calls Ended, which erases the session
			// from the network's map, and the session is put there only after construction; Start
			// reports it instead.
			bTlsReady = ConfigureContext();
			Stream.emplace(Context, *Tls);
		}
		else
		{
			Stream.emplace(Context);
		}
	}

	void Start() override
	{
		if (!bTlsReady) return FailConnect(TEXT("trusted certificates could not be loaded"));
		Resolver.async_resolve(Settings.Url.Host, Settings.Url.Port,
			[Self = shared_from_this(), this](beast::error_code Error, tcp::resolver::results_type Results) {
				// Cancelling cannot recall a handler already queued with success, so bAborted is
				// tested beside the error. Without it an abandoned attempt would go on to connect.
				if (Error || bAborted) return FailConnect(Error);
				beast::get_lowest_layer(*Stream).expires_after(ConnectTimeout);
				beast::get_lowest_layer(*Stream).async_connect(Results,
					[Self, this](beast::error_code ConnectError, const tcp::endpoint&) { OnTcpConnected(ConnectError); });
			});
	}

	void Send(std::string Text) override
	{
		if (Phase != EPhase::Open) return;
		// The front text stays in the queue while Beast reads from it, and push_back on a deque
		// leaves it in place. Beast allows one write at a time, so only a queue that was empty
		// starts one; otherwise the running write's handler carries on.
		Writes.push_back(std::move(Text));
		if (Writes.size() == 1) WriteNext();
	}

	void Close(int32 Code, std::string Reason) override
	{
		if (Phase == EPhase::Connecting) return Abort();
		if (Phase != EPhase::Open) return;
		// From here Send drops new texts, but those already queued still go out ahead of the close
		// frame. With a write running, the handler of the last one calls StartClose.
		Phase = EPhase::Closing;
		CloseCode = SendableCloseCode(Code);
		CloseReason = CloseReasonText(std::move(Reason));
		if (Writes.empty()) StartClose();
	}

	// Applies from the next fragment on, even to a message that is partly read.
	void SetMessageLimit(int64 MaxBytes) override { Settings.MaxMessageBytes = MaxBytes; }

	void Abort() override
	{
		// Does not call End itself: the network calls this while walking its session map, and
		// Ended erases from that map. The handlers of the operations broken off here do the
		// reporting.
		bAborted = true;
		Resolver.cancel();
		beast::get_lowest_layer(*Stream).close();
	}

	void GoAway() override
	{
		if (Phase == EPhase::Open)
			Close(GoingAwayCode, std::string());
		else if (Phase == EPhase::Connecting)
			Abort();
	}

private:
	// Moves forward only. A failed connect goes straight from Connecting to Ended, and a close
	// begun by the server leaves the phase at Open until End.
	enum class EPhase : uint8
	{
		Connecting,
		Open,
		Closing,
		Ended,
	};

	bool ConfigureContext()
	{
		beast::error_code Error;
		Tls->set_verify_mode(ssl::verify_peer, Error);
		Tls->set_default_verify_paths(Error);
		SSL_CTX_set_min_proto_version(Tls->native_handle(), TLS1_2_VERSION);
		// CaFile adds to the default paths, and only a failure to load it makes this return false.
		if (Settings.CaFile.empty()) return true;
		Tls->load_verify_file(Settings.CaFile, Error);
		return !Error;
	}

	// Server name indication for names, and the certificate must match the
	// host, a name or an address, whichever the URL holds.
	bool ConfigurePeerChecks()
	{
		SSL* Connection = Stream->next_layer().native_handle();
		const std::string& Host = Settings.Url.Host;
		beast::error_code NotAnAddress;
		net::ip::make_address(Host, NotAnAddress);
		if (!NotAnAddress) return X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(Connection), Host.c_str()) == 1;
		return SSL_set_tlsext_host_name(Connection, Host.c_str()) == 1 && SSL_set1_host(Connection, Host.c_str()) == 1;
	}

	void OnTcpConnected(beast::error_code Error)
	{
		if (Error || bAborted) return FailConnect(Error);
		if constexpr (bTls)
		{
			if (!ConfigurePeerChecks()) return FailConnect(TEXT("host name check could not be set up"));
			Stream->next_layer().async_handshake(
				ssl::stream_base::client, [Self = shared_from_this(), this](beast::error_code HandshakeError) {
					if (HandshakeError || bAborted) return FailConnect(HandshakeError);
					Upgrade();
				});
		}
		else
		{
			Upgrade();
		}
	}

	void Upgrade()
	{
		// The websocket stream keeps its own timeouts; the connect deadline, left running, would
		// cut an established connection.
		beast::get_lowest_layer(*Stream).expires_never();
		websocket::stream_base::timeout Timeout = websocket::stream_base::timeout::suggested(beast::role_type::client);
		Timeout.handshake_timeout = HandshakeTimeout;
		Stream->set_option(Timeout);
		Stream->set_option(websocket::stream_base::decorator(
			[Protocol = Settings.Protocol, Headers = Settings.Headers](websocket::request_type& Request) {
				Request.set(beast::http::field::user_agent, "Velmora");
				if (!Protocol.empty()) Request.set(beast::http::field::sec_websocket_protocol, Protocol);
				// set replaces a field of the same name, so a header from the settings wins over
				// the two above, and the last of several equal names wins.
				for (const auto& [Name, Value] : Headers) Request.set(Name, Value);
			}));
		// No limit of Beast's own: an oversized message fails the connection
		// there, while ours is dropped and the connection carries on.
		Stream->read_message_max(0);
		Stream->text(true);
		// Captures no shared pointer: the stream stores this callback and belongs to the session,
		// which would then keep itself alive. It runs when a read meets the close frame, before
		// that read completes.
		Stream->control_callback([this](websocket::frame_type Kind, beast::string_view) {
			if (Kind == websocket::frame_type::close) AwaitServerEnd();
		});
		Stream->async_handshake(
			Settings.Url.HostHeader, Settings.Url.Target, [Self = shared_from_this(), this](beast::error_code Error) {
				if (Error || bAborted) return FailConnect(Error);
				Phase = EPhase::Open;
				Emit(MakeEvent(FWebSocketEvent::EKind::Connected));
				// The loop is ReadSome, TakeFragment, ReadWhenRoom and back. It also notices the
				// server's close frame or a broken link.
				ReadSome();
			});
	}

	void ReadSome()
	{
		Stream->async_read_some(Incoming, ReadChunkBytes, [Self = shared_from_this(), this](beast::error_code Error, size_t) {
			if (Error == websocket::error::closed) return EndClosed(Stream->reason());
			if (Error) return End(MakeEvent(FWebSocketEvent::EKind::Closed, FString(), AbnormalCode, false));
			TakeFragment();
			ReadWhenRoom();
		});
	}

	// Reading waits while the game thread has not taken enough of what came.
	void ReadWhenRoom()
	{
		// Dropping a ticket wakes nobody, so a full backlog is polled. The limit is checked after
		// a message is counted: a single 5 MiB message is still delivered, and then holds up the
		// next read.
		if (!Backlog->IsFull()) return ReadSome();
		ReadWait.expires_after(BacklogRetry);
		ReadWait.async_wait([Self = shared_from_this(), this](beast::error_code Cancelled) {
			// A closing handshake under way reads on its own.
			if (!Cancelled && Phase == EPhase::Open) ReadWhenRoom();
		});
	}

	// The server's close frame is the end, even when the server then keeps the
	// connection open.
	void AwaitServerEnd()
	{
		CloseWait.expires_after(CloseFrameGrace);
		CloseWait.async_wait([Self = shared_from_this(), this](beast::error_code Cancelled) {
			if (!Cancelled) EndClosed(Stream->reason());
		});
	}

	void TakeFragment()
	{
		// Checked per fragment, so at most one chunk beyond the limit is buffered: with a limit of
		// 100000, a second 65536-byte fragment makes 131072 and starts discarding. A negative
		// limit counts as 0, which lets only empty messages through.
		if (Incoming.size() > size_t(std::max<int64>(Settings.MaxMessageBytes, 0))) bDiscarding = true;
		if (bDiscarding) Incoming.clear();
		// bDiscarding outlasts the cleared buffer until the message is done; otherwise the tail of
		// an oversized message would pass for a message of its own.
		if (!Stream->is_message_done()) return;
		FString Message;
		if (!bDiscarding && Stream->got_text() && FString::FromUtf8(beast::buffers_to_string(Incoming.data()), Message))
		{
			FWebSocketEvent Event = MakeEvent(FWebSocketEvent::EKind::Message, std::move(Message));
			// Taken before Emit and before Incoming is cleared, so the share is the payload size
			// and the IsFull check that follows already counts it.
			Event.Ticket = Backlog->Hold(int64(Incoming.size()));
			Emit(std::move(Event));
		}
		Incoming.clear();
		bDiscarding = false;
	}

	void WriteNext()
	{
		Stream->async_write(net::buffer(Writes.front()), [Self = shared_from_this(), this](beast::error_code Error, size_t) {
			Writes.pop_front();
			// A failed write breaks the link; the pending read reports it.
			if (Error) return Writes.clear();
			if (!Writes.empty()) return WriteNext();
			if (Phase == EPhase::Closing) StartClose();
		});
	}

	void StartClose()
	{
		Stream->async_close(websocket::close_reason(websocket::close_code(CloseCode), CloseReason),
			[Self = shared_from_this(), this](beast::error_code Error) {
				if (Error) return End(MakeEvent(FWebSocketEvent::EKind::Closed, FString(), AbnormalCode, false));
				EndClosed(Stream->reason());
			});
	}

	void EndClosed(const websocket::close_reason& Reason)
	{
		const int32 Code = Reason.code == websocket::close_code::none ? NoStatusCode : int32(Reason.code);
		End(MakeEvent(
			FWebSocketEvent::EKind::Closed, FString(std::string(Reason.reason.data(), Reason.reason.size())), Code, true));
	}

	void FailConnect(beast::error_code Error)
	{
		// An aborted attempt can arrive here with a success code, whose message would mislead, so
		// it gets a fixed text.
		FailConnect(bAborted ? FString(TEXT("connection attempt abandoned")) : FString(Error.message()));
	}

	void FailConnect(const FString& Text) { End(MakeEvent(FWebSocketEvent::EKind::ConnectionError, Text)); }

	void End(FWebSocketEvent Event)
	{
		// The read, the close operation and the CloseWait timer can each report an end; the first
		// one counts.
		if (Phase == EPhase::Ended) return;
		Phase = EPhase::Ended;
		Emit(std::move(Event));
		Resolver.cancel();
		CloseWait.cancel();
		ReadWait.cancel();
		beast::get_lowest_layer(*Stream).close();
		// Comes last because the network drops its pointer here; the calling handler's own pointer
		// keeps the session alive until it returns.
		Ended();
	}

	FWebSocketSessionSettings Settings;
	FEmit Emit;
	FEnded Ended;
	tcp::resolver Resolver;
	net::steady_timer CloseWait;
	net::steady_timer ReadWait;
	// Shared with the tickets, which may outlive the session.
	std::shared_ptr<FWebSocketBacklog> Backlog = std::make_shared<FWebSocketBacklog>();
	// Declared before Stream, which is built from it, so the stream is destroyed first.
	std::optional<ssl::context> Tls;
	bool bTlsReady = true;
	std::optional<FStream> Stream;
	EPhase Phase = EPhase::Connecting;
	bool bAborted = false;
	beast::flat_buffer Incoming;
	bool bDiscarding = false;
	std::deque<std::string> Writes;
	uint16 CloseCode = 1000;
	std::string CloseReason;
};
} // namespace

std::shared_ptr<const void> FWebSocketBacklog::Hold(int64 Count)
{
	// Adds its share when made and returns it when destroyed. Copies of the returned pointer share
	// one ticket, so the share comes back once, with the last copy. Owner keeps the counters alive
	// until then.
	class FTicket
	{
	public:
		FTicket(std::shared_ptr<FWebSocketBacklog> InOwner, int64 InShare) : Owner(std::move(InOwner)), Share(InShare)
		{
			Owner->Bytes += Share;
			++Owner->Messages;
		}
		FTicket(const FTicket&) = delete;
		FTicket& operator=(const FTicket&) = delete;
		~FTicket()
		{
			Owner->Bytes -= Share;
			--Owner->Messages;
		}

	private:
		std::shared_ptr<FWebSocketBacklog> Owner;
		int64 Share;
	};
	return std::make_shared<const FTicket>(shared_from_this(), Count);
}

std::shared_ptr<FWebSocketSession> FWebSocketSession::Create(
	net::io_context& Context, FWebSocketSessionSettings Settings, FEmit Emit, FEnded Ended)
{
	if (Settings.Url.bTls)
		return std::make_shared<TWebSocketSession<true>>(Context, std::move(Settings), std::move(Emit), std::move(Ended));
	return std::make_shared<TWebSocketSession<false>>(Context, std::move(Settings), std::move(Emit), std::move(Ended));
}
