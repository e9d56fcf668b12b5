/*
 * Finds why a write failed by checking the folder's file system in a fixed order: read-only flag
 * or EROFS, then no free blocks or a space errno, then access() or permission errors.
 * CDiskCausesTold keys each disk cause by the device of the folder, or of its nearest existing
 * parent, so one cause is told once per file system and run.
 */
#include "core/writerefusal.h"

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/file.h"

namespace {

std::string FolderOf(const CString& path)
{
    const int slash = path.ReverseFind('/');
    // With no slash, or only a leading one as in "/x", the root folder is used.
    return ToFsPath(slash > 0 ? path.Left(slash) : CString("/"));
}

// access() refuses for a read-only file system or missing permission; a
// missing folder (ENOENT) is neither.
bool RefusesWrites(const std::string& folder)
{
    return ::access(folder.c_str(), W_OK) != 0 && (errno == EACCES || errno == EROFS || errno == EPERM);
}

} // namespace

bool FolderIsReadOnly(const CString& filePath)
{
    const std::string folder = FolderOf(filePath);
    struct statvfs fs {};
    // A failed statvfs does not count as read-only; the access() check still runs.
    return (::statvfs(folder.c_str(), &fs) == 0 && (fs.f_flag & ST_RDONLY)) || RefusesWrites(folder);
}

CString WhyFileCannotBeWritten(const CString& filePath, int systemError, const CString& otherwise)
{
    const std::string folder = FolderOf(filePath);
    struct statvfs fs {};
    const bool known = ::statvfs(folder.c_str(), &fs) == 0;
    if ((known && (fs.f_flag & ST_RDONLY)) || systemError == EROFS)
        return "文件夹只读";
    // A read-only file system that is also full reports "文件夹只读", because that test comes first.
    if ((known && fs.f_bavail == 0) || systemError == ENOSPC || systemError == EDQUOT || systemError == EFBIG)
        return "磁盘已满";
    if (RefusesWrites(folder) || systemError == EACCES || systemError == EPERM)
        return "文件夹只读";
    return otherwise;
}

bool IsDiskCause(const CString& cause) { return cause == "磁盘已满" || cause == "文件夹只读"; }

namespace {

// The file system of the file's folder, or of its nearest existing parent.
unsigned long long DeviceOf(const CString& filePath)
{
    std::string folder = FolderOf(filePath);
    struct stat info {};
    // Walks up while stat fails: "/a/b/c" tries "/a/b", then "/a", then "/".
    while (::stat(folder.c_str(), &info) != 0) {
        const size_t slash = folder.find_last_of('/');
        // Paths with no existing parent all share device 0.
        if (slash == std::string::npos || folder == "/")
            return 0;
        folder = slash == 0 ? "/" : folder.substr(0, slash);
    }
    return static_cast<unsigned long long>(info.st_dev);
}

} // namespace

bool CDiskCausesTold::WasTold(const CString& filePath, const CString& cause) const
{
    return IsDiskCause(cause) && m_told.count({DeviceOf(filePath), cause.str()}) > 0;
}

bool CDiskCausesTold::FirstTime(const CString& filePath, const CString& cause)
{
    // insert's second member is true only when the pair was not in the set yet.
    return IsDiskCause(cause) && m_told.insert({DeviceOf(filePath), cause.str()}).second;
}
