#include "core/playerpresence.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <utility>

#include "platform/file.h"

namespace {

// Ids are the pid times this, plus a count of the process's windows: a
// window of a restarted program never gets the id of one that has closed.
constexpr int64_t kIdsPerProcess = 4096;
// More windows than any learner opens; it bounds the walk over the locks.
constexpr size_t kMaxPlayers = 256;

std::atomic<int64_t> g_windowsOpened {0};

flock LockOn(int64_t id, short type)
{
    flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = static_cast<off_t>(id);
    lock.l_len = 1;
    return lock;
}

} // namespace

CString PlayerPresencePath(const CString& programFolder) { return programFolder + "AppData/DataExchange/player.lock"; }

bool CPlayerPresence::Hold(const CString& path)
{
    Release();
    const int slash = path.ReverseFind('/');
    if (slash > 0)
        CreateFolders(path.Left(slash));
    m_fd = ::open(ToFsPath(path).c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (m_fd < 0)
        return false;
    m_id = static_cast<int64_t>(::getpid()) * kIdsPerProcess + g_windowsOpened++ % kIdsPerProcess;
    flock lock = LockOn(m_id, F_RDLCK);
    if (::fcntl(m_fd, F_OFD_SETLK, &lock) != 0) {
        Release();
        return false;
    }
    return true;
}

void CPlayerPresence::Release()
{
    if (m_fd >= 0)
        ::close(m_fd);   // the lock goes with the open file
    m_fd = -1;
    m_id = -1;
}

std::vector<int64_t> PresentPlayers(const CString& path)
{
    std::vector<int64_t> ids;
    const int fd = ::open(ToFsPath(path).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return ids;
    // A question names one lock in a range (not always the lowest): the
    // ranges on either side of it are asked again. len 0 reaches past the end.
    std::vector<std::pair<int64_t, int64_t>> ranges {{0, 0}};   // start, length
    while (!ranges.empty() && ids.size() < kMaxPlayers) {
        const auto [start, length] = ranges.back();
        ranges.pop_back();
        flock lock = LockOn(start, F_WRLCK);
        lock.l_len = static_cast<off_t>(length);
        if (::fcntl(fd, F_OFD_GETLK, &lock) != 0 || lock.l_type == F_UNLCK)
            continue;
        const int64_t found = static_cast<int64_t>(lock.l_start);
        ids.push_back(found);
        if (found > start)
            ranges.emplace_back(start, found - start);
        if (length == 0)
            ranges.emplace_back(found + 1, 0);
        else if (found + 1 < start + length)
            ranges.emplace_back(found + 1, start + length - found - 1);
    }
    std::sort(ids.begin(), ids.end());
    ::close(fd);
    return ids;
}
