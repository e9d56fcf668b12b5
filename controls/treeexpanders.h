// Expander pictures for a tree, drawn in a colour of the program's choosing.
// The toolkit's tree draws the theme's expanders (dark grey on the usual
// light theme), which cannot be seen on a dark background such as the
// lesson's.
#pragma once

#include <wx/colour.h>
#include <wx/gdicmn.h>

class wxImageList;

// The four pictures a tree takes for its buttons, in the toolkit's order
// (closed, closed and selected, open, open and selected): a solid triangle
// in `colour` pointing right for a closed item and down for an open one, on
// a transparent ground. The caller owns the list.
wxImageList* MakeExpanderImages(const wxColour& colour, const wxSize& size);
