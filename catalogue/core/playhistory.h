// The play history as the play list shows it, read away from the interface
// thread: a history of many thousand entries takes a second to read and to
// look up on the disk.
#pragma once

#include <atomic>
#include <optional>
#include <vector>

#include "platform/cstring.h"

struct SPlayHistoryEntry {
    CString name;    // the record's key: the file name the tree shows
    CString path;    // the file it stands for
    int mediaKind = 0;   // CQuenlowApp::GetMediaKind of the path
};

// Reads the history table of the user-data store on a connection of its own
// (read-only, safe on any thread): the entries newest first, leaving out
// those whose file is not found now (a drive not plugged in; the record
// stays). A table not made yet is an empty history. Nothing when the store
// cannot be read this way (locked, damaged, its folder refusing a reader's
// files) or once `stopping` turns true: the caller then reads it as the
// application object does, which knows how to tell the learner.
std::optional<std::vector<SPlayHistoryEntry>> ReadPlayHistory(const CString& storePath, const CString& table,
                                                              const std::atomic<bool>& stopping);
