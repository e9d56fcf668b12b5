// Why a file could not be written, in the learner's words: a full disk, a
// read-only folder, or (neither found) the file itself.
#pragma once

#include "platform/cstring.h"

// What keeps the folder of `filePath` from taking writes: "磁盘已满",
// "文件夹只读", or `otherwise` when the folder shows neither. `systemError` is
// the operating system's error number behind the failure (0 when unknown).
CString WhyFileCannotBeWritten(const CString& filePath, int systemError, const CString& otherwise);

// Whether the folder of `filePath` refuses new files (a read-only file
// system, or a folder without write permission for this user).
bool FolderIsReadOnly(const CString& filePath);
