#include "ui/slicedwork.h"

#include <utility>

#include <wx/app.h>
#include <wx/window.h>

CSlicedWork::CSlicedWork(wxWindow* owner) : m_owner(owner)
{
    m_owner->Bind(wxEVT_IDLE, &CSlicedWork::OnIdle, this);
}

CSlicedWork::~CSlicedWork()
{
    m_owner->Unbind(wxEVT_IDLE, &CSlicedWork::OnIdle, this);
}

void CSlicedWork::Add(Step step)
{
    if (!step)
        return;
    m_steps.push_back(std::move(step));
    wxWakeUpIdle();
}

void CSlicedWork::Cancel()
{
    m_steps.clear();
    ++m_generation;
}

void CSlicedWork::OnIdle(wxIdleEvent& event)
{
    // Other handlers of the window's idle time run too.
    event.Skip();
    const auto start = std::chrono::steady_clock::now();
    m_bEndSlice = false;
    while (!m_steps.empty() && !m_bEndSlice && std::chrono::steady_clock::now() - start < kSliceBudget) {
        const unsigned generation = m_generation;
        // A copy: the step may add steps, or cancel them all.
        Step step = m_steps.front();
        const bool finished = step();
        if (generation != m_generation)
            break;   // cancelled (and perhaps new work queued) by the step
        if (finished)
            m_steps.pop_front();
    }
    if (!m_steps.empty())
        event.RequestMore();
}
