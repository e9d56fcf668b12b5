// Helpers of the window tests: handling the toolkit's events while a test
// waits, the keyboard focus, the picture on the X server, presses on a tree.
// Nothing of the program's own windows: tests/framesupport.h has the main
// frame and the lesson view; tests/windowhold.h times the window's stalls.
#pragma once

#include <chrono>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "platform/cstring.h"

class wxImage;
class wxTreeCtrl;
class wxTreeItemId;
class wxWindow;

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

// The window's client area as the X server shows it (what a learner sees,
// overlapping windows included); an empty image when it cannot be read.
wxImage GrabFromScreen(wxWindow& window);

// Presses the left button on `item` of a tree that shows it, through the
// tree's own handlers, with Ctrl and Shift as given. False when the item has
// no place on screen (scrolled away or in a closed folder).
bool PressTreeItem(wxTreeCtrl& tree, const wxTreeItemId& item, bool ctrl, bool shift);

// The menus and dropped-down lists the toolkit shows in windows of their own.
int ShownPopupWindows();

// Whether the X server shows the window (its native window is viewable).
bool IsOnScreen(wxWindow& window);
// Whether a window manager has put the top-level window in a frame of its
// own (it moves the window there, so screen positions read before are stale).
bool IsFramedByWindowManager(wxWindow& topLevel);

// A window manager on the test's display while the object lives, as every
// learner's desktop has one: it maps a new window a moment after the
// program shows it, places it and may keep the keyboard focus elsewhere.
// When none runs, openbox is started (and ended, by its id, at the end);
// Running() is false, with a test failure, when it never takes over within
// 10 s. Tests that use it run one at a time (their names end in
// "UnderAWindowManager", which the build lists with the serial tests).
class WindowManagerSession {
public:
    WindowManagerSession();
    ~WindowManagerSession();
    WindowManagerSession(const WindowManagerSession&) = delete;
    WindowManagerSession& operator=(const WindowManagerSession&) = delete;
    bool Running() const { return m_running; }

private:
    int m_pid = -1;
    bool m_running = false;
};

} // namespace testsupport
