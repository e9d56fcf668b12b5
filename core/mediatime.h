// Media times as the player shows them.
#pragma once

#include <cstdint>

#include "platform/cstring.h"

// "MM:SS" of a time in milliseconds (divided as unsigned); minutes above 99
// keep all their digits.
CString FormatMinSec(int64_t ms);

// The seek bars' scale: a position runs from 0 at the media's start to
// kSeekScale at its end (CQuenlowApp::m_nPlayProgress and m_nSeekRequest are
// positions too).
constexpr int kSeekScale = 10000;

// The seek position of player time t in media of `length` ms, 0 to
// kSeekScale; 0 for media of no length.
int SeekPositionAt(int64_t t, int64_t length);

// The part of `whole` (a length in ms, a size in bytes) that a seek position
// stands for.
int64_t PartAtSeekPosition(int64_t position, int64_t whole);

// The largest subtitle offset the learner can type, in ms either way: an
// hour covers any lesson timed against a cut or a longer recording.
constexpr int kMaxTypedOffsetMs = 3600000;

// The subtitle offset box's text as a whole number of milliseconds (blanks
// around it and a sign allowed). False for anything else, or beyond
// kMaxTypedOffsetMs either way.
bool ParseOffsetText(const CString& text, int& ms);
