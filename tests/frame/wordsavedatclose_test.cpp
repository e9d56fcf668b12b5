// A word saved with the dictionary pop-up's button a moment before the
// window closes. The button only leaves its keyword for the frame's
// one-second tick; a close that came first (its close button, a signal)
// dropped the keyword and the word was never written, without a word said.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <functional>
#include <vector>

#include <wx/app.h>
#include <wx/uiaction.h>
#include <wx/weakref.h>

#include "controls/btnst.h"
#include "core/quenlow.h"
#include "core/quenlowdoc.h"
#include "frame/mainfrm.h"
#include "tests/appstateguard.h"
#include "tests/framesupport.h"
#include "tests/testsupport.h"
#include "tests/windowsupport.h"
#include "ui/modaldialogs.h"
#include "vocabulary/core/wordbook.h"
#include "vocabulary/minihtmldlg.h"

namespace {

using namespace std::chrono_literals;

wxWeakRef<wxWindow> g_frame;

// What the program does on SIGHUP, SIGINT and SIGTERM.
void CloseFrameOnSignal(int) { CloseWhenModalDialogsEnded(g_frame); }

struct SClosing {
    const char* name;
    std::function<void(CMainFrame& frame)> close;
};

void PrintTo(const SClosing& row, std::ostream* out) { *out << row.name; }

class WordSavedAtCloseTest : public testing::TestWithParam<SClosing> {
protected:
    void TearDown() override
    {
        wxTheApp->SetSignalHandler(SIGTERM, SIG_DFL);
        if (g_frame)
            g_frame->Destroy();
        testsupport::DestroyApplicationWindows();
    }

    testsupport::TempProgramFolder program;
    testsupport::AppStateGuard guard {&CQuenlowApp::m_strCurrentWord, &CQuenlowApp::m_strWordPaneCommand};
    CQuenlowDoc document;
};

TEST_P(WordSavedAtCloseTest, TheWordIsInTheBookAfterTheClose)
{
    CMainFrame* frame = testsupport::ShowTestFrame(program.ansi(), document);
    ASSERT_NE(frame, nullptr);
    g_frame = frame;
    wxTheApp->SetSignalHandler(SIGTERM, CloseFrameOnSignal);
    // The close comes before the frame's next tick.
    frame->KillTimer(CMainFrame::kTimerSecondWork);
    theApp.m_strCurrentWord = "serendipity";
    frame->ShowDictionaryPopup("about:blank", 100, 100, 500, 350);
    CMiniHtmlDlg* popup = theApp.m_dlgMiniHtml;
    ASSERT_NE(popup, nullptr);
    CButtonST* save = popup->GetButton(CMiniHtmlDlg::kSaveWordButton);
    ASSERT_TRUE(testsupport::RunLoopUntil([&] { return save->IsShownOnScreen(); }, 10s));
    testsupport::RunLoopFor(200ms);   // placed and painted

    wxUIActionSimulator input;
    const wxRect rect = save->GetScreenRect();
    input.MouseMove(rect.GetPosition() + wxPoint(rect.width / 2, rect.height / 2));
    input.MouseClick();
    ASSERT_TRUE(testsupport::RunLoopUntil([] { return !theApp.m_strWordPaneCommand.IsEmpty(); }, 10s))
        << "the click never reached the button";

    GetParam().close(*frame);
    ASSERT_TRUE(testsupport::RunLoopUntil([] { return !g_frame; }, 20s)) << "the window was not closed";

    // What the next start reads.
    std::vector<CString> words;
    ASSERT_TRUE(ReadWordBook(theApp.m_strWordBookPath, words));
    EXPECT_EQ(words, std::vector<CString> {"serendipity"});
}

INSTANTIATE_TEST_SUITE_P(Closings, WordSavedAtCloseTest,
                         testing::Values(SClosing {"CloseButton", [](CMainFrame& frame) { frame.Close(); }},
                                         SClosing {"Terminate", [](CMainFrame&) { raise(SIGTERM); }}),
                         [](const testing::TestParamInfo<SClosing>& row) { return std::string(row.param.name); });

} // namespace
