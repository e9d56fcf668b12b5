// The cloud-disk pane and the help view at start-up: the pane loads nothing
// (an online page would create a costly web view), the help view shows the
// local help page without one.
#include <gtest/gtest.h>
#include <wx/combobox.h>
#include <wx/frame.h>
#include <wx/toolbar.h>

#include "ui/panetoolbar.h"

#include "online/panhtmlview.h"
#include "online/playfrompanpane.h"
#include "online/updateformview.h"
#include "ui/explorer1.h"
#include "core/commandids.h"
#include "core/quenlow.h"
#include "tests/testsupport.h"
#include "tests/windowsupport.h"

namespace {

// Each test gets a fresh top-level frame as the parent of the windows it makes; destroying the
// frame in TearDown destroys those children with it, so the tests never delete them.
class OnlineWindowsTest : public testing::Test {
protected:
    void SetUp() override { m_frame = new wxFrame(nullptr, wxID_ANY, "online"); }
    void TearDown() override { m_frame->Destroy(); }

    wxFrame* m_frame = nullptr;
};

TEST_F(OnlineWindowsTest, PanPaneShowsItsFirstViewAndLoadsNothing)
{
    auto* pane = new CPlayFromPanPane;
    ASSERT_TRUE(pane->Create(m_frame, "网盘浏览器", 605));
    ASSERT_NE(pane->m_wndView, nullptr);
    ASSERT_NE(pane->m_wndSpareView, nullptr);
    EXPECT_TRUE(pane->m_wndView->IsShown());
    EXPECT_FALSE(pane->m_wndSpareView->IsShown());
    // Neither the shown view nor the spare one has made a web view, so creating the pane alone
    // loads no page.
    EXPECT_FALSE(pane->m_wndView->m_wndBrowser->HasWebView());
    EXPECT_FALSE(pane->m_wndSpareView->m_wndBrowser->HasWebView());
    EXPECT_TRUE(pane->m_wndView->m_wndBrowser->GetLocationURL().IsEmpty());

    // The toolbar, the address box below it, the view below both down to
    // the bottom.
    pane->SetSize(400, 300);
    pane->Layout();
    // wxRect bottoms are inclusive (bottom = top + height - 1), so each "+ 1" below means the next
    // window starts right under the previous one, with no gap and no overlap; e.g. a 30-pixel bar
    // at 0 ends at 29 and the box starts at 30.
    const wxRect bar = pane->m_wndToolBar->GetRect();
    const wxRect box = pane->m_wndAddress->GetRect();
    const wxRect view = pane->m_wndView->GetRect();
    EXPECT_EQ(bar.GetTop(), 0);
    EXPECT_EQ(box.GetTop(), bar.GetBottom() + 1);
    EXPECT_EQ(view.GetTop(), box.GetBottom() + 1);
    EXPECT_EQ(view.GetBottom(), pane->GetClientSize().y - 1);
    EXPECT_EQ(view.GetWidth(), pane->GetClientSize().x);
    EXPECT_EQ(pane->m_wndToolBar->GetToolsCount(), 6u);
}

TEST_F(OnlineWindowsTest, PanViewKnowsWhetherTheFocusIsInside)
{
    auto* view = new CPanHtmlView;
    ASSERT_TRUE(view->Create(m_frame, wxID_ANY));
    // The panel sits beside the view's 200-pixel-wide area, giving focus a place outside the view
    // to move to.
    auto* other = new wxPanel(m_frame, wxID_ANY, wxPoint(200, 0), wxSize(100, 100));
    view->SetSize(0, 0, 200, 200);
    m_frame->SetClientSize(300, 200);
    // Focus goes to the browser child, not the view itself, so HasFocusWithin must look at the
    // view's descendants.
    ASSERT_TRUE(testsupport::FocusWindow(*view->m_wndBrowser));
    EXPECT_TRUE(view->HasFocusWithin());
    ASSERT_TRUE(testsupport::FocusWindow(*other));
    EXPECT_FALSE(view->HasFocusWithin());
}

TEST_F(OnlineWindowsTest, HelpViewShowsTheLocalHelpPage)
{
    testsupport::TempFolder temp;
    temp.write("Help.html", "<html><body>help</body></html>");
    // The global path is saved here and restored at the end, since the test sets theApp values
    // directly.
    const CString savedPath = theApp.m_strHelpPagePath;
    theApp.m_strHelpPagePath = temp.ansi() + "Help.html";

    auto* view = new CUpdateFormView;
    ASSERT_TRUE(view->Create(m_frame, 424));
    view->PrepareView();
    EXPECT_TRUE(view->m_wndBrowser->GetLocationURL().IsEmpty());
    const CString savedMode = theApp.m_strHelpViewMode;
    theApp.m_strHelpViewMode.Empty();
    // Sends an update-UI event for the help command through the view's handlers and reads back
    // whether they checked it, i.e. whether the help button shows as pressed.
    const auto pressed = [view] {
        wxUpdateUIEvent update(ID_SHOW_HELP_COMMAND);
        view->ProcessWindowEvent(update);
        return update.GetChecked();
    };
    EXPECT_FALSE(pressed());
    view->OnShowHelp();
    EXPECT_EQ(view->m_wndBrowser->GetLocationURL(), theApp.m_strHelpPagePath);
    // The local help page is shown without creating a web view.
    EXPECT_FALSE(view->m_wndBrowser->HasWebView());
    EXPECT_TRUE(pressed());

    // The ribbon's help command reaches the view as a menu command.
    temp.write("Other.html", "<html><body>other</body></html>");
    theApp.m_strHelpPagePath = temp.ansi() + "Other.html";
    // A menu event carrying the command id goes through the same handler as the ribbon's help
    // button.
    wxCommandEvent command(wxEVT_MENU, ID_SHOW_HELP_COMMAND);
    view->ProcessWindowEvent(command);
    EXPECT_EQ(view->m_wndBrowser->GetLocationURL(), theApp.m_strHelpPagePath);

    // A second later the page is loaded once more.
    theApp.m_strHelpPagePath = temp.ansi() + "Help.html";
    // The path was changed before the tick, so the new URL shows the page was loaded again from
    // the current path.
    view->OnReloadTick();
    EXPECT_EQ(view->m_wndBrowser->GetLocationURL(), theApp.m_strHelpPagePath);

    theApp.m_strHelpPagePath = savedPath;
    theApp.m_strHelpViewMode = savedMode;
}

} // namespace
