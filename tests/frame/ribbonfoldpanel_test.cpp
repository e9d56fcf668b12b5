// Ribbon panels folded in a small window: opened by a real click, closed by
// Esc or by a click elsewhere, they come back with every control once the
// window has room, and they open again when it is small again.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include <wx/frame.h>
#include <wx/ribbon/page.h>
#include <wx/sizer.h>
#include <wx/uiaction.h>

#include "core/commandids.h"
#include "ui/wxtext.h"
#include "frame/mainribbon.h"
#include "frame/ribbonfoldpanel.h"
#include "frame/ribbonlayout.h"
#include "tests/windowsupport.h"

namespace {

using namespace std::chrono_literals;
using testsupport::RunLoopUntil;

const SRibbonPanel& LayoutPanel(const CString& name)
{
    for (const SRibbonPanel& panel : GetRibbonLayout()[0].panels) {
        if (name == panel.name)
            return panel;
    }
    throw std::runtime_error("no such panel");
}

// A window of 800x600 that holds the ribbon and checks 启用点读 as the main
// frame does: a click on it switches it.
class FoldedPanelWindow {
public:
    FoldedPanelWindow()
    {
        frame = new wxFrame(nullptr, wxID_ANY, "folded panels", wxDefaultPosition, wxSize(800, 600));
        frame->Bind(wxEVT_MENU, [this](wxCommandEvent& event) {
            if (event.GetId() == kCmdPointRead)
                pointRead = !pointRead;
        });
        frame->Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) { event.Check(pointRead); }, kCmdPointRead);
        ribbon = new CMainRibbon;
        ribbon->Create(frame);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(ribbon, 0, wxEXPAND);
        below = new wxWindow(frame, wxID_ANY);
        sizer->Add(below, 1, wxEXPAND);
        frame->SetSizer(sizer);
        frame->Show();
    }
    ~FoldedPanelWindow() { frame->Destroy(); }

    CRibbonFoldPanel* Panel(const CString& name)
    {
        for (wxWindow* child : ribbon->GetRibbonBar()->GetPage(0)->GetChildren()) {
            auto* panel = dynamic_cast<CRibbonFoldPanel*>(child);
            if (panel && FromWx(panel->GetLabel()) == name)
                return panel;
        }
        return nullptr;
    }

    // What of the panel's controls does not show inside its rectangle on
    // screen; empty when every one does.
    std::string Missing(CRibbonFoldPanel& panel, const SRibbonPanel& layout)
    {
        std::string missing;
        const wxRect area = panel.GetScreenRect();
        for (wxWindow* child : panel.GetChildren()) {
            if (!child->IsShownOnScreen() || !testsupport::IsOnScreen(*child) ||
                !area.Contains(child->GetScreenRect()) || child->GetSize().x <= 0)
                missing += " a " + std::string(FromWx(child->GetClassInfo()->GetClassName()).GetString()) +
                           " at " + std::to_string(child->GetScreenRect().x);
        }
        for (const SRibbonElement& element : layout.elements) {
            if (element.kind == ERibbonElementKind::Separator || element.kind == ERibbonElementKind::Blank)
                continue;
            wxRect rect;
            if (CRibbonCommandBar* bar = ribbon->FindButtonBar(element.id, 0)) {
                const wxRect item = bar->GetItemRect(element.id);
                if (!item.IsEmpty() && bar->IsShownOnScreen())
                    rect = wxRect(bar->ClientToScreen(item.GetPosition()), item.GetSize());
            } else if (wxWindow* standIn = ribbon->FindStandIn(element.id)) {
                if (standIn->IsShownOnScreen())
                    rect = standIn->GetScreenRect();
            }
            if (rect.IsEmpty() || !area.Contains(rect))
                missing += " " + std::string(element.text[0] ? element.text : "element ") + std::to_string(element.id);
        }
        return missing;
    }

    wxFrame* frame = nullptr;
    CMainRibbon* ribbon = nullptr;
    wxWindow* below = nullptr;
    bool pointRead = false;
};

wxPoint Middle(const wxRect& rect) { return rect.GetPosition() + wxPoint(rect.width / 2, rect.height / 2); }

void ClickAt(const wxPoint& where)
{
    wxUIActionSimulator mouse;
    mouse.MouseMove(where);
    testsupport::RunLoopFor(50ms);
    mouse.MouseClick();
}

} // namespace

TEST(RibbonFoldTest, FoldedPanelsComeBackWholeUnderAWindowManager)
{
    testsupport::WindowManagerSession windowManager;
    ASSERT_TRUE(windowManager.Running());
    struct SCase {
        const char* panel;
        bool byEscape;   // else by a click on the window below the ribbon
    };
    const SCase cases[] = {
        {"常用功能", true},
        {"常用功能", false},
        {"字体与颜色", true},
        {"字体与颜色", false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::string(c.panel) + (c.byEscape ? ", closed by Esc" : ", closed by a click"));
        FoldedPanelWindow window;
        ASSERT_TRUE(RunLoopUntil([&] { return testsupport::IsFramedByWindowManager(*window.frame); }, 10s));
        CRibbonFoldPanel* panel = window.Panel(c.panel);
        ASSERT_TRUE(panel);
        ASSERT_TRUE(RunLoopUntil([&] { return panel->IsMinimised() && testsupport::IsOnScreen(*panel); }, 5s))
            << "the panel does not fold in 800x600";
        // The window manager places the window a moment after it framed it
        // or gave it a new size.
        const auto settled = [&] {
            const wxRect seen = panel->GetScreenRect();
            testsupport::RunLoopFor(150ms);
            return panel->GetScreenRect() == seen;
        };
        ASSERT_TRUE(RunLoopUntil(settled, 10s));

        ClickAt(Middle(panel->GetScreenRect()));
        ASSERT_TRUE(RunLoopUntil([&] {
            wxWindow* popup = panel->GetOpenWindow();
            return popup && testsupport::IsOnScreen(*popup);
        }, 5s)) << "a click does not open the folded panel";
        if (c.byEscape) {
            wxUIActionSimulator keys;
            keys.Char(WXK_ESCAPE);
        } else {
            ClickAt(Middle(window.below->GetScreenRect()));
        }
        EXPECT_TRUE(RunLoopUntil([&] { return !panel->IsOpen(); }, 5s)) << "the open panel stays";

        window.frame->Maximize();
        ASSERT_TRUE(RunLoopUntil([&] { return window.frame->IsMaximized() && !panel->IsMinimised(); }, 10s));
        ASSERT_TRUE(RunLoopUntil(settled, 10s));
        const SRibbonPanel& layout = LayoutPanel(c.panel);
        EXPECT_TRUE(RunLoopUntil([&] { return window.Missing(*panel, layout).empty(); }, 5s))
            << "not in the panel:" << window.Missing(*panel, layout);

        if (CString(c.panel) == "常用功能") {
            CRibbonCommandBar* bar = window.ribbon->FindButtonBar(kCmdPointRead, 0);
            ASSERT_TRUE(bar);
            // On its picture: the lower part opens its menu.
            const wxRect rect = bar->GetItemRect(kCmdPointRead);
            ClickAt(bar->ClientToScreen(rect.GetPosition() + wxPoint(rect.width / 2, 12)));
            EXPECT_TRUE(RunLoopUntil([&] { return bar->IsButtonChecked(kCmdPointRead); }, 5s))
                << "启用点读 is not drawn checked after a click";
        }

        // Small again, the panel folds and opens again.
        window.frame->Maximize(false);
        window.frame->SetSize(800, 600);
        ASSERT_TRUE(RunLoopUntil([&] { return !window.frame->IsMaximized() && panel->IsMinimised(); }, 10s));
        ASSERT_TRUE(RunLoopUntil(settled, 10s));
        ClickAt(Middle(panel->GetScreenRect()));
        EXPECT_TRUE(RunLoopUntil([&] { return panel->IsOpen(); }, 5s)) << "the folded panel opens nothing";
        panel->Close();
    }
}
