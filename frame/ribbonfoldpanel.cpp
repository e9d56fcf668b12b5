// A ribbon panel whose folded controls always come back.
#include "frame/ribbonfoldpanel.h"

#include <wx/eventfilter.h>
#include <wx/toplevel.h>

namespace {

// Watches the events of the whole program while one panel is open: Esc closes
// it, a press of a mouse button outside it closes it (and goes on to where it
// was aimed), a change of the main window's size closes it.
class COpenPanelWatch : public wxEventFilter {
public:
    void Start(CRibbonFoldPanel* panel)
    {
        if (m_panel == panel)
            return;
        Stop();
        m_panel = panel;
        wxEvtHandler::AddFilter(this);
    }
    void Stop()
    {
        if (!m_panel)
            return;
        m_panel = nullptr;
        wxEvtHandler::RemoveFilter(this);
    }
    void StopFor(CRibbonFoldPanel* panel)
    {
        if (m_panel == panel)
            Stop();
    }

    int FilterEvent(wxEvent& event) override
    {
        if (!m_panel)
            return Event_Skip;
        const wxEventType type = event.GetEventType();
        auto* window = wxDynamicCast(event.GetEventObject(), wxWindow);
        if (type == wxEVT_CHAR_HOOK || type == wxEVT_KEY_DOWN) {
            if (static_cast<wxKeyEvent&>(event).GetKeyCode() != WXK_ESCAPE)
                return Event_Skip;
            Close();
            return Event_Processed;
        }
        if (type == wxEVT_LEFT_DOWN || type == wxEVT_RIGHT_DOWN || type == wxEVT_MIDDLE_DOWN ||
            type == wxEVT_LEFT_DCLICK) {
            // The folded panel itself closes its pop-up on its own click.
            if (window && window != m_panel && !Inside(window))
                Close();
            return Event_Skip;
        }
        if (type == wxEVT_SIZE || type == wxEVT_MAXIMIZE || type == wxEVT_ICONIZE) {
            if (window && window->IsTopLevel() && window == wxGetTopLevelParent(m_panel))
                Close();
        }
        return Event_Skip;
    }

private:
    bool Inside(wxWindow* window)
    {
        wxWindow* popup = m_panel->GetOpenWindow();
        return popup && wxGetTopLevelParent(window) == popup;
    }
    void Close()
    {
        // Closing ends the watch (Realize), so the panel is read first.
        CRibbonFoldPanel* panel = m_panel;
        panel->Close();
    }

    CRibbonFoldPanel* m_panel = nullptr;
};

COpenPanelWatch& Watch()
{
    static COpenPanelWatch watch;
    return watch;
}

} // namespace

CRibbonFoldPanel::CRibbonFoldPanel(wxWindow* parent, const wxString& label, const wxBitmap& foldedIcon)
    : wxRibbonPanel(parent, wxID_ANY, label, foldedIcon, wxDefaultPosition, wxDefaultSize,
                    wxRIBBON_PANEL_DEFAULT_STYLE)
{
    // Runs before the toolkit's own handler, which is left only the clicks
    // on an unfolded panel.
    Bind(wxEVT_LEFT_DOWN, &CRibbonFoldPanel::OnLeftDown, this);
}

CRibbonFoldPanel::~CRibbonFoldPanel()
{
    Watch().StopFor(this);
}

wxWindow* CRibbonFoldPanel::GetOpenWindow()
{
    wxRibbonPanel* expanded = GetExpandedPanel();
    return expanded ? expanded->GetParent() : nullptr;
}

void CRibbonFoldPanel::Open()
{
    if (IsOpen() || !IsMinimised())
        return;
    ShowExpanded();
    if (!IsOpen())
        return;
    // The toolkit would close the pop-up when it loses the keyboard focus,
    // which a window manager may take from it at once, before the learner
    // saw it; the watch closes it instead.
    GetExpandedPanel()->Bind(wxEVT_KILL_FOCUS, [](wxFocusEvent&) {});
    Watch().Start(this);
}

void CRibbonFoldPanel::Close()
{
    // The toolkit's return calls Realize, which ends the watch and shows
    // the controls as the panel's size asks.
    if (IsOpen())
        HideExpanded();
    Watch().StopFor(this);
}

bool CRibbonFoldPanel::Realize()
{
    // The panel measures the controls its sizer shows: hidden ones (a
    // folded panel's, or those just back from the pop-up) would count as
    // nothing, and the panel would never fold again but squeeze them.
    const bool here = !IsOpen();
    if (here) {
        for (wxWindow* child : GetChildren())
            child->Show();
    }
    const bool realized = wxRibbonPanel::Realize();
    if (here) {
        Watch().StopFor(this);
        ShowControlsAsFolded();
    }
    return realized;
}

void CRibbonFoldPanel::OnLeftDown(wxMouseEvent& event)
{
    if (!IsMinimised()) {
        event.Skip();
        return;
    }
    if (IsOpen())
        Close();
    else
        Open();
}

void CRibbonFoldPanel::ShowControlsAsFolded()
{
    const bool show = !IsMinimised();
    for (wxWindow* child : GetChildren())
        child->Show(show);
    if (show)
        Layout();
    Refresh();
}
