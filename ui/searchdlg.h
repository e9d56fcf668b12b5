// The talk search box of the main frame: a pop-up without caption holding
// one edit. The frame's search command shows it at the mouse cursor and
// gives the edit the focus; the frame's timer reads and clears the text. The
// box itself reacts to nothing typed into it.
#pragma once

#include <wx/dialog.h>
#include <wx/textctrl.h>

class CSearchDlg : public wxDialog {
public:
    enum { IDC_SEARCH = 1023 };
    static constexpr int kWidth = 200;
    static constexpr int kHeight = 30;

    CSearchDlg() = default;
    // Creates the box hidden.
    bool Create(wxWindow* parent);
    // Shows the box just right of the pointer, as wide as its edit, moved
    // as far as needed to lie wholly inside the pointer's screen.
    void ShowNear(const wxPoint& pointer);
    // Where ShowNear puts the box: (pointer x + 30, pointer y - 20) with the
    // box's size, pushed inside the area.
    static wxRect PlaceNear(const wxPoint& pointer, const wxSize& size, const wxRect& area);

    wxTextCtrl* m_editSearch = nullptr;

private:
    void OnEnChangeSearch(wxCommandEvent& event);
};
