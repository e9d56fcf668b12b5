/*
 * The downloader reports an update download to the program through a single file that it replaces
 * whole on each write. While the download runs, the file holds "running" and byte counts. At the
 * end it is replaced by "done" or "failed" and a cause. The program polls ReadUpdateProgress to
 * fill the status bar with UpdateProgressText, then collects the end with TakeUpdateResult, which
 * deletes the file, and turns it into a sentence with UpdateEndMessage.
 */
#include "core/updateresult.h"

#include <string>
#include <vector>

#include <cstdlib>

#include "core/exchangefile.h"
#include "core/progressfileformat.h"
#include "platform/file.h"

CString UpdateResultPath(const CString& programFolder)
{
    return programFolder + "AppData/DataExchange/updateresult.data";
}

bool WriteUpdateResult(const CString& path, const SUpdateDownloadEnd& end)
{
    const std::string text = std::string(end.done ? "done" : "failed") + "\r\n" + end.cause.str() + "\r\n";
    return WriteFileAtomically(path, text);
}

bool WriteUpdateProgress(const CString& path, int64_t bytes, int64_t total)
{
    return WriteFileAtomically(path, "running\r\n\r\n" + std::to_string(bytes) + "\r\n" + std::to_string(total) + "\r\n");
}

std::optional<SUpdateProgress> ReadUpdateProgress(const CString& path)
{
    std::vector<CString> lines;
    // A finished result or any malformed file gives nothing here, so an end is never shown as
    // progress.
    if (!FileExists(path) || !ReadExchangeFileLines(path, lines) || lines.size() < 4 || lines[0] != "running")
        return std::nullopt;
    SUpdateProgress progress;
    // strtoll yields 0 for a line that is not a number.
    progress.bytes = std::strtoll(lines[2], nullptr, 10);
    progress.total = std::strtoll(lines[3], nullptr, 10);
    return progress;
}

CString UpdateProgressText(const SUpdateProgress& progress)
{
    // Short enough for the status bar's download field, which is made for
    // "速度:0000 KB/s  进度:0000%".
    CString text;
    if (progress.total > 0)
        text = "软件更新 进度:" + PercentText(progress.bytes, progress.total, false) + "%";
    else if (progress.bytes < (int64_t{1} << 20))
        text.Format("软件更新 已收到%lld KB", static_cast<long long>(progress.bytes / 1024));
    else
        text.Format("软件更新 已收到%.1f MB", static_cast<double>(progress.bytes) / (1 << 20));
    return text;
}

std::optional<SUpdateDownloadEnd> TakeUpdateResult(const CString& path)
{
    if (!FileExists(path))
        return std::nullopt;
    std::vector<CString> lines;
    const bool read = ReadExchangeFileLines(path, lines);
    // A running file is left in place for ReadUpdateProgress and the downloader.
    if (read && !lines.empty() && lines[0] == "running")
        return std::nullopt;   // not ended yet
    // The file is deleted before its form is checked, so an unreadable or malformed file is
    // removed too and not read again.
    DeleteFile(path);
    if (!read || lines.empty() || (lines[0] != "done" && lines[0] != "failed"))
        return std::nullopt;
    SUpdateDownloadEnd end;
    end.done = lines[0] == "done";
    if (lines.size() > 1)
        end.cause = lines[1];
    return end;
}

CString UpdateEndMessage(const SUpdateDownloadEnd& end)
{
    if (end.done)
        return end.cause.IsEmpty() ? CString("软件更新下载完成。") : "软件更新下载完成（" + end.cause + "）。";
    return "软件更新下载失败：" + (end.cause.IsEmpty() ? CString("原因不明") : end.cause);
}
