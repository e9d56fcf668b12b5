// A request to end the program (SIGTERM at a logout, SIGHUP, SIGINT) that
// arrives while a pop-up menu, a dropped-down list or a drag holds the main
// window: the window closes within about a second, as the window manager's
// close does, saving the window settings. A pop-up menu's caller waits in a
// loop of the toolkit's own; the window closed under it and the menu stayed
// on screen with the program hung in that loop for good.
#include <gtest/gtest.h>

#include <gtk/gtk.h>
#include <signal.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <future>
#include <string>
#include <thread>

#include <wx/app.h>
#include <wx/bmpbuttn.h>
#include <wx/stc/stc.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/weakref.h>

#include "core/commandids.h"
#include "core/quenlow.h"
#include "core/quenlowdoc.h"
#include "frame/mainfrm.h"
#include "frame/mainribbon.h"
#include "lesson/quenlowview.h"
#include "playback/playerdlg.h"
#include "platform/file.h"
#include "playback/playerpane.h"
#include "tests/appstateguard.h"
#include "tests/framesupport.h"
#include "tests/testsupport.h"
#include "tests/windowsupport.h"
#include "ui/modaldialogs.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

wxWeakRef<wxWindow> g_frame;

// What the program does on SIGHUP, SIGINT and SIGTERM.
void CloseFrameOnSignal(int) { CloseWhenModalDialogsEnded(g_frame); }

// Ends what a hung program left open, so that a failing test ends too.
void ClosePopupsLeftOpen()
{
    GList* windows = gtk_window_list_toplevels();
    for (GList* item = windows; item != nullptr; item = item->next) {
        GtkWindow* window = GTK_WINDOW(item->data);
        GtkWidget* child = gtk_bin_get_child(GTK_BIN(window));
        if (gtk_widget_get_visible(GTK_WIDGET(window)) && child && GTK_IS_MENU_SHELL(child))
            gtk_menu_shell_deactivate(GTK_MENU_SHELL(child));
    }
    g_list_free(windows);
}

wxPoint Middle(wxWindow* window)
{
    const wxRect rect = window->GetScreenRect();
    return rect.GetPosition() + wxPoint(rect.width / 2, rect.height / 2);
}

enum class Holds { Popup, Drag };

struct SHeldWindow {
    const char* name;
    int signal;
    Holds holds;
    // Puts up the pop-up (or starts the drag) with the real pointer.
    std::function<void(CMainFrame& frame, wxUIActionSimulator& input)> open;
};

void PrintTo(const SHeldWindow& row, std::ostream* out) { *out << row.name; }

CQuenlowView* LessonView(CMainFrame& frame) { return dynamic_cast<CQuenlowView*>(frame.FindView(kViewLesson)); }

class SignalWhilePopupShownTest : public testing::TestWithParam<SHeldWindow> {
protected:
    void TearDown() override
    {
        wxTheApp->SetSignalHandler(GetParam().signal, SIG_DFL);
        if (g_frame)
            g_frame->Destroy();
        testsupport::DestroyApplicationWindows();
    }

    testsupport::TempProgramFolder program;
    testsupport::AppStateGuard guard {&CQuenlowApp::m_bScriptLoaded, &CQuenlowApp::m_strSubtitleLoaded};
    CQuenlowDoc document;
};

TEST_P(SignalWhilePopupShownTest, WindowClosesWithinASecondAndSavesItsSettings)
{
    const SHeldWindow& row = GetParam();
    CMainFrame* frame = testsupport::ShowTestFrame(program.ansi(), document);
    ASSERT_NE(frame, nullptr);
    g_frame = frame;
    frame->SetSize(20, 20, 1200, 740);
    frame->Raise();
    // The lesson text and the player show their menus, and the font list is
    // enabled, beside a lesson.
    theApp.m_bScriptLoaded = 1;
    theApp.m_strSubtitleLoaded = "true";
    frame->ShowPane(frame->m_wndPlayerPane, true);
    ASSERT_TRUE(testsupport::RunLoopUntil(
        [&] { return frame->IsShownOnScreen() && frame->m_wndPlayerPane->m_dlgPlayer->m_staticVideo->IsShownOnScreen(); },
        10s));
    testsupport::RunLoopFor(300ms);   // laid out and painted
    const std::string settings = ToFsPath(theApp.m_strUiDataPath);
    std::filesystem::remove(settings);
    bool closed = false;
    frame->Bind(wxEVT_CLOSE_WINDOW, [&](wxCloseEvent& event) {
        closed = true;
        event.Skip();
    });
    wxTheApp->SetSignalHandler(row.signal, CloseFrameOnSignal);

    // Once the pop-up shows (or the drag holds the pointer) the signal
    // comes; what is still open 10 s later is closed by the test.
    Clock::time_point signalled {};
    bool stuck = false;
    wxTimer watch;
    watch.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        const bool held = row.holds == Holds::Popup ? testsupport::ShownPopupWindows() > 0 : wxWindow::GetCapture() != nullptr;
        if (signalled == Clock::time_point {} && held) {
            signalled = Clock::now();
            raise(row.signal);
        } else if (signalled != Clock::time_point {} && Clock::now() - signalled > 10s && testsupport::ShownPopupWindows() > 0) {
            stuck = true;
            ClosePopupsLeftOpen();
        }
    });
    watch.Start(20);

    // A program hung in a menu's loop never comes back to this test: the
    // test program ends with a failure instead of waiting for ever.
    std::promise<void> returned;
    std::thread watchdog([ended = returned.get_future()] {
        if (ended.wait_for(60s) == std::future_status::timeout) {
            std::fprintf(stderr, "the program hung in a pop-up's loop after the signal\n");
            std::_Exit(1);
        }
    });
    wxUIActionSimulator input;
    row.open(*frame, input);
    // The window's close, when it comes, runs inside this loop (or inside
    // the menu's loop within it).
    const bool ended = testsupport::RunLoopUntil([&] { return closed && !g_frame; }, 20s);
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - signalled);
    watch.Stop();
    returned.set_value();
    watchdog.join();
    if (row.holds == Holds::Drag)
        input.MouseUp();
    ASSERT_NE(signalled, Clock::time_point {}) << "the pop-up never showed";
    EXPECT_FALSE(stuck) << "the pop-up was still open 10 s after the signal";
    ASSERT_TRUE(ended) << "the window was not closed";
    // A second on a quiet machine; the bound allows for a loaded one.
    std::printf("[  NOTE    ] closed %lld ms after the signal\n", static_cast<long long>(took.count()));
    EXPECT_LT(took, 3s) << took.count() << " ms";
    EXPECT_EQ(testsupport::ShownPopupWindows(), 0);
    EXPECT_TRUE(std::filesystem::is_regular_file(settings)) << "the close did not save the window settings";
}

INSTANTIATE_TEST_SUITE_P(
    Popups, SignalWhilePopupShownTest,
    testing::Values(
        SHeldWindow {"PlayerRightClickMenu", SIGTERM, Holds::Popup,
                     [](CMainFrame& frame, wxUIActionSimulator& input) {
                         input.MouseMove(Middle(frame.m_wndPlayerPane->m_dlgPlayer->m_staticVideo));
                         input.MouseClick(wxMOUSE_BTN_RIGHT);
                     }},
        SHeldWindow {"ApplicationButtonMenu", SIGHUP, Holds::Popup,
                     [](CMainFrame& frame, wxUIActionSimulator& input) {
                         input.MouseMove(Middle(frame.m_pRibbonBar->GetApplicationButton()));
                         input.MouseClick();
                     }},
        SHeldWindow {"LessonTextRightClickMenu", SIGINT, Holds::Popup,
                     [](CMainFrame& frame, wxUIActionSimulator& input) {
                         input.MouseMove(Middle(LessonView(frame)->m_richText));
                         input.MouseClick(wxMOUSE_BTN_RIGHT);
                     }},
        SHeldWindow {"DictionaryWindowButtonMenu", SIGTERM, Holds::Popup,
                     [](CMainFrame& frame, wxUIActionSimulator& input) {
                         // The arrow part of the button, at its lower right.
                         CRibbonCommandBar* bar = frame.m_pRibbonBar->FindButtonBar(kCmdOpenDict);
                         const wxRect rect = bar->GetItemRect(kCmdOpenDict);
                         input.MouseMove(bar->ClientToScreen(rect.GetBottomRight() - wxPoint(4, 4)));
                         input.MouseClick();
                     }},
        SHeldWindow {"FontNameListDroppedDown", SIGHUP, Holds::Popup,
                     [](CMainFrame& frame, wxUIActionSimulator& input) {
                         // The combo box's arrow, at its right end.
                         const wxRect rect = frame.m_pRibbonBar->FindStandIn(kCmdFontName)->GetScreenRect();
                         input.MouseMove(wxPoint(rect.GetRight() - 12, rect.y + rect.height / 2));
                         input.MouseClick();
                     }},
        SHeldWindow {"DragInTheLessonText", SIGTERM, Holds::Drag,
                     [](CMainFrame& frame, wxUIActionSimulator& input) {
                         const wxPoint from = Middle(LessonView(frame)->m_richText);
                         input.MouseMove(from);
                         input.MouseDown();
                         input.MouseMove(from + wxPoint(60, 20));
                     }}),
    [](const testing::TestParamInfo<SHeldWindow>& row) { return std::string(row.param.name); });

} // namespace
