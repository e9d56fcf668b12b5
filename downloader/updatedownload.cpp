/*
 * Builds the update server's address from the product settings and the product id, fetches the
 * update into a ".part" file beside the target, and moves it into place only once the transfer
 * succeeded. The program learns how it went from one result file: DownloadUpdate writes a first
 * progress entry of 0 of an unknown total, then throttled progress while bytes come, then exactly
 * one end report through Report, whether the download failed or succeeded.
 */
#include "downloader/updatedownload.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "downloader/transferlimits.h"
#include "platform/codepage.h"
#include "platform/file.h"
#include "platform/percentencode.h"
#include "core/httptransfer.h"
#include "core/productsettingsfile.h"
#include "core/hostaddress.h"
#include "core/updateresult.h"

namespace {

constexpr int kDefaultPort = 80;
constexpr int64_t kMaxIdFileBytes = 4096;

// The id file's first line, trimmed, wins; a file that cannot be read, or whose first line trims
// to nothing, falls back to the ProductId setting, and with neither the id is empty.
CString ProductId(const SDownloaderPaths& paths, const std::map<CString, CString>& settings)
{
    std::string bytes;
    if (ReadRegularFile(paths.productIdFile, bytes, kMaxIdFileBytes) == EFileReadResult::Read) {
        // Only the text before the first CR or LF counts: "abc\r\nxyz" gives "abc".
        CString id(bytes.substr(0, bytes.find_first_of("\r\n")));
        if (!id.Trim().IsEmpty())
            return id;
    }
    const auto it = settings.find("ProductId");
    return it == settings.end() ? CString() : it->second;
}

} // namespace

std::string UpdateAddress(const SDownloaderPaths& paths, std::string& why)
{
    const std::map<CString, CString> settings = ReadProductSettings(paths.productSettings);
    const auto host = settings.find("UpdateServerHost");
    const CString address = host == settings.end() ? CString() : ResolveHostIPv4(host->second);
    // An empty resolution result is treated the same as a missing UpdateServerHost setting.
    if (address.IsEmpty()) {
        why = "no update server address";
        return std::string();
    }
    const CString id = ProductId(paths, settings);
    if (id.IsEmpty()) {
        why = "no product id";
        return std::string();
    }
    int port = kDefaultPort;
    if (const auto it = settings.find("UpdateServerPort"); it != settings.end() && !it->second.IsEmpty()) {
        char* end = nullptr;
        const long number = std::strtol(it->second, &end, 10);
        // The whole value must be digits in 1..65535; "8080x", "0" or "70000" leave the port at
        // 80.
        if (*end == '\0' && number > 0 && number < 65536)
            port = static_cast<int>(number);
    }
    // The id is one path segment: its UTF-8 bytes, escaped as the check escapes them.
    return "http://" + address.str() + ":" + std::to_string(port) + "/update/" +
           PercentEncode(AnsiToUtf8Bytes(id.view()), "!$&'()*+,;=:@") + "/update.data";
}

namespace {

// "127.0.0.1:8080" of "http://127.0.0.1:8080/update/...".
CString ServerOf(const std::string& url)
{
    const size_t start = url.find("//") == std::string::npos ? 0 : url.find("//") + 2;
    return CString(url.substr(start, url.find('/', start) - start));
}

// Why a transfer failed, as the learner is told: what failed, where and why.
CString FailureCause(const SHttpDownload& result, bool cancelled, bool programClosed, const std::string& url)
{
    const CString server = ServerOf(url);
    CString cause;
    // Cancellation is checked first, then the size bound, the server's status, bytes already
    // received, and only then the connection failures.
    if (cancelled && programClosed)
        cause = kUpdateStoppedAtCloseCause;
    else if (cancelled)
        cause = "下载程序已停止";
    else if (result.tooLarge)
        cause.Format(result.total < 0 ? "服务器没有告知大小，收到的内容已超过%lld MB" : "更新文件超过%lld MB",
                     static_cast<long long>(kMaxUpdateBytes >> 20));
    else if (result.status >= 400)
        cause.Format("服务器回答 %ld", result.status);
    else if (result.bytes > 0)
        cause.Format("传输中断（已收到%lld字节）", static_cast<long long>(result.bytes));
    else if (result.failure == EHttpFailure::Refused)
        cause = "更新服务器 " + server + " 拒绝连接";
    else if (result.failure == EHttpFailure::TimedOut)
        cause = "更新服务器 " + server + " 没有回答";
    else
        cause = "无法连接更新服务器 " + server;
    return cause;
}

void Report(const SDownloaderPaths& paths, bool done, const CString& cause)
{
    const CString path = UpdateResultPath(paths.programFolder);
    if (!WriteUpdateResult(path, SUpdateDownloadEnd {done, cause}))
        std::fprintf(stderr, "HalvikSoftDownloader: cannot write %s\n", path.GetString());
}

} // namespace

void DownloadUpdate(const SDownloaderPaths& paths, const std::atomic<bool>& cancel,
                    const std::atomic<bool>* programClosed)
{
    // The program waits for this file to tell the learner how the update went.
    std::string why;
    const std::string url = UpdateAddress(paths, why);
    if (url.empty()) {
        std::fprintf(stderr, "HalvikSoftDownloader: no update: %s\n", why.c_str());
        Report(paths, false, "没有更新服务器的地址或产品ID");
        return;
    }
    const int slash = paths.updateFile.ReverseFind('/');
    CreateFolders(paths.updateFile.Left(slash));
    const CString partial = paths.updateFile + ".part";
    // The program shows how far it is, from a report at most once a second.
    const CString resultPath = UpdateResultPath(paths.programFolder);
    // The default time_point is the clock's epoch, so the first progress call writes unless the
    // clock started less than a second ago.
    auto lastReport = std::chrono::steady_clock::time_point();
    const HttpProgress progress = [&](int64_t bytes, int64_t total) {
        const auto now = std::chrono::steady_clock::now();
        if (now - lastReport < std::chrono::seconds(1))
            return;
        lastReport = now;
        WriteUpdateProgress(resultPath, bytes, total);
    };
    // Written before the transfer starts, so the program shows a download under way before any
    // byte has arrived.
    WriteUpdateProgress(resultPath, 0, -1);
    const SHttpDownload result = DownloadToFile(url, partial, DownloadOptions(cancel), progress, kMaxUpdateBytes);
    if (!result.ok) {
        std::fprintf(stderr, "HalvikSoftDownloader: update %s: %s (status %ld)\n", url.c_str(), result.error.c_str(),
                     result.status);
        // programClosed may be null; it is only read when it is given.
        Report(paths, false, FailureCause(result, cancel, programClosed && *programClosed, url));
        return;
    }
    // The target is only touched after a successful transfer, so a failure at any earlier step
    // leaves the old update file as it was.
    if (!MoveFile(partial, paths.updateFile)) {
        std::fprintf(stderr, "HalvikSoftDownloader: cannot move the update into place\n");
        DeleteFile(partial);
        Report(paths, false, "无法保存更新文件");
        return;
    }
    // An answer without a length is taken as it came, within the bound.
    CString remark;
    // The remark stays empty when the server sent a length, so a normal success is reported
    // without a cause.
    if (result.total < 0)
        remark.Format("服务器没有告知大小，按收到的%lld字节保存", static_cast<long long>(result.bytes));
    Report(paths, true, remark);
}
