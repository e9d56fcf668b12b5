// Which program windows are open, as the downloader sees them. Each main
// window holds a read lock on one byte of a shared file for as long as it
// lives; the byte's offset is the window's id. The lock goes with the window
// (or with its process, however that ends), so another process learns which
// windows are still there without any message from them. Open-file-description
// locks are used: two windows of one process hold and see their locks apart.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/cstring.h"

// "<program folder>AppData/DataExchange/player.lock".
CString PlayerPresencePath(const CString& programFolder);

class CPlayerPresence {
public:
    CPlayerPresence() = default;
    ~CPlayerPresence() { Release(); }
    CPlayerPresence(const CPlayerPresence&) = delete;
    CPlayerPresence& operator=(const CPlayerPresence&) = delete;

    // Creates the file (and its folder) and takes a new id in it; false
    // when the file cannot be made or locked.
    bool Hold(const CString& path);
    void Release();
    int64_t Id() const { return m_id; }

private:
    int m_fd = -1;
    int64_t m_id = -1;
};

// The ids held in the file now, ascending (none when it does not exist).
std::vector<int64_t> PresentPlayers(const CString& path);
