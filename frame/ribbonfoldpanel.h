// A ribbon panel that folds to its name when the ribbon lacks room for it and
// shows its controls in a window of their own while the learner has it open.
#pragma once

#include <wx/ribbon/panel.h>

// The toolkit moves a folded panel's controls into a pop-up window on a click
// and back when that window loses the keyboard focus. Left to itself it
// loses them: a window manager may take the focus at once (the pop-up
// closes unseen) or never (it stays, and the panel opens nothing again);
// controls that come back after the window grew stay hidden in a panel that
// no longer folds; and a panel measured while its controls were hidden
// never folds again but squeezes them. This panel closes its pop-up on Esc,
// on a click anywhere outside it and when the main window changes size,
// measures its controls shown, and shows them exactly while not folded.
class CRibbonFoldPanel : public wxRibbonPanel {
public:
    CRibbonFoldPanel(wxWindow* parent, const wxString& label, const wxBitmap& foldedIcon);
    ~CRibbonFoldPanel() override;

    // Whether the controls show in the pop-up window.
    bool IsOpen() { return GetExpandedPanel() != nullptr; }
    // The pop-up window while open, else null.
    wxWindow* GetOpenWindow();
    void Open();
    void Close();

    bool Realize() override;

private:
    void OnLeftDown(wxMouseEvent& event);
    // Shows the controls when the panel is unfolded, hides them when folded.
    void ShowControlsAsFolded();
};
