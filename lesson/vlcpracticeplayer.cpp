#include "lesson/vlcpracticeplayer.h"

#include "playback/vlcplayer.h"
#include "core/quenlow.h"

bool CVlcPracticePlayer::Open(const CString& path)
{
    AwaitSound(-1);
    CVlcPlayer* player = Player();
    return player != nullptr && player->OpenFile(theApp.FilePathToUtf8(path).GetString());
}

bool CVlcPracticePlayer::Holds(const CString& path)
{
    CVlcPlayer* player = Player();
    if (player == nullptr || player->IsStopPending() || player->OpenedMedia() != theApp.FilePathToUtf8(path).GetString())
        return false;
    const int state = player->GetState();
    return state == CVlcPlayer::kStatePlaying || state == CVlcPlayer::kStatePaused;
}

void CVlcPracticePlayer::Play()
{
    if (CVlcPlayer* player = Player()) {
        AwaitSound(-1);
        player->Play();
        TellPlaying(-1);
    }
}

void CVlcPracticePlayer::PlayFrom(int ms)
{
    // A seek given before the engine has opened the media would be lost.
    if (CVlcPlayer* player = Player()) {
        AwaitSound(ms);
        player->PlayFrom(ms);
        TellPlaying(ms);
    }
}

void CVlcPracticePlayer::TellPlaying(int64_t fromMs) const
{
    if (m_playing)
        m_playing(fromMs);
}

void CVlcPracticePlayer::AwaitSound(int64_t fromMs)
{
    m_soundFromMs = fromMs;
    m_firstReading = -1;
    m_sounding = false;
}

bool CVlcPracticePlayer::IsSounding()
{
    CVlcPlayer* player = Player();
    if (player == nullptr || player->GetState() != CVlcPlayer::kStatePlaying) {
        m_firstReading = -1;
        return false;
    }
    if (m_sounding)
        return true;
    // The engine's own reading, not the estimate that runs on from the
    // request. While it opens a media to play from a time it may read 0,
    // then the time it starts from: only a move from there counts (a start
    // a little before the time asked, at a key frame, too).
    const int64_t time = player->GetTime();
    if (time < 0 || (m_soundFromMs > 0 && time + 1000 < m_soundFromMs))
        return false;
    if (m_firstReading < 0) {
        m_firstReading = time;
        return false;
    }
    m_sounding = time != m_firstReading;
    return m_sounding;
}

void CVlcPracticePlayer::Pause()
{
    if (CVlcPlayer* player = Player())
        player->PauseIfPlaying();
}

void CVlcPracticePlayer::Stop()
{
    if (CVlcPlayer* player = Player())
        player->Stop();
}

void CVlcPracticePlayer::SetVolume(int volume)
{
    if (CVlcPlayer* player = Player())
        player->SetVolume(volume);
}

int64_t CVlcPracticePlayer::GetTime()
{
    CVlcPlayer* player = Player();
    return player != nullptr ? player->GetEstimatedTime() : -1;
}

int64_t CVlcPracticePlayer::GetLength()
{
    CVlcPlayer* player = Player();
    const int64_t length = player != nullptr ? player->GetLength() : -1;
    return length > 0 ? length : -1;
}

bool CVlcPracticePlayer::HasFinished()
{
    CVlcPlayer* player = Player();
    return player == nullptr || player->IsEndedOrStopped() || player->GetState() == CVlcPlayer::kStateError;
}

bool CVlcPracticePlayer::IsSettingVolume() const
{
    CVlcPlayer* player = Player();
    return player != nullptr && player->HasPendingVolume();
}
