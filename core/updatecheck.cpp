#include "core/updatecheck.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/percentencode.h"
#include "platform/codepage.h"
#include "core/hostaddress.h"
#include "core/httptransfer.h"
#include "platform/file.h"
#include "core/productsettings.h"
#include "core/quenlow.h"

const char* const kUpdateDownloaderCommand = "HalvikSoftUpdate: ";
const char* const kAutoUpdateNotice =
    "检测到有新版本软件可用，如果您想更新软件，请点击[配置]页里面的[更新软件]按钮。";

namespace {

constexpr int kDefaultPort = 80;
// What stands for the received length when the body was not read to its
// end: none of it was needed, or it ran past the local copy's length.
const char* const kUnknownSize = "unknown";
const char* const kLongerSize = "longer";
// The receive window of a request that reads little of what may be a large body.
constexpr int kCheckWindowBytes = 64 * 1024;

struct SUpdateNotice {
    EUpdateCheckResult result;
    int kind;
    const char* message;
};

constexpr SUpdateNotice kUpdateNotices[] = {
    {EUpdateCheckResult::Offline, kMessageError, "您的电脑没有联网，不能更新！"},
    {EUpdateCheckResult::NewVersion, kMessageInfo, "检测到软件有可更新项，正在更新......"},
    {EUpdateCheckResult::UpToDate, kMessageInfo, "您的软件不需要更新。"},
    {EUpdateCheckResult::NoServerAddress, kMessageError, "获取服务器IP失败，请稍后再更新！"},
    {EUpdateCheckResult::NoProductId, kMessageError, "获取产品ID失败，不能更新！"},
    {EUpdateCheckResult::NoConnection, kMessageError, "无法建立与服务器连接，不能更新！"},
    {EUpdateCheckResult::NoAnswer, kMessageError, "更新服务器没有及时回答，请稍后再更新！"},
    // Told with the server's answer in place of this text.
    {EUpdateCheckResult::ServerError, kMessageError, "更新服务器回答出错，不能更新！"},
};

SUpdateCheckOutcome& SetNotice(SUpdateCheckOutcome& outcome, EUpdateCheckResult result)
{
    outcome.result = result;
    outcome.messageSeconds = 5;
    for (const SUpdateNotice& notice : kUpdateNotices) {
        if (notice.result == result) {
            outcome.messageKind = notice.kind;
            outcome.message = notice.message;
        }
    }
    return outcome;
}

// A path segment of the request address: the product id's UTF-8 bytes, with
// every byte that may not stand in a segment written as %XX.
std::string EscapePathSegment(const std::string& bytes) { return PercentEncode(bytes, "!$&'()*+,;=:@"); }

// What a status of 400 or more says, in the learner's words.
const char* StatusMeaning(long status)
{
    switch (status) {
    case 401: return "需要登录";
    case 403: return "拒绝访问";
    case 404: return "找不到文件";
    case 410: return "文件已删除";
    case 429: return "请求太多";
    case 500: return "服务器内部错误";
    case 502: return "网关错误";
    case 503: return "服务暂时不可用";
    case 504: return "网关超时";
    default: return status < 500 ? "请求被拒绝" : "服务器出错";
    }
}

// "/update/<id>/update.data" of "http://host:port/update/<id>/update.data".
std::string UrlPath(const std::string& url)
{
    const size_t hostStart = url.find("//");
    const size_t path = url.find('/', hostStart == std::string::npos ? 0 : hostStart + 2);
    return path == std::string::npos ? url : url.substr(path);
}

// Why no answer came, naming the server; `connected`: the connection was
// made, so a wait that ran out was the answer's.
CString NoAnswerCause(EHttpFailure failure, const CString& server, const SUpdateCheckRequest& request,
                      const CString& requestError, bool connected)
{
    CString cause;
    switch (failure) {
    case EHttpFailure::Refused:
        cause = "更新服务器 " + server + " 拒绝连接";
        break;
    case EHttpFailure::TimedOut:
        if (connected)
            cause.Format("更新服务器 %s 在%ld秒内没有回答", server.GetString(), (request.totalTimeoutMs + 999) / 1000);
        else
            cause.Format("更新服务器 %s 在%ld秒内没有接受连接", server.GetString(),
                         (request.connectTimeoutMs + 999) / 1000);
        break;
    case EHttpFailure::Broken:
        cause = "更新服务器 " + server + " 的回答中断";
        break;
    case EHttpFailure::NotSent:
        cause = "无法发出请求：" + requestError;
        break;
    case EHttpFailure::Cancelled:
        cause = "检查已取消";
        break;
    default:
        cause = "更新服务器 " + server + "：" + requestError;
        break;
    }
    return cause;
}

// How much of an answer without a length is read: none without a local copy
// (any length is new), else up to the local copy's length, at most the
// check's window. The body's end within that tells its length; a body that
// runs past it is longer than a small local copy, and of a large one only
// "unknown" can be said without reading all of it, which counts as new.
int64_t PeekLimit(const CString& storedSize)
{
    if (storedSize.IsEmpty())
        return -1;
    return std::min<int64_t>(std::strtoll(storedSize, nullptr, 10), kCheckWindowBytes);
}

// The received size an answer without a length is judged by; false when
// its body broke off within the peek, which leaves it unjudged.
bool JudgeUnannouncedBody(const SHttpPeek& peek, int64_t limit, SUpdateCheckOutcome& outcome)
{
    const bool largeLocalCopy = limit >= 0 && std::strtoll(outcome.storedSize, nullptr, 10) > limit;
    if (limit < 0 || (peek.bodyPast && largeLocalCopy))
        outcome.receivedSize = kUnknownSize;
    else if (peek.bodyPast)
        outcome.receivedSize = kLongerSize;
    else if (peek.bodyEnded)
        outcome.receivedSize.Format("%lld", static_cast<long long>(peek.bodyBytes));
    else
        return false;
    return true;
}

} // namespace

SUpdateCheckRequest MakeUpdateCheckRequest()
{
    SUpdateCheckRequest request;
    request.serverHost = GetProductSetting("UpdateServerHost", theApp.m_strUpdateServerHost);
    const CString port = GetProductSetting("UpdateServerPort");
    char* end = nullptr;
    const long number = std::strtol(port, &end, 10);
    request.serverPort = (!port.IsEmpty() && *end == '\0' && number > 0 && number < 65536)
                             ? static_cast<int>(number)
                             : kDefaultPort;
    request.productId = theApp.m_strProductId;
    request.productIdFile = theApp.m_strProductIdFilePath;
    request.localUpdateFile = theApp.m_strUpdateDataPath;
    return request;
}

SUpdateCheckOutcome CheckForUpdate(const SUpdateCheckRequest& request)
{
    SUpdateCheckOutcome outcome;

    // The stored size: the local copy's length as decimal text, empty when
    // there is no local copy (so any answer counts as a new version).
    if (FileExists(request.localUpdateFile)) {
        const int64_t length = GetFileSize(request.localUpdateFile);
        outcome.storedSize.Format("%lld", static_cast<long long>(length > 0 ? length : 0));
    }

    // Without any network the name would only wait for the resolver.
    if (request.isConnected && !request.isConnected())
        return SetNotice(outcome, EUpdateCheckResult::Offline);

    outcome.serverAddress = ResolveHostIPv4(request.serverHost);
    if (request.cancel && *request.cancel)
        return SetNotice(outcome, EUpdateCheckResult::NoConnection);
    if (outcome.serverAddress.Find('.') < 0)
        return SetNotice(outcome, EUpdateCheckResult::NoServerAddress);
    if (request.productId.IsEmpty())
        return SetNotice(outcome, EUpdateCheckResult::NoProductId);

    // The downloader reads the product id from this file when it updates.
    // The check itself goes on without it.
    (void)WriteFileAtomically(request.productIdFile, request.productId.str() + "\r\n");

    const std::string url = "http://" + outcome.serverAddress.str() + ":" + std::to_string(request.serverPort) +
                            "/update/" + EscapePathSegment(AnsiToUtf8Bytes(request.productId.view())) +
                            "/update.data";
    outcome.url = CString(url);

    SHttpOptions options;
    options.connectTimeoutMs = request.connectTimeoutMs;
    options.totalTimeoutMs = request.totalTimeoutMs;
    options.cancel = request.cancel;
    // The server pushes no more than this ahead of what the check reads, so
    // a large body it does not read costs the server little.
    options.receiveWindowBytes = kCheckWindowBytes;
    const CString server = outcome.serverAddress + ":" + CString(std::to_string(request.serverPort));
    // One request: the headers, and without a length a small part of the body.
    const int64_t peekLimit = PeekLimit(outcome.storedSize);
    const SHttpPeek peek = PeekResponse(url, options, peekLimit);
    outcome.httpStatus = peek.headers.status;
    if (!peek.answered) {
        outcome.requestError = CString(peek.error);
        if (peek.connected && peek.failure != EHttpFailure::Cancelled) {
            // Reached, but it did not answer in time: told as slow, not as unreachable.
            SetNotice(outcome, EUpdateCheckResult::NoAnswer);
            if (peek.failure != EHttpFailure::TimedOut)
                outcome.message = "更新服务器的回答不完整，不能更新！";
        } else {
            SetNotice(outcome, EUpdateCheckResult::NoConnection);
        }
        outcome.message += "（" + NoAnswerCause(peek.failure, server, request, outcome.requestError, peek.connected) + "）";
        return outcome;
    }
    outcome.contentLength = CString(peek.headers.contentLength);
    if (peek.headers.status >= 400) {
        // The server was reached: its answer is told, not a lost connection.
        SetNotice(outcome, EUpdateCheckResult::ServerError);
        outcome.message.Format("更新服务器 %s 回答 %ld %s（%s），不能更新！", server.GetString(), peek.headers.status,
                               StatusMeaning(peek.headers.status), UrlPath(url).c_str());
        return outcome;
    }
    if (outcome.contentLength.IsEmpty() && !JudgeUnannouncedBody(peek, peekLimit, outcome)) {
        SetNotice(outcome, EUpdateCheckResult::NoAnswer);
        outcome.message.Format("更新服务器 %s 没有告知更新文件的大小，接收中断（已收到%lld字节），不能更新！",
                               server.GetString(), static_cast<long long>(peek.bodyBytes));
        return outcome;
    }
    const CString compared = ComparedSize(outcome);
    SetNotice(outcome, compared == outcome.storedSize ? EUpdateCheckResult::UpToDate : EUpdateCheckResult::NewVersion);
    if (outcome.receivedSize == kUnknownSize)
        outcome.message += "（服务器没有告知更新文件的大小）";
    else if (outcome.receivedSize == kLongerSize)
        outcome.message += "（服务器没有告知更新文件的大小，收到的内容已超过本地文件的" + outcome.storedSize + "字节）";
    else if (!outcome.receivedSize.IsEmpty())
        outcome.message += "（服务器没有告知更新文件的大小，按收到的" + outcome.receivedSize + "字节比较）";
    return outcome;
}

CString ComparedSize(const SUpdateCheckOutcome& outcome)
{
    return outcome.receivedSize.IsEmpty() ? outcome.contentLength : outcome.receivedSize;
}

EAutoUpdateResult AutomaticUpdateVerdict(const SUpdateCheckOutcome& outcome)
{
    if (outcome.result == EUpdateCheckResult::NoServerAddress || outcome.result == EUpdateCheckResult::NoProductId)
        return EAutoUpdateResult::NoCheck;
    // An answer below 400 that still failed never arrived whole.
    const long status = outcome.httpStatus;
    const bool failed = outcome.result == EUpdateCheckResult::NoConnection || outcome.result == EUpdateCheckResult::NoAnswer;
    if (status == 0 || (failed && status < 400))
        return EAutoUpdateResult::NoCheck;
    if ((status >= 400 && status < 420) || (status >= 500 && status < 510))
        return EAutoUpdateResult::NoCheck;
    return ComparedSize(outcome) == outcome.storedSize ? EAutoUpdateResult::UpToDate : EAutoUpdateResult::NewVersion;
}

void PostUpdateCheckMessage(const SUpdateCheckOutcome& outcome)
{
    theApp.SetMessage(outcome.messageKind, outcome.message, outcome.messageSeconds);
}
