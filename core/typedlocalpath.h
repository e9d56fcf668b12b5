// A file on this computer typed or pasted where a network address is asked
// for. A learner often has a path at hand rather than an address (copied
// from the file manager, or a "file://" address from a browser); sent to the
// downloader it could only fail after a wait. Such a text is recognised
// here, so that an existing media file is opened as local media and any
// other path is refused at once with the reason.
#pragma once

#include "platform/cstring.h"

enum class ETypedPath {
    NotLocal,        // no local path: a network address, handled as before
    Media,           // an existing video or audio file
    Missing,         // nothing of that name exists
    Folder,          // a folder, not a file
    NotMedia,        // a file the player does not take (a text, a lesson, a FIFO)
    OtherComputer,   // a "file://" address naming another computer
    // Neither an address nor a whole path of this computer: a Windows path
    // ("C:\lessons\a.mp4", "\\server\share\a.mp4"), a relative path or a bare file name
    // ("lesson1.mp4"). Fetched from the network it could only fail.
    NotAnAddress,
};

struct STypedPath {
    ETypedPath kind = ETypedPath::NotLocal;
    // The file, as program text; the text as typed for OtherComputer and for
    // an address whose escapes hold a NUL byte.
    CString path;
};

// Reads a typed text (blanks around it and one pair of enclosing quotes
// are dropped). Local are an absolute path ("/..."), a path in the home
// folder ("~/..."), and a "file:" address ("file:///...", "file:/...",
// "file://localhost/..."; the scheme in any case), whose %XX escapes are
// UTF-8 bytes. Media are the kinds that 打开本地媒体 plays. A text without a
// scheme is taken for a web address only when it starts with a host name
// ("example.com/talk.mp4", "localhost:8080/talk.mp4", "[::1]/talk.mp4").
STypedPath ReadTypedPath(const CString& typed);

// What the learner is told about a local path that cannot be played: the
// reason and the path. "" for NotLocal and Media.
CString TypedPathProblem(const STypedPath& typed);

// Makes the file of a Media reading the play list (ReplacePlayList), for the
// frame's "HalvikSoftPlayerPlayLocalFile:" to play with the lesson beside it,
// as 打开本地媒体 does with a chosen file.
void TakeTypedMediaAsPlayList(const STypedPath& typed);
