/*
 * Reads the kernel's per-thread scheduling figures and turns them into a stopwatch that takes the
 * time a thread stood waiting for a core off its wall time. Restart records both starting points;
 * the reading methods later subtract them from fresh readings.
 */
#include "tests/heldtime.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace testsupport {

namespace {

SThreadTimes ReadThreadTimes(const char* path)
{
    // "<ns on a core> <ns waiting for one> <time slices>"
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {};
    // One byte is held back so the text read can be ended with a terminator.
    char text[96];
    const ssize_t got = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    if (got <= 0)
        return {};
    text[got] = '\0';
    unsigned long long running = 0;
    unsigned long long waiting = 0;
    // Fewer than two numbers, as on an unexpected format, gives zeros, so held time falls back to
    // wall time.
    if (std::sscanf(text, "%llu %llu", &running, &waiting) != 2)
        return {};
    return {std::chrono::nanoseconds(static_cast<long long>(running)),
            std::chrono::nanoseconds(static_cast<long long>(waiting))};
}

} // namespace

SThreadTimes ThreadTimes() { return ReadThreadTimes("/proc/thread-self/schedstat"); }

SThreadTimes ThreadTimes(int threadId)
{
    char path[64];
    std::snprintf(path, sizeof path, "/proc/self/task/%d/schedstat", threadId);
    return ReadThreadTimes(path);
}

void HeldClock::Restart()
{
    m_atStart = ThreadTimes();
    m_start = std::chrono::steady_clock::now();
}

double HeldClock::WallMs() const
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - m_start).count();
}

double HeldClock::HeldMs() const
{
    const double wall = WallMs();
    const double waited = std::chrono::duration<double, std::milli>(ThreadTimes().waiting - m_atStart.waiting).count();
    // The clocks are read apart, so waiting may exceed wall time: wall 10 ms, waited 10.2 ms gives
    // 0, never negative.
    return wall > waited ? wall - waited : 0;
}

double HeldClock::WorkingMs() const
{
    return std::chrono::duration<double, std::milli>(ThreadTimes().running - m_atStart.running).count();
}

double HeldMs(const std::function<void()>& call)
{
    const HeldClock clock;
    call();
    return clock.HeldMs();
}

} // namespace testsupport
