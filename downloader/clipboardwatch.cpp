#include "downloader/clipboardwatch.h"

#include <chrono>
#include <cstdio>

#include "downloader/clipboardreader.h"
#include "downloader/talkdownloads.h"

namespace {

using namespace std::chrono_literals;

constexpr auto kReadEvery = 1000ms;
// An owner that takes longer than this is asked again next time.
constexpr auto kReadTimeout = 500ms;

} // namespace

CClipboardWatch::CClipboardWatch(OpenReader openReader, OnAddresses onAddresses, TakeHandOver takeHandOver)
    : m_openReader(std::move(openReader)), m_onAddresses(std::move(onAddresses)),
      m_takeHandOver(std::move(takeHandOver)), m_thread([this] { Watch(); })
{
}

void CClipboardWatch::Stop()
{
    {
        const std::lock_guard<std::mutex> lock(m_lock);
        m_stop = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

void CClipboardWatch::Watch()
{
    // The display connection belongs to this thread alone.
    const std::unique_ptr<CClipboardReader> reader = m_openReader();
    if (!reader) {
        std::fprintf(stderr, "HalvikSoftDownloader: no display: the clipboard is not watched\n");
        return;
    }
    // The text read last time: a text is handled when the clipboard changes
    // to it, so the same talks chosen again later (after other text) are
    // handled again, and the files already fetched are skipped then. The
    // first text read was there before the watch began: only a hand-over
    // makes it a request.
    std::optional<std::string> lastRead;
    std::unique_lock<std::mutex> lock(m_lock);
    while (!m_stop && reader->Usable()) {
        lock.unlock();
        const std::optional<std::string> text = reader->ReadText(kReadTimeout);
        if (text && text != lastRead) {
            const bool first = !lastRead;
            lastRead = *text;
            const bool handedOver = m_takeHandOver && m_takeHandOver(*text);
            const std::vector<std::string> addresses = TalkAddresses(*text);
            if (!addresses.empty() && (handedOver || !first))
                m_onAddresses(addresses);
        }
        lock.lock();
        m_wake.wait_for(lock, kReadEvery, [this] { return m_stop; });
    }
}
