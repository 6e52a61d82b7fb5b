#pragma once

// Sends one download reply on a connection the HTTP session hands over: the
// head, then the body in chunks read from disk (or memory), paced and cut as
// the plan says, then the connection closes.

#include "DownloadSite.h"

#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

template <typename StreamType>
class TDownloadSession final : public std::enable_shared_from_this<TDownloadSession<StreamType>>
{
public:
	TDownloadSession(StreamType&& InStream, FDownloadPlan InPlan);
	~TDownloadSession();
	TDownloadSession(const TDownloadSession&) = delete;
	TDownloadSession& operator=(const TDownloadSession&) = delete;

	void Run();

private:
	void WriteNext();
	// A whole file over plain TCP goes by sendfile: no copy through the server.
	bool CanSendFile() const;
	void SendFileNext();
	void Finish();

	StreamType Stream;
	FDownloadPlan Plan;
	std::ifstream File;
	int FileDescriptor = -1;
	std::vector<char> Chunk;
	uint64_t Sent = 0;
	uint64_t ExtraSent = 0;
	boost::asio::steady_timer Pause;
};
