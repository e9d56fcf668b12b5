// The keyword dispatcher: windows post the main frame a keyword command
// (CPlayerCommandEvent) instead of calling it, and the frame performs every
// keyword the command's leading token holds, in the fixed order of
// MatchPlayerKeywords.
#include <algorithm>

#include <wx/bmpbuttn.h>
#include <wx/stc/stc.h>

#include "catalogue/localviewtree.h"
#include "catalogue/playlistpane.h"
#include "ui/mycaptionbar.h"
#include "lesson/quenlowview.h"
#include "lesson/speechformview.h"
#include "online/panhtmlview.h"
#include "online/playfrompanpane.h"
#include "platform/file.h"
#include "platform/pathname.h"
#include "ui/wxtext.h"
#include "playback/playerpane.h"
#include "playback/vlcplayer.h"
#include "core/keywordmatch.h"
#include "frame/mainfrm.h"
#include "frame/mainribbon.h"
#include "ui/playercommand.h"
#include "core/playorder.h"
#include "core/quenlow.h"
#include "frame/ribbonstatusbar.h"

namespace {

constexpr const char* kPlayLocalFileKeyword = "HalvikSoftPlayerPlayLocalFile:";
// How often a waiting lesson looks whether the practice run is over.
constexpr int kLessonAfterPracticeInterval = 200;
constexpr const char* kCurrentPlaylistItem = "当前播放列表";

// What a keyword is about; the frame has one step for each kind.
enum class EKeywordKind {
    NoAction,           // notices the frame has nothing to do for
    UpdateCheckReply,   // the outcome of an update check the learner asked for
    Transport,          // the player's buttons: play, pause, stop, reset, volume, seek
    PlayList,           // what plays from the local play list
    Download,           // the downloader's window and download-and-play
    MainWindow,         // the main window's style, visibility and panes
};

EKeywordKind KindOf(EPlayerKeyword keyword)
{
    using K = EPlayerKeyword;
    switch (keyword) {
    case K::UpdatePlaylistInfo:
    case K::AutoUpdate:
    case K::ManualUpdate:
    case K::SelectFirstLocalFile:
        return EKeywordKind::NoAction;
    case K::ManualNoUpdate:
    case K::ManualNotConnected:
    case K::ManualNetException:
    case K::ManualNoProductId:
        return EKeywordKind::UpdateCheckReply;
    case K::Play:
    case K::Pause:
    case K::Stop:
    case K::Reset:
    case K::SetVolume:
    case K::PlayProgress:
        return EKeywordKind::Transport;
    case K::RefreshLocalPlaylist:
    case K::PlayPrevious:
    case K::PlayNext:
    case K::PlayLocalFile:
        return EKeywordKind::PlayList;
    case K::OpenDownloader:
    case K::DownloadAndPlay:
        return EKeywordKind::Download;
    case K::SetMiniStyle:
    case K::CancelMiniStyle:
    case K::HideMainWindow:
    case K::RestoreMainWindow:
    case K::MaximizePanPane:
        return EKeywordKind::MainWindow;
    }
    return EKeywordKind::NoAction;
}

} // namespace

void CMainFrame::OnPlayerCommand(CPlayerCommandEvent& event)
{
    // The event carries its own copies of both texts.
    DispatchCommand(event.GetKeyword());
}

void CMainFrame::DispatchCommand(const CString& keyword)
{
    // The argument is never read: what a command needs is in theApp.
    for (EPlayerKeyword k : MatchPlayerKeywords(keyword)) {
        bool goesOn = true;
        switch (KindOf(k)) {
        case EKeywordKind::NoAction:
            break;
        case EKeywordKind::UpdateCheckReply:
            ShowUpdateCheckReply(k);
            break;
        case EKeywordKind::Transport:
            goesOn = PerformTransportKeyword(k);
            break;
        case EKeywordKind::PlayList:
            goesOn = PerformPlayListKeyword(k);
            break;
        case EKeywordKind::Download:
            goesOn = PerformDownloadKeyword(k);
            break;
        case EKeywordKind::MainWindow:
            PerformMainWindowKeyword(k);
            break;
        }
        if (!goesOn)
            return;
    }
}

void CMainFrame::ShowUpdateCheckReply(EPlayerKeyword keyword)
{
    switch (keyword) {
    case EPlayerKeyword::ManualNoUpdate:
        ShowCaptionMessage(3, "您的软件已经是最新版本，不需要更新。", 5, kNoticeUpdate);
        break;
    case EPlayerKeyword::ManualNotConnected:
        ShowCaptionMessage(1, "您的电脑没有联网，不能更新！", 5, kNoticeUpdate);
        break;
    case EPlayerKeyword::ManualNetException:
        ShowCaptionMessage(1, "网络有异常，未能与服务器正常连接，不能更新！", 6, kNoticeUpdate);
        break;
    case EPlayerKeyword::ManualNoProductId:
        ShowCaptionMessage(1, "未能获取软件的产品ID，不能更新！", 6, kNoticeUpdate);
        break;
    default:
        break;
    }
}

bool CMainFrame::PerformTransportKeyword(EPlayerKeyword keyword)
{
    switch (keyword) {
    // The player's buttons, menu, clicks and keys wait while point-read is
    // on, and while speech practice has the player.
    case EPlayerKeyword::Play:
        if (!PointReadHoldsTransport() && !PracticeHoldsPlayer())
            OnPlay();
        break;
    case EPlayerKeyword::Pause:
        if (!PointReadHoldsTransport() && !PracticeHoldsPlayer())
            OnPause();
        break;
    case EPlayerKeyword::Stop:
        if (!PointReadHoldsTransport() && !PracticeHoldsPlayer())
            OnStop();
        break;
    case EPlayerKeyword::Reset:
        OnRestartDownloader();
        break;
    case EPlayerKeyword::SetVolume:
        // Both players and the volume slider take the stored volume.
        OnVolumePane();
        break;
    case EPlayerKeyword::PlayProgress:
        // Seeking is only for a playing player; the rest of the command
        // is dropped with it.
        if (theApp.m_strPlayState != "OnPlay")
            return false;
        m_pProgressSlider->SetPos(theApp.m_nPlayProgress);
        m_pProgressSlider->Refresh();
        OnProgressSlider();
        break;
    default:
        break;
    }
    return true;
}

bool CMainFrame::PerformPlayListKeyword(EPlayerKeyword keyword)
{
    switch (keyword) {
    case EPlayerKeyword::RefreshLocalPlaylist:
        RefreshLocalMediaTree();
        break;
    case EPlayerKeyword::PlayPrevious:
        theApp.m_strPlayingNetFile.Empty();
        PlayPrevious();
        break;
    case EPlayerKeyword::PlayNext:
        theApp.m_strPlayingNetFile.Empty();
        PlayNext();
        break;
    case EPlayerKeyword::PlayLocalFile:
        if (!PlayLocalFile())
            return false;
        break;
    default:
        break;
    }
    return true;
}

bool CMainFrame::PerformDownloadKeyword(EPlayerKeyword keyword)
{
    switch (keyword) {
    case EPlayerKeyword::OpenDownloader:
        // SendDownloaderCommand starts the downloader first when it is not running.
        SendDownloaderCommand(kCmdShowDownloader);
        break;
    case EPlayerKeyword::DownloadAndPlay:
        // How the download goes is told by notices of the same topic, which
        // replace this one at once.
        ShowCaptionMessage(3, "成功获取下载地址，正在下载，请稍等......", 2, kNoticeNetDownload);
        // Stops the downloader's tasks, sends the composed command and
        // starts the watch (kTimerDlAndPlayWatch) with its first-tick state
        // reset; a network file left unfinished is stopped. A download
        // that never started leaves the playing lesson as it is.
        if (!m_downloadProgress.BeginDlAndPlay(theApp.m_strDlAndPlayCommand))
            return false;
        if (CStatusBarPane* pane = m_wndStatusBar->FindElement(kStatusPlayStateElement)) {
            pane->SetText("正在下载......");
            pane->Redraw();
        }
        // The first command goes out now rather than at the next second,
        // so a refused address is known a second sooner.
        m_downloaderExchange.HandOver();
        theApp.m_strScriptPath.Empty();
        theApp.m_nResumeTime = 0;
        break;
    default:
        break;
    }
    return true;
}

void CMainFrame::PerformMainWindowKeyword(EPlayerKeyword keyword)
{
    switch (keyword) {
    case EPlayerKeyword::SetMiniStyle:
        SetMiniStyle(true);
        break;
    case EPlayerKeyword::CancelMiniStyle:
        SetMiniStyle(false);
        break;
    case EPlayerKeyword::HideMainWindow:
        Hide();
        break;
    case EPlayerKeyword::RestoreMainWindow:
        Show();
        Maximize(theApp.m_strMainWindowState != "Normal");
        theApp.m_strMainWindowState.Empty();
        break;
    case EPlayerKeyword::MaximizePanPane:
        ShowPane(m_wndPlayListPane, false);
        ShowPane(m_wndPlayFromPanPane, true);
        SetPlayFromPanPaneSize(theApp.m_nScreenWidth);
        break;
    default:
        break;
    }
}

void CMainFrame::PlayPrevious() { MoveInPlayList(EPlayStep::Previous); }

void CMainFrame::PlayNext() { MoveInPlayList(EPlayStep::Next); }

void CMainFrame::MoveInPlayList(EPlayStep step)
{
    const int entry = StepPlayList(step);
    // An entry renamed, deleted or replaced by a folder on the disk: the
    // player stops. A clip left at its end would be taken for ended again
    // at the next tick, and the list would move on past the missing entry
    // to a file the learner did not ask for. A practice run keeps the
    // player; the request waits for it and tells of the missing file then.
    const bool missing = entry == kNoPlayableEntry || !IsRegularFile(theApp.m_arrPlayList[entry]);
    if (missing && !PracticeIsRunning()) {
        OnStop();
        theApp.SetMessage(kMessageError, kNoPlayableFileMessage, 5);
        return;
    }
    DispatchCommand(kPlayLocalFileKeyword);
}

bool CMainFrame::PracticeIsRunning()
{
    auto* speech = ActiveViewKind() == kViewSpeech ? dynamic_cast<CSpeechFormView*>(m_pActiveView) : nullptr;
    return speech != nullptr && speech->m_practice.IsRunning();
}

bool CMainFrame::LessonWaitsForPractice()
{
    if (!PracticeIsRunning())
        return false;
    if (!m_bLessonWaitsForPractice)
        theApp.ShowMessage(kLessonWaitsForPracticeMessage, "msg", 5000);
    m_bLessonWaitsForPractice = true;
    if (!IsTimerRunning(kTimerLessonAfterPractice))
        SetTimer(kTimerLessonAfterPractice, kLessonAfterPracticeInterval);
    return true;
}

void CMainFrame::OnLessonAfterPracticeTick()
{
    auto* speech = ActiveViewKind() == kViewSpeech ? dynamic_cast<CSpeechFormView*>(m_pActiveView) : nullptr;
    if (speech != nullptr && speech->m_practice.IsRunning())
        return;
    KillTimer(kTimerLessonAfterPractice);
    m_bLessonWaitsForPractice = false;
    // The play list as it stands now: the learner's latest choice.
    DispatchCommand(kPlayLocalFileKeyword);
}

bool CMainFrame::PlayLocalFile()
{
    // The practice plays its clips and records from the media it was built
    // from until its run is over.
    if (LessonWaitsForPractice())
        return true;

    // A lesson that was just opened and has not begun to play keeps the
    // player: the request is refused before anything is torn down. Only a
    // start still in progress refuses; a finished or failed one does not.
    if (theApp.m_strPlaybackStarted.IsEmpty() && theApp.m_nSentenceCount > 1 && PlaybackStartPending())
        return false;

    m_strRequestedFile.Empty();
    theApp.m_strScriptPath.Empty();
    theApp.m_strPlayingNetFile.Empty();
    theApp.m_nResumeTime = 0;

    const int count = theApp.m_arrPlayList.GetSize();
    const int entry = ChoosePlayEntry(theApp.m_nPlayIndex, count);
    if (entry != kNoPlayableEntry)
        m_strRequestedFile = theApp.m_arrPlayList[entry];
    // A folder in the file's place is no file to play either (the engine
    // would play what it holds).
    if (m_strRequestedFile.IsEmpty() || !IsRegularFile(m_strRequestedFile)) {
        theApp.SetMessage(kMessageError, kNoPlayableFileMessage, 5);
        return false;
    }

    CLocalViewTree* tree = m_wndPlayListPane ? m_wndPlayListPane->m_wndTree : nullptr;
    if (tree) {
        wxTreeItemIdValue cookie;
        const wxTreeItemId first = tree->GetFirstChild(tree->GetRootItem(), cookie);
        // A list filled without an index (dropped files): "当前播放列表" shows it.
        if (theApp.m_nPlayIndex < 0 && first.IsOk() && FromWx(tree->GetItemText(first)) == kCurrentPlaylistItem) {
            tree->DeleteChildItems(first);
            for (int i = 0; i < count; ++i) {
                const CString& path = theApp.m_arrPlayList[i];
                const int image = 2 + theApp.GetMediaKind(path);
                tree->AppendNamedItem(first, FileNameOf(path), image);
            }
            theApp.m_nPlayIndex = 0;
            tree->Expand(first);
            tree->SetItemImage(first, CLocalViewTree::kImageFolderOpen);
            tree->SetItemImage(first, CLocalViewTree::kImageFolderOpen, wxTreeItemIcon_Selected);
        }
        const wxTreeItemId found = tree->FindItemByText(first, FileNameOf(m_strRequestedFile));
        if (found.IsOk())
            tree->MarkPlayingItem(found);
    }

    // The previous media and its lesson go; so does a download-and-play
    // that might still hand its file over.
    KillTimer(kTimerDlAndPlayWatch);
    KillTimer(kTimerBufferingWait);
    KillTimer(kTimerReopenWait);
    m_downloadProgress.m_bNetTaskAccepted = false;
    for (int id : {kTimerAssFiles, kTimerTimeDisplay, kTimerSubtitleToPlayer, kTimerPlaybackBegun})
        KillTimer(id);
    theApp.m_strPlayingNetFile.Empty();
    // The engine may hold a stop while its output lets a subtitle go: the
    // player goes quiet now and stops on its own shortly.
    if (CVlcPlayer* player = GetMainPlayer())
        player->StopWithoutWaiting();
    theApp.m_strMediaPath.Empty();
    theApp.m_strMediaName.Empty();
    theApp.m_strScriptPath.Empty();
    theApp.m_strPlaybackStarted.Empty();
    theApp.m_strDocumentLoaded.Empty();
    theApp.ClearSentenceModel();
    ClearPlayPosition();

    ShowPane(m_wndPlayFromPanPane, false);
    ShowPane(m_wndPlayListPane, false);

    // From the dictionary's or the cloud disk's page the lesson view takes over.
    const bool panPageFocused =
        m_wndPlayFromPanPane && m_wndPlayFromPanPane->m_wndView && m_wndPlayFromPanPane->m_wndView->HasFocusWithin();
    if (DictionaryPageHasFocus() || panPageFocused) {
        ShowCentralView(kViewLesson);
        if (m_pActiveView)
            m_pActiveView->SetFocus();
    }

    if (!IsRegularFile(m_strRequestedFile)) {
        theApp.ShowMessage("没有视频文件！", "error", 5000);
        return false;
    }
    NoteMediaOpening(m_strRequestedFile);
    theApp.m_strPlayFilePath = m_strRequestedFile;
    FindSubtitleFile(m_strRequestedFile);
    ShowNextLessonOpening();

    ShowPane(m_wndPlayListPane, false);
    return true;
}

// Esc and Space reach the window only through a focused window inside it,
// and the focus may have been on the ribbon or the play list, now hidden. A
// window manager does not give the small window the focus by itself.
void CMainFrame::TakeKeysInCompactStyle()
{
    wxWindow* focus = FindFocus();
    if (focus == nullptr || wxGetTopLevelParent(focus) != this || !focus->IsShownOnScreen())
        (m_pActiveView ? static_cast<wxWindow*>(m_pActiveView) : this)->SetFocus();
    Raise();
}

// The compact window is a quarter of the screen wide: beside the video the
// lesson text would have too little width to show a sentence. The video
// goes above it, without its pane's caption, and the text takes the whole
// width, its lines wrapped, the current sentence and its Chinese line whole.
void CMainFrame::ArrangeCompactStyle(bool compact)
{
    // The docks are sized anew for the window of either style.
    m_nLaidOutWidth = 0;
    wxAuiPaneInfo& info = m_auiManager.GetPane(m_wndPlayerPane);
    if (info.IsOk()) {
        if (compact)
            info.Top().CaptionVisible(false).MinSize(100, kCompactVideoLeast);
        else
            info.Left().CaptionVisible(true).MinSize(100, 100);
        m_auiManager.Update();
        SetPlayerPaneSize(compact ? CompactVideoHeight() : LessonPlayerPaneWidth());
    }
    if (auto* lesson = dynamic_cast<CQuenlowView*>(FindView(kViewLesson)))
        lesson->KeepSentenceAtTop(compact);
}

int CMainFrame::CompactVideoHeight() const
{
    return std::max(kCompactVideoLeast, GetClientSize().y / 3);
}

void CMainFrame::SetMiniStyle(bool compact)
{
    // The ribbon (with its application button) and the status bar go away in
    // the compact style; the frame shows the player small in the middle.
    wxSizer* sizer = GetSizer();
    sizer->Show(m_wndRibbonBar, !compact);
    sizer->Show(m_wndStatusBar, !compact);
    // So does the notice row, which would take a fifth of the small window.
    sizer->Show(m_wndCaptionBar, !compact);
    if (wxWindow* button = m_pRibbonBar->GetApplicationButton())
        button->Show(!compact);
    Layout();
    ArrangeCompactStyle(compact);
    if (compact) {
        ShowPane(m_wndPlayListPane, false);
        Show();
        Maximize(false);
        const int w = theApp.m_nScreenWidth;
        const int h = theApp.m_nScreenHeight;
        // A third of the screen tall (not a quarter): the current sentence
        // and its Chinese line fit under the video.
        SetSize(w / 4, h / 4, w / 4, h / 3);
        Refresh();
        TakeKeysInCompactStyle();
    } else {
        KillTimer(kTimerShowPlayerPane);
        SetTimer(kTimerShowPlayerPane, 500);
        Show();
        Maximize(true);
    }
}

