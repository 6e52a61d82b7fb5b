#pragma once
// A plain HTTP server on 127.0.0.1 and a free port that answers every
// request with the one reply it was given: for the replies the game's local
// server never sends (an empty token, an account that is no object).

#include "Core/String.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

class FCannedHttpServer
{
public:
	FCannedHttpServer();
	~FCannedHttpServer();
	FCannedHttpServer(const FCannedHttpServer&) = delete;
	FCannedHttpServer& operator=(const FCannedHttpServer&) = delete;

	// False when no port could be opened.
	bool IsListening() const { return Listener >= 0; }
	FString Origin() const;
	void Answer(int Status, const std::string& Body);

private:
	void Serve();
	void AnswerOne(int Connection);

	int Listener = -1;
	std::uint16_t Port = 0;
	std::mutex Mutex;
	std::string Reply;
	std::atomic<bool> bStopping{false};
	std::thread Thread;
};
