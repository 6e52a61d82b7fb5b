#include "Net/Private/CurlTransfer.h"

#include "Net/Private/CurlHttpResponse.h"

#include <algorithm>

namespace
{
// A streamed body waits in the game-thread queue; past this much the transfer
// pauses until the game thread catches up, so a stalled frame cannot make a
// download pile up in memory.
constexpr int64 MaxStreamBytesInFlight = 4 * 1024 * 1024;
// A paused transfer resumes once the game thread has worked half of it off,
// so that each wake of the worker reads much and not one batch.
constexpr int64 ResumeStreamBytesInFlight = MaxStreamBytesInFlight / 2;
// Reads gathered into batches: one game-thread task and one archive write per
// batch instead of per read. Small enough that a batch is still in the cache
// when the game thread writes it; larger ones measured slower.
constexpr long StreamBufferBytes = 256 * 1024;
constexpr size_t StreamBatchBytes = 256 * 1024;
// Enough buffers to fill the in-flight bound without allocating again.
constexpr int32 MaxSpareBatches = int32(MaxStreamBytesInFlight / StreamBatchBytes) + 1;

std::string TrimmedAscii(std::string_view Text)
{
	const auto IsBlank = [](char C) { return C == ' ' || C == '\t' || C == '\r' || C == '\n'; };
	while (!Text.empty() && IsBlank(Text.front())) Text.remove_prefix(1);
	while (!Text.empty() && IsBlank(Text.back())) Text.remove_suffix(1);
	return std::string(Text);
}

// libcurl reads "http:///path" as a host named "path"; we want an explicit authority.
bool HasAuthority(const std::string& Url)
{
	const size_t SchemeEnd = Url.find("://");
	return SchemeEnd != std::string::npos && SchemeEnd + 3 < Url.size()
		&& std::string_view("/?#").find(Url[SchemeEnd + 3]) == std::string_view::npos;
}

std::string UrlPart(CURLU* Url, CURLUPart Part)
{
	char* Value = nullptr;
	if (curl_url_get(Url, Part, &Value, 0) != CURLUE_OK) return std::string();
	std::string Text(Value);
	curl_free(Value);
	return Text;
}
} // namespace

TUniquePtr<FCurlTransfer> FCurlTransfer::Create(
	uint64 Id, const FCurlTransferSettings& Settings, FChunkSink OnChunk, FDoneSink OnDone)
{
	TUniquePtr<FCurlTransfer> Transfer(new FCurlTransfer(Id, std::move(OnChunk), std::move(OnDone)));
	if (!Transfer->Configure(Settings)) return nullptr;
	return Transfer;
}

FCurlTransfer::FCurlTransfer(uint64 InId, FChunkSink InOnChunk, FDoneSink InOnDone)
	: Id(InId), OnChunk(std::move(InOnChunk)), OnDone(std::move(InOnDone))
{
}

FCurlTransfer::~FCurlTransfer()
{
	if (Easy) curl_easy_cleanup(Easy);
	if (Url) curl_url_cleanup(Url);
	curl_slist_free_all(Headers);
}

bool FCurlTransfer::Configure(const FCurlTransferSettings& Settings)
{
	Easy = curl_easy_init();
	Url = curl_url();
	if (!Easy || !Url || !HasAuthority(Settings.Url)) return false;
	if (curl_url_set(Url, CURLUPART_URL, Settings.Url.c_str(), 0) != CURLUE_OK) return false;
	const std::string Scheme = UrlPart(Url, CURLUPART_SCHEME);
	if ((Scheme != "http" && Scheme != "https") || UrlPart(Url, CURLUPART_HOST).empty()) return false;

	for (const std::string& Line : Settings.HeaderLines)
	{
		curl_slist* Appended = curl_slist_append(Headers, Line.c_str());
		if (!Appended) return false;
		Headers = Appended;
	}
	Body = Settings.Body;
	bStream = Settings.bStream;
	MaxBodyBytes = Settings.MaxBodyBytes;

	bool bOk = curl_easy_setopt(Easy, CURLOPT_CURLU, Url) == CURLE_OK;
	bOk &= curl_easy_setopt(Easy, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK;
	bOk &= curl_easy_setopt(Easy, CURLOPT_NOSIGNAL, 1L) == CURLE_OK;
	bOk &= curl_easy_setopt(Easy, CURLOPT_PRIVATE, this) == CURLE_OK;
	bOk &= curl_easy_setopt(Easy, CURLOPT_WRITEFUNCTION, &FCurlTransfer::WriteCallback) == CURLE_OK;
	bOk &= curl_easy_setopt(Easy, CURLOPT_WRITEDATA, this) == CURLE_OK;
	bOk &= curl_easy_setopt(Easy, CURLOPT_HEADERFUNCTION, &FCurlTransfer::HeaderCallback) == CURLE_OK;
	bOk &= curl_easy_setopt(Easy, CURLOPT_HEADERDATA, this) == CURLE_OK;
	bOk &= curl_easy_setopt(Easy, CURLOPT_SSL_VERIFYPEER, 1L) == CURLE_OK;
	bOk &= curl_easy_setopt(Easy, CURLOPT_SSL_VERIFYHOST, 2L) == CURLE_OK;
	bOk &= curl_easy_setopt(Easy, CURLOPT_USERAGENT, "Velmora") == CURLE_OK;
	bOk &= curl_easy_setopt(Easy, CURLOPT_HTTPHEADER, Headers) == CURLE_OK;
	if (!Settings.CaFile.empty()) bOk &= curl_easy_setopt(Easy, CURLOPT_CAINFO, Settings.CaFile.c_str()) == CURLE_OK;
	if (Settings.TimeoutMs > 0) bOk &= curl_easy_setopt(Easy, CURLOPT_TIMEOUT_MS, Settings.TimeoutMs) == CURLE_OK;
	if (bStream) bOk &= curl_easy_setopt(Easy, CURLOPT_BUFFERSIZE, StreamBufferBytes) == CURLE_OK;

	if (Settings.Verb == "GET")
	{
		bOk &= curl_easy_setopt(Easy, CURLOPT_HTTPGET, 1L) == CURLE_OK;
	}
	else if (Settings.Verb == "HEAD")
	{
		bOk &= curl_easy_setopt(Easy, CURLOPT_NOBODY, 1L) == CURLE_OK;
	}
	else
	{
		bOk &= curl_easy_setopt(Easy, CURLOPT_POSTFIELDS, Body.data()) == CURLE_OK;
		bOk &= curl_easy_setopt(Easy, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(Body.size())) == CURLE_OK;
		if (Settings.Verb != "POST") bOk &= curl_easy_setopt(Easy, CURLOPT_CUSTOMREQUEST, Settings.Verb.c_str()) == CURLE_OK;
	}
	return bOk;
}

void FCurlTransfer::Recycle(std::string Spent)
{
	if (SpareBatches.Num() >= MaxSpareBatches) return;
	Spent.clear();
	SpareBatches.Add(std::move(Spent));
}

void FCurlTransfer::Consumed(int64 Bytes)
{
	StreamBytesInFlight -= Bytes;
	if (bPaused && StreamBytesInFlight <= ResumeStreamBytesInFlight)
	{
		bPaused = false;
		curl_easy_pause(Easy, CURLPAUSE_CONT);
	}
}

void FCurlTransfer::FlushStream()
{
	if (Batch.empty()) return;
	std::string Full = std::move(Batch);
	Batch = std::string();
	if (!SpareBatches.IsEmpty()) Batch = SpareBatches.Pop();
	OnChunk(std::move(Full));
}

void FCurlTransfer::Complete(CURLcode Result)
{
	// The rest of the stream goes ahead of the completion.
	FlushStream();
	if (Result != CURLE_OK)
	{
		OnDone(nullptr, false);
		return;
	}
	long Code = 0;
	curl_easy_getinfo(Easy, CURLINFO_RESPONSE_CODE, &Code);
	const int32 ClampedCode = int32(std::clamp(Code, 0L, 999L));
	OnDone(MakeShared<FCurlHttpResponse>(ClampedCode, std::move(ResponseHeaders), std::move(ResponseBody)), true);
}

size_t FCurlTransfer::ReceiveBody(const char* Data, size_t Size)
{
	if (!bStream)
	{
		// Taking less than offered makes libcurl fail the transfer.
		if (int64(Size) > MaxBodyBytes - int64(ResponseBody.size())) return 0;
		ResponseBody.append(Data, Size);
		return Size;
	}
	if (StreamBytesInFlight >= MaxStreamBytesInFlight)
	{
		// libcurl hands the same bytes over again after the pause; what is
		// gathered goes now, so the game thread can work the bound down.
		FlushStream();
		bPaused = true;
		return CURL_WRITEFUNC_PAUSE;
	}
	if (!Batch.empty() && Batch.size() + Size > StreamBatchBytes) FlushStream();
	if (Batch.capacity() < StreamBatchBytes) Batch.reserve(StreamBatchBytes);
	Batch.append(Data, Size);
	StreamBytesInFlight += int64(Size);
	return Size;
}

void FCurlTransfer::ReceiveHeader(const char* Data, size_t Size)
{
	const std::string_view Line(Data, Size);
	if (Line.rfind("HTTP/", 0) == 0)
	{
		// A new status line (after a 100 Continue): earlier headers are not this response's.
		ResponseHeaders.Reset();
		return;
	}
	const size_t Colon = Line.find(':');
	if (Colon == std::string_view::npos) return;
	ResponseHeaders.Add({FString(TrimmedAscii(Line.substr(0, Colon))), FString(TrimmedAscii(Line.substr(Colon + 1)))});
}

size_t FCurlTransfer::WriteCallback(char* Data, size_t Size, size_t Count, void* Self)
{
	return static_cast<FCurlTransfer*>(Self)->ReceiveBody(Data, Size * Count);
}

size_t FCurlTransfer::HeaderCallback(char* Data, size_t Size, size_t Count, void* Self)
{
	static_cast<FCurlTransfer*>(Self)->ReceiveHeader(Data, Size * Count);
	return Size * Count;
}
