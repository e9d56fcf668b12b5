#include "ui/focuskeeper.h"

#include <utility>

#include <wx/toplevel.h>

#include <gtk/gtk.h>

namespace {

struct SFocusKeeper {
    wxTopLevelWindow* window;
    std::function<void()> retake;
};

bool HasNoFocus(wxTopLevelWindow& window)
{
    return gtk_window_get_focus(GTK_WINDOW(window.GetHandle())) == nullptr;
}

void OnSetFocus(GtkWindow* /*native*/, GtkWidget* widget, gpointer data)
{
    auto* keeper = static_cast<SFocusKeeper*>(data);
    wxTopLevelWindow* window = keeper->window;
    if (widget != nullptr || window->IsBeingDeleted() || !window->IsShown())
        return;
    // The focus is taken after the change that lost it has run to its end
    // (a control bar hidden control by control, a view switch); the window
    // drops what it queued for itself when it goes.
    window->CallAfter([keeper] {
        if (keeper->window->IsShown() && HasNoFocus(*keeper->window))
            keeper->retake();
    });
}

void DeleteKeeper(gpointer data, GClosure* /*closure*/) { delete static_cast<SFocusKeeper*>(data); }

} // namespace

void KeepKeyboardFocus(wxTopLevelWindow& window, std::function<void()> retake)
{
    g_signal_connect_data(window.GetHandle(), "set-focus", G_CALLBACK(OnSetFocus),
                          new SFocusKeeper{&window, std::move(retake)}, DeleteKeeper, G_CONNECT_AFTER);
}
