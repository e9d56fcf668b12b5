/*
 * Moves theApp.m_nPlayIndex through the play list by the play order, turns the index into the
 * entry to play, and times the end of a medium and the clock's ticks. StepPlayList stores the new
 * index before ChoosePlayEntry checks it against the list.
 */
#include "core/playorder.h"

#include <algorithm>

#include "core/quenlow.h"

const char* const kNoPlayableFileMessage = "播放文件不存在！";

int StepPlayIndex(int index, int count, int order, EPlayStep step)
{
    switch (order) {
    case 1:
        if (step == EPlayStep::Next)
            return index + 1 < count ? index + 1 : 0;
        return index - 1 > 0 ? index - 1 : 0;
    case 2:
        return theApp.RandomIndex(count);
    default:
        return index;
    }
}

int ChoosePlayEntry(int index, int count)
{
    if (count <= 0)
        return kNoPlayableEntry;
    if (index < 0)
        return 0;
    return index < count ? index : kNoPlayableEntry;
}

int StepPlayList(EPlayStep step)
{
    const int count = theApp.m_arrPlayList.GetSize();
    theApp.m_nPlayIndex = StepPlayIndex(theApp.m_nPlayIndex, count, theApp.m_nPlayOrder, step);
    return ChoosePlayEntry(theApp.m_nPlayIndex, count);
}

void ReplacePlayList(const CStringArray& media)
{
    theApp.m_arrPlayList.Copy(media);
    theApp.m_nNetFileSize = 0;
    theApp.m_strPlayingNetFile.Empty();
    // Setting the index to -1 makes ChoosePlayEntry pick the first entry of the new list.
    theApp.m_nPlayIndex = -1;
}

bool ReachedMediaEnd(int64_t t, int64_t length, bool engineEnded)
{
    return engineEnded || (length > kMediaEndMarginMs && t >= length - kMediaEndMarginMs);
}

int NextTimeDisplayDelay(int64_t t, int64_t length)
{
    constexpr int64_t kPastTheSecondMs = 20;
    if (t < 0)
        return 1000;
    // At t=2350 this gives 670, so the tick lands at 3020, just past the third second.
    int64_t delay = 1000 - t % 1000 + kPastTheSecondMs;
    // With length 10000 and t=9500, a delay of 520 would pass 9700, so the delay becomes 350 and
    // the tick falls at 9850, inside the end margin.
    if (length > kMediaEndMarginMs && t + delay > length - kMediaEndMarginMs)
        delay = length - kMediaEndMarginMs / 2 - t;
    return static_cast<int>(std::max<int64_t>(1, delay));
}
