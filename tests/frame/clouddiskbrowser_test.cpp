// The cloud-disk browser in a real window: 边下边看 opens the pane on the start
// page of a loopback host, the page's text is drawn on the screen (read back
// from the X server, not only told by a load event), a click on a page link
// shows the next page, and a click on a media link hands it over for
// download-and-play instead of loading it. The first opening, which starts
// the web engine, keeps the window answering.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <optional>
#include <thread>
#include <vector>
#include <string>

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <wx/combobox.h>
#include <wx/evtloop.h>
#include <wx/timer.h>
#include <wx/weakref.h>
#include <wx/uiaction.h>

#include "online/panhtmlview.h"
#include "platform/file.h"
#include "online/playfrompanpane.h"
#include "ui/explorer1.h"
#include "ui/onlinepage.h"
#include "core/downloaderexchange.h"
#include "core/commandids.h"
#include "core/quenlow.h"
#include "ui/wxtext.h"
#include "frame/mainfrm.h"
#include "frame/mainribbon.h"
#include "tests/windowsupport.h"
#include "tests/windowhold.h"
#include "tests/loopbackserver.h"
#include "tests/testsupport.h"
#include "tests/framesupport.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// The longest the window may go unanswered while the pane opens the first
// time, in the best of a few fresh programs.
constexpr std::chrono::milliseconds kFirstOpeningHold{200};
constexpr int kFirstOpeningRuns = 3;
// No fresh program is started past this time (a run takes 5 to 15 s), so the
// tries end within the test's time limit (tests/CMakeLists.txt).
constexpr std::chrono::seconds kFirstOpeningTime{70};
const char* const kHoldFileVariable = "QUENLOW_TEST_HOLD_FILE";
const char* const kCloseDelayVariable = "QUENLOW_TEST_CLOSE_DELAY_MS";
// Read by the library tests/loaderholder.cpp.
const char* const kLoaderHoldVariable = "QUENLOW_TEST_LOADER_HOLD_FILE";

// Pages whose text is large enough to count on the screen: the start page in
// black, the second page in red; each link is a block at a known place.
const char* const kStartPage =
    "<html><head><title>Start</title></head><body style='margin:0;background:#fff'>"
    "<p style='font:bold 48px sans-serif;color:#000;margin:8px'>CLOUD START</p>"
    "<a id='next' href='/second' style='position:absolute;left:20px;top:120px;width:200px;height:60px;"
    "font:24px sans-serif'>Next page</a>"
    "<a id='clip' href='/media/lesson.mp4' style='position:absolute;left:20px;top:220px;width:200px;"
    "height:60px;font:24px sans-serif'>Play the clip</a></body></html>";
const char* const kSecondPage =
    "<html><head><title>Second</title></head><body style='margin:0;background:#fff'>"
    "<p style='font:bold 48px sans-serif;color:#d00000;margin:8px'>SECOND PAGE</p></body></html>";

enum class EInk { Black, Red };

// Counts the pixels of one ink in the window's area on the screen.
int InkPixels(wxWindow* window, EInk ink)
{
    Display* display = GDK_WINDOW_XDISPLAY(gtk_widget_get_window(window->GetHandle()));
    const wxPoint origin = window->GetScreenPosition();
    const wxSize size = window->GetSize();
    if (size.x <= 0 || size.y <= 0)
        return 0;
    XImage* image = XGetImage(display, DefaultRootWindow(display), origin.x, origin.y, static_cast<unsigned>(size.x),
                              static_cast<unsigned>(size.y), AllPlanes, ZPixmap);
    if (!image)
        return -1;
    int count = 0;
    for (int y = 0; y < size.y; ++y) {
        for (int x = 0; x < size.x; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            const int r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
            if (ink == EInk::Black ? r < 60 && g < 60 && b < 60 : r > 160 && g < 60 && b < 60)
                ++count;
        }
    }
    XDestroyImage(image);
    return count;
}

bool Requested(const CLoopbackServer& server, const std::string& request)
{
    for (const std::string& seen : server.requests())
        if (seen == request)
            return true;
    return false;
}

class CloudDiskBrowserTest : public testsupport::PlayingFrameTest {
protected:
    // Clicks the middle of a link block of the start page (its place in the page).
    void ClickPageAt(wxWindow* view, int x, int y)
    {
        wxUIActionSimulator mouse;
        mouse.MouseMove(view->GetScreenPosition() + wxPoint(x, y));
        mouse.MouseClick();
    }
};

TEST_F(CloudDiskBrowserTest, ThePaneDrawsItsPagesFollowsLinksAndHandsAMediaLinkOver)
{
    CLoopbackServer server(
        [](const std::string& path) {
            if (path == "/start")
                return Page(kStartPage);
            if (path == "/second")
                return Page(kSecondPage);
            return Reply(404, "0");
        },
        16, 60s);
    const std::string site = "http://127.0.0.1:" + std::to_string(server.port());
    theApp.m_strPanHomeUrl = CString(site + "/start");
    frame->SetSize(0, 0, 1000, 700);

    // Opened at once, before the frame's start-up step (which opens the
    // playlist) has run: the pane keeps the window.
    frame->OnPlayFromPan();
    frame->OnDelayedStartupTick();
    CPanHtmlView* view = frame->m_wndPlayFromPanPane->m_wndView;
    ASSERT_TRUE(testsupport::RunLoopUntil([&] { return view->m_wndBrowser->HasWebView() || !view->IsShownOnScreen(); },
                                          5s));
    if (!view->m_wndBrowser->HasWebView())
        GTEST_SKIP() << "no web engine on this machine";
    wxWindow* page = view->m_wndBrowser->GetWebView()->GetWindow();

    // The text of the start page is on the screen.
    EXPECT_TRUE(testsupport::RunLoopUntil([&] { return InkPixels(page, EInk::Black) > 800; }, 20s))
        << "the start page was " << (Requested(server, "GET /start") ? "served but not drawn" : "never requested");
    // The title comes in its own event, which may follow the drawing.
    EXPECT_TRUE(testsupport::RunLoopUntil([&] { return view->m_strTitle == "Start"; }, 10s)) << view->m_strTitle;
    // The address box says which page shows.
    wxComboBox* box = frame->m_wndPlayFromPanPane->m_wndAddress;
    EXPECT_TRUE(testsupport::RunLoopUntil([&] { return FromWx(box->GetValue()) == (site + "/start").c_str(); }, 10s))
        << FromWx(box->GetValue()).str();

    // A click on a page link shows that page, and its address.
    ClickPageAt(page, 60, 150);
    EXPECT_TRUE(testsupport::RunLoopUntil([&] { return InkPixels(page, EInk::Red) > 800; }, 20s))
        << "the second page was " << (Requested(server, "GET /second") ? "served but not drawn" : "never requested");
    EXPECT_TRUE(testsupport::RunLoopUntil([&] { return FromWx(box->GetValue()) == (site + "/second").c_str(); }, 10s))
        << FromWx(box->GetValue()).str();

    // Back shows the start page again; its media link goes to the downloader
    // and is not loaded.
    frame->m_wndPlayFromPanPane->OnCommand(kCmdPanBack);
    COnlinePage* web = view->m_wndBrowser->GetWebView();
    ASSERT_TRUE(
        testsupport::RunLoopUntil([&] { return !web->IsBusy() && InkPixels(page, EInk::Black) > 800; }, 20s));
    // The page just drawn again may not take clicks yet on a loaded machine:
    // a click that went unseen is given again (the hand-over is the same).
    const CString command = ComposeDlAndPlayCommand(CString(site + "/media/lesson.mp4"), theApp.m_strCacheDir);
    bool handedOver = false;
    for (int click = 0; click < 4 && !handedOver; ++click) {
        ClickPageAt(page, 60, 250);
        handedOver = testsupport::RunLoopUntil([&] { return theApp.m_strDlAndPlayCommand == command; }, 5s);
    }
    EXPECT_TRUE(handedOver);
    EXPECT_FALSE(Requested(server, "GET /media/lesson.mp4"));
}

// Shows 主页 with its buttons and moves the real pointer onto 边下边看; false
// when the button never showed.
bool PointAtPlayFromPan(CMainFrame* frame, wxUIActionSimulator& mouse)
{
    frame->SetSize(0, 0, 1280, 760);   // wide enough for the ribbon to show its buttons
    frame->OnDelayedStartupTick();
    frame->m_pRibbonBar->SetActiveCategory(0);   // 主页
    frame->Raise();
    CRibbonCommandBar* bar = frame->m_pRibbonBar->FindButtonBar(kCmdPlayFromPan, 0);
    if (bar == nullptr || !testsupport::RunLoopUntil([&] { return bar->IsShownOnScreen(); }, 5s))
        return false;
    const wxRect rect = bar->GetItemRect(kCmdPlayFromPan);
    const wxPoint at = bar->ClientToScreen(rect.GetPosition() + wxPoint(rect.width / 2, rect.height / 3));
    mouse.MouseMove(at);
    return testsupport::RunLoopUntil([&] { return wxGetMousePosition() == at; }, 2s);
}

// The first opening of the pane in a program of its own (run by the test
// below: the engine starts once per program): a real click on 边下边看, the
// start page drawn, and the window's hold meanwhile (with the waits for a
// core, and the idle window's hold beside it) written to the file
// kHoldFileVariable names.
TEST_F(CloudDiskBrowserTest, DISABLED_FirstOpeningInAFreshProgram)
{
    const char* holdFile = std::getenv(kHoldFileVariable);
    ASSERT_NE(holdFile, nullptr);
    CLoopbackServer server(
        [](const std::string& path) { return path == "/start" ? Page(kStartPage) : Reply(404, "0"); }, 8, 60s);
    theApp.m_strPanHomeUrl = CString("http://127.0.0.1:" + std::to_string(server.port()) + "/start");
    wxUIActionSimulator mouse;
    ASSERT_TRUE(PointAtPlayFromPan(frame, mouse));

    CPanHtmlView* view = frame->m_wndPlayFromPanPane->m_wndView;
    const auto drawn = [&] {
        return view->m_wndBrowser->HasWebView() &&
               InkPixels(view->m_wndBrowser->GetWebView()->GetWindow(), EInk::Black) > 800;
    };
    const testsupport::SStall stall =
        testsupport::MeasureStall([&] { mouse.MouseClick(); }, drawn, testsupport::kWebEngineDeadline);
    std::ofstream out(holdFile);
    if (!view->m_wndBrowser->HasWebView()) {
        out << "no-engine\n";
        return;
    }
    ASSERT_TRUE(stall.shown) << "the start page was "
                             << (Requested(server, "GET /start") ? "served but not drawn" : "never requested");
    out << stall.heldMs << " " << stall.workingMs << " " << stall.longestMs << " " << stall.waitedMs << " "
        << stall.spanMs << " " << stall.idleMs << " " << stall.shownMs << "\n";
}

// Runs one test of this program in a fresh program of its own, with
// `variable` set to `value`: its wait status, or -1 when it could not start
// or had not ended within the time (then it is killed). The program runs
// from `temp` (its folder, where it looks for the web view's library first)
// and keeps its temporary files there (a program that ends without its
// teardown leaves them).
int StatusOfAFreshProgramRunning(const char* test, const char* variable, const std::string& value,
                                 const testsupport::TempFolder& temp, std::chrono::seconds limit)
{
    const std::string program = temp.path() + "frame_tests";
    std::error_code failed;
    const fs::path self = fs::read_symlink("/proc/self/exe", failed);
    fs::create_hard_link(self, program, failed);
    if (failed)
        fs::copy_file(self, program, failed);
    if (failed)
        return -1;
    const pid_t child = fork();
    if (child == 0) {
        setenv(variable, value.c_str(), 1);
        setenv("TMPDIR", temp.path().c_str(), 1);
        const std::string filter = std::string("--gtest_filter=") + test;
        execl(program.c_str(), "frame_tests", "--gtest_also_run_disabled_tests", filter.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    if (child < 0)
        return -1;
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + testsupport::TimeAllowance(limit);
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(20ms);
    }
    return status;
}

// The window's hold at a first opening in a fresh program; empty when the
// run failed, skipped (with `noEngine` set) when the machine has no web
// engine.
std::optional<testsupport::SStall> FirstOpeningHoldInAFreshProgram(bool& noEngine)
{
    const testsupport::TempFolder folder;
    const std::string holdFile = folder.path() + "hold.txt";
    const int status = StatusOfAFreshProgramRunning("CloudDiskBrowserTest.DISABLED_FirstOpeningInAFreshProgram",
                                                    kHoldFileVariable, holdFile, folder, 90s);
    if (status == -1)
        return std::nullopt;
    std::ifstream in(holdFile);
    std::string first;
    if (!(in >> first) || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    testsupport::SStall stall;
    if (first == "no-engine") {
        noEngine = true;
        return stall;
    }
    stall.heldMs = std::stod(first);
    if (!(in >> stall.workingMs >> stall.longestMs >> stall.waitedMs >> stall.spanMs >> stall.idleMs >> stall.shownMs))
        return std::nullopt;
    stall.shown = true;
    return stall;
}

// The first opening starts the web engine, whose start takes most of a second:
// the window goes on answering meanwhile, from the click on 边下边看 to the
// start page drawn. The engine's start varies with the machine's load, so a
// few fresh programs are tried until one holds the window less than the
// bound; held in one piece, the start holds the window past the bound in
// every one of them. Beside a busy machine the window also waits for the
// engine's own processes and the X server, whose turns on a core this test
// cannot time: a try that cannot tell a stall from the load says so and does
// not count, and another is tried while the test's time allows.
TEST(CloudDiskBrowserFirstOpeningTest, TheWindowKeepsAnsweringWhileTheEngineStarts)
{
    const auto lastStart = std::chrono::steady_clock::now() + testsupport::TimeAllowance(kFirstOpeningTime);
    testing::AssertionResult held = testing::AssertionFailure();
    for (int run = 1, counted = 0; counted < kFirstOpeningRuns && !held; ++run) {
        bool noEngine = false;
        const std::optional<testsupport::SStall> stall = FirstOpeningHoldInAFreshProgram(noEngine);
        if (noEngine)
            GTEST_SKIP() << "no web engine on this machine";
        ASSERT_TRUE(stall.has_value()) << "the first opening failed in a fresh program";
        held = testsupport::HeldUnder(*stall, kFirstOpeningHold);
        std::printf("first opening of the pane, run %d: %s\n", run, held.message());
        if (testsupport::JudgeHold(*stall, kFirstOpeningHold) != testsupport::EHold::TooBusyToTell)
            ++counted;
        else if (std::chrono::steady_clock::now() > lastStart)
            break;
    }
    // The engine's start is the web library's own work: under AddressSanitizer
    // its allocations, each unwound whole, take seconds (the opening is still
    // made and checked there; its time is held in the other builds).
    if (testsupport::kToolkitTimesHeld) {
        EXPECT_TRUE(held);
    }
}

// What a window manager sends when the learner clicks the close button.
void SendDeleteWindow(wxWindow* window)
{
    GdkWindow* native = gtk_widget_get_window(window->GetHandle());
    Display* display = GDK_WINDOW_XDISPLAY(native);
    XEvent event {};
    event.xclient.type = ClientMessage;
    event.xclient.window = GDK_WINDOW_XID(native);
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, event.xclient.window, False, NoEventMask, &event);
    XFlush(display);
}

// Runs the program's event loop until the closing window is gone: drawing
// and timers come before the idle turn that deletes it.
void RunUntilGone(const wxWeakRef<CMainFrame>& closing)
{
    wxGUIEventLoop loop;
    wxTimer watch;
    watch.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (!closing)
            loop.Exit();
    });
    watch.Start(5);
    loop.Run();
}

// 边下边看 chosen, then the window closed the given time later, or (a
// negative time) just as the pane's view starts being made, in a program of
// its own (run by the test below: the engine loads once per program). The
// close is a message through the X server, as the window manager's, which
// whatever event loop runs then handles (the engine's own among them); then
// the program's event loop runs until the window is gone: drawing and
// timers come before the idle turn that deletes it.
TEST_F(CloudDiskBrowserTest, DISABLED_CloseWhileTheEngineLoads)
{
    const char* delay = std::getenv(kCloseDelayVariable);
    ASSERT_NE(delay, nullptr);
    const int delayMs = std::atoi(delay);
    // As in the program: a close while the libraries load ends the process.
    AllowEndingWhileOnlinePagesLoad();
    CLoopbackServer server([](const std::string&) { return Page(kStartPage); }, 8, 60s);
    theApp.m_strPanHomeUrl = CString("http://127.0.0.1:" + std::to_string(server.port()) + "/start");
    const wxWeakRef<CMainFrame> closing(frame);
    // Waiting first, this runs right before the pane's view is made.
    if (delayMs < 0)
        LoadOnlinePagesThen([closing] {
            if (closing)
                SendDeleteWindow(closing);
        });
    wxCommandEvent choose(wxEVT_MENU, kCmdPlayFromPan);
    choose.SetEventObject(frame);
    frame->ProcessWindowEvent(choose);
    if (delayMs >= 0) {
        testsupport::RunLoopFor(std::chrono::milliseconds(delayMs));
        SendDeleteWindow(frame);
    }
    frame = nullptr;
    RunUntilGone(closing);
}

// 边下边看 clicked while the library the pane loads holds the dynamic loader
// for 30 s (tests/loaderholder.cpp, which the test below puts where the
// program finds the web view's library), then the window closed, in a
// program of its own. Before the close, the settings file is removed and its
// path written to the file kLoaderHoldVariable names, after "closing".
TEST_F(CloudDiskBrowserTest, DISABLED_CloseWhileTheLoaderIsHeld)
{
    const char* holdFile = std::getenv(kLoaderHoldVariable);
    ASSERT_NE(holdFile, nullptr);
    AllowEndingWhileOnlinePagesLoad();
    wxUIActionSimulator mouse;
    ASSERT_TRUE(PointAtPlayFromPan(frame, mouse));
    mouse.MouseClick();
    ASSERT_TRUE(testsupport::RunLoopUntil(
        [&] { return testsupport::ReadBytes(holdFile).find("held") != std::string::npos; }, 30s));
    const std::string settings = ToFsPath(theApp.m_strUiDataPath);
    fs::remove(settings);
    std::ofstream(holdFile, std::ios::app) << "closing " << settings << "\n";
    const wxWeakRef<CMainFrame> closing(frame);
    SendDeleteWindow(frame);
    frame = nullptr;
    RunUntilGone(closing);
}

// How a fresh program that closed `delayMs` after 边下边看 ended: its wait
// status, or -1 when it had not ended within the time.
int StatusOfACloseWhileTheEngineLoads(int delayMs)
{
    const testsupport::TempFolder temp;
    return StatusOfAFreshProgramRunning("CloudDiskBrowserTest.DISABLED_CloseWhileTheEngineLoads", kCloseDelayVariable,
                                        std::to_string(delayMs), temp, 60s);
}

// A close is a close whatever is loading: closed at once after 边下边看, at
// moments from before the engine's libraries are in to after its first
// view is made, the program ends, and ends cleanly (no crash on the pane
// going away, no heap torn by exit handlers run beside the loader, no wait
// for ever). Fresh programs run side by side, which also loads the machine.
TEST(CloudDiskBrowserCloseTest, ClosingWhileTheEngineLoadsEndsTheProgramCleanly)
{
    constexpr int kAtTheViewsCreation = -1;
    constexpr int kDelaysMs[] = {kAtTheViewsCreation, kAtTheViewsCreation, 0, 50, 150, 300, 600, 900};
    std::vector<std::future<int>> runs;
    for (const int delayMs : kDelaysMs)
        runs.push_back(std::async(std::launch::async, StatusOfACloseWhileTheEngineLoads, delayMs));
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const int status = runs[i].get();
        EXPECT_TRUE(status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << "closed "
            << (kDelaysMs[i] == kAtTheViewsCreation ? std::string("as the view was made")
                                                    : std::to_string(kDelaysMs[i]) + " ms after 边下边看")
            << ": "
            << (status == -1          ? std::string("the program never ended")
                : WIFSIGNALED(status) ? "ended by signal " + std::to_string(WTERMSIG(status))
                                      : "exit status " + std::to_string(WEXITSTATUS(status)));
    }
}

// A close while the pane's libraries still load ends the program at once,
// with what the close saves saved: the teardown, which would wait for the
// dynamic loader the loading thread holds (seconds for the web engine's
// graphics libraries on a busy machine), is not waited for. The program
// ends while the loader is still held, so no time bound is needed.
TEST(CloudDiskBrowserCloseTest, AClosePastTheLoadersHoldEndsAtOnceWithTheSettingsSaved)
{
    const testsupport::TempFolder temp;
    fs::copy_file(QUENLOW_LOADER_HOLDER, temp.path() + kOnlinePageLibrary);
    const std::string holdFile = temp.path() + "hold.txt";
    const int status = StatusOfAFreshProgramRunning("CloudDiskBrowserTest.DISABLED_CloseWhileTheLoaderIsHeld",
                                                    kLoaderHoldVariable, holdFile, temp, 90s);
    ASSERT_NE(status, -1) << "the program never ended";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "wait status " << status;
    std::ifstream notes(holdFile);
    std::string note;
    std::string settings;
    std::vector<std::string> seen;
    while (notes >> note) {
        seen.push_back(note);
        if (note == "closing")
            notes >> settings;
    }
    ASSERT_FALSE(settings.empty()) << "the window was never closed; notes: " << testing::PrintToString(seen);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "released"), 0)
        << "the program ended only after the loader let go";
    EXPECT_TRUE(fs::exists(settings)) << "the close did not save the settings";
}

// With pages visited before, a click on the arrow of the address box opens
// the list of them, newest first (the toolkit opens no empty list, so it has
// to be filled before the click).
TEST_F(CloudDiskBrowserTest, AClickOnTheAddressArrowShowsTheVisitedPages)
{
    theApp.m_strPanHomeUrl = "about:blank";
    ASSERT_TRUE(theApp.PutRecord(theApp.m_strPanAddressTable, "http://127.0.0.1/pan/old.html", "Old", "", "", "", ""));
    ASSERT_TRUE(theApp.PutRecord(theApp.m_strPanAddressTable, "http://127.0.0.1/pan/home.html", "Pan Home", "", "", "",
                                 ""));
    frame->SetSize(0, 0, 1000, 700);
    frame->OnPlayFromPan();
    CPlayFromPanPane* pane = frame->m_wndPlayFromPanPane;
    wxComboBox* box = pane->m_wndAddress;
    ASSERT_TRUE(testsupport::RunLoopUntil([&] { return box->IsShownOnScreen(); }, 5s));
    testsupport::RunLoopFor(300ms);
    int dropDowns = 0;
    box->Bind(wxEVT_COMBOBOX_DROPDOWN, [&](wxCommandEvent& event) {
        ++dropDowns;
        event.Skip();
    });

    // The arrow is the box's right end.
    const wxRect rect = box->GetScreenRect();
    wxUIActionSimulator mouse;
    mouse.MouseMove(wxPoint(rect.GetRight() - 8, rect.y + rect.height / 2));
    testsupport::RunLoopFor(100ms);
    mouse.MouseClick();
    const auto listShown = [&] {
        gboolean shown = FALSE;
        g_object_get(G_OBJECT(box->GetHandle()), "popup-shown", &shown, nullptr);
        return shown != FALSE;
    };
    EXPECT_TRUE(testsupport::RunLoopUntil(listShown, 3s));
    EXPECT_GE(dropDowns, 1);
    ASSERT_EQ(box->GetCount(), 2u);
    EXPECT_EQ(FromWx(box->GetString(0)), "http://127.0.0.1/pan/home.html  (Pan Home)");
    EXPECT_EQ(FromWx(box->GetString(1)), "http://127.0.0.1/pan/old.html  (Old)");

    // Closed again without a choice.
    mouse.Char(WXK_ESCAPE);
    EXPECT_TRUE(testsupport::RunLoopUntil([&] { return !listShown(); }, 3s));
}

} // namespace
