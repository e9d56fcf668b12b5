// Figures of one playing facade: start-up time, memory and CPU while paused.
// Printed, not checked; scripts/bench runs it under Xvfb.
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <vlc/vlc.h>
#include <wx/frame.h>
#include <wx/panel.h>

#include "playback/videowindow.h"
#include "playback/vlcplayer.h"
#include "tests/playback/mediafixtures.h"
#include "tests/testsupport.h"

using namespace std::chrono_literals;
using mediafixtures::GetMedia;
using mediafixtures::PumpUntil;

using testsupport::CpuSeconds;
using testsupport::ResidentKiB;

namespace {

// Five runs each construct a fresh CVlcPlayer. The constructor's own time counts as engine
// creation, and OpenFile to the playing state counts as opening. An xWindow of 0 gives the player
// no window.
void Measure(const char* name, mediafixtures::Outputs outputs, unsigned long xWindow)
{
    mediafixtures::EngineFolderScope folder(outputs);
    std::vector<double> startMs;
    std::vector<double> openMs;
    long rssBefore = 0, rssPlaying = 0;
    // Memory and paused CPU are taken only on run 0, so they describe the first facade created in
    // the process.
    for (int run = 0; run < 5; ++run) {
        if (run == 0)
            rssBefore = ResidentKiB();
        const auto created = std::chrono::steady_clock::now();
        CVlcPlayer player;
        const auto opened = std::chrono::steady_clock::now();
        if (xWindow)
            player.SetHwnd(xWindow);
        player.OpenFile(GetMedia().clip.c_str());
        player.Play();
        // The result of PumpUntil is not used. If the clip never reaches playing, the open time
        // includes the whole 5 s wait.
        PumpUntil([&] { return player.GetState() == CVlcPlayer::kStatePlaying; }, 5s);
        const auto playing = std::chrono::steady_clock::now();
        startMs.push_back(std::chrono::duration<double, std::milli>(opened - created).count());
        openMs.push_back(std::chrono::duration<double, std::milli>(playing - opened).count());
        if (run == 0) {
            // A predicate that is never true just runs the loop for the given time. Here that
            // gives playback 1 s before memory is read.
            PumpUntil([] { return false; }, 1s);
            rssPlaying = ResidentKiB();
            player.Pause();
            PumpUntil([&] { return player.GetState() == CVlcPlayer::kStatePaused; }, 3s);
            const double cpuBefore = CpuSeconds();
            PumpUntil([] { return false; }, 5s);
            const double cpuPaused = CpuSeconds() - cpuBefore;
            std::printf("%s: resident memory %ld KiB before, %ld KiB playing (+%ld KiB); CPU while paused 5 s: %.0f ms\n",
                        name, rssBefore, rssPlaying, rssPlaying - rssBefore, cpuPaused * 1000);
        }
        // Subtitles off before the player goes: a stop while the engine
        // holds an undrawn subtitle waits 6 s for the video output.
        player.SetSpu(-1);
        PumpUntil([] { return false; }, 150ms);
    }
    // The first-run values are copied before sorting. With five samples, index 2 is the median and
    // index 4 is the largest.
    const double firstStart = startMs[0], firstOpen = openMs[0];
    std::sort(startMs.begin(), startMs.end());
    std::sort(openMs.begin(), openMs.end());
    std::printf("%s: engine creation first %.1f ms, median %.1f ms; OpenFile to playing first %.1f ms, median %.1f ms, "
                "max %.1f ms\n",
                name, firstStart, startMs[2], firstOpen, openMs[2], openMs[4]);
}

TEST(PlaybackFigures, OnePlayingFacade)
{
    // Calling GetMedia here keeps whatever its first call does out of the 5 s idle measurement.
    GetMedia();
    const double idleBefore = CpuSeconds();
    PumpUntil([] { return false; }, 5s);
    std::printf("no player: CPU of the waiting loop itself in 5 s: %.0f ms\n", (CpuSeconds() - idleBefore) * 1000);
    Measure("dummy outputs", mediafixtures::Outputs::Dummy, 0);

    auto* frame = new wxFrame(nullptr, wxID_ANY, "figures", wxPoint(0, 0), wxSize(640, 480));
    auto* panel = new wxPanel(frame);
    frame->Show();
    {
        CVideoWindow video;
        ASSERT_TRUE(video.Create(panel));
        // Pumping for 200 ms lets the panel and video window be shown before GetXWindow is read
        // for the two measurements.
        PumpUntil([] { return false; }, 200ms);
        Measure("plain X11 video output in a panel", mediafixtures::Outputs::X11, video.GetXWindow());
        Measure("engine's own video output (OpenGL) in a panel", mediafixtures::Outputs::AnyVideo, video.GetXWindow());
    }
    frame->Destroy();
}

} // namespace
