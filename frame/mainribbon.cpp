// The ribbon area of the main window.
#include "frame/mainribbon.h"

#include <algorithm>

#include <wx/bmpbuttn.h>
#include <wx/colordlg.h>
#include <wx/combobox.h>
#include <wx/dcbuffer.h>
#include <wx/fontenum.h>
#include <wx/menu.h>
#include <wx/popupwin.h>
#include <wx/ribbon/art.h>
#include <wx/ribbon/page.h>
#include <wx/ribbon/panel.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include "ui/wxcolour.h"
#include "ui/wxtext.h"
#include "ui/icons.h"
#include "frame/ribbonfoldpanel.h"

namespace {

// Walks up from the parent, not from the window itself, and returns the art provider of the
// nearest wxRibbonControl ancestor; it returns null when no ancestor is a ribbon control, and
// callers then fall back to system colours.
wxRibbonArtProvider* FindRibbonArt(const wxWindow* window)
{
    for (const wxWindow* p = window->GetParent(); p; p = p->GetParent()) {
        if (auto* control = dynamic_cast<const wxRibbonControl*>(p))
            return control->GetArtProvider();
    }
    return nullptr;
}

// The ribbon page's background under `window`, in the ribbon's current
// colours, so that controls of our own blend in with its buttons.
void DrawRibbonBackground(wxDC& dc, wxWindow* window)
{
    // Inside a ribbon, the whole client area is painted as button-bar background, so the control
    // shows the same fill as the ribbon buttons around it.
    if (wxRibbonArtProvider* art = FindRibbonArt(window)) {
        art->DrawButtonBarBackground(dc, window, wxRect(window->GetClientSize()));
        return;
    }
    const wxWindow* parent = window->GetParent();
    // Outside a ribbon, the area is cleared flat to the parent's background colour, or to the
    // window's own colour when there is no parent.
    dc.SetBackground(wxBrush(parent ? parent->GetBackgroundColour() : window->GetBackgroundColour()));
    dc.Clear();
}

// A disabled control always gets the system grey text, even inside a ribbon; an enabled one takes
// the art provider's button-bar label colour, or the system button text colour when no provider is
// found.
wxColour RibbonLabelColour(const wxWindow* window, bool enabled)
{
    if (!enabled)
        return wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT);
    if (wxRibbonArtProvider* art = FindRibbonArt(window))
        return art->GetColour(wxRIBBON_ART_BUTTON_BAR_LABEL_COLOUR);
    return wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT);
}

// The toolkit's look of the ribbon, but for a checked drop-down button: the
// toolkit draws only plain toggle buttons pressed, so a checked switch with a
// menu (启用点读) would look the same on and off. Its main part is drawn
// pressed, as a checked toggle button is.
class CRibbonArt : public wxRibbonAUIArtProvider {
public:
    // The copy must be a CRibbonArt and not the base type, or any clone the toolkit makes would
    // lose the override below; CloneTo carries the base provider's settings over to it.
    wxRibbonArtProvider* Clone() const override
    {
        auto* copy = new CRibbonArt;
        CloneTo(copy);
        return copy;
    }

    void DrawButtonBarButton(wxDC& dc, wxWindow* wnd, const wxRect& rect, wxRibbonButtonKind kind, long state,
                             const wxString& label, const wxBitmap& large, const wxBitmap& small) override
    {
        // Adding the normal-active state makes the base class draw the main part of a toggled
        // hybrid button as pressed; every other kind and state is passed through unchanged.
        if (kind == wxRIBBON_BUTTON_HYBRID && (state & wxRIBBON_BUTTONBAR_BUTTON_TOGGLED))
            state |= wxRIBBON_BUTTONBAR_BUTTON_NORMAL_ACTIVE;
        wxRibbonAUIArtProvider::DrawButtonBarButton(dc, wnd, rect, kind, state, label, large, small);
    }
};

// The label before the edit box, drawn in the ribbon's label colour.
class CRibbonLabel : public wxWindow {
public:
    // The text is converted once here; the minimum size is its extent plus 2 DIP each way, so the
    // label never clips.
    CRibbonLabel(wxWindow* parent, const CString& text) : wxWindow(parent, wxID_ANY), m_text(ToWx(text))
    {
        // With wxBG_STYLE_PAINT the paint handler draws the whole background itself, which
        // wxAutoBufferedPaintDC needs and which stops an erase flicker.
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        const wxSize extent = GetTextExtent(m_text);
        SetMinSize(wxSize(extent.x + FromDIP(2), extent.y + FromDIP(2)));
        Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
            wxAutoBufferedPaintDC dc(this);
            DrawRibbonBackground(dc, this);
            dc.SetFont(GetFont());
            dc.SetTextForeground(RibbonLabelColour(this, true));
            // The text sits at x 0 and is centred vertically: with a client height of 24 and a
            // text height of 16 it is drawn at y 4.
            dc.DrawText(m_text, 0, (GetClientSize().y - dc.GetTextExtent(m_text).y) / 2);
        });
    }

private:
    wxString m_text;
};

} // namespace

// ---- CMainRibbonBar --------------------------------------------------------

wxRect CMainRibbonBar::GetTabRect(int index) const
{
    // Uses the tab information the base bar keeps per page; an index out of range or a hidden page
    // gives an empty rectangle rather than a stale one.
    if (index < 0 || index >= static_cast<int>(m_pages.GetCount()) || !m_pages.Item(index).shown)
        return wxRect();
    return m_pages.Item(index).rect;
}

// While the panels are hidden, only the height changes, to the tab row's height, so the sizer
// gives the bar no room for panels.
wxSize CMainRibbonBar::GetMinSize() const
{
    wxSize size = wxRibbonBar::GetMinSize();
    if (m_bPanelsHidden)
        size.y = m_tab_height;
    return size;
}

// Best size follows the same rule as GetMinSize; if only one of them were cut, a sizer asking the
// other would still reserve the panels' height.
wxSize CMainRibbonBar::DoGetBestSize() const
{
    wxSize size = wxRibbonBar::DoGetBestSize();
    if (m_bPanelsHidden)
        size.y = m_tab_height;
    return size;
}

// ---- CRibbonCommandBar -----------------------------------------------------

CRibbonCommandBar::CRibbonCommandBar(wxWindow* parent, wxWindowID id) : wxRibbonButtonBar(parent, id) {}

// The button kind is chosen in order: a hybrid element stays hybrid even when checkable, any other
// checkable element becomes a toggle, and the rest are normal buttons; the 32 and 16 pixel icons
// serve the large and small layouts.
void CRibbonCommandBar::AddElement(const SRibbonElement& element)
{
    wxRibbonButtonKind kind = wxRIBBON_BUTTON_NORMAL;
    if (element.kind == ERibbonElementKind::Hybrid)
        kind = wxRIBBON_BUTTON_HYBRID;
    else if (element.checkable)
        kind = wxRIBBON_BUTTON_TOGGLE;
    // No tooltip: it would only repeat the label the button shows, and the
    // toolkit puts it under the pointer, over the button below, where it
    // takes the click meant for that one.
    AddButton(element.id, ToWx(element.text), LoadCommandIcon(element.id, 32), LoadCommandIcon(element.id, 16),
              wxNullBitmap, wxNullBitmap, kind, wxString());
    // A small element is capped at the medium size class, so the bar never gives it the large
    // layout.
    if (element.size == ERibbonElementSize::Small)
        SetButtonMaxSizeClass(element.id, wxRIBBON_BUTTONBAR_BUTTON_MEDIUM);
    SState state;
    state.text = element.text;
    // The cached text lets UpdateWindowUI skip unchanged labels; a repeated id overwrites its
    // state entry but adds a second entry to m_elements.
    m_states[element.id] = state;
    m_elements.push_back(element);
}

wxSize CRibbonCommandBar::GetMinSize() const
{
    // Once KeepFullSize has been called, the minimum size equals the best size, so the panel
    // cannot shrink the bar to its smaller layouts.
    return m_fullSize ? DoGetBestSize() : wxRibbonButtonBar::GetMinSize();
}

// Reads the bar's own cache, not the toolkit; an id that was never added reads as disabled.
bool CRibbonCommandBar::IsButtonEnabled(int id) const
{
    auto found = m_states.find(id);
    return found != m_states.end() && found->second.enabled;
}

// Also from the cache; an unknown id reads as unchecked.
bool CRibbonCommandBar::IsButtonChecked(int id) const
{
    auto found = m_states.find(id);
    return found != m_states.end() && found->second.checked;
}

// An unknown id gives an empty string.
CString CRibbonCommandBar::GetButtonText(int id) const
{
    auto found = m_states.find(id);
    return found != m_states.end() ? found->second.text : CString();
}

// Linear search in adding order, first match wins; the returned pointer points into m_elements and
// holds only until the next element is added.
const SRibbonElement* CRibbonCommandBar::FindElement(int id) const
{
    for (const SRibbonElement& element : m_elements) {
        if (element.id == id)
            return &element;
    }
    return nullptr;
}

// The cache changes only for ids that were added, but the toolkit call is made either way.
void CRibbonCommandBar::EnableButton(int button_id, bool enable)
{
    auto found = m_states.find(button_id);
    if (found != m_states.end())
        found->second.enabled = enable;
    wxRibbonButtonBar::EnableButton(button_id, enable);
}

// As in EnableButton, only a known id updates the cache.
void CRibbonCommandBar::ToggleButton(int button_id, bool checked)
{
    auto found = m_states.find(button_id);
    if (found != m_states.end())
        found->second.checked = checked;
    // A drop-down button takes the toggled state too: CRibbonArt draws it.
    wxRibbonButtonBar::ToggleButton(button_id, checked);
}

void CRibbonCommandBar::UpdateWindowUI(long flags)
{
    // The bar's own id first (nothing handles it), as every window does.
    wxWindowBase::UpdateWindowUI(flags);

    // Idle updates skip bars the learner cannot see (the other categories);
    // an explicit update does every button.
    if ((flags & wxUPDATE_UI_FROMIDLE) && !IsShownOnScreen())
        return;

    // The update events go to the target's handler (the CMainRibbon, set when the bar is built) so
    // they travel on to the frame's handlers; without a target the bar handles them itself.
    wxWindow* target = m_updateTarget ? m_updateTarget : this;
    bool relabelled = false;
    for (const SRibbonElement& element : m_elements) {
        wxUpdateUIEvent update(element.id);
        update.SetEventObject(this);
        // An event nobody handled leaves the button as it is.
        if (!target->GetEventHandler()->ProcessEvent(update))
            continue;
        SState& state = m_states[element.id];
        // Only a value different from the cache is pushed to the toolkit, so idle updates do not
        // touch buttons whose state has not changed.
        if (update.GetSetEnabled() && update.GetEnabled() != state.enabled)
            EnableButton(element.id, update.GetEnabled());
        if (update.GetSetChecked() && update.GetChecked() != state.checked)
            ToggleButton(element.id, update.GetChecked());
        if (update.GetSetText()) {
            const CString text = FromWx(update.GetText());
            if (text != state.text) {
                state.text = text;
                // A new label can change button widths; Realize runs once after the loop instead
                // of once per relabelled button.
                SetButtonText(element.id, update.GetText());
                relabelled = true;
            }
        }
    }
    if (relabelled)
        Realize();
}

// ---- CRibbonColorButton ----------------------------------------------------

namespace {

// The palette of a colour button: the automatic colour, the standard colours
// in a grid, and the button that opens the colour dialog.
class CColorPalettePopup : public wxPopupTransientWindow {
public:
    // Geometry in DIPs: eight columns of 16-DIP cells, a 4-DIP margin and 24-DIP rows for the two
    // text buttons; the enum's negative codes can never collide with a cell index, which starts at
    // 0.
    static constexpr int kColumns = 8;
    static constexpr int kCell = 16;
    static constexpr int kMargin = 4;
    static constexpr int kRow = 24;
    enum { kNone = -1, kAutomatic = -2, kOther = -3 };

    explicit CColorPalettePopup(CRibbonColorButton* owner)
        : wxPopupTransientWindow(owner, wxBORDER_SIMPLE), m_owner(owner)
    {
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        const int rows = Rows();
        // For the 32 standard colours, Rows gives 4, so the client size is 8 + 8 × 16 = 136 DIP
        // wide and 8 + 48 + 64 + 8 = 128 DIP high.
        SetClientSize(FromDIP(wxSize(2 * kMargin + kColumns * kCell, 2 * kMargin + 2 * kRow + rows * kCell + 8)));
        Bind(wxEVT_PAINT, &CColorPalettePopup::OnPaint, this);
        Bind(wxEVT_LEFT_UP, &CColorPalettePopup::OnLeftUp, this);
        Bind(wxEVT_MOTION, &CColorPalettePopup::OnMotion, this);
    }

protected:
    // A palette is made for each opening; it goes once it has closed, from
    // the owner's queue, never inside its own event handling.
    void OnDismiss() override
    {
        CColorPalettePopup* self = this;
        // Only the pointer is captured; the palette is destroyed later on the owner's queue,
        // because destroying it inside OnDismiss would delete it during its own event handling.
        m_owner->CallAfter([self] { self->Destroy(); });
    }

private:
    static int Rows()
    {
        const int count = static_cast<int>(CRibbonColorButton::GetStandardColors().size());
        // Rounds up: 32 colours give (32 + 7) / 8 = 4 rows, and 33 would give 5.
        return (count + kColumns - 1) / kColumns;
    }

    wxRect Scaled(int x, int y, int w, int h) const
    {
        return wxRect(FromDIP(wxPoint(x, y)), FromDIP(wxSize(w, h)));
    }
    wxRect AutomaticRect() const
    {
        return Scaled(kMargin, kMargin, kColumns * kCell, kRow - 2);
    }
    wxRect CellRect(int index) const
    {
        const int x = kMargin + (index % kColumns) * kCell;
        // Cells start 4 DIP below the automatic row; index 9 is column 1, row 1, at x 4 + 16 = 20
        // and y 4 + 24 + 4 + 16 = 48, then inset by 1 to a 14 × 14 square.
        const int y = kMargin + kRow + 4 + (index / kColumns) * kCell;
        return Scaled(x + 1, y + 1, kCell - 2, kCell - 2);
    }
    wxRect OtherRect() const
    {
        // With 4 rows the grid ends at y 4 + 24 + 4 + 64 = 96 and this row begins at 100, leaving
        // a 4-DIP gap.
        return Scaled(kMargin, kMargin + kRow + 8 + Rows() * kCell, kColumns * kCell, kRow - 2);
    }

    int HitTest(const wxPoint& p) const
    {
        // The regions do not overlap, so the order of tests is free; a point in a gap or margin
        // gives kNone.
        if (AutomaticRect().Contains(p))
            return kAutomatic;
        if (OtherRect().Contains(p))
            return kOther;
        const int count = static_cast<int>(CRibbonColorButton::GetStandardColors().size());
        for (int i = 0; i < count; ++i) {
            if (CellRect(i).Contains(p))
                return i;
        }
        return kNone;
    }

    void DrawTextButton(wxDC& dc, const wxRect& rect, const CString& text, const wxColour* swatch, bool hot) const
    {
        // The hot look, an orange outline over a light fill, is the same one the colour button
        // uses on hover.
        dc.SetPen(hot ? wxPen(wxColour(230, 160, 40)) : *wxTRANSPARENT_PEN);
        dc.SetBrush(hot ? wxBrush(wxColour(255, 230, 170)) : *wxTRANSPARENT_BRUSH);
        dc.DrawRectangle(rect);
        int x = rect.x + FromDIP(4);
        if (swatch) {
            // The swatch is a square inset 4 DIP from top and bottom, and the label moves right by
            // its side plus 6 DIP.
            const int side = rect.height - FromDIP(8);
            dc.SetPen(wxPen(wxColour(120, 120, 120)));
            dc.SetBrush(wxBrush(*swatch));
            dc.DrawRectangle(x, rect.y + FromDIP(4), side, side);
            x += side + FromDIP(6);
        }
        dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_MENUTEXT));
        const wxString label = ToWx(text);
        dc.DrawText(label, x, rect.y + (rect.height - dc.GetTextExtent(label).y) / 2);
    }

    void OnPaint(wxPaintEvent&)
    {
        wxAutoBufferedPaintDC dc(this);
        dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_MENU)));
        dc.Clear();
        dc.SetFont(GetFont());
        const wxColour automatic = ToWxColour(m_owner->GetAutomaticColor());
        // The swatch shows the owner's automatic colour, which SelectColor applies when this row
        // is clicked.
        DrawTextButton(dc, AutomaticRect(), "常用颜色", &automatic, m_hot == kAutomatic);
        const std::vector<COLORREF>& colors = CRibbonColorButton::GetStandardColors();
        for (int i = 0; i < static_cast<int>(colors.size()); ++i) {
            wxRect cell = CellRect(i);
            dc.SetPen(wxPen(m_hot == i ? wxColour(230, 120, 0) : wxColour(150, 150, 150)));
            dc.SetBrush(wxBrush(ToWxColour(colors[i])));
            dc.DrawRectangle(cell);
            // The current colour gets a black frame one pixel outside its cell; the match is
            // exact, so a colour picked in the dialog that is not in the list marks no cell.
            if (colors[i] == m_owner->GetColor()) {
                dc.SetBrush(*wxTRANSPARENT_BRUSH);
                dc.SetPen(wxPen(wxColour(0, 0, 0)));
                dc.DrawRectangle(cell.Inflate(1));
            }
        }
        DrawTextButton(dc, OtherRect(), "添加颜色", nullptr, m_hot == kOther);
        dc.SetPen(wxPen(wxColour(150, 150, 150)));
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        // The outer border is drawn last, over whatever the buttons drew at the edges.
        dc.DrawRectangle(GetClientRect());
    }

    void OnMotion(wxMouseEvent& event)
    {
        // Repaints only when the pointer moves into a different region, not on every motion.
        const int hot = HitTest(event.GetPosition());
        if (hot != m_hot) {
            m_hot = hot;
            Refresh();
        }
    }

    void OnLeftUp(wxMouseEvent& event)
    {
        const int hit = HitTest(event.GetPosition());
        // A click in a gap keeps the palette open.
        if (hit == kNone)
            return;
        // The palette is dismissed before acting; its destruction waits on the owner's queue, and
        // the deferred dialog below captures the owner, not this palette.
        DismissAndNotify();
        CRibbonColorButton* owner = m_owner;
        if (hit == kAutomatic) {
            // SelectColor both sets the colour and sends the button's command to the frame.
            owner->SelectColor(owner->GetAutomaticColor());
        } else if (hit == kOther) {
            // The dialog is modal: open it once the palette has gone.
            owner->CallAfter([owner] {
                wxColourData data;
                data.SetColour(ToWxColour(owner->GetColor()));
                // The dialog belongs to the owner's top-level window and starts at the current
                // colour; closing it with anything but OK leaves the colour as it was.
                wxColourDialog dialog(wxGetTopLevelParent(owner), &data);
                dialog.SetTitle(ToWx(CString("添加颜色")));
                if (dialog.ShowModal() == wxID_OK)
                    owner->SelectColor(FromWxColour(dialog.GetColourData().GetColour()));
            });
        } else {
            // HitTest returns only indexes below the list's size, so this index is in range.
            owner->SelectColor(CRibbonColorButton::GetStandardColors()[hit]);
        }
    }

    CRibbonColorButton* m_owner;
    int m_hot = kNone;
};

} // namespace

// The current colour and the automatic colour both start as the element's initial colour, so the
// automatic entry in the palette returns to it.
CRibbonColorButton::CRibbonColorButton(wxWindow* parent, const SRibbonElement& element)
    : wxWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE),
      m_commandId(element.id), m_text(element.text), m_color(element.initialColor), m_automatic(element.initialColor)
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    const wxSize text = GetTextExtent(ToWx(m_text));
    // Width is the 16-DIP icon, 6 + 6 DIP of spacing, the text and the 12-DIP arrow strip: at 100
    // % scaling a 40-pixel label gives 80 pixels; height is at least 22 DIP or the text height
    // plus 6.
    const wxSize size(FromDIP(16 + 6 + 6) + text.x + ArrowWidth(), std::max(FromDIP(22), text.y + FromDIP(6)));
    SetMinSize(size);
    SetSize(size);
    Bind(wxEVT_PAINT, &CRibbonColorButton::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &CRibbonColorButton::OnLeftDown, this);
    Bind(wxEVT_LEFT_UP, &CRibbonColorButton::OnLeftUp, this);
    Bind(wxEVT_ENTER_WINDOW, &CRibbonColorButton::OnEnterLeave, this);
    Bind(wxEVT_LEAVE_WINDOW, &CRibbonColorButton::OnEnterLeave, this);
}

const std::vector<COLORREF>& CRibbonColorButton::GetStandardColors()
{
    // Built once on the first call and shared by every button and palette; the order gives the
    // grid position, eight to a row, 32 colours in all.
    static const std::vector<COLORREF> colors = {
        RGB(0, 0, 0),       RGB(128, 128, 128), RGB(128, 0, 0),     RGB(128, 128, 0),
        RGB(0, 128, 0),     RGB(0, 128, 128),   RGB(0, 0, 128),     RGB(128, 0, 128),
        RGB(255, 255, 255), RGB(192, 192, 192), RGB(255, 0, 0),     RGB(255, 255, 0),
        RGB(0, 255, 0),     RGB(0, 255, 255),   RGB(0, 0, 255),     RGB(255, 0, 255),
        RGB(64, 64, 64),    RGB(83, 83, 83),    RGB(255, 153, 0),   RGB(255, 204, 153),
        RGB(204, 255, 204), RGB(204, 236, 255), RGB(153, 204, 255), RGB(204, 153, 255),
        RGB(240, 240, 240), RGB(255, 251, 240), RGB(153, 51, 0),    RGB(51, 51, 153),
        RGB(0, 102, 204),   RGB(51, 153, 102),  RGB(255, 102, 0),   RGB(102, 0, 102),
    };
    return colors;
}

int CRibbonColorButton::ArrowWidth() const
{
    return FromDIP(12);
}

// Changes only what is shown and sends no command, for colours the program sets; SelectColor adds
// the command.
void CRibbonColorButton::SetColor(COLORREF color)
{
    m_color = color;
    Refresh();
}

void CRibbonColorButton::SelectColor(COLORREF color)
{
    SetColor(color);
    SendCommandToFrame(this, m_commandId);
}

// Repaints only when the state really changed, because Draw picks every colour from the enabled
// state.
bool CRibbonColorButton::Enable(bool enable)
{
    const bool changed = wxWindow::Enable(enable);
    if (changed)
        Refresh();
    return changed;
}

void CRibbonColorButton::Draw(wxDC& dc) const
{
    const wxSize size = GetClientSize();
    // The cast is needed only because DrawRibbonBackground takes a non-const window; it is used
    // here just to read sizes and colours.
    DrawRibbonBackground(dc, const_cast<CRibbonColorButton*>(this));
    const bool enabled = IsThisEnabled();
    // On hover or press the highlight is drawn, with a line at the arrow strip's edge that marks
    // the two click areas.
    if (enabled && (m_hover || m_pressed)) {
        dc.SetPen(wxPen(wxColour(230, 160, 40)));
        dc.SetBrush(wxBrush(m_pressed ? wxColour(255, 200, 120) : wxColour(255, 230, 170)));
        dc.DrawRoundedRectangle(0, 0, size.x, size.y, 2);
        dc.DrawLine(size.x - ArrowWidth(), 2, size.x - ArrowWidth(), size.y - 2);
    }
    const int icon = FromDIP(16);
    const int top = (size.y - icon) / 2 - FromDIP(1);
    wxBitmap bitmap = LoadCommandIcon(m_commandId, icon);
    if (!enabled)
        bitmap = bitmap.ConvertToDisabled();
    // The icon is centred vertically, then raised 1 DIP to leave room for the colour bar drawn
    // over its lower edge.
    dc.DrawBitmap(bitmap, FromDIP(3), top, true);
    // The current colour as a bar under the icon.
    dc.SetPen(wxPen(wxColour(110, 110, 110)));
    dc.SetBrush(wxBrush(enabled ? ToWxColour(m_color) : wxColour(200, 200, 200)));
    // The bar covers the icon's bottom 3 DIP and reaches 1 DIP below it; when disabled it shows a
    // fixed grey instead of the colour.
    dc.DrawRectangle(FromDIP(3), top + icon - FromDIP(3), icon, FromDIP(4));

    dc.SetFont(GetFont());
    // Over the light highlight the text is always black; otherwise it takes the ribbon's label
    // colour for the enabled state.
    dc.SetTextForeground(enabled && (m_hover || m_pressed) ? wxColour(0, 0, 0) : RibbonLabelColour(this, enabled));
    const wxString label = ToWx(m_text);
    dc.DrawText(label, FromDIP(3) + icon + FromDIP(4), (size.y - dc.GetTextExtent(label).y) / 2);

    // The arrow is a small triangle centred in the arrow strip, with offsets in plain pixels, not
    // DIPs.
    const int ax = size.x - ArrowWidth() / 2 - 1;
    const int ay = size.y / 2 - 1;
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(enabled ? RibbonLabelColour(this, true) : wxColour(160, 160, 160)));
    const wxPoint arrow[] = {wxPoint(ax - 3, ay), wxPoint(ax + 4, ay), wxPoint(ax, ay + 4)};
    dc.DrawPolygon(3, arrow);
}

void CRibbonColorButton::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    Draw(dc);
}

void CRibbonColorButton::OnLeftDown(wxMouseEvent&)
{
    m_pressed = true;
    Refresh();
}

void CRibbonColorButton::OnLeftUp(wxMouseEvent& event)
{
    // A release counts only when the press began on this button and the pointer is still inside;
    // leaving the window clears m_pressed in OnEnterLeave.
    const bool wasPressed = m_pressed;
    m_pressed = false;
    Refresh();
    if (!wasPressed || !GetClientRect().Contains(event.GetPosition()))
        return;
    // Releasing on the right-hand strip opens the palette; anywhere else sends the command with
    // the colour already chosen.
    if (event.GetX() >= GetClientSize().x - ArrowWidth())
        ShowPalette();
    else
        SendCommandToFrame(this, m_commandId);
}

void CRibbonColorButton::OnEnterLeave(wxMouseEvent& event)
{
    // Leaving cancels a pending press, so pressing, leaving and releasing outside does nothing.
    m_hover = event.GetEventType() == wxEVT_ENTER_WINDOW;
    if (!m_hover)
        m_pressed = false;
    Refresh();
}

void CRibbonColorButton::ShowPalette()
{
    // A new palette is made for each opening; it destroys itself after it closes.
    auto* palette = new CColorPalettePopup(this);
    // Placed from the button's top-left corner, with the button's height as the size, so the
    // toolkit puts the palette next to the button rather than over it.
    palette->Position(ClientToScreen(wxPoint(0, 0)), wxSize(0, GetSize().y));
    palette->Popup();
}

// ---- CMainRibbon -----------------------------------------------------------

bool CMainRibbon::Create(wxWindow* parent, std::initializer_list<int> hidden)
{
    if (!wxPanel::Create(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE | wxTAB_TRAVERSAL))
        return false;

    // The application button opens the application menu, whose group name doubles as its tooltip.
    m_appButton = new wxBitmapButton(this, wxID_ANY, LoadProgramIcon(kIconApplication, 32));
    m_appButton->SetToolTip(ToWx(CString(GetApplicationMenuLayout().groupName)));
    m_appButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ShowApplicationMenu(); });

    m_ribbonBar = new CMainRibbonBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                     wxRIBBON_BAR_FLOW_HORIZONTAL | wxRIBBON_BAR_SHOW_PAGE_LABELS);
    // CRibbonArt replaces the default look so toggled drop-down buttons are drawn pressed.
    m_ribbonBar->SetArtProvider(new CRibbonArt);
    const std::vector<SRibbonCategory>& layout = GetRibbonLayout();
    // Every category has its tab from the start; the panels of one are made
    // when it is first shown (the first one now): most of a session never
    // opens most of them, and each costs some 15 ms of a start.
    for (const SRibbonCategory& category : layout)
        m_pages.push_back({new wxRibbonPage(m_ribbonBar, wxID_ANY, ToWx(category.name)), false});
    // The first category is filled while m_bRealized is still false, so FillCategory leaves
    // realising to the single Realize below.
    FillCategory(0);
    // A page is filled just before the bar switches to it, and Skip lets the change go ahead;
    // pages filled before skip the call, as FillCategory returns early.
    m_ribbonBar->Bind(wxEVT_RIBBONBAR_PAGE_CHANGING, [this](wxRibbonBarEvent& event) {
        for (size_t index = 0; index < m_pages.size(); ++index) {
            if (m_pages[index].page == event.GetPage())
                FillCategory(static_cast<int>(index));
        }
        event.Skip();
    });
    // Index 0 and indexes outside the layout are ignored, so the first category is always shown at
    // start.
    for (const int index : hidden) {
        if (index > 0 && index < static_cast<int>(layout.size()))   // the first one stays active
            m_ribbonBar->ShowPage(static_cast<size_t>(index), false);
    }
    m_ribbonBar->SetActivePage(static_cast<size_t>(0));
    m_ribbonBar->Realize();
    // From here on, FillCategory realises the bar and updates the new buttons itself.
    m_bRealized = true;

    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(m_appButton, 0, wxALIGN_TOP | wxALL, FromDIP(2));
    // The bar is as high as it asks to be: the tabs alone while its panels
    // are hidden, though the application button is higher.
    sizer->Add(m_ribbonBar, 1, wxALIGN_TOP);
    // The area is fitted to the bar with its panels; ShowPanels keeps that size to restore it
    // later.
    SetSizerAndFit(sizer);
    return true;
}

void CMainRibbon::FillCategory(int index)
{
    // Filling happens at most once per category, and an invalid index is ignored; the flag is set
    // before building, so a fill the build triggers again returns at once.
    if (index < 0 || index >= static_cast<int>(m_pages.size()) || m_pages[index].filled)
        return;
    m_pages[index].filled = true;
    for (const SRibbonPanel& panel : GetRibbonLayout()[index].panels)
        BuildPanel(index, m_pages[index].page, panel);
    // Before Create has realised the bar there is nothing to redo; afterwards new panels need a
    // Realize to get a layout.
    if (m_bRealized) {
        m_ribbonBar->Realize();
        // The new buttons take the states the frame gives their commands.
        m_pages[index].page->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    }
}

void CMainRibbon::FillAllCategories()
{
    // Used when a button must be found in any category: every category gets its panels built.
    for (int index = 0; index < static_cast<int>(m_pages.size()); ++index)
        FillCategory(index);
}

void CMainRibbon::BuildPanel(int category, wxWindow* page, const SRibbonPanel& panel)
{
    const auto isButton = [](const SRibbonElement& e) {
        return e.kind == ERibbonElementKind::Button || e.kind == ERibbonElementKind::Hybrid ||
               e.kind == ERibbonElementKind::Blank;
    };
    // A trailing separator separates nothing.
    std::vector<SRibbonElement> elements = panel.elements;
    while (!elements.empty() && elements.back().kind == ERibbonElementKind::Separator)
        elements.pop_back();
    // All blanks, buttons and hybrids, or an empty list, since all_of is true for none, count as
    // buttons only and take the single-bar layout.
    const bool onlyButtons = std::all_of(elements.begin(), elements.end(), isButton);

    // In a narrow window a panel the ribbon cannot fit collapses to its name
    // and the picture of its first element; a click shows its controls in a
    // pop-up copy of the panel.
    const auto pictured = std::find_if(elements.begin(), elements.end(), [](const SRibbonElement& e) {
        // The first element that is neither separator nor blank gives the folded icon, even when
        // it is a combo or edit box; a panel without one folds with no picture.
        return e.kind != ERibbonElementKind::Separator && e.kind != ERibbonElementKind::Blank;
    });
    const wxBitmap foldedIcon = pictured != elements.end() ? LoadCommandIcon(pictured->id, 32) : wxNullBitmap;
    auto* ribbonPanel = new CRibbonFoldPanel(page, ToWx(panel.name), foldedIcon);

    const auto newBar = [&] {
        auto* bar = new CRibbonCommandBar(ribbonPanel);
        // With the CMainRibbon as update target, the bar's update events reach the frame's
        // handlers.
        bar->SetUpdateTarget(this);
        bar->Bind(wxEVT_RIBBONBUTTONBAR_CLICKED, &CMainRibbon::OnButtonClicked, this);
        bar->Bind(wxEVT_RIBBONBUTTONBAR_DROPDOWN_CLICKED, &CMainRibbon::OnDropDownClicked, this);
        // The category is recorded so FindButtonBar can search only one category's bars.
        m_bars.push_back({category, bar});
        return bar;
    };
    const auto addButton = [&](CRibbonCommandBar* bar, const SRibbonElement& element) {
        // Elements without text have no picture or place of their own.
        if (element.kind != ERibbonElementKind::Blank)
            bar->AddElement(element);
    };

    // A panel of buttons only is one bar that keeps its full size.
    if (onlyButtons) {
        // The smaller button layouts put the labels over each other; a panel
        // without room collapses to its name instead.
        CRibbonCommandBar* bar = newBar();
        bar->KeepFullSize();
        for (const SRibbonElement& element : elements)
            addButton(bar, element);
        return;
    }

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    CRibbonCommandBar* bar = nullptr;
    wxBoxSizer* column = nullptr;
    // Consecutive buttons share a bar, and any other element ends it: Button, Button, FontCombo,
    // SizeCombo, Separator, Button gives a two-button bar, a column of two combos, a line and a
    // one-button bar.
    for (const SRibbonElement& element : elements) {
        if (isButton(element)) {
            column = nullptr;
            if (!bar) {
                bar = newBar();
                bar->KeepFullSize();
                row->Add(bar, 0, wxALIGN_CENTER_VERTICAL);
            }
            addButton(bar, element);
        } else if (element.kind == ERibbonElementKind::Separator) {
            bar = nullptr;
            column = nullptr;
            // The line is 1 × 1, but wxEXPAND stretches it to the row's height, minus 4 DIP at
            // each end.
            auto* line = new wxWindow(ribbonPanel, wxID_ANY, wxDefaultPosition, wxSize(1, 1));
            line->SetBackgroundColour(wxColour(170, 170, 170));
            row->Add(line, 0, wxEXPAND | wxALL, FromDIP(4));
        } else {
            // Consecutive stand-ins share a column.
            bar = nullptr;
            if (!column) {
                column = new wxBoxSizer(wxVERTICAL);
                row->Add(column, 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, FromDIP(3));
            }
            wxWindow* control = CreateStandIn(ribbonPanel, element);
            // An edit box gets its label beside it, because, unlike a combo or colour button, it
            // shows no label of its own.
            if (element.kind == ERibbonElementKind::Edit) {
                auto* labelled = new wxBoxSizer(wxHORIZONTAL);
                labelled->Add(new CRibbonLabel(ribbonPanel, element.text), 0,
                              wxALIGN_CENTER_VERTICAL | wxRIGHT, FromDIP(4));
                labelled->Add(control, 0, wxALIGN_CENTER_VERTICAL);
                column->Add(labelled, 0, wxTOP | wxBOTTOM, FromDIP(2));
            } else {
                column->Add(control, 0, wxEXPAND | wxTOP | wxBOTTOM, FromDIP(2));
            }
        }
    }
    // The panel lays out the row it now owns.
    ribbonPanel->SetSizer(row);
}

wxWindow* CMainRibbon::CreateStandIn(wxWindow* parent, const SRibbonElement& element)
{
    const int id = element.id;
    wxWindow* control = nullptr;
    switch (element.kind) {
    case ERibbonElementKind::FontCombo: {
        // The list is every face the font system reports, sorted after the initial face is added
        // so that face sits in order too.
        wxArrayString faces = wxFontEnumerator::GetFacenames();
        const wxString initial = ToWx(element.initialText);
        // The program's initial face stays choosable even where the font
        // system only substitutes it.
        if (faces.Index(initial) == wxNOT_FOUND)
            faces.Add(initial);
        faces.Sort();
        // Face names are wide; the combo gets room for a typical one.
        auto* combo = new wxComboBox(parent, wxID_ANY, initial, wxDefaultPosition,
                                     wxSize(FromDIP(std::max(element.width, 130)), -1), faces,
                                     wxCB_DROPDOWN | wxTE_PROCESS_ENTER);
        control = combo;
        break;
    }
    case ERibbonElementKind::SizeCombo: {
        wxArrayString sizes;
        // The size combo lists only the element's own choices.
        for (const char* choice : element.choices)
            sizes.Add(ToWx(choice));
        auto* combo = new wxComboBox(parent, wxID_ANY, ToWx(element.initialText), wxDefaultPosition,
                                     wxSize(FromDIP(std::max(element.width, 70)), -1), sizes,
                                     wxCB_DROPDOWN | wxTE_PROCESS_ENTER);
        control = combo;
        break;
    }
    // The colour button sends its commands from its own mouse handlers, so the text bindings below
    // are skipped for it.
    case ERibbonElementKind::ColorButton:
        control = new CRibbonColorButton(parent, element);
        break;
    case ERibbonElementKind::Edit: {
        auto* edit = new wxTextCtrl(parent, wxID_ANY, ToWx(element.initialText), wxDefaultPosition,
                                    wxSize(FromDIP(element.width), -1), wxTE_PROCESS_ENTER);
        control = edit;
        break;
    }
    default:
        return nullptr;
    }
    if (element.kind != ERibbonElementKind::ColorButton) {
        // A typed value applies on Enter, on a choice from the list, and when
        // the learner leaves the box (Tab, a click elsewhere); text set by
        // the program (ChangeValue) is no typing.
        const auto apply = [this, id] {
            m_typedStandIns.erase(id);
            SendCommandToFrame(this, id);
        };
        if (element.kind != ERibbonElementKind::Edit)
            control->Bind(wxEVT_COMBOBOX, [apply](wxCommandEvent&) { apply(); });
        control->Bind(wxEVT_TEXT_ENTER, [apply](wxCommandEvent&) { apply(); });
        // Only typing sets the mark: ChangeValue, which the program's setters use, sends no text
        // event. Skip lets the control go on handling it.
        control->Bind(wxEVT_TEXT, [this, id](wxCommandEvent& event) {
            event.Skip();
            m_typedStandIns.insert(id);
        });
        // Skip keeps the toolkit's own focus handling; leaving applies only text typed since the
        // last apply.
        control->Bind(wxEVT_KILL_FOCUS, [this, apply, id](wxFocusEvent& event) {
            event.Skip();
            if (m_typedStandIns.count(id) != 0)
                apply();
        });
    }
    // Keyed by command id, so a later element with the same id replaces the earlier entry.
    m_standIns[id] = control;
    return control;
}

void CMainRibbon::UpdateWindowUI(long flags)
{
    // The base call updates this panel and its children; the loop below then does the combos, edit
    // boxes and colour buttons under their command ids, which the windows' own ids do not carry.
    wxPanel::UpdateWindowUI(flags);
    for (const auto& [id, control] : m_standIns) {
        wxUpdateUIEvent update(id);
        update.SetEventObject(control);
        // Processed from this panel's handler, so the event travels up to the frame like the bars'
        // events; an unhandled event changes nothing.
        if (!GetEventHandler()->ProcessEvent(update))
            continue;
        if (update.GetSetEnabled())
            control->Enable(update.GetEnabled());
        if (update.GetSetText()) {
            // Text goes only to controls that are text entries, so a colour button ignores it; the
            // value is rewritten only when it differs, and ChangeValue sends no text event, so the
            // control is not marked as typed.
            if (auto* entry = dynamic_cast<wxTextEntry*>(control)) {
                if (entry->GetValue() != update.GetText())
                    entry->ChangeValue(update.GetText());
            }
        }
    }
}

// ---- Categories --------------------------------------------------------------

int CMainRibbon::GetCategoryCount()
{
    // Before Create has made the bar there are no categories, and every index check below fails.
    return m_ribbonBar ? static_cast<int>(m_ribbonBar->GetPageCount()) : 0;
}

CString CMainRibbon::GetCategoryName(int index)
{
    if (index < 0 || index >= GetCategoryCount())
        return CString();
    return FromWx(m_ribbonBar->GetPage(index)->GetLabel());
}

int CMainRibbon::GetActiveCategory()
{
    // -1 when the bar does not exist yet, which GetCategoryName then turns into an empty name.
    return m_ribbonBar ? m_ribbonBar->GetActivePage() : -1;
}

CString CMainRibbon::GetActiveCategoryName()
{
    return GetCategoryName(GetActiveCategory());
}

void CMainRibbon::SetActiveCategory(int index)
{
    // Filled before switching, so the page has its panels; FillCategory itself ignores a bad
    // index.
    FillCategory(index);
    if (index >= 0 && index < GetCategoryCount())
        m_ribbonBar->SetActivePage(static_cast<size_t>(index));
}

void CMainRibbon::ShowCategory(int index, bool show)
{
    if (index < 0 || index >= GetCategoryCount())
        return;
    // A hidden category cannot stay the active one: the first visible
    // category takes its place.
    if (!show && GetActiveCategory() == index) {
        // The first other visible category is chosen; when none is visible, the hidden one stays
        // active.
        for (int other = 0; other < GetCategoryCount(); ++other) {
            if (other != index && IsCategoryVisible(other)) {
                SetActiveCategory(other);
                break;
            }
        }
    }
    // Realize lays out the tab row again without or with the page, and Refresh repaints it.
    m_ribbonBar->ShowPage(static_cast<size_t>(index), show);
    m_ribbonBar->Realize();
    m_ribbonBar->Refresh();
}

void CMainRibbon::ShowPanels(bool show)
{
    // Nothing to do when the bar is already in the asked state: show true while the panels are not
    // hidden, or false while they are.
    if (show != m_ribbonBar->ArePanelsHidden())
        return;
    m_ribbonBar->SetPanelsHidden(!show);
    // The area was fitted to the bar with its panels when it was made; the
    // panels come back to the same height.
    if (show) {
        SetMinSize(m_panelsMinSize);
    } else {
        // The full minimum size is saved before hiding, to be restored when showing; the sizer's
        // minimum now uses the bar's tab-only height from its overridden GetMinSize.
        m_panelsMinSize = GetMinSize();
        SetMinClientSize(GetSizer()->GetMinSize());
    }
    // The parent lays out again to take back or give out the height.
    if (wxWindow* parent = GetParent())
        parent->Layout();
    // The panels were laid out in no room while hidden.
    if (show)
        m_ribbonBar->Realize();
}

bool CMainRibbon::IsCategoryVisible(int index)
{
    if (index < 0 || index >= GetCategoryCount())
        return false;
    // The bar keeps the shown flag per page.
    return m_ribbonBar->IsPageShown(static_cast<size_t>(index));
}

// ---- Stand-ins ---------------------------------------------------------------

wxWindow* CMainRibbon::FindStandIn(int id)
{
    auto found = m_standIns.find(id);
    return found != m_standIns.end() ? found->second : nullptr;
}

COLORREF CMainRibbon::GetColorButtonColor(int id)
{
    // The cast fails for a combo or edit box with that id, which then reads as no button.
    if (auto* button = dynamic_cast<CRibbonColorButton*>(FindStandIn(id)))
        return button->GetColor();
    // No such button: the automatic colour, as the colour users read it.
    return static_cast<COLORREF>(-1);
}

CString CMainRibbon::GetComboText(int id)
{
    if (auto* combo = dynamic_cast<wxComboBox*>(FindStandIn(id)))
        return FromWx(combo->GetValue());
    return CString();
}

void CMainRibbon::SetComboText(int id, const CString& text)
{
    auto* combo = dynamic_cast<wxComboBox*>(FindStandIn(id));
    if (!combo)
        return;
    const wxString value = ToWx(text);
    // The exact, case-sensitive match also selects the list item; ChangeValue then sets the text
    // without marking it as typed.
    const int item = combo->FindString(value, true);
    if (item != wxNOT_FOUND)
        combo->SetSelection(item);
    combo->ChangeValue(value);
}

CString CMainRibbon::GetEditText(int id)
{
    // Only a wxTextCtrl counts as an edit box here; a combo with that id reads as empty.
    if (auto* edit = dynamic_cast<wxTextCtrl*>(FindStandIn(id)))
        return FromWx(edit->GetValue());
    return CString();
}

void CMainRibbon::SetEditText(int id, const CString& text)
{
    if (auto* edit = dynamic_cast<wxTextCtrl*>(FindStandIn(id)))
        edit->ChangeValue(ToWx(text));
}

// ---- Buttons and menus -------------------------------------------------------

CRibbonCommandBar* CMainRibbon::FindButtonBar(int id, int category)
{
    // The categories searched are filled first, so their bars exist; a negative category means all
    // of them.
    if (category >= 0)
        FillCategory(category);
    else
        FillAllCategories();
    for (const SBuiltBar& built : m_bars) {
        // The first bar holding the button wins, in the order bars were built.
        if ((category < 0 || built.category == category) && built.bar->HasButton(id))
            return built.bar;
    }
    return nullptr;
}

std::unique_ptr<CCommandMenu> CMainRibbon::CreateApplicationMenu() const
{
    const SApplicationMenu& layout = GetApplicationMenuLayout();
    auto menu = std::make_unique<CCommandMenu>();
    // The looks are radio items in a submenu named after the group, followed by a separator and
    // the about item.
    wxMenu* looks = menu->AddSubMenu(layout.groupName);
    for (const SRibbonSubItem& look : layout.looks)
        menu->Append(look.id, look.text, wxITEM_RADIO, looks);
    menu->AppendSeparator();
    menu->Append(layout.about.id, layout.about.text, wxITEM_NORMAL);
    return menu;
}

std::unique_ptr<CCommandMenu> CMainRibbon::CreateDropDownMenu(int buttonId) const
{
    // From the layout: the button's category may not have its panels yet.
    for (const SRibbonCategory& category : GetRibbonLayout()) {
        for (const SRibbonPanel& panel : category.panels) {
            for (const SRibbonElement& element : panel.elements) {
                // Only the first element with this id that has sub-items makes a menu; a button
                // without items gives none.
                if (element.id != buttonId || element.items.empty())
                    continue;
                auto menu = std::make_unique<CCommandMenu>();
                for (const SRibbonSubItem& item : element.items)
                    menu->Append(item.id, item.text, item.checkable ? wxITEM_CHECK : wxITEM_NORMAL);
                return menu;
            }
        }
    }
    return nullptr;
}

void CMainRibbon::PopupAndIssue(wxWindow* owner, CCommandMenu& menu, const wxPoint& position)
{
    // The frame's update handlers set the items' state before the menu shows.
    menu.UpdateUI(this);
    const int chosen = owner->GetPopupMenuSelectionFromUser(menu.GetMenu(), position);
    // wxID_NONE means the menu was dismissed; otherwise the chosen item is mapped back to its
    // command, and 0 means no command.
    const int command = chosen == wxID_NONE ? 0 : menu.CommandFromItem(chosen);
    if (command)
        SendCommandToFrame(this, command);
}

void CMainRibbon::ShowApplicationMenu()
{
    std::unique_ptr<CCommandMenu> menu = CreateApplicationMenu();
    // The menu drops from the button's bottom-left corner.
    PopupAndIssue(m_appButton, *menu, wxPoint(0, m_appButton->GetSize().y));
}

void CMainRibbon::PopupForButton(CRibbonCommandBar* bar, int buttonId)
{
    std::unique_ptr<CCommandMenu> menu = CreateDropDownMenu(buttonId);
    if (!menu)
        return;
    // The menu opens at the bottom-left of the button's rectangle in the bar.
    PopupAndIssue(bar, *menu, bar->GetItemRect(buttonId).GetBottomLeft());
    // The menu held the pointer, so the bar never saw it leave: it would
    // keep drawing the button as pressed until the pointer came back. The
    // bar ends its own click after this handler, so the leave comes after.
    bar->CallAfter([bar] {
        // When the pointer is back over the bar, the bar's own mouse events will set the look, so
        // no leave is sent.
        if (bar->GetScreenRect().Contains(wxGetMousePosition()))
            return;
        wxMouseEvent leave(wxEVT_LEAVE_WINDOW);
        leave.SetEventObject(bar);
        bar->GetEventHandler()->ProcessEvent(leave);
        bar->Refresh(false);
    });
}

void CMainRibbon::OnButtonClicked(wxRibbonButtonBarEvent& event)
{
    const int id = event.GetId();
    // A toggle button flips itself when clicked; its pressed look belongs to
    // the frame's update handler, so it returns to the state last given.
    if (auto* bar = dynamic_cast<CRibbonCommandBar*>(event.GetBar())) {
        const SRibbonElement* element = bar->FindElement(id);
        if (element && element->kind == ERibbonElementKind::Button && element->checkable)
            bar->CallAfter([bar, id] { bar->ToggleButton(id, bar->IsButtonChecked(id)); });
    }
    SendCommandToFrame(this, id);
}

void CMainRibbon::OnDropDownClicked(wxRibbonButtonBarEvent& event)
{
    // Only bars built here have drop-down menus; the menu is made from the layout for that button.
    if (auto* bar = dynamic_cast<CRibbonCommandBar*>(event.GetBar()))
        PopupForButton(bar, event.GetId());
}
