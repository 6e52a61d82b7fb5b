/*
 * Writes one HTTP reply by hand onto a stream it owns and then closes the socket. Run sends the
 * head, after which the body takes one of two paths: sendfile straight from a descriptor, or a
 * loop of chunks read from the file or from Plan.Body. Both share Sent as the position in the
 * planned bytes, and a completed sendfile ends in the chunk loop, which adds the extra bytes and
 * finishes. Pending operations hold a shared_ptr to the session, so it must be owned by one before
 * Run is called.
 */
#include "DownloadSession.h"

#include "ServerLog.h"

#include <boost/asio/write.hpp>
#include <boost/beast/ssl.hpp>

#include <fcntl.h>
#include <sys/sendfile.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <type_traits>

namespace beast = boost::beast;

namespace
{
constexpr auto WriteTimeout = std::chrono::seconds(60);

const char* Reason(int Status)
{
	return Status == 200 ? "OK" : Status == 404 ? "Not Found" : "Error";
}
} // namespace

template <typename StreamType>
TDownloadSession<StreamType>::TDownloadSession(StreamType&& InStream, FDownloadPlan InPlan)
	: Stream(std::move(InStream)), Plan(std::move(InPlan)), Pause(Stream.get_executor())
{
}

template <typename StreamType>
TDownloadSession<StreamType>::~TDownloadSession()
{
	if (FileDescriptor >= 0)
	{
		close(FileDescriptor);
	}
}

template <typename StreamType>
bool TDownloadSession<StreamType>::CanSendFile() const
{
	// TLS has to encrypt the bytes in this process and a delay needs separate chunks, so both rule
	// sendfile out.
	return std::is_same_v<StreamType, beast::tcp_stream> && !Plan.FilePath.empty() && Plan.ChunkDelay.count() == 0;
}

template <typename StreamType>
void TDownloadSession<StreamType>::Run()
{
	if (CanSendFile())
	{
		FileDescriptor = open(Plan.FilePath.c_str(), O_RDONLY | O_CLOEXEC);
		boost::system::error_code Error;
		// sendfile works on the native handle; in blocking mode a full send buffer would stall the
		// thread instead of returning EAGAIN.
		beast::get_lowest_layer(Stream).socket().native_non_blocking(true, Error);
	}
	// Also the fallback when open failed above; if this fails too, the first read in WriteNext
	// ends the session.
	if (FileDescriptor < 0 && !Plan.FilePath.empty())
	{
		File.open(Plan.FilePath, std::ios::binary);
	}
	// The write buffer only points at this text, so the handler shares ownership until the write
	// is done.
	auto Head = std::make_shared<std::string>("HTTP/1.1 " + std::to_string(Plan.Status) + " " + Reason(Plan.Status)
		+ "\r\nServer: VelmoraTestServer\r\nContent-Type: " + Plan.ContentType
		+ "\r\nContent-Length: " + std::to_string(Plan.AnnouncedBytes) + "\r\nConnection: close\r\n\r\n");
	beast::get_lowest_layer(Stream).expires_after(WriteTimeout);
	boost::asio::async_write(
		Stream, boost::asio::buffer(*Head), [Self = this->shared_from_this(), Head](beast::error_code Error, size_t) {
			if (Error)
			{
				Self->Finish();
				return;
			}
			if (Self->FileDescriptor >= 0)
			{
				Self->SendFileNext();
				return;
			}
			Self->WriteNext();
		});
}

template <typename StreamType>
void TDownloadSession<StreamType>::SendFileNext()
{
	auto& Socket = beast::get_lowest_layer(Stream).socket();
	while (Sent < Plan.SendBytes)
	{
		// sendfile advances this copy and not the descriptor's position, so Sent alone says where
		// to resume.
		off_t Offset = off_t(Sent);
		const ssize_t Wrote = sendfile(Socket.native_handle(), FileDescriptor, &Offset, size_t(Plan.SendBytes - Sent));
		if (Wrote > 0)
		{
			Sent += uint64_t(Wrote);
			continue;
		}
		if (Wrote < 0 && (errno == EAGAIN || errno == EINTR))
		{
			Socket.async_wait(boost::asio::ip::tcp::socket::wait_write,
				[Self = this->shared_from_this()](const boost::system::error_code& Error) {
					if (Error)
					{
						Self->Finish();
						return;
					}
					Self->SendFileNext();
				});
			return;
		}
		// A return of 0 lands here as well: the file ended before SendBytes, and trying again
		// would never advance.
		LogLine("download: sendfile failed for " + Plan.FilePath);
		Finish();
		return;
	}
	// Whatever the plan adds beyond the file goes the ordinary way.
	WriteNext();
}

template <typename StreamType>
void TDownloadSession<StreamType>::WriteNext()
{
	const uint64_t Left = Plan.SendBytes - Sent;
	if (Left == 0 && ExtraSent == Plan.ExtraBytes)
	{
		Finish();
		return;
	}
	if (Left > 0)
	{
		// With SendBytes 2621440 and ChunkBytes 1048576 the chunks are 1048576, 1048576 and 524288
		// bytes.
		const size_t Size = size_t(std::min<uint64_t>(Left, Plan.ChunkBytes));
		Chunk.resize(Size);
		if (Plan.FilePath.empty())
		{
			std::copy_n(Plan.Body.data() + Sent, Size, Chunk.data());
		}
		else if (!File.read(Chunk.data(), std::streamsize(Size)))
		{
			LogLine("download: cannot read " + Plan.FilePath);
			Finish();
			return;
		}
		Sent += Size;
	}
	else
	{
		Chunk.assign(size_t(Plan.ExtraBytes), '\0');
		ExtraSent = Plan.ExtraBytes;
	}
	// Chunk must stay unchanged until the write completes, which holds because the next WriteNext
	// runs only from its handler. The deadline is set here so that the pause before it does not
	// count.
	auto Write = [Self = this->shared_from_this()] {
		beast::get_lowest_layer(Self->Stream).expires_after(WriteTimeout);
		boost::asio::async_write(Self->Stream, boost::asio::buffer(Self->Chunk), [Self](beast::error_code Error, size_t) {
			if (Error)
			{
				Self->Finish();
				return;
			}
			Self->WriteNext();
		});
	};
	if (Plan.ChunkDelay.count() == 0)
	{
		Write();
		return;
	}
	Pause.expires_after(Plan.ChunkDelay);
	Pause.async_wait([Write](const boost::system::error_code&) { Write(); });
}

template <typename StreamType>
void TDownloadSession<StreamType>::Finish()
{
	beast::error_code Ignored;
	beast::get_lowest_layer(Stream).socket().shutdown(boost::asio::ip::tcp::socket::shutdown_both, Ignored);
	beast::get_lowest_layer(Stream).socket().close(Ignored);
}

// The member bodies are visible only here, so each stream type in use needs its instantiation.
template class TDownloadSession<beast::tcp_stream>;
template class TDownloadSession<beast::ssl_stream<beast::tcp_stream>>;
