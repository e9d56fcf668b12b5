#include "core/writerefusal.h"

#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/file.h"

namespace {

std::string FolderOf(const CString& path)
{
    const int slash = path.ReverseFind('/');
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
    return (::statvfs(folder.c_str(), &fs) == 0 && (fs.f_flag & ST_RDONLY)) || RefusesWrites(folder);
}

CString WhyFileCannotBeWritten(const CString& filePath, int systemError, const CString& otherwise)
{
    const std::string folder = FolderOf(filePath);
    struct statvfs fs {};
    const bool known = ::statvfs(folder.c_str(), &fs) == 0;
    if ((known && (fs.f_flag & ST_RDONLY)) || systemError == EROFS)
        return "文件夹只读";
    if ((known && fs.f_bavail == 0) || systemError == ENOSPC || systemError == EDQUOT || systemError == EFBIG)
        return "磁盘已满";
    if (RefusesWrites(folder) || systemError == EACCES || systemError == EPERM)
        return "文件夹只读";
    return otherwise;
}
