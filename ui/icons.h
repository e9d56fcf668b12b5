// The program's pictures: the status-bar icons, the caption bar's message
// kinds, the application button and the images of the ribbon's commands.
//
// A picture comes from the toolkit's stock art where a fitting stock picture
// exists; when the stock art gives nothing (no icon theme, as under a bare X
// server) the program draws its own. Pictures are never empty and are cached
// per id and size.
#pragma once

#include <wx/artprov.h>

#include <functional>

#include <vector>

#include <wx/bitmap.h>

// The program's own pictures, by the ids its tables and windows name them with.
enum EProgramIcon : int {
    kIconNone = 0,   // a status-bar pane of text only; loads as a neutral picture
    // The status bar.
    kIconFolder = 316,
    kIconPlayerWindow = 319,
    kIconSentenceProgress = 359,
    kIconRibbonPanels = 360,
    kIconPause = 367,
    kIconPlay = 368,
    kIconStop = 369,
    kIconVolume = 377,
    kIconResetPlayer = 421,
    kIconDownloadInfo = 448,
    // The caption bar's message kinds.
    kIconError = 453,
    kIconInformation = 454,
    kIconWarning = 455,
    // The ribbon's application button.
    kIconApplication = 408,
    // The pop-up dictionary browser.
    kIconDeleteWord = 497,
    kIconExitBrowser = 498,
    kIconNextWord = 499,
    kIconPreviousWord = 500,
    kIconSaveWord = 501,
};

wxBitmap LoadProgramIcon(EProgramIcon icon, int size = 16);

// The image of a ribbon command (32 px for large buttons, 16 for small ones).
wxBitmap LoadCommandIcon(int commandId, int size);

// The program's own drawings, without the stock art (the fallbacks of the
// two functions above).
wxBitmap DrawProgramIcon(EProgramIcon icon, int size);
wxBitmap DrawCommandIcon(int commandId, int size);

// Every icon and bitmap id the program loads with LoadProgramIcon.
const std::vector<EProgramIcon>& GetProgramIconIds();

// An icon of the desktop theme at the given size, or the picture `draw` makes
// on a transparent bitmap when the theme has none (under a bare X server).
wxBitmap ThemeIconOrDrawn(const wxArtID& id, const wxArtClient& client, const wxSize& size,
                          const std::function<void(wxDC&)>& draw);
