// The central view that follows the ribbon category, and the pane operations.
#include <algorithm>

#include <wx/aui/aui.h>
#include <wx/sizer.h>

#include "lesson/doublelangformview.h"
#include "lesson/quenlowview.h"
#include "lesson/speechformview.h"
#include "online/playfrompanpane.h"
#include "online/updateformview.h"
#include "platform/file.h"
#include "ui/wxtext.h"
#include "playback/playerdlg.h"
#include "playback/playerpane.h"
#include "playback/purewmpdialog.h"
#include "catalogue/playlistpane.h"
#include "frame/escapedutyview.h"
#include "frame/helpview.h"
#include "frame/mainfrm.h"
#include "frame/mainribbon.h"
#include "core/activeview.h"
#include "core/quenlow.h"
#include "frame/ribbonstatusbar.h"
#include "vocabulary/detailwordpane.h"
#include "vocabulary/dictionaryformview.h"
#include "vocabulary/myhtmlview.h"
#include "vocabulary/wordmanagementview.h"
#include "vocabulary/wordonlineview.h"

CView* CMainFrame::CreateViewForId(int id)
{
    switch (id) {
    case kViewLesson:
        return new CQuenlowView;
    case kViewWordBook:
        return new CWordManagementView;
    case kViewSpeech:
        return new CSpeechFormView;
    case kViewHelp:
        return new CUpdateFormView;
    case kViewBilingual:
        return new CDoubleLangFormView;
    case kViewDictionaryForm:
        return new CDictionaryFormView;
    case kViewWebPage:
        return new CMyHtmlView;
    case kViewEmptyHelp:
        return new CHelpView;
    case kViewEmptyEscapeDuty:
        return new CEscapeDutyView;
    default:
        return nullptr;
    }
}

CView* CMainFrame::FindView(int id) const
{
    const auto it = m_views.find(id);
    return it == m_views.end() ? nullptr : it->second;
}

void CMainFrame::SwitchView(int id)
{
    m_pOldView = m_pActiveView;
    m_pNewView = FindView(id);
    if (!m_pNewView) {
        CView* view = CreateViewForId(id);
        if (!view)
            return;
        if (!view->Create(m_pViewHost, id)) {
            delete view;
            return;
        }
        m_pViewHost->GetSizer()->Add(view, 1, wxEXPAND);
        view->OnInitialUpdate();
        m_views[id] = view;
        m_pNewView = view;
    }
    // The flag says the bilingual list is up; any other view ends that.
    if (id != kViewBilingual)
        theApp.m_strDoubleLangShown.Empty();
    if (m_pNewView == m_pOldView)
        return;
    m_pActiveView = m_pNewView;
    m_pNewView->Show();
    if (m_pOldView)
        m_pOldView->Hide();
    m_pViewHost->Layout();
}

namespace {

// The central views whose names theApp.m_strActiveView records.
const struct {
    int kind;
    const char* name;
} kRecordedViews[] = {
    {kViewLesson, kActiveLessonView},
    {kViewWordBook, kActiveWordBookView},
    {kViewSpeech, kActiveSpeechView},
    {kViewHelp, kActiveHelpView},
};

} // namespace

int CMainFrame::ActiveViewKind() const
{
    for (const auto& view : kRecordedViews) {
        if (theApp.m_strActiveView == view.name)
            return view.kind;
    }
    return 0;
}

void CMainFrame::ShowCentralView(int kind)
{
    SwitchView(kind);
    for (const auto& view : kRecordedViews) {
        if (view.kind == kind)
            theApp.m_strActiveView = view.name;
    }
}

bool CMainFrame::CanShowBilingualList() const
{
    const bool textView = dynamic_cast<CQuenlowView*>(m_pActiveView) != nullptr ||
                          dynamic_cast<CDoubleLangFormView*>(m_pActiveView) != nullptr;
    return textView && (theApp.m_strTextViewMode == "RTF" || theApp.m_strTextViewMode == "LIST");
}

// The bilingual list in place of the lesson text, or back. The list is built
// once per lesson: a lesson shown in the lesson view sets the mode "RTF".
void CMainFrame::OnBilingualView()
{
    if (!theApp.m_strDoubleLangShown.IsEmpty()) {
        SwitchView(kViewLesson);
        theApp.m_strDoubleLangShown.Empty();
        if (auto* lesson = dynamic_cast<CQuenlowView*>(m_pActiveView))
            lesson->UpdateFontIfChanged();
        return;
    }
    // The Chinese caption belongs to the lesson text; it would cover the list.
    if (auto* lesson = dynamic_cast<CQuenlowView*>(FindView(kViewLesson)))
        lesson->HideCaption();
    SwitchView(kViewBilingual);
    if (dynamic_cast<CDoubleLangFormView*>(m_pActiveView) == nullptr)
        return;
    theApp.m_strDoubleLangShown = "true";
    if (theApp.m_strTextViewMode == "RTF")
        RebuildBilingualList();
}

bool CMainFrame::IsBilingualListShown() const
{
    return !theApp.m_strDoubleLangShown.IsEmpty() && dynamic_cast<CDoubleLangFormView*>(m_pActiveView) != nullptr;
}

void CMainFrame::RebuildBilingualList()
{
    auto* list = dynamic_cast<CDoubleLangFormView*>(m_pActiveView);
    if (list == nullptr)
        return;
    list->UpdateFontIfChanged();
    list->BuildText();
    theApp.m_strTextViewMode = "LIST";
}

// A layout of the lesson text chosen while the bilingual list is up brings
// the lesson text back in that layout; its button lights, the list's goes out.
void CMainFrame::OnLayoutOverList(wxCommandEvent& event)
{
    if (!IsBilingualListShown()) {
        event.Skip();
        return;
    }
    OnBilingualView();
    if (auto* lesson = dynamic_cast<CQuenlowView*>(m_pActiveView))
        lesson->GetEventHandler()->ProcessEventLocally(event);
}

bool CMainFrame::DictionaryPageHasFocus() const
{
    return m_wndDetailWordPane && m_wndDetailWordPane->m_pWordView &&
           m_wndDetailWordPane->m_pWordView->HasFocusWithin();
}

void CMainFrame::OnRibbonPageChanged(wxRibbonBarEvent& event)
{
    event.Skip();
    OnChangeRibbonCategory();
}

// Back on 主页 from another view: the lesson plays on where it was left.
// Only speech practice puts sounds of its own in the lesson's player; after a
// view that left the lesson paused in it (配置, 播放列表) playback just
// resumes, since stopping the engine and opening the media again holds the
// window for a tenth of a second or more.
void CMainFrame::ResumeLessonAfterOtherView()
{
    // A lesson that was not playing when 主页 was left stays as it was: its
    // state, time and sentence show at once, and 播放 opens it again from
    // where it was (OnPlay).
    if (!m_bLessonPlayingWhenLeft) {
        ShowLessonPlayback();
        ShowLessonPosition();
        ShowPausedLessonVideo();
        return;
    }
    m_bLessonPlayingWhenLeft = false;
    CVlcPlayer* player = GetMainPlayer();
    const bool lessonPaused = player != nullptr && player->GetState() == CVlcPlayer::kStatePaused &&
                              player->OpenedMedia() == theApp.AnsiToUtf8(theApp.m_strMediaPath).str();
    if (lessonPaused) {
        OnPlay();
    } else {
        // Opened again, it plays from where it was left, time shown.
        RestartTimeDisplay();
        PlayFromResumeTime();
    }
    if (theApp.GetMediaKind(theApp.m_strMediaPath) == CQuenlowApp::kMediaVideo)
        OnStatusbarProgressPane();
}

// A video lesson left paused comes back on 主页 with its picture in sight, so
// that 播放 never plays it without its video.
void CMainFrame::ShowPausedLessonVideo()
{
    CVlcPlayer* player = GetMainPlayer();
    if (player != nullptr && player->GetState() == CVlcPlayer::kStatePaused && !IsPaneVisible(m_wndPlayerPane) &&
        theApp.GetMediaKind(theApp.m_strMediaPath) == CQuenlowApp::kMediaVideo)
        OnStatusbarProgressPane();
}

namespace {

// Raises a flag for as long as it lives.
class CRaisedFlag {
public:
    explicit CRaisedFlag(bool& flag) : m_flag(flag) { m_flag = true; }
    ~CRaisedFlag() { m_flag = false; }
    CRaisedFlag(const CRaisedFlag&) = delete;
    CRaisedFlag& operator=(const CRaisedFlag&) = delete;

private:
    bool& m_flag;
};

} // namespace

int CMainFrame::RecordActiveCategory()
{
    m_nActiveCategory = m_pRibbonBar->GetActiveCategory();
    return m_nActiveCategory;
}

// While the learner works in the dictionary pane's page the central view
// does not follow the ribbon.
bool CMainFrame::RefuseCategoryChangeInDictionaryPage()
{
    if (!DictionaryPageHasFocus())
        return false;
    theApp.ShowMessage("  工具栏没有被激活。请点击中间的主窗口激活。", "error", 5000);
    return true;
}

void CMainFrame::ResetSpeechPracticeIfShown(int category)
{
    if (ActiveViewKind() != kViewSpeech)
        return;
    if (auto* speech = dynamic_cast<CSpeechFormView*>(m_pActiveView))
        speech->ResetPractice();
    // The status bar showed the practice's clips; the lesson's state and
    // time come back at once, not at the time display's next tick.
    if (category != kCategorySpeech) {
        ShowLessonPlayback();
        ShowLessonPosition();
    }
}

// The word book's example video window does not stay, nor play on, over
// another view.
void CMainFrame::StopExampleVideoOnLeavingWordBook(int category)
{
    if (ActiveViewKind() != kViewWordBook || category == kCategoryWordBook || !theApp.m_pStreamDlg)
        return;
    if (theApp.m_bStreamDlgVisible)
        theApp.m_pStreamDlg->Hide();
    if (theApp.m_pStreamDlg->GetPlayerState() == CVlcPlayer::kStatePlaying)
        theApp.m_pStreamDlg->StopPlayer();
}

// A lesson playing pauses, and its player pane hides, when a category other
// than 主页 is chosen; a file played from the net plays on.
void CMainFrame::PauseLessonOnLeavingHome(int category)
{
    // Only a lesson playing is noted: leaving 播放列表 (which shows the lesson
    // text too) after the lesson was paused on leaving 主页 keeps the note.
    if (category != kCategoryHome && ActiveViewKind() == kViewLesson && theApp.m_strPlayState == "OnPlay")
        m_bLessonPlayingWhenLeft = true;
    if (category == kCategoryHome || theApp.m_strPlayState != "OnPlay" || !theApp.m_bScriptLoaded ||
        !theApp.m_strPlayingNetFile.IsEmpty())
        return;
    OnPause();
    ShowPane(m_wndPlayerPane, false);
}

void CMainFrame::OnChangeRibbonCategory()
{
    // A category change from inside the handler (tests, the refusal) must not
    // run the handler twice.
    if (m_bHandlingCategory)
        return;
    const CRaisedFlag handling(m_bHandlingCategory);

    const int category = RecordActiveCategory();
    if (RefuseCategoryChangeInDictionaryPage())
        return;
    ResetSpeechPracticeIfShown(category);
    StopExampleVideoOnLeavingWordBook(category);
    PauseLessonOnLeavingHome(category);

    if (category == kCategoryHome || category == kCategoryPlaylist) {
        ShowLessonCategory(category);
        return;
    }
    if (category == kCategoryWordBook) {
        ShowWordBookCategory();
        return;
    }
    // The word book's example video stays with the word book.
    HideExampleVideo();
    if (category == kCategorySpeech)
        ShowSpeechCategory();
    else if (category == kCategorySettings)
        ShowSettingsCategory();
}

void CMainFrame::NoteMediaOpening(const CString& mediaPath)
{
    // Another media replaces the lesson that played when 主页 was left.
    m_bLessonPlayingWhenLeft = false;
    theApp.m_strExerciseMerged.Empty();
    theApp.m_strSpeechPrepared.Empty();
    if (mediaPath != m_strRecordingsMedia)
        m_strRecordingsMedia.Empty();
}

void CMainFrame::PrepareSpeechPractice(CSpeechFormView& speech)
{
    theApp.m_strSpeechMode.Empty();
    speech.ClearView();
    speech.m_practice.m_bRecording = 0;
    speech.BuildPracticeText();
    // A lesson played to its end opens again: the recordings made with it
    // stay until another media is opened.
    if (m_strRecordingsMedia.IsEmpty() || m_strRecordingsMedia != theApp.m_strPlayFilePath)
        speech.DeleteTempRecordings();
    m_strRecordingsMedia = theApp.m_strPlayFilePath;
    theApp.m_strSpeechPrepared = "true";
}

void CMainFrame::OnStatusbarProgressPane()
{
    ShowPane(m_wndPlayListPane, false);
    ShowPane(m_wndPlayFromPanPane, false);
    ShowPane(m_wndPlayerPane, true);
    DockPane(m_wndPlayerPane);
    m_wndPlayerPane->m_dlgPlayer->Show();
    SetPlayerPaneSize(IsRealLessonLoaded() ? LessonPlayerPaneWidth() : theApp.m_nScreenWidth);
}

bool CMainFrame::IsRealLessonLoaded() const
{
    return theApp.m_strScriptPath != theApp.m_strBlankScriptPath && theApp.m_bScriptLoaded;
}

// Beside a lesson the video takes half the screen, and never more than half
// of a narrower window, so the lesson text stays in sight.
int CMainFrame::LessonPlayerPaneWidth() const
{
    return std::min(theApp.m_nScreenWidth / 2, GetClientSize().x / 2);
}

// The dictionary takes half the screen, and never more than half of a
// narrower window; beside the video of a lesson it leaves the lesson text at
// least half of what the video leaves.
int CMainFrame::DictionaryPaneWidth()
{
    const int client = GetClientSize().x;
    int width = std::min(theApp.m_nScreenWidth / 2, client / 2);
    if (IsRealLessonLoaded() && IsPaneVisible(m_wndPlayerPane))
        width = std::min(width, (client - LessonPlayerPaneWidth()) / 2);
    return std::max(width, 1);
}

void CMainFrame::HideOtherPanes(CDockablePane* keep)
{
    for (CDockablePane* pane : {static_cast<CDockablePane*>(m_wndPlayListPane),
                                static_cast<CDockablePane*>(m_wndPlayerPane),
                                static_cast<CDockablePane*>(m_wndDetailWordPane),
                                static_cast<CDockablePane*>(m_wndPlayFromPanPane)}) {
        if (pane != keep)
            ShowPane(pane, false);
    }
}

void CMainFrame::ShowPane(CDockablePane* pane, bool show)
{
    wxAuiPaneInfo& info = m_auiManager.GetPane(pane);
    if (!info.IsOk() || info.IsShown() == show)
        return;
    info.Show(show);
    m_auiManager.Update();
}

bool CMainFrame::IsPaneVisible(CDockablePane* pane)
{
    const wxAuiPaneInfo& info = m_auiManager.GetPane(pane);
    return info.IsOk() && info.IsShown();
}

void CMainFrame::DockPane(CDockablePane* pane)
{
    wxAuiPaneInfo& info = m_auiManager.GetPane(pane);
    if (info.IsOk() && info.IsFloating()) {
        info.Dock();
        m_auiManager.Update();
    }
}

void CMainFrame::SetPaneSize(CDockablePane* pane, int size)
{
    // A floating pane keeps its own size.
    m_auiManager.SetPaneDockSize(pane, size);
}

void CMainFrame::SetDetailWordPaneSize(int size) { SetPaneSize(m_wndDetailWordPane, size); }
void CMainFrame::SetPlayListPaneSize(int size) { SetPaneSize(m_wndPlayListPane, size); }
void CMainFrame::SetPlayerPaneSize(int size)
{
    // In the compact style the video is above the text: its size is a height.
    SetPaneSize(m_wndPlayerPane, theApp.m_bWindowFullScreen ? CompactVideoHeight() : size);
}
void CMainFrame::SetPlayFromPanPaneSize(int size) { SetPaneSize(m_wndPlayFromPanPane, size); }

CVlcPlayer* CMainFrame::GetMainPlayer() const
{
    return m_wndPlayerPane && m_wndPlayerPane->m_dlgPlayer ? m_wndPlayerPane->m_dlgPlayer->m_player.get() : nullptr;
}

// 主页 and 播放列表 show the lesson text; back on 主页 the lesson plays on
// where it was left, on 播放列表 the play list has the room.
void CMainFrame::ShowLessonCategory(int category)
{
    theApp.m_nRibbonCategory = kRibbonModeLesson;
    const bool lessonShown = ActiveViewKind() == kViewLesson;
    if (category == kCategoryHome) {
        // Whatever tabs were visited (播放列表 keeps the lesson text up), the
        // lesson comes back as the return from another view gives it; one
        // played again from another tab shows its video.
        if (theApp.m_bScriptLoaded && theApp.m_strScriptPath != theApp.m_strBlankScriptPath &&
            theApp.m_strPlayingNetFile.IsEmpty()) {
            if (!lessonShown || m_bLessonPlayingWhenLeft)
                ResumeLessonAfterOtherView();
            else if (theApp.m_strPlayState == "OnPlay" && !IsPaneVisible(m_wndPlayerPane) &&
                     theApp.GetMediaKind(theApp.m_strMediaPath) == CQuenlowApp::kMediaVideo)
                OnStatusbarProgressPane();
            else
                ShowPausedLessonVideo();
        }
    } else if (!lessonShown) {
        ShowPane(m_wndDetailWordPane, false);
        ShowPane(m_wndPlayerPane, false);
    }
    if (lessonShown)
        return;
    ShowCentralView(kViewLesson);
    if (theApp.m_bScriptLoaded) {
        if (auto* lesson = dynamic_cast<CQuenlowView*>(m_pActiveView))
            lesson->UpdateFontIfChanged();
    }
}

// The word book lists the words of a lesson; a file played from the net or
// the blank lesson has none to list.
void CMainFrame::ShowWordBookCategory()
{
    theApp.m_nRibbonCategory = kRibbonModeWordBook;
    if (!theApp.m_strPlayingNetFile.IsEmpty() || !theApp.m_bScriptLoaded ||
        theApp.m_strScriptPath == theApp.m_strBlankScriptPath)
        return;
    theApp.m_strWordLookupMode = "OnWordHome";
    if (ActiveViewKind() == kViewWordBook)
        return;
    ShowCentralView(kViewWordBook);
    if (auto* book = dynamic_cast<CWordManagementView*>(m_pActiveView)) {
        book->RefreshStyle();
        book->ShowLessonWords();
    }
    if (theApp.m_bStreamDlgVisible && theApp.m_pStreamDlg)
        theApp.m_pStreamDlg->Show();
    HideOtherPanes(nullptr);
}

void CMainFrame::HideExampleVideo()
{
    if (theApp.m_pStreamDlg)
        theApp.m_pStreamDlg->Hide();
    theApp.m_bStreamDlgVisible = 0;
}

// Speech practice needs a lesson with timed sentences and a microphone;
// without one the view holds only the notice.
void CMainFrame::ShowSpeechCategory()
{
    theApp.m_nRibbonCategory = kRibbonModeSpeech;
    if (!theApp.m_strPlayingNetFile.IsEmpty() || !theApp.m_bScriptLoaded ||
        theApp.m_strScriptPath == theApp.m_strBlankScriptPath || theApp.m_strSubtitleLoaded.IsEmpty() ||
        ActiveViewKind() == kViewSpeech)
        return;
    ShowCentralView(kViewSpeech);
    auto* speech = dynamic_cast<CSpeechFormView*>(m_pActiveView);
    if (!speech)
        return;
    speech->UpdateFontIfChanged();
    if (!speech->CheckMicrophone()) {
        // A microphone plugged in before the next entry gets the practice
        // text of this media again: the view holds only the notice now.
        theApp.m_strMicrophoneReady.Empty();
        theApp.m_strSpeechPrepared.Empty();
        speech->ShowMicrophoneNeeded();
        return;
    }
    theApp.m_strMicrophoneReady = "true";
    if (theApp.m_strSpeechPrepared.IsEmpty())
        PrepareSpeechPractice(*speech);
    // The status bar follows the practice's clips (OnTimeDisplayTick)
    // from now on, whatever period the lesson's playback gave the timer.
    SetTimer(kTimerTimeDisplay, kPracticeStatusInterval);
    HideOtherPanes(nullptr);
}

// The help page is written once per run.
void CMainFrame::ShowSettingsCategory()
{
    theApp.m_nRibbonCategory = kRibbonModeSettings;
    if (ActiveViewKind() == kViewHelp)
        return;
    ShowCentralView(kViewHelp);
    if (theApp.m_strHelpPagePrepared.IsEmpty()) {
        if (auto* help = dynamic_cast<CUpdateFormView*>(m_pActiveView)) {
            help->PrepareView();
            help->OnShowHelp();
        }
        theApp.m_strHelpPagePrepared = "true";
    }
    HideOtherPanes(nullptr);
}
