#include "DownloadSession.h"

#include "ServerLog.h"

#include <boost/asio/write.hpp>
#include <boost/beast/ssl.hpp>

#include <algorithm>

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
void TDownloadSession<StreamType>::Run()
{
	if (!Plan.FilePath.empty())
	{
		File.open(Plan.FilePath, std::ios::binary);
	}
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
			Self->WriteNext();
		});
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

template class TDownloadSession<beast::tcp_stream>;
template class TDownloadSession<beast::ssl_stream<beast::tcp_stream>>;
