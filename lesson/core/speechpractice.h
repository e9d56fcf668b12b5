// Speech practice without its window: the practice sentences, the free
// recording (record, pause, stop, replay, export) and the four practice
// modes, each a chain of numbered timers on the user-interface thread:
//   "sentenceauto"   hear sentence k, repeat it while it is recorded, hear
//                    the recording, go on with k + 1;
//   "sentencemanu"   the same for the sentence the learner clicks;
//   "sentenceselect" / "sentenceselectfinish"
//                    record the chosen sentences one by one, then play the
//                    lesson with the learner's voice in place of them;
//   "sentenceall" / "sentenceallfinish"
//                    speak the whole lesson over the muted video while it is
//                    recorded, then watch the video with the own voice.
// The mode keyword lives in theApp.m_strSpeechMode; the recording files are
// theApp's record, replay, temporary-record and blank ("complete") files.
//
// The view implements ISpeechPracticeView: it runs the timers (and calls
// OnTimer), gives the two players and shows the sentences; the recorder is
// the microphone. Tests drive the timers tick by tick with stand-ins.
#pragma once

#include <cstdint>
#include <functional>
#include <future>
#include <vector>

#include "lesson/core/practiceplayer.h"
#include "lesson/core/practicerecorder.h"
#include "lesson/core/practicesentences.h"
#include "platform/cstring.h"
#include "platform/wintypes.h"

class ISpeechPracticeView {
public:
    virtual ~ISpeechPracticeView() = default;

    // Starts (or restarts) timer id; OnTimer(id) follows every period.
    virtual void SetTimer(int id, int milliseconds) = 0;
    virtual void KillTimer(int id) = 0;
    virtual bool IsTimerRunning(int id) const = 0;
    // The main player (the lesson) and the second player (recordings); null
    // while the program has none.
    virtual IPracticePlayer* LessonPlayer() = 0;
    virtual IPracticePlayer* VoicePlayer() = 0;
    // The main frame's player pane.
    virtual void ShowPlayerPane(bool show) = 0;
    // Selects practice line k, keeps it in sight and shows its Chinese
    // sentence in the caption.
    virtual void ShowSentence(int sentence) = 0;
    virtual void SetProgressRange(int range) = 0;
    virtual void SetProgress(int position) = 0;
    // Marks line k as chosen for the role play, or takes the mark off.
    virtual void ShowChosen(int sentence, bool chosen) = 0;
    // Empty caption, no highlighted line, the text scrolled to its start.
    virtual void ClearPracticeMarks() = 0;
};

class CSpeechPractice {
public:
    // The view's timers (id: period, mode).
    enum ETimer {
        kTimerAutoClip = 100,        // 100 ms once, sentenceauto: show and play sentence k
        kTimerAutoRecord = 200,      // clip length once (50 ms for a clip to the media's end): record
        kTimerAutoProgress = 300,    // 50 ms: recording progress, then replay
        kTimerAutoNext = 400,        // record length + 2000 ms once: next sentence
        kTimerManualWait = 1100,     // 50 ms, sentencemanu: wait for the clip's end
        kTimerManualProgress = 1200, // 50 ms: recording progress, then replay
        kTimerManualDone = 1300,     // record length + 2000 ms once: clean up
        kTimerRoleNext = 2100,       // 100 ms once, sentenceselectfinish: next chosen sentence (50 ms steps: the performance's start)
        kTimerRoleRecord = 2200,     // clip length once (50 ms for a clip to the media's end): record
        kTimerRoleProgress = 2300,   // 50 ms: recording progress
        kTimerPerformance = 2400,    // 100 ms: the lesson with the learner's voice
        kTimerVoiceVolume = 8000,    // 100 ms once: the second player's volume again
        kTimerDubPrepare = 3100,     // 100 ms once, sentenceall: progress for sentence k
        kTimerDubFollow = 3200,      // 50 ms: follow sentence k on the muted video
        kTimerDubPlayback = 4100,    // 50 ms, sentenceallfinish: video and recording together
    };
    static constexpr int kProgressStep = 50;
    // The role play's voice track, beside the record file.
    static constexpr const char* kPerformanceTrackName = "performance.wav";
    // Replay after a recording: the clean-up waits this much longer than the
    // recording lasts.
    static constexpr int kReplayExtra = 2000;
    // The dubbing recording and its playback start this much before the
    // first sentence: the voice plays back at the picture it was spoken over.
    static constexpr int kDubLeadIn = 2000;
    // Told when the dubbing has no sentence left to follow and the recording
    // runs on: the command that ends it sits in the dubbing button's menu.
    static constexpr const char* kDubVideoEndedMessage = "视频已播完，录音仍在继续：点“全文配音”下拉菜单中的“结束”停止录音并回放。";
    static constexpr const char* kDubLastSentenceMessage = "最后一句已配完，录音仍在继续：点“全文配音”下拉菜单中的“结束”停止录音并回放。";
    static constexpr int kDubEndMessageMs = 15000;
    // Told at 结束: it takes the place of a notice that the recording runs on.
    static constexpr const char* kDubFinishedMessage = "配音录音已结束，正在和视频一起回放。";
    // In the performance the learner's voice is moved to where the lesson is
    // when the two are further apart than this, at most once in the settle
    // time.
    static constexpr int kVoiceApartMs = 50;
    static constexpr int kVoiceSettleMs = 400;
    // The longest a clip's sound is awaited before the clip is timed anyway.
    static constexpr int kClipStartWaitMs = 5000;

    CSpeechPractice(ISpeechPracticeView& view, IPracticeRecorder& recorder);
    ~CSpeechPractice();
    CSpeechPractice(const CSpeechPractice&) = delete;
    CSpeechPractice& operator=(const CSpeechPractice&) = delete;

    // ---- Sentences ----
    // Takes the practice sentences of the lesson now open; none is chosen, k
    // is 0. Their clips are played from the media open now
    // (theApp.m_strMediaPath), whatever is opened later.
    void SetSentences(const std::vector<SPracticeSentence>& sentences);
    // The media the practice sentences' clips come from.
    const CString& PracticeMedia() const { return m_strPracticeMedia; }
    // A practice run uses the main player or the microphone now: a recording,
    // a clip, a replay, a performance or a dubbing is under way. Another
    // lesson must not be opened into the player meanwhile.
    bool IsRunning() const;

    // ---- Recording ----
    // Records into a new file at path (nothing for an empty path). A start
    // that fails shows its message (for messageMs) and records nothing.
    void StartRecording(const CString& path, int messageMs = 3000);
    // Stops the recording and completes its file.
    void StopRecording();
    // Completes a recording still running as the program closes: it stays
    // the learner's (nobody is left to tell of a failure).
    void CompleteRecordingAtClose();

    // Asked before an action replaces a recording in the record file that
    // the learner has not exported; false keeps it and the action is not
    // taken. Unset: nobody to ask, the action goes ahead.
    std::function<bool()> m_confirmReplaceRecording;
    // The record file holds a recording made in practice that was not
    // exported, also in an earlier run of the program: the mark lies on
    // disk beside the recording.
    bool HasUnexportedRecording() const;
    // The mark's file: the record file's name with another extension, so
    // that clearing the recordings (files with ".wav") leaves it.
    static CString UnexportedMarkPath();

    // ---- Free recording ("DIY") ----
    void OnRecordStart();
    void OnRecordPause();
    void OnRecordStop();
    // Told when 回放 or 导出 is pressed while a run may still write or play:
    // the record file is not a finished recording the learner chose then.
    static constexpr const char* kRecordingBusyMessage = "练习还在进行中，请等它结束或点“重置”后再回放或导出。";
    // 回放 and 导出 act on the record file only while no run is under way:
    // a run replaces it turn by turn and plays over a replay.
    bool CanUseRecording() const;
    // What 回放 and 导出 act on, as the learner is shown it: the record
    // file's recording and its length ("自由录音（4.4 秒）"), "" without one,
    // kRecordingBusySubject while a run may still replace it.
    CString RecordingSubject() const;
    static constexpr const char* kRecordingBusySubject = "练习结束后可用";
    // Plays a copy of the record file in the second player, so the file stays
    // free for the next recording. Refused, told, while a run is under way.
    void OnRecordReplay();
    // Copies the record file to target (nothing to copy onto the file
    // itself). Another file already at target is replaced only when
    // m_confirmReplaceExport agrees (false: nothing is done, nothing told).
    // False when nothing was copied; the learner is told of a copy either way.
    // Refused, told, while a run is under way.
    bool ExportRecording(const CString& target);
    // Asked with the target before an export replaces a file there. Unset:
    // nobody to ask, the export goes ahead.
    std::function<bool(const CString& target)> m_confirmReplaceExport;

    // ---- Practice modes ----
    void OnFollowReading();   // from sentence 0
    void OnSentenceAuto();    // from the current sentence
    void OnSentenceManual();
    // A click on sentence k in the manual mode: hear it, then repeat it.
    void PlayManualSentence();
    void OnRolePlay();
    void OnRolePlayStart();
    void OnDubAll();
    void OnDubAllFinish();
    // Flips the choice of sentence k for the role play (false outside the
    // sentences); the new choice.
    bool ToggleSelected(int sentence);

    // Back to idle: no recording, no timer, the players on the blank file and
    // the player pane hidden, no mode, no chosen sentence.
    void ResetPractice();

    void OnTimer(int id);

    // ---- The ribbon's rules ----
    struct SCommandState {
        bool handled = false;   // a command of speech practice
        bool enabled = true;
        bool checked = false;
    };
    SCommandState GetCommandState(int commandId) const;
    static const std::vector<int>& Commands();

    // ---- State ----
    CStringArray m_arrPracticeEnglish;
    CStringArray m_arrPracticeChinese;
    std::vector<int> m_nSentenceStart;   // clip of each sentence, ms
    std::vector<int> m_nSentenceEnd;
    // Where each sentence's first line starts, ms: its clip's start and lead.
    // The performance lights the line and plays the learner's voice from here.
    std::vector<int> m_nSpeechStart;
    std::vector<char> m_nSelected;       // 1: chosen for the role play
    int m_nPracticeCount = 0;
    int m_nPracticeIndex = 0;            // k, the current sentence
    int m_nClipStart = 0;
    int m_nClipLength = 0;
    int m_nRecordLength = 0;
    int m_nProgress = 0;
    int m_nSelectedCount = 0;
    CString m_strRolePath;
    int m_bRecording = 0;
    BYTE m_bPaused = 0;
    // A monotonic clock in ms: a recording lasts its clip by this clock,
    // however late the progress timer's ticks come. Tests set their own.
    std::function<int64_t()> m_now;

private:
    // The mode is 逐句跟读's, automatic or manual.
    static bool IsFollowReadingMode();
    // Sentence k exists.
    bool HasSentence(int k) const { return k >= 0 && k < m_nPracticeCount; }
    // The main player opens the lesson's media and plays clip k; the clip's
    // and the recording's length and the progress range follow it. A clip to
    // the media's end gets its length once the lesson has played out.
    void PlayClip(int k);
    // The clip played last has ended: its end reached, or the lesson will
    // play no further.
    bool ClipEnded();
    // The period of the timer that waits for the clip's end (or, first, for
    // its sound to start).
    int ClipWaitPeriod() const;
    // The clip played last sounds: the engine plays it and its time moves
    // (or it will play no further). A clip is timed from its sound's start,
    // so a slow engine never cuts it short: when the sound is found
    // starting, `timer` is set again to the clip's length (`retime`), and
    // false is given once more.
    bool ClipSounding(int timer, bool retime);
    // The lesson's length in ms from ms on (-1 while unknown).
    int64_t LessonLengthFrom(int ms);
    // Starts the recording of the learner's turn with its progress timer;
    // false when it could not start (the run has ended, told).
    bool BeginRecordingTurn(int progressTimer, const CString& path);
    // A run whose recording cannot start ends at once: nothing plays on, no
    // older recording is presented as this one.
    void EndRunWithoutRecording();
    // Sets or takes away the mark of an unexported recording.
    static void MarkUnexported(bool unexported);
    // The learner agrees that an action may replace the record file's
    // unexported recording (asked only when there is one).
    bool MayReplaceRecording();
    // Opens the media in the main player and plays it from ms.
    void PlayLesson(int ms);
    // A progress tick of a recording; true when the recording ended with it.
    bool RecordingProgressTick(int timer);
    // Plays the recording just made in the second player and starts the
    // clean-up timer; false (the chain ends) when there is none.
    bool ReplayRecording(int cleanupTimer);
    // The second player lets go of the file it held.
    void ReleaseVoicePlayer();
    // The main player's time reached ms, or it will play no further.
    bool LessonReached(int ms);

    void OnAutoClip();
    void OnAutoRecord();
    void OnAutoNext();
    void OnManualWait();
    void OnRoleNext();
    void OnRoleRecord();
    void OnPerformance();
    // Moves the performance's voice track to where the lesson is, when the
    // two sound apart.
    void KeepVoiceWithLesson(IPracticePlayer& voice, int64_t lessonTime);
    // Starts writing the learner's recordings of this run into one track,
    // on a worker thread.
    void BeginPerformanceVoice();
    // Once the track is written, loads it into the second player (not yet
    // playing); false while it is still being written.
    bool LoadPerformanceVoice();
    void OnDubPrepare();
    void OnDubFollow();
    void OnDubPlayback();

    ISpeechPracticeView& m_view;
    IPracticeRecorder& m_recorder;
    // The last StartRecording recorded: only then is there a recording to
    // replay (an older record file may still lie there).
    bool m_bRecordingMade = false;
    // The file the running recording goes into.
    CString m_strRecordingPath;
    // What made the record file's recording ("自由录音", "第2句的跟读录音"...);
    // empty when it is older than this run of the program.
    CString m_strRecordFileKind;
    // The kind of recording a start now would make into the record file.
    CString RecordFileKindNow() const;
    CString m_strPracticeMedia;
    // The performance's voice track is loaded, and playing.
    bool m_bPerformanceVoice = false;
    bool m_bPerformanceVoicePlaying = false;
    // When the voice track was last started or moved (m_now).
    int64_t m_nVoiceAlignedAt = 0;
    // The performance's next sentence to light.
    int m_nPerformanceNext = 0;
    // The performance's start, one step a tick: the voice track being
    // written, then the lesson to play.
    enum class EPerformanceStart { None, Writing, Playing };
    EPerformanceStart m_ePerformanceStart = EPerformanceStart::None;
    CString m_strPerformanceTrack;
    // The worker writing the track; its result: written whole.
    std::future<bool> m_performanceTrackWritten;
    // The learner was told that the dubbing's recording runs on.
    bool m_bDubRunsOnTold = false;
    // Where the dubbing's recording began on the video's time line.
    int m_nDubRecordFrom = 0;
    // The clip played last runs to the media's end; when it began (m_now),
    // from its sound's start once that was found.
    bool m_bClipToMediaEnd = false;
    bool m_bClipSounding = true;
    int64_t m_nClipStartedAt = 0;
    // When the learner's turn began (m_now).
    int64_t m_nTurnStartedAt = 0;
};
