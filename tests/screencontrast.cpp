/*
 * Measures how readable screen text is: ContrastRatio gives the WCAG ratio of two colours from
 * their relative luminance, and ReadBandColours counts a band's pixel colours, takes the commonest
 * as background and the colour of highest contrast against it as ink.
 */
#include "tests/screencontrast.h"

#include <cmath>
#include <cstdint>
#include <map>

#include <wx/image.h>

namespace testsupport {

namespace {

double Channel(unsigned char value)
{
    const double c = value / 255.0;
    // Undoes the sRGB gamma of one 0 to 255 channel: dark values are scaled linearly, the rest
    // follow the 2.4 power curve.
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double RelativeLuminance(const wxColour& colour)
{
    return 0.2126 * Channel(colour.Red()) + 0.7152 * Channel(colour.Green()) + 0.0722 * Channel(colour.Blue());
}

} // namespace

double ContrastRatio(const wxColour& a, const wxColour& b)
{
    const double la = RelativeLuminance(a);
    const double lb = RelativeLuminance(b);
    // The lighter colour goes on top so the ratio is never below 1; black against white gives (1 +
    // 0.05) / (0 + 0.05) = 21.
    return la > lb ? (la + 0.05) / (lb + 0.05) : (lb + 0.05) / (la + 0.05);
}

SBandColours ReadBandColours(const wxImage& image, const wxRect& band)
{
    SBandColours colours;
    const wxRect inside = band.Intersect(wxRect(0, 0, image.GetWidth(), image.GetHeight()));
    if (inside.IsEmpty())
        return colours;
    const auto colourAt = [&](int x, int y) {
        return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
    };
    std::map<uint32_t, int> counts;
    for (int y = inside.y; y <= inside.GetBottom(); ++y) {
        for (int x = inside.x; x <= inside.GetRight(); ++x)
            ++counts[colourAt(x, y).GetRGB()];
    }
    // Ties keep the first colour in the map's key order, since only a strictly larger count
    // replaces it.
    uint32_t commonest = counts.begin()->first;
    for (const auto& [rgb, count] : counts) {
        if (count > counts[commonest])
            commonest = rgb;
    }
    colours.background.SetRGB(commonest);
    colours.ink = colours.background;
    // The background scores exactly 1 against itself, so a band of one colour leaves the ink equal
    // to the background and the contrast at 1.
    for (const auto& [rgb, count] : counts) {
        wxColour colour;
        colour.SetRGB(rgb);
        const double contrast = ContrastRatio(colour, colours.background);
        if (contrast > colours.contrast) {
            colours.contrast = contrast;
            colours.ink = colour;
        }
    }
    return colours;
}

} // namespace testsupport
