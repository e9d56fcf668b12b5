// The frame's docking manager, with one addition: setting the width (or
// height) of a docked pane's dock, which the learner can still drag later.
#pragma once

#include <wx/aui/framemanager.h>

class CPaneManager : public wxAuiManager {
public:
    // Sets the size across the dock that holds the pane. False when the pane
    // is not managed, floats or is hidden.
    bool SetPaneDockSize(wxWindow* pane, int size);
    // The current size across the pane's dock, or -1.
    int GetPaneDockSize(wxWindow* pane);
    // Scales the size of every docked side pane's dock (left and right) by
    // to / from: the panes keep their shares of a window whose width went
    // from `from` to `to`.
    void ScaleSideDocks(int from, int to);
    // Where a button (a wxAUI_BUTTON_* id) of the pane's caption lies in the
    // managed window; empty when the pane shows no such button.
    wxRect GetPaneButtonRect(wxWindow* pane, int button) const;

private:
    wxAuiDockInfo* FindDockOf(wxWindow* pane);
};
