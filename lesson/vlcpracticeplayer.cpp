#include "lesson/vlcpracticeplayer.h"

#include "playback/vlcplayer.h"
#include "core/quenlow.h"

bool CVlcPracticePlayer::Open(const CString& path)
{
    CVlcPlayer* player = Player();
    return player != nullptr && player->OpenFile(theApp.FilePathToUtf8(path).GetString());
}

void CVlcPracticePlayer::Play()
{
    if (CVlcPlayer* player = Player()) {
        player->Play();
        TellPlaying(-1);
    }
}

void CVlcPracticePlayer::PlayFrom(int ms)
{
    // A seek given before the engine has opened the media would be lost.
    if (CVlcPlayer* player = Player()) {
        player->PlayFrom(ms);
        TellPlaying(ms);
    }
}

void CVlcPracticePlayer::TellPlaying(int64_t fromMs) const
{
    if (m_playing)
        m_playing(fromMs);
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
