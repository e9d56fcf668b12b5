// The language of the toolkit's own texts: the file, colour and message
// dialogs the program opens, their buttons, columns and questions. The
// program's own texts are Chinese throughout, so these speak Chinese too.
#pragma once

// Before the toolkit starts GTK: the C library's locale comes from the
// desktop, but numbers keep the "C" form (reading and writing a number never
// depends on the desktop). Where the desktop's language for messages is not
// Chinese and a Chinese locale is installed, messages take that locale. The
// toolkit's own catalogue (installed with its translations) follows the
// message language. Where no Chinese locale is installed the dialogs stay in
// the desktop's language. False when the messages are not Chinese.
bool UseChineseToolkitTexts();
