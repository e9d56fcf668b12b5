// The main window's status bar.
#include "frame/ribbonstatusbar.h"

#include <algorithm>
#include <cmath>

#include <wx/control.h>
#include <wx/dcclient.h>
#include <wx/dcbuffer.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statline.h>

#include "ui/wxtext.h"
#include "ui/icons.h"
#include "frame/mainribbon.h"
#include "core/mediatime.h"

namespace {

// Kind is left at the struct's default. Only the download pane in the layout passes dropsLabels as
// true.
SStatusBarElement Pane(int id, EProgramIcon icon, const char* label, const char* text, const char* toolTip, bool separator,
                       bool dropsLabels = false)
{
    SStatusBarElement e;
    e.dropsLabels = dropsLabels;
    e.id = id;
    e.icon = icon;
    e.label = label;
    e.text = text;
    e.toolTip = toolTip;
    e.separator = separator;
    return e;
}

// The width is the preferred width in DIPs. leastWidth is the narrowest width FitElements will
// shrink the slider to, capped at width. pos is the starting thumb position.
SStatusBarElement Slider(int id, int width, int leastWidth, int minimum, int maximum, int pos, bool separator)
{
    SStatusBarElement e;
    e.kind = EStatusElementKind::Slider;
    e.id = id;
    e.width = width;
    e.leastWidth = leastWidth;
    e.rangeMin = minimum;
    e.rangeMax = maximum;
    e.pos = pos;
    e.separator = separator;
    return e;
}

// Shared by the pane's hover and pressed highlight and by the slider thumb during a drag.
const wxColour kHotBorder(230, 160, 40);
const wxColour kHotFill(255, 230, 170);
const wxColour kPressedFill(255, 200, 120);

// In DIPs; it is scaled with FromDIP at each use.
constexpr int kIconSize = 16;

// The text without the label before each figure: every word that ends with
// ":" loses everything up to and with it.
CString WithoutLabels(const CString& text)
{
    // The text is copied byte by byte. At a colon, everything back to the start of the current
    // word is dropped. For example, "速度:0000 KB/s  进度:0000%" becomes "0000 KB/s  0000%".
    std::string out;
    const std::string in = text.GetString();
    size_t word = 0;   // where the word being copied starts in `out`
    for (const char c : in) {
        if (c == ' ') {
            out += c;
            word = out.size();
        } else if (c == ':') {
            // Drops the label and the colon itself, while the characters after the colon in the
            // same word are kept. A word with two colons keeps only what follows the last one.
            out.resize(word);
        } else {
            out += c;
        }
    }
    return CString(out.c_str());
}

} // namespace

// FitElements pairs these entries one to one with the bar's windows and treats the last entry as
// the download pane. Each pane's steady width is measured from its initial text here, so that text
// sets the width the pane keeps while there is room. A true separator flag adds a vertical line
// after the element.
const std::vector<SStatusBarElement>& GetStatusBarLayout()
{
    // Play and Pause carry the tool tips of their commands' strings; the
    // other tool tips are the elements' own.
    static const std::vector<SStatusBarElement> layout = {
        Pane(kStatusPlayStateElement, kIconNone, "", "未载入文件", "", true),
        Pane(kCmdOpenPlaylistFolder, kIconFolder, "", "", "打开播放资源所在文件夹\n文件夹", true),
        Pane(kCmdToggleRibbonPanels, kIconRibbonPanels, "", "", "显示或隐藏工具栏\n工具栏", true),
        Pane(kCmdPlay, kIconPlay, "Play", "", "播放媒体\nPlay", false),
        Pane(kCmdPause, kIconPause, "Pause", "", "暂停播放媒体\nPause", false),
        Pane(kCmdStop, kIconStop, "Stop", "", "停止播放\nStop", false),
        Pane(kCmdRestart, kIconResetPlayer, "Reset Media Player", "", "重置播放.当播放器有异常时,请使用此功能.", false),
        Pane(kStatusTimeElement, kIconPlayerWindow, "Play Progress", "000:00/000:00", "显示播放器\n播放器", false),
        Slider(kCmdProgressSlider, 100, 60, 0, kSeekScale, 0, true),
        Pane(kCmdVolumePane, kIconVolume, "Play Progress", "", "调节音量\n音量", false),
        Slider(kCmdVolumeSlider, 50, 36, 0, 100, 75, true),
        Pane(kStatusSentenceElement, kIconSentenceProgress, "", "第0000句/共0000句", "显示当前句子播放进度\n句子进度", true),
        Pane(kStatusDownloadElement, kIconDownloadInfo, "", "速度:0000 KB/s  进度:0000%", "播放网络视频时的缓冲速度\n下载信息", true, true),
    };
    return layout;
}

// wxUpdateUIEvent is a command event, so it travels up the parent chain and a handler on the frame
// can answer it. If nothing handles it, the element keeps its state. Enable and Show are applied
// only when the handler actually set them.
void UpdateElementUI(wxWindow* window, int commandId)
{
    wxUpdateUIEvent update(commandId);
    update.SetEventObject(window);
    if (!window->GetEventHandler()->ProcessEvent(update))
        return;
    if (update.GetSetEnabled())
        window->Enable(update.GetEnabled());
    if (update.GetSetShown())
        window->Show(update.GetShown());
}

// ---- CStatusBarPane --------------------------------------------------------

CStatusBarPane::CStatusBarPane(wxWindow* parent, const SStatusBarElement& element)
    : wxWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE),
      m_commandId(element.id), m_icon(element.icon), m_label(element.label), m_text(element.text),
      m_dropsLabels(element.dropsLabels)
{
    // Needed by wxAutoBufferedPaintDC in OnPaint; Draw clears the whole background itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // The width fits the initial text (and the icon) and stays so while the
    // window has room.
    m_steadyWidth = WidthFor(m_text);
    // At least 22 DIPs, or the text height plus 6 DIPs when the font is larger.
    const int height = std::max(FromDIP(22), GetCharHeight() + FromDIP(6));
    SetMinSize(wxSize(m_steadyWidth, height));
    SetSize(wxSize(m_steadyWidth, height));
    // Stores the whole string, but only the part before the newline becomes the visible tip.
    SetToolTipText(element.toolTip);

    Bind(wxEVT_PAINT, &CStatusBarPane::OnPaint, this);
    // A pane that IsClickable rejects gets no mouse handlers, so it never highlights and never
    // sends a command.
    if (IsClickable()) {
        Bind(wxEVT_LEFT_DOWN, &CStatusBarPane::OnLeftDown, this);
        Bind(wxEVT_LEFT_UP, &CStatusBarPane::OnLeftUp, this);
        Bind(wxEVT_ENTER_WINDOW, &CStatusBarPane::OnEnterLeave, this);
        Bind(wxEVT_LEAVE_WINDOW, &CStatusBarPane::OnEnterLeave, this);
    }
}

// The width is a 4-DIP margin, plus icon and gap when there is an icon, plus text and a trailing 4
// DIPs when there is text. For example, 16 DIPs of icon and 60 of text give 4+16+4+60+4 = 88. An
// empty string yields the icon-only width.
int CStatusBarPane::WidthFor(const CString& text) const
{
    int width = FromDIP(4);
    if (m_icon)
        width += FromDIP(kIconSize) + FromDIP(4);
    if (!text.IsEmpty())
        width += GetTextExtent(ToWx(text)).x + FromDIP(4);
    return width;
}

int CStatusBarPane::FiguresWidth() const
{
    // The narrowest width at which every figure still shows whole. Without dropsLabels it equals
    // the full text width.
    return WidthFor(m_dropsLabels ? WithoutLabels(m_text) : m_text);
}

CString CStatusBarPane::ShownText(wxDC& dc) const
{
    // The room is the client width minus the margin, the icon and the trailing 4 DIPs after the
    // text. It can go negative in a tiny pane, which is why it is clamped at 0 below.
    const int room = GetClientSize().x - (WidthFor(CString()) + (m_text.IsEmpty() ? 0 : FromDIP(4)));
    dc.SetFont(GetFont());
    // The full text when it fits. Otherwise the labels are dropped first, and Ellipsize returns
    // those figures unchanged when they fit the room.
    if (m_text.IsEmpty() || dc.GetTextExtent(ToWx(m_text)).x <= room)
        return m_text;
    const CString figures = m_dropsLabels ? WithoutLabels(m_text) : m_text;
    // Cut short only in a window too narrow for every figure.
    return FromWx(wxControl::Ellipsize(ToWx(figures), dc, wxELLIPSIZE_END, std::max(0, room)));
}

CString CStatusBarPane::GetShownText() const
{
    // wxClientDC needs a non-const window; the DC is only used here to measure text.
    wxClientDC dc(const_cast<CStatusBarPane*>(this));
    return ShownText(dc);
}

void CStatusBarPane::SetText(const CString& text)
{
    // Repeated updates with the same text cause no repaint and no refit.
    if (text == m_text)
        return;
    // Compared before the assignment. Only a change of width refits the bar, because FitElements
    // uses the current text's width as a pane's first floor.
    const bool resized = WidthFor(text) != WidthFor(m_text);
    m_text = text;
    Refresh();
    // In a narrow window the panes are as wide as their texts.
    if (auto* bar = dynamic_cast<CRibbonStatusBar*>(GetParent()); bar != nullptr && resized)
        bar->FitElements();
}

void CStatusBarPane::SetToolTipText(const CString& text)
{
    m_toolTip = text;
    // Text after the newline stays only in m_toolTip. An empty first line, as in the play-state
    // pane, removes the tip entirely.
    const int newline = text.Find('\n');
    const CString description = newline >= 0 ? text.Left(newline) : text;
    if (description.IsEmpty())
        UnsetToolTip();
    else
        SetToolTip(ToWx(description));
}

void CStatusBarPane::Redraw()
{
    // Update paints at once instead of waiting for the next idle repaint.
    Refresh();
    Update();
}

bool CStatusBarPane::Enable(bool enable)
{
    // wxWindow::Enable returns false when the state did not change. Disabling clears the hover and
    // pressed flags so that a pane enabled again does not show a stale highlight.
    const bool changed = wxWindow::Enable(enable);
    if (changed) {
        if (!enable)
            m_hover = m_pressed = false;
        Refresh();
    }
    return changed;
}

void CStatusBarPane::UpdateWindowUI(long)
{
    // The pane window is created with wxID_ANY, so the toolkit's own update would ask about that
    // generated id. This sends the element's command id instead.
    UpdateElementUI(this, m_commandId);
}

void CStatusBarPane::Draw(wxDC& dc) const
{
    const wxSize size = GetClientSize();
    const wxWindow* parent = GetParent();
    // The background is painted in the parent's colour, so the buffered paint blends with the bar.
    dc.SetBackground(wxBrush(parent ? parent->GetBackgroundColour() : GetBackgroundColour()));
    dc.Clear();
    const bool enabled = IsThisEnabled();
    if (enabled && (m_hover || m_pressed)) {
        dc.SetPen(wxPen(kHotBorder));
        dc.SetBrush(wxBrush(m_pressed ? kPressedFill : kHotFill));
        // Inset by one pixel at the top and bottom.
        dc.DrawRoundedRectangle(0, 1, size.x, size.y - 2, 2);
    }
    int x = FromDIP(4);
    if (m_icon) {
        const int icon = FromDIP(kIconSize);
        wxBitmap bitmap = LoadProgramIcon(m_icon, icon);
        if (!enabled)
            bitmap = bitmap.ConvertToDisabled();
        dc.DrawBitmap(bitmap, x, (size.y - icon) / 2, true);
        x += icon + FromDIP(4);
    }
    if (!m_text.IsEmpty()) {
        dc.SetFont(GetFont());
        dc.SetTextForeground(enabled ? wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT)
                                     : wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT));
        // Drawn through ShownText, so what is painted matches what GetShownText reports.
        const wxString text = ToWx(ShownText(dc));
        dc.DrawText(text, x, (size.y - dc.GetTextExtent(text).y) / 2);
    }
}

void CStatusBarPane::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    Draw(dc);
}

void CStatusBarPane::OnLeftDown(wxMouseEvent&)
{
    // The mouse is not captured. Leaving the pane clears the pressed flag, so a press, a move out
    // and back, and a release send nothing.
    m_pressed = true;
    Refresh();
}

void CStatusBarPane::OnLeftUp(wxMouseEvent& event)
{
    const bool wasPressed = m_pressed;
    m_pressed = false;
    Refresh();
    // The command is sent only when the press started here and the release lands inside the pane.
    if (wasPressed && GetClientRect().Contains(event.GetPosition()))
        SendCommandToFrame(this, m_commandId);
}

void CStatusBarPane::OnEnterLeave(wxMouseEvent& event)
{
    // Leaving also ends the press.
    m_hover = event.GetEventType() == wxEVT_ENTER_WINDOW;
    if (!m_hover)
        m_pressed = false;
    Refresh();
}

// ---- CRibbonSlider -----------------------------------------------------------

CRibbonSlider::CRibbonSlider(wxWindow* parent, const SStatusBarElement& element)
    : wxWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE),
      m_commandId(element.id), m_min(element.rangeMin), m_max(element.rangeMax), m_pos(element.pos), m_zoomButtons(element.zoomButtons)
{
    // Needed by wxAutoBufferedPaintDC; Draw clears everything itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    const wxSize size(FromDIP(element.width), std::max(FromDIP(22), GetCharHeight() + FromDIP(6)));
    SetMinSize(size);
    SetSize(size);
    // m_pos already holds element.pos, so this changes nothing unless that position lies outside
    // the range; for example, volume 75 in 0..100 stays as it is.
    SetPos(element.pos);
    Bind(wxEVT_PAINT, &CRibbonSlider::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &CRibbonSlider::OnLeftDown, this);
    Bind(wxEVT_MOTION, &CRibbonSlider::OnMotion, this);
    Bind(wxEVT_LEFT_UP, &CRibbonSlider::OnLeftUp, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &CRibbonSlider::OnCaptureLost, this);
}

void CRibbonSlider::SetRange(int minimum, int maximum)
{
    m_min = minimum;
    // An inverted range collapses to the single value minimum. The current position is then
    // clamped into the new range.
    m_max = std::max(minimum, maximum);
    SetPos(m_pos);
    Refresh();
}

void CRibbonSlider::SetPos(int pos)
{
    // While dragging, outside updates change m_pos without a repaint. When the drag issues its
    // command, EndDrag overwrites m_pos with the dragged value.
    const int clamped = std::clamp(pos, m_min, m_max);
    if (clamped == m_pos)
        return;
    m_pos = clamped;
    if (!m_dragging)
        Refresh();
}

int CRibbonSlider::TrackLeft() const
{
    return FromDIP(5);
}

int CRibbonSlider::TrackRight() const
{
    // The track is inset 5 DIPs on each side. The right end never lies left of the left end, so a
    // very narrow window gets an empty track.
    return std::max(TrackLeft(), GetClientSize().x - FromDIP(5) - 1);
}

// Maps x linearly onto the range, clamped to the track. For example, with a 100-pixel client area
// the track is 5..94; in the 0..100 volume range, x = 50 gives 45/89 ≈ 0.506, which rounds to 51.
int CRibbonSlider::PosFromX(int x) const
{
    const int left = TrackLeft();
    const int right = TrackRight();
    if (right <= left || m_max <= m_min)
        return m_min;
    const double fraction = std::clamp(static_cast<double>(x - left) / (right - left), 0.0, 1.0);
    return m_min + static_cast<int>(std::lround(fraction * (m_max - m_min)));
}

// The inverse of PosFromX on the same track. For example, pos 75 in 0..100 gives 5 + lround(0.75 ×
// 89) = 72.
int CRibbonSlider::XFromPos(int pos) const
{
    const int left = TrackLeft();
    const int right = TrackRight();
    if (m_max <= m_min)
        return left;
    const double fraction = static_cast<double>(std::clamp(pos, m_min, m_max) - m_min) / (m_max - m_min);
    return left + static_cast<int>(std::lround(fraction * (right - left)));
}

bool CRibbonSlider::Enable(bool enable)
{
    const bool changed = wxWindow::Enable(enable);
    if (changed) {
        // Disabling in the middle of a drag ends it without sending a command, so m_pos keeps its
        // old value.
        if (!enable)
            EndDrag(false);
        Refresh();
    }
    return changed;
}

void CRibbonSlider::UpdateWindowUI(long)
{
    UpdateElementUI(this, m_commandId);
}

void CRibbonSlider::Draw(wxDC& dc) const
{
    const wxSize size = GetClientSize();
    const wxWindow* parent = GetParent();
    dc.SetBackground(wxBrush(parent ? parent->GetBackgroundColour() : GetBackgroundColour()));
    dc.Clear();
    const bool enabled = IsThisEnabled();
    const int mid = size.y / 2;
    const int left = TrackLeft();
    const int right = TrackRight();
    const int thumb = XFromPos(GetPos());

    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(wxColour(170, 170, 170)));
    // A 3-pixel grey track centred on the middle row, with the part up to the thumb then filled in
    // colour, or in grey when disabled.
    dc.DrawRectangle(left, mid - 1, right - left + 1, 3);
    dc.SetBrush(wxBrush(enabled ? wxColour(50, 110, 200) : wxColour(150, 150, 150)));
    dc.DrawRectangle(left, mid - 1, thumb - left + 1, 3);

    const int half = FromDIP(3);
    const int height = FromDIP(12);
    dc.SetPen(wxPen(enabled ? wxColour(70, 70, 70) : wxColour(150, 150, 150)));
    dc.SetBrush(wxBrush(enabled ? (m_dragging ? kPressedFill : wxColour(245, 245, 245)) : wxColour(220, 220, 220)));
    // The thumb is 2 × half + 1 wide and 12 DIPs tall, centred on its x.
    dc.DrawRectangle(thumb - half, mid - height / 2, 2 * half + 1, height);
}

void CRibbonSlider::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    Draw(dc);
}

void CRibbonSlider::OnLeftDown(wxMouseEvent& event)
{
    // Any press starts a drag from the pressed point, so a single click also moves the thumb and
    // sends the command on release.
    m_dragging = true;
    m_dragPos = PosFromX(event.GetX());
    if (IsShownOnScreen() && !HasCapture())
        CaptureMouse();
    Refresh();
}

void CRibbonSlider::OnMotion(wxMouseEvent& event)
{
    // Motion without the left button held is ignored, even while the dragging flag is set.
    if (!m_dragging || !event.LeftIsDown())
        return;
    const int pos = PosFromX(event.GetX());
    // Repaints only when the mapped position changes.
    if (pos != m_dragPos) {
        m_dragPos = pos;
        Refresh();
    }
}

void CRibbonSlider::OnLeftUp(wxMouseEvent& event)
{
    if (!m_dragging)
        return;
    // The final position is taken from the release point.
    m_dragPos = PosFromX(event.GetX());
    EndDrag(true);
}

void CRibbonSlider::OnCaptureLost(wxMouseCaptureLostEvent&)
{
    // The drag ends where the thumb was last.
    EndDrag(true);
}

void CRibbonSlider::EndDrag(bool issue)
{
    // The dragging flag makes the end happen once: a capture loss after the release, or a disable
    // after it, sends no second command.
    if (!m_dragging)
        return;
    // Cleared before releasing the mouse, so any event that arrives meanwhile finds the drag
    // already over.
    m_dragging = false;
    if (HasCapture())
        ReleaseMouse();
    // Assigned directly rather than through SetPos, and the command is sent even when the position
    // did not change.
    if (issue)
        m_pos = std::clamp(m_dragPos, m_min, m_max);
    Refresh();
    if (issue)
        SendCommandToFrame(this, m_commandId);
}

// ---- CRibbonStatusBar --------------------------------------------------------

bool CRibbonStatusBar::Create(wxWindow* parent, int id)
{
    // The requested id is always kept here, even when the window itself gets a generated id.
    m_barId = id;
    // Only wxID_ANY or an id that IsOwnToolkitId accepts becomes the window id. Any other id gives
    // the window a generated one.
    const bool windowId = id == wxID_ANY || IsOwnToolkitId(id);
    if (!wxPanel::Create(parent, windowId ? id : wxID_ANY, wxDefaultPosition, wxDefaultSize,
                         wxBORDER_NONE | wxTAB_TRAVERSAL))
        return false;
    // m_elements follows the layout one to one, which FitElements depends on. The separator lines
    // go into the sizer only, not into m_elements.
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    for (const SStatusBarElement& element : GetStatusBarLayout()) {
        wxWindow* window = nullptr;
        if (element.kind == EStatusElementKind::Slider)
            window = new CRibbonSlider(this, element);
        else
            window = new CStatusBarPane(this, element);
        m_elements.push_back(window);
        sizer->Add(window, 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, FromDIP(1));
        if (element.separator) {
            // The vertical lines stretch to the bar's height, with a 3-DIP border on every side.
            sizer->Add(new wxStaticLine(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLI_VERTICAL), 0,
                       wxEXPAND | wxTOP | wxBOTTOM | wxLEFT | wxRIGHT, FromDIP(3));
        }
    }
    // Sizes the bar to the elements' natural widths first.
    SetSizerAndFit(sizer);
    // The window may be narrower than every element at its steady width:
    // FitElements shares out what there is.
    SetMinSize(wxSize(FromDIP(40), GetSize().y));
    Bind(wxEVT_SIZE, &CRibbonStatusBar::OnSize, this);
    return true;
}

void CRibbonStatusBar::OnSize(wxSizeEvent& event)
{
    // Skipped so that the panel's own sizer layout still runs; FitElements then corrects the
    // minimum sizes.
    event.Skip();
    FitElements();
}

void CRibbonStatusBar::FitElements()
{
    wxSizer* sizer = GetSizer();
    const int available = GetClientSize().x;
    const std::vector<SStatusBarElement>& layout = GetStatusBarLayout();
    // Nothing is done without a sizer, at zero width, or when the window list and the layout
    // differ in length.
    if (sizer == nullptr || available <= 0 || m_elements.size() != layout.size())
        return;
    const size_t count = m_elements.size();
    std::vector<int> widths(count);
    std::vector<int> least(count);
    int elementsNow = 0;
    for (size_t i = 0; i < count; ++i) {
        // The sum of the current minimum widths. Subtracting it from the sizer's minimum leaves
        // the space taken by separators and borders.
        elementsNow += m_elements[i]->GetMinSize().x;
        if (auto* pane = dynamic_cast<CStatusBarPane*>(m_elements[i])) {
            // A pane prefers its steady width. Its floor is its figures' width, but never more
            // than the steady width.
            widths[i] = pane->GetSteadyWidth();
            least[i] = std::min(widths[i], pane->FiguresWidth());
        } else {
            // A slider prefers its layout width and can shrink to leastWidth, both in DIPs.
            widths[i] = FromDIP(layout[i].width);
            least[i] = FromDIP(std::min(layout[i].width, layout[i].leastWidth));
        }
    }
    // The separators and the borders around the elements.
    const int between = sizer->CalcMin().x - elementsNow;
    int over = between;
    for (int width : widths)
        over += width;
    // over is how many pixels the preferred widths exceed the client width. When there is spare
    // room it is negative, each cut is clamped to 0, and every element keeps its preferred width.
    over -= available;
    // Cuts at most the element's width above its floor, and only as much as is still over.
    const auto giveUp = [&](size_t i, int floor) {
        const int cut = std::clamp(over, 0, std::max(0, widths[i] - floor));
        widths[i] -= cut;
        over -= cut;
    };
    // First round, panes from right to left: each gives up only width beyond its current text, so
    // no label is dropped yet. For example, a 200-pixel pane showing 150 pixels of text gives up
    // at most 50.
    for (size_t i = count; i-- > 0;) {
        if (auto* pane = dynamic_cast<CStatusBarPane*>(m_elements[i]))
            giveUp(i, std::max(least[i], pane->WidthFor(pane->GetText())));
    }
    // Second round, panes from right to left: each shrinks down to its figures, so labels start to
    // go.
    for (size_t i = count; i-- > 0;) {
        if (layout[i].kind == EStatusElementKind::Pane)
            giveUp(i, least[i]);
    }
    // Third round, sliders from left to right: each shrinks down to its least width.
    for (size_t i = 0; i < count; ++i) {
        if (layout[i].kind == EStatusElementKind::Slider)
            giveUp(i, least[i]);
    }
    // The download figures matter only while a video downloads: their
    // pane keeps its icon.
    if (layout.back().kind == EStatusElementKind::Pane)
        giveUp(count - 1, static_cast<CStatusBarPane*>(m_elements.back())->WidthFor(CString()));
    // Only minimum sizes are changed, and Layout runs only when one of them changed. Width still
    // over after all rounds stays uncut.
    bool changed = false;
    for (size_t i = 0; i < count; ++i) {
        const wxSize min = m_elements[i]->GetMinSize();
        if (min.x != widths[i]) {
            m_elements[i]->SetMinSize(wxSize(widths[i], min.y));
            changed = true;
        }
    }
    if (changed)
        Layout();
}

namespace {

// 0 for any window that is neither a pane nor a slider.
int CommandIdOf(const wxWindow* window)
{
    if (auto* pane = dynamic_cast<const CStatusBarPane*>(window))
        return pane->GetCommandId();
    if (auto* slider = dynamic_cast<const CRibbonSlider*>(window))
        return slider->GetCommandId();
    return 0;
}

} // namespace

// Returns null when the first element with this id is a slider rather than a pane.
CStatusBarPane* CRibbonStatusBar::FindElement(int id)
{
    for (wxWindow* window : m_elements) {
        if (CommandIdOf(window) == id)
            return dynamic_cast<CStatusBarPane*>(window);
    }
    return nullptr;
}

CRibbonSlider* CRibbonStatusBar::FindSlider(int id)
{
    for (wxWindow* window : m_elements) {
        if (CommandIdOf(window) == id)
            return dynamic_cast<CRibbonSlider*>(window);
    }
    return nullptr;
}

// One id per element in layout order, separators excluded; an element of another type gives 0.
std::vector<int> CRibbonStatusBar::GetElementIds() const
{
    std::vector<int> ids;
    for (const wxWindow* window : m_elements)
        ids.push_back(CommandIdOf(window));
    return ids;
}
