/*
 * Talks to the local server as a client over HTTP and WebSocket; a non-empty CaFile selects TLS
 * and becomes the trusted authority. HttpRequest builds one request, connects and hands the stream
 * to Exchange, which writes it and reads the reply. FTestSocket keeps its connection in FImpl:
 * Connect fills the variant, and Send and Receive reach whichever stream it holds through Visit.
 * Receive keeps at most one read going in the shared io_context, and ReceiveType calls it until
 * the wanted message arrives or its time is up.
 */
#include "TestClient.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl/host_name_verification.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>

#include <variant>

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = boost::beast::http;
namespace websocket = boost::beast::websocket;
using asio::ip::tcp;

namespace
{
constexpr auto RequestTimeout = std::chrono::seconds(15);
constexpr char Host[] = "127.0.0.1";

asio::ssl::context TrustingContext(const std::string& CaFile)
{
	asio::ssl::context Context(asio::ssl::context::tls_client);
	Context.load_verify_file(CaFile);
	Context.set_verify_mode(asio::ssl::verify_peer);
	return Context;
}

tcp::endpoint Local(uint16_t Port)
{
	return {asio::ip::make_address_v4(Host), Port};
}

// Uses the asynchronous calls because the timeout of beast::tcp_stream covers just those. The
// write's handler starts the read, and Io.run() returns once no work is left. On an error the
// result stays as constructed.
template <typename TStream>
FHttpResult Exchange(asio::io_context& Io, TStream& Stream, http::request<http::string_body>& Request)
{
	FHttpResult Result;
	beast::flat_buffer Buffer;
	http::response<http::string_body> Response;
	beast::error_code Error;
	http::async_write(Stream, Request, [&](beast::error_code Code, size_t) {
		Error = Code;
		if (!Code)
		{
			http::async_read(Stream, Buffer, Response, [&](beast::error_code ReadCode, size_t) { Error = ReadCode; });
		}
	});
	Io.run();
	if (!Error)
	{
		Result.Status = static_cast<int>(Response.result_int());
		Result.ContentType = std::string(Response[http::field::content_type]);
		Result.Body = Response.body();
	}
	return Result;
}
}

FJson FHttpResult::Json() const
{
	// The false turns off exceptions: text that does not parse comes back discarded and becomes
	// null.
	FJson Value = FJson::parse(Body, nullptr, false);
	return Value.is_discarded() ? FJson() : Value;
}

FHttpResult HttpRequest(uint16_t Port, const std::string& Method, const std::string& Target, const std::string& Body,
	const FHeaders& Headers, const std::string& CaFile)
{
	asio::io_context Io;
	http::request<http::string_body> Request(http::string_to_verb(Method), Target, 11);
	Request.set(http::field::host, std::string(Host) + ":" + std::to_string(Port));
	Request.set(http::field::connection, "close");
	// Set after the defaults, so a caller's Host or Connection header replaces them.
	for (const auto& [Name, Value] : Headers)
	{
		Request.set(Name, Value);
	}
	Request.body() = Body;
	// Derives the length header from the body, which must be in place by now.
	Request.prepare_payload();

	beast::tcp_stream Tcp(Io);
	Tcp.expires_after(RequestTimeout);
	beast::error_code Error;
	Tcp.connect(Local(Port), Error);
	if (Error)
	{
		return {};
	}
	if (CaFile.empty())
	{
		return Exchange(Io, Tcp, Request);
	}
	asio::ssl::context Context = TrustingContext(CaFile);
	beast::ssl_stream<beast::tcp_stream> Stream(std::move(Tcp), Context);
	// Must be set before the handshake, which then fails for a certificate that names another
	// host.
	Stream.set_verify_callback(asio::ssl::host_name_verification(Host));
	Stream.handshake(asio::ssl::stream_base::client, Error);
	return Error ? FHttpResult() : Exchange(Io, Stream, Request);
}

struct FTestSocket::FImpl
{
	using FPlain = websocket::stream<beast::tcp_stream>;
	using FTls = websocket::stream<beast::ssl_stream<beast::tcp_stream>>;

	// Calls Action with the stream in use, or not at all before Connect; Action has to compile for
	// both stream types.
	template <typename F>
	void Visit(F&& Action)
	{
		if (auto* Plain = std::get_if<std::unique_ptr<FPlain>>(&Socket))
		{
			Action(**Plain);
		}
		else if (auto* Secure = std::get_if<std::unique_ptr<FTls>>(&Socket))
		{
			Action(**Secure);
		}
	}

	asio::io_context Io;
	std::optional<asio::ssl::context> Tls;
	std::variant<std::monostate, std::unique_ptr<FPlain>, std::unique_ptr<FTls>> Socket;
	// Lives here, as a read left pending by Receive still writes to it after the call.
	beast::flat_buffer Buffer;
	bool bReadPending = false;
	bool bReadDone = false;
	beast::error_code ReadError;
};

FTestSocket::FTestSocket() : Impl(std::make_unique<FImpl>()) {}

// Closing the socket cancels a pending read, whose handler refers to Impl; running Io lets that
// handler finish while Impl still exists.
FTestSocket::~FTestSocket()
{
	Impl->Visit([](auto& Stream) {
		beast::error_code Ignored;
		beast::get_lowest_layer(Stream).socket().close(Ignored);
	});
	Impl->Io.restart();
	Impl->Io.run();
}

bool FTestSocket::Connect(uint16_t Port, const std::string& CaFile)
{
	using FPlain = FImpl::FPlain;
	using FTls = FImpl::FTls;
	asio::io_context& Io = Impl->Io;
	std::optional<asio::ssl::context>& Tls = Impl->Tls;
	auto& Socket = Impl->Socket;
	beast::error_code Error;
	if (CaFile.empty())
	{
		auto Plain = std::make_unique<FPlain>(Io);
		beast::get_lowest_layer(*Plain).connect(Local(Port), Error);
		Socket = std::move(Plain);
	}
	else
	{
		Tls.emplace(TrustingContext(CaFile));
		auto Secure = std::make_unique<FTls>(Io, *Tls);
		beast::get_lowest_layer(*Secure).connect(Local(Port), Error);
		Secure->next_layer().set_verify_callback(asio::ssl::host_name_verification(Host));
		if (!Error)
		{
			Secure->next_layer().handshake(asio::ssl::stream_base::client, Error);
		}
		Socket = std::move(Secure);
	}
	if (Error)
	{
		return false;
	}
	Impl->Visit([&](auto& Stream) {
		Stream.read_message_max(64 * 1024 * 1024);
		Stream.handshake(std::string(Host) + ":" + std::to_string(Port), "/unreal", Error);
	});
	return !Error;
}

bool FTestSocket::Send(const std::string& Text)
{
	beast::error_code Error;
	Impl->Visit([&](auto& Stream) {
		Stream.text(true);
		Stream.write(asio::buffer(Text), Error);
	});
	return !Error;
}

FSocketEvent FTestSocket::Receive(std::chrono::milliseconds Timeout)
{
	FImpl& State = *Impl;
	asio::io_context& Io = State.Io;
	beast::flat_buffer& Buffer = State.Buffer;
	bool& bReadPending = State.bReadPending;
	bool& bReadDone = State.bReadDone;
	const beast::error_code& ReadError = State.ReadError;
	// A read that outlasted an earlier timeout is still going; a second one beside it is not
	// allowed, so this call just goes on waiting for the first.
	if (!bReadPending)
	{
		bReadPending = true;
		bReadDone = false;
		State.Visit([&](auto& Stream) {
			Stream.async_read(Buffer, [&State](beast::error_code Error, size_t) {
				State.ReadError = Error;
				State.bReadDone = true;
			});
		});
	}
	// An io_context that ran out of work stays stopped, and run_one_until would return at once
	// without this.
	Io.restart();
	const auto Deadline = std::chrono::steady_clock::now() + Timeout;
	while (!bReadDone && std::chrono::steady_clock::now() < Deadline)
	{
		Io.run_one_until(Deadline);
	}
	FSocketEvent Event;
	if (!bReadDone)
	{
		return Event;
	}
	bReadPending = false;
	if (!ReadError)
	{
		Event.Kind = FSocketEvent::EKind::Message;
		Event.Text = beast::buffers_to_string(Buffer.data());
		// Otherwise the next message would be appended to this one.
		Buffer.consume(Buffer.size());
		return Event;
	}
	Event.Kind = ReadError == websocket::error::closed ? FSocketEvent::EKind::Closed : FSocketEvent::EKind::Broken;
	State.Visit([&](auto& Stream) {
		Event.CloseCode = Stream.reason().code;
		Event.CloseReason = std::string(Stream.reason().reason.data(), Stream.reason().reason.size());
	});
	return Event;
}

// Drops messages of other types, so a later call cannot get them. The timeout covers the whole
// search: with 1000 ms given and 400 spent on other messages, the next Receive gets about 600. A
// close, a broken connection or a timeout ends it with nullopt.
std::optional<FJson> FTestSocket::ReceiveType(const std::string& Type, std::chrono::milliseconds Timeout)
{
	const auto Deadline = std::chrono::steady_clock::now() + Timeout;
	while (std::chrono::steady_clock::now() < Deadline)
	{
		const FSocketEvent Event
			= Receive(std::chrono::duration_cast<std::chrono::milliseconds>(Deadline - std::chrono::steady_clock::now()));
		if (Event.Kind != FSocketEvent::EKind::Message)
		{
			return std::nullopt;
		}
		FJson Message = FJson::parse(Event.Text, nullptr, false);
		if (!Message.is_discarded() && Message.is_object() && Message.value("type", "") == Type)
		{
			return Message;
		}
	}
	return std::nullopt;
}

// The layout and key order are written out by hand, while dump() quotes and escapes each value:
// a"b becomes "a\"b".
std::string HelloText(const std::string& Token, const std::string& Hero, const std::string& Protocol, const std::string& Content)
{
	return "{\n\t\"type\": \"hello\",\n\t\"protocol\": " + FJson(Protocol).dump() + ",\n\t\"content\": " + FJson(Content).dump()
		+ ",\n\t\"token\": " + FJson(Token).dump() + ",\n\t\"hero\": " + FJson(Hero).dump() + "\n}";
}
