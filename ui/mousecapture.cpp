#include "ui/mousecapture.h"

#include <gtk/gtk.h>
#include <wx/window.h>

bool CaptureMouseOnScreen(wxWindow& window)
{
    if (window.HasCapture())
        return true;
    // The toolkit grabs with the window it draws in, or else the widget's own.
    GdkWindow* native = window.GTKGetDrawingWindow();
    if (native == nullptr && window.GetConnectWidget() != nullptr)
        native = gtk_widget_get_window(window.GetConnectWidget());
    if (native == nullptr || !gdk_window_is_viewable(native))
        return false;
    window.CaptureMouse();
    return window.HasCapture();
}
