#pragma once

// One accepted connection over plain TCP or TLS: HTTP requests one after the
// other (keep-alive), each routed by the server, until the peer closes or asks
// for the WebSocket upgrade at "/unreal", which hands the stream on.

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>

#include <memory>
#include <optional>
#include <type_traits>

class FTestServer;
struct FHttpReply;

template <bool bTls>
class THttpSession final : public std::enable_shared_from_this<THttpSession<bTls>>
{
public:
	using TStream = std::conditional_t<bTls, boost::beast::ssl_stream<boost::beast::tcp_stream>, boost::beast::tcp_stream>;

	THttpSession(boost::asio::ip::tcp::socket Socket, FTestServer& Server);

	void Run();

private:
	static TStream MakeStream(boost::asio::ip::tcp::socket&& Socket, FTestServer& Server);

	void ReadRequest();
	void OnRead(boost::beast::error_code Error);
	void Upgrade();
	void Respond(const FHttpReply& Reply);
	void Shutdown();

	TStream Stream;
	FTestServer& Server;
	boost::beast::flat_buffer Buffer;
	std::optional<boost::beast::http::request_parser<boost::beast::http::string_body>> Parser;
	boost::beast::http::response<boost::beast::http::string_body> Response;
	boost::asio::steady_timer Delay;
};
