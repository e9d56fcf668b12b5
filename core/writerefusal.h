// Why a file could not be written, in the learner's words: a full disk, a
// read-only folder, or (neither found) the file itself.
#pragma once

#include <set>
#include <string>
#include <utility>

#include "platform/cstring.h"

// What keeps the folder of `filePath` from taking writes: "磁盘已满",
// "文件夹只读", or `otherwise` when the folder shows neither. `systemError` is
// the operating system's error number behind the failure (0 when unknown).
CString WhyFileCannotBeWritten(const CString& filePath, int systemError, const CString& otherwise);

// Whether the folder of `filePath` refuses new files (a read-only file
// system, or a folder without write permission for this user).
bool FolderIsReadOnly(const CString& filePath);

// Whether `cause` is one WhyFileCannotBeWritten finds on the disk itself
// ("磁盘已满", "文件夹只读") rather than a file's own failure.
bool IsDiskCause(const CString& cause);

// The disk causes the learner was told of in this run, each once per file
// system: every later notice of a cause already told would only repeat it.
class CDiskCausesTold {
public:
    // True the first time `cause` comes for the file system that holds the
    // folder of `filePath` (or its nearest existing parent); false after
    // that, and for what is not a disk cause.
    bool FirstTime(const CString& filePath, const CString& cause);
    bool WasTold(const CString& filePath, const CString& cause) const;
    void Forget() { m_told.clear(); }

private:
    std::set<std::pair<unsigned long long, std::string>> m_told;
};
