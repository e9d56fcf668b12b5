// Whether the first bytes of a file are those of a media container. The
// engine refuses a download that is not whole yet for two reasons: a file
// whose index comes at its end (it plays once whole), or bytes that are no
// media at all (they never will). Only the first is worth waiting for.
#pragma once

#include <string_view>

#include "platform/cstring.h"

// The bytes needed to tell: fewer say nothing either way.
constexpr size_t kMediaSignatureBytes = 512;

// True when `head` (the file's first bytes) begins as one of the containers
// the engine plays: MP4/MOV/3GP boxes, Matroska/WebM, AVI/WAV, FLV, Ogg,
// ASF/WMV, RealMedia, MPEG program and transport streams, MP3/AAC, FLAC,
// APE, AIFF, CAF, AMR and Flash.
bool StartsAsMediaContainer(std::string_view head);

// The same for a file; nothing known (true) when fewer than
// kMediaSignatureBytes can be read, and true for a head of zeros (the
// downloader refuses those with their own cause).
bool FileMayBeMedia(const CString& path);
