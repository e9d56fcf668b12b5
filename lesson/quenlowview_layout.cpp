// The lesson text's layouts ("script", "para", "engchn") and the Chinese
// caption switch.
#include <algorithm>
#include <memory>
#include <string>

#include <wx/stc/stc.h>

#include "lesson/core/lessonlayout.h"
#include "lesson/quenlowview.h"
#include "ui/lessontextstyle.h"
#include "ui/showchndlg.h"
#include "platform/codepage.h"
#include "platform/percentencode.h"
#include "playback/vlcplayer.h"
#include "ui/mainframehost.h"
#include "core/publicpages.h"
#include "core/quenlow.h"
#include "vocabulary/core/wordlookup.h"

namespace {

const char* LayoutOf(int command)
{
    switch (command) {
    case kCmdParagraphMode: return "para";
    case kCmdBilingualMode: return "engchn";
    default: return "script";
    }
}

bool LessonShown() { return theApp.m_strSubtitleLoaded == "true" && theApp.m_bScriptLoaded != 0; }

} // namespace

void CQuenlowView::SetUpLayoutCommands()
{
    for (int id : {kCmdSubtitleMode, kCmdParagraphMode, kCmdBilingualMode}) {
        Bind(wxEVT_MENU, &CQuenlowView::OnLayoutCommand, this, id);
        Bind(wxEVT_UPDATE_UI, &CQuenlowView::OnUpdateLayoutCommand, this, id);
    }
    Bind(wxEVT_MENU, &CQuenlowView::OnShowChinese, this, kCmdShowChinese);
    for (int id : {kCmdCaptionAbove, kCmdCaptionBelow}) {
        Bind(wxEVT_MENU, &CQuenlowView::OnCaptionPosition, this, id);
        Bind(wxEVT_UPDATE_UI, [](wxUpdateUIEvent& e) {
            e.Check(theApp.m_strCaptionPosition == (e.GetId() == kCmdCaptionAbove ? "Up" : "Down"));
        }, id);
    }
    Bind(wxEVT_MENU, &CQuenlowView::OnTranslateSelection, this, kCmdGoogleTranslate);
    Bind(wxEVT_MENU, &CQuenlowView::OnTranslateSelection, this, kCmdBaiduTranslate);
    Bind(wxEVT_UPDATE_UI, &CQuenlowView::OnUpdateLayoutCommand, this, kCmdShowChinese);
}

void CQuenlowView::OnLayoutCommand(wxCommandEvent& event)
{
    theApp.m_strTextLayout = LayoutOf(event.GetId());
    RebuildText();
}

void CQuenlowView::OnUpdateLayoutCommand(wxUpdateUIEvent& event)
{
    event.Enable(LessonShown());
    if (event.GetId() == kCmdShowChinese)
        event.Check(!theApp.m_strShowChinese.IsEmpty());
    else
        event.Check(theApp.m_strTextLayout == LayoutOf(event.GetId()));
}

void CQuenlowView::OnShowChinese(wxCommandEvent& /*event*/)
{
    if (theApp.m_strShowChinese.IsEmpty()) {
        theApp.m_strShowChinese = "true";
        ShowCaptionFor(theApp.m_nCurrentSentence);
        PlaceCaption();
    } else {
        theApp.m_strShowChinese.Empty();
        HideCaption();
    }
}

void CQuenlowView::RebuildText()
{
    // A lesson still loading takes the chosen layout after its positions pass.
    if (m_richText == nullptr || m_bLoadingLesson)
        return;
    // The sentences' positions are read off the loaded text, one sentence a
    // line. A layout chosen before that pass ran (a lesson loaded while
    // paused) takes them now, while the control still holds that text: read
    // later off a paragraph, sentence 0 would be the whole paragraph and the
    // others nowhere.
    if (m_timers.IsRunning(kTimerTextPositions) && m_strShownLayout == "script") {
        m_timers.KillTimer(kTimerTextPositions);
        ComputeTextPositions();
    }
    // The text of a large lesson takes long to build: it is built on the
    // worker from a copy of the lines, and the text shown meanwhile keeps
    // its own layout and corrections. A newer rebuild or load drops it.
    const unsigned generation = ++m_nLayoutGeneration;
    const unsigned load = m_nLoadGeneration;
    m_bBuildingLayout = true;
    m_loadWorker.Post([this, generation, load, layout = theApp.m_strTextLayout, english = theApp.m_arrForeignText,
                       chinese = theApp.m_arrChineseText](const std::atomic<bool>&) -> CFrameWorker::Completion {
        auto built = std::make_shared<SLayoutText>(BuildLayoutText(layout, english, chinese));
        auto utf8 = std::make_shared<const std::string>(AnsiToUtf8Bytes(built->text.view()));
        built->text.Empty();
        return [this, generation, load, layout, built, utf8] {
            if (generation != m_nLayoutGeneration)
                return;
            m_bBuildingLayout = false;
            if (load == m_nLoadGeneration && !m_bLoadingLesson)
                ShowLayoutText(layout, *built, utf8);
        };
    });
}

void CQuenlowView::ShowLayoutText(const CString& layout, const SLayoutText& built,
                                  std::shared_ptr<const std::string> utf8)
{
    auto& corrections = theApp.m_arrTextCorrection;
    std::fill(corrections.begin(), corrections.end(), 0);
    for (size_t i = 0; i < built.corrections.size() && i < corrections.size(); ++i)
        corrections[i] = built.corrections[i];

    // A rebuild still under way gives way to this one.
    m_textWork.Cancel();
    m_strShownLayout = layout;
    FillTextInSlices(std::move(utf8));
    m_textWork.Add([this] {
        m_richText->ScrollToLine(0);
        // The marks follow the text: the marked words or phrases and the word
        // list's words are marked again where the new layout puts them.
        ShowReferenceMarks();
        if (!theApp.m_strMarkWordList.IsEmpty())
            ShowWordListMarks();
        // The sentence the text highlighted is highlighted in the new layout;
        // none is until following has found one playing (a lesson just
        // opened, its counter still at 第0句).
        if (m_nSelEnd > m_nSelStart)
            SelectSentence(theApp.m_nCurrentSentence);
        return true;
    });
}

// Above or below: the position is kept for the caption; switched off, the
// caption goes.
void CQuenlowView::OnCaptionPosition(wxCommandEvent& event)
{
    const CString position = event.GetId() == kCmdCaptionAbove ? "Up" : "Down";
    if (theApp.m_strCaptionPosition != position) {
        theApp.m_strCaptionPosition = position;
        return;
    }
    theApp.m_strCaptionPosition.Empty();
    if (theApp.m_strCaptionDlgCreated == "true")
        HideCaption();
}

// The edit menu's two translation pages: the selection, in UTF-8 and
// percent-encoded, on the page of the chosen service in the dictionary pane.
void CQuenlowView::OnTranslateSelection(wxCommandEvent& event)
{
    theApp.m_strWordLookupMode = "OnWordWeb";
    RestoreMenuSelection();
    CString text = SelectedText();
    text.Trim();
    if (text.IsEmpty())
        return;
    m_strTranslateText = text;
    m_strTranslateUrl = event.GetId() == kCmdGoogleTranslate
                            ? CString(kAutoToChineseTranslatePage) + CString(PercentEncode(AnsiToUtf8Bytes(text.view())))
                            : OnlineTranslationAddress(text);
    IMainFrameHost* host = MainFrame();
    if (host == nullptr)
        return;
    ShowDictionaryPane();
    // The second service's address differs from one text to the next only
    // after its "#": without a new load its page would keep the last text.
    if (event.GetId() == kCmdGoogleTranslate)
        host->NavigateDictionaryPane(m_strTranslateUrl);
    else
        host->NavigateDictionaryPaneAnew(m_strTranslateUrl);
    HideCaption();
    if (m_getPlayerState && m_getPlayerState() == CVlcPlayer::kStatePlaying)
        host->PauseForLookUp();
}
