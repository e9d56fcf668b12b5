// The modal dialogs open at any moment, and a close of a window that waits
// until they are gone. A request to end the program (a logout, a shutdown)
// arrives inside the innermost dialog's event loop: closing the main window
// there would destroy the dialog under the code that shows it.
#pragma once

#include <wx/window.h>

// Starts keeping track of the modal dialogs (once per program; later calls
// do nothing).
void TrackModalDialogs();
// Whether a modal dialog is showing now.
bool ModalDialogOpen();
// Closes every pop-up menu and dropped-down list, ends a drag (the pointer is
// let go), cancels every modal dialog
// that is showing and every one asked for until the window is closed, then
// closes the window once no dialog's event loop is left on the stack (at once
// when none is open). The close is forced: it cannot be vetoed.
void CloseWhenModalDialogsEnded(wxWindow* window);
