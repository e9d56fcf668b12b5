// The speech practice view under Xvfb: the practice text and its layout,
// lines picked by the pointer and chosen by clicks, the ribbon's commands
// reaching the practice, the export's file choice; then, in a real main
// frame, entering and leaving the category and the look command; and in real
// time, with the media engine and a capture device fed from a file (ALSA's
// file plug-in), follow-reading and dubbing that leave complete WAV files.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <wx/dnd.h>
#include <wx/frame.h>
#include <wx/gauge.h>
#include <wx/menu.h>
#include <wx/stattext.h>
#include <wx/stdpaths.h>
#include <wx/stc/stc.h>
#include <wx/uiaction.h>

#include "lesson/quenlowview.h"
#include "lesson/speechformview.h"
#include "lesson/vlcpracticeplayer.h"
#include "lesson/core/wavewriter.h"
#include "tests/lesson/core/standinpracticeplayer.h"
#include "platform/file.h"
#include "playback/playerdlg.h"
#include "playback/playerpane.h"
#include "playback/purewmpdialog.h"
#include "playback/vlcplayer.h"
#include "ui/messagebox.h"
#include "ui/mycaptionbar.h"
#include "ui/wxtext.h"
#include "core/commandids.h"
#include "core/quenlow.h"
#include "core/sentencemodel.h"
#include "frame/mainfrm.h"
#include "frame/mainribbon.h"
#include "frame/ribbonstatusbar.h"
#include "tests/appstateguard.h"
#include "tests/lessonmedia.h"
#include "tests/refuseddisk.h"
#include "tests/platform/alsatestconfig.h"
#include "tests/testsupport.h"
#include "tests/framesupport.h"
#include "tests/windowhold.h"

using namespace std::chrono_literals;
using testsupport::CAlsaTestConfig;
using testsupport::ReadBytes;
using testsupport::TakeMessage;
using testsupport::TakeMessages;
using testsupport::TestSignal;

namespace {

// Every application field these tests change.
class SpeechStateGuard : public testsupport::AppStateGuard {
public:
    SpeechStateGuard()
        : testsupport::AppStateGuard(
              &CQuenlowApp::m_arrForeignText, &CQuenlowApp::m_arrChineseText, &CQuenlowApp::m_arrSentenceTiming,
              &CQuenlowApp::m_nSentenceCount, &CQuenlowApp::m_nTimeOffset, &CQuenlowApp::m_nRepeatMargin,
              &CQuenlowApp::m_strSpeechMode, &CQuenlowApp::m_strRecordState, &CQuenlowApp::m_strMicrophoneReady,
              &CQuenlowApp::m_strActiveView, &CQuenlowApp::m_strMediaPath, &CQuenlowApp::m_nVolume,
              &CQuenlowApp::m_strRecordWavPath, &CQuenlowApp::m_strReplayWavPath,
              &CQuenlowApp::m_strTmpRecordWavPath, &CQuenlowApp::m_strCompleteWavPath,
              &CQuenlowApp::m_strSpeechPrepared, &CQuenlowApp::m_bScriptLoaded, &CQuenlowApp::m_strScriptPath,
              &CQuenlowApp::m_strSubtitleLoaded, &CQuenlowApp::m_nFontChangeCount,
              &CQuenlowApp::m_nFontCountSpeechView, &CQuenlowApp::m_clrText, &CQuenlowApp::m_clrBackground)
    {
    }
};

struct SLine {
    const char* english;
    const char* chinese;
    int start;
    int end;
};

// The sentence model as a load leaves it, each text ending in lineEnd.
void PutLesson(const std::vector<SLine>& lines, const char* lineEnd = "\n")
{
    theApp.ClearSentenceModel();
    theApp.EnsureSentenceCapacity(static_cast<int>(lines.size()));
    theApp.m_arrForeignText.RemoveAll();
    theApp.m_arrChineseText.RemoveAll();
    for (size_t i = 0; i < lines.size(); ++i) {
        theApp.m_arrSentenceTiming[i].starttime = lines[i].start;
        theApp.m_arrSentenceTiming[i].endtime = lines[i].end;
        theApp.m_arrForeignText.Add(CString(lines[i].english) + lineEnd);
        theApp.m_arrChineseText.Add(CString(lines[i].chinese) + lineEnd);
    }
    theApp.m_nSentenceCount = static_cast<int>(lines.size());
}

uint32_t Le32(const std::string& bytes, size_t at)
{
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(bytes.at(at + static_cast<size_t>(i)));
    return v;
}

// A complete recording: the header's sizes match the file, in the practice
// format, with `ms` (less or more by the margins given) of the fed signal
// from its start.
void ExpectCompleteRecording(const std::string& file, const std::string& signal, double ms, double lessMs,
                             double moreMs)
{
    ASSERT_GE(file.size(), 44u);
    EXPECT_EQ(file.substr(0, 4), "RIFF");
    EXPECT_EQ(Le32(file, 4), file.size() - 8);
    EXPECT_EQ(Le32(file, 40), file.size() - 44) << "the header counts every sample written";
    EXPECT_EQ(Le32(file, 24), 44100u);
    const double bytesPerMs = 176.4;
    const double got = static_cast<double>(file.size() - 44) / bytesPerMs;
    EXPECT_GE(got, ms - lessMs) << "ms recorded";
    EXPECT_LE(got, ms + moreMs) << "ms recorded";
    const size_t compared = std::min(file.size() - 44, signal.size());
    EXPECT_EQ(file.compare(44, compared, signal, 0, compared), 0) << "the recording is the fed signal";
}

// Four lines, three sentences.
const std::vector<SLine> kLesson = {
    {"First", "第一", 0, 400}, {"part.", "部分", 400, 800}, {"Second!", "第二", 1000, 1300}, {"Third?", "第三", 1500, 1800}};

// The view alone in a shown top-level window, with stand-in players and a
// capture device fed from a file.
class SpeechViewTest : public testing::Test {
protected:
    void SetUp() override
    {
        theApp.m_strRecordWavPath = folder.ansi() + "record.wav";
        theApp.m_strReplayWavPath = folder.ansi() + "replay.wav";
        theApp.m_strTmpRecordWavPath = folder.ansi() + "tmprecord.wav";
        theApp.m_strCompleteWavPath = folder.ansi() + "complete.wav";
        theApp.m_strMediaPath = folder.ansi() + "lesson.mp4";
        theApp.m_strActiveView = "CSpeechFormView";
        theApp.m_strMicrophoneReady = "true";
        theApp.m_strSpeechMode.Empty();
        theApp.m_strRecordState.Empty();
        theApp.m_nRepeatMargin = 0;
        theApp.m_nTimeOffset = 0;
        theApp.m_nVolume = 70;
        TakeMessage();
        // A recording not exported is replaced when the learner agrees.
        SetMessageBoxHandler([this](const CString& text, const CString&, long) {
            questions.push_back(text);
            return wxOK;
        });
        PutLesson(kLesson);
        m_frame = new wxFrame(nullptr, wxID_ANY, "speech", wxDefaultPosition, wxSize(640, 400));
        view = new CSpeechFormView;
        ASSERT_TRUE(view->Create(m_frame, 417));
        view->m_getLessonPlayer = [this] { return &lesson; };
        view->m_getVoicePlayer = [this] { return &voice; };
        view->SetSize(m_frame->GetClientSize());
        view->Show();
        m_frame->Show();
        view->ApplyTextFormat();
        view->BuildPracticeText();
        testsupport::RunLoopFor(100ms);
    }
    void TearDown() override
    {
        if (m_frame)
            m_frame->Destroy();
        testsupport::DrainEvents();
        SetMessageBoxHandler(nullptr);
    }

    bool Menu(int id)
    {
        wxCommandEvent command(wxEVT_MENU, id);
        return view->GetEventHandler()->ProcessEvent(command);
    }
    // A text position in the middle of practice line k.
    int Inside(int k) const { return view->m_editText->PositionFromLine(k) + 3; }
    void Mouse(wxEventType type, int position)
    {
        wxMouseEvent event(type);
        const wxPoint point = view->m_editText->PointFromPosition(position);
        event.SetPosition(point + wxPoint(2, 4));
        event.SetEventObject(view->m_editText);
        view->m_editText->GetEventHandler()->ProcessEvent(event);
    }
    // Button down and up: the text lets go of the mouse again.
    void Click(int position)
    {
        Mouse(wxEVT_LEFT_DOWN, position);
        Mouse(wxEVT_LEFT_UP, position);
    }
    bool Marked(int k) const { return view->m_editText->IndicatorAllOnFor(view->m_editText->PositionFromLine(k)) != 0; }

    SpeechStateGuard guard;
    testsupport::TempFolder folder;
    CAlsaTestConfig alsa{CAlsaTestConfig::FileDevice(folder.write("voice.raw", TestSignal(44'100 * 4)), "/dev/null")};
    CStandInPlayer lesson;
    CStandInPlayer voice;
    std::vector<CString> questions;   // the message boxes asked
    wxFrame* m_frame = nullptr;
    CSpeechFormView* view = nullptr;
};

} // namespace

TEST_F(SpeechViewTest, PracticeTextIsNumberedWithTheCaptionAndProgressBelow)
{
    EXPECT_EQ(FromWx(view->m_editText->GetText()), "1. First part.\n2. Second!\n3. Third?\n");
    EXPECT_EQ(view->m_practice.m_nPracticeCount, 3);
    const wxSize client = view->GetClientSize();
    EXPECT_EQ(view->m_editText->GetRect(), wxRect(0, 0, client.x, client.y - 40));
    EXPECT_EQ(view->m_editCaption->GetRect(), wxRect(0, client.y - 40, client.x, 30));
    EXPECT_EQ(view->m_progress->GetRect(), wxRect(0, client.y - 10, client.x, 10));
    EXPECT_TRUE(view->m_editCaption->IsShown());
    EXPECT_TRUE(view->m_progress->IsShown());
    EXPECT_EQ(view->m_editText->GetMarginLeft(), 5);
    EXPECT_EQ(view->m_editCaption->GetMarginLeft(), 20);

    view->ClearView();
    EXPECT_EQ(view->m_editText->GetText(), "");
    EXPECT_EQ(view->m_editText->GetRect(), wxRect(0, 0, client.x, client.y));
    EXPECT_FALSE(view->m_editCaption->IsShown());
    EXPECT_FALSE(view->m_progress->IsShown());
}

TEST_F(SpeechViewTest, PointerPicksLinesAndClicksChooseThemForTheRolePlay)
{
    wxStyledTextCtrl& text = *view->m_editText;
    struct SCase {
        const char* where;
        int position;
        int line;
    };
    const SCase cases[] = {
        {"the first character of a line", text.PositionFromLine(1), -1},
        {"inside the first line", 2, 0},
        {"the first line's line end", text.GetLineEndPosition(0), 0},
        {"inside the third line", Inside(2), 2},
        {"the empty line after the text", text.GetLength(), -1},
        {"no position", -1, -1},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(view->PracticeLineAt(c.position), c.line) << c.where;

    Menu(kCmdRolePlay);
    ASSERT_EQ(theApp.m_strSpeechMode, "sentenceselect");
    Mouse(wxEVT_MOTION, Inside(1));
    EXPECT_EQ(view->m_practice.m_nPracticeIndex, 1);
    EXPECT_EQ(FromWx(view->m_editCaption->GetText()), " 第二");
    EXPECT_EQ(text.GetSelectionStart(), text.PositionFromLine(1));
    EXPECT_EQ(text.GetSelectionEnd(), text.PositionFromLine(2));

    Click(Inside(1));
    Click(Inside(2));
    Click(Inside(2));
    EXPECT_EQ(view->m_practice.m_nSelected, (std::vector<char>{0, 1, 0}));
    EXPECT_FALSE(Marked(0));
    EXPECT_TRUE(Marked(1));
    EXPECT_FALSE(Marked(2));

    // A font change keeps the marks: they are not the text's style.
    view->ApplyTextFormat();
    EXPECT_TRUE(Marked(1));
    // The lines fit the pane: no horizontal scroll bar comes with the marks.
    testsupport::RunLoopFor(100ms);
    EXPECT_LE(text.GetScrollWidth(), text.GetClientSize().x);

    Menu(kCmdSpeechReset);
    EXPECT_EQ(theApp.m_strSpeechMode, "");
    EXPECT_EQ(view->m_practice.m_nSelected, (std::vector<char>{0, 0, 0}));
    EXPECT_FALSE(Marked(1));
    EXPECT_EQ(view->m_editCaption->GetText(), "");
    // Outside a mode that picks lines the pointer changes nothing.
    Mouse(wxEVT_MOTION, Inside(0));
    EXPECT_EQ(view->m_practice.m_nPracticeIndex, 2);
}

TEST_F(SpeechViewTest, ManualClickPlaysTheLineAndHighlightsItAlone)
{
    Menu(kCmdFollowReadManual);
    ASSERT_EQ(theApp.m_strSpeechMode, "sentencemanu");
    Mouse(wxEVT_MOTION, Inside(1));
    Click(Inside(1));
    EXPECT_EQ(lesson.opened, theApp.m_strMediaPath);
    EXPECT_EQ(lesson.playedFrom, 1000);
    EXPECT_EQ(lesson.volume, 70);
    EXPECT_TRUE(view->m_timers.IsRunning(CSpeechPractice::kTimerManualWait));
    EXPECT_EQ(view->m_nHighlighted, 1);
    EXPECT_TRUE(Marked(1));

    Click(Inside(0));
    EXPECT_EQ(lesson.playedFrom, 0);
    EXPECT_TRUE(Marked(0));
    EXPECT_FALSE(Marked(1)) << "one highlighted line at a time";
    view->ResetPractice();
    EXPECT_FALSE(Marked(0));
    EXPECT_EQ(view->m_nHighlighted, -1);
}

// A lesson made on another system ends its lines in "\r\n" or a lone "\r":
// each sentence is still one line of the text, and every mode shows, plays
// and chooses the sentence of the line it marks or the learner clicks.
TEST_F(SpeechViewTest, EveryLineEndKeepsEachSentenceOnItsOwnLineInEveryMode)
{
    wxStyledTextCtrl& text = *view->m_editText;
    const auto selected = [&] { return FromWx(text.GetSelectedText()); };
    const char* const lines[] = {"1. First part.\n", "2. Second!\n", "3. Third?\n"};
    const char* const chinese[] = {" 第一 部分", " 第二", " 第三"};
    const int starts[] = {0, 1000, 1500};
    for (const char* end : {"\r\n", "\r"}) {
        SCOPED_TRACE(testing::PrintToString(std::string(end)));
        view->ResetPractice();
        PutLesson(kLesson, end);
        view->BuildPracticeText();
        ASSERT_EQ(view->m_practice.m_nPracticeCount, 3);
        EXPECT_EQ(FromWx(text.GetText()), "1. First part.\n2. Second!\n3. Third?\n");
        ASSERT_EQ(text.GetLineCount(), 4);

        // Shown by the automatic mode, the role play's performance and the
        // dubbing: sentence k is line k, its Chinese in the caption.
        for (int k = 0; k < 3; ++k) {
            view->ShowSentence(k);
            EXPECT_EQ(selected(), lines[k]) << k;
            EXPECT_EQ(FromWx(view->m_editCaption->GetText()), chinese[k]) << k;
            EXPECT_EQ(view->PracticeLineAt(Inside(k)), k) << k;
        }

        // Manual: a click plays the clicked sentence and highlights its line.
        Menu(kCmdFollowReadManual);
        for (const int k : {2, 0, 1}) {
            Mouse(wxEVT_MOTION, Inside(k));
            Click(Inside(k));
            EXPECT_EQ(lesson.playedFrom, starts[k]) << k;
            EXPECT_EQ(view->m_nHighlighted, k);
            for (int other = 0; other < 3; ++other)
                EXPECT_EQ(Marked(other), other == k) << k << " " << other;
        }

        // Role play: the clicked line is the chosen sentence.
        Menu(kCmdRolePlay);
        Mouse(wxEVT_MOTION, Inside(2));
        Click(Inside(2));
        EXPECT_EQ(view->m_practice.m_nSelected, (std::vector<char>{0, 0, 1}));
        EXPECT_TRUE(Marked(2));
        EXPECT_FALSE(Marked(1));

        // Automatic: the first clip plays with its line marked.
        Menu(kCmdFollowRead);
        view->OnTimer(CSpeechPractice::kTimerAutoClip);
        EXPECT_EQ(lesson.playedFrom, 0);
        EXPECT_EQ(selected(), lines[0]);

        // Dubbing follows the video from line to line.
        Menu(kCmdDubbing);
        EXPECT_EQ(selected(), lines[0]);
        view->OnTimer(CSpeechPractice::kTimerDubPrepare);
        lesson.time = 900;
        view->OnTimer(CSpeechPractice::kTimerDubFollow);
        EXPECT_EQ(view->m_practice.m_nPracticeIndex, 1);
        EXPECT_EQ(selected(), lines[1]);
        EXPECT_EQ(FromWx(view->m_editCaption->GetText()), chinese[1]);
        view->ResetPractice();
    }
}

// The no-microphone notice wraps within a narrow pane; the practice text
// that follows a microphone plugged in never wraps (line k is sentence k).
TEST_F(SpeechViewTest, TheNoMicrophoneNoticeWrapsWithinThePane)
{
    m_frame->SetClientSize(260, 300);
    view->SetSize(m_frame->GetClientSize());
    view->ShowMicrophoneNeeded();
    testsupport::RunLoopFor(100ms);
    wxStyledTextCtrl& text = *view->m_editText;
    EXPECT_EQ(text.GetText(), ToWx(CSpeechFormView::kNoMicrophoneText));
    EXPECT_GE(text.WrapCount(0), 3) << "more lines than one in a narrow pane";
    const int width = text.GetClientSize().x;
    for (int position = 0; position < text.GetLength(); position = text.PositionAfter(position))
        EXPECT_LT(text.PointFromPosition(position).x, width) << position;
    EXPECT_GT(text.PointFromPosition(text.GetLength()).y, text.PointFromPosition(0).y) << "the end is below the start";

    view->BuildPracticeText();
    ASSERT_EQ(text.GetLineCount(), 4);
    EXPECT_EQ(text.GetWrapMode(), wxSTC_WRAP_NONE);
    EXPECT_EQ(text.WrapCount(0), 1);
}

TEST_F(SpeechViewTest, RibbonCommandsReachThePracticeAndShowItsState)
{
    struct SCase {
        int command;
        const char* mode;
        int timer;   // running afterwards (0: none)
    };
    const SCase cases[] = {
        {kCmdFollowRead, "sentenceauto", CSpeechPractice::kTimerAutoClip},
        {kCmdFollowReadManual, "sentencemanu", 0},
        {kCmdRolePlay, "sentenceselect", 0},
        {kCmdDubbing, "sentenceall", CSpeechPractice::kTimerDubPrepare},
        {kCmdDubbingEnd, "sentenceallfinish", CSpeechPractice::kTimerDubPlayback},
        {kCmdSpeechReset, "", 0},
        {kCmdRecord, "DIY", 0},
        {kCmdRecordStop, "", 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.command);
        EXPECT_TRUE(Menu(c.command));
        EXPECT_EQ(theApp.m_strSpeechMode, c.mode);
        if (c.timer != 0) {
            EXPECT_TRUE(view->m_timers.IsRunning(c.timer));
        }
        EXPECT_EQ(TakeMessage(), "");
    }
    // The free recording made record.wav: replay is offered and checked off.
    wxUpdateUIEvent update(kCmdReplayRecording);
    EXPECT_TRUE(view->GetEventHandler()->ProcessEvent(update));
    EXPECT_TRUE(update.GetEnabled());
    theApp.m_strRecordState = "record";
    wxUpdateUIEvent record(kCmdRecord);
    view->GetEventHandler()->ProcessEvent(record);
    EXPECT_TRUE(record.GetChecked());
    theApp.m_strRecordState.Empty();
}

// The caption always shows the current sentence's Chinese: pressing on it
// and dragging off it scrolls nothing away for the sentences that follow.
TEST_F(SpeechViewTest, TheCaptionCannotBeScrolledAway)
{
    // A Chinese sentence longer than the caption is wide.
    std::vector<SLine> lines = kLesson;
    lines[0].chinese = "这是一个很长很长的中文句子，它比字幕条还要宽得多，所以会折成好几行，一直写到窗口的另一边还没有写完。";
    PutLesson(lines);
    view->BuildPracticeText();
    m_frame->Raise();
    view->ShowSentence(0);
    testsupport::RunLoopFor(200ms);
    wxStyledTextCtrl& caption = *view->m_editCaption;
    const wxPoint middle = caption.ClientToScreen(wxPoint(caption.GetClientSize().x / 2, caption.GetClientSize().y / 2));
    wxUIActionSimulator mouse;
    mouse.MouseMove(middle);
    testsupport::RunLoopFor(100ms);
    mouse.MouseDown();
    testsupport::RunLoopFor(100ms);
    for (int dy = 10; dy <= 120; dy += 10) {
        mouse.MouseMove(middle + wxPoint(0, dy));
        testsupport::RunLoopFor(30ms);
    }
    for (int dy = 120; dy >= -120; dy -= 10) {
        mouse.MouseMove(middle + wxPoint(0, dy));
        testsupport::RunLoopFor(30ms);
    }
    testsupport::RunLoopFor(300ms);   // a drag held off the text goes on scrolling
    mouse.MouseUp();
    testsupport::RunLoopFor(100ms);

    for (int k : {1, 2}) {
        SCOPED_TRACE(k);
        view->ShowSentence(k);
        testsupport::RunLoopFor(50ms);
        EXPECT_EQ(FromWx(caption.GetText()), view->m_practice.m_arrPracticeChinese[k]);
        EXPECT_EQ(caption.GetFirstVisibleLine(), 0) << "the caption's line is in sight";
        EXPECT_EQ(caption.GetXOffset(), 0);
        EXPECT_EQ(caption.GetSelectionStart(), caption.GetSelectionEnd()) << "nothing selected";
    }
}

// In 手动 a click right of a short line's end picks that line, by a real
// click; below the last line nothing is picked.
TEST_F(SpeechViewTest, AClickRightOfAShortLinePicksIt)
{
    PutLesson({{"Hi.", "嗨", 0, 400}, {"A much longer second line here.", "二", 1000, 1300}});
    view->BuildPracticeText();
    ASSERT_TRUE(Menu(kCmdFollowReadManual));
    m_frame->Raise();
    testsupport::RunLoopFor(200ms);
    wxStyledTextCtrl& text = *view->m_editText;
    const wxPoint lineStart = text.PointFromPosition(text.PositionFromLine(0));
    const wxPoint rightOfHi(text.GetClientSize().x / 2, lineStart.y + text.TextHeight(0) / 2);
    wxUIActionSimulator mouse;
    mouse.MouseMove(text.ClientToScreen(rightOfHi));
    testsupport::RunLoopFor(100ms);
    mouse.MouseClick();
    ASSERT_TRUE(testsupport::RunLoopUntil([&] { return lesson.playedFrom == 0; }, 2s)) << "1. Hi. plays";
    EXPECT_EQ(view->m_nHighlighted, 0);

    lesson.playedFrom = -1;
    view->m_practice.ResetPractice();
    ASSERT_TRUE(Menu(kCmdFollowReadManual));
    const wxPoint belowText(rightOfHi.x, text.GetClientSize().y - 5);
    mouse.MouseMove(text.ClientToScreen(belowText));
    testsupport::RunLoopFor(100ms);
    mouse.MouseClick();
    testsupport::RunLoopFor(300ms);
    EXPECT_EQ(lesson.playedFrom, -1) << "nothing below the lines";
}

// A name typed without an extension in the export dialog is saved as a
// ".wav" file.
TEST(SpeechExportName, GetsTheRecordingsExtension)
{
    EXPECT_EQ(CSpeechFormView::WithRecordingExtension("/home/me/myvoice"), "/home/me/myvoice.wav");
    EXPECT_EQ(CSpeechFormView::WithRecordingExtension("/home/me.d/myvoice"), "/home/me.d/myvoice.wav");
    EXPECT_EQ(CSpeechFormView::WithRecordingExtension("/home/me/my.voice"), "/home/me/my.voice");
}

TEST_F(SpeechViewTest, ExportCopiesTheRecordingToTheChosenFile)
{
    ASSERT_TRUE(WriteFileAtomically(theApp.m_strRecordWavPath, "RIFF voice"));
    CString chosen;
    view->m_chooseExportFile = [&] { return chosen; };
    Menu(kCmdExportRecording);
    EXPECT_EQ(TakeMessage(), "") << "cancelled";
    // The dialog opens in the learner's documents, and then where they
    // saved last, never in the program's folder.
    EXPECT_EQ(view->ExportFolder(), wxStandardPaths::Get().GetDocumentsDir());
    chosen = folder.ansi() + "我的录音.wav";
    Menu(kCmdExportRecording);
    EXPECT_EQ(TakeMessage(), "保存完了！");
    EXPECT_EQ(ReadBytes(ToFsPath(chosen)), "RIFF voice");
    EXPECT_EQ(FromWx(view->ExportFolder()) + "/", folder.ansi());
}

// An export never replaces a file without asking, whatever the learner
// typed: the name saved to is the one asked about, also where ".wav" is
// added to a name typed without it.
TEST_F(SpeechViewTest, AnExportAsksBeforeItReplacesAnyFile)
{
    ASSERT_TRUE(WriteFileAtomically(theApp.m_strRecordWavPath, "RIFF new voice"));
    struct SCase {
        const char* why;
        const char* typed;
        const char* saved;      // the file the recording is saved as
        const char* already;    // the file's bytes before (null: no file)
    };
    const SCase cases[] = {
        {"a new name without extension", "myvoice", "myvoice.wav", nullptr},
        {"a new name with it", "take2.wav", "take2.wav", nullptr},
        {"an existing file typed whole", "old.wav", "old.wav", "RIFF old voice"},
        {"a name without extension whose .wav exists", "first", "first.wav", "RIFF first voice"},
        {"an existing file of another extension", "notes.txt", "notes.txt", "my notes"},
    };
    CString typed;
    view->m_chooseExportFile = [&] { return typed; };
    for (const SCase& c : cases) {
        for (const int answer : {wxNO, wxYES}) {
            SCOPED_TRACE(std::string(c.why) + (answer == wxYES ? ", agreed" : ", refused"));
            const std::string saved = folder.path() + c.saved;
            std::remove(saved.c_str());
            if (c.already != nullptr)
                folder.write(c.saved, c.already);
            std::vector<CString> asked;
            SetMessageBoxHandler([&](const CString& text, const CString&, long style) {
                asked.push_back(text);
                EXPECT_TRUE(style & wxYES_NO) << "the learner can say no";
                return answer;
            });
            typed = folder.ansi() + c.typed;
            TakeMessage();
            Menu(kCmdExportRecording);
            if (c.already == nullptr) {
                EXPECT_TRUE(asked.empty()) << "nothing to replace";
                EXPECT_EQ(ReadBytes(saved), "RIFF new voice");
                EXPECT_EQ(TakeMessage(), "保存完了！");
                continue;
            }
            ASSERT_EQ(asked.size(), 1u) << "asked once before replacing";
            EXPECT_NE(asked[0].Find(c.saved), -1) << asked[0].GetString() << ": names the file replaced";
            EXPECT_EQ(ReadBytes(saved), answer == wxYES ? "RIFF new voice" : c.already);
            EXPECT_EQ(TakeMessage(), answer == wxYES ? "保存完了！" : "");
        }
    }
    // Exporting onto the recording itself replaces nothing: nothing to ask.
    std::vector<CString> asked;
    SetMessageBoxHandler([&](const CString& text, const CString&, long) {
        asked.push_back(text);
        return wxYES;
    });
    typed = theApp.m_strRecordWavPath;
    Menu(kCmdExportRecording);
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(ReadBytes(ToFsPath(theApp.m_strRecordWavPath)), "RIFF new voice");
}

// An export to a full disk or a read-only folder says why it failed, and the
// recording stays.
TEST_F(SpeechViewTest, AnExportThatCannotBeWrittenSaysWhy)
{
    if (!testsupport::HasPrivateMounts())
        GTEST_SKIP() << "no mount namespace of its own (needs root)";
    ASSERT_TRUE(WriteFileAtomically(theApp.m_strRecordWavPath, std::string(200'000, 'v')));
    const std::string recorded = ReadBytes(ToFsPath(theApp.m_strRecordWavPath));
    for (const testsupport::Disk disk : {testsupport::Disk::Full, testsupport::Disk::ReadOnly}) {
        SCOPED_TRACE(testsupport::DiskName(disk));
        testsupport::TestMounts mounts;
        const std::string out = folder.path() + testsupport::DiskName(disk);
        ASSERT_TRUE(mounts.MountSmallDisk(out, "256k"));
        ASSERT_TRUE(testsupport::RefuseWrites(disk, out));
        view->m_chooseExportFile = [&] { return FromFsPath(out + "/mine.wav"); };
        TakeMessages();
        Menu(kCmdExportRecording);
        const std::vector<CString> told = TakeMessages();
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told[0], disk == testsupport::Disk::Full ? "导出失败！磁盘已满" : "导出失败！文件夹只读");
        EXPECT_EQ(ReadBytes(ToFsPath(theApp.m_strRecordWavPath)), recorded) << "the recording stays";
    }
}

// Real time: the view's own timers and the file-fed microphone; the players
// stand in, the second one keeps a copy of every recording it is given.
TEST_F(SpeechViewTest, RealTimeFollowReadingRecordsEachSentenceOfTheFedVoice)
{
    PutLesson({{"One.", "一", 0, 300}, {"Two.", "二", 500, 800}});
    view->BuildPracticeText();
    std::vector<std::string> replayed;
    voice.onOpen = [&](const CString& path) {
        if (path == theApp.m_strTmpRecordWavPath)
            replayed.push_back(ReadBytes(ToFsPath(path)));
    };
    const std::string signal = TestSignal(44'100 * 4);
    Menu(kCmdFollowRead);
    const bool ended = testsupport::RunLoopUntil(
        [&] { return replayed.size() == 2 && !view->m_timers.IsRunning(CSpeechPractice::kTimerAutoNext); }, 20s);
    ASSERT_TRUE(ended) << replayed.size() << " recordings replayed";
    for (const std::string& file : replayed) {
        std::printf("recorded %.0f ms for a 300 ms clip\n", static_cast<double>(file.size() - 44) / 176.4);
        ExpectCompleteRecording(file, signal, 300, 110, 400);
    }
    EXPECT_EQ(TakeMessage(), "");
    EXPECT_FALSE(FileExists(theApp.m_strTmpRecordWavPath)) << "the replayed copy is cleaned up";
}

// ---- In the main frame ----

namespace {

class SpeechFrameTest : public testsupport::PlayingFrameTest {
protected:
    void SetUp() override
    {
        PlayingFrameTest::SetUp();
        if (HasFatalFailure())
            return;
        if (std::system("command -v ffmpeg > /dev/null 2>&1") != 0)
            GTEST_SKIP() << "ffmpeg is needed to make the media";
        const std::string media = program.path() + "talk.mp4";
        testsupport::MakeClip(media, 3);
        theApp.m_strMediaPath = FromFsPath(media);
        theApp.m_bScriptLoaded = 1;
        theApp.m_strScriptPath = program.ansi() + "talk.script";
        theApp.m_strSubtitleLoaded = "true";
        theApp.m_strSpeechPrepared.Empty();
        theApp.m_nRepeatMargin = 0;
        theApp.m_nTimeOffset = 0;
        PutLesson({{"One.", "一", 0, 600}, {"Two.", "二", 800, 1400}});
        TakeMessage();
        SetMessageBoxHandler([this](const CString& text, const CString&, long) {
            questions.push_back(text);
            return wxOK;
        });
    }
    void TearDown() override
    {
        if (CSpeechFormView* speech = View())
            speech->ResetPractice();
        PlayingFrameTest::TearDown();
        SetMessageBoxHandler(nullptr);
    }

    void EnterCategory(const char* name)
    {
        CMainRibbon* ribbon = frame->m_pRibbonBar;
        for (int i = 0; i < ribbon->GetCategoryCount(); ++i) {
            if (ribbon->GetCategoryName(i) == name)
                ribbon->SetActiveCategory(i);
        }
        ASSERT_EQ(ribbon->GetActiveCategoryName(), name);
        frame->OnChangeRibbonCategory();
    }
    CSpeechFormView* View() { return frame ? dynamic_cast<CSpeechFormView*>(frame->FindView(kViewSpeech)) : nullptr; }
    // In 口语练习 with the manual mode on, plays sentence k's clip; null when
    // the practice view is missing.
    CSpeechFormView* PlayManualSentence(int k)
    {
        EnterCategory("口语练习");
        CSpeechFormView* speech = View();
        if (speech == nullptr || !Menu(kCmdFollowReadManual))
            return nullptr;
        speech->m_practice.m_nPracticeIndex = k;
        speech->m_practice.PlayManualSentence();
        return speech;
    }
    CString StatusText(int element) { return frame->m_wndStatusBar->FindElement(element)->GetText(); }
    // Writes talk.mp4's two lines and, beside it, another lesson: other.mp4
    // with one line; made on another system, their lines end in "\r\n".
    void WriteOtherLesson()
    {
        program.write("talk.srt", "1\r\n00:00:00,000 --> 00:00:00,600\r\nOne.\r\n一。\r\n\r\n"
                                  "2\r\n00:00:00,800 --> 00:00:01,400\r\nTwo.\r\n二。\r\n");
        testsupport::MakeClip(program.path() + "other.mp4", 3);
        program.write("other.srt", "1\r\n00:00:00,000 --> 00:00:00,600\r\nOther.\r\n别的。\r\n");
    }
    // Opens a media file of the program folder from the play list.
    void PlayLocalFile(const char* name)
    {
        theApp.m_arrPlayList.RemoveAll();
        theApp.m_arrPlayList.Add(program.ansi() + name);
        theApp.m_nPlayIndex = 0;
        frame->DispatchCommand("HalvikSoftPlayerPlayLocalFile:");
    }
    // Whether the lesson of the media asked for is in the lesson view's text:
    // the request clears the lesson's path, so nothing left of an earlier
    // opening counts. A loaded machine only makes it take longer.
    bool LessonInText()
    {
        return testsupport::RunLoopUntil(
            [&] {
                const auto* lesson = dynamic_cast<CQuenlowView*>(frame->FindView(kViewLesson));
                return !frame->IsTimerRunning(CMainFrame::kTimerLessonOpen) && theApp.m_strDocumentLoaded == "true" &&
                       !theApp.m_strScriptPath.IsEmpty() && theApp.m_strSubtitleLoaded == "true" && lesson != nullptr &&
                       !lesson->IsLoadingLesson() && !lesson->IsTextBusy();
            },
            60s);
    }
    // Whether, within the time, a lesson has opened and the practice shows `text`.
    bool ShowsLesson(const char* text, std::chrono::milliseconds within)
    {
        return testsupport::RunLoopUntil(
            [&] {
                return !frame->IsTimerRunning(CMainFrame::kTimerLessonOpen) &&
                       theApp.m_strDocumentLoaded == "true" && View() != nullptr &&
                       FromWx(View()->m_editText->GetText()) == text;
            },
            within);
    }
    // Records the lines chosen for the role play; true once the performance
    // has begun.
    bool RecordRoleAndPerform(CSpeechFormView& speech, const std::vector<int>& chosen)
    {
        if (!Menu(kCmdRolePlay))
            return false;
        for (int k : chosen)
            speech.ToggleSentenceSelected(k);
        return Menu(kCmdRolePlayStart) &&
               testsupport::RunLoopUntil(
                   [&] { return speech.m_timers.IsRunning(CSpeechPractice::kTimerPerformance); }, 60s);
    }
    // Clicks a ribbon button of the active category with the real pointer,
    // once the button shows the state the practice gives it.
    void ClickRibbonButton(int id)
    {
        CRibbonCommandBar* bar = frame->m_pRibbonBar->FindButtonBar(id);
        ASSERT_NE(bar, nullptr);
        const bool enabled = View()->m_practice.GetCommandState(id).enabled;
        ASSERT_TRUE(testsupport::RunLoopUntil([&] { return bar->IsButtonEnabled(id) == enabled; }, 5s));
        const wxRect rect = bar->GetItemRect(id);
        wxUIActionSimulator mouse;
        mouse.MouseMove(bar->ClientToScreen(rect.GetPosition() + wxPoint(rect.width / 2, rect.height / 2)));
        testsupport::RunLoopFor(50ms);
        mouse.MouseClick();
        testsupport::RunLoopFor(200ms);
    }
    // Starts the role play with both sentences the learner's.
    void StartRolePlayOfBoth(CSpeechFormView& speech)
    {
        Menu(kCmdRolePlay);
        speech.ToggleSentenceSelected(0);
        speech.ToggleSentenceSelected(1);
        Menu(kCmdRolePlayStart);
    }
    bool Menu(int id)
    {
        wxCommandEvent command(wxEVT_MENU, id);
        return frame->GetEventHandler()->ProcessEvent(command);
    }

    SpeechStateGuard guard;
    std::vector<CString> questions;   // the message boxes asked
    testsupport::TempFolder feed;
    const std::string signal = TestSignal(44'100 * 6);
    CAlsaTestConfig alsa{CAlsaTestConfig::FileDevice(feed.write("voice.raw", signal), "/dev/null")};
};

} // namespace

// The practice text is built once per media file: coming back keeps it and
// the recordings; another media file rebuilds it and clears the old ones.
TEST_F(SpeechFrameTest, EnteringTheCategoryPreparesThePracticeOncePerMedia)
{
    EnterCategory("口语练习");
    CSpeechFormView* speech = View();
    ASSERT_NE(speech, nullptr);
    EXPECT_EQ(theApp.m_strActiveView, "CSpeechFormView");
    EXPECT_EQ(theApp.m_strMicrophoneReady, "true");
    EXPECT_EQ(FromWx(speech->m_editText->GetText()), "1. One.\n2. Two.\n");
    ASSERT_TRUE(WriteFileAtomically(theApp.m_strRecordWavPath, "RIFF kept"));

    EnterCategory("主页");
    EXPECT_EQ(theApp.m_strSpeechMode, "");
    PutLesson({{"Other.", "别的", 0, 500}});
    EnterCategory("口语练习");
    EXPECT_EQ(FromWx(speech->m_editText->GetText()), "1. One.\n2. Two.\n");
    EXPECT_TRUE(FileExists(theApp.m_strRecordWavPath));

    EnterCategory("主页");
    theApp.m_strSpeechPrepared.Empty();   // another media file was opened
    EnterCategory("口语练习");
    EXPECT_EQ(FromWx(speech->m_editText->GetText()), "1. Other.\n");
    EXPECT_FALSE(FileExists(theApp.m_strRecordWavPath));

    // The look command recolours the practice text and counts it as done.
    const int before = theApp.m_nFontChangeCount;
    frame->ApplyLookColors(0);
    EXPECT_EQ(theApp.m_nFontCountSpeechView, before + 1);
    EXPECT_EQ(speech->m_editText->StyleGetBackground(0), wxColour(0x53, 0x53, 0x53));
}

// The learner's recordings belong to the media they were made with: the
// lesson played to its end opens again and keeps them, also when the
// category is entered while it opens (the practice view stays, with its
// commands, and gets the lesson); another media deletes them.
TEST_F(SpeechFrameTest, RecordingsStayWhileTheSameMediaOpensAgainAndGoWithAnother)
{
    WriteOtherLesson();
    const auto open = [&](const char* name) { PlayLocalFile(name); };
    const auto loaded = [&] { return LessonInText(); };
    const auto commandEnabled = [&](int id) {
        wxUpdateUIEvent update(id);
        frame->GetEventHandler()->ProcessEvent(update);
        return update.GetEnabled();
    };
    const CString role = RolePlayRecordingPath(theApp.m_strRecordWavPath, 1);

    open("talk.mp4");
    ASSERT_TRUE(loaded());
    EnterCategory("口语练习");
    CSpeechFormView* speech = View();
    ASSERT_NE(speech, nullptr);
    EXPECT_EQ(FromWx(speech->m_editText->GetText()), "1. One.\n2. Two.\n");
    ASSERT_TRUE(WriteFileAtomically(theApp.m_strRecordWavPath, "RIFF free"));
    ASSERT_TRUE(WriteFileAtomically(role, "RIFF role"));

    // Played to its end, the lesson opens again.
    EnterCategory("主页");
    frame->PlayNext();
    ASSERT_TRUE(loaded());
    EnterCategory("口语练习");
    EXPECT_EQ(FromWx(speech->m_editText->GetText()), "1. One.\n2. Two.\n");
    EXPECT_TRUE(FileExists(theApp.m_strRecordWavPath));
    EXPECT_TRUE(FileExists(role));

    // The category entered while the lesson opens again.
    EnterCategory("主页");
    frame->PlayNext();
    EnterCategory("口语练习");
    ASSERT_TRUE(loaded());
    testsupport::RunLoopFor(300ms);
    EXPECT_EQ(frame->GetActiveView(), speech);
    EXPECT_EQ(theApp.m_strActiveView, "CSpeechFormView");
    EXPECT_EQ(FromWx(speech->m_editText->GetText()), "1. One.\n2. Two.\n");
    EXPECT_TRUE(commandEnabled(kCmdRecord));
    EXPECT_TRUE(commandEnabled(kCmdFollowRead));
    EXPECT_TRUE(commandEnabled(kCmdReplayRecording));
    EXPECT_TRUE(FileExists(theApp.m_strRecordWavPath));
    EXPECT_NE(Player().GetState(), CVlcPlayer::kStatePlaying) << "the practice has the player";
    ASSERT_TRUE(Menu(kCmdFollowReadManual));
    EXPECT_EQ(theApp.m_strSpeechMode, "sentencemanu");

    // Another media.
    EnterCategory("主页");
    open("other.mp4");
    ASSERT_TRUE(loaded());
    EnterCategory("口语练习");
    EXPECT_EQ(FromWx(speech->m_editText->GetText()), "1. Other.\n");
    EXPECT_FALSE(FileExists(theApp.m_strRecordWavPath));
    EXPECT_FALSE(FileExists(role));
}

// Without a microphone the view says only that practice needs one and
// nothing records; once one is plugged in, the next entry prepares the
// practice of the same media.
TEST_F(SpeechFrameTest, AMicrophonePluggedInLaterGetsThePracticeOfTheSameMedia)
{
    {
        CAlsaTestConfig none{CAlsaTestConfig::NoDevice()};
        EnterCategory("口语练习");
        EXPECT_EQ(TakeMessage(), "请接入话筒！");
        EXPECT_EQ(theApp.m_strMicrophoneReady, "");
        ASSERT_NE(View(), nullptr);
        EXPECT_EQ(View()->m_editText->GetText(), ToWx(CSpeechFormView::kNoMicrophoneText));
        EnterCategory("主页");
    }
    EnterCategory("口语练习");
    EXPECT_EQ(theApp.m_strMicrophoneReady, "true");
    EXPECT_EQ(FromWx(View()->m_editText->GetText()), "1. One.\n2. Two.\n");
}

// A practice clip shows as playing from the moment it is asked for, while the
// engine has not even reported it opening, so a short clip is never missed
// between two looks; leaving the category gives the lesson's own state and
// time back at once.
TEST_F(SpeechFrameTest, StatusBarShowsAPracticeClipFromItsRequestAndTheLessonAgainOnLeaving)
{
    testsupport::AppStateGuard status(&CQuenlowApp::m_strPlayStateText, &CQuenlowApp::m_strTimeText);
    theApp.m_strPlayStateText = "暂停";
    theApp.m_strTimeText = "00:01/00:03";
    CSpeechFormView* speech = PlayManualSentence(0);
    ASSERT_NE(speech, nullptr);
    EXPECT_EQ(StatusText(kStatusPlayStateElement), "播放中");
    frame->OnTimer(CMainFrame::kTimerTimeDisplay);   // the engine is still opening the clip
    EXPECT_EQ(StatusText(kStatusPlayStateElement), "播放中");

    EnterCategory("词汇管理");
    EXPECT_EQ(StatusText(kStatusPlayStateElement), "暂停");
    EXPECT_EQ(StatusText(kStatusTimeElement), "00:01/00:03");
}

// A lesson opened while the practice view shows waits at its start: its
// "playback has begun" watch must not take the practice's clip for the
// lesson playing, which showed the player pane and let the lesson view skip
// gaps in the clip.
TEST_F(SpeechFrameTest, ALessonOpenedDuringPracticeLeavesThePlayerToThePractice)
{
    program.write("talk.srt", "1\r\n00:00:00,000 --> 00:00:00,600\r\nOne.\r\n一。\r\n\r\n"
                              "2\r\n00:00:01,500 --> 00:00:02,500\r\nTwo.\r\n二。\r\n");
    testsupport::AppStateGuard list(&CQuenlowApp::m_arrPlayList, &CQuenlowApp::m_nPlayIndex,
                                    &CQuenlowApp::m_strPlayState, &CQuenlowApp::m_strPlaybackStarted);
    EnterCategory("口语练习");
    CSpeechFormView* speech = View();
    ASSERT_NE(speech, nullptr);
    PlayLocalFile("talk.mp4");
    ASSERT_TRUE(LessonInText());
    EXPECT_EQ(frame->GetActiveView(), speech);
    EXPECT_EQ(FromWx(speech->m_editText->GetText()), "1. One.\n2. Two.\n");

    ASSERT_TRUE(Menu(kCmdFollowReadManual));
    speech->m_practice.m_nPracticeIndex = 1;
    speech->m_practice.PlayManualSentence();
    ASSERT_TRUE(testsupport::RunLoopUntil([&] { return Player().GetTime() > 1700; }, 5s)) << Player().GetTime();
    // Whatever the opening's watch still does.
    if (frame->IsTimerRunning(CMainFrame::kTimerPlaybackBegun))
        frame->OnTimer(CMainFrame::kTimerPlaybackBegun);
    EXPECT_NE(theApp.m_strPlayState, "OnPlay") << "the practice's clip is not the lesson playing";
    EXPECT_FALSE(frame->IsTimerRunning(CMainFrame::kTimerPlaybackBegun));
    EXPECT_FALSE(frame->IsPaneVisible(frame->m_wndPlayerPane)) << "the manual mode shows no video";
}

// A media file dropped on the practice text opens as a drop on the main
// window does: the text control takes file lists, not only text.
TEST_F(SpeechFrameTest, MediaDroppedOnThePracticeTextOpens)
{
    testsupport::AppStateGuard list(&CQuenlowApp::m_arrPlayList, &CQuenlowApp::m_nPlayIndex);
    EnterCategory("口语练习");
    ASSERT_NE(View(), nullptr);
    auto* target = dynamic_cast<wxFileDropTarget*>(View()->m_editText->GetDropTarget());
    ASSERT_NE(target, nullptr);
    program.write("drop/clip.mp4", "a");
    wxArrayString names;
    names.Add(ToWx(program.ansi() + "drop/clip.mp4"));
    EXPECT_TRUE(target->OnDropFiles(10, 10, names));
    ASSERT_EQ(theApp.m_arrPlayList.GetSize(), 1);
    EXPECT_EQ(theApp.m_arrPlayList[0], program.ansi() + "drop/clip.mp4");
}

// During practice the main player plays the practice's clips: the status
// bar shows the clip's time from its own start, its sentence and its place
// on the slider, and the transport can neither play the lesson over the
// learner's recording nor stop the clip.
TEST_F(SpeechFrameTest, StatusBarShowsTheClipAndTheTransportWaitsDuringPractice)
{
    testsupport::AppStateGuard state(&CQuenlowApp::m_strPlayState, &CQuenlowApp::m_strPlaybackStarted,
                                     &CQuenlowApp::m_nSentenceCount, &CQuenlowApp::m_nCurrentSentence);
    PutLesson({{"One.", "一", 0, 600}, {"Two.", "二", 1500, 2500}});
    // The lesson had played and was left paused.
    theApp.m_strPlayState = "OnPause";
    theApp.m_strPlaybackStarted = "true";
    theApp.m_nSentenceCount = 0;
    EnterCategory("口语练习");
    CSpeechFormView* speech = View();
    ASSERT_NE(speech, nullptr);
    const auto enabled = [&](int id) {
        wxUpdateUIEvent update(id);
        frame->GetEventHandler()->ProcessEvent(update);
        return update.GetEnabled();
    };
    ASSERT_TRUE(Menu(kCmdFollowReadManual));
    speech->m_practice.m_nPracticeIndex = 1;
    speech->m_practice.PlayManualSentence();
    frame->m_pProgressSlider->SetPos(0);
    frame->OnTimer(CMainFrame::kTimerTimeDisplay);   // the engine may still be opening the clip
    EXPECT_EQ(StatusText(kStatusPlayStateElement), "播放中");
    EXPECT_TRUE(StatusText(kStatusTimeElement).Left(5) == "00:01" || StatusText(kStatusTimeElement).Left(5) == "00:02")
        << StatusText(kStatusTimeElement) << ": the clip starts at 1.5 s, not at 00:00";
    EXPECT_EQ(StatusText(kStatusSentenceElement), "第2句/共2句");
    for (int id : {kCmdPlay, kCmdPause, kCmdStop})
        EXPECT_FALSE(enabled(id)) << id;

    ASSERT_TRUE(testsupport::RunLoopUntil([&] { return Player().GetTime() > 2000; }, 5s)) << Player().GetTime();
    frame->OnTimer(CMainFrame::kTimerTimeDisplay);
    EXPECT_GT(frame->m_pProgressSlider->GetPos(), 6000) << "past two thirds of the 3 s media";

    // The recording of the learner's turn: the status bar's play command does
    // not play the lesson into it.
    ASSERT_TRUE(testsupport::RunLoopUntil([&] { return speech->m_practice.m_bRecording != 0; }, 5s));
    const int64_t at = Player().GetTime();
    ASSERT_TRUE(Menu(kCmdPlay));
    testsupport::RunLoopFor(300ms);
    EXPECT_NE(Player().GetState(), CVlcPlayer::kStatePlaying) << "the lesson stays paused at " << at;
    EXPECT_EQ(theApp.m_strPlayState, "OnPause");
}

// A lesson without end times: its last sentence's clip plays the media out,
// and during the learner's turn that follows the engine has nothing loaded
// to report. The status bar shows the lesson at its end, the slider there.
TEST_F(SpeechFrameTest, RealTimeTheTurnAfterTheMediasEndShowsTheLessonsTime)
{
    PutLesson({{"One.", "一", 0, 600}, {"Two.", "二", 1500, kOpenSentenceEnd}});
    CSpeechFormView* speech = PlayManualSentence(1);
    ASSERT_NE(speech, nullptr);
    ASSERT_TRUE(testsupport::RunLoopUntil([&] { return speech->m_practice.m_bRecording != 0; }, 10s));
    frame->OnTimer(CMainFrame::kTimerTimeDisplay);
    EXPECT_EQ(StatusText(kStatusTimeElement), "00:03/00:03");
    EXPECT_GT(frame->m_pProgressSlider->GetPos(), 9500) << "the slider at the lesson's end";
    EXPECT_EQ(StatusText(kStatusSentenceElement), "第2句/共2句");
}

// Idle after 重置 (or without a microphone) the counter names no sentence.
TEST_F(SpeechFrameTest, TheCounterNamesNoSentenceWhenThePracticeIsIdle)
{
    CSpeechFormView* speech = PlayManualSentence(1);
    ASSERT_NE(speech, nullptr);
    frame->OnTimer(CMainFrame::kTimerTimeDisplay);
    EXPECT_EQ(StatusText(kStatusSentenceElement), "第2句/共2句");
    ASSERT_TRUE(Menu(kCmdSpeechReset));
    frame->OnTimer(CMainFrame::kTimerTimeDisplay);
    EXPECT_EQ(StatusText(kStatusSentenceElement), "第0句/共2句");
    theApp.m_strMicrophoneReady.Empty();
    frame->OnTimer(CMainFrame::kTimerTimeDisplay);
    EXPECT_EQ(StatusText(kStatusSentenceElement), "第0句/共0句");
}

// The dubbing run with the real engine: the video is followed sentence by
// sentence to its end, and finishing completes the recording, which then
// plays with the video.
TEST_F(SpeechFrameTest, RealTimeDubbingWithTheEngineLeavesACompleteRecording)
{
    EnterCategory("口语练习");
    CSpeechFormView* speech = View();
    ASSERT_NE(speech, nullptr);
    const auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(Menu(kCmdDubbing));
    EXPECT_EQ(theApp.m_strSpeechMode, "sentenceall");
    EXPECT_EQ(TakeMessage(), "");
    // The status bar shows the muted video playing, not the paused lesson.
    EXPECT_TRUE(testsupport::RunLoopUntil([&] { return StatusText(kStatusPlayStateElement) == "播放中"; }, 5s))
        << StatusText(kStatusPlayStateElement);
    ASSERT_TRUE(testsupport::RunLoopUntil(
        [&] { return speech->m_practice.m_nPracticeIndex == speech->m_practice.m_nPracticeCount; }, 15s))
        << "sentence " << speech->m_practice.m_nPracticeIndex << " at " << Player().GetTime() << " ms";
    EXPECT_NE(StatusText(kStatusTimeElement), theApp.m_strTimeText) << "the video's time, not the lesson's";
    // The recording runs on; the learner is told how to end it (the frame's
    // tick may have taken the notice from the slot to the caption bar while
    // the last sentence's turn was waited for).
    CString told = TakeMessage();
    if (told.IsEmpty())
        told = frame->m_wndCaptionBar->GetText();
    EXPECT_TRUE(told == CSpeechPractice::kDubLastSentenceMessage || told == CSpeechPractice::kDubVideoEndedMessage)
        << told;
    ASSERT_TRUE(Menu(kCmdDubbingEnd));
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    // Measured around both commands: a little more than was recorded.
    ExpectCompleteRecording(ReadBytes(ToFsPath(theApp.m_strRecordWavPath)), signal, ms, 400, 110);
    EXPECT_EQ(ReadBytes(ToFsPath(theApp.m_strTmpRecordWavPath)), ReadBytes(ToFsPath(theApp.m_strRecordWavPath)));

    // Playback: the video with the recording, paused after the last sentence.
    ASSERT_TRUE(testsupport::RunLoopUntil(
        [&] { return !speech->m_timers.IsRunning(CSpeechPractice::kTimerDubPlayback); }, 15s));
    EXPECT_EQ(theApp.m_strSpeechMode, "sentenceallfinish");
    EXPECT_EQ(speech->m_practice.m_nPracticeIndex, speech->m_practice.m_nPracticeCount) << "every sentence was followed";
    EXPECT_TRUE(testsupport::RunLoopUntil([&] { return Player().GetState() == CVlcPlayer::kStatePaused; }, 5s))
        << Player().GetState();
    EXPECT_TRUE(testsupport::RunLoopUntil([&] { return StatusText(kStatusPlayStateElement) == "暂停"; }, 2s));

    // Leaving the category puts both players on the blank file, releasing
    // the recording.
    EnterCategory("主页");
    EXPECT_EQ(theApp.m_pStreamDlg->m_player->GetState(), CVlcPlayer::kStateStopped);

    // In another category the status bar shows the lesson's state again.
    EnterCategory("口语练习");
    ASSERT_TRUE(Menu(kCmdFollowReadManual));
    speech->m_practice.m_nPracticeIndex = 0;
    speech->m_practice.PlayManualSentence();
    EXPECT_TRUE(testsupport::RunLoopUntil([&] { return StatusText(kStatusPlayStateElement) == "播放中"; }, 5s));
    EnterCategory("词汇管理");
    EXPECT_TRUE(testsupport::RunLoopUntil(
        [&] { return StatusText(kStatusPlayStateElement) == theApp.m_strPlayStateText; }, 3s))
        << StatusText(kStatusPlayStateElement) << " / " << theApp.m_strPlayStateText;
    EXPECT_EQ(StatusText(kStatusTimeElement), theApp.m_strTimeText);
}

// A lesson opened during a practice run, by a drop or by the player's open
// dialog, waits for the run: the next clip and the playback come from the
// media the practice was built from, the learner is told, and the new
// lesson opens once the run is over (or on 重置), its practice built anew.
TEST_F(SpeechFrameTest, RealTimeALessonOpenedDuringARunWaitsForIt)
{
    testsupport::AppStateGuard list(&CQuenlowApp::m_arrPlayList, &CQuenlowApp::m_nPlayIndex,
                                    &CQuenlowApp::m_strPlayState, &CQuenlowApp::m_strPlaybackStarted);
    WriteOtherLesson();
    const std::string talk = ToFsPath(program.ansi() + "talk.mp4");
    const auto loaded = [&](const char* text) { return ShowsLesson(text, 10s); };
    const auto openTalk = [&] { PlayLocalFile("talk.mp4"); };
    const auto dropOther = [&] {
        auto* target = dynamic_cast<wxFileDropTarget*>(View()->m_editText->GetDropTarget());
        ASSERT_NE(target, nullptr);
        wxArrayString names;
        names.Add(ToWx(program.ansi() + "other.mp4"));
        EXPECT_TRUE(target->OnDropFiles(10, 10, names));
    };
    const auto chooseOther = [&] {
        CPlayerDlg* dialog = frame->m_wndPlayerPane->m_dlgPlayer;
        dialog->SetFileChooser([&](const CPlayerDlg::SFileRequest&) {
            return std::vector<CString>{program.ansi() + "other.mp4"};
        });
        dialog->OnOpenLocalMedia();
    };
    struct SMode {
        const char* name;
        std::function<void(CSpeechFormView&)> start;
        // After the lesson was opened mid-turn: brings the run to its next
        // clip or its playback.
        std::function<void(CSpeechFormView&)> next;
    };
    const SMode modes[] = {
        {"逐句跟读", [&](CSpeechFormView&) { Menu(kCmdFollowRead); },
         [&](CSpeechFormView& v) {
             ASSERT_TRUE(testsupport::RunLoopUntil(
                 [&] { return v.m_practice.m_nPracticeIndex == 1 && v.m_timers.IsRunning(CSpeechPractice::kTimerAutoRecord); },
                 15s));
         }},
        {"手动",
         [&](CSpeechFormView& v) {
             Menu(kCmdFollowReadManual);
             v.m_practice.m_nPracticeIndex = 0;
             v.m_practice.PlayManualSentence();
         },
         [&](CSpeechFormView& v) {
             ASSERT_TRUE(testsupport::RunLoopUntil([&] { return !v.m_practice.IsRunning(); }, 15s));
             v.m_practice.m_nPracticeIndex = 1;
             v.m_practice.PlayManualSentence();
             testsupport::RunLoopFor(300ms);
         }},
        {"角色扮演",
         [&](CSpeechFormView& v) { StartRolePlayOfBoth(v); },
         [&](CSpeechFormView& v) {
             ASSERT_TRUE(testsupport::RunLoopUntil(
                 [&] { return v.m_timers.IsRunning(CSpeechPractice::kTimerPerformance); }, 15s));
         }},
        {"全文配音", [&](CSpeechFormView&) { Menu(kCmdDubbing); },
         [&](CSpeechFormView& v) {
             ASSERT_TRUE(testsupport::RunLoopUntil(
                 [&] { return v.m_practice.m_nPracticeIndex == v.m_practice.m_nPracticeCount; }, 15s));
             Menu(kCmdDubbingEnd);
         }},
    };
    const std::pair<const char*, std::function<void()>> opens[] = {{"drop", dropOther}, {"dialog", chooseOther}};

    openTalk();
    EnterCategory("口语练习");
    for (const SMode& mode : modes) {
        for (const auto& [how, open] : opens) {
            SCOPED_TRACE(std::string(mode.name) + " / " + how);
            ASSERT_TRUE(loaded("1. One.\n2. Two.\n"));
            CSpeechFormView& speech = *View();
            TakeMessage();
            mode.start(speech);
            ASSERT_TRUE(testsupport::RunLoopUntil([&] { return speech.m_practice.m_bRecording != 0; }, 10s));
            open();
            testsupport::RunLoopFor(300ms);
            // In the message slot, or already taken to the caption bar.
            CString told = TakeMessage();
            if (told.IsEmpty())
                told = frame->m_wndCaptionBar->GetText();
            EXPECT_EQ(told, CMainFrame::kLessonWaitsForPracticeMessage);
            mode.next(speech);
            EXPECT_EQ(Player().OpenedMedia(), talk) << "the practice's own media";
            EXPECT_EQ(FromWx(speech.m_editText->GetText()), "1. One.\n2. Two.\n");

            // Once the run is over, or reset, the new lesson opens.
            Menu(kCmdSpeechReset);
            EXPECT_TRUE(loaded("1. Other.\n"));
            EXPECT_EQ(theApp.m_strMediaPath, program.ansi() + "other.mp4");
            openTalk();
        }
    }
}

// A lesson opened during a run opens once the run has ended by itself, in
// every mode, not while the learner's recording still plays: the practice
// then shows that lesson's lines, no caption of the old one, its counter at
// no sentence, and the next run plays the new media. After 结束 the notice
// that the recording runs on is gone with it, and the recording, longer than
// the picture, is heard to its end first.
TEST_F(SpeechFrameTest, RealTimeALessonHeldByARunOpensIntoThePracticeWhenItEnds)
{
    testsupport::AppStateGuard list(&CQuenlowApp::m_arrPlayList, &CQuenlowApp::m_nPlayIndex,
                                    &CQuenlowApp::m_strPlayState, &CQuenlowApp::m_strPlaybackStarted);
    WriteOtherLesson();
    const std::string other = ToFsPath(program.ansi() + "other.mp4");
    const auto loaded = [&](const char* text) { return ShowsLesson(text, 30s); };
    const auto open = [&](const char* name) { PlayLocalFile(name); };
    struct SMode {
        const char* name;
        std::function<void(CSpeechFormView&)> start;
        // Brings the run to its end once the lesson is held.
        std::function<void(CSpeechFormView&)> finish;
    };
    const SMode modes[] = {
        {"逐句跟读", [&](CSpeechFormView&) { Menu(kCmdFollowRead); }, [](CSpeechFormView&) {}},
        {"手动",
         [&](CSpeechFormView& v) {
             Menu(kCmdFollowReadManual);
             v.m_practice.m_nPracticeIndex = 1;
             v.ClickCurrentSentence();
         },
         [](CSpeechFormView&) {}},
        {"角色扮演",
         [&](CSpeechFormView& v) { StartRolePlayOfBoth(v); },
         [](CSpeechFormView&) {}},
        {"全文配音", [&](CSpeechFormView&) { Menu(kCmdDubbing); },
         [&](CSpeechFormView& v) {
             ASSERT_TRUE(testsupport::RunLoopUntil(
                 [&] { return v.m_practice.m_nPracticeIndex == v.m_practice.m_nPracticeCount; }, 15s));
             // The notice that the recording runs on, shown or waiting.
             ASSERT_TRUE(testsupport::RunLoopUntil(
                 [&] {
                     const CString shown = frame->m_wndCaptionBar->GetText();
                     return shown == CSpeechPractice::kDubLastSentenceMessage ||
                            shown == CSpeechPractice::kDubVideoEndedMessage;
                 },
                 10s));
             // The recording runs on past the picture, to be heard after it.
             testsupport::RunLoopFor(1500ms);
             Menu(kCmdDubbingEnd);
             EXPECT_TRUE(testsupport::RunLoopUntil(
                 [&] {
                     const CString shown = frame->m_wndCaptionBar->GetText();
                     return shown != CSpeechPractice::kDubLastSentenceMessage &&
                            shown != CSpeechPractice::kDubVideoEndedMessage;
                 },
                 3s))
                 << "the recording has ended: " << frame->m_wndCaptionBar->GetText();
         }},
    };
    for (const SMode& mode : modes) {
        SCOPED_TRACE(mode.name);
        open("talk.mp4");
        ASSERT_TRUE(LessonInText());
        EnterCategory("口语练习");
        CSpeechFormView& speech = *View();
        ASSERT_TRUE(loaded("1. One.\n2. Two.\n"));
        mode.start(speech);
        ASSERT_TRUE(testsupport::RunLoopUntil([&] { return speech.m_practice.IsRunning(); }, 10s));
        open("other.mp4");
        testsupport::RunLoopFor(200ms);
        ASSERT_TRUE(speech.m_practice.IsRunning()) << "the lesson waits for the run";
        mode.finish(speech);
        // Whether the learner's recording still sounded as the lesson came.
        bool voiceSounded = false;
        ASSERT_TRUE(testsupport::RunLoopUntil(
            [&] {
                if (FromWx(speech.m_editText->GetText()) != "1. Other.\n")
                    return false;
                voiceSounded = theApp.m_pStreamDlg->m_player->GetState() == CVlcPlayer::kStatePlaying;
                return true;
            },
            30s))
            << FromWx(speech.m_editText->GetText());
        EXPECT_FALSE(voiceSounded) << "the lesson opened while the run's recording still played";
        ASSERT_TRUE(loaded("1. Other.\n"));
        testsupport::RunLoopFor(300ms);
        const CString caption = FromWx(speech.m_editCaption->GetText());
        EXPECT_TRUE(caption.IsEmpty() || caption == " 别的。") << caption << ": the old lesson's caption";
        frame->OnTimer(CMainFrame::kTimerTimeDisplay);
        EXPECT_EQ(StatusText(kStatusSentenceElement), "第0句/共1句");

        // The next run is the new lesson's.
        Menu(kCmdFollowRead);
        ASSERT_TRUE(testsupport::RunLoopUntil(
            [&] { return speech.m_timers.IsRunning(CSpeechPractice::kTimerAutoRecord) || speech.m_practice.m_bRecording; },
            10s));
        EXPECT_EQ(Player().OpenedMedia(), other);
        EXPECT_EQ(FromWx(speech.m_editCaption->GetText()), " 别的。");
        Menu(kCmdSpeechReset);
        EnterCategory("主页");
    }
}

// A recording the learner made and did not export is still there after the
// window was closed and the program started again: the practice of the same
// lesson keeps it, to replay or export.
TEST_F(SpeechFrameTest, RealTimeAnUnexportedRecordingOutlivesACloseAndARestart)
{
    const auto enabled = [&](int id) {
        wxUpdateUIEvent update(id);
        frame->GetEventHandler()->ProcessEvent(update);
        return update.GetEnabled();
    };
    const auto restart = [&] {
        frame->Close(true);
        testsupport::DestroyApplicationWindows();
        frame = nullptr;
        theApp.m_strSpeechPrepared.Empty();
        theApp.m_strSpeechMode.Empty();
        theApp.m_strRecordState.Empty();
        frame = testsupport::ShowTestFrame(program.ansi(), document);
        ASSERT_NE(frame, nullptr);
        frame->m_downloaderExchange.isDownloaderRunning = [] { return true; };
        frame->m_downloaderExchange.startProgram = [](const CString&) { return true; };
        // The same lesson opened again.
        theApp.m_bScriptLoaded = 1;
        theApp.m_strScriptPath = program.ansi() + "talk.script";
        theApp.m_strSubtitleLoaded = "true";
        PutLesson({{"One.", "一", 0, 600}, {"Two.", "二", 800, 1400}});
    };
    struct SCase {
        const char* how;
        std::function<void(CSpeechFormView&)> record;
    };
    const SCase cases[] = {
        {"录音, 停止",
         [&](CSpeechFormView&) {
             ASSERT_TRUE(Menu(kCmdRecord));
             testsupport::RunLoopFor(500ms);
             ASSERT_TRUE(Menu(kCmdRecordStop));
         }},
        {"逐句跟读's last turn",
         [&](CSpeechFormView& v) {
             ASSERT_TRUE(Menu(kCmdFollowRead));
             ASSERT_TRUE(testsupport::RunLoopUntil(
                 [&] { return theApp.m_strSpeechMode.IsEmpty() && !v.m_practice.IsRunning(); }, 30s));
         }},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.how);
        EnterCategory("口语练习");
        CSpeechFormView* speech = View();
        ASSERT_NE(speech, nullptr);
        c.record(*speech);
        const std::string recorded = ReadBytes(ToFsPath(theApp.m_strRecordWavPath));
        ASSERT_GT(recorded.size(), 44u) << "recorded";

        restart();
        EnterCategory("口语练习");
        ASSERT_NE(View(), nullptr);
        EXPECT_EQ(FromWx(View()->m_editText->GetText()), "1. One.\n2. Two.\n");
        EXPECT_EQ(ReadBytes(ToFsPath(theApp.m_strRecordWavPath)), recorded) << "the recording is kept";
        EXPECT_TRUE(enabled(kCmdReplayRecording));
        EXPECT_TRUE(enabled(kCmdExportRecording));
        EnterCategory("主页");
    }
}

// 导出 and 回放, pressed on the ribbon with the pointer at each moment of a
// run, act only on a finished recording, the one in the record file as the
// learner pressed: before a turn, during a clip, during the learner's turn
// and during a replay they are refused, as a run may still write the file or
// play over it. The export dialog stays open a while, as a learner types a
// name, and the run would go on behind it.
TEST_F(SpeechFrameTest, RealTimeReplayAndExportActOnlyOnAFinishedRecording)
{
    testsupport::MakeClip(ToFsPath(theApp.m_strMediaPath), 8);
    PutLesson({{"One.", "一", 0, 2000}, {"Two.", "二", 2500, 4500}});
    EnterCategory("口语练习");
    CSpeechFormView* speech = View();
    ASSERT_NE(speech, nullptr);
    CSpeechPractice& practice = speech->m_practice;
    frame->Raise();
    const std::string record = ToFsPath(theApp.m_strRecordWavPath);
    const std::string replay = ToFsPath(theApp.m_strReplayWavPath);
    const std::string saved = feed.path() + "myvoice.wav";
    int exportsAsked = 0;
    std::string chosen;   // the record file as the learner pressed 导出
    speech->m_chooseExportFile = [&] {
        ++exportsAsked;
        chosen = ReadBytes(record);
        testsupport::RunLoopFor(1500ms);
        return FromFsPath(saved);
    };
    const auto running = [&](int timer) { return speech->m_timers.IsRunning(timer); };
    struct SMoment {
        const char* name;
        std::function<bool()> reached;
        bool allowed;
        std::function<void()> then;   // moves the run on after the presses
        const char* shown = nullptr;  // the recording the label names, when allowed
    };
    struct SMode {
        const char* name;
        int command;
        std::vector<SMoment> moments;
    };
    const auto idle = [&] { return !practice.IsRunning(); };
    const auto recording = [&] { return practice.m_bRecording != 0; };
    const std::vector<SMode> modes = {
        {"逐句跟读",
         kCmdFollowRead,
         {{"during a clip", [&] { return running(CSpeechPractice::kTimerAutoRecord); }, false, nullptr},
          {"during the learner's turn", recording, false, nullptr},
          {"before the next turn", [&] { return running(CSpeechPractice::kTimerAutoNext); }, false, nullptr},
          {"after the run", [&] { return idle() && theApp.m_strSpeechMode.IsEmpty(); }, true, nullptr,
           "第2句的跟读录音"}}},
        {"手动",
         kCmdFollowReadManual,
         {{"before a turn", idle, true,
           [&] {
               practice.m_nPracticeIndex = 0;
               practice.PlayManualSentence();
           },
           "第2句的跟读录音"},
          {"during a clip", [&] { return running(CSpeechPractice::kTimerManualWait); }, false, nullptr},
          {"during the learner's turn", recording, false, nullptr},
          {"during the turn's replay", [&] { return running(CSpeechPractice::kTimerManualDone); }, false, nullptr},
          {"after the run", idle, true, nullptr, "第1句的跟读录音"}}},
        {"全文配音",
         kCmdDubbing,
         {{"during the learner's turn", [&] { return recording() && practice.m_nPracticeIndex >= 1; }, false,
           [&] { ASSERT_TRUE(Menu(kCmdDubbingEnd)); }},
          {"during the playback", [&] { return running(CSpeechPractice::kTimerDubPlayback); }, false, nullptr},
          {"after the run", idle, true, nullptr, "全文配音录音"}}},
    };
    // An older take, finished: the one 手动 before its first turn acts on.
    {
        CWaveWriter older(theApp.m_strRecordWavPath.GetString(), 44'100, 16, 2);
        const std::string samples(176'400, '\x11');
        int len = static_cast<int>(samples.size());
        older.Write(samples.data(), &len);
        ASSERT_TRUE(older.Close());
    }
    for (const SMode& mode : modes) {
        SCOPED_TRACE(mode.name);
        ASSERT_TRUE(Menu(mode.command));
        for (const SMoment& moment : mode.moments) {
            SCOPED_TRACE(moment.name);
            ASSERT_TRUE(testsupport::RunLoopUntil(moment.reached, 30s));
            std::remove(saved.c_str());
            std::remove(replay.c_str());
            TakeMessages();
            const int asked = exportsAsked;
            const std::string before = ReadBytes(record);
            // What the label beside the caption says 回放 and 导出 act on.
            testsupport::RunLoopFor(100ms);
            const CString label = FromWx(speech->m_recordingLabel->GetLabel());
            EXPECT_TRUE(speech->m_recordingLabel->IsShown());
            if (moment.allowed) {
                CString expected;
                expected.Format("%s%s（%.1f 秒）", CSpeechFormView::kRecordingLabelPrefix, moment.shown,
                                static_cast<double>(before.size() - 44) / 176'400);
                EXPECT_EQ(label, expected);
            } else {
                EXPECT_EQ(label, CString(CSpeechFormView::kRecordingLabelPrefix) + CSpeechPractice::kRecordingBusySubject);
            }
            ClickRibbonButton(kCmdExportRecording);
            const std::string file = ReadBytes(saved);
            const std::vector<CString> told = TakeMessages();
            const bool savedTold = std::find(told.begin(), told.end(), CString("保存完了！")) != told.end();
            if (moment.allowed) {
                EXPECT_EQ(exportsAsked, asked + 1) << "the learner is asked for a name";
                EXPECT_EQ(chosen, before) << "the take there as 导出 was pressed";
                ASSERT_GT(file.size(), 44u) << "saved";
                EXPECT_TRUE(file == chosen) << "the saved file is that take, whole";
                EXPECT_EQ(Le32(file, 4), file.size() - 8);
                EXPECT_EQ(Le32(file, 40), file.size() - 44) << "the header counts every sample";
                EXPECT_TRUE(savedTold);
            } else {
                EXPECT_EQ(exportsAsked, asked) << "refused: no name asked";
                EXPECT_TRUE(file.empty()) << "refused: nothing saved";
                EXPECT_FALSE(savedTold) << "保存完了！ over nothing saved";
            }
            ClickRibbonButton(kCmdReplayRecording);
            if (moment.allowed) {
                EXPECT_TRUE(ReadBytes(replay) == ReadBytes(record)) << "回放 plays the record file's take";
            } else {
                EXPECT_FALSE(FileExists(theApp.m_strReplayWavPath)) << "refused: nothing replayed";
            }
            std::printf("%s, %s: 导出 %s (%.0f ms), 回放 %s\n", mode.name, moment.name,
                        file.empty() ? "refused" : "saved", file.size() > 44 ? (file.size() - 44) / 176.4 : 0.0,
                        FileExists(theApp.m_strReplayWavPath) ? "played" : "refused");
            if (moment.then)
                moment.then();
        }
    }
}

// After a role play the label still names the free recording made before
// it, and 回放 and 导出, pressed on the ribbon, act on just that take: the
// role's turns went to files of their own.
TEST_F(SpeechFrameTest, RealTimeAfterARolePlayTheLabelNamesTheRecordingReplayedAndExported)
{
    EnterCategory("口语练习");
    CSpeechFormView* speech = View();
    ASSERT_NE(speech, nullptr);
    frame->Raise();
    ASSERT_TRUE(Menu(kCmdRecord));
    testsupport::RunLoopFor(1500ms);
    ASSERT_TRUE(Menu(kCmdRecordStop));
    const std::string record = ToFsPath(theApp.m_strRecordWavPath);
    const std::string freeTake = ReadBytes(record);
    ASSERT_GT(freeTake.size(), 44u);

    ASSERT_TRUE(RecordRoleAndPerform(*speech, {1}));
    ASSERT_TRUE(testsupport::RunLoopUntil([&] { return !speech->m_practice.IsRunning(); }, 30s));
    testsupport::RunLoopFor(100ms);
    CString shown;
    shown.Format("%s自由录音（%.1f 秒）", CSpeechFormView::kRecordingLabelPrefix,
                 static_cast<double>(freeTake.size() - 44) / 176'400);
    EXPECT_TRUE(speech->m_recordingLabel->IsShown());
    EXPECT_EQ(FromWx(speech->m_recordingLabel->GetLabel()), shown);

    ClickRibbonButton(kCmdReplayRecording);
    EXPECT_TRUE(ReadBytes(ToFsPath(theApp.m_strReplayWavPath)) == freeTake) << "回放 plays the take named";
    const std::string saved = feed.path() + "take.wav";
    speech->m_chooseExportFile = [&] { return FromFsPath(saved); };
    ClickRibbonButton(kCmdExportRecording);
    EXPECT_TRUE(ReadBytes(saved) == freeTake) << "导出 saves the take named";
}

// During 全文配音 the player's transport waits: a click, or a double-click,
// on the video pauses nothing and switches nothing while the recording runs.
TEST_F(SpeechFrameTest, RealTimeClicksOnTheVideoDoNothingDuringTheDubbing)
{
    EnterCategory("口语练习");
    CSpeechFormView* speech = View();
    ASSERT_NE(speech, nullptr);
    ASSERT_TRUE(Menu(kCmdDubbing));
    ASSERT_TRUE(testsupport::RunLoopUntil([&] { return Player().GetState() == CVlcPlayer::kStatePlaying; }, 10s));
    CPlayerDlg* dialog = frame->m_wndPlayerPane->m_dlgPlayer;
    ASSERT_TRUE(frame->IsPaneVisible(frame->m_wndPlayerPane));
    frame->Raise();
    testsupport::RunLoopFor(300ms);
    const wxPoint video = dialog->ClientToScreen(wxPoint(dialog->GetClientSize().x / 2, dialog->GetClientSize().y / 3));
    wxUIActionSimulator mouse;
    mouse.MouseMove(video);
    testsupport::RunLoopFor(100ms);
    mouse.MouseClick();
    testsupport::RunLoopFor(800ms);   // past the wait that tells a click from a double-click
    EXPECT_EQ(Player().GetState(), CVlcPlayer::kStatePlaying) << "a click paused the video";
    mouse.MouseDblClick();
    testsupport::RunLoopFor(800ms);
    EXPECT_EQ(Player().GetState(), CVlcPlayer::kStatePlaying) << "a double-click paused the video";
    EXPECT_FALSE(Player().IsFullscreen()) << "a double-click switched to full screen";
    EXPECT_EQ(speech->m_practice.m_bRecording, 1);
    EXPECT_EQ(theApp.m_strSpeechMode, "sentenceall");
    // The player's menu shows the video playing, and its transport, which
    // would do nothing now, disabled.
    std::unique_ptr<wxMenu> menu = dialog->BuildContextMenu();
    menu->UpdateUI(dialog);
    EXPECT_TRUE(menu->FindItem(ID_PLAYER_PLAY)->IsChecked());
    EXPECT_FALSE(menu->FindItem(ID_PLAYER_PAUSE)->IsChecked());
    for (int id : {ID_PLAYER_PLAY, ID_PLAYER_PAUSE, ID_PLAYER_STOP, ID_PLAYER_RESET, ID_PLAYER_PREV, ID_PLAYER_NEXT,
                   ID_PLAYER_SKIPFORWARD, ID_PLAYER_SKIPBACKWARD}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(menu->FindItem(id)->IsEnabled());
    }
}

// The window answers throughout the performance: where the last turn ends
// and the learner's voice track is made and loaded, where the lesson starts,
// and where the learner's voice takes over from the lesson's and back.
TEST_F(SpeechFrameTest, RealTimeAPerformanceOfEightLinesNeverHoldsTheWindow)
{
    testsupport::MakeClip(ToFsPath(theApp.m_strMediaPath), 10);
    theApp.m_nRepeatMargin = 40;   // 200 ms before and after each line
    std::vector<SLine> lines;
    static const char* const english[] = {"One.", "Two.", "Three.", "Four.", "Five.", "Six.", "Seven.", "Eight."};
    for (int k = 0; k < 8; ++k)
        lines.push_back({english[k], "句", 300 + 1000 * k, 300 + 1000 * k + 800});
    PutLesson(lines);
    EnterCategory("口语练习");
    CSpeechFormView* speech = View();
    ASSERT_NE(speech, nullptr);
    ASSERT_EQ(speech->m_practice.m_nPracticeCount, 8);
    ASSERT_TRUE(Menu(kCmdRolePlay));
    for (int k = 0; k < 8; ++k)
        speech->ToggleSentenceSelected(k);
    ASSERT_TRUE(Menu(kCmdRolePlayStart));
    // From the last turn on: its end starts the performance.
    ASSERT_TRUE(testsupport::RunLoopUntil(
        [&] { return speech->m_practice.m_nPracticeIndex == 7 && speech->m_practice.m_bRecording != 0; }, 60s));
    const testsupport::SStall stall = testsupport::MeasureStall(
        [] {},
        [&] {
            return speech->m_timers.IsRunning(CSpeechPractice::kTimerPerformance) || !speech->m_practice.IsRunning();
        },
        30s);
    EXPECT_TRUE(stall.shown) << "the performance starts";
    const testing::AssertionResult held = testsupport::HeldUnder(stall);
    std::printf("the performance's start: %s\n", held.message());
    EXPECT_TRUE(held);
    const testsupport::SStall rest = testsupport::MeasureStall(
        [] {}, [&] { return !speech->m_timers.IsRunning(CSpeechPractice::kTimerPerformance); }, 30s);
    EXPECT_TRUE(rest.shown) << "the performance ends";
    const testing::AssertionResult restHeld = testsupport::HeldUnder(rest);
    std::printf("the performance: %s\n", restHeld.message());
    EXPECT_TRUE(restHeld);
    EXPECT_EQ(TakeMessage(), "");
}

namespace {

// The main player through the engine, except that stopping a media the
// engine plays or holds paused (which opening another, or the same, does
// first) takes 300 ms, as it may with a real sound and video output on a
// loaded machine: the engine waits for its threads.
class CSlowStoppingPlayer : public IPracticePlayer {
public:
    explicit CSlowStoppingPlayer(CMainFrame& frame) : m_engine([&frame] { return frame.GetMainPlayer(); }) {}

    bool Open(const CString& path) override
    {
        WaitForTheStop();
        return m_engine.Open(path);
    }
    bool Holds(const CString& path) override { return m_engine.Holds(path); }
    void Play() override { m_engine.Play(); }
    void PlayFrom(int ms) override { m_engine.PlayFrom(ms); }
    void Pause() override { m_engine.Pause(); }
    void Stop() override
    {
        WaitForTheStop();
        m_engine.Stop();
    }
    void SetVolume(int volume) override { m_engine.SetVolume(volume); }
    int64_t GetTime() override { return m_engine.GetTime(); }
    int64_t GetLength() override { return m_engine.GetLength(); }
    bool IsSounding() override { return m_engine.IsSounding(); }
    bool HasFinished() override { return m_engine.HasFinished(); }

private:
    void WaitForTheStop()
    {
        CVlcPlayer* player = m_engine.Player();
        const int state = player != nullptr ? player->GetState() : CVlcPlayer::kStateStopped;
        if (state == CVlcPlayer::kStatePlaying || state == CVlcPlayer::kStatePaused)
            std::this_thread::sleep_for(300ms);
    }

    CVlcPracticePlayer m_engine;
};

} // namespace

// The performance starts without stopping the lesson's media: with an
// engine whose stop takes 300 ms the window still answers from the last
// turn's end until the performance plays.
TEST_F(SpeechFrameTest, RealTimeThePerformanceStartsWithoutWaitingForTheEnginesStop)
{
    testsupport::MakeClip(ToFsPath(theApp.m_strMediaPath), 6);
    theApp.m_nRepeatMargin = 40;
    PutLesson({{"One.", "一", 300, 1100}, {"Two.", "二", 1300, 2100}, {"Three.", "三", 2300, 3100}});
    EnterCategory("口语练习");
    CSpeechFormView* speech = View();
    ASSERT_NE(speech, nullptr);
    CSlowStoppingPlayer lesson(*frame);
    speech->m_getLessonPlayer = [&] { return &lesson; };
    // The practice lets go of the player before it goes.
    const std::unique_ptr<CSpeechFormView, void (*)(CSpeechFormView*)> restore(speech, [](CSpeechFormView* view) {
        view->ResetPractice();
        view->m_getLessonPlayer = nullptr;
    });
    ASSERT_TRUE(Menu(kCmdRolePlay));
    speech->ToggleSentenceSelected(0);
    speech->ToggleSentenceSelected(1);
    ASSERT_TRUE(Menu(kCmdRolePlayStart));
    // From the last turn on: its end starts the performance.
    ASSERT_TRUE(testsupport::RunLoopUntil(
        [&] { return speech->m_practice.m_nPracticeIndex == 1 && speech->m_practice.m_bRecording != 0; }, 60s));
    const testsupport::SStall stall = testsupport::MeasureStall(
        [] {},
        [&] {
            return speech->m_timers.IsRunning(CSpeechPractice::kTimerPerformance) || !speech->m_practice.IsRunning();
        },
        30s);
    EXPECT_TRUE(speech->m_timers.IsRunning(CSpeechPractice::kTimerPerformance)) << "the performance starts";
    const testing::AssertionResult held = testsupport::HeldUnder(stall);
    std::printf("the performance's start, the engine's stop taking 300 ms: %s\n", held.message());
    EXPECT_TRUE(held);
    // The lesson plays from the first sentence's clip.
    EXPECT_TRUE(testsupport::RunLoopUntil([&] { return lesson.IsSounding(); }, 10s));
}

// In the performance each of the learner's recordings plays from its
// sentence's first line, on a subtitle lesson and on a lesson database. The
// fed voice starts as the turn begins; where its first frame is heard is read
// off what the two players play: where the voice lies in the track the second
// player plays, and where both players are as each chosen sentence begins.
// The status bar's counter names the line lit.
TEST_F(SpeechFrameTest, RealTimeEachRecordingPlaysFromItsSentencesStart)
{
    // Chosen: lines 2, 3 and 5 (of 6), as a learner takes one role; the
    // clips begin 500 ms before their lines, in the line before. The voice
    // track ends with line 5's recording, and on the tests' sound device the
    // engine reports the track's end about a second before its last sample
    // would be heard: line 5 is long enough for the voice to play on past
    // its reading below.
    const std::vector<testsupport::SLessonLine> lines = {{"One.", "一", 300, 1300},  {"Two.", "二", 1500, 2500},
                                                         {"Three.", "三", 2700, 3700}, {"Four.", "四", 3900, 4900},
                                                         {"Five.", "五", 5100, 7300},  {"Six.", "六", 7500, 8500}};
    const int chosen[] = {1, 2, 4};
    const std::string voiceStart = signal.substr(0, 400);
    struct SLessonFile {
        const char* media;
        const char* lesson;
    };
    for (const SLessonFile& kind : {SLessonFile{"talk.mp4", "talk.srt"}, SLessonFile{"lesson.mp4", "lesson.script"}}) {
        SCOPED_TRACE(kind.lesson);
        testsupport::MakeClip(program.path() + kind.media, 10);
        if (CString(kind.lesson).Right(4) == ".srt") {
            std::string srt;
            for (size_t i = 0; i < lines.size(); ++i) {
                const auto time = [](int ms) {
                    char text[32];
                    std::snprintf(text, sizeof text, "00:00:%02d,%03d", ms / 1000, ms % 1000);
                    return std::string(text);
                };
                srt += std::to_string(i + 1) + "\n" + time(lines[i].start) + " --> " + time(lines[i].end) + "\n" +
                       lines[i].english + "\n" + lines[i].chinese + "\n\n";
            }
            program.write(kind.lesson, srt);
        } else {
            testsupport::MakeLesson(program.ansi() + kind.lesson, lines);
        }
        EnterCategory("主页");
        PlayLocalFile(kind.media);
        ASSERT_TRUE(LessonInText());
        theApp.m_nRepeatMargin = 100;
        EnterCategory("口语练习");
        CSpeechFormView* speech = View();
        ASSERT_NE(speech, nullptr);
        CSpeechPractice& practice = speech->m_practice;
        ASSERT_EQ(practice.m_nPracticeCount, 6);
        ASSERT_TRUE(RecordRoleAndPerform(*speech, {std::begin(chosen), std::end(chosen)}));
        CVlcPlayer& voice = *theApp.m_pStreamDlg->m_player;
        // Where each recording's voice begins in the track, ms, in the order
        // of the sentences.
        const std::string track = ReadBytes(voice.OpenedMedia());
        // The fed signal repeats every 65,536 frames: a find that far after
        // the one before is the same recording going on.
        constexpr size_t kSignalPeriodBytes = 65'536 * 4;
        std::vector<double> inTrack;
        size_t previous = std::string::npos;
        for (size_t at = track.find(voiceStart, 44); at != std::string::npos; at = track.find(voiceStart, at + 4)) {
            if (previous == std::string::npos || at - previous != kSignalPeriodBytes)
                inTrack.push_back(static_cast<double>(at - 44) / 176.4);
            previous = at;
        }
        ASSERT_EQ(inTrack.size(), std::size(chosen)) << "each recording is in the track played";
        // Per chosen sentence, early in it: where the voice's first frame is
        // heard on the lesson's time line, less where its first line begins.
        // Each turn of the loop reads both players.
        std::map<int, double> offsets;
        int wrongCounters = 0;
        CString wrongCounter;
        ASSERT_TRUE(testsupport::RunLoopUntil(
            [&] {
                if (voice.GetState() == CVlcPlayer::kStatePlaying && Player().GetState() == CVlcPlayer::kStatePlaying) {
                    const int64_t lesson = Player().GetEstimatedTime();
                    const int64_t played = voice.GetEstimatedTime();
                    for (size_t i = 0; i < std::size(chosen); ++i) {
                        const int start = lines[static_cast<size_t>(chosen[i])].start;
                        if (offsets.count(chosen[i]) == 0 && lesson >= start + 100 && lesson < start + 800 &&
                            played >= 0)
                            offsets[chosen[i]] = static_cast<double>(lesson) + inTrack[i] - static_cast<double>(played) -
                                                 start;
                    }
                }
                // The counter against the line lit, both read now.
                frame->OnTimer(CMainFrame::kTimerTimeDisplay);
                const int lit = speech->m_editText->LineFromPosition(speech->m_editText->GetSelectionStart());
                CString expected;
                expected.Format("第%d句/共6句", lit + 1);
                if (StatusText(kStatusSentenceElement) != expected) {
                    ++wrongCounters;
                    wrongCounter = StatusText(kStatusSentenceElement) + " at line " + expected;
                }
                return !speech->m_timers.IsRunning(CSpeechPractice::kTimerPerformance);
            },
            30s));
        EXPECT_EQ(wrongCounters, 0) << wrongCounter;
        for (int k : chosen) {
            SCOPED_TRACE(k);
            ASSERT_EQ(offsets.count(k), 1u) << "sentence " << k + 1 << " was not read while both played";
            std::printf("%s, sentence %d: the recording is heard %+.0f ms from its sentence's start\n", kind.lesson,
                        k + 1, offsets[k]);
            EXPECT_LE(std::abs(offsets[k]), 100.0);
        }
        Menu(kCmdSpeechReset);
    }
}

// The last line's recording is in the performance's voice track from its
// line's start, and heard there over the muted lesson, whatever kind of
// lesson file: an .lrc gives the last line no end time, so its clip runs to
// the media's end. Chosen alone, and with another line.
TEST_F(SpeechFrameTest, RealTimeTheLastLinesRecordingIsHeardInEveryLessonKind)
{
    const std::vector<testsupport::SLessonLine> lines = {{"One.", "一", 300, 1300}, {"Two.", "二", 1500, 2500},
                                                         {"Three.", "三", 2700, 3700}, {"Four.", "四", 3900, 4900}};
    const auto stamp = [](int ms, const char* form) {
        char text[32];
        if (CString(form) == "srt")
            std::snprintf(text, sizeof text, "00:00:%02d,%03d", ms / 1000, ms % 1000);
        else if (CString(form) == "ass")
            std::snprintf(text, sizeof text, "0:00:%02d.%02d", ms / 1000, ms % 1000 / 10);
        else
            std::snprintf(text, sizeof text, "[00:%02d.%02d]", ms / 1000, ms % 1000 / 10);
        return std::string(text);
    };
    const auto writeLesson = [&](const std::string& kind) {
        const std::string name = kind + "." + kind;
        if (kind == "script") {
            testsupport::MakeLesson(program.ansi() + name.c_str(), lines);
            return;
        }
        std::string text = kind == "ass" ? "[Script Info]\nScriptType: v4.00+\n\n[Events]\n"
                                           "Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\n"
                                         : "";
        for (size_t i = 0; i < lines.size(); ++i) {
            const testsupport::SLessonLine& line = lines[i];
            if (kind == "srt")
                text += std::to_string(i + 1) + "\n" + stamp(line.start, "srt") + " --> " + stamp(line.end, "srt") +
                        "\n" + line.english + "\n" + line.chinese + "\n\n";
            else if (kind == "ass")
                text += "Dialogue: 0," + stamp(line.start, "ass") + "," + stamp(line.end, "ass") +
                        ",Default,,0000,0000,0000,," + line.english + "\\N" + line.chinese + "\n";
            else
                text += stamp(line.start, "lrc") + line.english + " " + line.chinese + "\n";
        }
        program.write(name, text);
    };
    const std::string voiceStart = signal.substr(0, 400);
    const int last = 3;
    for (const std::string kind : {"script", "srt", "ass", "lrc"}) {
        testsupport::MakeClip(program.path() + kind + ".mp4", 6);
        writeLesson(kind);
        for (const bool withAnother : {false, true}) {
            SCOPED_TRACE(kind + (withAnother ? ", with line 2" : ", alone"));
            EnterCategory("主页");
            PlayLocalFile((kind + ".mp4").c_str());
            ASSERT_TRUE(LessonInText());
            theApp.m_nRepeatMargin = 100;
            EnterCategory("口语练习");
            CSpeechFormView* speech = View();
            ASSERT_NE(speech, nullptr);
            ASSERT_EQ(speech->m_practice.m_nPracticeCount, 4);
            ASSERT_TRUE(RecordRoleAndPerform(*speech, withAnother ? std::vector<int>{1, last} : std::vector<int>{last}));
            CVlcPlayer& voice = *theApp.m_pStreamDlg->m_player;
            const std::string track = ReadBytes(voice.OpenedMedia());
            const int clipStart = speech->m_practice.m_nSentenceStart[0];
            // The last recording's voice begins where its line does; the
            // fed signal repeats every 65,536 frames, so the last find before
            // that line's start less a period is the one before it.
            const size_t lastAt = track.find(voiceStart, 44 + static_cast<size_t>((lines[last].start - clipStart - 300) * 176.4));
            ASSERT_NE(lastAt, std::string::npos) << "the last recording is in the track";
            const double inTrack = static_cast<double>(lastAt - 44) / 176.4;
            EXPECT_NEAR(inTrack, lines[last].start - clipStart, 25.0);
            EXPECT_GE(static_cast<double>(track.size() - 44) / 176.4, inTrack + 900) << "it runs on past its start";
            // Heard: early in the last line both play, the lesson muted, and
            // the voice where the lesson is.
            double offset = 1e9;
            ASSERT_TRUE(testsupport::RunLoopUntil(
                [&] {
                    if (voice.GetState() == CVlcPlayer::kStatePlaying &&
                        Player().GetState() == CVlcPlayer::kStatePlaying) {
                        const int64_t lesson = Player().GetEstimatedTime();
                        const int64_t played = voice.GetEstimatedTime();
                        if (offset > 1e8 && lesson >= lines[last].start + 150 && lesson < lines[last].start + 800 &&
                            played >= 0 && Player().GetVolume() == 0)
                            offset = static_cast<double>(played) - static_cast<double>(lesson - clipStart);
                    }
                    return offset < 1e8 || !speech->m_timers.IsRunning(CSpeechPractice::kTimerPerformance);
                },
                30s));
            std::printf("%s%s: the last recording at %.0f ms in the track, heard %+.0f ms from its line\n", kind.c_str(),
                        withAnother ? " with line 2" : "", inTrack, offset);
            EXPECT_LE(std::abs(offset), 100.0) << "the voice plays with the muted lesson in the last line";
            Menu(kCmdSpeechReset);
        }
    }
}

// Starting a clip in each mode answers the window throughout: 逐句跟读's first
// clip and the learner's turn after it, a clicked sentence's clip, the first
// chosen line's clip of the role play, and the dubbing's muted video with its
// recording, which also shows the player pane.
TEST_F(SpeechFrameTest, RealTimeStartingAClipInAnyModeNeverHoldsTheWindow)
{
    EnterCategory("口语练习");
    CSpeechFormView* speech = View();
    ASSERT_NE(speech, nullptr);
    struct SRow {
        const char* mode;                // in the log, in ASCII: the source's Chinese is GB18030 there
        std::function<void()> prepare;   // the steps before the one that starts the clip
        int start;                       // the command that starts it (0: sentence 1 played, as a click on it does)
    };
    const SRow rows[] = {
        {"follow-reading", [] {}, kCmdFollowRead},
        {"manual follow-reading", [&] { Menu(kCmdFollowReadManual); }, 0},
        {"role play", [&] { Menu(kCmdRolePlay); speech->ToggleSentenceSelected(0); }, kCmdRolePlayStart},
        {"dubbing", [] {}, kCmdDubbing},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.mode);
        // Beside a busy machine the window also waits for the engine's
        // threads, whose turns on a core the test cannot time; when it cannot
        // tell, the practice is reset (the recording replaced, as a learner
        // may) and the clip started again.
        const auto reset = [&] {
            Menu(kCmdSpeechReset);
            speech->m_practice.m_confirmReplaceRecording = [] { return true; };
            EXPECT_TRUE(testsupport::RunLoopUntil(
                [&] { return speech->m_practice.m_bRecording == 0 && Player().GetState() != CVlcPlayer::kStatePlaying; },
                10s));
            row.prepare();
        };
        reset();
        const auto start = [&] {
            if (row.start != 0) {
                Menu(row.start);
                return;
            }
            speech->m_practice.m_nPracticeIndex = 0;
            speech->m_practice.PlayManualSentence();
        };
        const testsupport::SStall stall = testsupport::MeasureStallTrying(
            start, [&] { return Player().GetState() == CVlcPlayer::kStatePlaying && Player().GetTime() > 0; }, 10s,
            reset);
        EXPECT_TRUE(stall.shown);
        if (row.start == kCmdDubbing) {
            EXPECT_EQ(speech->m_practice.m_bRecording, 1) << "the dubbing records from its start: " << TakeMessage();
        }
        const testing::AssertionResult held = testsupport::HeldUnder(stall);
        std::printf("starting a clip in %s: %s\n", row.mode, held.message());
        EXPECT_TRUE(held);
    }
    Menu(kCmdSpeechReset);
}

// Leaving practice for 主页 brings the lesson back as it was left: a lesson
// the learner had paused stays paused, its own time, place and sentence in
// the status bar at once, and 播放 goes on from there; a lesson that was
// playing plays on.
TEST_F(SpeechFrameTest, RealTimeLeavingPracticeBringsTheLessonBackAsItWasLeft)
{
    testsupport::AppStateGuard state(&CQuenlowApp::m_arrPlayList, &CQuenlowApp::m_nPlayIndex,
                                     &CQuenlowApp::m_strPlayState, &CQuenlowApp::m_strPlaybackStarted,
                                     &CQuenlowApp::m_strPlayStateText, &CQuenlowApp::m_strTimeText);
    testsupport::MakeClip(ToFsPath(theApp.m_strMediaPath), 6);
    program.write("talk.srt", "1\r\n00:00:00,000 --> 00:00:01,000\r\nOne.\r\n一。\r\n\r\n"
                              "2\r\n00:00:01,500 --> 00:00:02,500\r\nTwo.\r\n二。\r\n\r\n"
                              "3\r\n00:00:04,000 --> 00:00:05,000\r\nThree.\r\n三。\r\n");
    theApp.m_arrPlayList.RemoveAll();
    theApp.m_arrPlayList.Add(theApp.m_strMediaPath);
    theApp.m_nPlayIndex = 0;
    frame->DispatchCommand("HalvikSoftPlayerPlayLocalFile:");
    ASSERT_TRUE(LessonInText());
    for (const bool pausedByLearner : {true, false}) {
        SCOPED_TRACE(pausedByLearner ? "paused by the learner" : "playing");
        ASSERT_TRUE(testsupport::RunLoopUntil(
            [&] { return Player().GetState() == CVlcPlayer::kStatePlaying && Player().GetTime() > 1600; }, 10s));
        if (pausedByLearner) {
            ASSERT_TRUE(Menu(kCmdPause));
            testsupport::RunLoopFor(1200ms);   // the time display's next tick
        }
        EnterCategory("口语练习");
        const CString stateText = theApp.m_strPlayStateText;
        const CString timeText = theApp.m_strTimeText;
        const int position = theApp.m_nPlayProgress;
        const int64_t leftAt = theApp.m_nResumeTime;
        ASSERT_TRUE(Menu(kCmdFollowReadManual));
        View()->m_practice.m_nPracticeIndex = 2;
        View()->m_practice.PlayManualSentence();
        ASSERT_TRUE(testsupport::RunLoopUntil([&] { return Player().GetTime() > 4000; }, 5s));
        frame->OnTimer(CMainFrame::kTimerTimeDisplay);
        ASSERT_EQ(StatusText(kStatusSentenceElement), "第3句/共3句");

        EnterCategory("主页");
        if (pausedByLearner) {
            EXPECT_EQ(StatusText(kStatusPlayStateElement), stateText);
            EXPECT_EQ(StatusText(kStatusTimeElement), timeText);
            EXPECT_EQ(frame->m_pProgressSlider->GetPos(), position);
            EXPECT_EQ(StatusText(kStatusSentenceElement), "第2句/共3句");
            testsupport::RunLoopFor(1500ms);
            EXPECT_NE(Player().GetState(), CVlcPlayer::kStatePlaying) << "paused stays paused";
            EXPECT_EQ(theApp.m_strPlayState, "OnPause");
            EXPECT_EQ(StatusText(kStatusTimeElement), timeText);
            // 播放 goes on from where the learner paused.
            ASSERT_TRUE(Menu(kCmdPlay));
            ASSERT_TRUE(testsupport::RunLoopUntil(
                [&] { return Player().GetState() == CVlcPlayer::kStatePlaying && Player().GetTime() > 0; }, 5s));
            EXPECT_GE(Player().GetTime(), leftAt - 300);
            EXPECT_LT(Player().GetTime(), leftAt + 1500);
        } else {
            EXPECT_TRUE(testsupport::RunLoopUntil(
                [&] { return Player().GetState() == CVlcPlayer::kStatePlaying; }, 5s))
                << "a lesson that played plays on";
            EXPECT_EQ(theApp.m_strPlayState, "OnPlay");
        }
    }
}

// The engine drops a volume given while its audio output is stopped or
// starting; the practice's player gives it again until it holds, so a clip
// after a muted run is heard.
TEST(VlcPracticePlayerTest, RealTimeVolumeGivenBeforeTheSoundStartsIsKept)
{
    if (std::system("command -v ffmpeg > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "ffmpeg is needed to make the media";
    testsupport::TempFolder folder;
    testsupport::MakeClip(folder.path() + "clip.mp4", 3);
    // An audio output that reports the volume it applied (ALSA's null device).
    CVlcPlayer engine({"--vout=dummy", "--aout=alsa", "--alsa-audio-device=null"});
    CVlcPracticePlayer player([&] { return &engine; });
    const CString clip = folder.ansi() + "clip.mp4";
    const auto playingAt = [&](int volume) {
        return testsupport::RunLoopUntil(
            [&] { return engine.GetState() == CVlcPlayer::kStatePlaying && engine.GetVolume() == volume; }, 10s);
    };

    ASSERT_TRUE(player.Open(clip));
    player.PlayFrom(0);
    player.SetVolume(0);
    ASSERT_TRUE(playingAt(0)) << engine.GetVolume();

    player.Stop();
    player.SetVolume(80);   // stopped: the engine cannot take it now
    ASSERT_TRUE(player.Open(clip));
    player.PlayFrom(500);
    EXPECT_TRUE(playingAt(80)) << engine.GetVolume();
    EXPECT_TRUE(testsupport::RunLoopUntil([&] { return !player.IsSettingVolume(); }, 2s));
    engine.Stop();
}
