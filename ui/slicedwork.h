// Long work of a window done on the interface thread in short slices, so that
// the window keeps answering: each step does a little and says whether it is
// finished, steps run in the order added, one slice of about kSliceBudget at
// each idle time of the window (asking for the next while work remains), so
// input, painting and timers go first. Cancel drops every step not yet
// finished; they never run again.
#pragma once

#include <chrono>
#include <deque>
#include <functional>

class wxIdleEvent;
class wxWindow;

class CSlicedWork {
public:
    // Runs once per call until it returns true (finished).
    using Step = std::function<bool()>;

    // A slice stops taking steps once it has run this long.
    static constexpr std::chrono::milliseconds kSliceBudget{25};

    // owner: the window whose idle time runs the slices; outlives this.
    explicit CSlicedWork(wxWindow* owner);
    ~CSlicedWork();
    CSlicedWork(const CSlicedWork&) = delete;
    CSlicedWork& operator=(const CSlicedWork&) = delete;

    // Queues a step after those already queued; the first slice runs at the
    // next idle time, never inside this call.
    void Add(Step step);
    void Cancel();
    bool IsBusy() const { return !m_steps.empty(); }
    // Called by a step: the slice ends after it, so that the window's own
    // idle work on what the step did (a text control wrapping the lines put
    // in) comes before the next step adds more.
    void EndSlice() { m_bEndSlice = true; }

private:
    void OnIdle(wxIdleEvent& event);

    wxWindow* m_owner;
    std::deque<Step> m_steps;
    // Bumped by Cancel, so that a slice under way stops taking steps a
    // cancelled step queued.
    unsigned m_generation = 0;
    bool m_bEndSlice = false;
};
