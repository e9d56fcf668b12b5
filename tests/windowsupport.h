// Helpers of the window tests: handling the toolkit's events while a test
// waits, a main frame over a test program folder, and closing the windows the
// application object keeps.
#pragma once

#include <chrono>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "platform/cstring.h"

class CMainFrame;
class CQuenlowView;
class CVlcPlayer;
enum class ELessonLoadResult;
class wxImage;
class wxTreeCtrl;
class wxTreeItemId;
class wxWindow;

#include "core/quenlowdoc.h"
#include "tests/testsupport.h"

namespace testsupport {

// Starts GTK on the display, trying for up to 5 s: under the load of many
// test programs starting at once the first try has been seen to fail, and the
// toolkit tries only once. False when it never starts.
bool StartGtk();

// Handles the events already queued (also those queued from other threads and
// by CallAfter), the idle handlers and the windows waiting to be deleted, a
// few rounds over. Timers and other native events are not run.
void DrainEvents();

// Drains events (as above) until the condition holds (true) or the time is up
// (false). Timers do not fire: a test of a frame drives them by hand. The
// time is a bound on this machine's work: a sanitizer build stretches it
// (TimeAllowance), as its code runs several times slower.
bool PumpUntil(const std::function<bool()>& condition,
               std::chrono::milliseconds timeout = std::chrono::seconds(10));

// Runs the toolkit's event loop, native events and timers included, until
// the condition holds (true) or the time is up (false, the time stretched as
// PumpUntil's); for windows that must be mapped, resized or painted, and for
// media playing in real time.
bool RunLoopUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout);
// How long a wait on the web engine may take: its first page starts the
// engine's own processes, which takes seconds on a loaded machine.
constexpr std::chrono::seconds kWebEngineDeadline{30};
// Runs the toolkit's event loop for the given time (not stretched).
void RunLoopFor(std::chrono::milliseconds duration);

// Gives the keyboard focus to `window`: its top-level window is shown and
// made the X server's focus window (no window manager does it under Xvfb),
// then the window takes the focus. True once the toolkit reports the focus in
// `window` or a window inside it; false when it never arrives within 10 s
// (stretched as PumpUntil's).
bool FocusWindow(wxWindow& window);

// How long the interface thread did not answer during an action: the window
// is pinged every kStallPing while the action's call runs and then until its
// result shows.
constexpr std::chrono::milliseconds kStallPing{50};
struct SStall {
    double longestMs = 0;   // the action's call, or the longest gap between pings less the period
    double callMs = 0;      // the action's call alone
    double shownMs = 0;     // from the call to the result
    bool shown = false;     // false: `shown` never held within the time
};
SStall MeasureStall(const std::function<void()>& action, const std::function<bool()>& shown,
                    std::chrono::milliseconds timeout);

// Loads theApp.m_strScriptPath into the lesson view and handles events until
// its text is complete and marked; the loader's result (a test failure when
// it takes over 30 s).
ELessonLoadResult LoadLessonIntoView(CQuenlowView& view);
// Handles events until the lesson view has no text or marks left to put in.
bool WaitForLessonText(CQuenlowView& view);

// The window's client area as the X server shows it (what a learner sees,
// overlapping windows included); an empty image when it cannot be read.
wxImage GrabFromScreen(wxWindow& window);

// Presses the left button on `item` of a tree that shows it, through the
// tree's own handlers, with Ctrl and Shift as given. False when the item has
// no place on screen (scrolled away or in a closed folder).
bool PressTreeItem(wxTreeCtrl& tree, const wxTreeItemId& item, bool ctrl, bool shift);

// A main frame over the program folder, created and shown, with an empty
// document; null (and a test failure) when it cannot be created.
CMainFrame* ShowTestFrame(const CString& programFolder, CQuenlowDoc& document);

// The program's own exit tear-down (DestroyAppWindows: every parentless
// window, the application's pointers cleared) between two drains of the
// pending events, so the windows are really gone when it returns.
void DestroyApplicationWindows();

// Opens a short clip, made in the folder `folderFs`, in the frame's main
// player: play then has something the engine can play (play of an empty
// player ends stopped with a message).
bool OpenClipInMainPlayer(CMainFrame& frame, const std::string& folderFs);

// A shown main frame over a temporary program folder whose media engine has
// dummy outputs and reads no subtitle file by itself. The folder is current
// while the test runs (the engine reads its configuration relative to it).
// The frame's downloader counts as running: nothing is started, and what it
// is sent stays in the queue. Tear-down closes every window of the program.
class PlayingFrameTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    CVlcPlayer& Player();

    TempProgramFolder program;
    CQuenlowDoc document;
    CMainFrame* frame = nullptr;

private:
    std::string m_previousFolder;
};

} // namespace testsupport
