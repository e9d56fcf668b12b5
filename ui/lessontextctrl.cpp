#include "ui/lessontextctrl.h"

bool CLessonTextCtrl::TryBefore(wxEvent& event)
{
    // Handled before the control's own handler: wrapping is its only idle work.
    if (event.GetEventType() == wxEVT_IDLE)
        return true;
    return wxStyledTextCtrl::TryBefore(event);
}
