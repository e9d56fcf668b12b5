#include "online/updatedlg.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include <wx/frame.h>  // wxFRAME_NO_TASKBAR, which every top-level window takes
#include <wx/panel.h>
#include <wx/sizer.h>

#include "online/core/onlinesubtitle.h"
#include "online/core/subtitlefailure.h"
#include "online/core/subtitlestore.h"
#include "platform/file.h"
#include "core/quenlow.h"
#include "core/updatecheck.h"

namespace {

// What a worker reports: the progress of a download, or its end.
struct SJobReport {
    int jobId = 0;
    int64_t bytes = 0;
    int64_t total = -1;
    bool finished = false;
    ESubtitleJobEnd end = ESubtitleJobEnd::Running;   // Fetched: downloaded whole and unpacked
    bool fromStore = false;                           // the lesson came from the subtitle store
    bool storeDamaged = false;                        // the store's package gave none, no host to ask
    // Why a Failed job got no package (failure and status) or no lesson
    // from the package it got (unpack).
    EHttpFailure failure = EHttpFailure::None;
    long status = 0;
    EUnpackResult unpack = EUnpackResult::Unpacked;
};

wxDEFINE_EVENT(EVT_DOWNLOADPROGRESS, wxThreadEvent);
wxDEFINE_EVENT(EVT_UPDATENOTICE, wxThreadEvent);

// A subtitle package is a small zip archive.
constexpr int64_t kMaxPackageBytes = 16 << 20;
// Reports start once more than this many bytes have arrived.
constexpr int64_t kFirstReportBytes = 100;

// "tmpjpg.jpg" -> "tmpjpg-7.jpg": each job writes a package of its own.
CString JobPath(const CString& path, int jobId)
{
    const int slash = path.ReverseFind('/');
    const int dot = path.ReverseFind('.');
    CString suffix;
    suffix.Format("-%d", jobId);
    return dot > slash + 1 ? path.Left(dot) + suffix + path.Mid(dot) : path + suffix;
}

} // namespace

// Workers post through the sink; the dialog cuts it before it goes, so no
// report reaches a destroyed window.
struct CUpdateDlg::SProgressSink {
    std::mutex lock;
    wxEvtHandler* target = nullptr;

    void Post(wxEventType type, const SJobReport& report)
    {
        const std::lock_guard<std::mutex> guard(lock);
        if (target == nullptr)
            return;
        auto* event = new wxThreadEvent(type);
        event->SetPayload(report);
        wxQueueEvent(target, event);
    }
};

CUpdateDlg::CUpdateDlg() : m_sink(std::make_shared<SProgressSink>()), m_unpackTimer(this, kTimerUnpack)
{
    m_checkOptions.connectTimeoutMs = 5000;
    m_checkOptions.totalTimeoutMs = 10000;
    m_downloadOptions.connectTimeoutMs = 5000;
    m_downloadOptions.totalTimeoutMs = 120000;
    m_downloadOptions.stallSeconds = 15;
    m_checkOptions.cancel = &m_stopping;
    m_downloadOptions.cancel = &m_stopping;
    Bind(EVT_DOWNLOADPROGRESS, &CUpdateDlg::OnDownloadProgress, this);
    Bind(EVT_UPDATENOTICE, [](wxThreadEvent&) { theApp.SetMessage(kMessageInfo, kAutoUpdateNotice, 5); });
    Bind(wxEVT_TIMER, &CUpdateDlg::OnUnpackTimer, this, kTimerUnpack);
}

CUpdateDlg::~CUpdateDlg()
{
    {
        const std::lock_guard<std::mutex> guard(m_sink->lock);
        m_sink->target = nullptr;
    }
    // Requests under way end within about a second.
    m_stopping = true;
    m_unpackTimer.Stop();
    for (auto& [id, running] : m_running) {
        if (running.worker.joinable())
            running.worker.join();
        DeleteFile(running.job.packagePath);
        DeleteFile(running.job.lessonPath);
    }
    if (m_checkThread.joinable())
        m_checkThread.join();
}

bool CUpdateDlg::Create(wxWindow* parent)
{
    if (!wxDialog::Create(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                          wxCAPTION | wxSYSTEM_MENU | wxFRAME_NO_TASKBAR))
        return false;
    m_panelForm = new wxPanel(this, wxID_ANY);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_panelForm, 1, wxEXPAND);
    SetSizer(sizer);
    Hide();
    m_sink->target = this;
    return true;
}

int CUpdateDlg::StartUpdateCheck(const CString& /*address*/, const CString& /*localPath*/)
{
    // Once a run, and only with something to ask and someone to ask.
    if (m_checkThread.joinable() || theApp.m_strProductId.IsEmpty() || theApp.m_strUpdateServerHost.IsEmpty())
        return 1;
    SUpdateCheckRequest request = MakeUpdateCheckRequest();
    request.serverHost = theApp.m_strUpdateServerHost;
    request.cancel = &m_stopping;
    m_checkThread = std::thread([this, request, sink = m_sink] {
        const EAutoUpdateResult result = AutomaticUpdateVerdict(CheckForUpdate(request));
        if (result == EAutoUpdateResult::NewVersion)
            sink->Post(EVT_UPDATENOTICE, SJobReport());
        m_nUpdateCheckResult = static_cast<int>(result);
    });
    return 1;
}

int CUpdateDlg::StartSubtitleDownload()
{
    return StartSubtitleDownload(theApp.m_strSubtitleUrl, theApp.m_strMediaSha1, theApp.m_strPlayFilePath, false);
}

int CUpdateDlg::StartSubtitleDownload(const CString& url, const CString& digest, const CString& mediaPath, bool batch)
{
    return StartJob(url, digest, mediaPath, batch, false);
}

int CUpdateDlg::StartSubtitleLookup(bool askHost)
{
    return StartJob(askHost ? theApp.m_strSubtitleUrl : CString(), theApp.m_strMediaSha1, theApp.m_strPlayFilePath,
                    false, true);
}

int CUpdateDlg::StartJob(const CString& url, const CString& digest, const CString& mediaPath, bool batch,
                         bool storeFirst)
{
    SSubtitleJob job;
    job.id = m_nextJobId++;
    job.url = url;
    job.packagePath = JobPath(theApp.m_strTmpJpgPath, job.id);
    job.lessonPath = JobPath(theApp.m_strTmpScriptPath, job.id);
    job.digest = digest;
    job.mediaPath = mediaPath;
    job.batch = batch;
    job.storeFirst = storeFirst;
    job.subtitleDir = theApp.m_strSubtitleDir;
    job.storePath = theApp.m_strSubtitleStorePath;
    if (m_stopping) {
        m_jobEnds[job.id] = ESubtitleJobEnd::Failed;
        return job.id;
    }
    m_jobEnds[job.id] = ESubtitleJobEnd::Running;
    SRunningJob& running = m_running[job.id];
    running.job = job;
    running.worker = std::thread(&CUpdateDlg::RunJob, job, m_checkOptions, m_downloadOptions, m_sink);
    return job.id;
}

ESubtitleJobEnd CUpdateDlg::JobEnd(int jobId) const
{
    const auto found = m_jobEnds.find(jobId);
    return found != m_jobEnds.end() ? found->second : ESubtitleJobEnd::Failed;
}

void CUpdateDlg::RunJob(SSubtitleJob job, SHttpOptions check, SHttpOptions download,
                        std::shared_ptr<SProgressSink> sink)
{
    SJobReport report;
    report.jobId = job.id;
    report.finished = true;
    if (job.storeFirst) {
        // A package stored earlier that no longer gives a lesson is removed
        // from the store on the way, and the host is asked again.
        const ELibraryLoad stored =
            LoadSubtitleFromLibrary(job.subtitleDir, job.digest, job.packagePath, job.lessonPath, job.storePath);
        if (stored == ELibraryLoad::Loaded || job.url.IsEmpty()) {
            report.fromStore = stored == ELibraryLoad::Loaded;
            report.end = report.fromStore                   ? ESubtitleJobEnd::Fetched
                         : stored == ELibraryLoad::Damaged ? ESubtitleJobEnd::Failed
                                                           : ESubtitleJobEnd::Missing;
            report.storeDamaged = stored == ELibraryLoad::Damaged;
            sink->Post(EVT_DOWNLOADPROGRESS, report);
            return;
        }
    }
    const std::string url = job.url.str();
    const SRemoteAnswer answer = CheckRemotePackage(url, check);
    switch (answer.kind) {
    case ERemotePackage::Missing:
        report.end = ESubtitleJobEnd::Missing;
        sink->Post(EVT_DOWNLOADPROGRESS, report);
        return;
    case ERemotePackage::HostFailed:
    case ERemotePackage::NoAnswer:
        report.end = ESubtitleJobEnd::Failed;
        report.failure = answer.kind == ERemotePackage::HostFailed ? EHttpFailure::Status : answer.failure;
        report.status = answer.status;
        sink->Post(EVT_DOWNLOADPROGRESS, report);
        return;
    case ERemotePackage::Available:
        break;
    }
    const SHttpDownload result = DownloadToFile(
        url, job.packagePath, download,
        [&](int64_t bytes, int64_t total) {
            if (bytes > kFirstReportBytes)
                sink->Post(EVT_DOWNLOADPROGRESS, SJobReport {job.id, bytes, total, false, ESubtitleJobEnd::Running});
        },
        kMaxPackageBytes);
    report.bytes = result.bytes;
    report.total = result.total;
    report.end = result.ok ? ESubtitleJobEnd::Fetched : ESubtitleJobEnd::Failed;
    report.failure = result.failure;
    report.status = result.status;
    // Unpacked here, never on the interface thread: a hostile package may
    // take the zip layer's whole inflate budget.
    if (result.ok) {
        report.unpack = UnpackLessonPackage(job.packagePath, job.lessonPath);
        if (report.unpack != EUnpackResult::Unpacked)
            report.end = ESubtitleJobEnd::Failed;
    }
    sink->Post(EVT_DOWNLOADPROGRESS, report);
}

void CUpdateDlg::OnDownloadProgress(wxThreadEvent& event)
{
    const SJobReport report = event.GetPayload<SJobReport>();
    const auto found = m_running.find(report.jobId);
    if (found == m_running.end() || !report.finished)
        return;
    // The worker posted its end as its last act.
    if (found->second.worker.joinable())
        found->second.worker.join();
    const CString& url = found->second.job.url;
    if (report.end == ESubtitleJobEnd::Fetched && report.fromStore) {
        AdoptFetchedLesson(report.jobId, false);
    } else if (report.end == ESubtitleJobEnd::Fetched) {
        found->second.adoptAt = std::chrono::steady_clock::now() + std::chrono::seconds(1);
        StartUnpackTimer();
    } else if (report.end == ESubtitleJobEnd::Missing) {
        EndJob(report.jobId, ESubtitleJobEnd::Missing, kNoLessonMessage, 3);
    } else if (report.storeDamaged) {
        EndJob(report.jobId, ESubtitleJobEnd::Failed, "字幕库文件已经破损！", 10);
    } else if (report.unpack != EUnpackResult::Unpacked) {
        EndJob(report.jobId, ESubtitleJobEnd::Failed, RefusedPackageMessage(url, report.unpack), 5);
    } else {
        // A transfer ended by the program's own close says nothing.
        const bool closing = report.failure == EHttpFailure::Cancelled;
        EndJob(report.jobId, ESubtitleJobEnd::Failed,
               closing ? CString() : SubtitleTransferFailureMessage(url, report.failure, report.status), 5);
    }
}

void CUpdateDlg::StartUnpackTimer()
{
    std::optional<SteadyTime> next;
    for (const auto& [id, running] : m_running) {
        if (running.adoptAt && (!next || *running.adoptAt < *next))
            next = running.adoptAt;
    }
    if (!next)
        return;
    const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(*next - std::chrono::steady_clock::now());
    m_unpackTimer.StartOnce(static_cast<int>(std::max<int64_t>(wait.count(), 1)));
}

void CUpdateDlg::OnUnpackTimer(wxTimerEvent&)
{
    const SteadyTime now = std::chrono::steady_clock::now();
    std::vector<int> due;
    for (const auto& [id, running] : m_running) {
        if (running.adoptAt && *running.adoptAt <= now)
            due.push_back(id);
    }
    for (int id : due)
        AdoptFetchedLesson(id, true);
    StartUnpackTimer();
}

void CUpdateDlg::AdoptFetchedLesson(int jobId, bool keepPackage)
{
    const SSubtitleJob job = m_running.at(jobId).job;
    // Only the media still waiting for its lesson takes the staging lesson;
    // another job's package is checked in a lesson file of its own, so the
    // lesson on screen is never replaced under the learner.
    // The worker has unpacked the lesson into the job's own file; only a
    // package that gave a lesson is kept in the store.
    const bool current = !job.batch && job.mediaPath == theApp.m_strPlayFilePath;
    if (current && !MoveFile(job.lessonPath, theApp.m_strTmpScriptPath)) {
        EndJob(jobId, ESubtitleJobEnd::Failed, SubtitleTransferFailureMessage(job.url, EHttpFailure::LocalWrite, 0),
               5);
        return;
    }
    if (keepPackage)
        StoreSubtitlePackage(theApp.m_strSubtitleStorePath, job.digest, job.packagePath);
    if (current) {
        theApp.m_strScriptPath = theApp.m_strTmpScriptPath;
        theApp.m_strSubtitleFetched = "true";
    }
    EndJob(jobId, ESubtitleJobEnd::Fetched, CString(), 0);
}

void CUpdateDlg::EndJob(int jobId, ESubtitleJobEnd end, const CString& message, int seconds)
{
    const auto found = m_running.find(jobId);
    if (found == m_running.end())
        return;
    const SSubtitleJob job = found->second.job;
    if (found->second.worker.joinable())
        found->second.worker.join();
    m_running.erase(found);
    m_jobEnds[job.id] = end;
    DeleteFile(job.packagePath);
    DeleteFile(job.lessonPath);
    // A media still waiting for this lesson (it plays with the blank one
    // meanwhile) keeps the blank lesson, and the learner is told why.
    const bool waiting = theApp.m_strScriptPath == theApp.m_strBlankScriptPath || !FileExists(theApp.m_strScriptPath);
    if (end == ESubtitleJobEnd::Fetched || job.batch || job.mediaPath != theApp.m_strPlayFilePath || !waiting)
        return;
    UseBlankLesson(theApp, CString());
    if (message.IsEmpty())
        return;
    if (tellNoLesson)
        tellNoLesson(message, seconds);
    else
        theApp.SetMessage(kMessageError, message, seconds);
}
