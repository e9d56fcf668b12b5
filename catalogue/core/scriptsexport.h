// Exports the lesson scripts beside many media files at once, for a worker
// thread: a folder of 20,000 lessons takes minutes to write.
#pragma once

#include <atomic>
#include <vector>

#include "platform/cstring.h"

struct SScriptsExport {
    int scripts = 0;         // media files with a lesson script beside them
    int written = 0;         // outputs written whole
    bool folderMade = true;  // false: the export folder could not be made; nothing was written
    int failed = 0;          // scripts that could not be read or outputs that could not be written
    CString firstFailure;    // the first of those, in the learner's words
    bool stopped = false;    // the work was asked to stop before its end
};

// Writes, for each media file with a lesson script beside it, a dialogue text
// (".txt") or an LRC file (".lrc") of that script into `folder`, named after
// the script; the folder is made first when missing. A script without
// sentences gives no LRC file and counts as neither written nor failed.
SScriptsExport ExportScriptsBeside(const std::vector<CString>& media, const CString& folder, bool lrc,
                                   const CString& webAddress, const std::atomic<bool>& stopping);
