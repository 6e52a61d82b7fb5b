/*
 * Carries one game socket over Boost.Beast, from the upgrade through a read loop to its end.
 * Outgoing texts, closes and drops enter one queue through Enqueue, and Pump starts one at a time,
 * with a finished text starting the next. Incoming messages go to OnText or OnBinary, and the
 * first read error leads to Finish, which reports the end once. bWriting protects the front of the
 * queue, while bShut and bEnded turn away further output.
 */
#include "WebSocketSession.h"

#include "GameHub.h"
#include "JsonFields.h"

namespace beast = boost::beast;
namespace websocket = boost::beast::websocket;

namespace
{
constexpr size_t MaxIncomingMessage = 4 * 1024 * 1024;
constexpr auto CloseHandshakeTimeout = std::chrono::seconds(5);
// Room a close reason may take in its frame.
constexpr size_t MaxCloseReasonBytes = 123;
}

template <class TStream>
TWebSocketSession<TStream>::TWebSocketSession(TStream&& Stream, FGameHub& InHub, int SocketId)
	: FGameSession(InHub, SocketId), Socket(std::move(Stream))
{
}

template <class TStream>
void TWebSocketSession<TStream>::Run(FUpgrade Upgrade)
{
	Request = std::move(Upgrade);
	// The websocket stream runs its own timeouts, so the one of the TCP layer must be off or it
	// could cut a healthy connection.
	beast::get_lowest_layer(Socket).expires_never();
	// Five seconds bound the opening and closing handshakes; an idle peer is never timed out and
	// no keep-alive pings are sent.
	websocket::stream_base::timeout Timeouts{CloseHandshakeTimeout, websocket::stream_base::none(), false};
	Socket.set_option(Timeouts);
	Socket.set_option(websocket::stream_base::decorator(
		[](websocket::response_type& Response) { Response.set(beast::http::field::server, "VelmoraTestServer"); }));
	Socket.read_message_max(MaxIncomingMessage);
	// The captured Self keeps the session alive until the handler runs. After a failed upgrade
	// nothing is reported and no read starts, so that reference simply goes away.
	Socket.async_accept(Request, [Self = this->shared_from_this()](beast::error_code Error) {
		if (Error)
		{
			return;
		}
		Self->Request = {};
		Self->Socket.text(true);
		Self->OnOpened(Self);
		Self->Read();
	});
}

template <class TStream>
void TWebSocketSession<TStream>::SendText(std::string Text)
{
	Enqueue({FOutgoing::EKind::Text, std::move(Text), 0});
}

template <class TStream>
void TWebSocketSession<TStream>::Close(uint16_t Code, std::string Reason)
{
	// A control frame carries at most 125 bytes and the code takes two of them, which leaves 123
	// for the reason.
	Enqueue({FOutgoing::EKind::Close, ClipUtf8(Reason, MaxCloseReasonBytes), Code});
	// Set after Enqueue, which would otherwise refuse the close itself. Texts queued earlier still
	// go out first.
	bShut = true;
}

template <class TStream>
void TWebSocketSession<TStream>::Drop()
{
	Enqueue({FOutgoing::EKind::Drop, {}, 0});
	bShut = true;
}

template <class TStream>
bool TWebSocketSession<TStream>::IsOpen() const
{
	return !bShut && !bEnded;
}

template <class TStream>
size_t TWebSocketSession<TStream>::Backlog() const
{
	// Counts the entry being written too, since it is popped when its write completes.
	return Queue.size();
}

template <class TStream>
void TWebSocketSession<TStream>::Read()
{
	Socket.async_read(Buffer, [Self = this->shared_from_this()](beast::error_code Error, size_t) { Self->OnRead(Error); });
}

template <class TStream>
void TWebSocketSession<TStream>::OnRead(beast::error_code Error)
{
	if (Error)
	{
		if (Error == websocket::error::closed)
		{
			Finish(Socket.reason().code, std::string_view(Socket.reason().reason.data(), Socket.reason().reason.size()));
		}
		else
		{
			Finish(std::nullopt, {});
		}
		return;
	}
	const bool bText = Socket.got_text();
	const std::string Text = beast::buffers_to_string(Buffer.data());
	// async_read appends to Buffer, so without this the next message would be joined to this one.
	Buffer.consume(Buffer.size());
	if (bText)
	{
		OnText(Text);
	}
	else
	{
		OnBinary(Text.size());
	}
	Read();
}

template <class TStream>
void TWebSocketSession<TStream>::Enqueue(FOutgoing Outgoing)
{
	if (bShut || bEnded)
	{
		return;
	}
	Queue.push_back(std::move(Outgoing));
	Pump();
}

template <class TStream>
void TWebSocketSession<TStream>::Pump()
{
	if (bWriting || Queue.empty() || bEnded)
	{
		return;
	}
	FOutgoing& Next = Queue.front();
	bWriting = true;
	auto Self = this->shared_from_this();
	switch (Next.Kind)
	{
	case FOutgoing::EKind::Text:
		// The write refers to the string inside the queue without copying it. That holds because
		// push_back on a deque leaves references to its elements valid and the entry is popped
		// only in the handler.
		Socket.async_write(boost::asio::buffer(Next.Text), [Self](beast::error_code Error, size_t) {
			Self->bWriting = false;
			Self->Queue.pop_front();
			if (!Error)
			{
				Self->Pump();
			}
		});
		break;
	case FOutgoing::EKind::Close:
		Socket.async_close(
			websocket::close_reason(static_cast<websocket::close_code>(Next.Code), Next.Text), [Self](beast::error_code) {
				Self->bWriting = false;
				Self->Queue.clear();
			});
		break;
	case FOutgoing::EKind::Drop:
	{
		// No close frame is sent. The read side then fails with an error other than closed and
		// reaches Finish without a code.
		beast::error_code Ignored;
		auto& Tcp = beast::get_lowest_layer(Socket).socket();
		Tcp.shutdown(boost::asio::ip::tcp::socket::shutdown_both, Ignored);
		Tcp.close(Ignored);
		bWriting = false;
		Queue.clear();
		break;
	}
	}
}

template <class TStream>
void TWebSocketSession<TStream>::Finish(std::optional<uint16_t> CloseCode, std::string_view Reason)
{
	if (bEnded)
	{
		return;
	}
	bEnded = true;
	// During a write the front entry still owns the bytes being sent and the handler will pop it,
	// so the queue must be left to that handler.
	if (!bWriting)
	{
		Queue.clear();
	}
	OnEnded(CloseCode, Reason);
}

// The member definitions are in this file, so each stream type in use must be instantiated here.
template class TWebSocketSession<beast::tcp_stream>;
template class TWebSocketSession<beast::ssl_stream<beast::tcp_stream>>;
