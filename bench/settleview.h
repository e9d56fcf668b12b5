// Waiting, in a benchmark, for the lesson view's work that goes on after the
// call that started it: a lesson read on the view's worker, and text and
// marks put into the control in slices at idle time.
#pragma once

#include <wx/evtloop.h>

#include "lesson/quenlowview.h"

namespace benchfiles {

// Runs the toolkit's event loop (idle time included) until the view has read
// its lesson and put in all its text and marks.
inline void SettleView(CQuenlowView& view)
{
    wxGUIEventLoop loop;
    wxEventLoopActivator active(&loop);
    while (view.IsLoadingLesson() || view.IsTextBusy())
        loop.YieldFor(wxEVT_CATEGORY_ALL);
}

} // namespace benchfiles
