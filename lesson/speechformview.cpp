#include "lesson/speechformview.h"

#include <algorithm>
#include <cerrno>
#include <string>

#include <alsa/asoundlib.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/gauge.h>
#include <wx/stattext.h>
#include <wx/stdpaths.h>
#include <wx/stc/stc.h>

#include "platform/file.h"
#include "playback/purewmpdialog.h"
#include "playback/vlcplayer.h"
#include "ui/lessontextstyle.h"
#include "ui/mainframehost.h"
#include "ui/messagebox.h"
#include "ui/wxtext.h"
#include "core/commandids.h"
#include "core/quenlow.h"

namespace {

// The caption's colours: blue text on orange.
constexpr COLORREF kCaptionText = RGB(0, 0, 255);
constexpr COLORREF kCaptionBackground = RGB(255, 153, 18);
// The text's and the caption's inner margins, in pixels.
constexpr int kTextMargin = 5;
constexpr int kCaptionMargin = 20;

// Pointing picks lines in the manual mode while nothing records, and while
// choosing a role.
bool PointingPicksLines(const CSpeechPractice& practice)
{
    const CString& mode = theApp.m_strSpeechMode;
    return (mode == "sentencemanu" && !practice.m_bRecording) || mode == "sentenceselect";
}

void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...)
{
}

// True when a capture device of that name opens now, or exists but is taken
// by another program.
bool CaptureDeviceOpens(const char* name)
{
    snd_pcm_t* pcm = nullptr;
    const int result = snd_pcm_open(&pcm, name, SND_PCM_STREAM_CAPTURE, SND_PCM_NONBLOCK);
    if (result == 0) {
        snd_pcm_close(pcm);
        return true;
    }
    return result == -EBUSY;
}

} // namespace

CSpeechFormView::CSpeechFormView()
    : m_timers(this, [this](int id) { OnTimer(id); }),
      m_practice(*this, m_microphone),
      m_lessonPlayer(
          [] { return MainFramePlayer(); },
          [](int64_t fromMs) {
              if (IMainFrameHost* host = MainFrameHost())
                  host->ShowPracticePlaying(fromMs);
          }),
      m_voicePlayer([]() -> CVlcPlayer* {
          return theApp.m_pStreamDlg != nullptr ? theApp.m_pStreamDlg->m_player.get() : nullptr;
      })
{
    m_practice.m_confirmReplaceRecording = [this] {
        return ShowMessageBox(kReplaceRecordingQuestion, "HalvikEnglish", wxOK | wxCANCEL, this) == wxOK;
    };
    m_practice.m_confirmReplaceExport = [this](const CString& target) {
        const CString question = "“" + target.Mid(target.ReverseFind('/') + 1) + "”" + kReplaceExportQuestion;
        return ShowMessageBox(question, "HalvikEnglish", wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION, this) == wxYES;
    };
}

CSpeechFormView::~CSpeechFormView()
{
    m_timers.KillAll();
}

bool CSpeechFormView::Create(wxWindow* host, int id)
{
    if (!CView::Create(host, id))
        return false;
    m_editText = new wxStyledTextCtrl(this, kTextId);
    SetUpLessonTextCtrl(*m_editText, true);
    // A chosen or highlighted line: white on the caption's orange.
    SetUpWhiteOnBoxIndicators(*m_editText, kLineBoxIndicator, kLineTextIndicator, ToWxColour(kCaptionBackground));
    m_editText->Bind(wxEVT_MOTION, &CSpeechFormView::OnTextMouseMove, this);
    m_editText->Bind(wxEVT_LEFT_DOWN, &CSpeechFormView::OnTextLeftDown, this);
    // A lesson dropped on the practice text opens as on the lesson text.
    m_editText->SetDropTarget(NewMainFrameDropTarget());
    m_editCaption = new wxStyledTextCtrl(this, kCaptionId);
    SetUpLessonTextCtrl(*m_editCaption, true);
    m_editCaption->SetUseHorizontalScrollBar(false);
    m_editCaption->SetUseVerticalScrollBar(false);
    // The caption only shows the current sentence's Chinese: a press, a drag
    // or a wheel on it would select and scroll its one line out of sight.
    const auto ignore = [](wxMouseEvent&) {};
    for (const wxEventTypeTag<wxMouseEvent>& type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_DCLICK, wxEVT_MOTION, wxEVT_MOUSEWHEEL,
                                                     wxEVT_RIGHT_DOWN, wxEVT_MIDDLE_DOWN})
        m_editCaption->Bind(type, ignore);
    m_progress = new wxGauge(this, kProgressId, 100);
    m_recordingLabel = new wxStaticText(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                        wxST_NO_AUTORESIZE | wxALIGN_CENTRE_HORIZONTAL);
    m_recordingLabel->Hide();
    Bind(wxEVT_SIZE, &CSpeechFormView::OnSize, this);
    // Runs end and recordings finish on timers: the label follows them.
    Bind(wxEVT_IDLE, &CSpeechFormView::OnIdle, this);

    Bind(wxEVT_MENU, &CSpeechFormView::OnRecordStart, this, kCmdRecord);
    Bind(wxEVT_MENU, &CSpeechFormView::OnRecordPause, this, kCmdRecordPause);
    Bind(wxEVT_MENU, &CSpeechFormView::OnRecordStop, this, kCmdRecordStop);
    Bind(wxEVT_MENU, &CSpeechFormView::OnRecordReplay, this, kCmdReplayRecording);
    Bind(wxEVT_MENU, &CSpeechFormView::OnSpeechExport, this, kCmdExportRecording);
    Bind(wxEVT_MENU, &CSpeechFormView::OnSpeechReset, this, kCmdSpeechReset);
    Bind(wxEVT_MENU, &CSpeechFormView::OnFollowReading, this, kCmdFollowRead);
    Bind(wxEVT_MENU, &CSpeechFormView::OnSentenceAuto, this, kCmdFollowReadAuto);
    Bind(wxEVT_MENU, &CSpeechFormView::OnSentenceManual, this, kCmdFollowReadManual);
    Bind(wxEVT_MENU, &CSpeechFormView::OnRolePlay, this, kCmdRolePlay);
    Bind(wxEVT_MENU, &CSpeechFormView::OnRolePlayStart, this, kCmdRolePlayStart);
    Bind(wxEVT_MENU, &CSpeechFormView::OnDubAll, this, kCmdDubbing);
    Bind(wxEVT_MENU, &CSpeechFormView::OnDubAllFinish, this, kCmdDubbingEnd);
    for (int command : CSpeechPractice::Commands())
        Bind(wxEVT_UPDATE_UI, &CSpeechFormView::OnUpdateCommand, this, command);
    ClearView();
    return true;
}

// ---- What the main frame calls ----

void CSpeechFormView::ResetPractice()
{
    m_practice.ResetPractice();
}

void CSpeechFormView::UpdateFontIfChanged()
{
    if (theApp.m_nFontCountSpeechView == theApp.m_nFontChangeCount)
        return;
    ApplyTextFormat();
    ApplyCaptionFormat();
    theApp.m_nFontCountSpeechView = theApp.m_nFontChangeCount;
}

void CSpeechFormView::ApplyTextFormat()
{
    if (m_editText != nullptr)
        ApplyLessonTextStyle(*m_editText, CurrentLessonTextStyle());
}

void CSpeechFormView::ApplyCaptionFormat()
{
    if (m_editCaption == nullptr)
        return;
    SLessonTextStyle style = CurrentLessonTextStyle();
    style.text = kCaptionText;
    style.background = kCaptionBackground;
    ApplyLessonTextStyle(*m_editCaption, style);
}

BOOL CSpeechFormView::CheckMicrophone()
{
    // ALSA reports a missing device on stderr as well; the message slot is
    // the one report here.
    snd_lib_error_set_handler(IgnoreAlsaError);
    bool found = CaptureDeviceOpens("default");
    int card = -1;
    while (!found && snd_card_next(&card) == 0 && card >= 0)
        found = CaptureDeviceOpens(("plughw:" + std::to_string(card)).c_str());
    snd_lib_error_set_handler(nullptr);
    if (found)
        return TRUE;
    theApp.ShowMessage("请接入话筒！", "error", 5000);
    return FALSE;
}

void CSpeechFormView::ClearView()
{
    if (m_editText == nullptr)
        return;
    SetControlText(*m_editText, "");
    m_bPracticeLayout = false;
    LayoutControls();
}

void CSpeechFormView::ShowMicrophoneNeeded()
{
    ClearView();
    if (m_editText == nullptr)
        return;
    // The notice is read whole however narrow the pane: Chinese breaks
    // between any two characters.
    m_editText->SetWrapMode(wxSTC_WRAP_CHAR);
    SetControlText(*m_editText, kNoMicrophoneText);
}

void CSpeechFormView::BuildPracticeText()
{
    if (m_editText == nullptr)
        return;
    const std::vector<SPracticeSentence> sentences =
        BuildPracticeSentences(theApp.m_arrForeignText, theApp.m_arrChineseText, theApp.m_arrSentenceTiming,
                               theApp.m_nTimeOffset, theApp.m_nRepeatMargin);
    m_practice.SetSentences(sentences);
    m_nHighlighted = -1;
    // Practice lines never wrap: line k is sentence k. The text scrolls
    // sideways only as far as its widest line reaches (the control's own
    // width of 2000 pixels would give every pane a horizontal scroll bar).
    m_editText->SetWrapMode(wxSTC_WRAP_NONE);
    m_editText->SetScrollWidth(1);
    m_editText->SetScrollWidthTracking(true);
    SetControlText(*m_editText, FormatPracticeText(sentences));
    m_editText->SetMarginLeft(kTextMargin);
    m_editText->SetMarginRight(kTextMargin);
    m_editCaption->SetMarginLeft(kCaptionMargin);
    m_editCaption->SetMarginRight(kCaptionMargin);
    m_bPracticeLayout = true;
    LayoutControls();
    // Nothing of a lesson practised before stays in sight.
    ShowCaption("");
    SetProgress(0);
    m_practice.m_bPaused = 0;
}

void CSpeechFormView::DeleteTempRecordings()
{
    // A recording the learner made and has not exported stays theirs, to
    // replay or export with the next lesson too, also after a restart.
    const bool keepRecord = m_practice.HasUnexportedRecording();
    if (!keepRecord && FileExists(CSpeechPractice::UnexportedMarkPath()))
        DeleteFile(CSpeechPractice::UnexportedMarkPath());
    for (const SFolderEntry& entry : ListFolder(theApp.m_strAppDir + "AppData/Temp/")) {
        if (entry.isFolder || entry.name.Find(".wav") < 0)
            continue;
        if (keepRecord && entry.path == theApp.m_strRecordWavPath)
            continue;
        DeleteFile(entry.path);
    }
}

// ---- Practice lines ----

void CSpeechFormView::MarkLine(int line, bool marked)
{
    if (m_editText == nullptr || line < 0 || line >= m_editText->GetLineCount())
        return;
    // The line with its line end.
    const int start = m_editText->PositionFromLine(line);
    const int end = std::min(m_editText->GetLineEndPosition(line) + 1, m_editText->GetLength());
    for (int indicator : {kLineBoxIndicator, kLineTextIndicator}) {
        m_editText->SetIndicatorCurrent(indicator);
        if (marked)
            m_editText->IndicatorFillRange(start, end - start);
        else
            m_editText->IndicatorClearRange(start, end - start);
    }
}

void CSpeechFormView::ToggleSentenceSelected(int line)
{
    m_practice.ToggleSelected(line);
}

void CSpeechFormView::HighlightLine(int line)
{
    if (m_nHighlighted >= 0)
        MarkLine(m_nHighlighted, false);
    if (line >= 0)
        MarkLine(line, true);
    m_nHighlighted = line;
}

int CSpeechFormView::PracticeLineAt(int position) const
{
    if (m_editText == nullptr || position < 0)
        return -1;
    for (int k = 0; k < m_practice.m_nPracticeCount; ++k) {
        const int start = m_editText->PositionFromLine(k);
        const int end = m_editText->GetLineEndPosition(k) + 1;
        if (start < position && position < end)
            return k;
        if (start >= position)
            break;
    }
    return -1;
}

// ---- ISpeechPracticeView ----

IPracticePlayer* CSpeechFormView::LessonPlayer()
{
    if (m_getLessonPlayer)
        return m_getLessonPlayer();
    return m_lessonPlayer.Player() != nullptr ? &m_lessonPlayer : nullptr;
}

IPracticePlayer* CSpeechFormView::VoicePlayer()
{
    if (m_getVoicePlayer)
        return m_getVoicePlayer();
    return m_voicePlayer.Player() != nullptr ? &m_voicePlayer : nullptr;
}

void CSpeechFormView::ShowPlayerPane(bool show)
{
    IMainFrameHost* host = MainFrameHost();
    if (host == nullptr)
        return;
    if (!show) {
        host->HidePlayerPane();
        return;
    }
    // The frame's own player-pane command shows and sizes the pane.
    wxCommandEvent command(wxEVT_MENU, kCmdPlayerPane);
    if (wxEvtHandler* target = host->CommandTarget())
        target->ProcessEvent(command);
}

void CSpeechFormView::ShowSentence(int sentence)
{
    if (m_editText == nullptr || sentence < 0 || sentence >= m_practice.m_nPracticeCount)
        return;
    m_nLineStart = m_editText->PositionFromLine(sentence);
    m_nLineLength = m_editText->GetLineEndPosition(sentence) - m_nLineStart + 1;
    m_editText->SetSelection(m_nLineStart, m_nLineStart + m_nLineLength);
    m_editText->SetFocus();
    // Near the bottom the text moves on by most of a page; a line out of
    // sight altogether comes to the top.
    const int visible = std::max(m_editText->LinesOnScreen(), 1);
    int first = m_editText->GetFirstVisibleLine();
    if (sentence - first > visible - 2) {
        m_editText->ScrollLines(std::max(visible - 4, 1));
        first = m_editText->GetFirstVisibleLine();
    }
    if (sentence < first || sentence >= first + visible)
        m_editText->ScrollToLine(std::max(sentence - 1, 0));
    ShowCaption(m_practice.m_arrPracticeChinese[sentence]);
}

void CSpeechFormView::ShowCaption(const CString& text)
{
    if (m_editCaption == nullptr)
        return;
    SetControlText(*m_editCaption, text);
    m_editCaption->SetSelection(0, 0);
    m_editCaption->SetFirstVisibleLine(0);
    m_editCaption->SetXOffset(0);
}

void CSpeechFormView::SetProgressRange(int range)
{
    if (m_progress == nullptr)
        return;
    m_progress->SetRange(std::max(range, 1));
}

void CSpeechFormView::SetProgress(int position)
{
    if (m_progress != nullptr)
        m_progress->SetValue(std::clamp(position, 0, m_progress->GetRange()));
}

void CSpeechFormView::ShowChosen(int sentence, bool chosen)
{
    MarkLine(sentence, chosen);
}

void CSpeechFormView::ClearPracticeMarks()
{
    ShowCaption("");
    m_nHighlighted = -1;
    if (m_editText == nullptr)
        return;
    for (int indicator : {kLineBoxIndicator, kLineTextIndicator}) {
        m_editText->SetIndicatorCurrent(indicator);
        m_editText->IndicatorClearRange(0, m_editText->GetLength());
    }
    m_editText->GotoPos(0);
    m_editText->ScrollToLine(0);
}

// ---- Commands ----

void CSpeechFormView::OnRecordStart(wxCommandEvent&) { m_practice.OnRecordStart(); }
void CSpeechFormView::OnRecordPause(wxCommandEvent&) { m_practice.OnRecordPause(); }
void CSpeechFormView::OnRecordStop(wxCommandEvent&) { m_practice.OnRecordStop(); }
void CSpeechFormView::OnRecordReplay(wxCommandEvent&) { m_practice.OnRecordReplay(); }
void CSpeechFormView::OnSpeechReset(wxCommandEvent&) { ResetPractice(); }
void CSpeechFormView::OnFollowReading(wxCommandEvent&) { m_practice.OnFollowReading(); }
void CSpeechFormView::OnSentenceAuto(wxCommandEvent&) { m_practice.OnSentenceAuto(); }
void CSpeechFormView::OnSentenceManual(wxCommandEvent&) { m_practice.OnSentenceManual(); }
void CSpeechFormView::OnRolePlay(wxCommandEvent&) { m_practice.OnRolePlay(); }
void CSpeechFormView::OnRolePlayStart(wxCommandEvent&) { m_practice.OnRolePlayStart(); }
void CSpeechFormView::OnDubAll(wxCommandEvent&) { m_practice.OnDubAll(); }
void CSpeechFormView::OnDubAllFinish(wxCommandEvent&) { m_practice.OnDubAllFinish(); }

void CSpeechFormView::OnSpeechExport(wxCommandEvent&)
{
    // Asked for no name while the recording cannot be exported.
    if (m_practice.IsRunning()) {
        theApp.ShowMessage(CSpeechPractice::kRecordingBusyMessage, "warning", 5000);
        return;
    }
    const CString typed = m_chooseExportFile ? m_chooseExportFile() : AskExportFile();
    // The practice asks before it replaces what is at the name saved to,
    // which is not always the name typed.
    if (typed.IsEmpty())
        return;
    m_lastExportFolder = wxFileName(ToWx(typed)).GetPath();
    m_practice.ExportRecording(WithRecordingExtension(typed));
}

CString CSpeechFormView::AskExportFile()
{
    // The dialog does not ask about replacing: it would ask about the name
    // typed, not the ".wav" file saved.
    wxFileDialog dialog(this, ToWx("另存为"), ExportFolder(), "record.wav", "MyType Files (*.wav)|*.wav", wxFD_SAVE);
    if (dialog.ShowModal() != wxID_OK)
        return CString();
    return FromWx(dialog.GetPath());
}

wxString CSpeechFormView::ExportFolder() const
{
    // Where the learner saved last, at first their documents, never the
    // program's own folder.
    return m_lastExportFolder.empty() ? wxStandardPaths::Get().GetDocumentsDir() : m_lastExportFolder;
}

void CSpeechFormView::OnIdle(wxIdleEvent& event)
{
    ShowRecordingSubject();
    event.Skip();
}

void CSpeechFormView::ShowRecordingSubject()
{
    if (m_recordingLabel == nullptr)
        return;
    const CString subject = m_practice.RecordingSubject();
    const wxString text = subject.IsEmpty() ? wxString() : ToWx(kRecordingLabelPrefix + subject);
    const bool shown = m_bPracticeLayout && !text.empty();
    if (text == m_recordingLabel->GetLabel() && shown == m_recordingLabel->IsShown())
        return;
    m_recordingLabel->SetLabel(text);
    LayoutControls();
}

CString CSpeechFormView::WithRecordingExtension(const CString& path)
{
    // A name typed without an extension is saved as the WAV file it is.
    const int slash = path.ReverseFind('/');
    return path.Mid(slash + 1).Find('.') < 0 ? path + ".wav" : path;
}

void CSpeechFormView::OnUpdateCommand(wxUpdateUIEvent& event)
{
    const CSpeechPractice::SCommandState state = m_practice.GetCommandState(event.GetId());
    event.Enable(state.enabled);
    event.Check(state.checked);
}

// ---- Mouse ----

int CSpeechFormView::LinePositionAt(const wxPoint& point) const
{
    // Right of a short line's end the pointer is still on that line: the
    // nearest position, as long as the point lies within the line's height.
    const int position = m_editText->PositionFromPoint(point);
    const int line = m_editText->LineFromPosition(position);
    const int top = m_editText->PointFromPosition(m_editText->PositionFromLine(line)).y;
    if (point.y < top || point.y >= top + m_editText->TextHeight(line))
        return -1;
    return std::min(position, m_editText->GetLineEndPosition(line));
}

bool CSpeechFormView::PointAt(int position)
{
    const int line = PracticeLineAt(position);
    if (line < 0)
        return false;
    m_nLineStart = m_editText->PositionFromLine(line);
    m_nLineLength = m_editText->GetLineEndPosition(line) - m_nLineStart + 1;
    m_editText->SetSelection(m_nLineStart, m_nLineStart + m_nLineLength);
    ShowCaption(m_practice.m_arrPracticeChinese[line]);
    m_practice.m_nPracticeIndex = line;
    return true;
}

void CSpeechFormView::ClickCurrentSentence()
{
    const CString& mode = theApp.m_strSpeechMode;
    if (mode == "sentencemanu" && !m_practice.m_bRecording)
        m_practice.PlayManualSentence();
    if (mode == "sentenceselect")
        ToggleSentenceSelected(m_practice.m_nPracticeIndex);
    if (mode == "sentencemanu")
        HighlightLine(m_practice.m_nPracticeIndex);
}

void CSpeechFormView::OnTextMouseMove(wxMouseEvent& event)
{
    if (theApp.m_strMicrophoneReady.IsEmpty() || !PointingPicksLines(m_practice)) {
        event.Skip();
        return;
    }
    m_nHoverChar = LinePositionAt(event.GetPosition());
    // Over a line the text does not see the move: its own cursor and drag
    // selection would replace the hand and the line.
    if (PointAt(m_nHoverChar))
        m_editText->SetCursor(wxCursor(wxCURSOR_HAND));
    else
        event.Skip();
}

void CSpeechFormView::OnTextLeftDown(wxMouseEvent& event)
{
    // The text takes the click afterwards (its caret and focus).
    event.Skip();
    if (theApp.m_strMicrophoneReady.IsEmpty())
        return;
    const CString& mode = theApp.m_strSpeechMode;
    if (mode != "sentencemanu" && mode != "sentenceselect")
        return;
    // The line under the click, also when no move came before it.
    if (PointingPicksLines(m_practice)) {
        m_nHoverChar = LinePositionAt(event.GetPosition());
        if (!PointAt(m_nHoverChar))
            return;
    }
    ClickCurrentSentence();
}

// ---- Layout ----

void CSpeechFormView::OnSize(wxSizeEvent& event)
{
    LayoutControls();
    event.Skip();
}

void CSpeechFormView::LayoutControls()
{
    if (m_editText == nullptr)
        return;
    const wxSize client = GetClientSize();
    if (!m_bPracticeLayout) {
        m_editText->SetSize(0, 0, client.x, client.y);
        m_editText->Show();
        m_editCaption->Hide();
        m_progress->Hide();
        m_recordingLabel->Hide();
        return;
    }
    const int below = kCaptionHeight + kProgressHeight;
    m_editText->SetSize(0, 0, client.x, std::max(client.y - below, 0));
    // The label takes the caption strip's right end, as wide as its text.
    const bool labelled = !m_recordingLabel->GetLabel().empty();
    const int labelWidth =
        labelled ? std::min(m_recordingLabel->GetTextExtent(m_recordingLabel->GetLabel()).x + 2 * kCaptionMargin, client.x / 2)
                 : 0;
    m_editCaption->SetSize(0, client.y - below, client.x - labelWidth, kCaptionHeight);
    if (labelled) {
        const int textHeight = m_recordingLabel->GetBestSize().y;
        m_recordingLabel->SetSize(client.x - labelWidth, client.y - below + (kCaptionHeight - textHeight) / 2,
                                  labelWidth, textHeight);
    }
    m_recordingLabel->Show(labelled);
    m_progress->SetSize(0, client.y - kProgressHeight, client.x, kProgressHeight);
    m_editText->Show();
    m_editCaption->Show();
    m_progress->Show();
}
