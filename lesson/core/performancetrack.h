// The role play's voice as one WAV file: each of the learner's recordings
// placed at its sentence's time, silence between them. The performance plays
// it once beside the lesson, so no recording has to be opened while another
// still plays (the engine stops a playing file before it opens the next,
// which holds the window).
#pragma once

#include <vector>

#include "platform/cstring.h"

struct SPlacedRecording {
    int atMs = 0;       // from the track's start
    int mostMs = -1;    // cut after this long (-1: its whole length)
    CString path;       // a practice recording (44.1 kHz, 16 bits, 2 channels)
};

// Writes the track to path: every recording from its place, cut after its
// longest and where the next one begins. A recording that cannot be read is left out (silence). False
// when the track could not be written.
bool WritePerformanceTrack(const CString& path, std::vector<SPlacedRecording> parts);
