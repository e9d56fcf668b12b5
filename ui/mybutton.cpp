/*
 * A button drawn by hand: a fill in its own colour, a raised or sunken two-ring edge, and a
 * centred caption in its own text colour. A press by mouse starts tracking and takes the capture.
 * Motion then switches the pressed look as the pointer leaves and comes back. A release inside
 * sends a button command event through Click, as do Space (on release) and Enter. SetPressed
 * repaints only on a change, so OnPaint always draws the current state. CaptionToDraw feeds both
 * painting and DoGetBestSize, so the best size fits the text actually drawn.
 */
#include "ui/mybutton.h"

#include <string_view>

#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/settings.h>

#include "ui/mousecapture.h"
#include "ui/wxcolour.h"
#include "ui/wxtext.h"

namespace {

// Turns a system colour into the COLORREF the fill is kept in.
COLORREF SystemColour(wxSystemColour index)
{
    const wxColour colour = wxSystemSettings::GetColour(index);
    return RGB(colour.Red(), colour.Green(), colour.Blue());
}

// One ring of a 3-D edge: topLeft on the top and left lines, bottomRight on
// the bottom and right lines (which take the corners they share), all inside
// rect. Drawn as one-pixel rectangles: line end points differ between DCs.
void DrawEdgeRing(wxDC& dc, const wxRect& rect, const wxColour& topLeft, const wxColour& bottomRight)
{
    // Example: a 10x5 rect at (0,0) gets a 9-wide top line and a 4-tall left line, then a 10-wide
    // bottom line at y=4 and a 5-tall right line at x=9, so bottomRight owns both far corners.
    if (rect.width <= 0 || rect.height <= 0)
        return;
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(topLeft));
    dc.DrawRectangle(rect.x, rect.y, rect.width - 1, 1);
    dc.DrawRectangle(rect.x, rect.y, 1, rect.height - 1);
    dc.SetBrush(wxBrush(bottomRight));
    dc.DrawRectangle(rect.x, rect.y + rect.height - 1, rect.width, 1);
    dc.DrawRectangle(rect.x + rect.width - 1, rect.y, 1, rect.height);
    dc.SetBrush(wxNullBrush);
}

} // namespace

// Red text on the system's button face until SetTextColor or SetBkColor changes them.
CMyButton::CMyButton() : m_crText(RGB(220, 0, 0)), m_crFill(SystemColour(wxSYS_COLOUR_BTNFACE))
{
}

CMyButton::CMyButton(wxWindow* parent, int id, const wxString& label, const wxPoint& pos, const wxSize& size)
    : CMyButton()
{
    Create(parent, id, label, pos, size);
}

bool CMyButton::Create(wxWindow* parent, int id, const wxString& label, const wxPoint& pos, const wxSize& size,
                       long style)
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // The whole client area is repainted on a resize because the caption is centred in all of it.
    if (!wxControl::Create(parent, id, pos, size, style | wxFULL_REPAINT_ON_RESIZE))
        return false;
    wxControl::SetLabel(label);
    SetInitialSize(size);
    Bind(wxEVT_PAINT, &CMyButton::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &CMyButton::OnLeftDown, this);
    // A double click counts as a press, so the second press of a quick pair still presses the
    // button.
    Bind(wxEVT_LEFT_DCLICK, &CMyButton::OnLeftDown, this);
    Bind(wxEVT_LEFT_UP, &CMyButton::OnLeftUp, this);
    Bind(wxEVT_MOTION, &CMyButton::OnMotion, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &CMyButton::OnCaptureLost, this);
    Bind(wxEVT_KEY_DOWN, &CMyButton::OnKeyDown, this);
    Bind(wxEVT_KEY_UP, &CMyButton::OnKeyUp, this);
    return true;
}

void CMyButton::SetTextColor(COLORREF colour)
{
    m_crText = colour;
    Refresh();
}

void CMyButton::SetBkColor(COLORREF colour)
{
    m_crFill = colour;
    Refresh();
}

void CMyButton::SetLabel(const wxString& label)
{
    wxControl::SetLabel(label);
    Refresh();
}

// The caption is read into a 260-byte buffer: at most 259 bytes of program
// text, here cut at a character boundary rather than inside a character.
wxString CMyButton::CaptionToDraw() const
{
    const CString caption = FromWx(GetLabel());
    const std::string_view bytes = caption.view();
    size_t end = 0;
    // Adds whole characters while they fit: with the text two bytes short of the limit and a
    // three-byte character next, the loop stops before that character.
    while (end < bytes.size()) {
        const size_t length = static_cast<size_t>(CharLengthAt(bytes, end));
        if (end + length > static_cast<size_t>(kMaxCaptionBytes))
            break;
        end += length;
    }
    // "&" marks a mnemonic ("&&" is a literal "&"); line breaks are not honoured.
    wxString line = wxControl::RemoveMnemonics(ToWx(CString(bytes.substr(0, end))));
    line.Replace("\r", "");
    line.Replace("\n", "");
    return line;
}

void CMyButton::DrawItem(wxDC& dc, const wxRect& rect, bool pressed)
{
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(ToWxColour(m_crFill)));
    dc.DrawRectangle(rect);
    dc.SetBrush(wxNullBrush);

    // Two rings: a raised edge is light at the top left and dark at the
    // bottom right, a sunken one the other way round.
    const wxColour light = wxSystemSettings::GetColour(wxSYS_COLOUR_3DLIGHT);
    const wxColour highlight = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNHIGHLIGHT);
    const wxColour shadow = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW);
    const wxColour darkShadow = wxSystemSettings::GetColour(wxSYS_COLOUR_3DDKSHADOW);
    wxRect inner = rect;
    inner.Deflate(1);
    if (pressed) {
        DrawEdgeRing(dc, rect, shadow, highlight);
        DrawEdgeRing(dc, inner, darkShadow, light);
    } else {
        DrawEdgeRing(dc, rect, light, darkShadow);
        DrawEdgeRing(dc, inner, highlight, shadow);
    }
    dc.SetPen(wxNullPen);
    const wxString caption = CaptionToDraw();
    // With no caption, or no room, the fill and edge are still drawn.
    if (caption.empty() || rect.IsEmpty())
        return;
    dc.SetFont(GetFont().IsOk() ? GetFont() : *wxNORMAL_FONT);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.SetTextForeground(ToWxColour(m_crText));
    const wxSize extent = dc.GetTextExtent(caption);
    dc.SetClippingRegion(rect);
    // Text wider than the rect gets a negative offset and is cut by the clipping region: a 60-wide
    // caption in a 40-wide button starts 10 pixels left of it.
    dc.DrawText(caption, rect.x + (rect.width - extent.x) / 2, rect.y + (rect.height - extent.y) / 2);
    dc.DestroyClippingRegion();
}

wxSize CMyButton::DoGetBestSize() const
{
    wxClientDC dc(const_cast<CMyButton*>(this));
    dc.SetFont(GetFont());
    const wxSize extent = dc.GetTextExtent(CaptionToDraw());
    // Pads the text by 16 and 10 pixels, with a floor of 40x24: text 30x15 gives 46x25.
    return wxSize(std::max(extent.x + 16, 40), std::max(extent.y + 10, 24));
}

void CMyButton::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    DrawItem(dc, wxRect(GetClientSize()), m_bPressed);
}

void CMyButton::SetPressed(bool pressed)
{
    if (pressed == m_bPressed)
        return;
    m_bPressed = pressed;
    Refresh();
}

void CMyButton::Click()
{
    wxCommandEvent event(wxEVT_BUTTON, GetId());
    event.SetEventObject(this);
    HandleWindowEvent(event);
}

void CMyButton::OnLeftDown(wxMouseEvent&)
{
    if (!IsEnabled())
        return;
    SetFocus();
    // A capture that cannot be taken is not an error; tracking starts anyway.
    CaptureMouseOnScreen(*this);
    m_bTracking = true;
    SetPressed(true);
}

void CMyButton::OnMotion(wxMouseEvent& event)
{
    if (m_bTracking)
        SetPressed(wxRect(GetClientSize()).Contains(event.GetPosition()));
    event.Skip();
}

void CMyButton::OnLeftUp(wxMouseEvent& event)
{
    // A release whose press began elsewhere does nothing here.
    if (!m_bTracking)
        return;
    m_bTracking = false;
    if (HasCapture())
        ReleaseMouse();
    // Read before the press is cleared; only a release inside the button clicks.
    const bool inside = wxRect(GetClientSize()).Contains(event.GetPosition());
    SetPressed(false);
    if (inside)
        Click();
}

void CMyButton::OnCaptureLost(wxMouseCaptureLostEvent&)
{
    // Losing the capture cancels the press without a click.
    m_bTracking = false;
    SetPressed(false);
}

void CMyButton::OnKeyDown(wxKeyEvent& event)
{
    // Space only presses here; the click comes on its release in OnKeyUp.
    if (event.GetKeyCode() == WXK_SPACE) {
        SetPressed(true);
        return;
    }
    if (event.GetKeyCode() == WXK_RETURN || event.GetKeyCode() == WXK_NUMPAD_ENTER) {
        Click();
        return;
    }
    // Other keys are skipped so that they still reach the default handling.
    event.Skip();
}

void CMyButton::OnKeyUp(wxKeyEvent& event)
{
    if (event.GetKeyCode() == WXK_SPACE && m_bPressed) {
        SetPressed(false);
        Click();
        return;
    }
    event.Skip();
}
