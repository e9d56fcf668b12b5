/*
 * Keeps the toolkit's events moving while a test waits, and reads from the X server whether
 * windows are shown, focused, framed or painted. DrainEvents empties the queues a few times over,
 * and PumpUntil repeats it with short sleeps until a condition holds or the stretched deadline
 * passes. RunLoopUntil and RunLoopFor instead run a temporary GUI event loop, which also handles
 * native events and timers. The window queries go from a wx window to its GDK window and from
 * there to X. WindowManagerSession reads the root window's _NET_SUPPORTING_WM_CHECK property and
 * starts openbox only when that finds no window manager.
 */
#include "tests/windowsupport.h"

#include <thread>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/image.h>
#include <wx/toplevel.h>
#include <wx/treectrl.h>
#include <wx/window.h>

#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <gtest/gtest.h>

namespace testsupport {

void DrainEvents()
{
    // Several rounds are needed because handling one event can queue more, such as a CallAfter
    // from a handler or a window deleted at idle time, and a single pass would leave those behind.
    for (int i = 0; i < 5; ++i) {
        while (wxTheApp->Pending())
            wxTheApp->Dispatch();
        wxTheApp->ProcessPendingEvents();
        wxTheApp->ProcessIdle();
    }
}

bool PumpUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout)
{
    // The deadline is fixed once, so the time the condition and the draining take counts against
    // it as well.
    const auto end = std::chrono::steady_clock::now() + TimeAllowance(timeout);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        DrainEvents();
        // The short sleep keeps the loop from spinning at full speed when nothing is queued.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

namespace {

bool RunLoopUntilTime(const std::function<bool()>& condition, std::chrono::steady_clock::time_point end)
{
    // The tests run outside any main loop, since main only calls wxEntryStart, so a loop is made
    // and activated here to give YieldFor a running loop.
    wxGUIEventLoop loop;
    wxEventLoopActivator active(&loop);
    for (;;) {
        // With every category, this also handles the queued and idle events.
        loop.YieldFor(wxEVT_CATEGORY_ALL);
        if (condition())
            return true;
        // The condition is checked before the deadline, so one that already holds returns true
        // even with a zero timeout.
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

} // namespace

bool RunLoopUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout)
{
    return RunLoopUntilTime(condition, std::chrono::steady_clock::now() + TimeAllowance(timeout));
}

void RunLoopFor(std::chrono::milliseconds duration)
{
    // The condition never holds, so this always runs until the deadline, which is not stretched.
    RunLoopUntilTime([] { return false; }, std::chrono::steady_clock::now() + duration);
}

bool FocusWindow(wxWindow& window)
{
    wxWindow* top = wxGetTopLevelParent(&window);
    top->Show();
    top->Raise();
    const auto mapped = [top] {
        GdkWindow* native = gtk_widget_get_window(top->GetHandle());
        return native != nullptr && gdk_window_is_viewable(native);
    };
    // Focusing only works on a mapped window, so this first waits until the top-level window is
    // viewable.
    if (!RunLoopUntil(mapped, std::chrono::seconds(10)))
        return false;
    gdk_window_focus(gtk_widget_get_window(top->GetHandle()), GDK_CURRENT_TIME);
    const auto focusWithin = [&window] {
        for (const wxWindow* focus = wxWindow::FindFocus(); focus != nullptr; focus = focus->GetParent())
            if (focus == &window)
                return true;
        return false;
    };
    // SetFocus is repeated on each round because the focus may arrive late or be taken away. The
    // parent walk counts a child of `window` as holding the focus.
    return RunLoopUntil(
        [&] {
            if (!focusWithin())
                window.SetFocus();
            return focusWithin();
        },
        std::chrono::seconds(10));
}

int ShownPopupWindows()
{
    int shown = 0;
    // Only the list is freed afterwards; the windows in it are not released.
    GList* windows = gtk_window_list_toplevels();
    for (GList* item = windows; item != nullptr; item = item->next) {
        GtkWindow* window = GTK_WINDOW(item->data);
        if (gtk_widget_get_visible(GTK_WIDGET(window)) && gtk_window_get_window_type(window) == GTK_WINDOW_POPUP) {
            GtkWidget* child = gtk_bin_get_child(GTK_BIN(window));
            GtkWidget* owner = gtk_window_get_attached_to(window);
            // Only pop-ups that hold a menu shell or are attached to a combo box are counted;
            // other pop-up windows are left out.
            if ((child && GTK_IS_MENU_SHELL(child)) || (owner && GTK_IS_COMBO_BOX(owner)))
                ++shown;
        }
    }
    g_list_free(windows);
    return shown;
}

bool PressTreeItem(wxTreeCtrl& tree, const wxTreeItemId& item, bool ctrl, bool shift)
{
    wxRect rect;
    // The true flag asks for the rectangle of the item's text alone. The press lands at its
    // centre: a rectangle with x 20 and width 60 gives x 50.
    if (!tree.GetBoundingRect(item, rect, true))
        return false;
    wxMouseEvent press(wxEVT_LEFT_DOWN);
    press.SetPosition(wxPoint(rect.x + rect.width / 2, rect.y + rect.height / 2));
    press.SetControlDown(ctrl);
    press.SetShiftDown(shift);
    press.SetEventObject(&tree);
    // The event goes straight to the tree's handlers, so the real pointer never moves.
    tree.ProcessWindowEvent(press);
    return true;
}

wxImage GrabFromScreen(wxWindow& window)
{
    GdkWindow* native = gtk_widget_get_window(window.GetHandle());
    // XGetImage needs an X window, so any other backend gets an empty image.
    if (native == nullptr || !GDK_IS_X11_WINDOW(native))
        return wxImage();
    Display* display = GDK_WINDOW_XDISPLAY(native);
    const wxPoint origin = window.ClientToScreen(wxPoint(0, 0));
    const wxSize size = window.GetClientSize();
    if (size.x <= 0 || size.y <= 0)
        return wxImage();
    // The pixels come from the root window at the client area's screen position, so they show what
    // is really on screen, overlapping windows included.
    XImage* grabbed = XGetImage(display, DefaultRootWindow(display), origin.x, origin.y, static_cast<unsigned>(size.x),
                                static_cast<unsigned>(size.y), AllPlanes, ZPixmap);
    if (grabbed == nullptr)
        return wxImage();
    wxImage image(size.x, size.y);
    for (int y = 0; y < size.y; ++y) {
        for (int x = 0; x < size.x; ++x) {
            const unsigned long pixel = XGetPixel(grabbed, x, y);
            // Red, green and blue are read from bits 16 to 23, 8 to 15 and 0 to 7 of each pixel.
            // For example, 0x336699 gives 0x33, 0x66 and 0x99.
            image.SetRGB(x, y, static_cast<unsigned char>((pixel >> 16) & 0xFF),
                         static_cast<unsigned char>((pixel >> 8) & 0xFF), static_cast<unsigned char>(pixel & 0xFF));
        }
    }
    XDestroyImage(grabbed);
    return image;
}

bool IsOnScreen(wxWindow& window)
{
    // The drawing window is preferred when the widget has one; otherwise the widget's own window
    // is used.
    GdkWindow* native = window.GTKGetDrawingWindow();
    if (native == nullptr)
        native = gtk_widget_get_window(window.GetHandle());
    return native != nullptr && gdk_window_is_viewable(native);
}

namespace {

Display* TestDisplay() { return gdk_x11_display_get_xdisplay(gdk_display_get_default()); }

} // namespace

bool IsFramedByWindowManager(wxWindow& topLevel)
{
    GdkWindow* native = gtk_widget_get_window(topLevel.GetHandle());
    if (native == nullptr || !gdk_window_is_viewable(native))
        return false;
    Window root = None;
    Window parent = None;
    Window* children = nullptr;
    unsigned int count = 0;
    // A window manager moves a top-level window into a frame of its own, so a parent other than
    // the root means the window is framed.
    if (!XQueryTree(TestDisplay(), GDK_WINDOW_XID(native), &root, &parent, &children, &count))
        return false;
    if (children != nullptr)
        XFree(children);
    return parent != root;
}

namespace {


// A window manager announces itself by a live window named in the root
// window's _NET_SUPPORTING_WM_CHECK.
bool WindowManagerRuns()
{
    Display* display = TestDisplay();
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    // Only one 32-bit value of type WINDOW is read. Any other format or count leaves `supporting`
    // as None.
    const int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                                          &format, &count, &after, &data);
    Window supporting = None;
    if (status == Success && data != nullptr && count == 1 && format == 32)
        supporting = *reinterpret_cast<Window*>(data);
    if (data != nullptr)
        XFree(data);
    if (supporting == None)
        return false;
    // The property can name a window that no longer exists. The error trap turns the X error for
    // that into a plain zero result.
    gdk_x11_display_error_trap_push(gdk_display_get_default());
    XWindowAttributes attributes;
    const bool alive = XGetWindowAttributes(display, supporting, &attributes) != 0;
    gdk_x11_display_error_trap_pop_ignored(gdk_display_get_default());
    return alive;
}

} // namespace

WindowManagerSession::WindowManagerSession()
{
    // An existing window manager is left alone. m_pid stays -1, so the destructor ends nothing.
    if (WindowManagerRuns()) {
        m_running = true;
        return;
    }
    pid_t pid = -1;
    char name[] = "openbox";
    char noSession[] = "--sm-disable";
    char* arguments[] = {name, noSession, nullptr};
    // posix_spawnp searches PATH, and passing environ hands DISPLAY on to openbox.
    if (posix_spawnp(&pid, name, nullptr, nullptr, arguments, environ) != 0) {
        ADD_FAILURE() << "openbox cannot be started (scripts/setup installs it)";
        return;
    }
    m_pid = pid;
    // Running the loop keeps the toolkit answering while openbox takes over the display's windows.
    m_running = RunLoopUntil(WindowManagerRuns, std::chrono::seconds(10));
    if (!m_running)
        ADD_FAILURE() << "openbox did not take over the display within 10 s";
}

WindowManagerSession::~WindowManagerSession()
{
    if (m_pid <= 0)
        return;
    kill(m_pid, SIGTERM);
    int status = 0;
    // waitpid reaps the child after SIGTERM, so no zombie process is left behind.
    waitpid(m_pid, &status, 0);
    // The windows it let go of come back to the toolkit.
    DrainEvents();
}

} // namespace testsupport
