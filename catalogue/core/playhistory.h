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

// Deletes the history rows of many keys in one transaction, on a connection
// of its own (safe on any thread): a commit per key waits for the disk each
// time, seconds for a thousand keys. All the keys go or none.
struct SPlayHistoryDeletion {
    int deleted = 0;       // rows that went
    int result = 0;        // SQLITE_OK, or the failure
    int systemError = 0;   // the operating system's error behind a failure
};
SPlayHistoryDeletion DeletePlayHistory(const CString& storePath, const CString& table,
                                       const std::vector<CString>& keys);
// Why a deletion failed, in the learner's words ("数据文件被占用", "磁盘已满",
// "文件夹只读", "用户数据文件无法写入"), as the store's other changes say it.
CString PlayHistoryDeletionCause(const SPlayHistoryDeletion& deletion, const CString& storePath);
