/*
 * Gives access to the size of the dock that holds a pane. FindDockOf looks for a shown, docked
 * pane among m_docks, which Update rebuilds from the panes. So SetPaneDockSize and ScaleSideDocks
 * call Update first to make the docks current, change sizes, then call Update again to apply them.
 * GetPaneButtonRect reads the caption buttons from the current layout parts.
 */
#include "frame/panemanager.h"

#include <algorithm>

wxAuiDockInfo* CPaneManager::FindDockOf(wxWindow* pane)
{
    wxAuiPaneInfo& info = GetPane(pane);
    // A floating or hidden pane belongs to no dock, so no dock is searched for it.
    if (!info.IsOk() || info.IsFloating() || !info.IsShown())
        return nullptr;
    for (size_t d = 0; d < m_docks.GetCount(); ++d) {
        wxAuiDockInfo& dock = m_docks.Item(d);
        for (size_t p = 0; p < dock.panes.GetCount(); ++p) {
            if (dock.panes.Item(p)->window == pane)
                return &dock;
        }
    }
    return nullptr;
}

bool CPaneManager::SetPaneDockSize(wxWindow* pane, int size)
{
    // The docks are rebuilt from the panes on each update: make them current.
    Update();
    wxAuiDockInfo* dock = FindDockOf(pane);
    if (!dock || size <= 0)
        return false;
    dock->size = size;
    Update();
    return true;
}

int CPaneManager::GetPaneDockSize(wxWindow* pane)
{
    wxAuiDockInfo* dock = FindDockOf(pane);
    return dock ? dock->size : -1;
}

void CPaneManager::ScaleSideDocks(int from, int to)
{
    if (from <= 0 || to <= 0 || from == to)
        return;
    Update();
    for (size_t d = 0; d < m_docks.GetCount(); ++d) {
        wxAuiDockInfo& dock = m_docks.Item(d);
        if (dock.dock_direction == wxAUI_DOCK_LEFT || dock.dock_direction == wxAUI_DOCK_RIGHT)
            dock.size = std::max(1, static_cast<int>(static_cast<long long>(dock.size) * to / from));
    }
    Update();
}

wxRect CPaneManager::GetPaneButtonRect(wxWindow* pane, int button) const
{
    // Reads the parts of the last layout; no Update is made here.
    for (size_t i = 0; i < m_uiParts.GetCount(); ++i) {
        const wxAuiDockUIPart& part = m_uiParts.Item(i);
        if (part.type == wxAuiDockUIPart::typePaneButton && part.pane != nullptr && part.pane->window == pane &&
            part.button == button)
            return part.rect;
    }
    return wxRect();
}
