/*
 * Measures how long the interface thread leaves the window unanswered. A wxTimer calls Ping every
 * period, and each ping records the wall-clock gap since the last one and that gap less the
 * thread's waits for a core, keeping the largest of each. Hold turns those maxima into an SStall
 * by taking one period off. MeasureStall runs an action between pings, adds the call itself and
 * the idle window's hold before and after, and JudgeHold, HeldUnder and MeasureStallTrying judge,
 * report and repeat that measure. Start must run before the first ping, since the gaps are
 * measured from the baselines it sets.
 */
#include "tests/windowhold.h"

#include <algorithm>
#include <cstdio>

#include <wx/timer.h>

#include "tests/heldtime.h"
#include "tests/testsupport.h"
#include "tests/windowsupport.h"

namespace testsupport {

namespace {

using Clock = std::chrono::steady_clock;

// Fractional milliseconds, so gaps shorter than a millisecond are not truncated to zero.
double Ms(std::chrono::nanoseconds d) { return std::chrono::duration<double, std::milli>(d).count(); }

} // namespace

// Shared by the timer's handler and Hold: the baselines from Start, the previous ping's clock and
// thread times, and the running maxima.
struct WindowPing::SState {
    explicit SState(std::chrono::milliseconds every) : period(every) {}
    std::chrono::milliseconds period;
    wxTimer timer;
    Clock::time_point start;
    Clock::time_point last;
    SThreadTimes lastTimes;
    SThreadTimes firstTimes;
    double longestGapMs = 0;
    double longestHeldMs = 0;
    // Belongs to the gap that set longestHeldMs, not to the longest wall-clock gap.
    double longestHeldWorkingMs = 0;
};

WindowPing::WindowPing(std::chrono::milliseconds period) : m_state(std::make_unique<SState>(period))
{
    // Captures this, so the destructor stops the timer before the state goes.
    m_state->timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Ping(); });
}

WindowPing::~WindowPing() { m_state->timer.Stop(); }

void WindowPing::Start()
{
    m_state->start = m_state->last = Clock::now();
    // The waits and running times of later pings are counted from these times.
    m_state->lastTimes = m_state->firstTimes = ThreadTimes();
    m_state->timer.Start(static_cast<int>(m_state->period.count()));
}

void WindowPing::Stop() { m_state->timer.Stop(); }

void WindowPing::Ping()
{
    SState& s = *m_state;
    const Clock::time_point now = Clock::now();
    const SThreadTimes times = ThreadTimes();
    const double gap = Ms(now - s.last);
    // The waits for a core are the machine's, not the step's; for example a 180 ms gap with 60 ms
    // of waiting is held 120 ms.
    const double held = gap - Ms(times.waiting - s.lastTimes.waiting);
    s.longestGapMs = std::max(s.longestGapMs, gap);
    // The working time is taken only with a new longest hold, so both figures describe the same
    // gap.
    if (held > s.longestHeldMs) {
        s.longestHeldMs = held;
        s.longestHeldWorkingMs = Ms(times.running - s.lastTimes.running);
    }
    s.last = now;
    s.lastTimes = times;
}

SStall WindowPing::Hold() const
{
    const SState& s = *m_state;
    SStall hold;
    const double period = Ms(s.period);
    // Each gap includes one period of the timer's own wait: a 230 ms longest gap at a 50 ms period
    // is 180 ms. Clamped at zero when no gap was longer than the period.
    hold.longestMs = std::max(0.0, s.longestGapMs - period);
    hold.heldMs = std::max(0.0, s.longestHeldMs - period);
    hold.workingMs = std::min(hold.heldMs, s.longestHeldWorkingMs);
    // Waits and span cover the whole stretch from Start to the last ping, not only the longest
    // gap.
    hold.waitedMs = Ms(s.lastTimes.waiting - s.firstTimes.waiting);
    hold.spanMs = Ms(s.last - s.start);
    return hold;
}

double IdleHoldMs(std::chrono::milliseconds period, std::chrono::milliseconds span)
{
    WindowPing ping(period);
    ping.Start();
    RunLoopFor(span);
    ping.Stop();
    return ping.Hold().heldMs;
}

SStall MeasureStall(const std::function<void()>& action, const std::function<bool()>& shown,
                    std::chrono::milliseconds timeout)
{
    // What the window still had to do before the action is not counted.
    RunLoopFor(std::chrono::milliseconds(200));
    const double idleBefore = IdleHoldMs(kStallPing);
    WindowPing ping(kStallPing);
    ping.Start();
    const HeldClock clock;
    // The action runs outside the event loop, so the timer cannot fire during it; HeldClock times
    // the call, and the explicit Ping closes that gap.
    action();
    const double callMs = clock.WallMs();
    const double callHeldMs = clock.HeldMs();
    const double callWorkingMs = clock.WorkingMs();
    ping.Ping();
    const bool isShown = RunLoopUntil(shown, timeout);
    const double shownMs = clock.WallMs();
    // The toolkit's idle work on the result, and a stall that began just
    // before it.
    RunLoopFor(kStallSettle);
    ping.Stop();
    SStall stall = ping.Hold();
    // The call can outlast any ping gap; its held time replaces the pinged hold only when larger.
    stall.longestMs = std::max(stall.longestMs, callMs);
    if (callHeldMs > stall.heldMs) {
        stall.heldMs = callHeldMs;
        stall.workingMs = std::min(callHeldMs, callWorkingMs);
    }
    stall.callMs = callMs;
    stall.shownMs = shownMs;
    stall.shown = isShown;
    stall.idleMs = std::max(idleBefore, IdleHoldMs(kStallPing));
    return stall;
}

EHold JudgeHold(const SStall& stall, std::chrono::milliseconds bound)
{
    const double boundMs = static_cast<double>(TimeAllowance(bound).count());
    // Past the credit, a hold of the idle window is no noise: work of the
    // step (begun before it was measured) or of the one before.
    const double held = std::max(stall.heldMs, stall.idleMs);
    // If the allowance is 100 ms and the idle hold 30 ms, the threshold is 130 ms, so a 120 ms
    // hold is Under. The credit never exceeds half the bound.
    if (held < boundMs + std::min(stall.idleMs, boundMs * kIdleCredit))
        return EHold::Under;
    // For example 150 ms waited over a 1200 ms span is 0.125, so the verdict is TooBusyToTell. A
    // zero span counts as not busy.
    const double busyShare = stall.spanMs > 0 ? stall.waitedMs / stall.spanMs : 0;
    return busyShare >= kBusyShare ? EHold::TooBusyToTell : EHold::Over;
}

testing::AssertionResult HeldUnder(const SStall& stall, std::chrono::milliseconds bound)
{
    char figures[320];
    std::snprintf(figures, sizeof figures,
                  "held the window %.0f ms, %.0f ms of it on a core (longest gap %.0f ms; waited for a core %.0f ms "
                  "of %.0f ms; the call %.0f ms, shown after %.0f ms); the idle window %.0f ms; bound %.0f ms",
                  stall.heldMs, stall.workingMs, stall.longestMs, stall.waitedMs, stall.spanMs, stall.callMs,
                  stall.shownMs, stall.idleMs, static_cast<double>(TimeAllowance(bound).count()));
    switch (JudgeHold(stall, bound)) {
    case EHold::Under:
        return testing::AssertionSuccess() << figures;
    case EHold::TooBusyToTell:
        return testing::AssertionFailure() << "over the bound on a machine too busy to tell a stall from its load "
                                              "(run it again): "
                                           << figures;
    case EHold::Over:
        break;
    }
    return testing::AssertionFailure() << figures;
}

SStall MeasureStallTrying(const std::function<void()>& action, const std::function<bool()>& shown,
                          std::chrono::milliseconds timeout, const std::function<void()>& undo,
                          std::chrono::milliseconds bound, int tries)
{
    SStall stall = MeasureStall(action, shown, timeout);
    // Measures again only when the result showed and the verdict could not tell, calling undo
    // first; tries counts every measure, including the first.
    for (int tried = 1; tried < tries && stall.shown && JudgeHold(stall, bound) == EHold::TooBusyToTell; ++tried) {
        std::printf("%s; measured again\n", HeldUnder(stall, bound).message());
        undo();
        stall = MeasureStall(action, shown, timeout);
    }
    return stall;
}

} // namespace testsupport
