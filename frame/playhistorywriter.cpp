#include "frame/playhistorywriter.h"

#include <deque>
#include <mutex>

#include "core/quenlow.h"
#include "ui/frameworker.h"

// Records in the order written; a job writes the oldest and then drops it,
// so whatever is left once the worker has stopped was never written.
struct CPlayHistoryWriter::SPending {
    std::mutex lock;
    std::deque<CQuenlowApp::SPlayHistoryPut> puts;
};

CPlayHistoryWriter::CPlayHistoryWriter(CFrameWorker& worker)
    : m_worker(worker), m_pPending(std::make_shared<SPending>())
{
}

void CPlayHistoryWriter::Write(const CString& dbPath, const CString& table, const CString& name,
                               const CString& path)
{
    {
        const std::lock_guard<std::mutex> guard(m_pPending->lock);
        m_pPending->puts.push_back({dbPath, table, name, path});
    }
    const bool posted = m_worker.Post([pending = m_pPending](const std::atomic<bool>&) -> CFrameWorker::Completion {
        CQuenlowApp::SPlayHistoryPut put;
        {
            const std::lock_guard<std::mutex> guard(pending->lock);
            if (pending->puts.empty())
                return {};
            put = pending->puts.front();
        }
        const int result = CQuenlowApp::PutPlayHistory(put);
        {
            const std::lock_guard<std::mutex> guard(pending->lock);
            pending->puts.pop_front();
        }
        return [result] { theApp.NotePlayHistoryPut(result); };
    });
    if (!posted)
        WriteLeftOver();
}

void CPlayHistoryWriter::WriteLeftOver()
{
    std::deque<CQuenlowApp::SPlayHistoryPut> left;
    {
        const std::lock_guard<std::mutex> guard(m_pPending->lock);
        left.swap(m_pPending->puts);
    }
    // Only after the window's close: a failure has nowhere to be told.
    for (const CQuenlowApp::SPlayHistoryPut& put : left)
        CQuenlowApp::PutPlayHistory(put);
}
