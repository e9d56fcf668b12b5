// The frame's own ribbon and status-bar commands with their update rules:
// dictionary and look-up modes, skip-blank, point-read, subtitle offset, the
// talk catalogue's categories, sorts and filters, the search box, the panes,
// the update command and the status bar's sliders and elements.
#include <functional>

#include <wx/aui/aui.h>
#include <wx/clipbrd.h>
#include <wx/combobox.h>
#include <wx/dataobj.h>
#include <wx/ribbon/bar.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include "catalogue/playlistpane.h"
#include "online/playfrompanpane.h"
#include "playback/playerpane.h"
#include "playback/purewmpdialog.h"
#include "playback/vlcplayer.h"
#include "platform/file.h"
#include "ui/wxtext.h"
#include "frame/mainfrm.h"
#include "frame/mainribbon.h"
#include "ui/messagebox.h"
#include "core/desktopopen.h"
#include "core/mediatime.h"
#include "core/quenlow.h"
#include "frame/ribbonstatusbar.h"
#include "ui/searchdlg.h"
#include "vocabulary/detailwordpane.h"

namespace {

// Talk categories and sort columns with the value each command sets.
struct SValueCommand {
    // The command identifier the entry binds to.
    int id;
    // The text a command stores when chosen; the update rule checks the item whose value equals
    // the current setting.
    const char* value;
};
// Each category passes its value to RefillTalkList with the current sort field. The values are
// distinct, so at most one category shows checked, the one equal to theApp.m_strTalkCategory.
const SValueCommand kCategoryCommands[] = {
    {kCmdCategoryAll, ""},
    {kCmdCategoryTechnology, "1"},
    {kCmdCategoryEntertainment, "2"},
    {kCmdCategoryDesign, "3"},
    {kCmdCategoryScience, "4"},
    {kCmdCategoryBusiness, "5"},
    {kCmdCategoryGlobalIssues, "6"},
    {kCmdCategoryOthers, "99"},
};
// Each sort column passes its value to RefillTalkList as the sort field and keeps the current
// category. The strings such as "vedioname" and "wordfrq" are compared as they stand with
// theApp.m_strTalkSortField.
const SValueCommand kSortCommands[] = {
    {kCmdSortById, "id"},
    {kCmdSortBySpeaker, "speaker"},
    {kCmdSortByTitle, "title"},
    {kCmdSortByVideoName, "vedioname"},
    {kCmdSortByDuration, "duration"},
    {kCmdSortByWordFrequency, "wordfrq"},
};

// String flags serve as booleans: non-empty means on. An empty flag becomes "true", and any
// non-empty flag, whatever its text, becomes empty. So "" gives "true", and pressing again gives
// "" back.
CString Toggled(const CString& flag) { return flag.IsEmpty() ? CString("true") : CString(); }

} // namespace

// Each command id gets a menu handler that changes frame or theApp state, and usually an update-UI
// rule. The rule recomputes enable and check from that state whenever the toolkit refreshes, so a
// check mark follows the change on the next refresh rather than at once.
void CMainFrame::BindFrameCommands()
{
    // The action is captured by value in a handler that ignores the event, so it outlives this
    // call.
    const auto command = [this](int id, std::function<void()> action) {
        Bind(wxEVT_MENU, [action](wxCommandEvent&) { action(); }, id);
    };
    // The rule is copied into the handler, so the local lambdas used as rules stay valid after
    // BindFrameCommands returns.
    const auto update = [this](int id, std::function<void(wxUpdateUIEvent&)> rule) {
        Bind(wxEVT_UPDATE_UI, [rule](wxUpdateUIEvent& event) { rule(event); }, id);
    };
    const auto always = [](wxUpdateUIEvent& event) { event.Enable(true); };
    // Enabled only while the play state is exactly "OnPlay"; any other state text disables the
    // item.
    const auto whilePlaying = [](wxUpdateUIEvent& event) { event.Enable(theApp.m_strPlayState == "OnPlay"); };

    // Panes and folders.
    command(kCmdPlaylist, [this] { OnPlaylist(); });
    update(kCmdPlaylist, always);
    command(kCmdOpenPlaylistFolder, [this] { OnOpenPlaylistFolder(); });
    update(kCmdOpenPlaylistFolder, always);
    command(kCmdToggleRibbonPanels, [this] { OnToggleRibbonPanels(); });
    update(kCmdToggleRibbonPanels, always);
    command(kCmdOpenDict, [this] { OnOpendict(); });
    update(kCmdOpenDict, always);
    command(kCmdPlayFromPan, [this] { OnPlayFromPan(); });
    update(kCmdPlayFromPan, always);

    // The bilingual list in place of the lesson text.
    command(kCmdBilingualListView, [this] { OnBilingualView(); });
    // Enabled when CanShowBilingualList allows it, and checked while the bilingual list is the
    // current view.
    update(kCmdBilingualListView, [this](wxUpdateUIEvent& e) {
        e.Enable(CanShowBilingualList());
        e.Check(IsBilingualListShown());
    });
    // The lesson text's layouts, while the list stands in for the text.
    for (const int layout : {kCmdSubtitleMode, kCmdParagraphMode, kCmdBilingualMode}) {
        // These bindings give the layout commands a second meaning while the bilingual list
        // replaces the lesson text.
        Bind(wxEVT_MENU, &CMainFrame::OnLayoutOverList, this, layout);
        Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) {
            // With the list hidden, Skip passes the update on to any other handler bound for the
            // same id, so the normal layout rules decide.
            if (!IsBilingualListShown()) {
                e.Skip();
                return;
            }
            // While the list is shown, every layout stays enabled and unchecked, so none looks
            // current.
            e.Enable(true);
            e.Check(false);
        }, layout);
    }

    // Look-up modes.
    command(kCmdLocalWord, [] { theApp.m_strWordLookupMode = "OnWordHome"; });
    // The two look-up modes share one string; one is checked only while it holds "OnWordHome" or
    // "OnWordWeb".
    update(kCmdLocalWord, [](wxUpdateUIEvent& e) { e.Enable(true); e.Check(theApp.m_strWordLookupMode == "OnWordHome"); });
    command(kCmdOnlineWord, [] { theApp.m_strWordLookupMode = "OnWordWeb"; });
    update(kCmdOnlineWord, [](wxUpdateUIEvent& e) { e.Enable(true); e.Check(theApp.m_strWordLookupMode == "OnWordWeb"); });

    // Skip-blank needs a loaded lesson of a local file.
    command(kCmdSkipBlank, [] { theApp.m_strSkipBlank = Toggled(theApp.m_strSkipBlank); });
    update(kCmdSkipBlank, [](wxUpdateUIEvent& e) {
        // Usable only when no net file is playing and a script is loaded.
        const bool usable = theApp.m_strPlayingNetFile.IsEmpty() && theApp.m_bScriptLoaded;
        e.Enable(usable);
        // When unusable, the check mark is cleared but the stored flag keeps its value.
        e.Check(usable && !theApp.m_strSkipBlank.IsEmpty());
    });

    // Point-read and what follows a point-read.
    command(kCmdPointRead, [] { theApp.m_strPointRead = Toggled(theApp.m_strPointRead); });
    update(kCmdPointRead, [](wxUpdateUIEvent& e) { e.Enable(true); e.Check(!theApp.m_strPointRead.IsEmpty()); });
    // Both follow-up modes write the same field. While point-read is off they are disabled and
    // unchecked, but the chosen mode is kept.
    for (const auto& [id, mode] : {std::pair<int, const char*>{kCmdClickPause, "Pause"},
                                   std::pair<int, const char*>{kCmdClickContinue, "Continue"}}) {
        // Converted once so each lambda owns its own copy of the mode text.
        const CString value = mode;
        command(id, [value] { theApp.m_strClickReadMode = value; });
        update(id, [value](wxUpdateUIEvent& e) {
            const bool on = !theApp.m_strPointRead.IsEmpty();
            e.Enable(on);
            e.Check(on && theApp.m_strClickReadMode == value);
        });
    }

    // Subtitle offset.
    command(kCmdFast, [this] { OnSubtitleOffsetStep(-200); });
    update(kCmdFast, whilePlaying);
    command(kCmdSlow, [this] { OnSubtitleOffsetStep(200); });
    update(kCmdSlow, whilePlaying);
    command(kCmdOffsetReset, [this] { SetSubtitleOffset(0); });
    update(kCmdOffsetReset, whilePlaying);
    // Typing an offset stays enabled even without playback, while the step buttons need playback.
    command(kCmdOffsetEdit, [this] { OnSubtitleOffsetTyped(); });
    update(kCmdOffsetEdit, always);

    // The talk catalogue: categories and sort columns keep the other member.
    for (const SValueCommand& c : kCategoryCommands) {
        const CString value = c.value;
        // A category change keeps the current sort field and always shows the playlist pane.
        command(c.id, [this, value] { RefillTalkList(value, theApp.m_strTalkSortField, true); });
        update(c.id, [value](wxUpdateUIEvent& e) { e.Enable(true); e.Check(theApp.m_strTalkCategory == value); });
    }
    for (const SValueCommand& c : kSortCommands) {
        const CString value = c.value;
        // A sort change keeps the current category and shows the pane.
        command(c.id, [this, value] { RefillTalkList(theApp.m_strTalkCategory, value, true); });
        update(c.id, [value](wxUpdateUIEvent& e) { e.Enable(true); e.Check(theApp.m_strTalkSortField == value); });
    }
    for (const auto& [id, filter] : {std::pair<int, const char*>{kCmdFilterBoth, "Both"},
                                     std::pair<int, const char*>{kCmdFilterScript, "Script"},
                                     std::pair<int, const char*>{kCmdFilterVideo, "Vedio"}}) {
        const CString value = filter;
        // Only the video filter refills the list without bringing the playlist pane forward;
        // "Both" and "Script" show it.
        const bool showPane = id != kCmdFilterVideo;
        command(id, [this, value, showPane] {
            theApp.m_strPlaylistFilter = value;
            RefillTalkList(theApp.m_strTalkCategory, theApp.m_strTalkSortField, showPane);
        });
        // Checked when theApp.m_strPlaylistFilter equals the filter text, compared as written,
        // such as "Vedio".
        update(id, [value](wxUpdateUIEvent& e) { e.Enable(true); e.Check(theApp.m_strPlaylistFilter == value); });
    }
    for (const auto& [id, language] : {std::pair<int, const char*>{kCmdPlaylistEng, "eng"},
                                       std::pair<int, const char*>{kCmdPlaylistChn, "chn"}}) {
        const CString value = language;
        command(id, [this, value] {
            theApp.m_strPlaylistLanguage = value;
            // The language is stored before the refill so that FillTalkList can read it.
            RefillTalkList(theApp.m_strTalkCategory, theApp.m_strTalkSortField, true);
        });
        update(id, [value](wxUpdateUIEvent& e) { e.Enable(true); e.Check(theApp.m_strPlaylistLanguage == value); });
    }
    command(kCmdShowTalkInfo, [] { theApp.m_strShowTalkInfo = Toggled(theApp.m_strShowTalkInfo); });
    update(kCmdShowTalkInfo, [](wxUpdateUIEvent& e) { e.Enable(true); e.Check(!theApp.m_strShowTalkInfo.IsEmpty()); });
    command(kCmdPopularOnly, [this] {
        theApp.m_strPopularOnly = Toggled(theApp.m_strPopularOnly);
        // The famous ids are loaded before the refill, only when the filter turns on; turning it
        // off just refills.
        if (!theApp.m_strPopularOnly.IsEmpty())
            m_wndPlayListPane->LoadFamousIds();
        RefillTalkList(theApp.m_strTalkCategory, theApp.m_strTalkSortField, true);
    });
    update(kCmdPopularOnly, [](wxUpdateUIEvent& e) { e.Enable(true); e.Check(!theApp.m_strPopularOnly.IsEmpty()); });
    command(kCmdRebuildWordFrequency, [this] {
        // The rebuild runs only on wxOK. The prompt warns that it takes about four hours, and
        // Cancel or closing the box does nothing.
        if (ShowMessageBox("大约要耗时4个小时，\n您确定要重新生成吗？", "HalvikEnglish", wxOK | wxCANCEL, this) == wxOK)
            m_wndPlayListPane->RebuildWordFrequency();
    });
    command(kCmdSearch, [this] { OnSearchCommand(); });
    update(kCmdSearch, always);

    // Update.
    command(kCmdUpdateSoft, [this] {
        // While the update downloads, another check would only fetch it again.
        if (IsUpdateDownloading()) {
            ShowCaptionMessage(kMessageInfo, UpdateUnderWayText(), 5, kNoticeUpdate);
            return;
        }
        // The server may take many seconds to answer: the learner sees at
        // once that the check runs; its outcome, a notice of the same topic,
        // replaces this caption as soon as it comes.
        ShowCaptionMessage(kMessageInfo, kUpdateCheckRunningText, 30, kNoticeUpdate);
        // The check itself is left to the kTimerUpdateCheck timer, so this handler returns as soon
        // as the caption is posted.
        SetTimer(kTimerUpdateCheck, kUpdateCheckDelayMs);
    });
    update(kCmdUpdateSoft, always);

    // The status bar.
    command(kCmdProgressSlider, [this] { OnProgressSlider(); });
    update(kCmdProgressSlider, [this](wxUpdateUIEvent& e) {
        // Dragging is allowed only while playing, with the lesson view active and a media length
        // above 10000.
        e.Enable(theApp.m_strPlayState == "OnPlay" && ActiveViewKind() == kViewLesson &&
                 theApp.m_nMediaLength > 10000);
    });
    command(kCmdVolumePane, [this] { OnVolumePane(); });
    update(kCmdVolumePane, always);
    command(kCmdVolumeSlider, [this] { OnVolumeSlider(); });
    update(kCmdVolumeSlider, always);
    // The counter has no action; binding it keeps the element enabled.
    command(kCmdSentenceCounter, [] {});
    update(kCmdSentenceCounter, always);
    command(kCmdDownloadInfo, [this] { ShowDownloader(); });
    update(kCmdDownloadInfo, always);
}

// The pane's own label always changes. When AUI manages the pane, its caption changes too and
// Update redraws the layout; otherwise only the label changes.
void CMainFrame::SetPaneCaption(CDockablePane* pane, const CString& text)
{
    pane->SetLabel(ToWx(text));
    wxAuiPaneInfo& info = m_auiManager.GetPane(pane);
    if (info.IsOk()) {
        info.Caption(ToWx(text));
        m_auiManager.Update();
    }
}

void CMainFrame::ShowPlayListPane()
{
    // Docks and shows the playlist at full screen width, then hides the other three panes.
    DockPane(m_wndPlayListPane);
    ShowPane(m_wndPlayListPane, true);
    SetPlayListPaneSize(theApp.m_nScreenWidth);
    ShowPane(m_wndDetailWordPane, false);
    ShowPane(m_wndPlayerPane, false);
    ShowPane(m_wndPlayFromPanPane, false);
}

void CMainFrame::OnPlaylist()
{
    ShowPane(m_wndPlayListPane, true);
    DockPane(m_wndPlayListPane);
    // A "ted" catalogue takes the full width and anything else half of it, so 1920 gives 960.
    // Unlike ShowPlayListPane, the play-from-pan pane is left as it is.
    SetPlayListPaneSize(theApp.m_strContentKind == "ted" ? theApp.m_nScreenWidth : theApp.m_nScreenWidth / 2);
    ShowPane(m_wndDetailWordPane, false);
    ShowPane(m_wndPlayerPane, false);
}

void CMainFrame::OnOpendict() { ShowDictionaryPane(); }

void CMainFrame::OnPlayFromPan()
{
    // The other three panes are hidden first. The pane is then docked, shown and sized before
    // OnFirstShow runs.
    ShowPane(m_wndDetailWordPane, false);
    ShowPane(m_wndPlayerPane, false);
    ShowPane(m_wndPlayListPane, false);
    DockPane(m_wndPlayFromPanPane);
    ShowPane(m_wndPlayFromPanPane, true);
    SetPlayFromPanPaneSize(theApp.m_nScreenWidth);
    m_wndPlayFromPanPane->OnFirstShow();
}

// The folder is found by appending "Playlist/" to m_strAppDir, which must end with a path
// separator.
void CMainFrame::OnOpenPlaylistFolder() { OpenOnDesktop(theApp.m_strAppDir + "Playlist/"); }

// Only the exact text "true" counts as shown, so any other value makes the next press show the
// panels.
void CMainFrame::OnToggleRibbonPanels()
{
    if (m_strPanelsShown == "true") {
        m_strPanelsShown = "false";
        m_pRibbonBar->ShowPanels(false);
        // Hiding the panels frees space for three more lines and showing them takes three back, so
        // each pair of presses leaves m_nVisibleLines unchanged.
        theApp.m_nVisibleLines += 3;
    } else {
        m_strPanelsShown = "true";
        m_pRibbonBar->ShowPanels(true);
        theApp.m_nVisibleLines -= 3;
    }
}

void CMainFrame::OnSubtitleOffsetStep(int step)
{
    // The step is relative to the current offset, so repeated presses add up: two Slow presses
    // from 0 give 400.
    SetSubtitleOffset(theApp.m_nTimeOffset + step);
}

void CMainFrame::SetSubtitleOffset(int offset)
{
    theApp.m_nTimeOffset = offset;
    // The offset is tied to the media path that is current when it is set.
    theApp.m_strTimeOffsetMedia = theApp.m_strMediaPath;
    // The box shows how far the subtitles come earlier: "200" after one
    // press of 快进200毫秒.
    theApp.m_strTimeOffsetText.Format("%d", -theApp.m_nTimeOffset);
    if (!m_pRibbonBar->FindStandIn(kCmdOffsetEdit))
        return;
    m_pRibbonBar->SetEditText(kCmdOffsetEdit, theApp.m_strTimeOffsetText);
    // Several presses within a second lead to one rewrite of the subtitle files.
    KillTimer(kTimerSubtitleOffset);
    // Killing and restarting the timer pushes the rewrite back. Three presses 300 ms apart fire it
    // once, 1000 ms after the last press.
    SetTimer(kTimerSubtitleOffset, 1000);
}

void CMainFrame::OnSubtitleOffsetTyped()
{
    // The typed number means milliseconds earlier, so the stored offset is its negation: typing
    // 500 stores -500.
    const CString typed = m_pRibbonBar->GetEditText(kCmdOffsetEdit);
    int earlier = 0;
    // On a parse failure, the box is restored to the current value and an error states the range
    // of plus or minus kMaxTypedOffsetMs; nothing else changes.
    if (!ParseOffsetText(typed, earlier)) {
        CString shown;
        shown.Format("%d", -theApp.m_nTimeOffset);
        m_pRibbonBar->SetEditText(kCmdOffsetEdit, shown);
        CString message;
        message.Format("偏移量须是 -%d 到 %d 之间的整数（毫秒，正数让字幕提前）。", kMaxTypedOffsetMs,
                       kMaxTypedOffsetMs);
        theApp.ShowMessage(message, "error", 5000);
        return;
    }
    // When the value is the same, only the box is rewritten in plain form, and no timer starts.
    if (-earlier == theApp.m_nTimeOffset) {
        // Only the way it was written changes ("+200", " 200 ").
        CString shown;
        shown.Format("%d", earlier);
        m_pRibbonBar->SetEditText(kCmdOffsetEdit, shown);
        return;
    }
    SetSubtitleOffset(-earlier);
}

void CMainFrame::RefillTalkList(const CString& category, const CString& sortField, bool showPane)
{
    // Fill, then caption, then the optional show: the caption reads theApp.m_strPlaylistCaption,
    // which holds the count of the refill just made.
    m_wndPlayListPane->FillTalkList(category, sortField);
    // Every refill shows its own count, also after the local view took the
    // caption.
    SetPaneCaption(m_wndPlayListPane, theApp.m_strPlaylistCaption);
    if (showPane)
        ShowPlayListPane();
}

void CMainFrame::OnSearchCommand()
{
    // The search dialog opens near the mouse pointer, and kTimerSearchBox starts with a 1000 ms
    // delay.
    m_dlgSearch->ShowNear(wxGetMousePosition());
    SetTimer(kTimerSearchBox, 1000);
    ShowPlayListPane();
}

void CMainFrame::OnProgressSlider()
{
    // Media shorter than 1000 refuses dragging with a notice.
    if (theApp.m_nMediaLength < 1000) {
        ShowCaptionMessage(2, "当前状态不支持拖放！", 5);
        return;
    }
    CVlcPlayer* player = GetMainPlayer();
    const int64_t pos = m_pProgressSlider->GetPos();
    const int64_t length = theApp.m_nMediaLength;
    // A local file seeks straight to the slider's share of the media length.
    if (theApp.m_strPlayingNetFile.IsEmpty()) {
        if (player)
            player->Seek(PartAtSeekPosition(pos, length));
        return;
    }
    // A file still downloading: never seek beyond what has arrived, less a
    // thirtieth of the file as margin.
    const uint64_t total = static_cast<uint64_t>(theApp.m_nNetFileSize);
    const uint64_t downloaded = m_downloadProgress.m_nDownloadedBytes;
    const uint64_t target = static_cast<uint64_t>(PartAtSeekPosition(pos, theApp.m_nNetFileSize));
    const uint64_t margin = total / 30;
    // Worked example: a total of 3,000,000 bytes gives a margin of 100,000. If the target is
    // 2,000,000 and 1,500,000 bytes have arrived, this test fails.
    if (downloaded > target + margin) {
        if (player)
            player->Seek(PartAtSeekPosition(pos, length));
    } else if (total != 0 && downloaded > margin) {
        if (player)
            player->Seek(static_cast<int64_t>((downloaded - margin) * static_cast<uint64_t>(length) / total));
    }
}

// The volume is the learner's one setting for both players.
void CMainFrame::ApplyVolumeToPlayers()
{
    // The main player and the stream dialog's player are each null-checked, so either may be
    // absent.
    if (CVlcPlayer* player = GetMainPlayer())
        player->SetVolume(theApp.m_nVolume);
    if (theApp.m_pStreamDlg && theApp.m_pStreamDlg->m_player)
        theApp.m_pStreamDlg->m_player->SetVolume(theApp.m_nVolume);
}

void CMainFrame::OnVolumePane()
{
    // The stored volume is pushed to the players and the slider, rather than read from the slider.
    ApplyVolumeToPlayers();
    m_pVolumeSlider->SetPos(theApp.m_nVolume);
}

void CMainFrame::OnVolumeSlider()
{
    // The slider is read first, then both players take the new value.
    theApp.m_nVolume = m_pVolumeSlider->GetPos();
    ApplyVolumeToPlayers();
}

void CMainFrame::ShowDownloader()
{
    // Queuing starts the downloader when it does not run.
    SendDownloaderCommand(kCmdShowDownloader);
}

// Text is read from the clipboard, trimmed, and looked up in the detail word pane, which is then
// shown; playback pauses if it is running.
void CMainFrame::LookUpClipboardText()
{
    // A selection in an HTML window switches the toolkit to the primary
    // selection and leaves it there; the look-up reads the clipboard.
    wxTheClipboard->UsePrimarySelection(false);
    if (wxTheClipboard->Open()) {
        wxTextDataObject data;
        // If no Unicode text is read, m_strClipText keeps its earlier value.
        if (wxTheClipboard->IsSupported(wxDF_UNICODETEXT) && wxTheClipboard->GetData(data))
            m_strClipText = FromWx(data.GetText());
        wxTheClipboard->Close();
        m_strClipText.Trim();
    }
    // The same text twice in a row is not looked up again.
    if (m_strClipText.IsEmpty() || m_strClipText == m_strLastClipText)
        return;
    // A space after the first character means a phrase. "hello world" is translated, while "hello"
    // is looked up as a word.
    if (m_strClipText.Find(' ', 1) > 0)
        m_wndDetailWordPane->TranslateText(m_strClipText);
    else
        m_wndDetailWordPane->LookUpWord(m_strClipText);
    if (m_wndDetailWordPane->m_comboWord) {
        // ChangeValue fills the combo without raising a text event. The combo may be absent, so it
        // is null-checked.
        m_wndDetailWordPane->m_comboWord->ChangeValue(ToWx(m_strClipText));
        m_wndDetailWordPane->m_comboWord->SetFocus();
    }
    // Remembered so the same clipboard text is ignored until it changes.
    m_strLastClipText = m_strClipText;
    ShowPane(m_wndDetailWordPane, true);
    CVlcPlayer* player = GetMainPlayer();
    // The player pauses only while it is in kStatePlaying.
    if (player && player->GetState() == CVlcPlayer::kStatePlaying)
        PauseForLookUp();
}
