// What holds the pointer while the program is asked to end: a pop-up menu
// (its caller waits in a loop of the toolkit's own until the menu goes), a
// dropped-down list of a combo box, and a window that took the pointer for a
// drag (destroying it before it lets go leaves the toolkit a dead window).
#pragma once

// Closes every pop-up menu (submenus included) and every dropped-down list
// of the program, as a click outside them would: each menu's caller gets
// "nothing chosen" once the toolkit's loop runs again.
void DismissPopups();

// Whether a pop-up menu or dropped-down list of the program is showing.
bool PopupShown();

// Makes every window that took the pointer (for a drag) let it go, as a
// release of the button would.
void ReleasePointerCapture();
