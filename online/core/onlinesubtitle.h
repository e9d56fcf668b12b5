// The online subtitle service: where the package of a media digest lies on
// the subtitle host, and whether the host has one. The host answers every
// missing package with a placeholder page of a fixed length.
#pragma once

#include <string>

#include "platform/cstring.h"
#include "core/httptransfer.h"

// The length of the host's placeholder answer.
constexpr const char* kPlaceholderLength = "26808";

// "http://<host>/subtitles/<first digit>/<digest>.jpg" (the package is a zip
// archive despite the name); "" without a host or a digest.
CString OnlineSubtitleAddress(const CString& host, const CString& digest);

enum class ERemotePackage {
    Available,    // a 2xx answer that is not the placeholder
    Missing,      // the host has none: 404 and the other refusals, or the placeholder
    HostFailed,   // the host could not answer now: a 5xx, 408 or 429
    NoAnswer,     // no connection, no answer in time, or a cancelled request
};

struct SRemoteAnswer {
    ERemotePackage kind = ERemotePackage::NoAnswer;
    long status = 0;                             // the answer's status, 0 without one
    EHttpFailure failure = EHttpFailure::None;   // why there was no answer
};

// Asks the host for the package's headers (no body is read). Only Missing
// is the host's word that it has no package; the others may change at the
// next request.
SRemoteAnswer CheckRemotePackage(const std::string& url, const SHttpOptions& options);

class CQuenlowApp;
// The media's lesson is still being fetched: it plays with the blank lesson
// meanwhile, and nothing is said yet.
void PlayWithoutLessonMeanwhile(CQuenlowApp& app);
constexpr const char* kNoLessonMessage = "没有匹配到字幕文件！";
// No lesson was found for the media: it plays with the blank lesson, and the
// learner is told with `message` (an error, shown `seconds`; nothing when
// empty, for a cause told before).
void UseBlankLesson(CQuenlowApp& app, const CString& message = kNoLessonMessage, int seconds = 3);
