#include "ui/searchdlg.h"

#include <algorithm>

#include <wx/display.h>
#include <wx/font.h>
#include <wx/frame.h>

#include "ui/wxtext.h"

bool CSearchDlg::Create(wxWindow* parent)
{
    if (!wxDialog::Create(parent, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                          wxBORDER_NONE | wxFRAME_NO_TASKBAR))
        return false;
    SetFont(wxFont(wxFontInfo(14).Bold().FaceName(ToWx("华文楷体"))));
    // The box is its edit and no more: sized in dialog units of this font it
    // came out three times as wide and ran off the screen's edge.
    m_editSearch = new wxTextCtrl(this, IDC_SEARCH, wxString(), wxPoint(0, 0), wxSize(kWidth, kHeight), wxBORDER_SIMPLE);
    SetClientSize(kWidth, kHeight);
    SetMinSize(wxDefaultSize);
    m_editSearch->Bind(wxEVT_TEXT, &CSearchDlg::OnEnChangeSearch, this);
    return true;
}

wxRect CSearchDlg::PlaceNear(const wxPoint& pointer, const wxSize& size, const wxRect& area)
{
    wxRect box(wxPoint(pointer.x + 30, pointer.y - 20), size);
    box.x = std::max(area.x, std::min(box.x, area.GetRight() + 1 - box.width));
    box.y = std::max(area.y, std::min(box.y, area.GetBottom() + 1 - box.height));
    return box;
}

void CSearchDlg::ShowNear(const wxPoint& pointer)
{
    const int index = wxDisplay::GetFromPoint(pointer);
    const wxRect area = wxDisplay(index == wxNOT_FOUND ? 0u : static_cast<unsigned>(index)).GetClientArea();
    // Placed once shown: a window manager may place a window mapped later
    // by its own rules.
    Show();
    SetSize(PlaceNear(pointer, wxSize(kWidth, kHeight), area));
    Raise();
    m_editSearch->SetFocus();
}

// Typing changes nothing here: the frame's timer reads the text.
void CSearchDlg::OnEnChangeSearch(wxCommandEvent& event)
{
    event.Skip();
}
