// How the downloader's update download ended, handed to the program in a
// small file of the data-exchange folder: the downloader writes it when the
// download ends, the program takes it away and tells the learner.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/cstring.h"

// An update package of the program is some tens of megabytes: neither the
// check nor the download takes more than this from the update server.
constexpr int64_t kMaxUpdateBytes = int64_t{512} << 20;

struct SUpdateDownloadEnd {
    bool done = false;   // the new update file is in place
    CString cause;       // why it failed, or a remark on a success, in the learner's words
};

// "<program folder>AppData/DataExchange/updateresult.data".
CString UpdateResultPath(const CString& programFolder);

// Line 1 "done" or "failed", line 2 the cause; written in one step.
bool WriteUpdateResult(const CString& path, const SUpdateDownloadEnd& end);

// While the download runs, the same file says how far it is: line 1
// "running", line 3 the bytes so far, line 4 the announced total (-1 when
// none).
bool WriteUpdateProgress(const CString& path, int64_t bytes, int64_t total);
struct SUpdateProgress {
    int64_t bytes = 0;
    int64_t total = -1;
};
std::optional<SUpdateProgress> ReadUpdateProgress(const CString& path);
// What the download field shows of the update begins with this.
constexpr const char* kUpdateProgressPrefix = "软件更新 ";
// The field's figures when nothing downloads.
constexpr const char* kIdleDownloadStatusText = "速度:0000 KB/s  进度:0000%";
// "软件更新 进度:37.5%", or without a total the bytes so far
// ("软件更新 已收到244 KB", "软件更新 已收到12.5 MB").
CString UpdateProgressText(const SUpdateProgress& progress);

// The result the downloader left, removed once read; nothing when there is
// none (or the download still runs) or the file is not a small regular file
// of that form.
std::optional<SUpdateDownloadEnd> TakeUpdateResult(const CString& path);

// Why an update download ended with the program's close; told at the next start.
constexpr const char* kUpdateStoppedAtCloseCause = "上次关闭程序时更新还没有下载完，已停止下载";

// "软件更新下载完成。" (with the remark in brackets when there is one) or
// "软件更新下载失败：<cause>".
CString UpdateEndMessage(const SUpdateDownloadEnd& end);
