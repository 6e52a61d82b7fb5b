#pragma once

// The transport of one game socket on Boost.Beast, over plain TCP or TLS: the
// upgrade, the read loop, and one write queue that keeps frames, the close
// handshake and an abrupt drop in the order they were asked for.

#include "GameSession.h"

#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>

#include <deque>
#include <memory>

template <class TStream>
class TWebSocketSession final : public FGameSession, public std::enable_shared_from_this<TWebSocketSession<TStream>>
{
public:
	using FUpgrade = boost::beast::http::request<boost::beast::http::string_body>;

	TWebSocketSession(TStream&& Stream, FGameHub& Hub, int SocketId);

	void Run(FUpgrade Upgrade);

	void SendText(std::string Text) override;
	void Close(uint16_t Code, std::string Reason) override;
	void Drop() override;
	bool IsOpen() const override;
	size_t Backlog() const override;

private:
	struct FOutgoing
	{
		enum class EKind
		{
			Text,
			Close,
			Drop,
		};
		EKind Kind = EKind::Text;
		std::string Text;
		uint16_t Code = 0;
	};

	void Read();
	void OnRead(boost::beast::error_code Error);
	void Enqueue(FOutgoing Outgoing);
	void Pump();
	void Finish(std::optional<uint16_t> CloseCode, std::string_view Reason);

	boost::beast::websocket::stream<TStream> Socket;
	boost::beast::flat_buffer Buffer;
	FUpgrade Request;
	std::deque<FOutgoing> Queue;
	bool bWriting = false;
	bool bShut = false;  // a close or drop is queued: nothing more goes out
	bool bEnded = false; // the read side has ended
};

using FPlainWebSocketSession = TWebSocketSession<boost::beast::tcp_stream>;
using FTlsWebSocketSession = TWebSocketSession<boost::beast::ssl_stream<boost::beast::tcp_stream>>;
