// A stand-in for the practice players in tests: it does what it is told at
// once, reports it, and takes its time from the test.
#pragma once

#include <functional>

#include "lesson/core/practiceplayer.h"
#include "platform/cstring.h"

// A player whose time the test moves. Stopping it, as the engine does,
// leaves it finished until something is opened.
class CStandInPlayer : public IPracticePlayer {
public:
    bool Open(const CString& path) override
    {
        opened = path;
        playing = false;
        finished = false;
        if (onOpen)
            onOpen(path);
        time = -1;
        return true;
    }
    bool Holds(const CString& path) override { return !opened.IsEmpty() && opened == path && !finished; }
    void Play() override { playing = true; }
    void PlayFrom(int ms) override
    {
        playedFrom = ms;
        time = ms;
        playing = true;
    }
    void Pause() override { playing = false; }
    void Stop() override
    {
        playing = false;
        finished = true;
    }
    void SetVolume(int v) override { volume = v; }
    int64_t GetTime() override { return time; }
    int64_t GetLength() override { return length; }
    bool HasFinished() override { return finished; }
    // Sounds as it is told to play, or (soundsAtOnce false) once the test
    // moves its time on from where it was told to play.
    bool IsSounding() override { return playing && (soundsAtOnce || time > playedFrom); }

    CString opened;
    int playedFrom = -1;
    int64_t time = -1;
    int64_t length = -1;   // the media's, unknown unless the test sets it
    bool playing = false;
    bool finished = false;
    int volume = -1;
    bool soundsAtOnce = true;
    // Runs at every Open (a test's own check of what is opened).
    std::function<void(const CString&)> onOpen;
};
