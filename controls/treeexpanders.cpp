#include "controls/treeexpanders.h"

#include <algorithm>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/imaglist.h>

namespace {

// A triangle filling the middle of the picture; the ground is masked out.
wxBitmap DrawTriangle(const wxColour& colour, const wxSize& size, bool open)
{
    // A ground colour that can never be the triangle's.
    const wxColour ground(255 - colour.Red(), 255 - colour.Green(), 255 - colour.Blue());
    wxBitmap bitmap(size, 24);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(wxBrush(ground));
        dc.Clear();
        // Its long side is most of the picture, its height about half that.
        const int half = std::max(2, std::min(size.x, size.y) * 2 / 5);
        const wxPoint centre(size.x / 2, size.y / 2);
        const wxPoint closedPoints[] = {centre + wxPoint(-half / 2, -half), centre + wxPoint(half / 2 + 1, 0),
                                        centre + wxPoint(-half / 2, half)};
        const wxPoint openPoints[] = {centre + wxPoint(-half, -half / 2), centre + wxPoint(half, -half / 2),
                                      centre + wxPoint(0, half / 2 + 1)};
        dc.SetPen(wxPen(colour));
        dc.SetBrush(wxBrush(colour));
        dc.DrawPolygon(3, open ? openPoints : closedPoints);
    }
    bitmap.SetMask(new wxMask(bitmap, ground));
    return bitmap;
}

} // namespace

wxImageList* MakeExpanderImages(const wxColour& colour, const wxSize& size)
{
    auto* images = new wxImageList(size.x, size.y, true, 4);
    const wxBitmap closed = DrawTriangle(colour, size, false);
    const wxBitmap open = DrawTriangle(colour, size, true);
    for (const wxBitmap* picture : {&closed, &closed, &open, &open})
        images->Add(*picture);
    return images;
}
