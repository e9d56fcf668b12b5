// The multi-select tree: Ctrl and a click turn one item over, Shift and a
// click select a range from the anchor, Shift and the arrows grow and
// shrink it, other keys and plain clicks start afresh; walks pass over the
// items of closed branches. Presses go through the tree's own event
// handlers, as the toolkit delivers them.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <memory>
#include <vector>

#include <wx/frame.h>
#include <wx/imaglist.h>
#include <wx/uiaction.h>

#include "controls/treeexpanders.h"
#include "controls/viewtree.h"
#include "tests/windowsupport.h"

namespace {

// A left press on an item as the toolkit delivers it: the tree's handler
// first, then, where it lets the press go on, the toolkit tree's own.
void Press(CViewTree& tree, wxTreeItemId item, bool ctrl, bool shift)
{
    ASSERT_TRUE(testsupport::PressTreeItem(tree, item, ctrl, shift));
}

// A tree with a shown root: R > A, B > (B1, B2), C, D, E.
class ViewTreeTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, "tree");
        m_tree = new CViewTree;
        ASSERT_TRUE(m_tree->Create(m_frame, wxID_ANY));
        const wxTreeItemId root = m_tree->AddRoot("R");
        a = m_tree->AppendItem(root, "A");
        b = m_tree->AppendItem(root, "B");
        b1 = m_tree->AppendItem(b, "B1");
        b2 = m_tree->AppendItem(b, "B2");
        c = m_tree->AppendItem(root, "C");
        d = m_tree->AppendItem(root, "D");
        e = m_tree->AppendItem(root, "E");
        m_tree->Expand(root);
        m_tree->Expand(b);
        m_frame->SetSize(300, 400);
        m_frame->Show();
        testsupport::DrainEvents();
    }
    void TearDown() override { m_frame->Destroy(); }

    void Click(wxTreeItemId item, bool ctrl = false, bool shift = false) { Press(*m_tree, item, ctrl, shift); }
    // A key press; true when it goes on to the toolkit's own handling (which
    // is left out here: it would move and search the selection itself).
    bool Key(int code, bool shift = false) { return m_tree->OnKeyDown(code, shift); }
    // A modifier key pressed as the toolkit delivers it.
    void PressModifier(int code, bool shift, bool ctrl)
    {
        wxKeyEvent press(wxEVT_KEY_DOWN);
        press.m_keyCode = code;
        press.SetShiftDown(shift);
        press.SetControlDown(ctrl);
        press.SetEventObject(m_tree);
        m_tree->ProcessWindowEvent(press);
    }
    std::vector<wxString> Selected() const
    {
        std::vector<wxString> texts;
        for (wxTreeItemId item : m_tree->GetSelectedShownItems())
            texts.push_back(m_tree->GetItemText(item));
        return texts;
    }
    wxString Caret() const { return m_tree->GetItemText(m_tree->GetFocusedItem()); }

    wxFrame* m_frame = nullptr;
    CViewTree* m_tree = nullptr;
    wxTreeItemId a, b, b1, b2, c, d, e;

};

using Texts = std::vector<wxString>;

TEST_F(ViewTreeTest, CtrlTurnsOneItemOverAndAPlainClickStartsAfresh)
{
    Click(a);
    Click(c, true);
    Click(d, true);
    EXPECT_EQ((Texts{"A", "C", "D"}), Selected());
    EXPECT_EQ("D", Caret());
    Click(c, true);   // a selected item: only it goes
    EXPECT_EQ((Texts{"A", "D"}), Selected());
    EXPECT_EQ("C", Caret());
    Click(b1);
    EXPECT_EQ((Texts{"B1"}), Selected());
}

TEST_F(ViewTreeTest, ShiftSelectsFromTheAnchorAndNothingElseThatIsShown)
{
    // The shown items: R A B B1 B2 C D E; the anchor on the third (A's
    // neighbour B) and a click on the fifth (B2).
    Click(a);
    Click(e, true);
    Click(b, true);   // the caret, and the anchor of the next range
    Click(b2, false, true);
    EXPECT_EQ((Texts{"B", "B1", "B2"}), Selected()) << "the first items, A included, lose the selection";
    EXPECT_EQ("B2", Caret());
    // The anchor stays for the next Shift click, also upwards.
    Click(a, false, true);
    EXPECT_EQ((Texts{"A", "B"}), Selected());
    Click(d, false, true);
    EXPECT_EQ((Texts{"B", "B1", "B2", "C", "D"}), Selected());

    // Holding the keys down before a click keeps what is selected.
    PressModifier(WXK_SHIFT, true, false);
    PressModifier(WXK_CONTROL, false, true);
    EXPECT_TRUE(Key(WXK_ALT));
    EXPECT_EQ((Texts{"B", "B1", "B2", "C", "D"}), Selected());
    Click(e, false, true);
    EXPECT_EQ((Texts{"B", "B1", "B2", "C", "D", "E"}), Selected()) << "the anchor is still B";
    Click(a, true);
    EXPECT_EQ((Texts{"A", "B", "B1", "B2", "C", "D", "E"}), Selected());
}

TEST_F(ViewTreeTest, ShiftAndTheArrowsGrowAndShrinkTheRange)
{
    Click(c);
    EXPECT_FALSE(Key(WXK_DOWN, true));
    EXPECT_FALSE(Key(WXK_DOWN, true));
    EXPECT_EQ((Texts{"C", "D", "E"}), Selected());
    EXPECT_EQ("E", Caret());
    EXPECT_FALSE(Key(WXK_UP, true));
    EXPECT_EQ((Texts{"C", "D"}), Selected());
    EXPECT_EQ("D", Caret());
    // Past the end nothing moves.
    Click(e);
    EXPECT_FALSE(Key(WXK_DOWN, true));
    EXPECT_EQ("E", Caret());

    // A letter, Space or a plain arrow clears the selection and goes on to
    // the toolkit; keys below the blank leave it.
    for (const int code : {int('X'), int(WXK_SPACE), int(WXK_DOWN), int(WXK_F2)}) {
        Click(c, false, true);
        ASSERT_FALSE(Selected().empty());
        EXPECT_TRUE(Key(code)) << code;
        EXPECT_TRUE(Selected().empty()) << code;
    }
    Click(c, false, true);
    EXPECT_TRUE(Key(WXK_TAB));
    EXPECT_TRUE(Key(WXK_RETURN));
    EXPECT_FALSE(Selected().empty());
}

TEST_F(ViewTreeTest, ClosedBranchesArePassedOverAndKeepTheirState)
{
    Click(b1);
    Click(a, true);   // the caret leaves the branch before it closes
    m_tree->Collapse(b);
    // Ranges and walks see R A B C D E.
    EXPECT_FALSE(m_tree->SelectRange(b1, b2)) << "neither end shown";
    EXPECT_TRUE(m_tree->IsSelected(b1)) << "and nothing changed";
    EXPECT_TRUE(m_tree->IsSelected(a));
    Click(c, false, true);
    EXPECT_EQ((Texts{"A", "B", "C"}), Selected());
    EXPECT_TRUE(m_tree->IsSelected(b1));
    EXPECT_TRUE(m_tree->GetNextSelected(b) == c);
    EXPECT_TRUE(m_tree->GetPrevSelected(c) == b);
    EXPECT_TRUE(m_tree->GetFirstSelected() == a);
    EXPECT_FALSE(m_tree->GetPrevSelected(a).IsOk());
    // The root is shown here, and is first.
    EXPECT_TRUE(m_tree->FirstShownItem() == m_tree->GetRootItem());
    EXPECT_TRUE(m_tree->PrevShownItem(a) == m_tree->GetRootItem());
}

TEST_F(ViewTreeTest, DeletingTheAnchorLetsGoOfIt)
{
    Click(b, true);
    Click(d, false, true);
    m_tree->Delete(b);
    // The next range starts at the caret.
    Click(a, false, true);
    EXPECT_EQ((Texts{"A", "C", "D"}), Selected());
}

// A play list of 200,000 files under one open folder (and a second open
// folder after it): each step of a walk once searched the item's siblings,
// so a plain click froze the window for seconds. Every click, range and walk
// of the selection stays well inside a tenth of a second of this thread's
// processor time: the load of other programs on the machine does not count
// (nor do the times under AddressSanitizer, testsupport::kToolkitTimesHeld).
TEST(ViewTreeLargeTest, ClicksRangesAndWalksStayQuickAmongManySiblings)
{
    constexpr int kItems = 200 * 1000;
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "tree");
    auto* tree = new CViewTree;
    ASSERT_TRUE(tree->Create(frame, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                             wxTR_DEFAULT_STYLE | wxTR_HIDE_ROOT));
    const wxTreeItemId root = tree->AddRoot("R");
    const wxTreeItemId big = tree->AppendItem(root, "big");
    std::vector<wxTreeItemId> items;
    items.reserve(kItems);
    for (int n = 0; n < kItems; ++n)
        items.push_back(tree->AppendItem(big, wxString::Format("f%06d.mp4", n)));
    const wxTreeItemId small = tree->AppendItem(root, "small");
    const wxTreeItemId last = tree->AppendItem(small, "last.mp4");
    tree->Expand(big);
    tree->Expand(small);
    frame->SetSize(300, 400);
    frame->Show();
    testsupport::DrainEvents();

    const auto press = [&](wxTreeItemId item, bool ctrl, bool shift) {
        tree->ScrollTo(item);
        testsupport::DrainEvents();
        Press(*tree, item, ctrl, shift);
    };
    std::vector<wxTreeItemId> walked;
    const struct {
        const char* what;
        std::function<void()> step;
    } steps[] = {
        {"a plain click", [&] { press(items[10], false, false); }},
        {"a Ctrl click", [&] { press(items[kItems / 2], true, false); }},
        {"a Ctrl click on the last item", [&] { press(last, true, false); }},
        {"the selected items", [&] { walked = tree->GetSelectedShownItems(); }},
        {"the item after the first selected", [&] { walked = {tree->GetNextSelected(tree->GetFirstSelected())}; }},
        {"the item before the last selected", [&] { walked = {tree->GetPrevSelected(last)}; }},
        {"a Shift click over a thousand items", [&] { press(items[kItems / 2 + 1000], false, true); }},
        {"clearing the selection", [&] { tree->ClearSelection(); }},
        {"a second plain click", [&] { press(items[kItems - 1], false, false); }},
    };
    const auto threadTime = [] {
        timespec now{};
        ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
    };
    // Each step runs three times and its quickest run counts: beside a busy
    // machine one run's time on the core grows with the other programs' use
    // of the core's caches, while a step that does too much is slow in every
    // run. An odd count leaves a Ctrl click's toggle as a single click does.
    for (const auto& step : steps) {
        auto quickest = std::chrono::nanoseconds::max();
        for (int run = 0; run < 3; ++run) {
            const auto start = threadTime();
            step.step();
            quickest = std::min<std::chrono::nanoseconds>(quickest, threadTime() - start);
        }
        if (testsupport::kToolkitTimesHeld) {
            EXPECT_LT(quickest, testsupport::TimeAllowance(std::chrono::milliseconds(100))) << step.what;
        }
    }
    // The walks still give the items in display order.
    press(items[5], false, false);
    press(items[kItems - 2], true, false);
    press(last, true, false);
    EXPECT_EQ(tree->GetSelectedShownItems(), (std::vector<wxTreeItemId>{items[5], items[kItems - 2], last}));
    EXPECT_TRUE(tree->GetNextSelected(items[5]) == items[kItems - 2]);
    EXPECT_TRUE(tree->GetPrevSelected(last) == items[kItems - 2]);
    frame->Destroy();
    testsupport::DrainEvents();
}

// Whether a 3 x 3 block of the colour lies in the rectangle: the expander's
// triangle has one, the tree's dotted connecting lines never do.
bool HasSolidBlock(const wxImage& picture, const wxRect& area, const wxColour& colour)
{
    const auto near = [&](int x, int y) {
        return std::abs(picture.GetRed(x, y) - colour.Red()) + std::abs(picture.GetGreen(x, y) - colour.Green()) +
                   std::abs(picture.GetBlue(x, y) - colour.Blue()) <
               60;
    };
    const wxRect inside = area.Intersect(wxRect(1, 1, picture.GetWidth() - 2, picture.GetHeight() - 2));
    for (int y = inside.GetTop(); y <= inside.GetBottom(); ++y) {
        for (int x = inside.GetLeft(); x <= inside.GetRight(); ++x) {
            bool solid = true;
            for (int dy = -1; dy <= 1 && solid; ++dy)
                for (int dx = -1; dx <= 1 && solid; ++dx)
                    solid = near(x + dx, y + dy);
            if (solid)
                return true;
        }
    }
    return false;
}

// The theme draws its expanders dark grey, which vanished on the play list's
// dark background: a learner could not see which folder held anything. They
// now take the tree's text colour, on a dark and on a light background.
// Whether the caret's row lies whole within the tree's client area.
bool CaretInSight(CViewTree& tree)
{
    const wxTreeItemId caret = tree.GetFocusedItem();
    wxRect row;
    if (!caret.IsOk() || !tree.GetBoundingRect(caret, row, true))
        return false;
    return row.y >= 0 && row.GetBottom() < tree.GetClientSize().y;
}

// Keys typed into the tree (real X input) move the caret and the selection;
// the selected row is scrolled into sight after each, in a folder of 60
// items and of 200,000, also after folding and unfolding by key and Space.
TEST(ViewTreeKeysTest, TheSelectedRowStaysInSightAfterEveryKey)
{
    for (const int count : {60, 200 * 1000}) {
        SCOPED_TRACE(count);
        wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "tree");
        auto* tree = new CViewTree;
        ASSERT_TRUE(tree->Create(frame, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                 wxTR_DEFAULT_STYLE | wxTR_HIDE_ROOT));
        const wxTreeItemId root = tree->AddRoot("R");
        const wxTreeItemId top = tree->AppendItem(root, "top");
        tree->AppendItem(top, "inside.mp4");
        const wxTreeItemId big = tree->AppendItem(root, "big");
        for (int n = 0; n < count; ++n)
            tree->AppendItem(big, wxString::Format("f%06d.mp4", n));
        tree->Expand(top);
        tree->Expand(big);
        frame->SetSize(300, 400);
        ASSERT_TRUE(testsupport::FocusWindow(*tree));
        tree->SelectItem(top);
        tree->SetFocusedItem(top);

        wxUIActionSimulator keys;
        const struct {
            const char* what;
            std::vector<int> codes;
        } steps[] = {
            {"End", {WXK_END}},
            {"Home", {WXK_HOME}},
            {"End again", {WXK_END}},
            {"Space", {WXK_SPACE}},
            // Short of the end, where End left the caret.
            {"Home, then PgDn twice", {WXK_HOME, WXK_PAGEDOWN, WXK_PAGEDOWN}},
            {"Down twenty times", std::vector<int>(20, WXK_DOWN)},
            {"Left folds the folder, or goes to it", {WXK_LEFT, WXK_LEFT}},
            {"Right unfolds it again", {WXK_RIGHT}},
            {"End after the unfolding", {WXK_END}},
        };
        for (const auto& step : steps) {
            SCOPED_TRACE(step.what);
            const wxTreeItemId before = tree->GetFocusedItem();
            for (const int code : step.codes)
                keys.Char(code);
            // The last key has arrived once the caret stops moving; the row
            // must then be in sight.
            EXPECT_TRUE(testsupport::RunLoopUntil(
                [&] {
                    // Space leaves the caret where it is, Right unfolds the folder it is on.
                    const bool arrived = step.codes[0] == WXK_SPACE ||
                                         (step.codes[0] == WXK_RIGHT ? tree->IsExpanded(tree->GetFocusedItem())
                                                                     : tree->GetFocusedItem() != before);
                    return arrived && CaretInSight(*tree);
                },
                std::chrono::seconds(5)))
                << tree->GetItemText(tree->GetFocusedItem());
        }
        frame->Destroy();
        testsupport::DrainEvents();
    }
}

// A folder of 100 files as the play history shows it. Page Down once only
// scrolled the view a little and cleared the selection (Return then played
// the file clicked before), and Shift and End left no highlighted row in
// sight. Each step reads which rows are selected, where the caret is and
// whether its row is in sight; a page is a screenful less one row.
TEST(ViewTreeKeysTest, PageKeysMoveTheSelectionAPageAndKeepItInSight)
{
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "tree");
    auto* tree = new CViewTree;
    ASSERT_TRUE(tree->Create(frame, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTR_DEFAULT_STYLE | wxTR_HIDE_ROOT));
    const wxTreeItemId root = tree->AddRoot("R");
    const wxTreeItemId folder = tree->AppendItem(root, "history");
    std::vector<wxTreeItemId> items;
    for (int n = 0; n < 100; ++n)
        items.push_back(tree->AppendItem(folder, wxString::Format("h%03d.mp4", n)));
    tree->Expand(folder);
    frame->SetSize(300, 400);
    ASSERT_TRUE(testsupport::FocusWindow(*tree));
    testsupport::RunLoopFor(std::chrono::milliseconds(200));
    wxRect row;
    ASSERT_TRUE(tree->GetBoundingRect(items[0], row));
    const int page = tree->GetClientSize().y / row.height - 1;
    ASSERT_GT(page, 3);

    const auto indexOf = [&](wxTreeItemId item) {
        const auto found = std::find(items.begin(), items.end(), item);
        return found == items.end() ? -1 : static_cast<int>(found - items.begin());
    };
    const auto selected = [&] {
        std::vector<int> rows;
        for (const wxTreeItemId item : tree->GetSelectedShownItems())
            rows.push_back(indexOf(item));
        return rows;
    };
    const auto rowsFrom = [](int first, int last) {
        std::vector<int> rows;
        for (int n = first; n <= last; ++n)
            rows.push_back(n);
        return rows;
    };
    wxUIActionSimulator input;
    const auto click = [&](int index) {
        tree->EnsureVisible(items[index]);
        testsupport::RunLoopFor(std::chrono::milliseconds(100));
        wxRect rect;
        ASSERT_TRUE(tree->GetBoundingRect(items[index], rect, true));
        input.MouseMove(tree->ClientToScreen(wxPoint(rect.x + rect.width / 2, rect.y + rect.height / 2)));
        input.MouseClick();
        ASSERT_TRUE(testsupport::RunLoopUntil([&] { return selected() == std::vector<int> {index}; },
                                              std::chrono::seconds(5)));
    };

    const int mid = 10;
    const struct {
        const char* what;
        int click;   // the row clicked first; -1 for none
        int key;
        int modifiers;
        int caret;               // -1: the folder above the files
        std::vector<int> rows;   // selected afterwards, the folder as -1
    } steps[] = {
        {"PgDn near the end goes to the last row", 98, WXK_PAGEDOWN, wxMOD_NONE, 99, {99}},
        {"PgDn on the last row stays", -1, WXK_PAGEDOWN, wxMOD_NONE, 99, {99}},
        {"PgUp goes a page up", -1, WXK_PAGEUP, wxMOD_NONE, 99 - page, {99 - page}},
        {"Home goes to the folder", -1, WXK_HOME, wxMOD_NONE, -1, {-1}},
        {"PgDn from a clicked row", mid, WXK_PAGEDOWN, wxMOD_NONE, mid + page, {mid + page}},
        {"PgDn again", -1, WXK_PAGEDOWN, wxMOD_NONE, mid + 2 * page, {mid + 2 * page}},
        {"Shift+PgUp selects a page up", -1, WXK_PAGEUP, wxMOD_SHIFT, mid + page, rowsFrom(mid + page, mid + 2 * page)},
        {"Shift+PgDn shrinks it again", -1, WXK_PAGEDOWN, wxMOD_SHIFT, mid + 2 * page, {mid + 2 * page}},
        {"Shift+PgDn grows it down", -1, WXK_PAGEDOWN, wxMOD_SHIFT, mid + 3 * page, rowsFrom(mid + 2 * page, mid + 3 * page)},
        {"Shift+End from a clicked row", mid, WXK_END, wxMOD_SHIFT, 99, rowsFrom(mid, 99)},
        {"Shift+Home from there", -1, WXK_HOME, wxMOD_SHIFT, -1, rowsFrom(-1, mid)},
        {"End", -1, WXK_END, wxMOD_NONE, 99, {99}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.click >= 0)
            click(step.click);
        const wxTreeItemId caret = step.caret >= 0 ? items[step.caret] : folder;
        input.Char(step.key, step.modifiers);
        // The key has arrived once the caret is where it goes and the
        // selection follows; the caret's row must then be in sight.
        EXPECT_TRUE(testsupport::RunLoopUntil(
            [&] { return tree->GetFocusedItem() == caret && selected() == step.rows && CaretInSight(*tree); },
            std::chrono::seconds(5)))
            << "caret " << tree->GetItemText(tree->GetFocusedItem()) << ", " << selected().size()
            << " rows selected, in sight: " << CaretInSight(*tree);
    }
    frame->Destroy();
    testsupport::DrainEvents();
}

TEST_F(ViewTreeTest, ExpandersShowInTheTextColour)
{
    const struct {
        wxColour text, background;
    } looks[] = {{wxColour(255, 255, 255), wxColour(0x53, 0x53, 0x53)}, {wxColour(0, 0, 0), wxColour(250, 250, 250)}};
    for (const auto& look : looks) {
        SCOPED_TRACE(look.background.GetAsString().ToStdString());
        m_tree->SetForegroundColour(look.text);
        m_tree->SetBackgroundColour(look.background);
        for (const bool open : {true, false}) {
            SCOPED_TRACE(open ? "open" : "closed");
            open ? m_tree->Expand(b) : m_tree->Collapse(b);
            m_tree->Refresh();
            testsupport::RunLoopFor(std::chrono::milliseconds(200));
            const wxImage picture = testsupport::GrabFromScreen(*m_tree);
            ASSERT_TRUE(picture.IsOk());
            // The strip left of an item's text, where its expander is.
            const auto expanderStrip = [&](wxTreeItemId item) {
                wxRect rect;
                EXPECT_TRUE(m_tree->GetBoundingRect(item, rect, true));
                return wxRect(0, rect.y, rect.x, rect.height);
            };
            EXPECT_TRUE(HasSolidBlock(picture, expanderStrip(b), look.text)) << "B has children";
            EXPECT_FALSE(HasSolidBlock(picture, expanderStrip(c), look.text)) << "C has none";
        }
    }
}

// A closed item's picture points right, an open one's down; the ground is
// transparent.
TEST(TreeExpanderImagesTest, PointRightWhenClosedAndDownWhenOpen)
{
    const std::unique_ptr<wxImageList> images(MakeExpanderImages(*wxWHITE, wxSize(11, 11)));
    ASSERT_EQ(images->GetImageCount(), 4);
    // Opaque pixels per column and per row.
    const auto counts = [&](int index, bool columns) {
        const wxImage picture = images->GetBitmap(index).ConvertToImage();
        std::vector<int> sums(11, 0);
        for (int y = 0; y < 11; ++y)
            for (int x = 0; x < 11; ++x)
                if (!picture.IsTransparent(x, y))
                    ++sums[static_cast<size_t>(columns ? x : y)];
        std::erase(sums, 0);
        return sums;
    };
    for (const int closed : {0, 1}) {
        const std::vector<int> columns = counts(closed, true);
        ASSERT_GE(columns.size(), 3u);
        EXPECT_GT(columns.front(), 2 * columns.back()) << "tall on the left, a point on the right";
        EXPECT_LT(columns.size(), 11u) << "the ground is transparent";
    }
    for (const int open : {2, 3}) {
        const std::vector<int> rows = counts(open, false);
        ASSERT_GE(rows.size(), 3u);
        EXPECT_GT(rows.front(), 2 * rows.back()) << "wide at the top, a point below";
    }
}

} // namespace
