/*
 * Runs a small HTTP and WebSocket server inside the test process, with or without TLS, where the
 * path or the message text selects the behaviour. One thread accepts clients and starts a thread
 * for each connection, which answers requests or hands an upgraded connection to the WebSocket
 * loop. All I/O blocks, so stopping means shutting down the sockets and waking the waits before
 * joining. What the connections record for the tests sits behind one mutex and is copied out by
 * the getters.
 */
#include "NetTestServer.h"

// Core's check macro would rewrite Boost's own names of that spelling.
#pragma push_macro("check")
#undef check
// GCC 12 warns inside Beast's HTTP parser when optimising (a known false positive).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#pragma GCC diagnostic pop
#pragma pop_macro("check")

#include <sys/socket.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

namespace
{
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
namespace net = boost::asio;
namespace ssl = net::ssl;
using tcp = net::ip::tcp;
using FRequest = http::request<http::string_body>;

// Finds Name= and reads the digits after it: /slow?ms=50 with ms gives 50. A missing name gives 0,
// which callers take as not set.
int QueryNumber(std::string_view Target, std::string_view Name)
{
	const size_t Found = Target.find(std::string(Name) + "=");
	return Found == std::string_view::npos ? 0 : std::atoi(std::string(Target.substr(Found + Name.size() + 1)).c_str());
}

bool StartsWith(std::string_view Text, std::string_view Prefix)
{
	return Text.substr(0, Prefix.size()) == Prefix;
}
} // namespace

struct FNetTestServer::FImpl
{
	net::io_context Context;
	std::optional<ssl::context> Tls;
	tcp::acceptor Acceptor{Context};
	std::uint16_t Port = 0;
	std::thread AcceptThread;
	std::vector<std::thread> Connections;

	mutable std::mutex Mutex;
	std::condition_variable StopSignal;
	bool bStopping = false;
	std::vector<int> OpenSockets;
	std::vector<std::string> Received;
	std::vector<int> CloseCodes;
	int EndedSockets = 0;

	void Listen()
	{
		// Port 0 lets the system choose a free port, which is read back after the bind.
		const tcp::endpoint Local(net::ip::make_address("127.0.0.1"), 0);
		Acceptor.open(Local.protocol());
		Acceptor.bind(Local);
		Acceptor.listen();
		Port = Acceptor.local_endpoint().port();
		AcceptThread = std::thread([this]() { AcceptLoop(); });
	}

	// The order matters. The flag and the socket shutdowns share one lock, so no connection slips
	// in between; then the waiting threads and the accept call are woken. The accept thread is
	// joined first, after which Connections no longer grows.
	void Stop()
	{
		{
			std::lock_guard<std::mutex> Lock(Mutex);
			bStopping = true;
			for (const int Socket : OpenSockets) ::shutdown(Socket, SHUT_RDWR);
		}
		StopSignal.notify_all();
		::shutdown(Acceptor.native_handle(), SHUT_RDWR);
		AcceptThread.join();
		// Joined without holding the mutex, which an ending connection still has to take.
		for (std::thread& Connection : Connections) Connection.join();
	}

	void AcceptLoop()
	{
		for (;;)
		{
			beast::error_code Error;
			tcp::socket Socket = Acceptor.accept(Error);
			if (Error) return;
			std::lock_guard<std::mutex> Lock(Mutex);
			// A client accepted while Stop runs has missed the socket shutdown there, so it is
			// dropped instead of getting a thread that nobody would wake.
			if (bStopping) return;
			OpenSockets.push_back(Socket.native_handle());
			Connections.emplace_back([this, Socket = std::move(Socket)]() mutable { Serve(std::move(Socket)); });
		}
	}

	void Serve(tcp::socket Socket)
	{
		try
		{
			if (Tls)
			{
				ssl::stream<tcp::socket&> Secure(Socket, *Tls);
				Secure.handshake(ssl::stream_base::server);
				// The raw socket goes along, because the drop command has to cut the connection
				// beneath TLS.
				ServeHttp(Secure, Socket);
			}
			else
			{
				ServeHttp(Socket, Socket);
			}
		}
		catch (const std::exception&)
		{
			// A client that refused our certificate, or a connection torn down by Stop.
		}
		// Forget the descriptor before it closes: its number may be reused at once.
		std::lock_guard<std::mutex> Lock(Mutex);
		std::erase(OpenSockets, Socket.native_handle());
	}

	template <typename StreamType>
	void ServeHttp(StreamType& Stream, tcp::socket& Socket)
	{
		// Lives across requests, since a read may already take in bytes of the next one.
		beast::flat_buffer Buffer;
		for (;;)
		{
			FRequest Request;
			beast::error_code Error;
			http::read(Stream, Buffer, Request, Error);
			if (Error) return;
			// An upgrade to /refuse falls through to Answer and gets a 404, so the client sees a
			// failed handshake.
			if (websocket::is_upgrade(Request) && Request.target() != "/refuse") return ServeWebSocket(Stream, Socket, Request);
			if (StartsWith(Request.target(), "/endless")) return SendEndless(Stream, QueryNumber(Request.target(), "ms"));
			http::response<http::string_body> Response = Answer(Request);
			http::write(Stream, Response, Error);
			if (Error || !Request.keep_alive()) return;
		}
	}

	// A body without a length that goes on until the client gives up (or 256 MiB).
	template <typename StreamType>
	void SendEndless(StreamType& Stream, int PauseMs)
	{
		beast::error_code Error;
		net::write(Stream, net::buffer(std::string("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n")), Error);
		// With a pause the body trickles one byte at a time; without one it comes in 64 KiB
		// chunks, 4096 of them to reach 256 MiB.
		const std::string Chunk(PauseMs > 0 ? 1 : 64 * 1024, 'e');
		for (size_t Sent = 0; !Error && Sent < 256 * 1024 * 1024; Sent += Chunk.size())
		{
			net::write(Stream, net::buffer(Chunk), Error);
			std::unique_lock<std::mutex> Lock(Mutex);
			// With a pause of 0 this only checks the flag. The lock is not held during the write,
			// so Stop can take it and cut a blocked write off.
			if (StopSignal.wait_for(Lock, std::chrono::milliseconds(PauseMs), [this]() { return bStopping; })) return;
		}
	}

	http::response<http::string_body> Answer(const FRequest& Request)
	{
		const std::string_view Target = Request.target();
		http::response<http::string_body> Response(http::status::ok, Request.version());
		Response.keep_alive(Request.keep_alive());
		if (StartsWith(Target, "/echo"))
		{
			const int Status = QueryNumber(Target, "status");
			if (Status > 0) Response.result(unsigned(Status));
			Response.set("X-Reply", "done");
			Response.body() = std::string(Request.method_string()) + " " + std::string(Target) + "\n"
				+ "X-Test: " + std::string(Request["X-Test"]) + "\n" + "Authorization: " + std::string(Request["Authorization"])
				+ "\n" + "Content-Type: " + std::string(Request["Content-Type"]) + "\n\n" + Request.body();
		}
		else if (StartsWith(Target, "/slow"))
		{
			std::unique_lock<std::mutex> Lock(Mutex);
			StopSignal.wait_for(Lock, std::chrono::milliseconds(QueryNumber(Target, "ms")), [this]() { return bStopping; });
			Response.body() = "late";
		}
		else if (StartsWith(Target, "/bytes"))
		{
			const size_t Count = size_t(QueryNumber(Target, "n"));
			Response.body().resize(Count);
			for (size_t Index = 0; Index < Count; ++Index) Response.body()[Index] = PatternByte(Index);
		}
		else
		{
			Response.result(http::status::not_found);
		}
		// Sets Content-Length from the body, so it must follow the last change to it.
		Response.prepare_payload();
		return Response;
	}

	template <typename StreamType>
	void ServeWebSocket(StreamType& Stream, tcp::socket& Socket, const FRequest& Request)
	{
		websocket::stream<StreamType&> Ws(Stream);
		// Small frames, so that long messages arrive in several pieces.
		Ws.auto_fragment(true);
		Ws.write_buffer_bytes(4096);
		// Takes the request that ServeHttp has already read. A failure throws to Serve, and such a
		// connection is not counted in EndedSockets.
		Ws.accept(Request);
		Ws.text(true);
		beast::error_code Error;
		Ws.write(net::buffer(std::string("welcome")), Error);
		while (!Error)
		{
			beast::flat_buffer Buffer;
			Ws.read(Buffer, Error);
			// Only a close started by the client is recorded here; the server's own close commands
			// leave the loop without another read.
			if (Error == websocket::error::closed) Record(CloseCodes, int(Ws.reason().code));
			if (Error) break;
			const std::string Text = beast::buffers_to_string(Buffer.data());
			Record(Received, Text);
			if (StartsWith(Text, "big:"))
			{
				Ws.write(net::buffer(std::string(size_t(std::atoi(Text.c_str() + 4)), 'x')), Error);
			}
			else if (Text == "drop")
			{
				::shutdown(Socket.native_handle(), SHUT_RDWR);
				break;
			}
			else if (StartsWith(Text, "flood:"))
			{
				// Blocks while the client does not read, as a real sender would.
				const std::string Payload(1024 * 1024, 'f');
				for (int Index = std::atoi(Text.c_str() + 6); Index > 0 && !Error; --Index) Ws.write(net::buffer(Payload), Error);
			}
			else if (StartsWith(Text, "closehold:"))
			{
				// A close frame by hand, then the connection stays open until the server stops.
				const int Code = std::atoi(Text.c_str() + 10);
				const size_t ReasonStart = Text.find(':', 10);
				// closehold:4001:weg gives code 4001, as atoi stops at the colon, and the reason
				// weg. The cut at 100 bytes keeps the payload at 102 or less, under the 125 that a
				// control frame may carry with its single length byte.
				const std::string Reason = ReasonStart == std::string::npos ? std::string() : Text.substr(ReasonStart + 1, 100);
				// 0x88 marks a final frame with the close opcode; then come the payload length and
				// the code, high byte first. For 4001 and weg the bytes are 0x88, 5, 0x0F, 0xA1.
				std::string Frame = {char(0x88), char(2 + Reason.size()), char(Code >> 8), char(Code & 0xff)};
				net::write(Stream, net::buffer(Frame + Reason), Error);
				std::unique_lock<std::mutex> Lock(Mutex);
				StopSignal.wait(Lock, [this]() { return bStopping; });
				break;
			}
			else if (StartsWith(Text, "close:"))
			{
				const size_t ReasonStart = Text.find(':', 6);
				const std::string Reason = ReasonStart == std::string::npos ? std::string() : Text.substr(ReasonStart + 1);
				Ws.close(websocket::close_reason(websocket::close_code(std::atoi(Text.c_str() + 6)), Reason), Error);
				break;
			}
			else
			{
				Ws.write(net::buffer(Text), Error);
			}
		}
		std::lock_guard<std::mutex> Lock(Mutex);
		++EndedSockets;
	}

	template <typename ValueType>
	void Record(std::vector<ValueType>& Into, ValueType Value)
	{
		std::lock_guard<std::mutex> Lock(Mutex);
		Into.push_back(std::move(Value));
	}
};

FNetTestServer::FNetTestServer() : Impl(std::make_unique<FImpl>())
{
	Impl->Listen();
}

FNetTestServer::FNetTestServer(const FTls& Tls) : Impl(std::make_unique<FImpl>())
{
	// TLS is set up before Listen, because connection threads read it without a lock.
	Impl->Tls.emplace(ssl::context::tls_server);
	Impl->Tls->use_certificate_chain_file(Tls.CertificateFile);
	Impl->Tls->use_private_key_file(Tls.KeyFile, ssl::context::pem);
	Impl->Listen();
}

FNetTestServer::~FNetTestServer()
{
	// The threads all work on Impl, so they are joined before it is freed.
	Impl->Stop();
}

std::uint16_t FNetTestServer::Port() const
{
	return Impl->Port;
}

FString FNetTestServer::Url(const char* Scheme, const char* PathAndQuery) const
{
	return FString(std::string(Scheme) + "://127.0.0.1:" + std::to_string(Impl->Port) + PathAndQuery);
}

std::vector<std::string> FNetTestServer::Received() const
{
	std::lock_guard<std::mutex> Lock(Impl->Mutex);
	return Impl->Received;
}

std::vector<int> FNetTestServer::CloseCodes() const
{
	std::lock_guard<std::mutex> Lock(Impl->Mutex);
	return Impl->CloseCodes;
}

int FNetTestServer::EndedSockets() const
{
	std::lock_guard<std::mutex> Lock(Impl->Mutex);
	return Impl->EndedSockets;
}
