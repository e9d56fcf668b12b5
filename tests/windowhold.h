// How long the interface thread leaves the window unanswered during a step,
// and the verdict on it that holds on a quiet machine and beside a busy one.
// A timer pings the window; a gap between two pings beyond the period is time
// the thread did not answer. Of each gap, the time the thread stood ready to
// run while other programs had the cores is the machine's, not the step's
// (tests/heldtime.h); what the loaded machine adds beyond that shows on the
// idle window, pinged the same way just before and after the step.
#pragma once

#include <chrono>
#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace testsupport {

// The longest a learner's step may leave the window unanswered. The
// figures programs (bench/stalls_figures.cpp) report the wall-clock stalls
// against it.
constexpr std::chrono::milliseconds kWindowHoldBound{100};

// What a pinged stretch of time showed. The hold is the longest gap less the
// period (or the step's call, outside the loop); `heldMs` leaves out of each
// gap the time the thread waited for a core.
struct SStall {
    double longestMs = 0;   // on the wall clock: the call, or the longest gap less the period
    double heldMs = 0;      // the same, less the waits for a core
    double workingMs = 0;   // of that hold, the time the thread ran on a core (the rest it was blocked)
    double waitedMs = 0;    // all the thread's waits for a core meanwhile
    double spanMs = 0;      // the time pinged
    double idleMs = 0;      // the idle window's hold just before and after (as heldMs)
    double callMs = 0;      // the step's call alone, on the wall clock
    double shownMs = 0;     // from the call to the result
    bool shown = false;     // false: the result never showed within the time
};

// Pings the window every `period` while running, on the interface thread.
class WindowPing {
public:
    explicit WindowPing(std::chrono::milliseconds period);
    ~WindowPing();
    WindowPing(const WindowPing&) = delete;
    WindowPing& operator=(const WindowPing&) = delete;
    void Start();
    void Stop();
    // Counts the time since the last ping as a gap, as a ping would: for a
    // call made outside the event loop.
    void Ping();
    // The longest gap less the period, less the waits too, and the waits.
    SStall Hold() const;

private:
    struct SState;
    std::unique_ptr<SState> m_state;
};

// The idle window's hold over `span`, pinged every `period` (as heldMs).
double IdleHoldMs(std::chrono::milliseconds period, std::chrono::milliseconds span = std::chrono::milliseconds(300));

// A step measured: the window is pinged every kStallPing while the action's
// call runs, until its result shows and for kStallSettle after that, since
// the toolkit's own work on what the action did (a text control wrapping and
// measuring its lines, a tree measuring its items) runs at idle times once
// the result is in; the idle window is pinged as long just before and after.
constexpr std::chrono::milliseconds kStallPing{50};
constexpr std::chrono::milliseconds kStallSettle{1500};
SStall MeasureStall(const std::function<void()>& action, const std::function<bool()>& shown,
                    std::chrono::milliseconds timeout);

// The verdict on a step's hold (heldMs) against `bound`, stretched as
// TimeAllowance: under it, with the idle window's own hold beside the step
// added, up to half the bound (a loaded machine's noise, never a stall's
// length); over it; or over it on a machine too busy to tell a stall from
// its load, where the thread waited for a core a tenth of the time or more.
// The idle window's hold counts as the step's too: past that credit it is
// work of the step, or of the one before, not noise. A hold past one and a
// half times the bound, whether the thread works, sleeps or waits for a
// lock, the disk or another thread meanwhile, is never under, quiet machine
// or busy.
enum class EHold { Under, Over, TooBusyToTell };
constexpr double kIdleCredit = 0.5;
constexpr double kBusyShare = 0.1;
EHold JudgeHold(const SStall& stall, std::chrono::milliseconds bound = kWindowHoldBound);

// The verdict as a test's check, with the figures; a machine too busy to
// tell fails too, saying so, and the media runner (scripts/runtests) tries
// the test again.
testing::AssertionResult HeldUnder(const SStall& stall, std::chrono::milliseconds bound = kWindowHoldBound);

// MeasureStall that tries again when it cannot tell: a step over `bound` on
// a machine too busy to tell is said so, `undo` puts back what the step did,
// and the step is measured again, up to `tries` measures in all. Gives the
// last measure; a step over the bound on a machine that was not busy is
// measured once.
SStall MeasureStallTrying(const std::function<void()>& action, const std::function<bool()>& shown,
                          std::chrono::milliseconds timeout, const std::function<void()>& undo,
                          std::chrono::milliseconds bound = kWindowHoldBound, int tries = 3);

} // namespace testsupport
