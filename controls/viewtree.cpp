#include "controls/viewtree.h"

#include "controls/treeexpanders.h"

#include <algorithm>
#include <unordered_set>

#include <wx/wupdlock.h>

namespace {

// Keys that leave the selection alone: those below the blank, and the ones
// that Windows numbers below it but the toolkit numbers higher (the
// modifiers, Pause, Caps Lock, Clear), so holding Ctrl or Shift before a
// click keeps what is selected.
bool KeepsSelection(int keyCode)
{
    switch (keyCode) {
    case WXK_SHIFT:
    case WXK_CONTROL:
    case WXK_ALT:
    case WXK_PAUSE:
    case WXK_CAPITAL:
    case WXK_CLEAR:
        return true;
    default:
        return keyCode < WXK_SPACE;
    }
}

} // namespace

CViewTree::CViewTree()
{
    Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& event) {
        // An item's expander opens or closes it through the toolkit alone.
        int flags = 0;
        HitTest(event.GetPosition(), flags);
        if (flags & wxTREE_HITTEST_ONITEMBUTTON) {
            event.Skip();
            return;
        }
        if (!OnLButtonDown(event.GetPosition(), event.ControlDown(), event.ShiftDown()))
            return;
        event.Skip();
        if (!event.ControlDown() && !event.ShiftDown())
            OnPlainClick();
    });
    Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& event) {
        if (OnKeyDown(event.GetKeyCode(), event.ShiftDown()))
            event.Skip();
        // The toolkit's tree moves the caret (Home, End, a page) or folds
        // the branch that held it without always scrolling: once it has,
        // the caret's row is brought into sight.
        CallAfter(&CViewTree::BringCaretIntoSight);
    });
    // The handle of a deleted item must not be used again. The deletion
    // concerns this tree alone: the windows above it are not asked, which
    // for tens of thousands of rows deleted at once held the window.
    Bind(wxEVT_TREE_DELETE_ITEM, [this](wxTreeEvent& event) {
        event.Skip();
        event.StopPropagation();
        if (event.GetItem() == m_hRangeAnchor)
            m_hRangeAnchor = wxTreeItemId();
    });
}

CViewTree::~CViewTree()
{
    // The items go while the anchor still stands: their deletion events
    // reach the handler above.
    DeleteAllItems();
}

bool CViewTree::Create(wxWindow* parent, int id, const wxPoint& pos, const wxSize& size, long style)
{
    return wxTreeCtrl::Create(parent, id, pos, size, style | wxTR_MULTIPLE);
}

bool CViewTree::SetForegroundColour(const wxColour& colour)
{
    if (!wxTreeCtrl::SetForegroundColour(colour))
        return false;
    AssignButtonsImageList(MakeExpanderImages(colour, FromDIP(wxSize(11, 11))));
    return true;
}

void CViewTree::SetSelected(wxTreeItemId item, bool selected)
{
    if (!item.IsOk() || IsSelected(item) == selected)
        return;
    // The toolkit's selection call also makes a newly selected item the
    // focused one: the caret goes back where it was.
    const wxTreeItemId caret = GetFocusedItem();
    SelectItem(item, selected);
    if (caret.IsOk() && GetFocusedItem() != caret)
        SetCaret(caret);
}

void CViewTree::SetCaret(wxTreeItemId item)
{
    if (!item.IsOk())
        return;
    // The toolkit moves its focused item only when it selects an item:
    // select it, then give it back its own state.
    const bool selected = IsSelected(item);
    if (selected)
        SelectItem(item, false);
    SelectItem(item, true);
    if (!selected)
        SelectItem(item, false);
}

wxTreeItemId CViewTree::FirstShownItem() const
{
    const wxTreeItemId root = GetRootItem();
    if (!root.IsOk() || !HasFlag(wxTR_HIDE_ROOT))
        return root;
    wxTreeItemIdValue cookie;
    return GetFirstChild(root, cookie);
}

wxTreeItemId CViewTree::NextShownItem(wxTreeItemId item) const
{
    if (!item.IsOk())
        return wxTreeItemId();
    if (ItemHasChildren(item) && IsExpanded(item)) {
        wxTreeItemIdValue cookie;
        const wxTreeItemId child = GetFirstChild(item, cookie);
        if (child.IsOk())
            return child;
    }
    const wxTreeItemId root = GetRootItem();
    for (wxTreeItemId level = item; level.IsOk() && level != root; level = GetItemParent(level)) {
        const wxTreeItemId sibling = GetNextSibling(level);
        if (sibling.IsOk())
            return sibling;
    }
    return wxTreeItemId();
}

wxTreeItemId CViewTree::LastShownDescendant(wxTreeItemId item) const
{
    while (ItemHasChildren(item) && IsExpanded(item)) {
        const wxTreeItemId last = GetLastChild(item);
        if (!last.IsOk())
            break;
        item = last;
    }
    return item;
}

wxTreeItemId CViewTree::PrevShownItem(wxTreeItemId item) const
{
    if (!item.IsOk())
        return wxTreeItemId();
    const wxTreeItemId sibling = GetPrevSibling(item);
    if (sibling.IsOk())
        return LastShownDescendant(sibling);
    const wxTreeItemId parent = GetItemParent(item);
    if (!parent.IsOk() || (parent == GetRootItem() && HasFlag(wxTR_HIDE_ROOT)))
        return wxTreeItemId();
    return parent;
}

wxTreeItemId CViewTree::LastShownItem() const
{
    const wxTreeItemId root = GetRootItem();
    if (!root.IsOk())
        return wxTreeItemId();
    if (!HasFlag(wxTR_HIDE_ROOT))
        return LastShownDescendant(root);
    const wxTreeItemId last = GetLastChild(root);
    return last.IsOk() ? LastShownDescendant(last) : wxTreeItemId();
}

int CViewTree::RowsInSight() const
{
    wxRect row;
    const wxTreeItemId caret = GetFocusedItem();
    int height = 0;
    if (caret.IsOk() && GetBoundingRect(caret, row))
        height = row.height;
    if (height <= 0)
        height = GetCharHeight() + 2;
    return std::max(1, GetClientSize().y / height);
}

wxTreeItemId CViewTree::PageKeyTarget(int keyCode) const
{
    switch (keyCode) {
    case WXK_HOME:
    case WXK_NUMPAD_HOME:
        return FirstShownItem();
    case WXK_END:
    case WXK_NUMPAD_END:
        return LastShownItem();
    case WXK_PAGEUP:
    case WXK_NUMPAD_PAGEUP:
    case WXK_PAGEDOWN:
    case WXK_NUMPAD_PAGEDOWN:
        break;
    default:
        return wxTreeItemId();
    }
    const bool down = keyCode == WXK_PAGEDOWN || keyCode == WXK_NUMPAD_PAGEDOWN;
    wxTreeItemId target = GetFocusedItem();
    if (!target.IsOk() || !IsShown(target))
        return down ? FirstShownItem() : LastShownItem();
    // A page less one row: the row at the edge stays in sight, as a
    // reminder of where the learner was.
    for (int step = std::max(1, RowsInSight() - 1); step > 0; --step) {
        const wxTreeItemId next = down ? NextShownItem(target) : PrevShownItem(target);
        if (!next.IsOk())
            break;
        target = next;
    }
    return target;
}

bool CViewTree::IsShown(wxTreeItemId item) const
{
    const wxTreeItemId root = GetRootItem();
    if (!item.IsOk() || (item == root && HasFlag(wxTR_HIDE_ROOT)))
        return false;
    for (wxTreeItemId parent = GetItemParent(item); parent.IsOk(); parent = GetItemParent(parent))
        if (!IsExpanded(parent) && !(parent == root && HasFlag(wxTR_HIDE_ROOT)))
            return false;
    return true;
}

void CViewTree::WalkShownItems(const std::function<bool(wxTreeItemId)>& visit) const
{
    // Children are reached through the parent's cookie, which is an index:
    // asking the toolkit for an item's next sibling searches the sibling
    // list, and a walk of 200,000 siblings that way takes a minute.
    const wxTreeItemId root = GetRootItem();
    if (!root.IsOk())
        return;
    struct SLevel {
        wxTreeItemId parent;
        wxTreeItemIdValue cookie;
        bool started;
    };
    std::vector<SLevel> levels;
    const auto enter = [&](wxTreeItemId item) {
        if (ItemHasChildren(item) && (IsExpanded(item) || (item == root && HasFlag(wxTR_HIDE_ROOT))))
            levels.push_back({item, nullptr, false});
    };
    if (!HasFlag(wxTR_HIDE_ROOT) && !visit(root))
        return;
    enter(root);
    while (!levels.empty()) {
        SLevel& level = levels.back();
        const wxTreeItemId child = level.started ? GetNextChild(level.parent, level.cookie)
                                                 : GetFirstChild(level.parent, level.cookie);
        level.started = true;
        if (!child.IsOk()) {
            levels.pop_back();
            continue;
        }
        if (!visit(child))
            return;
        enter(child);
    }
}

void CViewTree::ClearSelection()
{
    // Only the selected items are touched: the toolkit lists them in one pass.
    wxArrayTreeItemIds selected;
    GetSelections(selected);
    wxWindowUpdateLocker frozen(this);
    for (const wxTreeItemId item : selected)
        if (IsShown(item))
            SetSelected(item, false);
}

bool CViewTree::SelectRange(wxTreeItemId from, wxTreeItemId to)
{
    if (!IsShown(from) && !IsShown(to))
        return false;
    // The shown items from the first end met to the other end (or, when
    // that one is not shown, to the last shown item).
    std::vector<wxTreeItemId> range;
    bool inside = false;
    WalkShownItems([&](wxTreeItemId item) {
        const bool end = item == from || item == to;
        if (inside || end)
            range.push_back(item);
        if (end && inside)
            return false;
        if (end)
            inside = from != to;
        return true;
    });
    if (range.empty())
        return false;
    // Each selection call scrolls to its item and redraws its line: the
    // window draws once, at the end.
    wxWindowUpdateLocker frozen(this);
    SetCaret(to);
    const wxTreeItemId caret = GetFocusedItem();
    // What is selected and shown outside the range loses the selection.
    const std::unordered_set<void*> kept = [&] {
        std::unordered_set<void*> ids;
        for (const wxTreeItemId item : range)
            ids.insert(item.GetID());
        return ids;
    }();
    wxArrayTreeItemIds selected;
    GetSelections(selected);
    for (const wxTreeItemId item : selected)
        if (!kept.count(item.GetID()) && IsShown(item))
            SelectItem(item, false);
    for (const wxTreeItemId item : range)
        if (!IsSelected(item))
            SelectItem(item, true);
    // Selecting moves the toolkit's focused item: it goes back once.
    if (caret.IsOk() && GetFocusedItem() != caret)
        SetCaret(caret);
    return true;
}

wxTreeItemId CViewTree::GetFirstSelected() const
{
    wxTreeItemId found;
    WalkShownItems([&](wxTreeItemId item) {
        if (IsSelected(item))
            found = item;
        return !found.IsOk();
    });
    return found;
}

wxTreeItemId CViewTree::GetNextSelected(wxTreeItemId after) const
{
    wxTreeItemId found;
    bool passed = false;
    WalkShownItems([&](wxTreeItemId item) {
        if (passed && IsSelected(item))
            found = item;
        if (item == after)
            passed = true;
        return !found.IsOk();
    });
    return found;
}

wxTreeItemId CViewTree::GetPrevSelected(wxTreeItemId before) const
{
    wxTreeItemId found;
    WalkShownItems([&](wxTreeItemId item) {
        if (item == before)
            return false;
        if (IsSelected(item))
            found = item;
        return true;
    });
    return found;
}

std::vector<wxTreeItemId> CViewTree::GetSelectedShownItems() const
{
    std::vector<wxTreeItemId> items;
    WalkShownItems([&](wxTreeItemId item) {
        if (IsSelected(item))
            items.push_back(item);
        return true;
    });
    return items;
}

void CViewTree::MoveCaret(wxTreeItemId item)
{
    // Moving the caret takes the selection with it, as a single click would.
    const wxTreeItemId old = GetFocusedItem();
    if (old.IsOk() && old != item)
        SetSelected(old, false);
    SetSelected(item, true);
    SetCaret(item);
}

bool CViewTree::OnLButtonDown(const wxPoint& point, bool ctrl, bool shift)
{
    int flags = 0;
    const wxTreeItemId hit = HitTest(point, flags);
    const bool onItem = hit.IsOk() && (flags & (wxTREE_HITTEST_ONITEMICON | wxTREE_HITTEST_ONITEMLABEL |
                                                wxTREE_HITTEST_ONITEMINDENT | wxTREE_HITTEST_ONITEMRIGHT)) != 0;
    if (ctrl) {
        if (!onItem)
            return true;
        // The clicked item turns over; the caret moves to it and every other
        // item keeps its state.
        SetSelected(hit, !IsSelected(hit));
        SetCaret(hit);
        m_hRangeAnchor = wxTreeItemId();
        SetFocus();
        return false;
    }
    if (shift) {
        if (!m_hRangeAnchor.IsOk())
            m_hRangeAnchor = GetFocusedItem();
        if (!m_hRangeAnchor.IsOk() || !onItem)
            return true;
        SelectRange(m_hRangeAnchor, hit);
        SetFocus();
        return false;
    }
    ClearSelection();
    m_hRangeAnchor = wxTreeItemId();
    return true;
}

void CViewTree::BringCaretIntoSight()
{
    const wxTreeItemId caret = GetFocusedItem();
    if (caret.IsOk())
        EnsureVisible(caret);
}

bool CViewTree::OnKeyDown(int keyCode, bool shift)
{
    const bool arrow = keyCode == WXK_UP || keyCode == WXK_DOWN;
    if (arrow && shift) {
        const wxTreeItemId caret = GetFocusedItem();
        if (!m_hRangeAnchor.IsOk()) {
            m_hRangeAnchor = caret;
            ClearSelection();
        }
        const wxTreeItemId next = keyCode == WXK_UP ? PrevShownItem(caret) : NextShownItem(caret);
        if (!next.IsOk())
            return false;
        // Moving onto an unselected item extends the range (the item left
        // stays selected); moving onto a selected one shrinks it.
        const bool nextWasSelected = IsSelected(next);
        MoveCaret(next);
        if (!nextWasSelected)
            SetSelected(caret, true);
        EnsureVisible(next);
        return false;
    }
    // The toolkit's tree only scrolls on a page key (the caret stays, the
    // selection went) and scrolls nothing on Shift and End: these keys are
    // handled here, like the arrows.
    const wxTreeItemId target = PageKeyTarget(keyCode);
    if (target.IsOk()) {
        if (shift) {
            if (!m_hRangeAnchor.IsOk())
                m_hRangeAnchor = GetFocusedItem().IsOk() ? GetFocusedItem() : target;
            SelectRange(m_hRangeAnchor, target);
        } else {
            m_hRangeAnchor = wxTreeItemId();
            ClearSelection();
            MoveCaret(target);
        }
        EnsureVisible(target);
        return false;
    }
    if (!KeepsSelection(keyCode)) {
        m_hRangeAnchor = wxTreeItemId();
        ClearSelection();
    }
    return true;
}
