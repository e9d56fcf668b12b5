#include "ui/roomawarepanel.h"

#include <gtk/gtk.h>

CRoomAwarePanel::CRoomAwarePanel(wxWindow* parent) : wxPanel(parent, wxID_ANY)
{
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        event.Skip();
        FollowRoom(event.GetSize());
    });
}

void CRoomAwarePanel::FollowRoom(const wxSize& size)
{
    GtkWidget* widget = GetHandle();
    const bool room = size.x > 0 && size.y > 0;
    if (widget == nullptr || gtk_widget_get_child_visible(widget) == room)
        return;
    // A widget that is not child-visible is neither drawn nor given the
    // pointer, and its parent keeps its place among the children.
    gtk_widget_set_child_visible(widget, room);
    if (room)
        gtk_widget_queue_resize(widget);   // at its new place, not its last one
}
