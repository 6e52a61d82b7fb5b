#include "CannedHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>

namespace
{
// The header block and as much of the body as its Content-Length announces.
void ReadRequest(int Connection)
{
	std::string Received;
	char Buffer[4096];
	for (;;)
	{
		const size_t HeaderEnd = Received.find("\r\n\r\n");
		if (HeaderEnd != std::string::npos)
		{
			const size_t Length = Received.find("Content-Length:");
			const size_t Body = Length == std::string::npos || Length > HeaderEnd
				? 0
				: std::strtoul(Received.c_str() + Length + 15, nullptr, 10);
			if (Received.size() >= HeaderEnd + 4 + Body)
			{
				return;
			}
		}
		pollfd Poll{Connection, POLLIN, 0};
		if (poll(&Poll, 1, 5000) <= 0)
		{
			return;
		}
		const ssize_t Count = read(Connection, Buffer, sizeof(Buffer));
		if (Count <= 0)
		{
			return;
		}
		Received.append(Buffer, size_t(Count));
	}
}
} // namespace

FCannedHttpServer::FCannedHttpServer()
{
	Answer(500, "{}");
	Listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
	sockaddr_in Address{};
	Address.sin_family = AF_INET;
	Address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
	socklen_t Size = sizeof(Address);
	if (Listener < 0 || bind(Listener, reinterpret_cast<sockaddr*>(&Address), Size) != 0 || listen(Listener, 8) != 0
		|| getsockname(Listener, reinterpret_cast<sockaddr*>(&Address), &Size) != 0)
	{
		if (Listener >= 0)
		{
			close(Listener);
		}
		Listener = -1;
		return;
	}
	Port = ntohs(Address.sin_port);
	Thread = std::thread([this] { Serve(); });
}

FCannedHttpServer::~FCannedHttpServer()
{
	bStopping = true;
	if (Thread.joinable())
	{
		Thread.join();
	}
	if (Listener >= 0)
	{
		close(Listener);
	}
}

FString FCannedHttpServer::Origin() const
{
	return FString("http://127.0.0.1:" + std::to_string(Port));
}

void FCannedHttpServer::Answer(int Status, const std::string& Body)
{
	const std::lock_guard<std::mutex> Lock(Mutex);
	Reply = "HTTP/1.1 " + std::to_string(Status) + " Canned\r\nContent-Type: application/json\r\nContent-Length: "
		+ std::to_string(Body.size()) + "\r\nConnection: close\r\n\r\n" + Body;
}

void FCannedHttpServer::Serve()
{
	while (!bStopping)
	{
		pollfd Poll{Listener, POLLIN, 0};
		if (poll(&Poll, 1, 20) <= 0)
		{
			continue;
		}
		const int Connection = accept4(Listener, nullptr, nullptr, SOCK_CLOEXEC);
		if (Connection >= 0)
		{
			AnswerOne(Connection);
			close(Connection);
		}
	}
}

void FCannedHttpServer::AnswerOne(int Connection)
{
	ReadRequest(Connection);
	std::string Text;
	{
		const std::lock_guard<std::mutex> Lock(Mutex);
		Text = Reply;
	}
	size_t Done = 0;
	while (Done < Text.size())
	{
		const ssize_t Written = send(Connection, Text.data() + Done, Text.size() - Done, MSG_NOSIGNAL);
		if (Written <= 0)
		{
			return;
		}
		Done += size_t(Written);
	}
}
