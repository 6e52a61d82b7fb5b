#pragma once

// The game protocol of one WebSocket: the hello check, welcome or error, the
// numbered snapshots and the faults of the scenario in force, and the commands
// it receives. The transport (plain or TLS) derives from it and does the I/O.

#include "JsonFields.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class FGameHub;
struct FCommandView;

class FGameSession
{
public:
	FGameSession(FGameHub& Hub, int SocketId);
	virtual ~FGameSession() = default;

	int SocketId() const { return Id; }

	// One frame out, a close handshake, or the TCP connection closed without a
	// close frame. After a close or drop further frames are not sent.
	virtual void SendText(std::string Text) = 0;
	virtual void Close(uint16_t Code, std::string Reason) = 0;
	virtual void Drop() = 0;
	virtual bool IsOpen() const = 0;
	// Frames waiting to be written; a reader that falls behind gets no new snapshots.
	virtual size_t Backlog() const = 0;

	// Once per world tick, from the hub.
	void Tick();

protected:
	// The upgrade is done: the hub starts counting the socket in.
	void OnOpened(const std::shared_ptr<FGameSession>& Self);
	void OnText(const std::string& Text);
	void OnBinary(size_t Size);
	// The read side ended: with the peer's close code, or none when the link broke.
	void OnEnded(std::optional<uint16_t> CloseCode, std::string_view CloseReason);

private:
	enum class EPhase
	{
		AwaitingHello,
		Joined,
		Refused,
	};

	void OnHello(const std::string& Text, const std::optional<FJson>& Parsed);
	void OnCommand(const std::string& Text, const FCommandView& Command);
	void Refuse(std::string_view Code);
	void SendFault();
	std::string SnapshotText(std::string_view Seq, std::string_view Message, int64_t PaddedSize) const;

	FGameHub& Hub;
	int Id;
	EPhase Phase = EPhase::AwaitingHello;
	std::string HeroId;
	uint64_t NextSeq = 1;
	int64_t Sent = 0;
	std::optional<uint64_t> FaultGeneration;
};
