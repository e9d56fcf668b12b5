// The lesson of a downloaded or stored subtitle package: the zip archive's
// first member that is a lesson database with sentences is written to the
// staging lesson file, whatever its own name. A lesson package holds a
// lesson and perhaps a few files beside it; an archive of more members is
// refused before its directory is walked.
#pragma once

#include <cstddef>

#include "platform/cstring.h"

// The most members a subtitle package may have.
constexpr size_t kMaxPackageMembers = 16;

// How unpacking ended; every result but Unpacked says why no lesson came.
enum class EUnpackResult {
    Unpacked,         // the staging lesson holds a lesson with sentences
    Missing,          // no package file
    NotZip,           // not a zip archive at all (a page, other bytes)
    Truncated,        // begins as a zip archive, but its directory cannot be read
    Empty,            // an archive without members
    TooManyMembers,   // more than kMaxPackageMembers members
    TooLarge,         // no lesson, and a member would inflate past the zip layer's bounds
    BrokenMembers,    // no lesson, and a member could not be extracted (damaged data)
    NoLesson,         // every member extracted, none is a lesson with sentences
};

// The staging lesson is deleted first, so a lesson of an earlier package is
// never taken for this one: it exists afterwards only when Unpacked.
EUnpackResult UnpackLessonPackage(const CString& packagePath, const CString& stagingLesson);
