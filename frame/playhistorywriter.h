// Writes the play history's records on the frame's file worker, since the
// store's commit waits for the disk. A record whose job the worker's stop
// dropped (the window closed while it was queued) is written by
// WriteLeftOver once the worker has stopped, so no opening goes unrecorded.
#pragma once

#include <memory>

#include "platform/cstring.h"

class CFrameWorker;

class CPlayHistoryWriter {
public:
    explicit CPlayHistoryWriter(CFrameWorker& worker);

    // Records `path` under its file name `name` in `table` of the store at
    // `dbPath`; a failure is told in the caption bar. Call on the frame's thread.
    void Write(const CString& dbPath, const CString& table, const CString& name, const CString& path);
    // Writes, here and now, the records whose jobs did not run, untold if
    // they fail. Call after the worker has stopped, as the window closes.
    void WriteLeftOver();

private:
    struct SPending;
    CFrameWorker& m_worker;
    const std::shared_ptr<SPending> m_pPending;
};
