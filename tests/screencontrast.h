// How readable text on screen is: the contrast of two colours as the WCAG
// formula gives it, and the colours a band of a screen picture shows text in.
#pragma once

#include <wx/colour.h>
#include <wx/gdicmn.h>

class wxImage;

namespace testsupport {

// The contrast ratio of two colours, from 1 (the same) to 21 (black and
// white); 4.5 is the usual least for reading text.
double ContrastRatio(const wxColour& a, const wxColour& b);

// The colours of a band of text as drawn: the background is the band's
// commonest colour, the ink the pixel that stands out from it most (the
// middle of a glyph's stroke, not its smoothed edge).
struct SBandColours {
    wxColour background;
    wxColour ink;
    double contrast = 1.0;
};
// An empty band, or one outside the picture, reads as one colour (contrast 1).
SBandColours ReadBandColours(const wxImage& image, const wxRect& band);

} // namespace testsupport
