#include "online/core/onlinesubtitle.h"

#include "core/quenlow.h"

CString OnlineSubtitleAddress(const CString& host, const CString& digest)
{
    if (host.IsEmpty() || digest.IsEmpty())
        return CString();
    CString address = "http://tmphost/subtitles/tmpfoldername/tmpfilename.jpg";
    address.Replace("tmpfoldername", digest.Left(1));
    address.Replace("tmpfilename", digest);
    address.Replace("tmphost", host);
    return address;
}

SRemoteAnswer CheckRemotePackage(const std::string& url, const SHttpOptions& options)
{
    SRemoteAnswer answer;
    if (url.empty()) {
        answer.failure = EHttpFailure::Other;
        return answer;
    }
    SHttpHeaders headers;
    std::string error;
    if (!RequestHeaders(url, options, headers, error, &answer.failure))
        return answer;
    answer.status = headers.status;
    // A host failing (its own error, a timeout of its own, too many
    // requests) may serve the package at the next request; a refusal or the
    // placeholder is its answer.
    if (headers.status >= 500 || headers.status == 408 || headers.status == 429)
        answer.kind = ERemotePackage::HostFailed;
    // Only a successful answer holds a package; an error page of whatever
    // length does not.
    else if (headers.status < 200 || headers.status >= 300 || headers.contentLength == kPlaceholderLength)
        answer.kind = ERemotePackage::Missing;
    else
        answer.kind = ERemotePackage::Available;
    return answer;
}

void PlayWithoutLessonMeanwhile(CQuenlowApp& app)
{
    app.m_strScriptPath = app.m_strBlankScriptPath;
    app.m_strMediaPath = app.m_strPlayFilePath;
    app.m_bScriptLoaded = 0;
}

void UseBlankLesson(CQuenlowApp& app, const CString& message, int seconds)
{
    if (!message.IsEmpty())
        app.SetMessage(kMessageError, message, seconds);
    PlayWithoutLessonMeanwhile(app);
    app.m_nSubtitleMode = kSubtitleModeNoLessonFile;
}
