/*
 * Turns a failed fetch's result into the sentence the learner reads. FetchFailureCause picks the
 * text by the failure kind and, for a server status, hands off to StatusCause. Kinds that have no
 * text of their own end as an interrupted transfer.
 */
#include "downloader/fetchfailure.h"

#include "core/progressfileformat.h"

namespace {

// A Status failure with no code (status 0 or below) still reads as a missing file, and its text
// carries no number.
CString StatusCause(const SFetchResult& result)
{
    const long status = result.status;
    CString cause;
    // FTP is checked before the HTTP ranges because FTP replies reuse the same numbers: an FTP 550
    // would otherwise read as a server error.
    if (result.ftp) {
        cause.Format(status == 550 ? "FTP服务器上没有这个文件（回答%ld）" : "FTP服务器拒绝提供文件（回答%ld）", status);
    } else if (status == 404 || status == 410) {
        cause.Format("服务器上没有这个文件（回答%ld）", status);
    } else if (status == 401 || status == 403) {
        cause.Format("服务器不允许下载这个文件（回答%ld）", status);
    } else if (status >= 500) {
        cause.Format("服务器出错（回答%ld）", status);
    } else if (status > 0) {
        cause.Format("服务器拒绝提供文件（回答%ld）", status);
    } else {
        cause = "服务器上没有这个文件";
    }
    return cause;
}

} // namespace

CString FetchFailureCause(const SFetchResult& result, int64_t maxBytes, const char* target)
{
    CString cause;
    switch (result.failure) {
    case EFetchFailure::NoTransfer:
        return "无法启动下载";
    case EFetchFailure::NoHost:
        return "找不到服务器";
    case EFetchFailure::Refused:
        return "服务器拒绝连接";
    case EFetchFailure::NoConnection:
        return "无法连接服务器";
    case EFetchFailure::Status:
        return StatusCause(result);
    case EFetchFailure::WrongPart:
        return "服务器不支持断点续传";
    case EFetchFailure::Redirects:
        return "网址被反复转向（转向次数过多）";
    case EFetchFailure::RedirectRefused:
        cause = "网址被转向不支持的地址";
        if (!result.location.empty())
            cause += "：" + CString(result.location.c_str());
        return cause;
    case EFetchFailure::TooLarge:
        // Only whole gigabytes are shown as GB. For example, 2147483648 gives "2 GB", while 1.5
        // GiB (1610612736) is not a multiple and shows as 1536 MB.
        if (maxBytes >= (int64_t{1} << 30) && maxBytes % (int64_t{1} << 30) == 0)
            cause.Format("文件超过%lld GB的上限", static_cast<long long>(maxBytes >> 30));
        else
            cause.Format("文件超过%lld MB的上限", static_cast<long long>(maxBytes >> 20));
        return cause;
    case EFetchFailure::NotMedia:
        return "收到的内容不是媒体文件";
    case EFetchFailure::WebPage:
        return "服务器发来的是网页，不是媒体文件";
    case EFetchFailure::Unconfirmed:
        cause.Format("服务器没有告知文件大小，连接在收到%lld字节后关闭，无法确认文件完整",
                     static_cast<long long>(result.written));
        return cause;
    case EFetchFailure::CannotWrite:
        cause.Format("无法写入%s", target);
        return cause;
    case EFetchFailure::Stalled:
        return "长时间没有收到数据";
    case EFetchFailure::NoAnswer:
        return kNoAnswerCause;
    case EFetchFailure::Stopped:
        return "下载已取消";
    // None and Broken leave the switch, and so does any value it does not name; all of them end
    // with the closing text.
    case EFetchFailure::None:
    case EFetchFailure::Broken:
        break;
    }
    return "传输中断";
}
