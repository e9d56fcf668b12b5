// What the learner is told when a media's lesson could not be fetched from
// the subtitle host: what failed, at which host, and why. A host that has
// no lesson for the media is not a failure (kNoLessonMessage says that).
#pragma once

#include "core/httptransfer.h"
#include "online/core/packageunpack.h"
#include "platform/cstring.h"

// "host:port" of a package address ("" when it has none).
CString SubtitleHostOf(const CString& url);

// The request for the package at `url` gave no package: no answer, or an
// answer of `status` that was no package (failure Status). LocalWrite:
// the package or its lesson could not be written here.
CString SubtitleTransferFailureMessage(const CString& url, EHttpFailure failure, long status);

// The package at `url` arrived whole but gave no lesson.
CString RefusedPackageMessage(const CString& url, EUnpackResult result);
