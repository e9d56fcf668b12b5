// The practice modes' chains of timers. Waits for a time of the lesson take
// a player that will play no further (the media ended early, was stopped or
// failed) as having reached it, so no chain waits for ever.
#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "lesson/core/performancetrack.h"
#include "lesson/core/speechpractice.h"
#include "platform/file.h"
#include "core/quenlow.h"

// ---- Shared steps ----

void CSpeechPractice::PlayLesson(int ms)
{
    if (IPracticePlayer* lesson = m_view.LessonPlayer()) {
        // Opening the media again would first stop the engine's reading of
        // it and wait for its threads, which a loaded machine stretches to
        // a held window: a media the player holds plays on from the time.
        if (!lesson->Holds(m_strPracticeMedia))
            lesson->Open(m_strPracticeMedia);
        lesson->PlayFrom(MediaTime(ms));
    }
}

void CSpeechPractice::PlayClip(int k)
{
    m_nClipStart = m_nSentenceStart[static_cast<size_t>(k)];
    PlayLesson(m_nClipStart);
    m_nClipStartedAt = m_now();
    IPracticePlayer* lesson = m_view.LessonPlayer();
    m_bClipSounding = lesson == nullptr || lesson->IsSounding();
    m_bClipToMediaEnd = m_nSentenceEnd[static_cast<size_t>(k)] == kClipToMediaEnd;
    m_nClipLength = m_bClipToMediaEnd ? 0 : m_nSentenceEnd[static_cast<size_t>(k)] - m_nClipStart;
    m_nRecordLength = m_nClipLength;
    m_view.SetProgressRange(m_nRecordLength);
}

int64_t CSpeechPractice::LessonLengthFrom(int ms)
{
    IPracticePlayer* lesson = m_view.LessonPlayer();
    const int64_t length = lesson != nullptr ? lesson->GetLength() : -1;
    return length > ms ? length - ms : -1;
}

bool CSpeechPractice::ClipEnded()
{
    if (!m_bClipToMediaEnd)
        return LessonReached(m_nClipStart + m_nClipLength);
    IPracticePlayer* lesson = m_view.LessonPlayer();
    if (lesson != nullptr && !lesson->HasFinished())
        return false;
    // The clip lasted to the media's end: as long as the media says, else as
    // long as it played.
    const int64_t length = LessonLengthFrom(m_nClipStart);
    m_nClipLength = TimerPeriod(length > 0 ? length : m_now() - m_nClipStartedAt);
    m_nRecordLength = m_nClipLength;
    m_view.SetProgressRange(m_nRecordLength);
    return true;
}

int CSpeechPractice::ClipWaitPeriod() const
{
    return m_bClipToMediaEnd || !m_bClipSounding ? kProgressStep : TimerPeriod(m_nClipLength);
}

bool CSpeechPractice::ClipSounding(int timer, bool retime)
{
    if (m_bClipSounding)
        return true;
    IPracticePlayer* lesson = m_view.LessonPlayer();
    if (lesson == nullptr || lesson->HasFinished()) {
        m_bClipSounding = true;
        return true;
    }
    // An engine that never sounds would hold the run for good: after a
    // while the clip is timed as if it had started.
    const bool sounding = lesson->IsSounding();
    if (!sounding && m_now() - m_nClipStartedAt < kClipStartWaitMs)
        return false;
    m_bClipSounding = true;
    m_nClipStartedAt = m_now();
    if (!retime)
        return true;
    if (!m_bClipToMediaEnd) {
        // The clip is timed from the sound's start, less what has played.
        const int64_t played = sounding ? std::clamp<int64_t>(lesson->GetTime() - m_nClipStart, 0, m_nClipLength) : 0;
        m_view.SetTimer(timer, TimerPeriod(m_nClipLength - played));
    }
    return false;
}

bool CSpeechPractice::LessonReached(int ms)
{
    IPracticePlayer* lesson = m_view.LessonPlayer();
    return lesson == nullptr || lesson->HasFinished() || lesson->GetTime() >= ms;
}

bool CSpeechPractice::BeginRecordingTurn(int progressTimer, const CString& path)
{
    m_nProgress = 0;
    StartRecording(path);
    if (!m_bRecording) {
        EndRunWithoutRecording();
        return false;
    }
    m_view.SetTimer(progressTimer, std::min(kProgressStep, TimerPeriod(m_nRecordLength)));
    // The turn is timed from the moment the microphone records.
    m_nTurnStartedAt = m_now();
    return true;
}

void CSpeechPractice::EndRunWithoutRecording()
{
    // StartRecording has told the learner why; the message stays while the
    // run is taken down.
    ResetPractice();
}

bool CSpeechPractice::RecordingProgressTick(int timer)
{
    // The learner gets as long as the clip lasted, by the clock: a tick that
    // comes late does not lengthen the turn, and the last tick is timed to
    // the turn's end.
    const int64_t elapsed = m_now() - m_nTurnStartedAt;
    m_nProgress = static_cast<int>(std::clamp<int64_t>(elapsed, 0, m_nRecordLength));
    m_view.SetProgress(m_nProgress);
    if (elapsed < m_nRecordLength) {
        m_view.SetTimer(timer, TimerPeriod(std::min<int64_t>(kProgressStep, m_nRecordLength - elapsed)));
        return false;
    }
    m_view.KillTimer(timer);
    m_view.SetProgress(0);
    StopRecording();
    return true;
}

bool CSpeechPractice::ReplayRecording(int cleanupTimer)
{
    // A recording that never started ends the chain here; an older record
    // file (a free recording) is left alone.
    if (!m_bRecordingMade)
        return false;
    const CString& record = theApp.m_strRecordWavPath;
    const CString& temporary = theApp.m_strTmpRecordWavPath;
    // The record file stays: after the run the last turn can be replayed and
    // exported.
    if (FileExists(record)) {
        if (FileExists(temporary))
            DeleteFile(temporary);
        if (!CopyFile(record, temporary)) {
            theApp.ShowMessage(kRecordingNotSavedMessage, "error", 5000);
            return false;
        }
    }
    if (!FileExists(temporary))
        return false;
    if (IPracticePlayer* voice = m_view.VoicePlayer()) {
        voice->Open(temporary);
        voice->Play();
        voice->SetVolume(100);
    }
    m_view.SetTimer(cleanupTimer, TimerPeriod(static_cast<int64_t>(m_nRecordLength) + kReplayExtra));
    return true;
}

// ---- Automatic follow-reading ----

bool CSpeechPractice::IsFollowReadingMode()
{
    return theApp.m_strSpeechMode == "sentenceauto" || theApp.m_strSpeechMode == "sentencemanu";
}

void CSpeechPractice::OnFollowReading()
{
    if (!MayReplaceRecording())
        return;
    m_nPracticeIndex = 0;
    OnSentenceAuto();
}

void CSpeechPractice::OnSentenceAuto()
{
    // Within follow-reading the turns replace one another as they should.
    if (!IsFollowReadingMode() && !MayReplaceRecording())
        return;
    ResetPractice();
    theApp.m_strSpeechMode = "sentenceauto";
    m_view.SetTimer(kTimerAutoClip, 100);
}

void CSpeechPractice::OnAutoClip()
{
    m_view.KillTimer(kTimerAutoClip);
    if (!HasSentence(m_nPracticeIndex))
        return;
    m_view.ShowSentence(m_nPracticeIndex);
    PlayClip(m_nPracticeIndex);
    if (IPracticePlayer* lesson = m_view.LessonPlayer())
        lesson->SetVolume(theApp.m_nVolume);
    m_view.SetTimer(kTimerAutoRecord, ClipWaitPeriod());
}

void CSpeechPractice::OnAutoRecord()
{
    if (!ClipSounding(kTimerAutoRecord, true))
        return;
    if (m_bClipToMediaEnd && !ClipEnded())
        return;
    m_view.KillTimer(kTimerAutoRecord);
    if (IPracticePlayer* lesson = m_view.LessonPlayer())
        lesson->Pause();
    BeginRecordingTurn(kTimerAutoProgress, theApp.m_strRecordWavPath);
}

void CSpeechPractice::OnAutoNext()
{
    m_view.KillTimer(kTimerAutoNext);
    ReleaseVoicePlayer();
    if (FileExists(theApp.m_strTmpRecordWavPath))
        DeleteFile(theApp.m_strTmpRecordWavPath);
    if (theApp.m_strSpeechMode != "sentenceauto")
        return;
    if (m_nPracticeIndex + 1 < m_nPracticeCount) {
        ++m_nPracticeIndex;
        m_view.SetTimer(kTimerAutoClip, 100);
        return;
    }
    // The run is over: the practice is idle again, its last turn left to
    // replay or export.
    theApp.m_strSpeechMode.Empty();
}

// ---- Manual follow-reading ----

void CSpeechPractice::OnSentenceManual()
{
    if (!IsFollowReadingMode() && !MayReplaceRecording())
        return;
    ResetPractice();
    theApp.m_strSpeechMode = "sentencemanu";
}

void CSpeechPractice::PlayManualSentence()
{
    if (theApp.m_strSpeechMode != "sentencemanu" || m_bRecording || !HasSentence(m_nPracticeIndex))
        return;
    // A new sentence ends the replay of the one before.
    m_view.KillTimer(kTimerManualDone);
    if (IPracticePlayer* voice = m_view.VoicePlayer())
        voice->Stop();
    PlayClip(m_nPracticeIndex);
    if (IPracticePlayer* lesson = m_view.LessonPlayer())
        lesson->SetVolume(theApp.m_nVolume);
    m_view.SetTimer(kTimerManualWait, kProgressStep);
}

void CSpeechPractice::OnManualWait()
{
    // The clip that was clicked, whatever line the pointer rests on now,
    // once it has sounded.
    if (!ClipSounding(kTimerManualWait, false) || !ClipEnded())
        return;
    m_view.KillTimer(kTimerManualWait);
    if (IPracticePlayer* lesson = m_view.LessonPlayer())
        lesson->Pause();
    if (IPracticePlayer* voice = m_view.VoicePlayer())
        voice->Stop();
    BeginRecordingTurn(kTimerManualProgress, theApp.m_strRecordWavPath);
}

// ---- Role play ----

bool CSpeechPractice::ToggleSelected(int sentence)
{
    if (!HasSentence(sentence))
        return false;
    char& chosen = m_nSelected[static_cast<size_t>(sentence)];
    chosen = chosen ? 0 : 1;
    m_view.ShowChosen(sentence, chosen != 0);
    return chosen != 0;
}

void CSpeechPractice::OnRolePlay()
{
    ResetPractice();
    theApp.m_strSpeechMode = "sentenceselect";
}

void CSpeechPractice::OnRolePlayStart()
{
    if (theApp.m_strSpeechMode != "sentenceselect")
        ResetPractice();
    theApp.m_strSpeechMode = "sentenceselectfinish";
    m_nSelectedCount = static_cast<int>(std::count(m_nSelected.begin(), m_nSelected.end(), 1));
    if (m_nSelectedCount == 0) {
        theApp.ShowMessage("请选择要模仿的句子！", "error", 3000);
        return;
    }
    m_nPracticeIndex = 0;
    m_view.SetTimer(kTimerRoleNext, 100);
}

void CSpeechPractice::OnRoleNext()
{
    m_view.KillTimer(kTimerRoleNext);
    if (m_nPracticeCount == 0)
        return;
    int k = std::max(m_nPracticeIndex, 0);
    while (k < m_nPracticeCount && !m_nSelected[static_cast<size_t>(k)])
        ++k;
    if (k < m_nPracticeCount) {
        m_nPracticeIndex = k;
        m_view.ShowSentence(k);
        PlayClip(k);
        m_view.SetTimer(kTimerRoleRecord, ClipWaitPeriod());
        return;
    }
    // Every chosen sentence is recorded: the performance, in steps of
    // their own so the window answers between them.
    switch (m_ePerformanceStart) {
    case EPerformanceStart::None:
        m_view.ShowPlayerPane(true);
        m_nClipStart = m_nSentenceStart[0];
        BeginPerformanceVoice();
        m_ePerformanceStart = EPerformanceStart::Writing;
        m_view.SetTimer(kTimerRoleNext, kProgressStep);
        return;
    case EPerformanceStart::Writing:
        if (!LoadPerformanceVoice()) {
            m_view.SetTimer(kTimerRoleNext, kProgressStep);
            return;
        }
        m_ePerformanceStart = EPerformanceStart::Playing;
        m_view.SetTimer(kTimerRoleNext, kProgressStep);
        return;
    case EPerformanceStart::Playing:
        break;
    }
    m_ePerformanceStart = EPerformanceStart::None;
    PlayLesson(m_nClipStart);
    m_view.SetTimer(kTimerPerformance, 100);
    m_nPracticeIndex = 0;
    m_nPerformanceNext = 0;
    m_view.ShowSentence(0);
}

void CSpeechPractice::OnRoleRecord()
{
    if (!ClipSounding(kTimerRoleRecord, true))
        return;
    if (m_bClipToMediaEnd && !ClipEnded())
        return;
    m_view.KillTimer(kTimerRoleRecord);
    if (IPracticePlayer* lesson = m_view.LessonPlayer())
        lesson->Pause();
    m_strRolePath = RolePlayRecordingPath(theApp.m_strRecordWavPath, m_nPracticeIndex);
    BeginRecordingTurn(kTimerRoleProgress, m_strRolePath);
}

void CSpeechPractice::OnPerformance()
{
    IPracticePlayer* lesson = m_view.LessonPlayer();
    IPracticePlayer* voice = m_view.VoicePlayer();
    // The next sentence to light; the current one (which the status bar
    // names) is the line lit.
    const int k = m_nPerformanceNext;
    // The performance ends with the last sentence, or where the media ends;
    // the lesson's own sound comes back for what follows.
    const bool over = m_nPracticeCount == 0 ||
                      (k >= m_nPracticeCount && LessonReached(m_nSentenceEnd[static_cast<size_t>(m_nPracticeCount - 1)]));
    if (lesson == nullptr || lesson->HasFinished() || over) {
        m_view.KillTimer(kTimerPerformance);
        if (lesson != nullptr)
            lesson->SetVolume(theApp.m_nVolume);
        return;
    }
    const int64_t time = lesson->GetTime();
    // The voice track starts where the lesson is once its sound plays: from
    // then on the two run side by side and only the lesson's volume changes.
    if (m_bPerformanceVoice && !m_bPerformanceVoicePlaying && time >= m_nClipStart && voice != nullptr &&
        lesson->IsSounding()) {
        voice->PlayFrom(MediaTime(time - m_nClipStart));
        voice->SetVolume(100);
        m_view.SetTimer(kTimerVoiceVolume, 100);
        m_bPerformanceVoicePlaying = true;
        m_nVoiceAlignedAt = m_now();
    } else if (m_bPerformanceVoicePlaying && voice != nullptr) {
        KeepVoiceWithLesson(*voice, time);
    }
    // A line is lit, and its voice chosen, as its first line begins: the
    // margin before it still belongs to the line before, whose voice may run
    // into it.
    if (k >= m_nPracticeCount || time < m_nSpeechStart[static_cast<size_t>(k)])
        return;
    m_view.ShowSentence(k);
    // A chosen sentence whose recording is missing keeps the lesson's voice.
    const bool learners = m_bPerformanceVoice && m_nSelected[static_cast<size_t>(k)] &&
                          FileExists(RolePlayRecordingPath(theApp.m_strRecordWavPath, k));
    lesson->SetVolume(learners ? 0 : theApp.m_nVolume);
    m_nPracticeIndex = k;
    ++m_nPerformanceNext;
}

void CSpeechPractice::KeepVoiceWithLesson(IPracticePlayer& voice, int64_t lessonTime)
{
    // The voice's engine takes its own time to start, and the lesson's time
    // runs on meanwhile: once both sound, the voice is put where the lesson
    // is whenever the two are apart, so each recording plays from its
    // sentence's start. A move is given time to take effect.
    if (voice.HasFinished() || !voice.IsSounding() || m_now() - m_nVoiceAlignedAt < kVoiceSettleMs)
        return;
    const int64_t played = voice.GetTime();
    const int64_t due = lessonTime - m_nClipStart;
    if (played < 0 || due < 0 || std::abs(played - due) <= kVoiceApartMs)
        return;
    voice.PlayFrom(MediaTime(due));
    m_nVoiceAlignedAt = m_now();
}

void CSpeechPractice::BeginPerformanceVoice()
{
    m_bPerformanceVoice = false;
    m_bPerformanceVoicePlaying = false;
    m_strPerformanceTrack.Empty();
    if (m_view.VoicePlayer() == nullptr)
        return;
    std::vector<SPlacedRecording> parts;
    for (int k = 0; k < m_nPracticeCount; ++k) {
        const CString file = RolePlayRecordingPath(theApp.m_strRecordWavPath, k);
        if (!m_nSelected[static_cast<size_t>(k)] || !FileExists(file))
            continue;
        const size_t i = static_cast<size_t>(k);
        // The learner began speaking as the turn began: the recording plays
        // from the sentence's first line, where the lesson's own voice would
        // begin, and ends where the next sentence's does, the last one with
        // its clip (whole when that runs to the media's end).
        int most = -1;
        if (k + 1 < m_nPracticeCount)
            most = std::max(m_nSpeechStart[i + 1] - m_nSpeechStart[i], 0);
        else if (m_nSentenceEnd[i] != kClipToMediaEnd)
            most = std::max(m_nSentenceEnd[i] - m_nSpeechStart[i], 0);
        parts.push_back({m_nSpeechStart[i] - m_nClipStart, most, file});
    }
    if (parts.empty())
        return;
    const CString& record = theApp.m_strRecordWavPath;
    m_strPerformanceTrack = record.Left(record.ReverseFind('/') + 1) + kPerformanceTrackName;
    // Reading and writing every recording takes the disk's time, not the
    // window's.
    m_performanceTrackWritten =
        std::async(std::launch::async, [path = m_strPerformanceTrack, parts = std::move(parts)] {
            return WritePerformanceTrack(path, parts);
        });
}

bool CSpeechPractice::LoadPerformanceVoice()
{
    if (!m_performanceTrackWritten.valid())
        return true;   // no track: the lesson's own voice throughout
    if (m_performanceTrackWritten.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        return false;
    const bool written = m_performanceTrackWritten.get();
    IPracticePlayer* voice = m_view.VoicePlayer();
    if (!written)
        theApp.ShowMessage(kRecordingNotSavedMessage, "error", 5000);
    else if (voice != nullptr)
        m_bPerformanceVoice = voice->Open(m_strPerformanceTrack);
    return true;
}

// ---- Whole-text dubbing ----

void CSpeechPractice::OnDubAll()
{
    if (!MayReplaceRecording())
        return;
    ResetPractice();
    if (m_nPracticeCount == 0)
        return;
    theApp.m_strSpeechMode = "sentenceall";
    m_bDubRunsOnTold = false;
    m_nPracticeIndex = 0;
    m_view.SetTimer(kTimerDubPrepare, 100);
    // The learner dubs the video they see.
    m_view.ShowPlayerPane(true);
    m_nDubRecordFrom = MediaTime(m_nSentenceStart[0] - kDubLeadIn);
    PlayLesson(m_nDubRecordFrom);
    if (IPracticePlayer* lesson = m_view.LessonPlayer())
        lesson->SetVolume(0);
    m_view.ShowSentence(0);
    StartRecording(theApp.m_strRecordWavPath);
    if (!m_bRecording)
        EndRunWithoutRecording();
}

void CSpeechPractice::OnDubPrepare()
{
    m_view.KillTimer(kTimerDubPrepare);
    if (!HasSentence(m_nPracticeIndex))
        return;
    const size_t k = static_cast<size_t>(m_nPracticeIndex);
    // A sentence to the media's end is followed as far as the media is known
    // to go.
    const int64_t toEnd = LessonLengthFrom(m_nSentenceStart[k]);
    m_nRecordLength = m_nSentenceEnd[k] != kClipToMediaEnd ? m_nSentenceEnd[k] - m_nSentenceStart[k]
                                                             : TimerPeriod(toEnd > 0 ? toEnd : 1);
    m_view.SetProgressRange(m_nRecordLength);
    m_view.SetProgress(0);
    m_nProgress = 0;
    m_view.SetTimer(kTimerDubFollow, kProgressStep);
}

void CSpeechPractice::OnDubFollow()
{
    IPracticePlayer* lesson = m_view.LessonPlayer();
    if (!HasSentence(m_nPracticeIndex) || lesson == nullptr || lesson->HasFinished()) {
        // The video is over: the learner finishes when ready, and is told how.
        m_view.KillTimer(kTimerDubFollow);
        m_nPracticeIndex = m_nPracticeCount;
        theApp.ShowMessage(kDubVideoEndedMessage, "msg", kDubEndMessageMs, kNoticeDubbing);
        m_bDubRunsOnTold = true;
        return;
    }
    const size_t k = static_cast<size_t>(m_nPracticeIndex);
    if (m_nSentenceEnd[k] == kClipToMediaEnd && LessonLengthFrom(m_nSentenceStart[k]) > m_nRecordLength) {
        m_nRecordLength = TimerPeriod(LessonLengthFrom(m_nSentenceStart[k]));
        m_view.SetProgressRange(m_nRecordLength);
    }
    const int64_t time = lesson->GetTime();
    m_nProgress = static_cast<int>(std::clamp<int64_t>(time - m_nSentenceStart[k], 0, m_nRecordLength));
    m_view.SetProgress(m_nProgress);
    lesson->SetVolume(0);
    if (time < m_nSentenceEnd[k])
        return;
    ++m_nPracticeIndex;
    m_view.SetProgress(m_nRecordLength);
    m_view.KillTimer(kTimerDubFollow);
    if (HasSentence(m_nPracticeIndex)) {
        m_view.ShowSentence(m_nPracticeIndex);
        m_view.SetTimer(kTimerDubPrepare, 100);
    } else {
        theApp.ShowMessage(kDubLastSentenceMessage, "msg", kDubEndMessageMs, kNoticeDubbing);
        m_bDubRunsOnTold = true;
    }
}

void CSpeechPractice::OnDubAllFinish()
{
    if (theApp.m_strSpeechMode != "sentenceall")
        return;
    m_view.SetProgress(0);
    StopRecording();
    theApp.m_strSpeechMode = "sentenceallfinish";
    // A notice that the recording runs on goes with it.
    if (m_bDubRunsOnTold)
        theApp.ShowMessage(kDubFinishedMessage, "msg", 3000, kNoticeDubbing);
    m_bDubRunsOnTold = false;
    const CString& temporary = theApp.m_strTmpRecordWavPath;
    if (FileExists(temporary))
        DeleteFile(temporary);
    if (!CopyFile(theApp.m_strRecordWavPath, temporary))
        theApp.ShowMessage(kRecordingNotSavedMessage, "error", 5000);
    m_view.ShowPlayerPane(true);
    // From where the recording began, so each word plays at its picture.
    PlayLesson(m_nDubRecordFrom);
    if (IPracticePlayer* lesson = m_view.LessonPlayer())
        lesson->SetVolume(0);
    if (IPracticePlayer* voice = m_view.VoicePlayer()) {
        voice->Open(temporary);
        voice->Play();
        voice->SetVolume(100);
    }
    m_view.KillTimer(kTimerDubPrepare);
    m_view.KillTimer(kTimerDubFollow);
    m_view.SetTimer(kTimerDubPlayback, kProgressStep);
    m_nPracticeIndex = 0;
    m_view.ShowSentence(0);
}

void CSpeechPractice::OnDubPlayback()
{
    IPracticePlayer* lesson = m_view.LessonPlayer();
    IPracticePlayer* voice = m_view.VoicePlayer();
    // The recording may run on past the picture (the learner pressed 结束
    // later): the playback lasts until it has played out too, so nothing
    // waiting for the run (a lesson opened meanwhile) comes while it sounds.
    const bool voiceDone = voice == nullptr || voice->HasFinished();
    if (lesson == nullptr || lesson->HasFinished() || !HasSentence(m_nPracticeIndex)) {
        if (voiceDone)
            m_view.KillTimer(kTimerDubPlayback);
        return;
    }
    const int64_t time = lesson->GetTime();
    m_nClipStart = MediaTime(time);
    if (voice != nullptr)
        voice->SetVolume(100);
    if (time >= m_nSentenceEnd[static_cast<size_t>(m_nPracticeIndex)]) {
        ++m_nPracticeIndex;
        if (!HasSentence(m_nPracticeIndex)) {
            lesson->Pause();
            if (voiceDone)
                m_view.KillTimer(kTimerDubPlayback);
            return;
        }
        m_view.ShowSentence(m_nPracticeIndex);
    }
    // The lesson's sound comes back once the recording has played out (not
    // while the second player is still starting it).
    if (voice == nullptr || voice->HasFinished())
        lesson->SetVolume(theApp.m_nVolume);
}
