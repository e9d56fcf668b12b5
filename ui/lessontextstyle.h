// The lesson font and colours as the text views of the lesson, speech
// practice and vocabulary windows show them, and the indicators those views
// draw their marks with. The stored settings hold a face
// name (empty until one is chosen), a size in points (0 until set) and
// colours in the 0x00BBGGRR form.
#pragma once

#include <wx/colour.h>

#include "platform/cstring.h"
#include "platform/wintypes.h"
#include "ui/wxcolour.h"

class wxStyledTextCtrl;

// The indicators the text views draw their marks with, all in one table: two
// features that drew with one indicator would clear each other's marks. The
// control leaves indicators 8 to 31 to the application (the ones below are
// its lexers', the ones above its input method's). Where marks overlap, the
// higher indicator is drawn over the lower one.
enum ETextIndicator : int {
    kStrikeIndicator = 8,      // struck-out text in the lesson text and the word list
    kHoverBoxIndicator = 9,    // the word or marked phrase the mouse rests on in the lesson text
    kHoverTextIndicator = 10,
    kMarkBoxIndicator = 11,    // the new-word book's words or the lesson's phrases
    kMarkTextIndicator = 12,
    kLineBoxIndicator = 13,    // the chosen or highlighted line of the speech practice
    kLineTextIndicator = 14,
    kListBoxIndicator = 15,    // the words of a word list in the lesson text
    kListTextIndicator = 16,
};

struct SLessonTextStyle {
    CString face = "Arial";
    int points = 16;
    COLORREF text = 0;
    COLORREF background = 0;
    bool bold = true;
    bool italic = false;
    bool underline = false;
};

// The application's current lesson style: face "Arial" when no face is set,
// 16 points when the size is 0, bold, the text and background colours.
SLessonTextStyle CurrentLessonTextStyle();

// Prepares a text control the way the views use it: no margins, no line
// wrapping, "\n" line ends, no built-in context menu, and read-only when asked.
void SetUpLessonTextCtrl(wxStyledTextCtrl& control, bool readOnly);

// Wraps every line at the control's edge, at word ends, with no scrolling
// sideways: a sentence of any length reads whole in a pane of any width. The
// text's lines stay as they are; only their display takes more rows.
void WrapLessonLines(wxStyledTextCtrl& control);

// Makes the control's scroll bars lasting ones: the desktop's overlay scroll
// bars appear only while the pointer moves over the text, and a learner
// would not find how to read a sentence wider than the pane.
void KeepScrollBarsShown(wxStyledTextCtrl& control);

// Applies the style to the whole text and as the style of text put in later,
// with lines tall enough for English and Chinese glyphs alike and the
// selection in the style's colours swapped; the caret goes to the start.
void ApplyLessonTextStyle(wxStyledTextCtrl& control, const SLessonTextStyle& style);

// Draws the selection, which the views use to highlight the current sentence
// or entry, in the text's two colours swapped. It stands out from the other
// lines and reads exactly as well as they do, since the contrast of two
// colours does not depend on which one is in front; the control's own
// light grey under the text's colour left light text nearly unreadable.
void SetSelectionColours(wxStyledTextCtrl& control, const wxColour& text, const wxColour& background);

// Sets up a mark of white text on a box of `boxColour`, drawn by two
// indicators (the box under the text, and the text's colour) so that the
// text's own style, and a later change of the font, stays.
void SetUpWhiteOnBoxIndicators(wxStyledTextCtrl& control, ETextIndicator box, ETextIndicator text,
                               const wxColour& boxColour);

// Replaces the whole text, also in a read-only control (which stays read-only).
void SetControlText(wxStyledTextCtrl& control, const CString& text);
