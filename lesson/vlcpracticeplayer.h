// Speech practice's player interface over a media-engine facade: paths go to
// the engine as UTF-8, times are estimated between the engine's reports.
#pragma once

#include <functional>

#include "lesson/core/practiceplayer.h"

class CVlcPlayer;

class CVlcPracticePlayer final : public IPracticePlayer {
public:
    // Where the facade to drive comes from, asked at every call: the window
    // that owns it may go. Null leaves every call without effect. `playing`
    // is told after every request to play, with the time it plays from (-1:
    // where the engine is; unset: nobody is told).
    explicit CVlcPracticePlayer(std::function<CVlcPlayer*()> source, std::function<void(int64_t)> playing = {})
        : m_source(std::move(source)), m_playing(std::move(playing))
    {
    }
    CVlcPlayer* Player() const { return m_source ? m_source() : nullptr; }

    bool Open(const CString& path) override;
    bool Holds(const CString& path) override;
    void Play() override;
    void PlayFrom(int ms) override;
    void Pause() override;
    void Stop() override;
    void SetVolume(int volume) override;
    int64_t GetTime() override;
    int64_t GetLength() override;
    bool HasFinished() override;
    bool IsSounding() override;

    // The engine has not taken the volume given yet.
    bool IsSettingVolume() const;

private:
    void TellPlaying(int64_t fromMs) const;

    // A request to play: the sound is awaited again from `fromMs` (-1:
    // from wherever the engine is).
    void AwaitSound(int64_t fromMs);

    std::function<CVlcPlayer*()> m_source;
    // The engine's first reading of the time at or past where it was asked
    // to play from (-1: none yet), and whether it has moved since.
    int64_t m_soundFromMs = -1;
    int64_t m_firstReading = -1;
    bool m_sounding = false;
    std::function<void(int64_t)> m_playing;
};
