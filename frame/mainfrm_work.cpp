// The main frame's periodic work: the delayed start-up, the once-a-second
// tick, the mailboxes that other windows leave for the frame, the local media
// tree, the batch subtitle fetch, the manual update check, the playback keys
// and dropped files.
#include <atomic>

#include <wx/anybutton.h>
#include <wx/app.h>
#include <wx/bmpbuttn.h>
#include <wx/combobox.h>
#include <wx/dnd.h>
#include <wx/ribbon/bar.h>
#include <wx/stc/stc.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include "catalogue/core/playhistory.h"
#include "catalogue/localviewtree.h"
#include "catalogue/playlistpane.h"
#include "controls/btnst.h"
#include "lesson/core/assfilewriter.h"
#include "online/inputnetadressdlg.h"
#include "online/playfrompanpane.h"
#include "online/core/onlinesubtitle.h"
#include "online/updatedlg.h"
#include "platform/file.h"
#include "platform/pathname.h"
#include "platform/netconnection.h"
#include "ui/focuskeeper.h"
#include "ui/wxtext.h"
#include "playback/playerdlg.h"
#include "playback/playerpane.h"
#include "playback/vlcplayer.h"
#include "ui/mybutton.h"
#include "ui/searchdlg.h"
#include "core/desktopshortcut.h"
#include "core/hostaddress.h"
#include "core/droppedfiles.h"
#include "frame/mainfrm.h"
#include "frame/mainribbon.h"
#include "ui/playercommand.h"
#include "core/productsettings.h"
#include "core/quenlow.h"
#include "frame/ribbonstatusbar.h"
#include "core/updatecheck.h"
#include "core/updateresult.h"
#include "ui/viewbase.h"
#include "vocabulary/core/wordlookup.h"
#include "vocabulary/detailwordpane.h"
#include "vocabulary/minihtmldlg.h"
#include "vocabulary/wordonlineview.h"
#include "online/panhtmlview.h"
#include "ui/explorer1.h"

namespace {

// Hands dropped files to the frame.
class CFrameDropTarget : public wxFileDropTarget {
public:
    explicit CFrameDropTarget(CMainFrame* frame) : m_frame(frame) {}
    bool OnDropFiles(wxCoord, wxCoord, const wxArrayString& names) override
    {
        std::vector<CString> paths;
        for (const wxString& name : names)
            paths.push_back(FromWx(name));
        m_frame->OnDropFiles(paths);
        return true;
    }

private:
    CMainFrame* m_frame;
};

} // namespace

// ---------------------------------------------------------------------------
// Timers

void CMainFrame::ShowMessageSlot()
{
    // One notice at a time, each for its time: the next waits while the bar
    // shows one whose seconds have not run out, and while a full-screen video
    // covers the bar. A notice about the same work as the one shown (its
    // outcome after a "please wait") makes that one stale and replaces it at
    // once.
    if (theApp.m_bVideoFullScreen)
        return;
    int kind = 0;
    int seconds = 0;
    CString text;
    if (IsCaptionBarShown() && theApp.m_nCaptionCountdown > 0) {
        if (theApp.TakeMessageAbout(m_nShownTopic, kind, text, seconds))
            ShowCaptionMessage(kind, text, seconds, m_nShownTopic);
        return;
    }
    if (m_heldCaption) {
        ShowHeldCaptionMessage();
        return;
    }
    ENoticeTopic topic = kNoticeIndependent;
    if (theApp.TakeMessage(kind, text, seconds, &topic))
        ShowCaptionMessage(kind, text, seconds, topic);
}

void CMainFrame::ShowTalkDownloads(const STalkDownloadNews& news)
{
    // Talks go on downloading beside a download-and-play, whose figures
    // the learner waits on: the pane is the talks' only while no network
    // file is under way, else the two texts would take turns each second.
    const bool netFileUnderWay = m_downloadProgress.m_bAwaitingTask || !theApp.m_strPlayingNetFile.IsEmpty();
    if (!news.statusText.IsEmpty() && !netFileUnderWay) {
        if (m_downloadProgress.showStatus)
            m_downloadProgress.showStatus(kStatusDownloadElement, news.statusText);
        theApp.m_strDownloadStatusText = news.statusText;
    }
    const bool listByFile = theApp.m_strPlaylistFilter == "Script" || theApp.m_strPlaylistFilter == "Vedio";
    if (!news.done.empty() && listByFile && m_wndPlayListPane->ShowsTalkList())
        RefillTalkList(theApp.m_strTalkCategory, theApp.m_strTalkSortField, false);
}

void CMainFrame::OnDelayedStartupTick()
{
    KillTimer(kTimerDelayedStartup);
    m_pLessonView = GetActiveView();

    // The playlist opens across the window, unless the learner has opened a
    // pane already: shown beside it, it would squeeze that pane to nothing.
    const bool paneChosen = IsPaneVisible(m_wndPlayFromPanPane) || IsPaneVisible(m_wndDetailWordPane) ||
                            IsPaneVisible(m_wndPlayerPane);
    if (!paneChosen) {
        ShowPane(m_wndPlayListPane, true);
        DockPane(m_wndPlayListPane);
        SetPlayListPaneSize(theApp.m_nScreenWidth);
    }
    // The talk folder is left as it is: ".srt" files below "Playlist" may be
    // the learner's own.
    theApp.m_strStartupDone = "true";
    const wxRect pane = m_wndPlayListPane->GetScreenRect();
    theApp.m_rcPlaylistPane = CRect(pane.x, pane.y, pane.x + pane.width, pane.y + pane.height);
    m_pVolumeSlider->SetPos(theApp.m_nVolume);

    CreateDesktopShortcut();

    if (m_downloaderExchange.BeginReplacement(m_strNewDownloaderPath))
        SetTimer(kTimerDownloaderReplace, kDownloaderReplaceDelayMs);

    // The update server's name is resolved on the frame's worker; the
    // automatic check starts when the address is back (OnUpdateHostResolved).
    const CString host = GetProductSetting("UpdateServerHost");
    m_bUpdateHostPending = m_worker.Post([this, host](const std::atomic<bool>&) -> CFrameWorker::Completion {
        const CString address = ResolveHostIPv4(host);
        return [this, address] { OnUpdateHostResolved(address); };
    });

    m_downloaderExchange.CleanUpExchangeFiles(m_strFirstStartPath);

    // An update download of the last run that ended after its window closed
    // (or still reports itself under way) is told now, by the same watch.
    if (FileExists(UpdateResultPath(theApp.m_strAppDir)))
        SetTimer(kTimerUpdateDownloadWatch, 1000);
}

void CMainFrame::OnUpdateHostResolved(const CString& address)
{
    m_bUpdateHostPending = false;
    theApp.m_strUpdateServerHost = address.Find('.') >= 0 ? address : CString();
    theApp.m_strUpdateDataSize.Empty();
    if (FileExists(theApp.m_strUpdateDataPath))
        theApp.m_strUpdateDataSize.Format("%lld", static_cast<long long>(theApp.GetFileLength(theApp.m_strUpdateDataPath)));
    if (m_dlgUpdate)
        m_dlgUpdate->StartUpdateCheck(CString(), CString());
}

void CMainFrame::OnSecondWorkTick()
{
    m_downloaderExchange.ReadDownloaderCommand();
    PollPendingCommand();
    {
        // A failed download-and-play replaces its "please wait" notice.
        const CNoticeTopicScope downloadNotices(kNoticeNetDownload);
        // The watch judges a report when it is read, not up to a second
        // later at its own tick: junk is told in the same second.
        if (m_downloadProgress.ReadDownloadProgress() && IsTimerRunning(kTimerDlAndPlayWatch))
            m_downloadProgress.OnDlAndPlayTick();
    }
    ShowTalkDownloads(m_talkDownloads.ReadReports());
    const bool netFileUnderWay = m_downloadProgress.m_bAwaitingTask || !theApp.m_strPlayingNetFile.IsEmpty();
    if (!m_strUpdateProgressText.IsEmpty() && !netFileUnderWay)
        ShowUpdateProgress(m_strUpdateProgressText);
    ShowMessageSlot();

    // The compact player and a full-screen video stay above other windows.
    const bool onTop = theApp.m_bVideoFullScreen || theApp.m_bWindowFullScreen;
    if (onTop && theApp.m_nTopMostState == 0) {
        SetWindowStyleFlag(GetWindowStyleFlag() | wxSTAY_ON_TOP);
        theApp.m_nTopMostState = 1;
    } else if (!onTop && theApp.m_nTopMostState != 0) {
        SetWindowStyleFlag(GetWindowStyleFlag() & ~wxSTAY_ON_TOP);
        theApp.m_nTopMostState = 0;
    }
    if (theApp.m_bWindowFullScreen && !IsPaneVisible(m_wndPlayerPane))
        ShowPane(m_wndPlayerPane, true);

    {
        const CNoticeTopicScope downloadNotices(kNoticeNetDownload);
        m_downloadProgress.OnStallTick();
    }
    m_downloaderExchange.HandOver();
}

void CMainFrame::OnSearchBoxTick()
{
    m_strSearchText = FromWx(m_dlgSearch->m_editSearch->GetValue());
    m_strSearchText.Trim();
    // Three bytes of program text: "abc", or two Chinese characters (four).
    if (m_strSearchText != m_strPrevSearchText && m_strSearchText.GetLength() >= 3) {
        m_strPrevSearchText = m_strSearchText;
        theApp.m_strPlaylistSearch = m_strSearchText;
        m_wndPlayListPane->FillTalkList(theApp.m_strTalkCategory, theApp.m_strTalkSortField);
        SetPaneCaption(m_wndPlayListPane, theApp.m_strPlaylistCaption);
        m_nSearchPollCount = 0;
        return;
    }
    if (++m_nSearchPollCount >= 10) {
        m_nSearchPollCount = 0;
        KillTimer(kTimerSearchBox);
        m_dlgSearch->m_editSearch->ChangeValue(wxString());
        m_dlgSearch->Hide();
    }
}

void CMainFrame::OnUpdateCheckTick()
{
    KillTimer(kTimerUpdateCheck);
    StartManualUpdateCheck();
}

void CMainFrame::StartSubtitlePackageWait(int jobId)
{
    theApp.m_strSubtitleFetched.Empty();
    m_nLessonJobId = jobId;
    m_strSubtitleWaitMedia = theApp.m_strPlayFilePath;
    KillTimer(kTimerSubtitlePackageWait);
    SetTimer(kTimerSubtitlePackageWait, 1000);
}

void CMainFrame::OnSubtitlePackageWaitTick()
{
    // The update dialog unpacks the package, keeps it in the store and names
    // its lesson in m_strScriptPath; the lesson is put in while the media
    // plays. The wait ends with the job (the dialog then shows why no lesson
    // came) or when another media was asked for meanwhile.
    const bool sameMedia = theApp.m_strPlayFilePath == m_strSubtitleWaitMedia;
    if (theApp.m_strSubtitleFetched.GetLength() > 1) {
        KillTimer(kTimerSubtitlePackageWait);
        theApp.m_strSubtitleFetched.Empty();
        if (sameMedia)
            AdoptArrivedLesson();
        return;
    }
    const ESubtitleJobEnd end = m_dlgUpdate ? m_dlgUpdate->JobEnd(m_nLessonJobId) : ESubtitleJobEnd::Failed;
    if (!sameMedia || end != ESubtitleJobEnd::Running)
        KillTimer(kTimerSubtitlePackageWait);
}

void CMainFrame::OnBatchSubtitleStepTick()
{
    KillTimer(kTimerBatchSubtitleStep);
    const int count = theApp.m_arrSubtitleFetchList.GetSize();
    if (m_nSubtitleFetchIndex >= count) {
        m_bSubtitleBatchRunning = false;
        CString text;
        text.Format("字幕下载完成：%d个视频中获取到%d个字幕。", count, m_nBatchFetched);
        theApp.SetMessage(kMessageInfo, text, 5, kNoticeSubtitleFetch);
        return;
    }
    CString text;
    text.Format("正在处理第%d个视频/共%d个视频。", m_nSubtitleFetchIndex + 1, count);
    theApp.SetMessage(kMessageInfo, text, 5, kNoticeSubtitleFetch);
    FetchListSubtitle(theApp.m_arrSubtitleFetchList[m_nSubtitleFetchIndex]);
}

void CMainFrame::StopSubtitleBatch()
{
    if (!m_bSubtitleBatchRunning)
        return;
    m_bSubtitleBatchRunning = false;
    KillTimer(kTimerBatchSubtitleStep);
    KillTimer(kTimerBatchSubtitleWait);
    // A look-up under way ends on its own; a package it brings is kept.
    CString text;
    text.Format("已停止获取字幕：%d个视频中处理了%d个，获取到%d个字幕。", theApp.m_arrSubtitleFetchList.GetSize(),
                m_nSubtitleFetchIndex, m_nBatchFetched);
    theApp.SetMessage(kMessageInfo, text, 5, kNoticeSubtitleFetch);
}

void CMainFrame::FetchListSubtitle(const CString& mediaPath)
{
    m_strFetchDigest = m_fileSha1.GetFileSha1(mediaPath, theApp.m_strSha1TmpPath, theApp.m_strSha1TmpPath2);
    // A file without a digest (missing or unreadable), or whose package the
    // store already holds, needs nothing: the batch goes on.
    if (m_strFetchDigest.IsEmpty() || !m_dlgUpdate || m_wndDetailWordPane->IsInSubtitleLibrary(m_strFetchDigest)) {
        ++m_nSubtitleFetchIndex;
        SetTimer(kTimerBatchSubtitleStep, 1000);
        return;
    }
    // The job asks the host and keeps what it fetches under this digest;
    // without a host there is nothing to ask.
    const CString address = OnlineSubtitleAddress(GetProductSetting("SubtitleHost"), m_strFetchDigest);
    if (address.IsEmpty()) {
        ++m_nSubtitleFetchIndex;
        SetTimer(kTimerBatchSubtitleStep, 1000);
        return;
    }
    m_nBatchJobId = m_dlgUpdate->StartSubtitleDownload(address, m_strFetchDigest, mediaPath, true);
    m_nBatchWaitTicks = 0;
    SetTimer(kTimerBatchSubtitleWait, 1000);
}

void CMainFrame::OnBatchSubtitleWaitTick()
{
    // The job ended (fetched, missing or failed), or the wait gave up: the
    // batch goes on either way.
    const ESubtitleJobEnd end = m_dlgUpdate ? m_dlgUpdate->JobEnd(m_nBatchJobId) : ESubtitleJobEnd::Failed;
    const bool ended = end != ESubtitleJobEnd::Running;
    if (ended || ++m_nBatchWaitTicks >= kSubtitleWaitLimit) {
        KillTimer(kTimerBatchSubtitleWait);
        if (end == ESubtitleJobEnd::Fetched)
            ++m_nBatchFetched;
        m_nBatchWaitTicks = 0;
        ++m_nSubtitleFetchIndex;
        SetTimer(kTimerBatchSubtitleStep, 1000);
    }
}

void CMainFrame::OnSubtitleOffsetTick()
{
    KillTimer(kTimerSubtitleOffset);
    WriteLessonSubtitleFiles([this] {
        if (theApp.m_strScriptPath == theApp.m_strBlankScriptPath || !FileExists(theApp.m_strScriptPath))
            return;
        if (CVlcPlayer* player = GetMainPlayer())
            player->SetSubtitleFile(
                theApp.AnsiToUtf8(LessonSubtitleFileOfMode(theApp, theApp.m_strAssBothPath)));
    });
}

// ---------------------------------------------------------------------------
// Mailboxes

void CMainFrame::PollPendingCommand()
{
    if (theApp.m_strPendingCommand == "HalvikEnglishPlayNetFile:") {
        theApp.m_strPendingCommand.Empty();
        PlayDownloadingNetFile();
    }
    if (theApp.m_strAddressBarCommand == "OnOpenNetmedia:") {
        theApp.m_strAddressBarCommand.Empty();
        ShowNetAddressBar();
    }
    if (theApp.m_strSubtitleCommand == "HalvikEnglishGetNetSubtitles:") {
        theApp.m_strSubtitleCommand.Empty();
        const int count = theApp.m_arrSubtitleFetchList.GetSize();
        CString text;
        text.Format("有%d个视频需要获取字幕......", count);
        theApp.SetMessage(kMessageInfo, text, 5, kNoticeSubtitleFetch);
        if (count > 0) {
            m_nSubtitleFetchIndex = 0;
            m_nBatchFetched = 0;
            m_bSubtitleBatchRunning = true;
            // A batch queued anew replaces one under way.
            KillTimer(kTimerBatchSubtitleWait);
            SetTimer(kTimerBatchSubtitleStep, 1000);
        }
    }
    if (theApp.m_strWordPaneCommand == "OnBnClickedButtonPreword:") {
        theApp.m_strWordPaneCommand.Empty();
        ShowLookupHistoryEntry(-1);
    }
    if (theApp.m_strWordPaneCommand == "OnBnClickedButtonNextword:") {
        theApp.m_strWordPaneCommand.Empty();
        ShowLookupHistoryEntry(+1);
    }
    PerformWordBookCommand();
    if (theApp.m_strPanCommand.GetLength() > 1) {
        const CString command = theApp.m_strPanCommand;
        DispatchCommand(command);
        theApp.m_strPanCommand.Empty();
    }
}

void CMainFrame::PerformWordBookCommand()
{
    if (m_wndDetailWordPane == nullptr)
        return;
    if (theApp.m_strWordPaneCommand == "OnBnClickedButtonSaveword:") {
        theApp.m_strWordPaneCommand.Empty();
        m_wndDetailWordPane->OnSaveWord();
    }
    if (theApp.m_strWordPaneCommand == "OnBnClickedButtonDelword:") {
        theApp.m_strWordPaneCommand.Empty();
        m_wndDetailWordPane->OnDelWord();
    }
}

void CMainFrame::ForgetCachedMedia(const CString& path)
{
    for (int i = theApp.m_arrPlayList.GetSize() - 1; i >= 0; --i) {
        if (theApp.m_arrPlayList[i] != path)
            continue;
        theApp.m_arrPlayList.RemoveAt(i);
        if (theApp.m_nPlayIndex >= i)
            theApp.m_nPlayIndex = theApp.m_nPlayIndex == i ? -1 : theApp.m_nPlayIndex - 1;
    }
    CLocalViewTree* tree = m_wndPlayListPane ? m_wndPlayListPane->m_wndTree : nullptr;
    if (!tree)
        return;
    wxTreeItemIdValue cookie;
    const wxTreeItemId current = tree->GetFirstChild(tree->GetRootItem(), cookie);
    if (!current.IsOk() || FromWx(tree->GetItemText(current)) != "当前播放列表")
        return;
    const CString name = FileNameOf(path);
    std::vector<wxTreeItemId> gone;
    wxTreeItemIdValue childCookie;
    for (wxTreeItemId item = tree->GetFirstChild(current, childCookie); item.IsOk();
         item = tree->GetNextChild(current, childCookie)) {
        if (tree->ItemName(item) == name)
            gone.push_back(item);
    }
    for (const wxTreeItemId& item : gone)
        tree->Delete(item);
}

void CMainFrame::PlayDownloadingNetFile()
{
    theApp.m_arrPlayList.RemoveAll();
    CLocalViewTree* tree = m_wndPlayListPane->m_wndTree;
    wxTreeItemIdValue cookie;
    const wxTreeItemId current = tree->GetFirstChild(tree->GetRootItem(), cookie);
    if (current.IsOk()) {
        tree->DeleteChildItems(current);
        tree->AddFolderMedia(current, theApp.m_strCacheDir);
        tree->Expand(current);
        tree->SetItemImage(current, CLocalViewTree::kImageFolderOpen);
    }

    const CString name = FileNameOf(theApp.m_strMediaPath);
    for (int i = 0; i < theApp.m_arrPlayList.GetSize(); ++i) {
        if (theApp.m_arrPlayList[i].Find(name) >= 0) {
            theApp.m_nPlayIndex = i;
            break;
        }
    }
    theApp.m_strScriptPath.Empty();
    theApp.m_strPlayingNetFile = "true";
    theApp.m_nResumeTime = 0;
    const int count = theApp.m_arrPlayList.GetSize();
    CString file;
    if (theApp.m_nPlayIndex >= 0 && theApp.m_nPlayIndex < count)
        file = theApp.m_arrPlayList[theApp.m_nPlayIndex];
    else if (theApp.m_nPlayIndex < 0 && count > 0)
        file = theApp.m_arrPlayList[0];

    if (dynamic_cast<CWordOnlineView*>(GetActiveView()) || dynamic_cast<CPanHtmlView*>(GetActiveView())) {
        if (m_pLessonView) {
            SwitchView(kViewLesson);
            m_pLessonView->SetFocus();
        }
    }
    if (!FileExists(file)) {
        theApp.SetMessage(kMessageError, "播放文件不存在！", 5);
        return;
    }

    const wxTreeItemId item = current.IsOk() ? tree->FindItemByText(current, FileNameOf(file)) : wxTreeItemId();
    if (item.IsOk())
        tree->MarkPlayingItem(item);

    theApp.m_strMediaPath.Empty();
    theApp.m_strMediaName.Empty();
    theApp.m_strScriptPath.Empty();
    ClearPlayPosition();
    ShowPane(m_wndPlayFromPanPane, false);
    ShowPane(m_wndPlayListPane, false);
    if (!FileExists(file)) {
        theApp.ShowMessage("没有视频文件！", "error", 5000);
        return;
    }
    NoteMediaOpening(file);
    theApp.m_strPlayFilePath = file;
    FindSubtitleFile(file);
}

void CMainFrame::ShowNetAddressBar()
{
    if (!m_dlgNetAddress)
        return;
    const int w = theApp.m_nScreenWidth;
    const wxPoint cursor = wxGetMousePosition();
    m_dlgNetAddress->SetSize(w / 4, cursor.y, w / 2 + 50, 25);
    m_dlgNetAddress->LayoutForScreenWidth(w);
    m_dlgNetAddress->ShowAt(wxPoint(w / 4, cursor.y));
    m_dlgNetAddress->m_editAddress->ChangeValue(wxString());
}

CString CMainFrame::MakeOnlineDictionaryUrl(const CString& word)
{
    return OnlineDictionaryAddress(word);
}

void CMainFrame::ShowLookupHistoryEntry(int direction)
{
    CStringArray& history = theApp.m_arrLookupHistory;
    const int count = history.GetSize();
    int& pos = theApp.m_nLookupHistoryPos;
    if (direction < 0) {
        if (pos <= 0)
            pos = count;
        if (pos <= 0)
            return;
        --pos;
    } else {
        if (pos >= count - 1)
            pos = -1;
        if (pos >= count - 1)
            return;
        ++pos;
    }
    const CString word = history[pos];
    m_wndDetailWordPane->LookUpWord(word);
    if (!theApp.m_dlgMiniHtml || !theApp.m_dlgMiniHtml->m_browser)
        return;
    // Locally the page written is the word's or says it was not found.
    if (theApp.m_strWordLookupMode == "OnWordHome")
        theApp.m_dlgMiniHtml->m_browser->Navigate(theApp.m_strDictWordHtmlPath);
    else
        theApp.m_dlgMiniHtml->m_browser->Navigate(MakeOnlineDictionaryUrl(word));
}

// ---------------------------------------------------------------------------
// The local media tree

bool CMainFrame::IsDirectory(const CString& path) { return IsFolder(path); }

void CMainFrame::RefreshLocalMediaTree()
{
    CLocalViewTree* tree = m_wndPlayListPane->m_wndTree;
    const wxTreeItemId root = tree->GetRootItem();
    tree->DeleteChildItems(root);
    m_wndPlayListPane->SetShowsTalkList(false);
    // The talk list's count no longer describes what the pane shows.
    SetPaneCaption(m_wndPlayListPane, "Playlist(播放列表)");
    tree->AppendItem(root, ToWx("当前播放列表"), CLocalViewTree::kImageFolder, CLocalViewTree::kImageFolder);
    // A store that cannot be read (a read-only drive, say) shows no history
    // at all: an empty one would pass for the learner's. A store not made
    // yet (the first start) holds no history and is no failure.
    const bool storeMade = IsRegularFile(theApp.m_strUserDataDbPath);
    // Something else in the store's place (a FIFO, a folder, a link to a
    // device) is no first start: nothing of the learner's is shown, and why.
    if (!storeMade && FileExists(theApp.m_strUserDataDbPath)) {
        theApp.ShowMessage("用户数据文件不是普通文件，无法读取：" + theApp.m_strUserDataDbPath, "error", 10000);
        return;
    }
    if (!storeMade) {
        theApp.m_arrPlayHistoryRows.RemoveAll();
        tree->AppendItem(root, ToWx("播放历史"), CLocalViewTree::kImageFolder, CLocalViewTree::kImageFolder);
    } else {
        // The session's first check of the store reads the whole file: it
        // runs on the worker, before the history is read there.
        if (theApp.m_strCheckedUserDataDbPath != theApp.m_strUserDataDbPath &&
            !theApp.m_bUserDataStoreCheckUnderWay) {
            const CString path = theApp.m_strUserDataDbPath;
            if (m_fileWorker.Post([path](const std::atomic<bool>&) -> CFrameWorker::Completion {
                    const auto check = std::make_shared<CQuenlowApp::SUserDataStoreCheck>(
                        CQuenlowApp::CheckUserDataStore(path));
                    return [check] { theApp.TakeUserDataStoreCheck(*check); };
                }))
                theApp.BeginUserDataStoreCheck();
        }
        // A long history takes a second to read and to find on the disk: it
        // is read on the worker and put in once read, in slices.
        const unsigned generation = ++m_nHistoryReadGeneration;
        m_bFoldersUnread = false;
        const CString store = theApp.m_strUserDataDbPath;
        const CString table = theApp.m_strPlayHistoryTable;
        m_bReadingPlayHistory = m_fileWorker.Post([this, generation, store, table](
                                                      const std::atomic<bool>& stopping) -> CFrameWorker::Completion {
            // The tree's items are made here too: 100,000 of them take a while.
            auto entries = std::make_shared<std::optional<std::vector<CLocalViewTree::SNamedItem>>>();
            if (const auto read = ReadPlayHistory(store, table, stopping)) {
                entries->emplace();
                (*entries)->reserve(read->size());
                for (const SPlayHistoryEntry& entry : *read)
                    (*entries)->push_back({entry.name, entry.mediaKind + 2});
            }
            return [this, generation, entries] {
                if (generation != m_nHistoryReadGeneration)
                    return;
                m_bReadingPlayHistory = false;
                ShowPlayHistory(*entries);
            };
        });
    }

    CString cacheName = FileNameOf(theApp.m_strCacheDir.Right(1) == "/" ? theApp.m_strCacheDir.Left(theApp.m_strCacheDir.GetLength() - 1)
                                                                        : theApp.m_strCacheDir);
    cacheName.Trim();
    if (!cacheName.IsEmpty() && IsDirectory(theApp.m_strCacheDir)) {
        tree->ShowExpanderIfFilled(
            tree->AppendItem(root, ToWx(cacheName), CLocalViewTree::kImageFolder, CLocalViewTree::kImageFolder),
            theApp.m_strCacheDir);
        theApp.PutRecord(theApp.m_strLocalPlaylistTable, cacheName, theApp.m_strCacheDir, CString(), CString(),
                         CString(), CString());
    }

    // The cache folder's record may have made the store just now.
    if (!IsRegularFile(theApp.m_strUserDataDbPath))
        theApp.m_arrLocalPlaylistRows.RemoveAll();
    else if (!theApp.LoadTable(theApp.m_strLocalPlaylistTable, CString())) {
        // Told with the history, once: the history's failure says it all.
        m_bFoldersUnread = true;
        return;
    }
    const CStringArray folders = theApp.m_arrLocalPlaylistRows;
    for (int r = 0; r < folders.GetSize() / kUserDataRowCells; ++r) {
        const CString key = folders[r * kUserDataRowCells];
        if (key == cacheName)
            continue;
        CString folder = folders[r * kUserDataRowCells + 1];
        folder.Trim();
        if (IsDirectory(folder))
            tree->ShowExpanderIfFilled(tree->AppendNamedItem(root, key, CLocalViewTree::kImageFolder), folder);
        else
            tree->AppendMissingFolder(key, folder);
    }
}

void CMainFrame::ShowPlayHistory(std::optional<std::vector<CLocalViewTree::SNamedItem>>& entries)
{
    CLocalViewTree* tree = m_wndPlayListPane->m_wndTree;
    const wxTreeItemId root = tree->GetRootItem();
    wxTreeItemIdValue cookie;
    const wxTreeItemId current = tree->GetFirstChild(root, cookie);
    if (!current.IsOk())
        return;
    std::vector<CLocalViewTree::SNamedItem> items;
    if (entries) {
        items = std::move(*entries);
    } else {
        // Read as the application object reads it, which tells the learner
        // why a store cannot be read (once) and keeps a damaged one aside.
        // A store that cannot be read shows no history at all: an empty one
        // would pass for the learner's.
        if (!theApp.LoadTableOrTell(theApp.m_strPlayHistoryTable, CString()))
            return;
        // Newest entries first. A file not found now may be on a drive that
        // is not plugged in: it is left out, and its record kept.
        const CStringArray rows = theApp.m_arrPlayHistoryRows;
        for (int r = rows.GetSize() / kUserDataRowCells - 1; r >= 0; --r) {
            CString path = rows[r * kUserDataRowCells + 1];
            path.Trim();
            if (IsRegularFile(path))
                items.push_back({rows[r * kUserDataRowCells], theApp.GetMediaKind(path) + 2});
        }
    }
    // Second, after 当前播放列表.
    const wxTreeItemId history = tree->InsertItem(root, current, ToWx("播放历史"), CLocalViewTree::kImageFolder,
                                                  CLocalViewTree::kImageFolder);
    tree->AppendNamedItemsInSlices(history, std::move(items));
    if (m_bFoldersUnread)
        theApp.LoadTableOrTell(theApp.m_strLocalPlaylistTable, CString());
}

// ---------------------------------------------------------------------------
// The manual update check

void CMainFrame::StartManualUpdateCheck()
{
    if (m_bUpdateCheckRunning)
        return;
    SUpdateCheckRequest request = MakeUpdateCheckRequest();
    request.isConnected = m_fnNetworkConnected ? m_fnNetworkConnected : std::function<bool()>(IsNetworkConnected);
    // The check waits on the network: it runs on the frame's worker, which
    // hands its outcome back to the user-interface thread. Closing the frame
    // cancels a request under way.
    m_bUpdateCheckRunning =
        m_worker.Post([this, request](const std::atomic<bool>& stopping) -> CFrameWorker::Completion {
            SUpdateCheckRequest cancellable = request;
            cancellable.cancel = &stopping;
            const SUpdateCheckOutcome outcome = CheckForUpdate(cancellable);
            const int result = outcome.result == EUpdateCheckResult::NewVersion ? 1 : 0;
            return [this, result, outcome] {
                OnUpdateCheckDone(result, outcome.messageKind, outcome.message, outcome.messageSeconds);
            };
        });
}

void CMainFrame::OnUpdateCheckDone(int result, int messageKind, const CString& message, int messageSeconds)
{
    m_bUpdateCheckRunning = false;
    theApp.SetMessage(messageKind, message, messageSeconds, kNoticeUpdate);
    // A new version is the downloader's work; queuing the command starts the
    // downloader when it does not run. It leaves how the download ended in
    // the result file, which is watched until then.
    if (result != 1)
        return;
    // A check that began before the download did finds the same update.
    if (IsUpdateDownloading()) {
        theApp.SetMessage(kMessageInfo, UpdateUnderWayText(), 5, kNoticeUpdate);
        return;
    }
    const CString resultPath = UpdateResultPath(theApp.m_strAppDir);
    DeleteFile(resultPath);   // an earlier run's
    if (SendDownloaderCommand(kUpdateDownloaderCommand)) {
        KillTimer(kTimerUpdateDownloadWatch);
        SetTimer(kTimerUpdateDownloadWatch, 1000);
    }
}

void CMainFrame::OnUpdateDownloadWatchTick()
{
    std::optional<SUpdateDownloadEnd> end = TakeUpdateResult(UpdateResultPath(theApp.m_strAppDir));
    // How far the download is: shown in the download field each second.
    const std::optional<SUpdateProgress> progress = ReadUpdateProgress(UpdateResultPath(theApp.m_strAppDir));
    m_strUpdateProgressText = !end && progress ? UpdateProgressText(*progress) : CString();
    const bool netFileUnderWay = m_downloadProgress.m_bAwaitingTask || !theApp.m_strPlayingNetFile.IsEmpty();
    if (!m_strUpdateProgressText.IsEmpty() && !netFileUnderWay)
        ShowUpdateProgress(m_strUpdateProgressText);
    if (!end) {
        // A downloader that went away without a word never will tell.
        m_nUpdateWatchIdleTicks = m_downloaderExchange.isDownloaderRunning() ? 0 : m_nUpdateWatchIdleTicks + 1;
        if (m_nUpdateWatchIdleTicks < kUpdateWatchIdleLimit)
            return;
        end = SUpdateDownloadEnd {false, "下载程序没有运行"};
    }
    KillTimer(kTimerUpdateDownloadWatch);
    m_nUpdateWatchIdleTicks = 0;
    m_strUpdateProgressText.Empty();
    // The field's last figure is over: it is not left beside the end.
    if (theApp.m_strDownloadStatusText.Find(kUpdateProgressPrefix) == 0)
        ShowUpdateProgress(kIdleDownloadStatusText);
    theApp.SetMessage(end->done ? kMessageInfo : kMessageError, UpdateEndMessage(*end), 10, kNoticeUpdate);
}

// The figure is the download field's, which climbs on each second: a
// figure copied into the notice would stand still beside it.
CString CMainFrame::UpdateUnderWayText() const { return kUpdateUnderWayText; }

void CMainFrame::ShowUpdateProgress(const CString& text)
{
    if (m_downloadProgress.showStatus)
        m_downloadProgress.showStatus(kStatusDownloadElement, text);
    theApp.m_strDownloadStatusText = text;
}

// ---------------------------------------------------------------------------
// Keys and drops

bool CMainFrame::IsTypingTarget(wxWindow* focus)
{
    if (auto* text = dynamic_cast<wxTextCtrl*>(focus))
        return text->IsEditable();
    if (auto* combo = dynamic_cast<wxComboBox*>(focus))
        return !combo->HasFlag(wxCB_READONLY);
    return false;   // the lesson texts included: their keys are the player's
}

bool CMainFrame::KeepsPlayerKeysFrom(wxWindow* focus)
{
    return dynamic_cast<wxAnyButton*>(focus) != nullptr || dynamic_cast<CButtonST*>(focus) != nullptr ||
           dynamic_cast<CMyButton*>(focus) != nullptr || dynamic_cast<wxStyledTextCtrl*>(focus) != nullptr;
}

// Space, the arrows and Esc act on the player wherever the focus is in the
// window, except in a box the learner types into, which keeps them. After
// the player the key goes on to the focused window - a tree or list moves
// its selection, a web page scrolls - unless that is a button or a lesson
// text (KeepsPlayerKeysFrom).
void CMainFrame::OnPlaybackKey(wxKeyEvent& event)
{
    const int code = event.GetKeyCode();
    const bool playerKey = code == WXK_SPACE || code == WXK_ESCAPE || code == WXK_LEFT || code == WXK_RIGHT ||
                           code == WXK_UP || code == WXK_DOWN;
    wxWindow* focus = wxWindow::FindFocus();
    if (!playerKey || IsTypingTarget(focus)) {
        event.Skip();
        return;
    }
    if (!KeepsPlayerKeysFrom(focus))
        event.Skip();
    CVlcPlayer* player = GetMainPlayer();
    switch (code) {
    case WXK_SPACE: {
        if (PracticeHoldsPlayer() || PointReadHoldsTransport())
            break;   // the practice's clip, not the lesson; a point-read's sentence
        const int state = m_fnKeyPlayerState ? m_fnKeyPlayerState() : (player ? player->GetState() : 0);
        if (state == CVlcPlayer::kStatePlaying)
            OnPause();
        else if (state == CVlcPlayer::kStatePaused)
            OnPlay();
        break;
    }
    case WXK_ESCAPE: {
        const bool engineFull = m_fnKeyPlayerFullscreen ? m_fnKeyPlayerFullscreen() : (player && player->IsFullscreen());
        if (!theApp.m_bWindowFullScreen || engineFull) {
            event.Skip();   // not the compact style's: a dialog or list may want it
            break;
        }
        // Leave the compact player style: ribbon and status bar come back,
        // half a second later the player pane.
        theApp.m_bWindowFullScreen = 0;
        SetMiniStyle(false);
        break;
    }
    case WXK_LEFT:
    case WXK_RIGHT: {
        if (theApp.m_strPlayState != "OnPlay")
            break;
        const int64_t delta = code == WXK_LEFT ? -10000 : 10000;
        if (m_fnKeySkip)
            m_fnKeySkip(delta);
        else if (player)
            player->Seek(std::max<int64_t>(0, player->GetTime() + delta));
        break;
    }
    case WXK_UP:
    case WXK_DOWN:
        if (theApp.m_strPlayState != "OnPlay")
            break;
        if (code == WXK_UP)
            PostPlayerCommand(this, "HalvikSoftPlayerPlayPre:", "HalvikSoftPlayerPlayPre:");
        else
            PostPlayerCommand(this, "HalvikSoftPlayerPlayNext:", "HalvikSoftPlayerPlayNext:");
        break;
    default:
        break;
    }
}

void CMainFrame::OnDropFiles(const std::vector<CString>& paths)
{
    const SDroppedFiles dropped = FilterDroppedFiles(paths);
    switch (ApplyDroppedFiles(dropped)) {
    case EDropAction::PlayMedia:
        PostPlayerCommand(this, "HalvikSoftPlayerPlayLocalFile:", "HalvikSoftPlayerPlayLocalFile:");
        break;
    case EDropAction::LoadSubtitle:
        if (m_wndPlayerPane && m_wndPlayerPane->m_dlgPlayer)
            m_wndPlayerPane->m_dlgPlayer->LoadSubtitle(dropped.subtitles[0]);
        break;
    case EDropAction::None:
        break;
    }
}

void CMainFrame::BindWork()
{
    if (m_bWorkBound)
        return;
    m_bWorkBound = true;
    SetDropTarget(new CFrameDropTarget(this));
    Bind(wxEVT_CHAR_HOOK, &CMainFrame::OnPlaybackKey, this);
    // A focused window that goes (the lesson text when the bilingual list
    // takes its place after a ribbon click, the ribbon in the compact player
    // style) leaves the window without one: the central view takes the keys.
    KeepKeyboardFocus(*this, [this] {
        if (theApp.m_bWindowFullScreen)
            TakeKeysInCompactStyle();
        else
            (m_pActiveView ? static_cast<wxWindow*>(m_pActiveView) : this)->SetFocus();
    });
    // A notice about work under way is shown as soon as it is given (the
    // writer may be another thread), not at the next second.
    theApp.SetNoticeListener([this] { CallAfter([this] { ShowMessageSlot(); }); });
    BindFrameCommands();
}
