#include "ui/popups.h"

#include <gtk/gtk.h>

#include <wx/window.h>

namespace {

// Calls `act` on every shown pop-up window (menus and dropped-down lists
// live in windows of their own) until it returns true; true when one did.
// The windows are held while `act` runs: closing one runs the toolkit's and
// the program's handlers, which may destroy windows.
template <typename Act>
bool ForEachShownPopup(Act act)
{
    GList* windows = gtk_window_list_toplevels();
    g_list_foreach(windows, [](gpointer window, gpointer) { g_object_ref(window); }, nullptr);
    bool done = false;
    for (GList* item = windows; item != nullptr && !done; item = item->next) {
        GtkWindow* window = GTK_WINDOW(item->data);
        if (gtk_widget_get_visible(GTK_WIDGET(window)) && gtk_window_get_window_type(window) == GTK_WINDOW_POPUP)
            done = act(window);
    }
    g_list_free_full(windows, g_object_unref);
    return done;
}

// The menu a pop-up window holds, or null.
GtkMenuShell* MenuOf(GtkWindow* window)
{
    GtkWidget* child = gtk_bin_get_child(GTK_BIN(window));
    return child != nullptr && GTK_IS_MENU_SHELL(child) ? GTK_MENU_SHELL(child) : nullptr;
}

// The combo box whose list a pop-up window shows, or null.
GtkComboBox* ComboOf(GtkWindow* window)
{
    GtkWidget* owner = gtk_window_get_attached_to(window);
    return owner != nullptr && GTK_IS_COMBO_BOX(owner) ? GTK_COMBO_BOX(owner) : nullptr;
}

} // namespace

void DismissPopups()
{
    ForEachShownPopup([](GtkWindow* window) {
        if (GtkComboBox* combo = ComboOf(window))
            gtk_combo_box_popdown(combo);
        else if (GtkMenuShell* menu = MenuOf(window))
            gtk_menu_shell_deactivate(menu);
        return false;
    });
}

bool PopupShown()
{
    return ForEachShownPopup([](GtkWindow* window) { return ComboOf(window) != nullptr || MenuOf(window) != nullptr; });
}

void ReleasePointerCapture()
{
    // Each release hands the pointer back to the window that had it before;
    // the bound only guards against a window that takes it again at once.
    for (int left = 16; left > 0; --left) {
        wxWindow* holder = wxWindow::GetCapture();
        if (holder == nullptr)
            return;
        holder->ReleaseMouse();
    }
}
