// The main player's transport commands and the opening of a lesson with its
// media: the lesson is chosen, loaded into the lesson view a second later
// (kTimerLessonOpen), the media opened and played, and once playback has
// begun (kTimerPlaybackBegun) the subtitle files for the video are written
// (kTimerAssFiles) and one of them is given to the player
// (kTimerSubtitleToPlayer).

#include <algorithm>
#include <utility>

#include <wx/app.h>
#include <wx/sizer.h>
#include <wx/stc/stc.h>

#include "catalogue/playlistpane.h"
#include "lesson/core/assfilewriter.h"
#include "lesson/core/lessonloader.h"
#include "online/core/onlinesubtitle.h"
#include "online/updatedlg.h"
#include "lesson/doublelangformview.h"
#include "lesson/quenlowview.h"
#include "lesson/speechformview.h"
#include "core/productsettings.h"
#include "platform/file.h"
#include "platform/pathname.h"
#include "playback/playerdlg.h"
#include "playback/playerpane.h"
#include "playback/purewmpdialog.h"
#include "playback/vlcplayer.h"
#include "frame/mainfrm.h"
#include "frame/mainribbon.h"
#include "ui/playercommand.h"
#include "core/mediatime.h"
#include "core/playbackclock.h"
#include "core/playorder.h"
#include "core/desktopopen.h"
#include "core/quenlow.h"
#include "core/quenlowdoc.h"
#include "frame/ribbonstatusbar.h"
#include "vocabulary/detailwordpane.h"

namespace {

// kTimerPlaybackBegun gives up after this many 200 ms ticks (30 s): a file
// that never starts must not keep later play requests refused.
constexpr int kPlaybackWaitTicks = 150;
// kTimerLessonOpen falls back to the blank lesson after this many ticks.
constexpr int kLessonWaitTicks = 10;
// The play state while the engine opens the media, and how often the time
// display looks whether it has started.
constexpr const char* kOpeningStateText = "正在打开...";
constexpr int kOpeningStatusInterval = 250;
// While playing, the time display looks at the player at least this often,
// so that after a seek (the arrow keys, point-read, the seek bar) the time
// shown agrees with the highlighted sentence and its counter at once.
constexpr int kTimeFollowInterval = 100;

// A subtitle file or lesson database that could not be used still opens as an
// empty lesson with its media; the caption bar tells the learner why the text
// is missing.
void ReportLessonLoad(ELessonLoadResult result, const CString& path)
{
    // The lesson of a subtitle package sits in a staging file of the
    // program's own: the learner is told whose lesson it is, not where.
    const CString shown = path == theApp.m_strTmpScriptPath ? "字幕库中" + theApp.m_strMediaName + "的课文" : path;
    if (result == ELessonLoadResult::Refused)
        theApp.ShowMessage("无法读取课文文件：" + shown, "error", 5000);
    else if (result == ELessonLoadResult::Unreadable)
        theApp.ShowMessage("无法读取字幕文件：" + shown, "error", 5000);
    else if (result == ELessonLoadResult::TooLarge)
        theApp.ShowMessage(SubtitleTooLargeMessage(shown), "error", 5000);
    else if (result == ELessonLoadResult::NoSentences)
        theApp.ShowMessage("字幕文件中没有可用的字幕：" + shown, "warning", 5000);
}

// Opens the learner's media and starts it. Returns whether playback was
// started; the caller tells a refusal.
bool OpenAndPlay(CVlcPlayer& player, const CString& mediaPath)
{
    return player.OpenFile(ToFsPath(mediaPath).c_str()) && player.Play();
}

// Opens the media and plays it from `ms`. The time goes with the opening: a
// seek right after it is lost when the engine is not yet playing (seen with
// a file still being downloaded, which then started over from 00:00).
bool OpenAndPlayFrom(CVlcPlayer& player, const CString& mediaPath, int64_t ms)
{
    return player.OpenFile(ToFsPath(mediaPath).c_str()) && player.PlayFrom(ms);
}

void ScrollTextToTop(CQuenlowView& view)
{
    if (!view.m_richText)
        return;
    view.m_richText->ScrollToLine(0);
    view.m_richText->SetSelection(0, 0);
}

} // namespace

CString CMainFrame::ToUtf8(const CString& text) const { return theApp.AnsiToUtf8(text); }

CString CMainFrame::FormatPlayTime(int64_t ms)
{
    const int64_t minutes = ms / 60000;
    const int64_t seconds = ms / 1000 - minutes * 60;
    CString text;
    text.Format("%s%d:%s%d", minutes < 10 ? "0" : "", static_cast<int>(minutes), seconds < 10 ? "0" : "",
                static_cast<int>(seconds));
    return text;
}

void CMainFrame::SetPlayStateText(const CString& text)
{
    if (CStatusBarPane* pane = m_wndStatusBar->FindElement(kStatusPlayStateElement)) {
        pane->SetText(text);
        pane->Redraw();
    }
    theApp.m_strPlayStateText = text;
}

bool CMainFrame::MediaHasStarted(CVlcPlayer& player)
{
    // A stream or a file still arriving may never give a length: their
    // waits are the download watches'.
    if (m_downloadProgress.m_bAwaitingTask || !theApp.m_strPlayingNetFile.IsEmpty() ||
        !IsRegularFile(theApp.m_strMediaPath))
        return true;
    if (player.GetLength() <= 0)
        return false;
    return theApp.GetMediaKind(theApp.m_strMediaPath) != CQuenlowApp::kMediaVideo || player.HasVideoOutput() ||
           player.GetTime() > 0;
}

CString CMainFrame::PlayingStateText()
{
    CVlcPlayer* player = GetMainPlayer();
    return player && !MediaHasStarted(*player) ? kOpeningStateText : "播放中";
}

bool CMainFrame::ShowMediaOpening(CVlcPlayer& player)
{
    if (MediaHasStarted(player)) {
        if (theApp.m_strPlayStateText == kOpeningStateText)
            SetPlayStateText("播放中");
        return false;
    }
    SetPlayStateText(kOpeningStateText);
    theApp.m_nPlayProgress = 0;
    m_pProgressSlider->SetPos(0);
    m_pProgressSlider->Refresh();
    theApp.m_strTimeText = "00:00/00:00";
    ShowStatusText(kStatusTimeElement, theApp.m_strTimeText);
    return true;
}

void CMainFrame::SetPlayState(const char* state)
{
    theApp.m_strPlayState = state;
    if (theApp.m_strPlayState != "OnPlay")
        return;
    if (auto* view = dynamic_cast<CQuenlowView*>(FindView(kViewLesson)))
        view->ResumeFollowing();
}

bool CMainFrame::SendDownloaderCommand(const CString& command) { return m_downloaderExchange.SendCommand(command); }

bool CMainFrame::PlaybackStartPending() const
{
    return IsTimerRunning(kTimerLessonOpen) || IsTimerRunning(kTimerPlaybackBegun);
}

// ---- Transport -----------------------------------------------------------------

void CMainFrame::OnPlay()
{
    // Played again away from 主页: there is nothing to resume on return.
    m_bLessonPlayingWhenLeft = false;
    RestartTimeDisplay();
    CVlcPlayer* player = GetMainPlayer();
    // Speech practice leaves a short sound of its own in the lesson's player
    // when it ends; a view shown without reopening the lesson's media would
    // then play that sound under the lesson's name. The lesson's media is
    // opened again and plays on from where it was left.
    if (player && !theApp.m_strMediaPath.IsEmpty() &&
        player->OpenedMedia() != theApp.AnsiToUtf8(theApp.m_strMediaPath).str()) {
        PlayFromResumeTime();
        return;
    }
    if (player && !player->Play()) {
        // With no media at all there is nothing to stop.
        if (!theApp.m_strMediaPath.IsEmpty()) {
            ReportUnplayable();
            return;
        }
        theApp.ShowMessage("无法播放媒体：", "error", 5000);
    }
    SetPlayState("OnPlay");
    theApp.m_strPlaybackStarted = "true";
    SetPlayStateText(PlayingStateText());
    WatchPlaybackStart();
}

void CMainFrame::RestartTimeDisplay()
{
    KillTimer(kTimerTimeDisplay);
    SetTimer(kTimerTimeDisplay, kTimeFollowInterval);
}

void CMainFrame::WatchPlaybackStart() { m_playbackWatch.Start(CPlaybackClock::SteadyMilliseconds()); }

void CMainFrame::ReportUnplayable()
{
    // The engine's refusal is the cause the learner needs; a missing lesson
    // of what never played is not.
    m_strHeldNoLessonNotice.Empty();
    KillTimer(kTimerPlaybackBegun);
    OnStop();
    if (m_wndPlayerPane && m_wndPlayerPane->m_dlgPlayer && m_wndPlayerPane->m_dlgPlayer->m_staticVideo)
        m_wndPlayerPane->m_dlgPlayer->m_staticVideo->Refresh();
    theApp.ShowMessage(m_downloadProgress.UnplayableMessage(theApp.m_strMediaPath), "error", 5000,
                       theApp.m_strPlayingNetFile.IsEmpty() ? kNoticeIndependent : kNoticeNetDownload);
    m_downloadProgress.DiscardRefusedDownload(theApp.m_strMediaPath);
}

bool CMainFrame::CheckPlayback(CVlcPlayer& player)
{
    // A file still arriving has the download watches: its end or an error
    // may only mean that more is to come.
    if (m_downloadProgress.m_bAwaitingTask || !theApp.m_strPlayingNetFile.IsEmpty())
        return false;
    const int64_t now = CPlaybackClock::SteadyMilliseconds();
    switch (m_playbackWatch.Check(player.GetState(), player.GetTime(), player.GetLength(), now)) {
    case CPlaybackWatch::EAction::Keep:
        return false;
    case CPlaybackWatch::EAction::Reopen:
        PlayFromResumeTime();
        if (m_playbackWatch.IsWatching()) {   // not refused at once
            m_playbackWatch.Reopened(now);
            SetTimer(kTimerTimeDisplay, 1000);
        }
        return true;
    case CPlaybackWatch::EAction::GiveUp:
        ReportUnplayable();
        return true;
    }
    return false;
}

void CMainFrame::OnPause()
{
    if (CVlcPlayer* player = GetMainPlayer()) {
        theApp.m_nResumeTime = static_cast<int>(player->GetTime());
        // The engine's own pause toggles; asking for "paused" never resumes a
        // player that is already paused.
        const int state = player->GetState();
        if (state == CVlcPlayer::kStatePlaying || state == CVlcPlayer::kStateBuffering)
            player->PauseIfPlaying();
    }
    SetPlayState("OnPause");
    SetPlayStateText("暂停");
}

void CMainFrame::OnStop()
{
    KillTimer(kTimerTimeDisplay);
    m_playbackWatch.Stop();
    SetPlayState("OnStop");
    if (CVlcPlayer* player = GetMainPlayer())
        player->Stop();
    SetPlayStateText("停止");
    if (CStatusBarPane* pane = m_wndStatusBar->FindElement(kStatusTimeElement)) {
        pane->SetText("00:00/00:00");
        pane->Redraw();
    }
}

void CMainFrame::ClearPlayPosition()
{
    // The counter says 第0句/共0句 from now on: no sentence of the lesson
    // before stays highlighted either.
    if (auto* view = dynamic_cast<CQuenlowView*>(FindView(kViewLesson)))
        view->DropHighlight();
    if (auto* list = dynamic_cast<CDoubleLangFormView*>(FindView(kViewBilingual)))
        list->DropMark();
    theApp.m_strTimeText = "00:00/00:00";
    theApp.m_nPlayProgress = 0;
    m_pProgressSlider->SetPos(0);
    m_pProgressSlider->Refresh();
    for (const auto& [element, text] : {std::pair<int, const char*>{kStatusTimeElement, "00:00/00:00"},
                                        std::pair<int, const char*>{kStatusSentenceElement, "第0句/共0句"}}) {
        if (CStatusBarPane* pane = m_wndStatusBar->FindElement(element)) {
            pane->SetText(text);
            pane->Redraw();
        }
    }
}

void CMainFrame::ShowNextLessonOpening()
{
    SetPlayStateText(kOpeningStateText);
    const CString next = theApp.m_bScriptLoaded ? theApp.m_strScriptPath : CString();
    auto* view = dynamic_cast<CQuenlowView*>(FindView(kViewLesson));
    if (view != nullptr && view->LeaveLesson(next)) {
        if (auto* list = dynamic_cast<CDoubleLangFormView*>(FindView(kViewBilingual)))
            list->ClearList();
    }
}

void CMainFrame::PlayFromResumeTime()
{
    if (CVlcPlayer* player = GetMainPlayer()) {
        const int64_t at = theApp.m_bSeekOnPlay ? m_nStoredSeekTime : theApp.m_nResumeTime;
        theApp.m_bSeekOnPlay = 0;
        if (!OpenAndPlayFrom(*player, theApp.m_strMediaPath, at)) {
            ReportUnplayable();
            return;
        }
    }
    SetPlayState("OnPlay");
    SetPlayStateText(PlayingStateText());
    WatchPlaybackStart();
    KillTimer(kTimerSubtitleSoon);
    SetTimer(kTimerSubtitleSoon, 200);
}

void CMainFrame::ReopenNetFile()
{
    CVlcPlayer* player = GetMainPlayer();
    if (!player)
        return;
    if (!OpenAndPlayFrom(*player, theApp.m_strMediaPath, theApp.m_nResumeTime)) {
        if (!m_downloadProgress.WaitToReopen()) {
            theApp.ShowMessage(m_downloadProgress.UnplayableMessage(theApp.m_strMediaPath), "error", 5000,
                               kNoticeNetDownload);
            m_downloadProgress.DiscardRefusedDownload(theApp.m_strMediaPath);
        }
        return;
    }
    m_nPlaybackWaitTicks = 0;
    KillTimer(kTimerPlaybackBegun);
    SetTimer(kTimerPlaybackBegun, 200);
}

void CMainFrame::OnReloadAndResume()
{
    if (CVlcPlayer* player = GetMainPlayer())
        theApp.m_nResumeTime = static_cast<int>(std::max<int64_t>(player->GetTime(), 0));
    PlayFromResumeTime();
}

void CMainFrame::OnRestartDownloader()
{
    if (CVlcPlayer* player = GetMainPlayer())
        player->Stop();
    KillTimer(kTimerDlAndPlayWatch);
    KillTimer(kTimerBufferingWait);
    if (theApp.m_bRestartPending)
        SendDownloaderCommand(kCmdRestartDownloader);
    PlayFromResumeTime();
}

void CMainFrame::ReplaySentence()
{
    CVlcPlayer* player = GetMainPlayer();
    if (!player || !FileExists(theApp.m_strMediaPath))
        return;
    if (!OpenAndPlay(*player, theApp.m_strMediaPath)) {
        ReportUnplayable();
        return;
    }
    const int current = theApp.m_nCurrentSentence;
    if (current >= 0 && current < static_cast<int>(theApp.m_arrSentenceTiming.size()))
        player->Seek(theApp.m_arrSentenceTiming[static_cast<size_t>(current)].starttime);
    SetPlayStateText(PlayingStateText());
    WatchPlaybackStart();
}

void CMainFrame::OnUseOnlineDict()
{
    theApp.m_strWordLookupMode = "OnWordWeb";
    if (m_wndDetailWordPane != nullptr)
        m_wndDetailWordPane->UpdateControlStates();   // the word box is for the local dictionary
}

void CMainFrame::OnUseLocalDict()
{
    theApp.m_strWordLookupMode = "OnWordHome";
    if (m_wndDetailWordPane != nullptr)
        m_wndDetailWordPane->UpdateControlStates();
}

void CMainFrame::BindTransportCommands()
{
    Bind(EVT_PLAYERCOMMAND, &CMainFrame::OnPlayerCommand, this);

    const auto command = [this](int id, void (CMainFrame::*handler)()) {
        Bind(wxEVT_MENU, [this, handler](wxCommandEvent&) { (this->*handler)(); }, id);
    };
    // During speech practice the main player plays the practice's clips:
    // the transport would play the lesson over the learner's recording.
    const auto transport = [this](int id, void (CMainFrame::*handler)()) {
        Bind(wxEVT_MENU, [this, handler](wxCommandEvent&) {
            if (!PracticeHoldsPlayer() && !PointReadHoldsTransport())
                (this->*handler)();
        }, id);
    };
    transport(kCmdPlay, &CMainFrame::OnPlay);
    transport(kCmdPause, &CMainFrame::OnPause);
    transport(kCmdStop, &CMainFrame::OnStop);
    command(kCmdRestart, &CMainFrame::OnRestartDownloader);
    command(kCmdUseOnlineDict, &CMainFrame::OnUseOnlineDict);
    command(kCmdUseLocalDict, &CMainFrame::OnUseLocalDict);

    // Play, pause and stop follow the player state (point-read pauses
    // through the frame, so a pause at a sentence's end counts too); none of
    // them before anything has played, nor while point-read is on.
    const auto free = [this] {
        return !theApp.m_strPlaybackStarted.IsEmpty() && !PracticeHoldsPlayer() && !PointReadHoldsTransport();
    };
    Bind(wxEVT_UPDATE_UI, [free](wxUpdateUIEvent& e) {
        e.Enable(!theApp.m_strPlayState.IsEmpty() && theApp.m_strPlayState != "OnPlay" && free());
    }, kCmdPlay);
    for (int id : {kCmdPause, kCmdStop})
        Bind(wxEVT_UPDATE_UI, [free](wxUpdateUIEvent& e) { e.Enable(theApp.m_strPlayState == "OnPlay" && free()); },
             id);
    Bind(wxEVT_UPDATE_UI, [](wxUpdateUIEvent& e) { e.Enable(theApp.m_strMediaPath.GetLength() > 1); }, kCmdRestart);
    // Reload and resume: the media opened afresh from the main player's time.
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { OnReloadAndResume(); }, kCmdReloadResume);
    Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) {
        e.Enable(IsPaneVisible(m_wndPlayerPane));
        e.Check(false);
    }, kCmdReloadResume);
    Bind(wxEVT_UPDATE_UI, [](wxUpdateUIEvent& e) { e.Check(theApp.m_strWordLookupMode == "OnWordWeb"); },
         kCmdUseOnlineDict);
    Bind(wxEVT_UPDATE_UI, [](wxUpdateUIEvent& e) { e.Check(theApp.m_strWordLookupMode == "OnWordHome"); },
         kCmdUseLocalDict);

    // The download watches reach the player, the timers and the downloader
    // through the frame.
    CDownloadProgress& watch = m_downloadProgress;
    watch.playerTime = [this] { return GetMainPlayer() ? GetMainPlayer()->GetTime() : int64_t{0}; };
    watch.playerLength = [this] { return GetMainPlayer() ? GetMainPlayer()->GetLength() : int64_t{0}; };
    watch.playerState = [this] { return GetMainPlayer() ? GetMainPlayer()->GetState() : 0; };
    watch.pausePlayer = [this] {
        if (CVlcPlayer* player = GetMainPlayer())
            player->PauseIfPlaying();
    };
    watch.isPlayerFullscreen = [] { return theApp.m_bVideoFullScreen != 0; };
    // The download's file replaces the media playing: nothing of its lesson
    // shows while the new file buffers.
    watch.stopPlayback = [this] {
        OnStop();
        ClearPlayPosition();
    };
    watch.playFromResumeTime = [this] { PlayFromResumeTime(); };
    watch.unloadMedia = [this] {
        if (CVlcPlayer* player = GetMainPlayer())
            player->CloseMedia();
        theApp.m_strMediaPath.Empty();
        theApp.m_strMediaName.Empty();
        theApp.m_strPlaybackStarted.Empty();   // play, pause and stop off
        theApp.m_strPlayState.Empty();
        SetPlayStateText("未载入文件");
        if (m_pDocument) {
            m_pDocument->SetTitle("未载入文件");
            UpdateTitle();
        }
        // The lesson of the media before is no lesson of nothing loaded.
        ClearLessonText();
    };
    watch.forgetMedia = [this](const CString& path) { ForgetCachedMedia(path); };
    watch.reopenMedia = [this] { ReopenNetFile(); };
    watch.dlAndPlayCommandWaiting = [this] { return m_downloaderExchange.IsWaiting(theApp.m_strDlAndPlayCommand); };
    watch.moveCursorDown = [](int pixels) {
        const wxPoint at = wxGetMousePosition();
        if (wxWindow* top = wxTheApp ? wxTheApp->GetTopWindow() : nullptr)
            top->WarpPointer(top->ScreenToClient(at).x, top->ScreenToClient(at).y + pixels);
    };
    watch.setTimer = [this](int id, int ms) { SetTimer(id, ms); };
    watch.killTimer = [this](int id) { KillTimer(id); };
    watch.sendCommand = [this](const CString& text) { return SendDownloaderCommand(text); };
    watch.showStatus = [this](int element, const CString& text) {
        if (CStatusBarPane* pane = m_wndStatusBar->FindElement(element)) {
            pane->SetText(text);
            pane->Redraw();
        }
    };
}

// ---- Lesson opening ----------------------------------------------------------------

void CMainFrame::PlayMediaWithScript(const CString& mediaPath)
{
    // Refused while the learner works in the dictionary's page, and while a
    // lesson that was just opened has not begun to play.
    if (DictionaryPageHasFocus())
        return;
    if (theApp.m_strPlaybackStarted.IsEmpty() && theApp.m_nSentenceCount > 1 && PlaybackStartPending())
        return;

    CVlcPlayer* player = GetMainPlayer();
    if (FileExists(mediaPath)) {
        // The lesson has the media's name with ".script" for ".mp4"/".mp3"
        // (as written, in lower case).
        CString lesson = mediaPath;
        lesson.Replace(".mp4", ".script");
        lesson.Replace(".mp3", ".script");
        if (lesson == mediaPath || !FileExists(lesson)) {
            theApp.ShowMessage("  没有相匹配的字幕文件！", "error", 5000);
            OpenOnDesktop(mediaPath);
            return;
        }
        NoteMediaOpening(mediaPath);
        theApp.m_strPlaybackStarted.Empty();
        ClearPlayPosition();
        theApp.m_strMediaPath = mediaPath;
        theApp.m_strMediaName = FileNameOf(mediaPath);
        theApp.m_strScriptPath = lesson;
        theApp.m_strPlayFilePath = mediaPath;
        theApp.m_bScriptLoaded = 1;

        ShowCentralView(kViewLesson);
        if (m_pDocument) {
            m_pDocument->SetTitle(theApp.m_strMediaName);
            UpdateTitle();
        }
        // A file downloaded from a typed address is told by that address.
        if (player && !OpenAndPlay(*player, theApp.m_strMediaPath))
            theApp.ShowMessage(m_downloadProgress.UnplayableMessage(theApp.m_strMediaPath), "error", 5000);
        m_nPlaybackWaitTicks = 0;
        SetTimer(kTimerPlaybackBegun, 200);
        ShowPane(m_wndPlayListPane, false);
        ShowPane(m_wndDetailWordPane, false);

        if (auto* view = dynamic_cast<CQuenlowView*>(m_pActiveView)) {
            theApp.m_strDocumentLoaded = "true";
            theApp.m_strTextViewMode = "RTF";   // the bilingual list is built anew
            view->LoadSubtitleFile([view, lessonPath = lesson](ELessonLoadResult loadResult) {
                ReportLessonLoad(loadResult, lessonPath);
                view->StartFollowing();
                view->ApplyTextFormat();
                ScrollTextToTop(*view);
                theApp.m_nLineHeight = view->GetLineHeight();
            });
        }
    }
    if (player)
        player->Play();
    if (theApp.GetMediaKind(theApp.m_strMediaPath) == CQuenlowApp::kMediaVideo)
        OnStatusbarProgressPane();
}

void CMainFrame::FindSubtitleFile(const CString& mediaPath)
{
    // A lesson beside the media, in this order of kinds; else one from the
    // subtitle store or the subtitle host, matched by the media's digest.
    m_bOpenedMediaBegun = false;
    m_strHeldNoLessonNotice.Empty();
    theApp.m_bScriptLoaded = 1;
    theApp.m_strSidecarScriptPath = WithExtension(mediaPath, ".script");
    bool found = false;
    for (const char* extension : {".script", ".srt", ".ass", ".lrc"}) {
        const CString candidate = WithExtension(mediaPath, extension);
        if (FileExists(candidate)) {
            theApp.m_strSidecarScriptPath = candidate;
            theApp.m_strScriptPath = candidate;
            found = true;
            break;
        }
    }
    if (!found)
        FetchOnlineSubtitle();
    m_nLessonOpenAttempts = 0;
    KillTimer(kTimerTimeDisplay);
    KillTimer(kTimerLessonOpen);
    SetTimer(kTimerLessonOpen, 1000);
}

void CMainFrame::FetchOnlineSubtitle()
{
    const CString candidate = WithExtension(theApp.m_strPlayFilePath, ".script");
    if (FileExists(candidate)) {
        theApp.m_strScriptPath = candidate;
        return;
    }
    theApp.m_strSidecarScriptPath = candidate;
    theApp.m_strMediaSha1 = m_fileSha1.GetFileSha1(theApp.m_strPlayFilePath, theApp.m_strSha1TmpPath,
                                                   theApp.m_strSha1TmpPath2);
    if (theApp.m_strMediaSha1.IsEmpty()) {
        UseBlankLesson(theApp, CString());
        TellNoLesson(kNoLessonMessage, 3);
        return;
    }
    if (!m_dlgUpdate) {
        // No worker to read the store on: it is read here.
        if (m_wndDetailWordPane->LoadSubtitleFromLibrary().IsEmpty()) {
            UseBlankLesson(theApp, CString());
            TellNoLesson(kNoLessonMessage, 3);
        }
        return;
    }
    // The store is read on the dialog's worker (a package there may take a
    // while to unpack), then the host asked when the store has no lesson;
    // the media plays meanwhile. The host's answer for a media (a package,
    // or none) holds for the run, so sequential play does not ask at every
    // repeat, and a "none" already told is not told again. A look-up that
    // failed (host down, silent or failing, a broken transfer, a refused
    // package) is tried again when the learner opens the media again, not
    // when the play order plays it again: its cause was told once. A
    // look-up still under way goes on serving this play.
    const std::string digest = theApp.m_strMediaSha1.str();
    auto asked = m_onlineLookups.find(digest);
    if (asked != m_onlineLookups.end()) {
        const ESubtitleJobEnd end = m_dlgUpdate->JobEnd(asked->second);
        if (end == ESubtitleJobEnd::Running) {
            PlayWithoutLessonMeanwhile(theApp);
            StartSubtitlePackageWait(asked->second);
            return;
        }
        if (end == ESubtitleJobEnd::Failed && !m_bPlayingOnByOrder) {
            m_onlineLookups.erase(asked);
            asked = m_onlineLookups.end();
        }
    }
    theApp.m_strSubtitleUrl = asked == m_onlineLookups.end()
                                  ? OnlineSubtitleAddress(GetProductSetting("SubtitleHost"), theApp.m_strMediaSha1)
                                  : CString();
    const bool askHost = !theApp.m_strSubtitleUrl.IsEmpty();
    // Whether a library holds the digest is one keyed look-up; with neither
    // a package to unpack nor a host to ask, the media plays with the blank
    // lesson at once.
    if (!askHost && !m_wndDetailWordPane->IsInSubtitleLibrary(theApp.m_strMediaSha1)) {
        UseBlankLesson(theApp, CString());
        if (asked == m_onlineLookups.end())
            TellNoLesson(kNoLessonMessage, 3);
        return;
    }
    const int job = m_dlgUpdate->StartSubtitleLookup(askHost);
    if (askHost)
        m_onlineLookups[digest] = job;
    PlayWithoutLessonMeanwhile(theApp);
    StartSubtitlePackageWait(job);
}

void CMainFrame::AdoptArrivedLesson()
{
    theApp.m_bScriptLoaded = 1;
    LoadPendingLesson();
    // Playback began with the blank lesson, so a video took the whole width:
    // the lesson now takes its place beside it, as one found before playback
    // does. The compact player keeps its own layout until it is left.
    if (!theApp.m_bWindowFullScreen && ActiveViewKind() == kViewLesson)
        KeepLessonTextInSight();
    // The video's subtitle files come from the new lesson.
    KillTimer(kTimerAssFiles);
    SetTimer(kTimerAssFiles, 1000);
}

void CMainFrame::TellNoLesson(const CString& text, int seconds)
{
    if (text.IsEmpty())
        return;
    if (m_bOpenedMediaBegun) {
        theApp.SetMessage(kMessageError, text, seconds);
        return;
    }
    m_strHeldNoLessonNotice = text;
    m_nHeldNoLessonSeconds = seconds;
}

void CMainFrame::ShowHeldNoLessonNotice()
{
    m_bOpenedMediaBegun = true;
    if (m_strHeldNoLessonNotice.IsEmpty())
        return;
    theApp.SetMessage(kMessageError, m_strHeldNoLessonNotice, m_nHeldNoLessonSeconds);
    m_strHeldNoLessonNotice.Empty();
}

void CMainFrame::LoadPendingLesson()
{
    // During speech practice the lesson loads behind the practice view, which
    // stays with the ribbon's category and keeps its commands.
    const bool practising = ActiveViewKind() == kViewSpeech;
    // The bilingual list stays up as well: it is built anew from the lesson
    // once loaded, so the layout shown keeps agreeing with its lit button.
    const bool listShown = IsBilingualListShown();
    if (!practising && !listShown && !dynamic_cast<CQuenlowView*>(m_pActiveView)) {
        ShowCentralView(kViewLesson);
    }
    auto* view = dynamic_cast<CQuenlowView*>(practising || listShown ? FindView(kViewLesson) : m_pActiveView);
    if (!view)
        return;
    if (theApp.m_strCaptionDlgCreated.IsEmpty()) {
        // CreateCaptionDialog gives the caption window its text format.
        view->CreateCaptionDialog();
        theApp.m_strCaptionDlgCreated = "true";
    }
    theApp.m_strDocumentLoaded = "true";
    theApp.m_strTextViewMode = "RTF";   // the bilingual list is built anew
    if (view->m_richText)
        view->m_richText->SetReadOnly(true);
    view->LoadSubtitleFile([this, view, practising, lessonPath = theApp.m_strScriptPath](ELessonLoadResult loadResult) {
        ReportLessonLoad(loadResult, lessonPath);
        view->StartFollowing();
        ScrollTextToTop(*view);
        theApp.m_nLineHeight = view->GetLineHeight();
        if (IsBilingualListShown())
            RebuildBilingualList();
        // The practice follows the lesson now loaded: at once when no run is
        // under way (a lesson held by a run opens after it, whatever mode it
        // left behind), else at the next entry into the category.
        theApp.m_strSpeechPrepared.Empty();
        auto* speech = practising ? dynamic_cast<CSpeechFormView*>(m_pActiveView) : nullptr;
        if (speech && !theApp.m_strMicrophoneReady.IsEmpty() && !speech->m_practice.IsRunning()) {
            // What the run left shown (its video, its last line) was the old
            // lesson's.
            HidePlayerPane();
            PrepareSpeechPractice(*speech);
        }
    });
}

// kTimerLessonOpen: waits for the lesson file, then loads it, opens and plays the
// media and records it in the play history.
void CMainFrame::OnLessonOpenTick()
{
    ++m_nLessonOpenAttempts;
    const CString& lesson = theApp.m_strScriptPath;
    const bool haveLesson = !lesson.IsEmpty() && FileExists(lesson);
    if (!haveLesson && lesson == theApp.m_strBlankScriptPath) {
        // The blank lesson itself is gone: say so once and play the media
        // without any lesson text.
        KillTimer(kTimerLessonOpen);
        theApp.SetMessage(kMessageError, "空白字幕文件不存在，只播放媒体文件。", 5);
        ClearLessonText();
        OpenPendingMedia();
        return;
    }
    if (haveLesson) {
        KillTimer(kTimerLessonOpen);
        LoadPendingLesson();
        OpenPendingMedia();
        // In speech practice the practice uses the player: the lesson waits
        // at its start, as one entered from the home category would.
        if (ActiveViewKind() == kViewSpeech) {
            OnStop();
            SetTimer(kTimerTimeDisplay, kPracticeStatusInterval);
        }
        return;
    }
    if (m_nLessonOpenAttempts > kLessonWaitTicks) {
        theApp.SetMessage(kMessageError, "下载字幕文件失败！", 5);
        theApp.m_strScriptPath = theApp.m_strBlankScriptPath;
        theApp.m_bScriptLoaded = 0;
    }
}

void CMainFrame::ClearLessonText()
{
    theApp.m_bScriptLoaded = 0;
    theApp.ClearSentenceModel();
    if (auto* view = dynamic_cast<CQuenlowView*>(FindView(kViewLesson)); view && view->m_richText) {
        const bool readOnly = view->m_richText->GetReadOnly();
        view->m_richText->SetReadOnly(false);
        view->m_richText->ClearAll();
        view->m_richText->SetReadOnly(readOnly);
    }
}

void CMainFrame::OpenPendingMedia()
{
    theApp.m_strMediaPath = theApp.m_strPlayFilePath;
    theApp.m_strMediaName = FileNameOf(theApp.m_strMediaPath);
    if (m_pDocument) {
        m_pDocument->SetTitle(theApp.m_strMediaName);
        UpdateTitle();
    }
    // Through the player dialog, which starts the medium's subtitle files
    // afresh; OnPlay reports a media file that the engine refused.
    if (m_wndPlayerPane && m_wndPlayerPane->m_dlgPlayer)
        m_wndPlayerPane->m_dlgPlayer->OpenMedia(ToFsPath(theApp.m_strMediaPath).c_str());
    OnPlay();
    // Key: the file name; first content: the full path (bound parameters,
    // so any name is stored as it is).
    m_historyWriter.Write(theApp.m_strUserDataDbPath, theApp.m_strPlayHistoryTable, theApp.m_strMediaName,
                          theApp.m_strMediaPath);

    m_nPlaybackWaitTicks = 0;
    KillTimer(kTimerPlaybackBegun);
    SetTimer(kTimerPlaybackBegun, 200);
    if (theApp.m_bScriptLoaded && theApp.m_strScriptPath != theApp.m_strBlankScriptPath) {
        KillTimer(kTimerAssFiles);
        SetTimer(kTimerAssFiles, 1000);
    } else if (theApp.GetMediaKind(theApp.m_strMediaPath) == CQuenlowApp::kMediaVideo) {
        OnStatusbarProgressPane();
    }
}

// kTimerPlaybackBegun: once the player is past 100 ms, playback has begun.
void CMainFrame::OnPlaybackBegunTick()
{
    // A lesson opened during speech practice waits at its start: what the
    // player plays now are the practice's clips, not the lesson beginning.
    if (PracticeHoldsPlayer()) {
        KillTimer(kTimerPlaybackBegun);
        ShowHeldNoLessonNotice();
        return;
    }
    CVlcPlayer* player = GetMainPlayer();
    const int state = player ? player->GetState() : 0;
    if (state == CVlcPlayer::kStateError || (state == CVlcPlayer::kStateEnded && player->GetLength() <= 0)) {
        // A file still being downloaded may only be unreadable so far: the
        // download watch opens it again as more arrives.
        if (m_downloadProgress.WaitToReopen()) {
            KillTimer(kTimerPlaybackBegun);
            player->Stop();
            return;
        }
        // The engine took the file but cannot play it (empty or damaged; an
        // empty file "ends" at once without a length): say so, stop, and
        // leave no picture of the media before.
        ReportUnplayable();
        return;
    }
    if (!player || player->GetTime() <= 100) {
        // A file that never gets going stops being waited for.
        if (++m_nPlaybackWaitTicks >= kPlaybackWaitTicks)
            KillTimer(kTimerPlaybackBegun);
        return;
    }
    KillTimer(kTimerPlaybackBegun);
    ShowHeldNoLessonNotice();
    player->SetVolume(theApp.m_nVolume);
    // The video's own subtitles off: ours come as files. On a slow start
    // (the first after a fresh install) ours may already have been given.
    player->ShowSubtitleFileOnly();
    theApp.m_strPlaybackStarted = "true";
    // A pause or stop in the first moments of play is the learner's and
    // stays: the engine is not playing, so the window must not say it is.
    if (theApp.m_strPlayState != "OnPause" && theApp.m_strPlayState != "OnStop") {
        SetPlayState("OnPlay");
        SetPlayStateText(PlayingStateText());
    }
    if (theApp.GetMediaKind(theApp.m_strMediaPath) == CQuenlowApp::kMediaVideo)
        OnStatusbarProgressPane();
    else
        KeepLessonTextInSight();   // an audio lesson: nothing to see in the player
    SetTimer(kTimerTimeDisplay, 1000);
}

void CMainFrame::WriteLessonSubtitleFiles(std::function<void()> then)
{
    auto job = std::make_shared<SAssFilesJob>(TakeAssFilesJob(theApp));
    m_fileWorker.Post(
        [job, then = std::move(then)](const std::atomic<bool>& stopping) -> CFrameWorker::Completion {
            const CString unwritten = WriteAssFilesOf(*job, &stopping);
            return [job, unwritten, then] {
                AdoptAssFiles(theApp, *job, unwritten);
                if (then)
                    then();
            };
        });
}

bool CMainFrame::RemoveLessonSubtitleFiles()
{
    return m_fileWorker.Post([bases = AssBasePathsOf(theApp)](const std::atomic<bool>&) -> CFrameWorker::Completion {
        RemoveWrittenSubtitleFiles(bases);
        return {};
    });
}

// kTimerAssFiles: the three subtitle files for the video, from the loaded
// lesson; once written, one of them goes to the player.
void CMainFrame::OnAssFilesTick()
{
    KillTimer(kTimerAssFiles);
    // A large lesson may still be read: its files wait for it.
    if (const auto* view = dynamic_cast<CQuenlowView*>(FindView(kViewLesson)); view && view->IsLoadingLesson()) {
        SetTimer(kTimerAssFiles, kAssFilesLessonWait);
        return;
    }
    // Another media file starts without the previous one's adjustment; the
    // same file opened again (a loop, a player reset, a reload) keeps the
    // timing the learner fitted to it.
    if (theApp.m_strTimeOffsetMedia != theApp.m_strMediaPath) {
        theApp.m_nTimeOffset = 0;
        theApp.m_strTimeOffsetMedia = theApp.m_strMediaPath;
    }
    theApp.m_strTimeOffsetText.Format("%d", -theApp.m_nTimeOffset);
    if (m_pRibbonBar->FindStandIn(kCmdOffsetEdit))
        m_pRibbonBar->SetEditText(kCmdOffsetEdit, theApp.m_strTimeOffsetText);
    const CString media = theApp.m_strMediaPath;
    WriteLessonSubtitleFiles([this, media] {
        // Another media opened meanwhile has files of its own to come.
        if (theApp.m_strMediaPath == media)
            SetTimer(kTimerSubtitleToPlayer, 500);
    });
}

// kTimerSubtitleToPlayer: the subtitle file of the chosen mode and the audio track.
void CMainFrame::OnSubtitleToPlayerTick()
{
    KillTimer(kTimerSubtitleToPlayer);
    CVlcPlayer* player = GetMainPlayer();
    if (!player)
        return;
    if (theApp.m_strScriptPath != theApp.m_strBlankScriptPath && FileExists(theApp.m_strScriptPath) &&
        theApp.m_bScriptLoaded) {
        // Any other mode (subtitles off, one of the video's own tracks) gets
        // the bilingual file: a lesson opened after such a mode shows it.
        const CString file = LessonSubtitleFileOfMode(theApp, theApp.m_strAssBothPath);
        if (!file.IsEmpty())
            player->SetSubtitleFile(theApp.AnsiToUtf8(file).GetString());
    }
    // The chosen position in the listed tracks of this medium.
    theApp.m_arrAudioTracks = player->ListAudioTracks();
    player->SelectListedAudioTrack(theApp.m_arrAudioTracks, theApp.m_nAudioTrack);
}

// kTimerTimeDisplay: time display, progress, sentence counter, volume at the start
// and the next play-list entry at the end.
void CMainFrame::OnTimeDisplayTick()
{
    if (theApp.m_strMediaPath.IsEmpty()) {
        theApp.m_strTimeText = "000:00/000:00";
        ShowStatusText(kStatusTimeElement, theApp.m_strTimeText);
        return;
    }
    CVlcPlayer* player = GetMainPlayer();
    if (!player)
        return;
    // In speech practice the practice drives the player (its clips, the
    // muted video): the status bar shows what it plays, while the lesson's
    // own state and time wait for the learner's return.
    if (ActiveViewKind() == kViewSpeech) {
        ShowPracticePlayback(*player);
        SetTimer(kTimerTimeDisplay, kPracticeStatusInterval);
        return;
    }
    theApp.m_nMediaLength = player->GetLength();
    if (theApp.m_nMediaLength < 1)
        theApp.m_nMediaLength = 999;
    m_downloadProgress.OnCatchUpTick();
    if (theApp.m_strPlayState != "OnPlay") {
        ShowLessonPlayback();   // the lesson's state and time, not a practice clip's
        SetTimer(kTimerTimeDisplay, 1000);   // once a second until playing again
        return;
    }
    if (CheckPlayback(*player))
        return;
    if (ShowMediaOpening(*player)) {
        SetTimer(kTimerTimeDisplay, kOpeningStatusInterval);
        return;
    }

    const int64_t t = player->GetEstimatedTime();
    if (t > 0 && t < 2000)
        player->SetVolume(theApp.m_nVolume);
    const int64_t length = theApp.m_nMediaLength;
    // The whole medium is heard: the next one comes at its very end.
    if (ReachedMediaEnd(t, length, player->GetState() == CVlcPlayer::kStateEnded) && t > 2000) {
        // A new address was typed: its download plays next, not the play
        // list, whose file that download is replacing (and whose opening
        // would end the watch of it).
        if (m_downloadProgress.m_bAwaitingTask) {
            OnStop();
            return;
        }
        // The end of a file still being downloaded is only the end of what
        // has arrived: the player waits there instead of going on.
        if (!m_downloadProgress.WaitAtDownloadedEnd(t)) {
            m_bPlayingOnByOrder = true;
            PlayNext();
            m_bPlayingOnByOrder = false;
        }
        return;
    }
    // The next tick comes just past the next second (or at the end), so the
    // clock shows each second as it begins, and within kTimeFollowInterval,
    // so a seek shows at once.
    SetTimer(kTimerTimeDisplay, std::min(NextTimeDisplayDelay(t, length), kTimeFollowInterval));
    const int position = SeekPositionAt(t, length);
    if (m_pProgressSlider->GetPos() != position) {
        m_pProgressSlider->SetPos(position);
        m_pProgressSlider->Refresh();
    }
    theApp.m_nPlayProgress = position;
    theApp.m_nResumeTime = static_cast<int>(t);

    theApp.m_strLengthText = FormatPlayTime(length);
    theApp.m_strTimeText = (t >= 1000 ? FormatPlayTime(t) : CString("00:00")) + "/" + theApp.m_strLengthText;
    ShowStatusText(kStatusTimeElement, theApp.m_strTimeText);

    ShowSentenceCounter();
}

void CMainFrame::ShowPracticePlayback(CVlcPlayer& player)
{
    const auto* speech = dynamic_cast<CSpeechFormView*>(FindView(kViewSpeech));
    const int state = player.GetState();
    // Right after the practice's request the engine still reports the state
    // of no media at all, then that it opens the media: the clip counts as
    // playing until the engine reports anything else.
    const bool opening = state == 0 || state == CVlcPlayer::kStateOpening;
    if (!opening)
        m_bPracticePlayStarting = false;
    const bool playing = state == CVlcPlayer::kStatePlaying || state == CVlcPlayer::kStateBuffering ||
                         state == CVlcPlayer::kStateOpening || m_bPracticePlayStarting;
    const bool paused = state == CVlcPlayer::kStatePaused;
    const CString stateText = playing ? "播放中" : (paused ? "暂停" : "停止");
    CString timeText = "00:00/00:00";
    int position = 0;
    if (playing || paused) {
        int64_t t = std::max<int64_t>(player.GetTime(), 0);
        // While the engine opens the media it reports 00:00: the clip plays
        // from its own start.
        if (m_nPracticePlayFrom >= 0 && t < m_nPracticePlayFrom && playing)
            t = m_nPracticePlayFrom;
        else
            m_nPracticePlayFrom = -1;
        const int64_t length = std::max<int64_t>(player.GetLength(), 0);
        if (length > 0)
            m_nPracticeMediaLength = length;
        timeText = FormatPlayTime(t) + "/" + FormatPlayTime(length);
        position = SeekPositionAt(t, length);
    } else if (speech != nullptr && speech->m_practice.IsRunning() && m_nPracticeMediaLength > 0) {
        // A clip to the media's end has played it out and the engine reports
        // no time: the learner's turn follows at the lesson's end.
        timeText = FormatPlayTime(m_nPracticeMediaLength) + "/" + FormatPlayTime(m_nPracticeMediaLength);
        position = SeekPositionAt(m_nPracticeMediaLength, m_nPracticeMediaLength);
    }
    ShowStatusText(kStatusPlayStateElement, stateText);
    ShowStatusText(kStatusTimeElement, timeText);
    if (m_pProgressSlider->GetPos() != position) {
        m_pProgressSlider->SetPos(position);
        m_pProgressSlider->Refresh();
    }
    // The practice's sentence, not the lesson view's.
    CString counter = "第0句/共0句";
    if (speech != nullptr && speech->m_practice.m_nPracticeCount > 0 && !theApp.m_strMicrophoneReady.IsEmpty()) {
        const CSpeechPractice& practice = speech->m_practice;
        // Idle (after 重置, or before any mode) no sentence is the current one.
        const bool current = !theApp.m_strSpeechMode.IsEmpty() || practice.IsRunning();
        counter.Format("第%d句/共%d句",
                       current ? std::clamp(practice.m_nPracticeIndex, 0, practice.m_nPracticeCount - 1) + 1 : 0,
                       practice.m_nPracticeCount);
    }
    ShowStatusText(kStatusSentenceElement, counter);
}

bool CMainFrame::PracticeHoldsPlayer() const { return ActiveViewKind() == kViewSpeech; }

bool CMainFrame::PointReadHoldsTransport() { return !theApp.m_strPointRead.IsEmpty(); }

void CMainFrame::ShowPracticePlaying(int64_t fromMs)
{
    if (ActiveViewKind() != kViewSpeech)
        return;
    m_bPracticePlayStarting = true;
    m_nPracticePlayFrom = fromMs;
    ShowStatusText(kStatusPlayStateElement, "播放中");
    // The next looks at the engine follow the clip closely.
    SetTimer(kTimerTimeDisplay, kPracticeStatusInterval);
}

void CMainFrame::ShowLessonPlayback()
{
    m_bPracticePlayStarting = false;
    m_nPracticePlayFrom = -1;
    m_nPracticeMediaLength = -1;
    ShowStatusText(kStatusPlayStateElement, theApp.m_strPlayStateText);
    ShowStatusText(kStatusTimeElement, theApp.m_strTimeText);
}

void CMainFrame::ShowLessonPosition()
{
    if (m_pProgressSlider->GetPos() != theApp.m_nPlayProgress) {
        m_pProgressSlider->SetPos(theApp.m_nPlayProgress);
        m_pProgressSlider->Refresh();
    }
    ShowSentenceCounter();
}

void CMainFrame::ShowStatusText(int element, const CString& text)
{
    CStatusBarPane* pane = m_wndStatusBar->FindElement(element);
    if (pane && pane->GetText() != text) {
        pane->SetText(text);
        pane->Redraw();
    }
}

void CMainFrame::ShowSentenceCounter()
{
    CString counter = "第0句/共0句";
    if (theApp.m_nSentenceCount > 0)
        counter.Format("第%d句/共%d句", theApp.m_nCurrentSentence + 1, theApp.m_nSentenceCount);
    ShowStatusText(kStatusSentenceElement, counter);
}

bool CMainFrame::OnTransportTimer(int id)
{
    switch (id) {
    case kTimerAssFiles:
        OnAssFilesTick();
        return true;
    case kTimerTimeDisplay:
        OnTimeDisplayTick();
        return true;
    case kTimerSubtitleSoon:
        KillTimer(kTimerSubtitleSoon);
        SetTimer(kTimerSubtitleToPlayer, 1000);
        return true;
    case kTimerSubtitleToPlayer:
        OnSubtitleToPlayerTick();
        return true;
    case kTimerPlaybackBegun:
        OnPlaybackBegunTick();
        return true;
    case kTimerLessonOpen:
        OnLessonOpenTick();
        return true;
    case kTimerLessonAfterPractice:
        OnLessonAfterPracticeTick();
        return true;
    case kTimerDlAndPlayWatch: {
        const CNoticeTopicScope downloadNotices(kNoticeNetDownload);
        m_downloadProgress.OnDlAndPlayTick();
        return true;
    }
    case kTimerBufferingWait: {
        const CNoticeTopicScope downloadNotices(kNoticeNetDownload);
        m_downloadProgress.OnBufferingTick();
        return true;
    }
    case kTimerRestartRearm: {
        const CNoticeTopicScope downloadNotices(kNoticeNetDownload);
        m_downloadProgress.OnRestartRearmTick();
        return true;
    }
    case kTimerReopenWait: {
        const CNoticeTopicScope downloadNotices(kNoticeNetDownload);
        m_downloadProgress.OnReopenTick();
        return true;
    }
    default:
        return false;
    }
}
