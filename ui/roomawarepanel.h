// A panel that leaves the screen while the layout gives it no room.
//
// GTK does not apply an empty size (a zero width or height): a panel sized
// so keeps the last real size it had and goes on lying over its neighbours,
// drawn there and taking their clicks, as the central view does over the
// panes' captions when the docks leave it no room. This panel takes its
// widget off the screen then, and puts it back at its new place once it has
// room again.
#pragma once

#include <wx/panel.h>

class CRoomAwarePanel : public wxPanel {
public:
    explicit CRoomAwarePanel(wxWindow* parent);

    // Off the screen for want of room, the panel still counts as shown,
    // where the toolkit would count it hidden: the program's views go on as
    // before, and the sizers go on laying it out, which is how it learns
    // that it has room again.
    bool IsShown() const override { return wxWindowBase::IsShown(); }

private:
    void FollowRoom(const wxSize& size);
};
