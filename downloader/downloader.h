// The downloader's tasks and what each command does to them:
//  download-and-play  stops the running download-and-play task and starts a
//                     new one (the only task that writes progress files);
//  stop all           ends every task and drops the waiting downloads (the
//                     bytes of the download-and-play file stay);
//  stop download-and-play  ends that task alone and removes its unfinished
//                     file (the program found it is no media);
//  restart            ends the download-and-play transfer and starts it
//                     again from the bytes the file holds;
//  delete tasks       ends the talk downloads (each reported as failed)
//                     and the update, never the download-and-play task;
//  update             queues the update download.
// The talk downloads come from the clipboard watch. The download-and-play
// task belongs to the program windows open when it was asked for (their
// locks, core/playerpresence.h): once they have all closed it ends and its
// unfinished file goes, also when a new window has opened meanwhile. Asked
// for while no window was open, it ends when its progress files go unread
// for a while. Once a window had been open and none is, and no talk or
// update download the learner asked for remains, the downloader's work is
// over (Finished()). The update is fetched for the program that asked for
// it: once a window had been open and none is, an unfinished update stops
// (the program tells how it ended at its next start).
#pragma once

#include <atomic>
#include <chrono>
#include <deque>
#include <utility>
#include <memory>
#include <string>
#include <vector>

#include "downloader/command.h"
#include "downloader/dlandplaytask.h"
#include "downloader/jobqueue.h"
#include "downloader/paths.h"
#include "downloader/progressfile.h"
#include "downloader/talkdownloads.h"
#include "downloader/talkreports.h"

class CDownloader {
public:
    explicit CDownloader(const SDownloaderPaths& paths);
    ~CDownloader() { StopAll(); }
    CDownloader(const CDownloader&) = delete;
    CDownloader& operator=(const CDownloader&) = delete;

    void Perform(const SCommand& command);
    // Called every quarter second: writes a progress file each second while
    // the download-and-play transfer runs, at once when its first bytes
    // have come, and one when it has ended; and the talk downloads' reports.
    void Tick(std::chrono::steady_clock::time_point now);
    // Progress files left unread before the download-and-play task ends
    // (one is written each second).
    size_t m_unreadLimit = 15;
    // Queues talk downloads (any thread).
    void QueueTalkDownloads(const std::vector<std::string>& addresses);
    void StopAll();
    // No program window is open any more and nothing the learner asked for
    // is left to fetch (as of the last Tick).
    bool Finished() const { return m_finished; }

private:
    void StartDlAndPlay(const SCommand& command);
    // repeat: the state just written once more (the program reads a file
    // only once a newer one is there).
    void WriteProgress(std::chrono::steady_clock::time_point now, bool repeat = false);
    // Ends the download-and-play task, its reports and its unfinished file.
    void AbandonDlAndPlay(const char* why);
    // Whether the windows the download-and-play task belongs to have closed.
    bool DlAndPlayOrphaned(const std::vector<int64_t>& present) const;

    SDownloaderPaths m_paths;
    CProgressFiles m_progressFiles;
    std::unique_ptr<CDlAndPlayTask> m_dlAndPlay;
    std::vector<int64_t> m_dlAndPlayOwners;   // windows open when it was asked for
    bool m_sawPlayer = false;   // a program window has been open since the start
    bool m_finished = false;
    std::chrono::steady_clock::time_point m_lastPresenceLook;
    std::vector<int64_t> m_present;   // the windows open at the last look
    int m_reportedEnds = 0;   // transfer ends of m_dlAndPlay already reported
    int m_endRepeats = 0;     // times the last end was written again
    std::chrono::steady_clock::time_point m_lastReport;
    int64_t m_lastReportedBytes = 0;
    // Bytes in the file a few seconds back: the speed is an average over
    // them, so a slow server's bursts do not show as 0 and 7 KB/s by turns.
    std::deque<std::pair<std::chrono::steady_clock::time_point, int64_t>> m_speedSamples;
    int m_taskCount = 0;
    // Before the queue: its jobs report here until the queue has ended them.
    CTalkReports m_talkReports;
    STalkFetchRules m_talkRules;
    CJobQueue m_talks;
    // Set before the update is cancelled because the program closed; read by
    // the update's job, so declared before its queue.
    std::atomic<bool> m_programClosed {false};
    CJobQueue m_update;
};
