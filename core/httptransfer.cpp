#include "core/httptransfer.h"

#include <sys/socket.h>

#include <cstdio>
#include <cstdlib>
#include <optional>

#include "platform/file.h"
#include "core/curlapi.h"
#include "core/curloptions.h"

namespace {

constexpr long kMaxRedirects = 5;

// A header request needs no more than the final answer's headers: it ends at
// their blank line rather than waiting for a body that may come late or
// never (redirects and interim 1xx answers go on).
bool IsRedirect(const SHttpHeaders& headers)
{
    return headers.status >= 300 && headers.status < 400 && headers.hasLocation;
}

bool FinalHeaders(const SHttpHeaders& headers)
{
    return headers.complete && headers.status >= 200 && !IsRedirect(headers);
}

size_t OnHeaderLineUntilFinal(char* data, size_t size, size_t count, void* user)
{
    const size_t length = OnHttpHeaderLine(data, size, count, user);
    return FinalHeaders(*static_cast<SHttpHeaders*>(user)) ? 0 : length;
}

// What a transfer library error means for the learner.
EHttpFailure FailureOf(CURLcode code)
{
    switch (code) {
    case CURLE_OK:
        return EHttpFailure::None;
    case CURLE_COULDNT_CONNECT:
        return EHttpFailure::Refused;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return EHttpFailure::Unresolved;
    case CURLE_OPERATION_TIMEDOUT:
        return EHttpFailure::TimedOut;
    case CURLE_GOT_NOTHING:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_PARTIAL_FILE:
        return EHttpFailure::Broken;
    case CURLE_ABORTED_BY_CALLBACK:
        return EHttpFailure::Cancelled;
    default:
        return EHttpFailure::Other;
    }
}

} // namespace

namespace {

// Only the headers are wanted: the first byte of the body ends the transfer.
size_t DiscardBody(char*, size_t, size_t, void*) { return 0; }

// Sets the receive window of the connection before it connects.
int SetReceiveWindow(void* bytes, curl_socket_t socket, curlsocktype purpose)
{
    if (purpose == CURLSOCKTYPE_IPCXN)
        (void)::setsockopt(socket, SOL_SOCKET, SO_RCVBUF, bytes, sizeof(int));
    return CURL_SOCKOPT_OK;
}

// One transfer handle with the options every request takes; the caller adds
// its body handling and performs it.
class CTransfer {
public:
    CTransfer(const std::string& url, const SHttpOptions& options, SHttpHeaders& headers)
        : m_api(Curl()), m_curl(m_api ? m_api->easy_init() : nullptr)
    {
        if (!m_api) {
            m_error = "no transfer library (libcurl.so.4 cannot be loaded)";
            return;
        }
        if (!m_curl) {
            m_error = "no transfer handle (curl_easy_init failed)";
            return;
        }
        // Always the server's answer, never a cached one.
        m_extra = m_api->slist_append(m_extra, "Cache-Control: no-cache");
        m_extra = m_api->slist_append(m_extra, "Pragma: no-cache");
        m_extra = m_api->slist_append(m_extra, "Accept: */*");
        // Each option matters (without a timeout a worker could block for
        // good), so one the library refuses fails the request before it goes.
        m_options.emplace(*m_api, m_curl);
        m_options->Set(NAMED_CURLOPT(CURLOPT_URL), url.c_str())
            .Set(NAMED_CURLOPT(CURLOPT_HTTPHEADER), m_extra)
            .Set(NAMED_CURLOPT(CURLOPT_NOSIGNAL), 1L)
            .Set(NAMED_CURLOPT(CURLOPT_PROTOCOLS_STR), "http,https")
            .Set(NAMED_CURLOPT(CURLOPT_REDIR_PROTOCOLS_STR), "http,https")
            .Set(NAMED_CURLOPT(CURLOPT_FOLLOWLOCATION), 1L)
            .Set(NAMED_CURLOPT(CURLOPT_MAXREDIRS), kMaxRedirects)
            .Set(NAMED_CURLOPT(CURLOPT_CONNECTTIMEOUT_MS), options.connectTimeoutMs)
            .Set(NAMED_CURLOPT(CURLOPT_TIMEOUT_MS), options.totalTimeoutMs)
            .Set(NAMED_CURLOPT(CURLOPT_HEADERFUNCTION), OnHttpHeaderLine)
            .Set(NAMED_CURLOPT(CURLOPT_HEADERDATA), &headers)
            .Set(NAMED_CURLOPT(CURLOPT_XFERINFOFUNCTION), OnCancelTick)
            .Set(NAMED_CURLOPT(CURLOPT_XFERINFODATA), const_cast<std::atomic<bool>*>(options.cancel))
            .Set(NAMED_CURLOPT(CURLOPT_NOPROGRESS), 0L);
        if (options.stallSeconds > 0)
            m_options->Set(NAMED_CURLOPT(CURLOPT_LOW_SPEED_LIMIT), 1L)
                .Set(NAMED_CURLOPT(CURLOPT_LOW_SPEED_TIME), options.stallSeconds);
        if (options.receiveWindowBytes > 0) {
            m_window = options.receiveWindowBytes;
            m_options->Set(NAMED_CURLOPT(CURLOPT_SOCKOPTFUNCTION), SetReceiveWindow)
                .Set(NAMED_CURLOPT(CURLOPT_SOCKOPTDATA), static_cast<void*>(&m_window));
        }
    }
    ~CTransfer()
    {
        if (m_api) {
            m_api->slist_free_all(m_extra);
            if (m_curl)
                m_api->easy_cleanup(m_curl);
        }
    }
    CTransfer(const CTransfer&) = delete;
    CTransfer& operator=(const CTransfer&) = delete;

    template <class TValue>
    CTransfer& Set(CURLoption option, const char* name, TValue value)
    {
        if (m_options)
            m_options->Set(option, name, value);
        return *this;
    }
    // False, with the reason in Error(), when the request could not be made.
    bool Ready()
    {
        if (m_options && !m_options->Ok())
            m_error = m_options->Error();
        return m_error.empty();
    }
    CURLcode Perform() { return m_api->easy_perform(m_curl); }
    // Whether the connection to the server was made (also when the answer
    // then failed to come).
    bool Connected() const
    {
        curl_off_t micros = 0;
        return m_api->easy_getinfo(m_curl, CURLINFO_CONNECT_TIME_T, &micros) == CURLE_OK && micros > 0;
    }
    const std::string& Error() const { return m_error; }
    const char* Describe(CURLcode code) const { return m_api->easy_strerror(code); }

private:
    const SCurlApi* m_api;
    CURL* m_curl;
    curl_slist* m_extra = nullptr;
    std::optional<CCurlOptions> m_options;
    std::string m_error;
    int m_window = 0;   // read by SetReceiveWindow while the transfer connects
};

struct SDownloadSink {
    FILE* file = nullptr;
    int64_t bytes = 0;
    int64_t maxBytes = 0;
    const SHttpHeaders* headers = nullptr;
    const HttpProgress* progress = nullptr;
    bool writeFailed = false;
    bool tooLarge = false;
};

size_t WriteBody(char* data, size_t size, size_t count, void* user)
{
    auto* sink = static_cast<SDownloadSink*>(user);
    const size_t length = size * count;
    // An error page is not the file that was asked for.
    if (sink->headers->status < 200 || sink->headers->status >= 300)
        return 0;
    // A file announced larger than the bound is refused at its first block.
    if (sink->bytes + static_cast<int64_t>(length) > sink->maxBytes ||
        ContentLengthOf(*sink->headers) > sink->maxBytes) {
        sink->tooLarge = true;
        return 0;
    }
    // Without a file the body is only counted.
    if (sink->file && std::fwrite(data, 1, length, sink->file) != length) {
        sink->writeFailed = true;
        return 0;
    }
    sink->bytes += static_cast<int64_t>(length);
    if (*sink->progress) {
        (*sink->progress)(sink->bytes, ContentLengthOf(*sink->headers));
    }
    return length;
}

// Why a download gave no whole file; the write callback's refusals (an
// error page, the bound, the disk) come before the library's own code.
EHttpFailure DownloadFailureOf(bool ready, const SDownloadSink& sink, bool closed, long status, CURLcode code)
{
    if (!ready)
        return EHttpFailure::NotSent;
    if (sink.tooLarge)
        return EHttpFailure::TooLarge;
    if (sink.writeFailed || !closed)
        return EHttpFailure::LocalWrite;
    if (status > 0 && (status < 200 || status >= 300))
        return EHttpFailure::Status;
    if (code == CURLE_OK)
        return EHttpFailure::Broken;   // fewer bytes than announced
    const EHttpFailure failure = FailureOf(code);
    return failure == EHttpFailure::None ? EHttpFailure::Other : failure;
}

} // namespace

bool RequestHeaders(const std::string& url, const SHttpOptions& options, SHttpHeaders& headers, std::string& error,
                    EHttpFailure* failure)
{
    CTransfer transfer(url, options, headers);
    transfer.Set(NAMED_CURLOPT(CURLOPT_WRITEFUNCTION), DiscardBody)
        .Set(NAMED_CURLOPT(CURLOPT_HEADERFUNCTION), OnHeaderLineUntilFinal);
    EHttpFailure ignored = EHttpFailure::None;
    EHttpFailure& kind = failure ? *failure : ignored;
    kind = EHttpFailure::None;
    if (!transfer.Ready()) {
        error = transfer.Error();
        kind = EHttpFailure::NotSent;
        return false;
    }
    // The transfer ends with an error once the body starts; what counts is
    // whether the last response's headers arrived whole and are not a
    // redirect still to follow.
    const CURLcode code = transfer.Perform();
    const bool answered = headers.complete && headers.status > 0 && !IsRedirect(headers);
    if (!answered) {
        error = transfer.Describe(code);
        // A redirect that was not followed on, or headers cut short.
        kind = code == CURLE_OK || code == CURLE_WRITE_ERROR ? EHttpFailure::Broken : FailureOf(code);
    }
    return answered;
}

namespace {

struct SPeekSink {
    SHttpHeaders* headers = nullptr;
    int64_t peekBytes = -1;
    int64_t bytes = 0;
    bool past = false;
};

// Only the body of an answer that is no error and says no length tells more.
bool PeekWanted(const SHttpHeaders& headers, int64_t peekBytes)
{
    return peekBytes >= 0 && headers.contentLength.empty() && headers.status < 400;
}

// The final answer's headers end the request unless its body is wanted.
size_t OnPeekHeaderLine(char* data, size_t size, size_t count, void* user)
{
    auto* sink = static_cast<SPeekSink*>(user);
    const size_t length = OnHttpHeaderLine(data, size, count, sink->headers);
    return FinalHeaders(*sink->headers) && !PeekWanted(*sink->headers, sink->peekBytes) ? 0 : length;
}

size_t CountPeekedBody(char*, size_t size, size_t count, void* user)
{
    auto* sink = static_cast<SPeekSink*>(user);
    sink->bytes += static_cast<int64_t>(size * count);
    if (sink->bytes > sink->peekBytes) {
        sink->past = true;
        return 0;
    }
    return size * count;
}

} // namespace

SHttpPeek PeekResponse(const std::string& url, const SHttpOptions& options, int64_t peekBytes)
{
    SHttpPeek peek;
    CTransfer transfer(url, options, peek.headers);
    SPeekSink sink;
    sink.headers = &peek.headers;
    sink.peekBytes = peekBytes;
    transfer.Set(NAMED_CURLOPT(CURLOPT_HEADERFUNCTION), OnPeekHeaderLine)
        .Set(NAMED_CURLOPT(CURLOPT_HEADERDATA), &sink)
        .Set(NAMED_CURLOPT(CURLOPT_WRITEFUNCTION), CountPeekedBody)
        .Set(NAMED_CURLOPT(CURLOPT_WRITEDATA), &sink);
    if (!transfer.Ready()) {
        peek.error = transfer.Error();
        peek.failure = EHttpFailure::NotSent;
        return peek;
    }
    const CURLcode code = transfer.Perform();
    peek.connected = transfer.Connected();
    peek.answered = peek.headers.complete && peek.headers.status > 0 && !IsRedirect(peek.headers);
    peek.bodyBytes = sink.bytes;
    peek.bodyPast = sink.past;
    const bool bodyRead = peek.answered && PeekWanted(peek.headers, peekBytes);
    peek.bodyEnded = bodyRead && code == CURLE_OK;
    // Stopped on purpose: at the final headers, or one block past the peek.
    const bool stoppedHere = code == CURLE_WRITE_ERROR && peek.answered && (!bodyRead || sink.past);
    if (code != CURLE_OK && !stoppedHere) {
        peek.error = transfer.Describe(code);
        peek.failure = code == CURLE_WRITE_ERROR ? EHttpFailure::Broken : FailureOf(code);
    } else if (!peek.answered) {
        peek.error = "no final answer";
        peek.failure = EHttpFailure::Broken;
    }
    return peek;
}

namespace {

// Receives the address's body into `file` (only counted when there is none,
// which this closes) and says how the answer went; `target` names the file
// in an error.
SHttpDownload ReceiveBody(const std::string& url, const SHttpOptions& options, FILE* file,
                          const HttpProgress& progress, int64_t maxBytes, const std::string& target)
{
    SHttpDownload result;
    SHttpHeaders headers;
    CTransfer transfer(url, options, headers);
    SDownloadSink sink;
    sink.file = file;
    sink.maxBytes = maxBytes;
    sink.headers = &headers;
    sink.progress = &progress;
    transfer.Set(NAMED_CURLOPT(CURLOPT_WRITEFUNCTION), WriteBody).Set(NAMED_CURLOPT(CURLOPT_WRITEDATA), &sink);
    CURLcode code = CURLE_OK;
    const bool ready = transfer.Ready();
    if (ready)
        code = transfer.Perform();
    else
        result.error = transfer.Error();
    const bool closed = file == nullptr || std::fclose(file) == 0;

    result.status = headers.status;
    result.bytes = sink.bytes;
    result.total = ContentLengthOf(headers);
    result.tooLarge = sink.tooLarge;
    result.ok = result.error.empty() && code == CURLE_OK && closed && headers.status >= 200 &&
                headers.status < 300 && (result.total < 0 || result.total == result.bytes);
    if (!result.ok) {
        if (result.error.empty())
            result.error = sink.tooLarge ? "more than the allowed size"
                           : sink.writeFailed ? "cannot write " + target
                           : code != CURLE_OK ? transfer.Describe(code)
                                              : "status " + std::to_string(headers.status);
        result.failure = DownloadFailureOf(ready, sink, closed, headers.status, code);
    }
    return result;
}

} // namespace

SHttpDownload DownloadToFile(const std::string& url, const CString& path, const SHttpOptions& options,
                             const HttpProgress& progress, int64_t maxBytes)
{
    // The old file goes and a new one is made exclusively ("x": O_EXCL): a
    // FIFO or a link put in its place in between fails the download instead
    // of blocking it or writing elsewhere.
    DeleteFile(path);
    FILE* file = std::fopen(ToFsPath(path).c_str(), "wbxe");
    if (file == nullptr) {
        SHttpDownload result;
        result.error = "cannot create " + ToFsPath(path);
        result.failure = EHttpFailure::LocalWrite;
        return result;
    }
    SHttpDownload result = ReceiveBody(url, options, file, progress, maxBytes, ToFsPath(path));
    if (!result.ok)
        DeleteFile(path);
    return result;
}

