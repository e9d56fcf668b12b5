// The time a call holds its thread, told apart from the machine's load: the
// wall time less the time the thread stood ready to run while the kernel gave
// its core to other work. On a quiet machine the two are the same; beside a
// busy one only the wall time grows. A call that works, sleeps or waits for a
// lock, a disk or another thread holds its thread all that time either way.
#pragma once

#include <chrono>
#include <functional>

namespace testsupport {

// How long the calling thread has run on a core, and stood ready to run
// waiting for one, since it started (the kernel's figures,
// /proc/thread-self/schedstat). Zero where the kernel does not keep them:
// then held time is wall time.
struct SThreadTimes {
    std::chrono::nanoseconds running{};
    std::chrono::nanoseconds waiting{};
};
SThreadTimes ThreadTimes();
// The same figures of another thread of this process, by its kernel id.
SThreadTimes ThreadTimes(int threadId);

// A stopwatch on the calling thread that reads both clocks.
class HeldClock {
public:
    HeldClock() { Restart(); }
    void Restart();
    // Milliseconds since the start: on the wall clock, and less the time the
    // thread waited for a core meanwhile.
    double WallMs() const;
    double HeldMs() const;
    // Of the held time, how long the thread ran on a core (the rest it was
    // blocked: asleep, or waiting for a lock, the disk, another thread).
    double WorkingMs() const;

private:
    std::chrono::steady_clock::time_point m_start;
    SThreadTimes m_atStart;
};

// How long `call` held the calling thread, in milliseconds.
double HeldMs(const std::function<void()>& call);

} // namespace testsupport
