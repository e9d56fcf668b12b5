// The sentence model's housekeeping. The table starts with room for a normal
// lesson and grows with the file, so no lesson is ever cut short.
#include <algorithm>
#include <utility>

#include "core/quenlow.h"

// Resets the timing table to default slots without ever shrinking it: a table that a 4000-sentence
// lesson grew to 4000 stays at 4000, and a fresh one gets kSentenceTableSize. Both texts are
// emptied, and with the count at 0 no timing slot is read.
void CQuenlowApp::ClearSentenceModel()
{
    const size_t size = std::max<size_t>(kSentenceTableSize, m_arrSentenceTiming.size());
    m_arrSentenceTiming.assign(size, SSentenceTiming{});
    // One correction per sentence slot: a correction left by a longer lesson
    // must not shift the selection of the next one.
    m_arrTextCorrection.assign(size, 0);
    m_arrForeignText.RemoveAll();
    m_arrChineseText.RemoveAll();
    m_nSentenceCount = 0;
    m_nCurrentSentence = -1;
}

// A count of zero or less changes nothing. Otherwise the timing table at least doubles: from 3000
// slots, a count of 3001 gives 6000 and a count of 7000 gives 7000. The correction table is then
// padded with 0 up to the same size.
void CQuenlowApp::EnsureSentenceCapacity(int count)
{
    if (count <= 0)
        return;
    const size_t needed = static_cast<size_t>(count);
    if (m_arrSentenceTiming.size() < needed)
        m_arrSentenceTiming.resize(std::max(needed, m_arrSentenceTiming.size() * 2));
    if (m_arrTextCorrection.size() < m_arrSentenceTiming.size())
        m_arrTextCorrection.resize(m_arrSentenceTiming.size(), 0);
}

// Exchanges the whole model with `loaded`, so `loaded` ends up holding the previous model.
// m_nTimeOffset is not part of the exchange.
void CQuenlowApp::TakeSentenceModel(CQuenlowApp& loaded)
{
    std::swap(m_arrSentenceTiming, loaded.m_arrSentenceTiming);
    std::swap(m_arrTextCorrection, loaded.m_arrTextCorrection);
    std::swap(m_arrForeignText, loaded.m_arrForeignText);
    std::swap(m_arrChineseText, loaded.m_arrChineseText);
    std::swap(m_nSentenceCount, loaded.m_nSentenceCount);
    std::swap(m_nCurrentSentence, loaded.m_nCurrentSentence);
    std::swap(m_nLastEndTime, loaded.m_nLastEndTime);
}

// Keeps every loop below the table size even when the stored count is larger; a negative count
// gives 0.
int CQuenlowApp::TimedSentenceCount() const
{
    return std::clamp(m_nSentenceCount, 0, static_cast<int>(m_arrSentenceTiming.size()));
}

// Gives the lowest-index sentence whose shifted start and end both include t; -1 if none does. The
// 64-bit sums keep the offset from overflowing the 32-bit times.
int CQuenlowApp::FindSentenceAt(int64_t t) const
{
    const int count = TimedSentenceCount();
    for (int i = 0; i < count; ++i) {
        const SSentenceTiming& s = m_arrSentenceTiming[static_cast<size_t>(i)];
        if (int64_t{s.starttime} + m_nTimeOffset <= t && t <= int64_t{s.endtime} + m_nTimeOffset)
            return i;
    }
    return -1;
}

// Gives the sentence with the latest shifted start at or before t. Equal starts keep the lower
// index because the test is strictly greater: starts 0, 500, 500 with t=600 give 1.
int CQuenlowApp::FindSentenceBegunBy(int64_t t) const
{
    const int count = TimedSentenceCount();
    int found = -1;
    int64_t begun = 0;
    for (int i = 0; i < count; ++i) {
        const int64_t start = int64_t{m_arrSentenceTiming[static_cast<size_t>(i)].starttime} + m_nTimeOffset;
        if (start <= t && (found < 0 || start > begun)) {
            found = i;
            begun = start;
        }
    }
    return found;
}

// Gives the first time after t at which FindSentenceAt can change its answer, or -1 if there is
// none. Because the end is inclusive, coverage stops at end+1: a sentence from 0 to 999 with t=0
// gives 1000.
int64_t CQuenlowApp::NextSentenceChange(int64_t t) const
{
    const int count = TimedSentenceCount();
    int64_t next = -1;
    for (int i = 0; i < count; ++i) {
        const SSentenceTiming& s = m_arrSentenceTiming[static_cast<size_t>(i)];
        for (const int64_t edge : {int64_t{s.starttime} + m_nTimeOffset, int64_t{s.endtime} + m_nTimeOffset + 1}) {
            if (edge > t && (next < 0 || edge < next))
                next = edge;
        }
    }
    return next;
}
