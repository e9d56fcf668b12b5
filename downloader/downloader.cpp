#include "downloader/downloader.h"

#include <unistd.h>

#include <cstdio>

#include <algorithm>

#include "downloader/address.h"
#include "core/mediasignature.h"
#include "core/playerpresence.h"
#include "downloader/talkdownloads.h"
#include "downloader/transferlimits.h"
#include "downloader/updatedownload.h"
#include "platform/codepage.h"
#include "platform/file.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr auto kProgressEvery = 1000ms;
// An ended task's last state is written twice at once, then again each
// second for a while: the program reads a file only once a newer one is
// there, so a lone last file would go unread, and a second one at once lets
// it tell the learner of a failed address without waiting a second more.
constexpr int kEndRepeats = 10;
// The first bytes of a transfer tell the program whether the file can be
// media at all: they are reported, twice, as soon as they are there rather
// than at the next second, so junk is told before more of it comes.
constexpr int64_t kHeadBytes = static_cast<int64_t>(kMediaSignatureBytes);
// How often the program's windows are looked for.
constexpr auto kPresenceLookEvery = 250ms;
// The speed is the bytes of this last stretch of time.
constexpr auto kSpeedWindow = 5s;

void Log(const char* text) { std::fprintf(stderr, "HalvikSoftDownloader: %s\n", text); }

} // namespace

CDownloader::CDownloader(const SDownloaderPaths& paths)
    : m_paths(paths), m_progressFiles(paths), m_talkReports(paths.talkReportFolder, paths.talkReportTemp)
{
    m_talkRules.limits.connectTimeoutMs = kConnectTimeoutMs;
    m_talkRules.limits.stallSeconds = kStallSeconds;
}

void CDownloader::Perform(const SCommand& command)
{
    switch (command.kind) {
    case ECommand::None:
        break;
    case ECommand::DlAndPlay:
        StartDlAndPlay(command);
        break;
    case ECommand::StopAll:
        StopAll();
        break;
    case ECommand::StopDlAndPlay:
        if (m_dlAndPlay)
            AbandonDlAndPlay("the program refused the download-and-play file: the task ends");
        break;
    case ECommand::Restart:
        if (!m_dlAndPlay) {
            Log("restart: no download-and-play task");
            break;
        }
        m_dlAndPlay->Stop();
        m_dlAndPlay->Start();
        break;
    case ECommand::DeleteTasks:
        m_talks.CancelAll();
        m_talkReports.DropWaiting(kTalkCancelledCause);
        m_update.CancelAll();
        break;
    case ECommand::Show:
        Log("show: this downloader has no window");
        break;
    case ECommand::Update: {
        // A second command (a check again, another window) finds the same
        // update: it is fetched once.
        if (!m_update.Idle()) {
            Log("update: the update download is under way");
            break;
        }
        const SDownloaderPaths paths = m_paths;
        m_programClosed = false;
        m_update.Add([this, paths](const std::atomic<bool>& cancel) { DownloadUpdate(paths, cancel, &m_programClosed); });
        break;
    }
    case ECommand::Malformed:
        // Reported as a refused address, so the program stops waiting.
        Log("a download-and-play command without its address, folder and name");
        StartDlAndPlay(command);
        break;
    case ECommand::Unknown:
        Log("an unknown command");
        break;
    }
}

void CDownloader::StartDlAndPlay(const SCommand& command)
{
    const std::string url = TransferAddress(AnsiToUtf8Bytes(command.address.view()));
    // A refused address still becomes a task, one that has ended without a
    // byte: its report tells the program at once, which would otherwise
    // wait for a download that never comes.
    if (url.empty())
        Log("download-and-play: the address is refused");
    // The task it replaces will never be finished: its part would stay in
    // the cache folder, where it passes for media that cannot play.
    if (m_dlAndPlay) {
        m_dlAndPlay->Abandon();
        m_dlAndPlay.reset();
    }
    // What the files not read yet tell is over; the program reads the new
    // task's files only, so an old task's end is never taken for this one's.
    m_progressFiles.RemoveAll();
    const int slash = command.target.ReverseFind('/');
    if (slash > 0)
        CreateFolders(command.target.Left(slash));
    // The program tells a new task from the one playing by this tag, also
    // after the downloader was started again.
    CString tag;
    tag.Format("%lld-%d-%d",
               static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                          std::chrono::system_clock::now().time_since_epoch())
                                          .count()),
               static_cast<int>(::getpid()), ++m_taskCount);
    SFetchLimits limits;
    limits.connectTimeoutMs = kConnectTimeoutMs;
    limits.stallSeconds = kStallSeconds;
    limits.maxBytes = kMaxDlAndPlayBytes;
    limits.checkMedia = true;
    m_dlAndPlay = std::make_unique<CDlAndPlayTask>(command.target, url, tag, limits);
    m_dlAndPlayOwners = PresentPlayers(m_paths.playerPresence);
    m_reportedEnds = 0;
    m_lastReport = Clock::now();
    m_lastReportedBytes = 0;
    m_speedSamples.assign(1, {m_lastReport, 0});
    m_dlAndPlay->Start();
}

bool CDownloader::DlAndPlayOrphaned(const std::vector<int64_t>& present) const
{
    if (m_dlAndPlayOwners.empty())
        return m_sawPlayer && present.empty();
    return std::none_of(m_dlAndPlayOwners.begin(), m_dlAndPlayOwners.end(), [&](int64_t owner) {
        return std::find(present.begin(), present.end(), owner) != present.end();
    });
}

void CDownloader::AbandonDlAndPlay(const char* why)
{
    Log(why);
    m_dlAndPlay->Abandon();
    m_dlAndPlay.reset();
    m_dlAndPlayOwners.clear();
    m_progressFiles.RemoveAll();
}

void CDownloader::Tick(Clock::time_point now)
{
    // Taken before the reports are written, so a talk that ends now is
    // reported before the downloader may end.
    const bool transfersIdle = m_talks.Idle() && m_update.Idle();
    m_talkReports.Tick(now);
    if (now - m_lastPresenceLook >= kPresenceLookEvery) {
        m_lastPresenceLook = now;
        m_present = PresentPlayers(m_paths.playerPresence);
        m_sawPlayer = m_sawPlayer || !m_present.empty();
    }
    if (m_dlAndPlay && DlAndPlayOrphaned(m_present))
        AbandonDlAndPlay("the window that asked for the download-and-play has closed: the task ends");
    // An update nobody waits for any more would run on unseen, and its end
    // would be lost: it stops, and reports that it stopped.
    if (m_sawPlayer && m_present.empty() && !m_update.Idle() && !m_programClosed) {
        Log("the program has closed: the update download stops");
        m_programClosed = true;
        m_update.CancelAll();
    }
    m_finished = m_sawPlayer && m_present.empty() && transfersIdle && !m_dlAndPlay;
    if (!m_dlAndPlay)
        return;
    const SDlAndPlayState state = m_dlAndPlay->State();
    if (state.running && m_progressFiles.Unread() >= m_unreadLimit) {
        // Nobody plays the file any more: fetching on would only fill the
        // disk unseen, and a later run would read a stranger's figures.
        AbandonDlAndPlay("the program reads no progress: the download-and-play task ends");
        return;
    }
    const bool headArrived = state.running && m_lastReportedBytes < kHeadBytes && state.written >= kHeadBytes;
    if (headArrived) {
        WriteProgress(now);
        WriteProgress(now, true);
    } else if (state.running ? now - m_lastReport >= kProgressEvery : state.endedRuns != m_reportedEnds) {
        WriteProgress(now);
        if (!state.running)
            WriteProgress(now, true);
    } else if (!state.running && m_endRepeats < kEndRepeats && now - m_lastReport >= kProgressEvery)
        WriteProgress(now, true);
}

void CDownloader::WriteProgress(Clock::time_point now, bool repeat)
{
    const SDlAndPlayState state = m_dlAndPlay->State();
    if (!repeat && !state.running && state.endedRuns == m_reportedEnds)
        return;   // its end has been reported already
    if (repeat)
        ++m_endRepeats;
    else if (!state.running)
        m_endRepeats = 0;
    SProgressFigures figures;
    figures.target = m_dlAndPlay->Target();
    figures.total = state.total;
    figures.written = state.written;
    figures.complete = state.complete;
    figures.active = state.running;
    if (!state.running && !state.complete)
        figures.cause = state.cause;
    m_speedSamples.emplace_back(now, state.written);
    while (m_speedSamples.size() > 1 && now - m_speedSamples[1].first >= kSpeedWindow)
        m_speedSamples.pop_front();
    const auto [since, bytesThen] = m_speedSamples.front();
    const auto span = std::chrono::duration_cast<std::chrono::milliseconds>(now - since).count();
    if (state.running && span > 0 && state.written > bytesThen)
        figures.bytesPerSecond = (state.written - bytesThen) * 1000 / span;
    figures.seconds = std::chrono::duration_cast<std::chrono::seconds>(now - m_dlAndPlay->Created()).count();
    figures.tag = m_dlAndPlay->Tag();
    if (!m_progressFiles.Write(ProgressLines(figures)))
        Log("cannot write a progress file");
    m_lastReport = now;
    m_lastReportedBytes = state.written;
    if (!state.running)
        m_reportedEnds = state.endedRuns;
}

void CDownloader::QueueTalkDownloads(const std::vector<std::string>& addresses)
{
    for (const std::string& address : addresses) {
        const CString folder = m_paths.playlistFolder;
        const CString name = TalkFileName(address);
        if (!name.IsEmpty())
            m_talkReports.Queue(name);
        m_talks.Add([this, address, folder](const std::atomic<bool>& cancel) {
            DownloadTalk(address, folder, m_talkRules, m_talkReports, cancel);
        });
    }
}

void CDownloader::StopAll()
{
    m_talks.CancelAll();
    m_talkReports.DropWaiting(kTalkCancelledCause);
    m_update.CancelAll();
    if (m_dlAndPlay)
        m_dlAndPlay->Stop();
}
