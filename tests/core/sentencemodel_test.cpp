/*
 * Tests the sentence model of CQuenlowApp: a helper fills the timing table, the two text arrays
 * and the count, and each test then checks one query against known times. The lookups share three
 * sentences, two of them overlapping, and m_nTimeOffset shifts every start and end by the same
 * amount. Other tests check that clearing wipes a grown table, that the timed count is clamped to
 * the table, and that the table can grow past its start size.
 */
#include <initializer_list>

#include <gtest/gtest.h>

#include "core/quenlow.h"

namespace {

// Fills the model in the order the code needs: clear, grow the tables, then write the timings and
// one placeholder line per text array, and set m_nSentenceCount last.
void SetSentences(CQuenlowApp& app, const std::vector<std::pair<int, int>>& times)
{
    app.ClearSentenceModel();
    // Grows the table first so every index i written below lies inside m_arrSentenceTiming,
    // whatever its start size.
    app.EnsureSentenceCapacity(static_cast<int>(times.size()));
    for (size_t i = 0; i < times.size(); ++i) {
        app.m_arrSentenceTiming[i].starttime = times[i].first;
        app.m_arrSentenceTiming[i].endtime = times[i].second;
        app.m_arrForeignText.Add("s\n");
        app.m_arrChineseText.Add("\n");
    }
    app.m_nSentenceCount = static_cast<int>(times.size());
}

// A time, with an offset, and the sentence a lookup finds there.
struct SLookup {
    const char* what;
    int offset;
    int64_t time;
    int expected;
};

// Runs the lookups on three sentences: the first two overlap, a gap comes
// before the third.
template <typename Find>
void ExpectLookups(Find find, std::initializer_list<SLookup> cases)
{
    CQuenlowApp app;
    // Sentences 0 and 1 both cover 1500 to 2000, and nothing covers 3001 to 4999.
    SetSentences(app, {{1000, 2000}, {1500, 3000}, {5000, 6000}});
    for (const SLookup& c : cases) {
        app.m_nTimeOffset = c.offset;
        EXPECT_EQ(find(app, c.time), c.expected) << c.what;
    }
}

TEST(SentenceModelTest, FindsTheCurrentSentence)
{
    // Offset 400 moves sentence 0 to 1400..2400, so 1399 finds nothing while 1400 and 2400 find
    // it; offset -500 moves its start to 500.
    ExpectLookups([](CQuenlowApp& app, int64_t time) { return app.FindSentenceAt(time); },
                  {
                      {"before the first sentence", 0, 999, -1},
                      {"start is inclusive", 0, 1000, 0},
                      {"overlap: lower index wins", 0, 1700, 0},
                      {"end is inclusive", 0, 2000, 0},
                      {"only the second", 0, 2001, 1},
                      {"gap between sentences", 0, 4000, -1},
                      {"after the last", 0, 6001, -1},
                      {"offset moves the start", 400, 1399, -1},
                      {"offset moves the start (inside)", 400, 1400, 0},
                      {"offset moves the end", 400, 2400, 0},
                      {"negative offset", -500, 500, 0},
                  });
}

// In a gap the sentence heard last is the one that began last.
TEST(SentenceModelTest, FindsTheSentenceBegunLast)
{
    // At 1700 both sentences have begun and 1 began later; at 4000 sentence 1 still counts though
    // it ended at 3000.
    ExpectLookups([](CQuenlowApp& app, int64_t time) { return app.FindSentenceBegunBy(time); },
                  {
                      {"before the first sentence", 0, 999, -1},
                      {"its start", 0, 1000, 0},
                      {"overlap: the one begun later", 0, 1700, 1},
                      {"gap after the overlap", 0, 4000, 1},
                      {"after the last", 0, 9000, 2},
                      {"offset moves the starts", 400, 1399, -1},
                  });
}

// The next moment the current sentence changes, for following playback on
// time: a start, or the moment after an end.
TEST(SentenceModelTest, NextChangeIsTheNextStartOrEnd)
{
    CQuenlowApp app;
    SetSentences(app, {{1000, 2000}, {1500, 3000}, {5000, 6000}});
    struct Case {
        int offset;
        int64_t time;
        int64_t expected;
    };
    // Each entry is offset, time, expected change: from 1700, inside both sentences, the next
    // change is 2001, one past sentence 0's end; after 6001 nothing is left, so -1; offset 300
    // moves the first start from 1000 to 1300.
    const Case cases[] = {
        {0, 0, 1000}, {0, 1000, 1500}, {0, 1700, 2001}, {0, 2001, 3001},
        {0, 3500, 5000}, {0, 6000, 6001}, {0, 6001, -1}, {300, 0, 1300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.time << " with offset " << c.offset);
        app.m_nTimeOffset = c.offset;
        EXPECT_EQ(app.NextSentenceChange(c.time), c.expected);
    }
}

TEST(SentenceModelTest, ClearingLeavesNothingOfTheOldLesson)
{
    CQuenlowApp app;
    SetSentences(app, std::vector<std::pair<int, int>>(4500, {10, 20}));
    // Index 4400 relies on the correction table being at least as long as the timing table, as the
    // growth test checks.
    app.m_arrTextCorrection[4400] = 7;
    app.m_nCurrentSentence = 12;
    ASSERT_GE(app.m_arrSentenceTiming.size(), 4500u);

    app.ClearSentenceModel();
    EXPECT_EQ(app.m_nSentenceCount, 0);
    EXPECT_EQ(app.m_nCurrentSentence, -1);
    EXPECT_TRUE(app.m_arrForeignText.IsEmpty());
    EXPECT_TRUE(app.m_arrChineseText.IsEmpty());
    for (const SSentenceTiming& s : app.m_arrSentenceTiming)
        ASSERT_EQ(s.endtime, 0);
    for (int correction : app.m_arrTextCorrection)
        ASSERT_EQ(correction, 0);
    // Time 15 lies inside every old sentence's 10..20, so a leftover entry would be found here.
    EXPECT_EQ(app.FindSentenceAt(15), -1);
}

TEST(SentenceModelTest, TimedSentenceCountStaysInsideTheTimingTable)
{
    CQuenlowApp app;
    app.ClearSentenceModel();
    const int table = static_cast<int>(app.m_arrSentenceTiming.size());
    struct Case {
        int count;
        int expected;
    };
    // A count past the table clamps to its size, and -1 clamps to 0.
    const Case cases[] = {{0, 0}, {3, 3}, {table, table}, {table + 1, table}, {-1, 0}};
    for (const Case& c : cases) {
        app.m_nSentenceCount = c.count;
        EXPECT_EQ(app.TimedSentenceCount(), c.expected) << c.count;
    }
}

TEST(SentenceModelTest, TableGrowsBeyondItsStartSize)
{
    CQuenlowApp app;
    app.ClearSentenceModel();
    EXPECT_EQ(app.m_arrSentenceTiming.size(), static_cast<size_t>(kSentenceTableSize));
    app.EnsureSentenceCapacity(kSentenceTableSize + 1);
    EXPECT_GT(app.m_arrSentenceTiming.size(), static_cast<size_t>(kSentenceTableSize));
    EXPECT_GE(app.m_arrTextCorrection.size(), app.m_arrSentenceTiming.size());
}

} // namespace
