#include "ui/modaldialogs.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <vector>

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/modalhook.h>
#include <wx/weakref.h>

#include "ui/popups.h"

namespace {

class CModalDialogTracker : public wxModalDialogHook {
public:
    bool AnyOpen() const { return !m_open.empty(); }

    void CloseWhenNoneOpen(wxWindow* window)
    {
        m_pending = window;
        m_refusing = true;
        // A pop-up menu's caller waits in a loop of its own, which a closed
        // window does not end: the menus go first, and a drag lets go of
        // the pointer before its window is destroyed.
        DismissPopups();
        ReleasePointerCapture();
        // Innermost first: an outer dialog's loop ends only after the inner one's.
        for (auto it = m_open.rbegin(); it != m_open.rend(); ++it)
            Cancel(*it);
        if (m_open.empty())
            ScheduleClose();
    }

protected:
    int Enter(wxDialog* dialog) override
    {
        // While the program ends, a dialog asked for returns as cancelled
        // without showing.
        if (m_refusing)
            return wxID_CANCEL;
        m_open.push_back(dialog);
        return wxID_NONE;
    }

    void Exit(wxDialog* dialog) override
    {
        const auto it = std::find(m_open.rbegin(), m_open.rend(), dialog);
        if (it != m_open.rend())
            m_open.erase(std::next(it).base());
        if (m_open.empty() && m_pending)
            ScheduleClose();
    }

private:
    // Native dialogs (message boxes, file and folder choosers) run the
    // toolkit's own loop, which ends at a response; the others end as usual.
    static void Cancel(wxDialog* dialog)
    {
        GtkWidget* widget = static_cast<GtkWidget*>(dialog->GetHandle());
        if (widget && GTK_IS_DIALOG(widget))
            gtk_dialog_response(GTK_DIALOG(widget), GTK_RESPONSE_CANCEL);
        else if (dialog->IsModal())
            dialog->EndModal(wxID_CANCEL);
    }

    // The close runs once the dialog's ShowModal has returned to its caller
    // and the caller back to the event loop.
    void ScheduleClose()
    {
        wxTheApp->CallAfter([this] {
            if (!m_open.empty())
                return;   // a dialog's loop is still on the stack; its Exit schedules again
            if (PopupShown() && ++m_popupRetries <= kPopupRetries) {
                // A menu came up since (its caller was on its way to it).
                // One that will not go does not hold the end for good.
                DismissPopups();
                ScheduleClose();
                return;
            }
            m_popupRetries = 0;
            ReleasePointerCapture();
            wxWindow* window = m_pending;
            m_pending = nullptr;
            if (window)
                window->Close(true);
            m_refusing = false;
        });
    }

    std::vector<wxDialog*> m_open;
    wxWeakRef<wxWindow> m_pending;
    bool m_refusing = false;
    // How often the close waits for a pop-up menu that came up late.
    static constexpr int kPopupRetries = 20;
    int m_popupRetries = 0;
};

CModalDialogTracker* g_tracker = nullptr;

} // namespace

void TrackModalDialogs()
{
    if (g_tracker)
        return;
    g_tracker = new CModalDialogTracker;   // lives as long as the program
    g_tracker->Register();
}

bool ModalDialogOpen() { return g_tracker && g_tracker->AnyOpen(); }

void CloseWhenModalDialogsEnded(wxWindow* window)
{
    TrackModalDialogs();
    g_tracker->CloseWhenNoneOpen(window);
}
