/*
 * Builds what the learner reads when a subtitle fetch fails. SubtitleHostOf cuts the host out of
 * the package address. TransferCause turns a transfer failure and its status into a sentence that
 * names that host. PackageCause says why a package that arrived gave no lesson. The two public
 * builders put these causes together: one behind the download-failure prefix, the other inside a
 * sentence naming the host.
 */
#include "online/core/subtitlefailure.h"

namespace {

constexpr const char* kDownloadFailed = "下载字幕文件失败：";

// Why a request gave no package, of the host named `host`.
CString TransferCause(const CString& host, EHttpFailure failure, long status)
{
    CString cause;
    switch (failure) {
    case EHttpFailure::Refused:
        cause.Format("无法连接字幕服务器 %s（连接被拒绝）。", host.GetString());
        break;
    case EHttpFailure::Unresolved:
        cause.Format("找不到字幕服务器 %s。", host.GetString());
        break;
    case EHttpFailure::TimedOut:
        // With a status the host had answered, then sent too slowly.
        if (status > 0)
            cause.Format("从字幕服务器 %s 下载字幕包超时。", host.GetString());
        else
            cause.Format("字幕服务器 %s 没有回应。", host.GetString());
        break;
    case EHttpFailure::Broken:
        cause.Format("与字幕服务器 %s 的连接中断。", host.GetString());
        break;
    case EHttpFailure::Status:
        // This split follows CheckRemotePackage: a 5xx, 408 or 429 means the host could not answer
        // for now, and any other status is a refusal.
        if (status >= 500)
            cause.Format("字幕服务器 %s 出错（回答 %ld）。", host.GetString(), status);
        else if (status == 408 || status == 429)
            cause.Format("字幕服务器 %s 暂时无法处理请求（回答 %ld）。", host.GetString(), status);
        else
            cause.Format("字幕服务器 %s 拒绝提供字幕包（回答 %ld）。", host.GetString(), status);
        break;
    case EHttpFailure::TooLarge:
        cause.Format("字幕服务器 %s 上的字幕包太大。", host.GetString());
        break;
    case EHttpFailure::LocalWrite:
        cause = "无法写入程序的临时文件夹。";
        break;
    // These four failures share the generic sentence that names the host.
    case EHttpFailure::None:
    case EHttpFailure::Cancelled:
    case EHttpFailure::NotSent:
    case EHttpFailure::Other:
        cause.Format("与字幕服务器 %s 通信出错。", host.GetString());
        break;
    }
    return cause;
}

const char* PackageCause(EUnpackResult result)
{
    switch (result) {
    case EUnpackResult::NotZip:
        return "不是zip压缩包。";
    case EUnpackResult::Truncated:
        return "压缩包不完整或已损坏。";
    case EUnpackResult::Empty:
        return "压缩包是空的。";
    case EUnpackResult::TooManyMembers:
        return "压缩包中的文件太多。";
    case EUnpackResult::TooLarge:
        return "压缩包中的文件解压后太大。";
    case EUnpackResult::BrokenMembers:
        return "压缩包中的文件已损坏。";
    // Missing, Unpacked and NoLesson break out of the switch to the closing "no lesson" text, and
    // so does any value no case names.
    case EUnpackResult::Missing:
    case EUnpackResult::Unpacked:
    case EUnpackResult::NoLesson:
        break;
    }
    return "压缩包中没有课文。";
}

} // namespace

CString SubtitleHostOf(const CString& url)
{
    const int scheme = url.Find("://");
    const int start = scheme < 0 ? 0 : scheme + 3;
    const int slash = url.Find('/', start);
    return slash < 0 ? url.Mid(start) : url.Mid(start, slash - start);
}

CString SubtitleTransferFailureMessage(const CString& url, EHttpFailure failure, long status)
{
    return kDownloadFailed + TransferCause(SubtitleHostOf(url), failure, status);
}

CString RefusedPackageMessage(const CString& url, EUnpackResult result)
{
    CString message;
    message.Format("字幕服务器 %s 提供的字幕包无法使用：%s", SubtitleHostOf(url).GetString(), PackageCause(result));
    return message;
}
