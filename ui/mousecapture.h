// Taking the mouse for a press held on a control (a drag of a slider's thumb,
// a button held down).
#pragma once

class wxWindow;

// Captures the mouse for `window` when the X server shows it, so that the
// release comes back to it; true when it holds the capture. A window that is
// not on screen yet (a window manager maps a new window a moment after it
// is shown) cannot take it: the toolkit would keep a failed capture on its
// stack and crash when the window goes.
bool CaptureMouseOnScreen(wxWindow& window);
