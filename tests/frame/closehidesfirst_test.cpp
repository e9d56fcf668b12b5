// The main window's close: the window leaves the screen before the close
// work (stopping the players, saving, ending the workers), which on a busy
// machine took a second or more with the window still in sight.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include <X11/Xlib.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <wx/weakref.h>

#include "core/quenlowdoc.h"
#include "frame/mainfrm.h"
#include "tests/framesupport.h"
#include "tests/testsupport.h"
#include "tests/windowsupport.h"

namespace {

using namespace std::chrono_literals;

// Whether the X server shows window `xid` during the next 2 s (false once
// it does not), read on a connection of its own.
bool StaysViewable(const std::string& displayName, Window xid)
{
    Display* display = XOpenDisplay(displayName.c_str());
    if (display == nullptr)
        return true;
    bool viewable = true;
    const auto until = std::chrono::steady_clock::now() + 2s;
    while (viewable && std::chrono::steady_clock::now() < until) {
        XWindowAttributes attributes {};
        viewable = XGetWindowAttributes(display, xid, &attributes) && attributes.map_state == IsViewable;
        if (viewable)
            std::this_thread::sleep_for(10ms);
    }
    XCloseDisplay(display);
    return viewable;
}

} // namespace

// A job on the frame's worker holds the close where it ends the workers and
// reads, meanwhile, whether the X server still shows the window.
TEST(MainFrameCloseTest, TheWindowLeavesTheScreenBeforeTheCloseWork)
{
    testsupport::TempProgramFolder program;
    CQuenlowDoc document;
    wxWeakRef<CMainFrame> frame = testsupport::ShowTestFrame(program.ansi(), document);
    ASSERT_TRUE(frame);
    ASSERT_TRUE(testsupport::RunLoopUntil([&] { return testsupport::IsOnScreen(*frame); }, 10s));
    const Window xid = GDK_WINDOW_XID(gtk_widget_get_window(frame->GetHandle()));
    const std::string displayName = gdk_display_get_name(gdk_display_get_default());

    std::atomic<int> shownDuringClose {-1};
    frame->m_worker.Post([&, xid, displayName](const std::atomic<bool>& stopping) -> CFrameWorker::Completion {
        const auto until = std::chrono::steady_clock::now() + 60s;
        while (!stopping && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(5ms);
        shownDuringClose = StaysViewable(displayName, xid) ? 1 : 0;
        return {};
    });
    frame->Close(true);
    EXPECT_EQ(shownDuringClose, 0) << "the window was on the screen while the close ended its work";
    testsupport::DrainEvents();
    if (frame)
        frame->Destroy();
    testsupport::DestroyApplicationWindows();
}
