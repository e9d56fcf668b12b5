/*
 * Converts between milliseconds, "MM:SS" text and seek bar positions on a 0 to kSeekScale scale,
 * and reads the typed subtitle offset.
 */
#include "core/mediatime.h"

#include <algorithm>
#include <cinttypes>
#include <string_view>

CString FormatMinSec(int64_t ms)
{
    const uint64_t value = static_cast<uint64_t>(ms);
    const uint64_t minutes = value / 60000;
    // The seconds within the minute: 125400 ms gives minutes 2 and 125 - 120 = 5 seconds, so
    // "02:05".
    const uint64_t seconds = value / 1000 - minutes * 60;
    CString text;
    text.Format("%02" PRIu64 ":%02" PRIu64, minutes, seconds);
    return text;
}

int SeekPositionAt(int64_t t, int64_t length)
{
    if (length <= 0)
        return 0;
    // Multiplies before dividing to keep precision: t 30000 in length 120000 gives 2500. The clamp
    // holds times before the start or past the end within range.
    return static_cast<int>(std::clamp<int64_t>(t * kSeekScale / length, 0, kSeekScale));
}

// The reverse mapping: position 2500 of 120000 gives 30000.
int64_t PartAtSeekPosition(int64_t position, int64_t whole) { return position * whole / kSeekScale; }

bool ParseOffsetText(const CString& text, int& ms)
{
    std::string_view s = text.view();
    const auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back()))
        s.remove_suffix(1);
    bool negative = false;
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    if (s.empty())
        return false;
    int64_t value = 0;
    for (const char c : s) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
        // Checking after each digit stops value from growing past int range.
        if (value > kMaxTypedOffsetMs)
            return false;
    }
    // value is at most kMaxTypedOffsetMs, so it fits an int; "-0" gives 0.
    ms = static_cast<int>(negative ? -value : value);
    return true;
}
