// Keeps the keyboard in a top-level window whose focused child goes away.
#pragma once

#include <functional>

class wxTopLevelWindow;

// When the window's focused child is hidden or destroyed, the toolkit leaves
// the window with no focus at all, and keys then reach none of its windows,
// not even the window's own key hook. From now on, whenever that happens
// while the window is shown, `retake` runs a moment later (it gives the focus
// to a window that shows) unless a window has taken the focus meanwhile.
void KeepKeyboardFocus(wxTopLevelWindow& window, std::function<void()> retake);
