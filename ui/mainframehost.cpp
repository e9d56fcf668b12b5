/*
 * Holds the registered main-frame host in one file-level pointer and makes drop targets that pass
 * dropped file paths to that host, converted to the program's strings.
 */
#include "ui/mainframehost.h"

#include <wx/dnd.h>

#include "ui/wxtext.h"

namespace {

IMainFrameHost* g_host = nullptr;

class CMainFrameDropTarget : public wxFileDropTarget {
public:
    bool OnDropFiles(wxCoord /*x*/, wxCoord /*y*/, const wxArrayString& names) override
    {
        IMainFrameHost* host = MainFrameHost();
        // With no host registered, the drop is refused rather than lost silently.
        if (host == nullptr)
            return false;
        std::vector<CString> paths;
        for (const wxString& name : names)
            paths.push_back(FromWx(name));
        host->OpenDroppedFiles(paths);
        return true;
    }
};

} // namespace

IMainFrameHost* MainFrameHost() { return g_host; }

CVlcPlayer* MainFramePlayer() { return g_host != nullptr ? g_host->MainPlayer() : nullptr; }

void SetMainFrameHost(IMainFrameHost* host) { g_host = host; }

wxDropTarget* NewMainFrameDropTarget() { return new CMainFrameDropTarget; }
