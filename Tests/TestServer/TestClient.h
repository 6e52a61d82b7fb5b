#pragma once

// A small Beast client for the server's tests: one HTTP request per connection,
// and a game socket whose reads wait with a time-out. With a CA file both speak
// TLS and verify the server's certificate and address.

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using FJson = nlohmann::json;

struct FHttpResult
{
	int Status = 0; // 0: no reply
	std::string ContentType;
	std::string Body;

	// The body as JSON; null when it is not JSON.
	FJson Json() const;
};

using FHeaders = std::vector<std::pair<std::string, std::string>>;

FHttpResult HttpRequest(uint16_t Port, const std::string& Method, const std::string& Target, const std::string& Body = {},
	const FHeaders& Headers = {}, const std::string& CaFile = {});

struct FSocketEvent
{
	enum class EKind
	{
		Message,
		Closed, // a close frame arrived
		Broken, // the connection ended without a close frame
		Timeout,
	};
	EKind Kind = EKind::Timeout;
	std::string Text;
	uint16_t CloseCode = 0;
	std::string CloseReason;
};

class FTestSocket
{
public:
	FTestSocket();
	FTestSocket(const FTestSocket&) = delete;
	FTestSocket& operator=(const FTestSocket&) = delete;
	~FTestSocket();

	bool Connect(uint16_t Port, const std::string& CaFile = {});
	bool Send(const std::string& Text);
	// A read that times out stays pending; the next call goes on waiting for it.
	FSocketEvent Receive(std::chrono::milliseconds Timeout = std::chrono::seconds(5));
	// The next message that parses as JSON with this "type", skipping others.
	std::optional<FJson> ReceiveType(const std::string& Type, std::chrono::milliseconds Timeout = std::chrono::seconds(5));

private:
	// Beast stays in TestClient.cpp, the one source that compiles it.
	struct FImpl;
	std::unique_ptr<FImpl> Impl;
};

// A hello as the client writes it (pretty-printed, tab indentation).
std::string HelloText(const std::string& Token, const std::string& Hero = "warrior",
	const std::string& Protocol = "skarvel-json-1", const std::string& Content = std::string(64, 'a'));
