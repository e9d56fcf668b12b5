/*
 * Measures how long a top-level window leaves _NET_WM_PING messages unanswered, using a thread
 * with its own X connection. The constructor records the window's X id. Start opens the
 * connection, selects the root's substructure events and hands the connection to Run. Run sends a
 * numbered ping, polls for the matching reply on the root and keeps the longest wait in an atomic.
 * Stop raises a flag and joins the thread, and the destructor calls it.
 */
#include "tests/xwindowping.h"

#include <poll.h>

#include <algorithm>

#include <wx/window.h>

#include <gtk/gtk.h>
// After the toolkit's headers: X defines words they use.
#include <X11/Xlib.h>
#include <gdk/gdkx.h>

namespace testsupport {

namespace {

using Clock = std::chrono::steady_clock;

} // namespace

XWindowPing::XWindowPing(wxWindow& topLevel, std::chrono::milliseconds period) : m_period(period)
{
    GtkWidget* widget = topLevel.GetHandle();
    GdkWindow* window = widget != nullptr ? gtk_widget_get_window(widget) : nullptr;
    // For a window that is not realised or not on X11, m_window stays 0, and Start then returns
    // false.
    if (window != nullptr && GDK_IS_X11_WINDOW(window))
        m_window = GDK_WINDOW_XID(window);
}

XWindowPing::~XWindowPing() { Stop(); }

bool XWindowPing::Start()
{
    // The joinable check stops a second Start from launching another thread.
    if (m_window == 0 || m_thread.joinable())
        return false;
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return false;
    // The answer goes to the root window, to those who watch its sub-windows.
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    // XSync puts the event selection into effect before the first ping goes out, so an early
    // answer is not missed.
    XSync(display, False);
    // The thread takes over the connection and closes it when Run ends.
    m_thread = std::thread([this, display] { Run(display, m_window); });
    return true;
}

void XWindowPing::Stop()
{
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
}

void XWindowPing::Run(void* opaque, unsigned long window)
{
    Display* display = static_cast<Display*>(opaque);
    const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    const Atom ping = XInternAtom(display, "_NET_WM_PING", False);
    const Window root = DefaultRootWindow(display);
    long serial = 0;
    const auto note = [this](Clock::duration waited) {
        const long long us = std::chrono::duration_cast<std::chrono::microseconds>(waited).count();
        long long longest = m_longestUs.load();
        // On failure, compare_exchange_weak reloads `longest`. The loop ends once the stored value
        // is at least `us`.
        while (us > longest && !m_longestUs.compare_exchange_weak(longest, us)) {
        }
    };
    while (!m_stop) {
        XEvent event {};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = protocols;
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(ping);
        event.xclient.data.l[1] = ++serial;   // the answer carries it back
        event.xclient.data.l[2] = static_cast<long>(window);
        const Clock::time_point sent = Clock::now();
        // With NoEventMask and no propagation, the message goes to the client that created the
        // window.
        XSendEvent(display, window, False, NoEventMask, &event);
        XFlush(display);
        bool answered = false;
        while (!m_stop && !answered) {
            while (XPending(display) > 0) {
                XEvent reply;
                XNextEvent(display, &reply);
                if (reply.type == ClientMessage && reply.xclient.window == root &&
                    reply.xclient.data.l[0] == static_cast<long>(ping) && reply.xclient.data.l[1] == serial)
                    answered = true;
            }
            // The wait is noted on every round, so a stalled window raises the maximum while it is
            // still unanswered.
            note(Clock::now() - sent);
            if (answered)
                break;
            pollfd wait {ConnectionNumber(display), POLLIN, 0};
            // Waiting at most 5 ms for data on the connection keeps the thread from spinning while
            // Stop is still noticed quickly.
            poll(&wait, 1, 5);
        }
        if (answered)
            ++m_answers;
        // The period is counted from the send. With a period of 100 ms and an answer after 30 ms,
        // the next ping follows 70 ms later, and a slower answer sends the next one at once.
        const Clock::time_point next = sent + m_period;
        while (!m_stop && Clock::now() < next)
            std::this_thread::sleep_for(std::min<Clock::duration>(next - Clock::now(), std::chrono::milliseconds(5)));
    }
    XCloseDisplay(display);
}

} // namespace testsupport
