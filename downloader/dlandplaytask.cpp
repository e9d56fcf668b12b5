/*
 * Start decides the offset and marks the task running under m_lock, then runs Run on a new thread.
 * Run calls FetchFrom in a loop while CResumeTries allows another try, and the progress callback
 * and the final update write m_state under the same lock, so State() copies a consistent snapshot.
 * Stop sets m_cancel and joins. m_ownsTarget decides both whether a new start resumes and whether
 * the file may be removed.
 */
#include "downloader/dlandplaytask.h"

#include <cstdio>

#include "downloader/fetchfailure.h"
#include "downloader/resumerule.h"
#include "platform/file.h"


CDlAndPlayTask::CDlAndPlayTask(CString target, std::string url, CString tag, SFetchLimits limits)
    : m_target(std::move(target)), m_url(std::move(url)), m_tag(std::move(tag)), m_limits(limits)
{
}

void CDlAndPlayTask::Start()
{
    int64_t offset = 0;
    {
        const std::lock_guard<std::mutex> lock(m_lock);
        if (m_state.running || m_state.complete)
            return;
        // An earlier task's file under the same name is replaced, never continued.
        if (m_ownsTarget) {
            // A missing or empty file, where the size is not above 0, starts from byte 0.
            const int64_t size = GetFileSize(m_target);
            offset = size > 0 ? size : 0;
        }
        // A refused address counts one run and one ended run, so a watcher sees it end at once.
        ++m_state.runs;
        // A refused address ends at once: its report tells the program
        // there is nothing to wait for.
        if (m_url.empty()) {
            m_state.error = "the address is refused";
            m_state.cause = "不支持的网络地址（只能下载http、https和ftp地址）";
            ++m_state.endedRuns;
            return;
        }
        m_state.running = true;
        m_state.written = offset;
    }
    // The previous thread has ended but must be joined before a new thread is assigned; assigning
    // over a joinable std::thread terminates.
    if (m_thread.joinable())
        m_thread.join();
    // Stop leaves m_cancel true; it is cleared only once no thread reads it.
    m_cancel = false;
    m_thread = std::thread([this, offset] { Run(offset); });
}

void CDlAndPlayTask::Stop()
{
    m_cancel = true;
    if (m_thread.joinable())
        m_thread.join();
}

void CDlAndPlayTask::Abandon()
{
    // Stop runs before the lock is taken: Run takes m_lock at its end, so joining while holding it
    // would deadlock.
    Stop();
    const std::lock_guard<std::mutex> lock(m_lock);
    if (!m_state.complete)
        RemovePart();
}

// With the lock held.
void CDlAndPlayTask::RemovePart()
{
    // Only a file this task wrote is deleted; a same-named file from elsewhere stays.
    if (m_ownsTarget && FileExists(m_target))
        DeleteFile(m_target);
    m_ownsTarget = false;
    m_state.written = 0;
}

SDlAndPlayState CDlAndPlayTask::State() const
{
    const std::lock_guard<std::mutex> lock(m_lock);
    return m_state;
}

void CDlAndPlayTask::Run(int64_t offset)
{
    const auto progress = [this](int64_t written, int64_t total) {
        const std::lock_guard<std::mutex> lock(m_lock);
        // The first reported bytes make the file the task's own, so a later start resumes from
        // them.
        m_ownsTarget = true;
        m_state.written = written;
        m_state.total = total;
    };
    SFetchResult result;
    CResumeTries tries {SResumeRule()};
    for (;;) {
        result = FetchFrom(m_url, m_target, offset, m_limits, m_cancel, progress);
        if (result.complete || !tries.Again(result, offset, m_cancel))
            break;
        // Without new bytes the same offset is tried again.
        if (result.wrote)
            offset = result.written;
        std::fprintf(stderr, "HalvikSoftDownloader: %s: %s; trying again from byte %lld\n", m_url.c_str(),
                     result.error.c_str(), static_cast<long long>(offset));
        const std::lock_guard<std::mutex> lock(m_lock);
        if (result.wrote)
            m_ownsTarget = true;
        ++m_state.resumes;
    }
    if (!result.complete)
        std::fprintf(stderr, "HalvikSoftDownloader: %s: %s\n", m_url.c_str(), result.error.c_str());
    const std::lock_guard<std::mutex> lock(m_lock);
    if (result.wrote)
        m_ownsTarget = true;
    m_state.running = false;
    m_state.complete = result.complete;
    m_state.written = result.written;
    if (result.total >= 0)
        m_state.total = result.total;
    m_state.error = result.complete ? std::string() : result.error;
    m_state.cause = result.complete ? CString() : FetchFailureCause(result, m_limits.maxBytes, "缓存文件夹");
    m_state.failure = result.failure;
    // What can never become a whole media file does not stay in the cache.
    // (An empty answer has nothing to play either.)
    if (result.failure == EFetchFailure::TooLarge || result.failure == EFetchFailure::NotMedia ||
        (result.complete && result.written == 0))
        RemovePart();
    // endedRuns is incremented last, under the same lock as the other fields, so a reader that
    // sees the new count also sees the final figures.
    ++m_state.endedRuns;
}
