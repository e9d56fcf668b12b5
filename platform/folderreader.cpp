/*
 * Reads a folder's entries a batch at a time through one opendir handle kept in SImpl, giving each
 * entry's disk name, program-text name and path, and whether it is a folder, a regular file or a
 * link. ReadSome continues where the last call stopped and closes the handle at the end.
 */
#include "platform/folderreader.h"

#include <dirent.h>
#include <sys/stat.h>

#include <string>

#include "platform/file.h"

struct CFolderReader::SImpl {
    DIR* dir = nullptr;
    std::string fsFolder;   // with "/" unless empty
    CString folder;         // the same, as given
};

CFolderReader::CFolderReader(const CString& folder) : m_impl(new SImpl)
{
    // "a" becomes "a/" so names append directly; an empty folder stays empty and opens as ".".
    m_impl->folder = folder.IsEmpty() || folder.Right(1) == "/" ? folder : folder + "/";
    m_impl->fsFolder = ToFsPath(m_impl->folder);
    m_impl->dir = ::opendir(m_impl->fsFolder.empty() ? "." : m_impl->fsFolder.c_str());
}

CFolderReader::~CFolderReader()
{
    if (m_impl->dir)
        ::closedir(m_impl->dir);
    delete m_impl;
}

bool CFolderReader::ReadSome(int count, std::vector<SFolderItem>& items)
{
    // After the end or a failed opendir, every call returns false.
    if (!m_impl->dir)
        return false;
    for (int n = 0; n < count; ++n) {
        const dirent* d = ::readdir(m_impl->dir);
        if (!d) {
            ::closedir(m_impl->dir);
            m_impl->dir = nullptr;
            return false;
        }
        const std::string name = d->d_name;
        // Skipped dots still use up part of count, so a batch may hold fewer items.
        if (name == "." || name == "..")
            continue;
        SFolderItem item;
        if (d->d_type == DT_REG || d->d_type == DT_DIR) {
            item.isFolder = d->d_type == DT_DIR;
            item.isRegular = d->d_type == DT_REG;
        } else {
            // A link, or a file system that gives no kind: what the entry
            // (or the link's target) is; a dangling link is neither.
            struct stat st;
            const std::string path = m_impl->fsFolder + name;
            // lstat is needed only for DT_UNKNOWN; stat then follows any link to its target.
            item.isLink = d->d_type == DT_LNK || (d->d_type == DT_UNKNOWN && ::lstat(path.c_str(), &st) == 0 &&
                                                  S_ISLNK(st.st_mode));
            if (::stat(path.c_str(), &st) == 0) {
                item.isFolder = S_ISDIR(st.st_mode);
                item.isRegular = S_ISREG(st.st_mode);
            }
        }
        item.fsName = name;
        item.name = FromFsPath(name);
        item.path = m_impl->folder + item.name;
        items.push_back(std::move(item));
    }
    // Items are appended, and true means more entries may follow.
    return true;
}
