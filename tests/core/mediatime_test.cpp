// The seek bars' positions: a player time to a position on the bar, and a
// position back to a time or a byte count.
#include <cstdint>

#include <gtest/gtest.h>

#include "core/mediatime.h"

namespace {

TEST(SeekScaleTest, TimesBecomePositionsWithinTheBar)
{
    struct Case {
        const char* why;
        int64_t t;
        int64_t length;
        int position;
    };
    const Case cases[] = {
        {"the start", 0, 60'000, 0},
        {"halfway", 30'000, 60'000, kSeekScale / 2},
        {"the end", 60'000, 60'000, kSeekScale},
        {"an engine time past the end", 61'000, 60'000, kSeekScale},
        {"the engine's -1 for no time", -1, 60'000, 0},
        {"media of no length", 5'000, 0, 0},
        {"a ten-hour video, near its end", 35'999'000, 36'000'000, 9999},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SeekPositionAt(c.t, c.length), c.position) << c.why;
}

TEST(SeekScaleTest, PositionsBecomeTimesAndBytes)
{
    EXPECT_EQ(PartAtSeekPosition(0, 60'000), 0);
    EXPECT_EQ(PartAtSeekPosition(kSeekScale / 4, 60'000), 15'000);
    EXPECT_EQ(PartAtSeekPosition(kSeekScale, 60'000), 60'000);
    // A downloading file of 5 GiB: its bytes do not overflow on the way.
    const int64_t fiveGiB = int64_t{5} << 30;
    EXPECT_EQ(PartAtSeekPosition(kSeekScale / 2, fiveGiB), fiveGiB / 2);
}

} // namespace
