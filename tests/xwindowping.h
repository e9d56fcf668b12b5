// Pings a top-level window through the X server, from a connection of its
// own on a thread of its own, as a window manager asks whether a window still
// answers (_NET_WM_PING): the toolkit answers on the interface thread, so the
// longest wait for an answer is the longest the desktop found the window
// unanswered. A new ping goes out once the last was answered and its period
// is over.
#pragma once

#include <atomic>
#include <chrono>
#include <thread>

class wxWindow;

namespace testsupport {

class XWindowPing {
public:
    XWindowPing(wxWindow& topLevel, std::chrono::milliseconds period);
    ~XWindowPing();
    XWindowPing(const XWindowPing&) = delete;
    XWindowPing& operator=(const XWindowPing&) = delete;
    // False when the window has no X window or the display cannot be opened.
    bool Start();
    // Ends the pings; a ping still unanswered counts as waited for until now.
    void Stop();
    // The longest wait for an answer, on the wall clock.
    double LongestMs() const { return m_longestUs.load() / 1000.0; }
    int Answers() const { return m_answers.load(); }

private:
    void Run(void* display, unsigned long window);

    unsigned long m_window = 0;
    std::chrono::milliseconds m_period;
    std::atomic<bool> m_stop{false};
    std::atomic<long long> m_longestUs{0};
    std::atomic<int> m_answers{0};
    std::thread m_thread;
};

} // namespace testsupport
