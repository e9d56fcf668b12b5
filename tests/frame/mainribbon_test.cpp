// The main window's ribbon: layout, commands to the frame, update-UI from the
// frame, category tabs and the stand-in controls.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include <wx/combobox.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/ribbon/page.h>
#include <wx/ribbon/panel.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "core/commandids.h"
#include "ui/wxtext.h"
#include "frame/mainribbon.h"
#include "frame/ribbonlayout.h"
#include "tests/windowsupport.h"

namespace {

using namespace std::chrono_literals;

// Fixture giving each test a fresh 1400x400 frame with a CMainRibbon built into it. Every
// wxEVT_MENU that reaches the frame is appended to commands, so tests compare the ids in the order
// they arrived.
class MainRibbonTest : public testing::Test {
protected:
    // The menu handler is bound before the ribbon is created so it is already in place when the
    // ribbon can issue commands. Show and Layout give the ribbon a real size, so item and tab
    // rectangles are not empty. DrainEvents lets pending size and paint events run before the test
    // body starts.
    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, "ribbon test", wxDefaultPosition, wxSize(1400, 400));
        // The handler records only the id and does not call Skip, so these events stop at the
        // frame.
        frame->Bind(wxEVT_MENU, [this](wxCommandEvent& event) { commands.push_back(event.GetId()); });
        ribbon = new CMainRibbon;
        // A fatal failure here skips the test body, but gtest still runs TearDown, which destroys
        // the frame.
        ASSERT_TRUE(ribbon->Create(frame));
        frame->Show();
        frame->Layout();
        testsupport::DrainEvents();
    }
    // Destroy hands the top-level frame to the toolkit for deletion instead of deleting it at
    // once.
    void TearDown() override { frame->Destroy(); }

    // Walks every index from 0 to GetCategoryCount and keeps the names of visible categories in
    // index order. A hidden category drops out of the list while the others keep their relative
    // order.
    std::vector<CString> VisibleCategories()
    {
        std::vector<CString> names;
        for (int i = 0; i < ribbon->GetCategoryCount(); ++i) {
            if (ribbon->IsCategoryVisible(i))
                names.push_back(ribbon->GetCategoryName(i));
        }
        return names;
    }

    // Owned by the toolkit once created; TearDown releases it through Destroy.
    wxFrame* frame = nullptr;
    CMainRibbon* ribbon = nullptr;
    // Ids of wxEVT_MENU events in arrival order. A command delivered twice shows up as a second
    // entry, which is why tests compare whole vectors.
    std::vector<int> commands;
};

// Indexes stay fixed when a category is hidden, so after hiding index 2 the name at index 3 is
// still the fourth one. Out-of-range indexes such as 7 and -1 give an empty name and false rather
// than failing.
TEST_F(MainRibbonTest, CategoriesInIndexOrderAndHidingTheVocabularyLeavesFourTabs)
{
    // ASSERT, because the checks below use indexes up to 3.
    ASSERT_EQ(ribbon->GetCategoryCount(), 5);
    const std::vector<CString> all = {"主页", "播放列表", "词汇管理", "口语练习", "配置"};
    EXPECT_EQ(VisibleCategories(), all);
    EXPECT_EQ(ribbon->GetActiveCategory(), 0);
    EXPECT_EQ(ribbon->GetActiveCategoryName(), "主页");

    ribbon->ShowCategory(2, false);
    const std::vector<CString> four = {"主页", "播放列表", "口语练习", "配置"};
    EXPECT_EQ(VisibleCategories(), four);
    // A hidden category keeps its index and name.
    EXPECT_EQ(ribbon->GetCategoryName(3), "口语练习");
    EXPECT_FALSE(ribbon->IsCategoryVisible(2));
    EXPECT_EQ(ribbon->GetCategoryName(7), "");
    EXPECT_FALSE(ribbon->IsCategoryVisible(-1));
}

// The test only requires that the new active category is visible and is not 3. Which visible
// category is picked is left open.
TEST_F(MainRibbonTest, HidingTheActiveCategoryActivatesAVisibleOne)
{
    ribbon->SetActiveCategory(3);
    ASSERT_EQ(ribbon->GetActiveCategoryName(), "口语练习");
    ribbon->ShowCategory(3, false);
    EXPECT_NE(ribbon->GetActiveCategory(), 3);
    EXPECT_TRUE(ribbon->IsCategoryVisible(ribbon->GetActiveCategory()));
}

// Runs without a window. Checks the static table from GetRibbonLayout against what
// FindRibbonPlaces reports for each id.
TEST(RibbonLayoutTest, CommandsStandInTheirCategoryPanelAndPlace)
{
    // One expected place. text is empty for an element that shows no label. subItem tells whether
    // the element is nested under another element, as kCmdLocalWord sits in the kCmdOpenDict
    // drop-down checked in a later test.
    struct SCase {
        int id;
        int category;
        const char* panel;
        const char* text;
        bool subItem;
    };
    // kCmdPlaylist appears twice, in categories 0 and 1, with a different label in each.
    const SCase cases[] = {
        {kCmdPlaylist, 0, "常用功能", "播放列表", false},
        {kCmdPlaylist, 1, "播放列表", "打开", false},
        {kCmdLocalWord, 0, "常用功能", "使用本地词典", true},
        {kCmdClickContinue, 0, "常用功能", "点读后继续播放", true},
        {kCmdParagraphBlank, 0, "段落控制", "", false},
        {kCmdBilingualListView, 0, "段落控制", "双语列表", false},
        {kCmdFontName, 0, "字体与颜色", "", false},
        {kCmdBackColor, 0, "字体与颜色", "背景颜色", false},
        {kCmdOffsetEdit, 0, "字幕微调", "偏移量", false},
        {kCmdCategoryGlobalIssues, 1, "TED演讲类别", "全球问题", false},
        {kCmdSortByDuration, 1, "排序", "演讲长度", false},
        {kCmdSearch, 1, "检索", "检索", false},
        {kCmdClearWordBook, 2, "我的词汇", "清空生词库", true},
        {kCmdCommonPhrases, 2, "我的词汇", "常用词组", false},
        {kCmdWordUnknown, 2, "判断", "不认识", false},
        {kCmdFollowReadAuto, 3, "训练模式", "自动", true},
        {kCmdRecordStop, 3, "录音DIY", "停止", false},
        {ID_SHOW_HELP_COMMAND, 4, "帮助", "查看", false},
        {kCmdUpdateSoft, 4, "软件更新", "更新软件", false},
    };
    const std::vector<SRibbonCategory>& layout = GetRibbonLayout();
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.id);
        // FindRibbonPlaces returns every place of an id. The case picks the one in its own
        // category, so an id placed in two categories is checked in each.
        const std::vector<SRibbonPlace> places = FindRibbonPlaces(c.id);
        const auto place = std::find_if(places.begin(), places.end(),
                                        [&](const SRibbonPlace& p) { return p.category == c.category; });
        ASSERT_NE(place, places.end());
        // A place's panel is an index into the panels of layout[category].
        EXPECT_EQ(CString(layout[c.category].panels[place->panel].name), c.panel);
        EXPECT_EQ(CString(place->text), c.text);
        // subItem is an index where a negative value means the element sits directly in its panel.
        // For example, kCmdLocalWord's is 0 or more.
        EXPECT_EQ(place->subItem >= 0, c.subItem);
    }
    EXPECT_EQ(FindRibbonPlaces(kCmdPlaylist).size(), 2u);
    EXPECT_EQ(FindRibbonPlaces(kCmdLocalWord).size(), 1u);
    // kCmdHomePage is a command id that has no element anywhere in the layout.
    EXPECT_TRUE(FindRibbonPlaces(kCmdHomePage).empty());

    // The one id of two elements is one command.
    const std::vector<int> ids = GetRibbonCommandIds();
    // GetRibbonCommandIds lists each id once even when two elements carry it, so the total of 79
    // counts distinct commands.
    EXPECT_EQ(std::count(ids.begin(), ids.end(), kCmdPlaylist), 1);
    EXPECT_EQ(ids.size(), 79u);
}

// The looks are checked in the table's own order, not sorted by id. The order vector pins that
// sequence.
TEST(RibbonLayoutTest, ApplicationMenuHoldsTheLooksInOrder)
{
    const SApplicationMenu& menu = GetApplicationMenuLayout();
    EXPECT_EQ(CString(menu.groupName), "换肤中心");
    const std::vector<int> order = {210, 205, 207, 219, 206, 208, 215, 216, 217, 218};
    // ASSERT on the size before looks[i] is indexed in the loop.
    ASSERT_EQ(menu.looks.size(), order.size());
    for (size_t i = 0; i < order.size(); ++i)
        EXPECT_EQ(menu.looks[i].id, order[i]);
    // Index 7 is the eighth entry, id 216 in the order above.
    EXPECT_EQ(CString(menu.looks[7].text), "Office 2007 (黑色样式)(&L)");
    EXPECT_EQ(menu.about.id, 57664);
}

// Panels are built only when a category is activated: page 0 has them after SetUp, while page 1
// has none. The loop activates each category in turn, then compares panel labels and button texts
// with the layout.
TEST_F(MainRibbonTest, BuiltPanelsAndButtonsFollowTheLayout)
{
    const std::vector<SRibbonCategory>& layout = GetRibbonLayout();
    wxRibbonBar* bar = ribbon->GetRibbonBar();
    // Counts only the wxRibbonPanel children of page c; any other child window is ignored.
    const auto panelCount = [bar](int c) {
        int count = 0;
        for (wxWindow* child : bar->GetPage(c)->GetChildren())
            count += dynamic_cast<wxRibbonPanel*>(child) != nullptr;
        return count;
    };
    // Only the category on screen has its panels; another gets them when shown.
    EXPECT_GT(panelCount(0), 0);
    EXPECT_EQ(panelCount(1), 0);
    for (int c = 0; c < static_cast<int>(layout.size()); ++c) {
        // Activation comes first, because without it the panels of category c would not exist yet.
        ribbon->SetActiveCategory(c);
        wxRibbonPage* page = bar->GetPage(c);
        std::vector<CString> panels;
        for (wxWindow* child : page->GetChildren()) {
            if (auto* panel = dynamic_cast<wxRibbonPanel*>(child))
                panels.push_back(FromWx(panel->GetLabel()));
        }
        std::vector<CString> expected;
        for (const SRibbonPanel& panel : layout[c].panels)
            expected.push_back(panel.name);
        EXPECT_EQ(panels, expected) << "category " << c;

        for (const SRibbonPanel& panel : layout[c].panels) {
            for (const SRibbonElement& element : panel.elements) {
                SCOPED_TRACE(element.id);
                // Only Button and Hybrid elements get an entry in a button bar. Any other kind
                // must not be found.
                const bool isButton =
                    element.kind == ERibbonElementKind::Button || element.kind == ERibbonElementKind::Hybrid;
                // The category argument selects the bar in category c, which matters for ids
                // placed in more than one category.
                CRibbonCommandBar* holder = ribbon->FindButtonBar(element.id, c);
                EXPECT_EQ(holder != nullptr, isButton);
                if (holder) {
                    EXPECT_EQ(holder->GetButtonText(element.id), element.text);
                }
            }
        }
    }
    // Elements without text are not shown.
    EXPECT_EQ(ribbon->FindButtonBar(kCmdParagraphBlank), nullptr);
    EXPECT_EQ(ribbon->FindButtonBar(kCmdFontBlank), nullptr);
    // kCmdPlaylist has a button in both categories.
    EXPECT_NE(ribbon->FindButtonBar(kCmdPlaylist, 0), ribbon->FindButtonBar(kCmdPlaylist, 1));
}

TEST_F(MainRibbonTest, MenusComeFromTheLayout)
{
    // CreateDropDownMenu returns a new CCommandMenu owned by the caller, or null when the id has
    // no drop-down, as for kCmdPlaylist. GetCommands lists the command ids in menu order.
    std::unique_ptr<CCommandMenu> dictionary = ribbon->CreateDropDownMenu(kCmdOpenDict);
    ASSERT_TRUE(dictionary);
    EXPECT_EQ(dictionary->GetCommands(), (std::vector<int>{kCmdLocalWord, kCmdOnlineWord}));
    // Position 1 is the second entry, kCmdOnlineWord.
    wxMenuItem* online = dictionary->GetMenu().FindItemByPosition(1);
    EXPECT_EQ(FromWx(online->GetItemLabel()), "使用网络词典");
    EXPECT_TRUE(online->IsCheckable());
    // The check goes through CommandFromItem and FindCommand, so it does not assume the menu item
    // id equals the command id.
    EXPECT_EQ(dictionary->CommandFromItem(online->GetId()), kCmdOnlineWord);
    EXPECT_EQ(dictionary->FindCommand(kCmdOnlineWord), online);
    EXPECT_FALSE(ribbon->CreateDropDownMenu(kCmdPlaylist));
    EXPECT_EQ(ribbon->CreateDropDownMenu(kCmdWordBook)->GetCommands(),
              (std::vector<int>{kCmdExportWords, kCmdImportWords, kCmdClearWordBook}));

    // The first item is the looks submenu, labelled with groupName. Its ten items follow the table
    // order, so position 3 holds id 219.
    std::unique_ptr<CCommandMenu> app = ribbon->CreateApplicationMenu();
    wxMenuItem* group = app->GetMenu().FindItemByPosition(0);
    ASSERT_TRUE(group->IsSubMenu());
    EXPECT_EQ(FromWx(group->GetItemLabel()), "换肤中心");
    wxMenu* looks = group->GetSubMenu();
    ASSERT_EQ(looks->GetMenuItemCount(), 10u);
    wxMenuItem* seven = looks->FindItemByPosition(3);
    EXPECT_EQ(app->CommandFromItem(seven->GetId()), 219);
    EXPECT_EQ(FromWx(seven->GetItemLabel()), "Windows 7(&D)");
    // Consecutive radio items form one group in wxWidgets, so checking one look unchecks the
    // others.
    EXPECT_EQ(seven->GetKind(), wxITEM_RADIO);
    // ASSERT before the returned item is dereferenced on the next line.
    ASSERT_TRUE(app->FindCommand(57664));
    EXPECT_EQ(FromWx(app->FindCommand(57664)->GetItemLabel()), "显示帮助信息");
}

// A synthesized button-bar click comes out as a wxEVT_MENU carrying the button's id. The raw click
// never reaches the frame, which rawClicks stays at 0 to show. A click from each of the two
// kCmdPlaylist bars gives its own command.
TEST_F(MainRibbonTest, AButtonClickReachesTheFrameAsOneMenuCommand)
{
    int rawClicks = 0;
    frame->Bind(wxEVT_RIBBONBUTTONBAR_CLICKED, [&](wxRibbonButtonBarEvent&) { ++rawClicks; });
    for (int category : {0, 1}) {
        CRibbonCommandBar* bar = ribbon->FindButtonBar(kCmdPlaylist, category);
        ASSERT_TRUE(bar);
        // The bar is both the event's window and its object, and the button item is passed so the
        // handler can tell which button was hit.
        wxRibbonButtonBarEvent click(wxEVT_RIBBONBUTTONBAR_CLICKED, kCmdPlaylist, bar, bar->GetItemById(kCmdPlaylist));
        click.SetEventObject(bar);
        bar->ProcessWindowEvent(click);
    }
    CRibbonCommandBar* bar = ribbon->FindButtonBar(kCmdMouseWordPick);
    wxRibbonButtonBarEvent toggle(wxEVT_RIBBONBUTTONBAR_CLICKED, kCmdMouseWordPick, bar,
                                  bar->GetItemById(kCmdMouseWordPick));
    toggle.SetEventObject(bar);
    bar->ProcessWindowEvent(toggle);
    // Commands may be posted and arrive later, so the test pumps until three are recorded. It then
    // drains, so any extra copy would also be recorded before the comparison.
    ASSERT_TRUE(testsupport::PumpUntil([&] { return commands.size() >= 3; }));
    testsupport::DrainEvents();   // a command issued twice would be queued by now

    EXPECT_EQ(commands, (std::vector<int>{kCmdPlaylist, kCmdPlaylist, kCmdMouseWordPick}));
    EXPECT_EQ(rawClicks, 0);
    // The toggle's pressed look is the frame's to give.
    EXPECT_FALSE(bar->IsButtonChecked(kCmdMouseWordPick));
}

// Replays the sequence a real click produces: a move over the toggle button, a press, then a
// release. Exactly one command must result.
TEST_F(MainRibbonTest, AMouseClickOnAToggleButtonIssuesItsCommandOnce)
{
    CRibbonCommandBar* bar = ribbon->FindButtonBar(kCmdMouseWordPick);
    const wxRect rect = bar->GetItemRect(kCmdMouseWordPick);
    ASSERT_FALSE(rect.IsEmpty());
    // Centre of the item rectangle. For example, a rect at (10,20) of size 40x30 gives (30,35).
    const wxPoint middle = rect.GetPosition() + wxPoint(rect.width / 2, rect.height / 2);
    for (wxEventType type : {wxEVT_MOTION, wxEVT_LEFT_DOWN, wxEVT_LEFT_UP}) {
        wxMouseEvent mouse(type);
        mouse.SetPosition(middle);
        // The left button is reported as held only for the press event.
        mouse.SetLeftDown(type == wxEVT_LEFT_DOWN);
        mouse.SetEventObject(bar);
        bar->ProcessWindowEvent(mouse);
    }
    ASSERT_TRUE(testsupport::PumpUntil([&] { return !commands.empty(); }));
    testsupport::DrainEvents();
    EXPECT_EQ(commands, std::vector<int>{kCmdMouseWordPick});
}

// A button's tooltip would only repeat the label it shows, and the toolkit
// puts it under the pointer, over the button below, where it takes the
// click meant for that one: after a rest on 斜体 a click on 下划线 under it
// is 下划线's. The ribbon's buttons have no tooltip.
TEST_F(MainRibbonTest, AClickAfterRestingOnTheButtonAboveReachesItsButton)
{
    // Uses real input through wxUIActionSimulator, so points are converted to screen coordinates
    // and the loop runs for real time.
    CRibbonCommandBar* bar = ribbon->FindButtonBar(kCmdFontItalic, 0);
    ASSERT_TRUE(bar);
    // Over the button's icon, at the left of its label.
    const auto middle = [&](int id) {
        const wxRect rect = bar->GetItemRect(id);
        return bar->ClientToScreen(rect.GetPosition() + wxPoint(rect.height / 2, rect.height / 2));
    };
    // Equal x means the second move goes straight down from 斜体 to 下划线.
    ASSERT_EQ(middle(kCmdFontItalic).x, middle(kCmdFontUnderline).x) << "下划线 is under 斜体";
    wxUIActionSimulator mouse;
    mouse.MouseMove(middle(kCmdFontItalic));
    // The rest is three times the tooltip delay, so a tooltip would have appeared by now.
    testsupport::RunLoopFor(1500ms);   // the toolkit shows a tooltip after a rest of 0.5 s
    EXPECT_TRUE(bar->GetToolTipText().empty()) << bar->GetToolTipText();
    mouse.MouseMove(middle(kCmdFontUnderline));
    mouse.MouseClick();
    // EXPECT rather than ASSERT, so the next check still reports which id arrived if the wait
    // times out.
    EXPECT_TRUE(testsupport::RunLoopUntil([&] { return !commands.empty(); }, 2s));
    EXPECT_EQ(commands, std::vector<int>{kCmdFontUnderline});
    // The two colour controls must have no tooltip either.
    for (const int id : {kCmdFontColor, kCmdBackColor})
        EXPECT_TRUE(ribbon->FindStandIn(id)->GetToolTipText().empty()) << id;
}

// Update-UI handlers bound on the frame for single ids drive the ribbon's buttons and controls.
// allow flips the enabled, checked and label states between two recursive passes.
TEST_F(MainRibbonTest, FrameUpdateHandlersEnableAndCheckElements)
{
    bool allow = false;
    frame->Bind(wxEVT_UPDATE_UI, [&](wxUpdateUIEvent& e) { e.Enable(allow); }, kCmdSkipBlank);
    frame->Bind(wxEVT_UPDATE_UI, [&](wxUpdateUIEvent& e) { e.Check(!allow); }, kCmdMouseWordPick);
    frame->Bind(wxEVT_UPDATE_UI, [&](wxUpdateUIEvent& e) { e.Enable(allow); }, kCmdFontName);
    frame->Bind(wxEVT_UPDATE_UI, [&](wxUpdateUIEvent& e) { e.Enable(allow); }, kCmdFontColor);
    frame->Bind(wxEVT_UPDATE_UI, [&](wxUpdateUIEvent& e) { e.Enable(allow); }, kCmdExampleVideoWindow);
    frame->Bind(wxEVT_UPDATE_UI, [&](wxUpdateUIEvent& e) { e.Check(!allow); }, kCmdPointRead);
    frame->Bind(
        wxEVT_UPDATE_UI, [&](wxUpdateUIEvent& e) { e.SetText(allow ? "Play" : ToWx("暂停")); }, kCmdAutoPlayExample);

    // wxUPDATE_UI_RECURSE sends update-UI to the frame and its descendants. The checks below show
    // the ribbon takes each answer from the frame's handlers.
    frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    CRibbonCommandBar* home = ribbon->FindButtonBar(kCmdSkipBlank);
    EXPECT_FALSE(home->IsButtonEnabled(kCmdSkipBlank));
    EXPECT_TRUE(home->IsButtonChecked(kCmdMouseWordPick));
    // That handler only calls Check, so the button keeps its default enabled state.
    EXPECT_TRUE(home->IsButtonEnabled(kCmdMouseWordPick));
    EXPECT_TRUE(home->IsButtonChecked(kCmdPointRead));
    EXPECT_FALSE(ribbon->FindStandIn(kCmdFontName)->IsEnabled());
    EXPECT_FALSE(ribbon->FindStandIn(kCmdFontColor)->IsEnabled());
    // Buttons of categories not on screen follow as well.
    EXPECT_FALSE(ribbon->FindButtonBar(kCmdExampleVideoWindow)->IsButtonEnabled(kCmdExampleVideoWindow));
    // A command without an update handler stays enabled.
    EXPECT_TRUE(home->IsButtonEnabled(kCmdPlaylist));
    // SetText relabels the button, and GetButtonText reads the new label back.
    EXPECT_EQ(ribbon->FindButtonBar(kCmdAutoPlayExample)->GetButtonText(kCmdAutoPlayExample), "暂停");

    allow = true;
    frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_TRUE(home->IsButtonEnabled(kCmdSkipBlank));
    EXPECT_FALSE(home->IsButtonChecked(kCmdMouseWordPick));
    EXPECT_FALSE(home->IsButtonChecked(kCmdPointRead));
    EXPECT_TRUE(ribbon->FindStandIn(kCmdFontName)->IsEnabled());
    EXPECT_TRUE(ribbon->FindStandIn(kCmdFontColor)->IsEnabled());
    EXPECT_EQ(ribbon->FindButtonBar(kCmdAutoPlayExample)->GetButtonText(kCmdAutoPlayExample), "Play");
}

// UpdateUI(ribbon) asks the frame for the state of each menu command. Moving look from 216 to 205
// moves the single check mark.
TEST_F(MainRibbonTest, PopupMenusTakeTheirStateFromTheFrame)
{
    int look = 216;
    // The range 205 to 219 is inclusive and covers every look id in the table. Each handler checks
    // only the id equal to look.
    frame->Bind(wxEVT_UPDATE_UI, [&](wxUpdateUIEvent& e) { e.Check(e.GetId() == look); }, 205, 219);
    frame->Bind(wxEVT_UPDATE_UI, [](wxUpdateUIEvent& e) { e.Check(true); }, kCmdOnlineWord);
    frame->Bind(wxEVT_UPDATE_UI, [](wxUpdateUIEvent& e) { e.Enable(false); }, kCmdLocalWord);
    std::unique_ptr<CCommandMenu> app = ribbon->CreateApplicationMenu();
    app->UpdateUI(ribbon);
    EXPECT_TRUE(app->FindCommand(216)->IsChecked());
    EXPECT_FALSE(app->FindCommand(210)->IsChecked());
    look = 205;
    app->UpdateUI(ribbon);
    EXPECT_TRUE(app->FindCommand(205)->IsChecked());
    EXPECT_FALSE(app->FindCommand(216)->IsChecked());

    std::unique_ptr<CCommandMenu> dictionary = ribbon->CreateDropDownMenu(kCmdOpenDict);
    dictionary->UpdateUI(ribbon);
    EXPECT_TRUE(dictionary->FindCommand(kCmdOnlineWord)->IsChecked());
    // The kCmdLocalWord handler never calls Check, so the item stays unchecked while its
    // Enable(false) takes effect.
    EXPECT_FALSE(dictionary->FindCommand(kCmdLocalWord)->IsChecked());
    EXPECT_FALSE(dictionary->FindCommand(kCmdLocalWord)->IsEnabled());
}

// A real tab click must reach the frame as exactly one page-changed event. A change made with
// SetActiveCategory must raise none.
TEST_F(MainRibbonTest, ClickingATabRaisesOnePageChange)
{
    int changes = 0;
    frame->Bind(wxEVT_RIBBONBAR_PAGE_CHANGED, [&](wxRibbonBarEvent&) { ++changes; });
    auto* bar = static_cast<CMainRibbonBar*>(ribbon->GetRibbonBar());
    // A size event is processed by hand so the bar lays out its tabs and GetTabRect(1) is not
    // empty.
    wxSizeEvent size(bar->GetSize());
    size.SetEventObject(bar);
    bar->ProcessWindowEvent(size);
    const wxRect tab = bar->GetTabRect(1);
    ASSERT_FALSE(tab.IsEmpty());

    wxMouseEvent down(wxEVT_LEFT_DOWN);
    down.SetPosition(tab.GetPosition() + wxPoint(tab.width / 2, tab.height / 2));
    down.SetEventObject(bar);
    bar->ProcessWindowEvent(down);
    wxMouseEvent up(wxEVT_LEFT_UP);
    up.SetPosition(down.GetPosition());
    up.SetEventObject(bar);
    bar->ProcessWindowEvent(up);
    // Pump until the first change arrives, then drain, so a second one would also be counted.
    ASSERT_TRUE(testsupport::PumpUntil([&] { return changes > 0; }));
    testsupport::DrainEvents();

    EXPECT_EQ(changes, 1);
    EXPECT_EQ(ribbon->GetActiveCategoryName(), "播放列表");
    // A change made in code raises nothing.
    ribbon->SetActiveCategory(0);
    testsupport::DrainEvents();
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(ribbon->GetActiveCategory(), 0);
}

// Checks the default values, then that Set calls issue nothing while user-style events issue one
// command each, in order.
TEST_F(MainRibbonTest, StandInsStartWithTheirDefaultsAndIssueTheirCommands)
{
    EXPECT_EQ(ribbon->GetComboText(kCmdFontName), "Arial");
    EXPECT_EQ(ribbon->GetComboText(kCmdFontSize), "16");
    auto* sizes = dynamic_cast<wxComboBox*>(ribbon->FindStandIn(kCmdFontSize));
    ASSERT_TRUE(sizes);
    std::vector<CString> items;
    for (const wxString& item : sizes->GetStrings())
        items.push_back(FromWx(item));
    // Fourteen entries: 12 to 20 in steps of 1, then 22 to 28 in steps of 2, then an empty string.
    const std::vector<CString> expected = {"12", "13", "14", "15", "16", "17", "18",
                                           "19", "20", "22", "24", "26", "28", ""};
    EXPECT_EQ(items, expected);
    auto* faces = dynamic_cast<wxComboBox*>(ribbon->FindStandIn(kCmdFontName));
    ASSERT_TRUE(faces);
    EXPECT_NE(faces->FindString("Arial"), wxNOT_FOUND);

    EXPECT_EQ(ribbon->GetColorButtonColor(kCmdFontColor), RGB(0, 0, 0));
    EXPECT_EQ(ribbon->GetColorButtonColor(kCmdBackColor), RGB(255, 255, 255));
    EXPECT_EQ(ribbon->GetEditText(kCmdOffsetEdit), "");
    EXPECT_TRUE(dynamic_cast<wxTextCtrl*>(ribbon->FindStandIn(kCmdOffsetEdit)));
    // A plain button has no control of its own here, so FindStandIn returns null.
    EXPECT_EQ(ribbon->FindStandIn(kCmdPlaylist), nullptr);
    // An id that is not a colour button, such as the font name, gives COLORREF(-1).
    EXPECT_EQ(ribbon->GetColorButtonColor(kCmdFontName), static_cast<COLORREF>(-1));

    // Setting values in code issues nothing.
    ribbon->SetEditText(kCmdOffsetEdit, "-200");
    ribbon->SetComboText(kCmdFontSize, "22");
    // A face that is not in the list is still accepted and read back as the combo text.
    ribbon->SetComboText(kCmdFontName, "不存在的字体");
    EXPECT_EQ(ribbon->GetEditText(kCmdOffsetEdit), "-200");
    EXPECT_EQ(ribbon->GetComboText(kCmdFontSize), "22");
    EXPECT_EQ(ribbon->GetComboText(kCmdFontName), "不存在的字体");
    EXPECT_TRUE(commands.empty());

    // A combo choice, Enter in a combo or the edit box, a colour choice.
    wxCommandEvent choice(wxEVT_COMBOBOX, kCmdFontSize);
    choice.SetEventObject(sizes);
    sizes->ProcessWindowEvent(choice);
    wxCommandEvent enterFace(wxEVT_TEXT_ENTER, kCmdFontName);
    enterFace.SetEventObject(faces);
    faces->ProcessWindowEvent(enterFace);
    wxWindow* edit = ribbon->FindStandIn(kCmdOffsetEdit);
    wxCommandEvent enter(wxEVT_TEXT_ENTER, kCmdOffsetEdit);
    enter.SetEventObject(edit);
    edit->ProcessWindowEvent(enter);
    auto* color = dynamic_cast<CRibbonColorButton*>(ribbon->FindStandIn(kCmdBackColor));
    ASSERT_TRUE(color);
    // The automatic colour matches the white default of the background button.
    EXPECT_EQ(color->GetAutomaticColor(), RGB(255, 255, 255));
    // SelectColor both changes the colour read back and issues kCmdBackColor, the last id in
    // commands.
    color->SelectColor(RGB(83, 83, 83));
    EXPECT_EQ(ribbon->GetColorButtonColor(kCmdBackColor), RGB(83, 83, 83));
    EXPECT_EQ(commands, (std::vector<int>{kCmdFontSize, kCmdFontName, kCmdOffsetEdit, kCmdBackColor}));
}

// A press and release at x=4, near the left edge, issue kCmdFontColor once and leave the colour
// black.
TEST_F(MainRibbonTest, ColourButtonIssuesFromItsMainPartOnly)
{
    auto* color = dynamic_cast<CRibbonColorButton*>(ribbon->FindStandIn(kCmdFontColor));
    ASSERT_TRUE(color);
    // Sends a press and a release at x and half the client height straight to the button.
    const auto click = [&](int x) {
        for (wxEventType type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP}) {
            wxMouseEvent mouse(type);
            mouse.SetPosition(wxPoint(x, color->GetClientSize().y / 2));
            mouse.SetEventObject(color);
            color->ProcessWindowEvent(mouse);
        }
    };
    click(4);
    EXPECT_EQ(commands, std::vector<int>{kCmdFontColor});
    EXPECT_EQ(color->GetColor(), RGB(0, 0, 0));
}

} // namespace
