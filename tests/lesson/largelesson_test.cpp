// The lesson view with large lessons (a 10,000-sentence lesson database and
// a 50,000-word new-word book, a 20,000-cue ".srt", an ".ass" just under the
// size bound): no step of opening, marking or laying one out holds the
// window, the text is whole once loaded, a lesson opened while another still
// loads replaces it cleanly, and marks and clicks while the text goes in end
// up whole.
#include <chrono>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/stc/stc.h>

#include "lesson/core/lessonloader.h"
#include "lesson/quenlowview.h"
#include "ui/lessontextstyle.h"
#include "ui/wxtext.h"
#include "platform/codepage.h"
#include "platform/pathname.h"
#include "core/commandids.h"
#include "core/quenlow.h"
#include "tests/appstateguard.h"
#include "tests/largelesson.h"
#include "tests/testsupport.h"
#include "tests/windowsupport.h"
#include "tests/windowhold.h"

namespace {

using namespace std::chrono_literals;

class LargeLessonTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, "large lesson", wxDefaultPosition, wxSize(900, 700));
        m_view = new CQuenlowView;
        ASSERT_TRUE(m_view->Create(m_frame, 501));
        m_view->OnInitialUpdate();
        m_frame->Show();
        m_view->SetSize(m_frame->GetClientSize());
        m_view->m_getPlayerTime = [] { return int64_t{0}; };
        m_view->m_getPlayerState = [] { return 3; };
        m_view->m_seekPlayer = [](int64_t) {};
        m_view->m_pausePlayer = [] {};
        theApp.m_strPlayState = "OnPlay";
        theApp.m_strPlaybackStarted = "true";
        theApp.m_bScriptLoaded = 1;
        theApp.m_strTextLayout = "script";
        theApp.m_strDocumentLoaded = "true";
        theApp.m_strMarkWordList.Empty();
        theApp.m_strWordBookPath = m_files.book();
        m_srt = FromFsPath(m_folder.write("cues.srt", largelesson::LargeSrt(20000)));
        m_ass = FromFsPath(m_folder.write("events.ass", largelesson::LargeAss(kMaxSubtitleFileBytes)));
        m_small = FromFsPath(m_folder.write("small.srt", "1\r\n00:00:01,000 --> 00:00:02,000\r\nJust one.\r\n"));
    }
    void TearDown() override
    {
        m_frame->Destroy();
        testsupport::DrainEvents();
    }

    // Starts loading `path`; the result lands in `result` when the load completes.
    void StartLoad(const CString& path, std::optional<ELessonLoadResult>& result)
    {
        theApp.m_strScriptPath = path;
        m_view->LoadSubtitleFile([&result](ELessonLoadResult loaded) { result = loaded; });
    }
    // Loaded, its text in, its positions pass run and its marks back on.
    bool Shown() const
    {
        return !m_view->IsLoadingLesson() && !m_view->IsTextBusy() &&
               !m_view->m_timers.IsRunning(CQuenlowView::kTimerTextPositions);
    }
    bool Open(const CString& path)
    {
        std::optional<ELessonLoadResult> result;
        StartLoad(path, result);
        return testsupport::RunLoopUntil([&] { return Shown(); }, 60s) && result == ELessonLoadResult::Loaded;
    }
    // The control holds exactly the English lines of the model, one per line.
    void ExpectTextIsTheModel() const
    {
        CString joined;
        for (const CString& line : theApp.m_arrForeignText)
            joined += line;
        const wxCharBuffer text = m_view->m_richText->GetTextRaw();
        EXPECT_TRUE(std::string(text.data(), text.length()) == AnsiToUtf8Bytes(joined.view()))
            << "the text holds " << text.length() << " bytes for " << theApp.m_nSentenceCount << " sentences";
    }

    testsupport::AppStateGuard m_guard{&CQuenlowApp::m_arrSentenceTiming,  &CQuenlowApp::m_arrTextCorrection,
                                       &CQuenlowApp::m_nSentenceCount,     &CQuenlowApp::m_nCurrentSentence,
                                       &CQuenlowApp::m_arrForeignText,     &CQuenlowApp::m_arrChineseText,
                                       &CQuenlowApp::m_strPlayState,       &CQuenlowApp::m_strPlaybackStarted,
                                       &CQuenlowApp::m_bScriptLoaded,      &CQuenlowApp::m_strTextLayout,
                                       &CQuenlowApp::m_strDocumentLoaded,  &CQuenlowApp::m_strWordBookPath,
                                       &CQuenlowApp::m_strScriptPath,      &CQuenlowApp::m_strSubtitleLoaded,
                                       &CQuenlowApp::m_strMarkWordList};
    largelesson::MarkingFiles m_files;
    testsupport::TempFolder m_folder;
    CString m_srt;
    CString m_ass;
    CString m_small;
    wxFrame* m_frame = nullptr;
    CQuenlowView* m_view = nullptr;
};

} // namespace

// Each action a learner takes on a large lesson, with the window pinged every
// 50 ms until its result shows and while the text control lays it out
// afterwards: no stall passes 100 ms beyond the idle window's own (these were
// 118 to 1,451 ms with the whole work done in the command's call). Under
// AddressSanitizer only the results are checked (testsupport::kToolkitTimesHeld).
TEST_F(LargeLessonTest, RealTimeNoStepHoldsTheWindow)
{
    const auto shown = [this] { return Shown(); };
    const auto open = [this](const CString& path) {
        return [this, path] {
            theApp.m_strScriptPath = path;
            m_view->LoadSubtitleFile();
        };
    };
    const auto command = [this](int id) {
        return [this, id] {
            wxCommandEvent event(wxEVT_MENU, id);
            m_view->ProcessWindowEvent(event);
        };
    };
    const struct {
        const char* what;
        std::function<void()> action;
    } rows[] = {
        {"opening the 10,000-sentence lesson", open(m_files.lesson())},
        {"marking the words of the 50,000-word book", command(kCmdMarkWord)},
        {"the same lesson again, marks kept (a repeat)", open(m_files.lesson())},
        {"the paragraph layout of the marked lesson", command(kCmdParagraphMode)},
        {"the subtitle layout again", command(kCmdSubtitleMode)},
        {"a 20,000-cue .srt", open(m_srt)},
        {"an .ass just under the size bound", open(m_ass)},
        {"the paragraph layout of the .ass", command(kCmdParagraphMode)},
        {"the subtitle layout of the .ass", command(kCmdSubtitleMode)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const testsupport::SStall stall = testsupport::MeasureStall(row.action, shown, 60s);
        ASSERT_TRUE(stall.shown);
        const testing::AssertionResult held = testsupport::HeldUnder(stall);
        std::printf("%s: %s\n", row.what, held.message());
        // Most of a stall is the text control's own layout of what it got.
        if (testsupport::kToolkitTimesHeld) {
            EXPECT_TRUE(held);
        }
    }
    EXPECT_EQ(theApp.m_nSentenceCount, theApp.m_arrForeignText.GetSize());
}

// Once loaded, the text is the whole lesson, one sentence a line, and the
// positions pass makes every sentence select its own line.
TEST_F(LargeLessonTest, ALoadedLessonIsWhole)
{
    const struct {
        const char* what;
        CString path;
        int sentences;
    } cases[] = {
        {"lesson database", m_files.lesson(), largelesson::kSentences},
        {".srt", m_srt, 20000},
        {".ass", m_ass, -1},   // as many as the file holds events
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(Open(c.path));
        if (c.sentences > 0) {
            EXPECT_EQ(theApp.m_nSentenceCount, c.sentences);
        } else {
            EXPECT_GT(theApp.m_nSentenceCount, 50000);
        }
        ExpectTextIsTheModel();
        EXPECT_EQ(theApp.m_strSubtitleLoaded, "true");
        wxStyledTextCtrl& text = *m_view->m_richText;
        const int last = theApp.m_nSentenceCount - 1;
        for (const int sentence : {0, last / 2, last}) {
            m_view->SelectSentence(sentence);
            EXPECT_EQ(text.GetSelectionStart(), text.PositionFromLine(sentence)) << sentence;
            EXPECT_EQ(text.GetSelectionEnd(), text.PositionFromLine(sentence) + text.LineLength(sentence)) << sentence;
        }
    }
}

// A lesson opened while another is still being read, or still going into
// the text, replaces it: only the second completes, and neither its model
// nor its text holds anything of the first.
TEST_F(LargeLessonTest, ALessonOpenedDuringALoadReplacesIt)
{
    const struct {
        const char* what;
        std::function<bool()> switchWhen;
    } cases[] = {
        {"while the first is read", [] { return true; }},
        // Its model is in place once its text starts going in.
        {"while its text goes in", [this] { return m_view->IsLoadingLesson() && theApp.m_nSentenceCount > 1; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(Open(m_small));
        std::optional<ELessonLoadResult> first;
        std::optional<ELessonLoadResult> second;
        StartLoad(m_ass, first);
        ASSERT_TRUE(testsupport::RunLoopUntil(c.switchWhen, 30s));
        StartLoad(m_small, second);
        ASSERT_TRUE(testsupport::RunLoopUntil([&] { return Shown(); }, 30s));
        // Whatever of the first was still under way has had its time.
        testsupport::RunLoopFor(500ms);
        EXPECT_FALSE(first.has_value());
        EXPECT_EQ(second, ELessonLoadResult::Loaded);
        EXPECT_EQ(theApp.m_nSentenceCount, 1);
        ExpectTextIsTheModel();
        EXPECT_EQ(m_view->m_richText->GetLineCount(), 2);
    }
}

// Marks and clicks while the text goes in: the book's words marked while
// the paragraph layout is still being filled are all marked once it is in,
// on the same words as in the one-line layout, and a sentence clicked
// meanwhile is selected whole afterwards.
TEST_F(LargeLessonTest, MarksAndClicksDuringTheSlicesEndUpWhole)
{
    ASSERT_TRUE(Open(m_files.lesson()));
    m_view->MarkWords();
    ASSERT_TRUE(testsupport::RunLoopUntil([&] { return Shown(); }, 30s));
    std::vector<CString> marked;
    for (const auto& mark : m_view->m_marks)
        marked.push_back(mark.text);
    ASSERT_GT(marked.size(), 10000u);
    m_view->MarkWords();   // off

    theApp.m_strTextLayout = "para";
    m_view->RebuildText();
    ASSERT_TRUE(m_view->IsTextBusy());
    m_view->SelectSentence(5000);
    m_view->MarkWords();
    EXPECT_EQ(m_view->m_bWordsMarked, 1) << "the command is ticked at once";
    ASSERT_TRUE(testsupport::RunLoopUntil([&] { return Shown(); }, 60s));

    ASSERT_EQ(m_view->m_marks.size(), marked.size());
    wxStyledTextCtrl& text = *m_view->m_richText;
    for (const size_t k : {size_t{0}, marked.size() / 2, marked.size() - 1}) {
        const auto& mark = m_view->m_marks[k];
        EXPECT_EQ(mark.text, marked[k]) << k;
        EXPECT_EQ(FromWx(text.GetTextRange(mark.start, mark.end)), marked[k]) << k;
        EXPECT_NE(text.IndicatorValueAt(kMarkBoxIndicator, mark.start), 0) << k;
    }
    for (const int sentence : {0, 5000, largelesson::kSentences - 1}) {
        m_view->SelectSentence(sentence);
        EXPECT_EQ(FromWx(text.GetSelectedText()), LineBreaksAsBlanks(theApp.m_arrForeignText[sentence])) << sentence;
    }
}

// The marks drawn again while a marking is still being read (the last pass
// of a layout's text going in does so) leave that read to land: its words
// are marked and the text is done. The read was dropped, the text stayed
// busy for good and no word was marked, when the text went in faster than
// the book was read (a busy machine).
TEST_F(LargeLessonTest, AMarkingReadLandsAfterTheMarksWereDrawnAgain)
{
    ASSERT_TRUE(Open(m_files.lesson()));
    m_view->MarkWords();
    m_view->ShowReferenceMarks();
    ASSERT_TRUE(testsupport::RunLoopUntil([&] { return Shown(); }, 30s));
    EXPECT_EQ(m_view->m_bWordsMarked, 1);
    EXPECT_GT(m_view->m_marks.size(), 10000u);
}
