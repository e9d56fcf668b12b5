// The text control of the lesson views. It wraps its lines as they come
// into sight, as it draws them, and never the rest at idle times: left to
// itself the control measures every line of the text a batch at each idle
// time after each load and layout, seconds of work for a big lesson that
// held the window a tenth of a second a batch with paragraphs. A line not
// yet in sight counts one row.
#pragma once

#include <wx/stc/stc.h>

class CLessonTextCtrl : public wxStyledTextCtrl {
public:
    using wxStyledTextCtrl::wxStyledTextCtrl;

protected:
    bool TryBefore(wxEvent& event) override;
};
