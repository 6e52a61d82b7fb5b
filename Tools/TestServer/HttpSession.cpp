/*
 * Serves the requests of one connection, plain or TLS, one after the other. After the handshake,
 * if there is one, ReadRequest and OnRead take in a request and Respond starts the next read while
 * keep-alive holds. A game upgrade or a download moves Stream into another session object; from
 * then on this one must not touch it, and it ends with its last handler. Parser, Buffer and
 * Response outlive each call because pending operations refer to them.
 */
#include "HttpSession.h"

#include "HttpExchange.h"
#include "DownloadSession.h"
#include "ServerLog.h"
#include "TestServer.h"
#include "WebSocketSession.h"

#include <boost/beast/websocket/rfc6455.hpp>

namespace beast = boost::beast;
namespace http = boost::beast::http;

namespace
{
constexpr size_t MaxRequestBody = 2 * 1024 * 1024;
constexpr auto RequestTimeout = std::chrono::seconds(30);
constexpr std::string_view GamePath = "/unreal";

FHttpExchange ExchangeOf(const http::request<http::string_body>& Request)
{
	FHttpExchange Exchange;
	Exchange.Method = std::string(Request.method_string());
	Exchange.Target = std::string(Request.target());
	for (const auto& Field : Request)
	{
		Exchange.Headers.emplace_back(std::string(Field.name_string()), std::string(Field.value()));
	}
	Exchange.Body = Request.body();
	return Exchange;
}
}

template <bool bTls>
THttpSession<bTls>::THttpSession(boost::asio::ip::tcp::socket Socket, FTestServer& InServer)
	: Stream(MakeStream(std::move(Socket), InServer)), Server(InServer), Delay(Stream.get_executor())
{
}

template <bool bTls>
typename THttpSession<bTls>::TStream THttpSession<bTls>::MakeStream(boost::asio::ip::tcp::socket&& Socket, FTestServer& Server)
{
	if constexpr (bTls)
	{
		return TStream(std::move(Socket), *Server.TlsContext());
	}
	else
	{
		return TStream(std::move(Socket));
	}
}

template <bool bTls>
void THttpSession<bTls>::Run()
{
	// Only the TLS stream has a handshake, so the choice is made at compile time and the plain
	// variant never instantiates that branch.
	if constexpr (bTls)
	{
		beast::get_lowest_layer(Stream).expires_after(RequestTimeout);
		Stream.async_handshake(boost::asio::ssl::stream_base::server, [Self = this->shared_from_this()](beast::error_code Error) {
			if (Error)
			{
				LogLine("tls handshake failed: " + Error.message());
				return;
			}
			Self->ReadRequest();
		});
	}
	else
	{
		ReadRequest();
	}
}

template <bool bTls>
void THttpSession<bTls>::ReadRequest()
{
	// A parser takes a single message, so each request gets a new one. Buffer is kept, as it may
	// already hold the start of the next request.
	Parser.emplace();
	Parser->body_limit(MaxRequestBody);
	beast::get_lowest_layer(Stream).expires_after(RequestTimeout);
	http::async_read(
		Stream, Buffer, *Parser, [Self = this->shared_from_this()](beast::error_code Error, size_t) { Self->OnRead(Error); });
}

template <bool bTls>
void THttpSession<bTls>::OnRead(beast::error_code Error)
{
	if (Error)
	{
		// A client that simply hangs up arrives here as an error too, like a timeout or a body
		// over the limit.
		Shutdown();
		return;
	}
	const http::request<http::string_body>& Request = Parser->get();
	// The query is left out of the comparison. An upgrade for any other path goes on to the
	// ordinary routes.
	if (beast::websocket::is_upgrade(Request) && Request.target().substr(0, Request.target().find('?')) == GamePath)
	{
		Upgrade();
		return;
	}
	if (std::optional<FDownloadPlan> Plan = Server.RouteDownload(ExchangeOf(Request)))
	{
		std::make_shared<TDownloadSession<TStream>>(std::move(Stream), std::move(*Plan))->Run();
		return;
	}
	const FRoutedReply Routed = Server.Route(ExchangeOf(Request));
	if (Routed.Delay.count() == 0)
	{
		Respond(Routed.Reply);
		return;
	}
	// Routed ends with this call, so the handler carries its own copy of the reply. No read is
	// pending during the wait.
	Delay.expires_after(Routed.Delay);
	Delay.async_wait(
		[Self = this->shared_from_this(), Reply = Routed.Reply](const boost::system::error_code&) { Self->Respond(Reply); });
}

template <bool bTls>
void THttpSession<bTls>::Upgrade()
{
	FHttpExchange Exchange = ExchangeOf(Parser->get());
	FJson Entry = Exchange.ToJson();
	// Replaces the "http" that ToJson sets, so upgrades can be told apart in the record.
	Entry["what"] = "upgrade";
	Server.Recorder().Add(std::move(Entry));
	FGameHub& Hub = Server.Hub();
	const int SocketId = Hub.NextSocketId();
	LogLine("socket " + std::to_string(SocketId) + " upgrading");
	std::make_shared<TWebSocketSession<TStream>>(std::move(Stream), Hub, SocketId)->Run(Parser->release());
}

template <bool bTls>
void THttpSession<bTls>::Respond(const FHttpReply& Reply)
{
	const http::request<http::string_body>& Request = Parser->get();
	// Clears the headers and body left over from the previous reply on this connection.
	Response = {};
	Response.version(Request.version());
	Response.result(static_cast<unsigned>(Reply.Status));
	Response.set(http::field::server, "VelmoraTestServer");
	Response.set(http::field::content_type, Reply.ContentType);
	Response.keep_alive(Request.keep_alive());
	Response.body() = Reply.Body;
	// Derives Content-Length from the body, so it has to come after the body is set.
	Response.prepare_payload();
	http::async_write(Stream, Response, [Self = this->shared_from_this()](beast::error_code Error, size_t) {
		if (Error || !Self->Response.keep_alive())
		{
			Self->Shutdown();
			return;
		}
		Self->ReadRequest();
	});
}

template <bool bTls>
void THttpSession<bTls>::Shutdown()
{
	beast::error_code Ignored;
	// Closes only the sending side; the socket itself goes when the session is destroyed.
	beast::get_lowest_layer(Stream).socket().shutdown(boost::asio::ip::tcp::socket::shutdown_send, Ignored);
}

template class THttpSession<false>;
template class THttpSession<true>;
