#include "downloader/resumerule.h"

#include <algorithm>
#include <thread>

namespace {

constexpr auto kCancelPoll = std::chrono::milliseconds(100);

// Waits; false when the download was cancelled meanwhile.
bool PauseUnlessCancelled(std::chrono::milliseconds pause, const std::atomic<bool>& cancel)
{
    const auto end = std::chrono::steady_clock::now() + pause;
    while (!cancel && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(
            std::min<std::chrono::steady_clock::duration>(kCancelPoll, end - std::chrono::steady_clock::now()));
    return !cancel;
}

} // namespace

bool CResumeTries::Again(const SFetchResult& result, int64_t offset, const std::atomic<bool>& cancel)
{
    // 416 is no refusal: a range past the end of what the server has.
    const bool errorAnswer = result.status >= 400 && result.status != 416;
    // A server that never answered the first try would only be waited for
    // again, as long each time.
    // Nor is a server that refused the first connection, or a name that
    // is not known, asked again: the learner is told at once.
    const bool neverReached = result.failure == EFetchFailure::NoAnswer || result.failure == EFetchFailure::Refused ||
                              result.failure == EFetchFailure::NoHost;
    if (neverReached && m_retries == 0 && offset == 0)
        return false;
    // Answers that another try would only repeat.
    switch (result.failure) {
    case EFetchFailure::Redirects:
    case EFetchFailure::RedirectRefused:
    case EFetchFailure::TooLarge:
    case EFetchFailure::NotMedia:
    case EFetchFailure::WebPage:
        return false;
    default:
        break;
    }
    m_triesWithoutBytes = result.written > offset ? 0 : m_triesWithoutBytes + 1;
    if (cancel || errorAnswer || m_triesWithoutBytes > m_rule.retries || !PauseUnlessCancelled(m_rule.pause, cancel))
        return false;
    ++m_retries;
    return true;
}
