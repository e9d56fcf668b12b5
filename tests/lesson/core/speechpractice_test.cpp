// The speech practice modes driven tick by tick: stand-in players whose time
// the test sets, a stand-in microphone that writes a small file for every
// recording, and the view's timers kept in a table the test runs by hand.
// Also the free recording's states, replay and export, reset, and the
// ribbon's rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "lesson/core/speechpractice.h"
#include "lesson/core/wavewriter.h"
#include "tests/lesson/core/standinpracticeplayer.h"
#include "platform/file.h"
#include "core/commandids.h"
#include "core/quenlow.h"
#include "tests/appstateguard.h"
#include "tests/testsupport.h"

using testsupport::ReadBytes;
using testsupport::TakeMessage;

namespace {

// A microphone that "records" a small file named after the start, or fails
// as told.
class CStandInRecorder : public IPracticeRecorder {
public:
    ERecordingStart Start(const CString& path) override
    {
        recording = false;
        if (next != ERecordingStart::Started)
            return next;
        started.push_back(path);
        if (wavMs > 0)
            WriteVoice(path, static_cast<int16_t>(started.size()));
        else
            EXPECT_TRUE(WriteFileAtomically(path, "voice " + std::to_string(started.size())));
        recording = true;
        startedAt = clock != nullptr ? *clock : 0;
        return ERecordingStart::Started;
    }
    bool Stop() override
    {
        if (recording && clock != nullptr)
            lengths.push_back(*clock - startedAt);
        recording = false;
        return !stopFails;
    }
    void Pause() override { ++pauses; }
    void Resume() override { ++resumes; }

    ERecordingStart next = ERecordingStart::Started;
    std::vector<CString> started;
    bool recording = false;
    bool stopFails = false;   // the file could not be written whole
    int pauses = 0;
    int resumes = 0;
    // The test's clock: how long each recording ran by it.
    const int64_t* clock = nullptr;
    int64_t startedAt = 0;
    std::vector<int64_t> lengths;
    // Above 0: every recording is a practice WAV of this many ms, spoken from
    // its first sample on, every sample the recording's number (1 the first).
    int wavMs = 0;

private:
    void WriteVoice(const CString& path, int16_t number) const
    {
        CWaveWriter writer(path.GetString(), 44'100, 16, 2);
        std::vector<int16_t> samples(static_cast<size_t>(wavMs) * 441 / 10 * 2, number);
        int len = static_cast<int>(samples.size() * sizeof(int16_t));
        writer.Write(reinterpret_cast<const char*>(samples.data()), &len);
        EXPECT_TRUE(writer.Close());
    }
};

// Where, in ms from the start of the WAV file at path, the first frame whose
// left sample is `number` lies; -1 when none is.
double FirstFrameOf(const CString& path, int16_t number)
{
    const std::string file = ReadBytes(ToFsPath(path));
    for (size_t at = 44; at + 4 <= file.size(); at += 4) {
        const auto left = static_cast<int16_t>(static_cast<uint8_t>(file[at]) | static_cast<uint8_t>(file[at + 1]) << 8);
        if (left == number)
            return static_cast<double>(at - 44) / 4 / 44.1;
    }
    return -1;
}

class CStandInView : public ISpeechPracticeView {
public:
    void SetTimer(int id, int ms) override { timers[id] = ms; }
    void KillTimer(int id) override { timers.erase(id); }
    bool IsTimerRunning(int id) const override { return timers.count(id) != 0; }
    IPracticePlayer* LessonPlayer() override { return &lesson; }
    IPracticePlayer* VoicePlayer() override { return &voice; }
    void ShowPlayerPane(bool show) override { paneShown = show; }
    void ShowSentence(int k) override { shown.push_back(k); }
    void SetProgressRange(int r) override { range = r; }
    void SetProgress(int p) override { progress = p; }
    void ShowChosen(int k, bool c) override
    {
        if (c)
            chosen.insert(k);
        else
            chosen.erase(k);
    }
    void ClearPracticeMarks() override { ++cleared; }

    std::map<int, int> timers;   // running timers: id -> period
    CStandInPlayer lesson;
    CStandInPlayer voice;
    bool paneShown = false;
    std::vector<int> shown;
    int range = 0;
    int progress = 0;
    std::set<int> chosen;
    int cleared = 0;
};

using P = CSpeechPractice;

class SpeechPracticeTest : public testing::Test {
protected:
    SpeechPracticeTest()
        : guard(&CQuenlowApp::m_strRecordWavPath, &CQuenlowApp::m_strReplayWavPath,
                &CQuenlowApp::m_strTmpRecordWavPath, &CQuenlowApp::m_strCompleteWavPath, &CQuenlowApp::m_strMediaPath,
                &CQuenlowApp::m_strSpeechMode, &CQuenlowApp::m_strRecordState, &CQuenlowApp::m_strMicrophoneReady,
                &CQuenlowApp::m_strActiveView, &CQuenlowApp::m_nVolume)
    {
        theApp.m_strRecordWavPath = Path("record.wav");
        theApp.m_strReplayWavPath = Path("replay.wav");
        theApp.m_strTmpRecordWavPath = Path("tmprecord.wav");
        theApp.m_strCompleteWavPath = Path("complete.wav");
        theApp.m_strMediaPath = Path("lesson.mp4");
        theApp.m_strSpeechMode.Empty();
        theApp.m_strRecordState.Empty();
        theApp.m_strMicrophoneReady = "true";
        theApp.m_strActiveView = "CSpeechFormView";
        theApp.m_nVolume = 80;
        TakeMessage();
        practice.m_now = [this] { return now; };
        recorder.clock = &now;
        practice.SetSentences({{" One.", " 一", 0, 1000}, {" Two.", " 二", 1500, 2600}, {" Three.", " 三", 3000, 4000}});
    }

    CString Path(const char* name) const { return folder.ansi() + name; }
    bool Exists(const char* name) const { return FileExists(Path(name)); }
    bool Running(int id) const { return view.timers.count(id) != 0; }
    int Period(int id) const { return view.timers.count(id) ? view.timers.at(id) : -1; }

    // One tick of a running timer, its period after the one before (or
    // `late` ms after it, for a loaded machine).
    void Tick(int id, int late = 0)
    {
        ASSERT_TRUE(Running(id)) << "timer " << id << " is not running";
        now += late > 0 ? late : Period(id);
        practice.OnTimer(id);
    }
    // Ticks the role play's next-sentence timer through the performance's
    // start, whose voice track is written on a worker thread meanwhile.
    void StartPerformance()
    {
        for (int step = 0; step < 2000 && Running(P::kTimerRoleNext) && !Running(P::kTimerPerformance); ++step) {
            Tick(P::kTimerRoleNext);
            if (!Running(P::kTimerPerformance))
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    // A role play of sentence 1: its turn recorded, then into the performance.
    void PerformSentenceOne()
    {
        practice.OnRolePlay();
        practice.ToggleSelected(1);
        practice.OnRolePlayStart();
        Tick(P::kTimerRoleNext);
        Tick(P::kTimerRoleRecord);
        TickOut(P::kTimerRoleProgress);
        StartPerformance();
    }
    // Ticks a timer until it stops; the number of ticks.
    int TickOut(int id, int most = 1000, int late = 0)
    {
        int ticks = 0;
        while (Running(id) && ticks < most) {
            Tick(id, late);
            ++ticks;
        }
        return ticks;
    }

    testsupport::AppStateGuard guard;
    int64_t now = 0;   // the practice's clock, moved by the ticks
    testsupport::TempFolder folder;
    CStandInView view;
    CStandInRecorder recorder;
    CSpeechPractice practice{view, recorder};
};

} // namespace

TEST_F(SpeechPracticeTest, FollowReadingPlaysRecordsAndReplaysEverySentenceInTurn)
{
    practice.m_nPracticeIndex = 2;
    practice.OnFollowReading();
    EXPECT_EQ(theApp.m_strSpeechMode, "sentenceauto");
    EXPECT_EQ(view.timers, (std::map<int, int>{{P::kTimerAutoClip, 100}}));
    const int starts[] = {0, 1500, 3000};
    const int lengths[] = {1000, 1100, 1000};
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        Tick(P::kTimerAutoClip);
        EXPECT_EQ(view.shown.back(), k);
        EXPECT_EQ(view.lesson.opened, theApp.m_strMediaPath);
        EXPECT_EQ(view.lesson.playedFrom, starts[k]);
        EXPECT_EQ(view.lesson.volume, 80);
        EXPECT_EQ(view.range, lengths[k]);
        EXPECT_EQ(Period(P::kTimerAutoRecord), lengths[k]);

        Tick(P::kTimerAutoRecord);
        EXPECT_FALSE(view.lesson.playing) << "the lesson pauses while the learner speaks";
        ASSERT_EQ(recorder.started.size(), static_cast<size_t>(k + 1));
        EXPECT_EQ(recorder.started.back(), theApp.m_strRecordWavPath);
        EXPECT_TRUE(recorder.recording);

        // The learner gets as long as the clip lasted.
        TickOut(P::kTimerAutoProgress);
        EXPECT_EQ(recorder.lengths.back(), lengths[k]);
        EXPECT_FALSE(recorder.recording);
        EXPECT_EQ(practice.m_bRecording, 0);
        EXPECT_EQ(view.progress, 0);
        // The recording is replayed from its own copy; record.wav keeps it
        // for the learner to replay or export after the run.
        EXPECT_EQ(ReadBytes(folder.path() + "record.wav"), "voice " + std::to_string(k + 1));
        EXPECT_EQ(ReadBytes(folder.path() + "tmprecord.wav"), "voice " + std::to_string(k + 1));
        EXPECT_EQ(view.voice.opened, theApp.m_strTmpRecordWavPath);
        EXPECT_TRUE(view.voice.playing);
        EXPECT_EQ(view.voice.volume, 100);
        EXPECT_EQ(Period(P::kTimerAutoNext), lengths[k] + 2000);

        Tick(P::kTimerAutoNext);
        EXPECT_EQ(view.voice.opened, theApp.m_strCompleteWavPath) << "the second player lets the file go";
        EXPECT_FALSE(Exists("tmprecord.wav"));
    }
    EXPECT_TRUE(view.timers.empty()) << "the run ends after the last sentence";
    EXPECT_EQ(theApp.m_strSpeechMode, "") << "the practice is idle again";
    EXPECT_TRUE(practice.GetCommandState(kCmdReplayRecording).enabled) << "the last turn can be replayed";
    EXPECT_TRUE(practice.GetCommandState(kCmdExportRecording).enabled);
    EXPECT_TRUE(practice.GetCommandState(kCmdRecord).enabled);
    EXPECT_FALSE(practice.GetCommandState(kCmdFollowRead).checked);
}

TEST_F(SpeechPracticeTest, AutomaticModeContinuesAtTheCurrentSentence)
{
    struct SCase {
        const char* command;
        void (CSpeechPractice::*start)();
        int first;
    };
    const SCase cases[] = {
        {"逐句跟读 starts at the first sentence", &CSpeechPractice::OnFollowReading, 0},
        {"自动 goes on from the current one", &CSpeechPractice::OnSentenceAuto, 1},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.command);
        practice.m_nPracticeIndex = 1;
        (practice.*c.start)();
        Tick(P::kTimerAutoClip);
        EXPECT_EQ(view.shown.back(), c.first);
        EXPECT_EQ(view.lesson.playedFrom, practice.m_nSentenceStart[static_cast<size_t>(c.first)]);
    }
}

TEST_F(SpeechPracticeTest, ManualModeRecordsTheClickedClipWhereverThePointerMoves)
{
    practice.OnSentenceManual();
    EXPECT_EQ(theApp.m_strSpeechMode, "sentencemanu");
    EXPECT_TRUE(view.timers.empty());

    practice.m_nPracticeIndex = 0;
    practice.PlayManualSentence();
    EXPECT_EQ(view.lesson.playedFrom, 0);
    EXPECT_EQ(Period(P::kTimerManualWait), 50);
    // The pointer rests on the third line while the first clip plays.
    practice.m_nPracticeIndex = 2;
    view.lesson.time = 999;
    Tick(P::kTimerManualWait);
    EXPECT_TRUE(Running(P::kTimerManualWait));
    EXPECT_TRUE(recorder.started.empty());
    view.lesson.time = 1000;
    Tick(P::kTimerManualWait);
    EXPECT_FALSE(Running(P::kTimerManualWait));
    EXPECT_FALSE(view.lesson.playing);
    ASSERT_EQ(recorder.started.size(), 1u);
    // A click while recording plays nothing.
    practice.PlayManualSentence();
    EXPECT_FALSE(Running(P::kTimerManualWait));

    TickOut(P::kTimerManualProgress);
    EXPECT_EQ(recorder.lengths.back(), 1000) << "as long as the clicked clip";
    EXPECT_EQ(view.voice.opened, theApp.m_strTmpRecordWavPath);
    EXPECT_EQ(Period(P::kTimerManualDone), 3000);
    Tick(P::kTimerManualDone);
    EXPECT_EQ(view.voice.opened, theApp.m_strCompleteWavPath);
    EXPECT_TRUE(view.timers.empty());

    // Media that ends before the clip's end time does not leave the wait
    // running: the end counts as reached.
    practice.m_nPracticeIndex = 2;
    practice.PlayManualSentence();
    view.lesson.time = 3100;
    view.lesson.finished = true;
    Tick(P::kTimerManualWait);
    EXPECT_FALSE(Running(P::kTimerManualWait));
    EXPECT_EQ(recorder.started.size(), 2u);
}

TEST_F(SpeechPracticeTest, RolePlayRecordsTheChosenSentencesThenPerformsWithTheLearnersVoice)
{
    practice.OnRolePlay();
    EXPECT_EQ(theApp.m_strSpeechMode, "sentenceselect");
    EXPECT_TRUE(practice.ToggleSelected(0));
    EXPECT_TRUE(practice.ToggleSelected(1));
    EXPECT_FALSE(practice.ToggleSelected(1));
    EXPECT_TRUE(practice.ToggleSelected(2));   // the last sentence too
    EXPECT_FALSE(practice.ToggleSelected(3)) << "no such sentence";
    EXPECT_EQ(view.chosen, (std::set<int>{0, 2}));

    practice.OnRolePlayStart();
    EXPECT_EQ(theApp.m_strSpeechMode, "sentenceselectfinish");
    EXPECT_EQ(practice.m_nSelectedCount, 2);
    for (int k : {0, 2}) {
        SCOPED_TRACE(k);
        Tick(P::kTimerRoleNext);
        EXPECT_EQ(view.shown.back(), k);
        EXPECT_EQ(view.lesson.playedFrom, practice.m_nSentenceStart[static_cast<size_t>(k)]);
        Tick(P::kTimerRoleRecord);
        EXPECT_EQ(recorder.started.back(), Path((std::to_string(k) + ".wav").c_str()));
        TickOut(P::kTimerRoleProgress);
        EXPECT_FALSE(recorder.recording);
        EXPECT_EQ(Period(P::kTimerRoleNext), 100);
    }

    // The performance: the lesson from the first sentence with the pane shown.
    StartPerformance();
    EXPECT_TRUE(view.paneShown);
    EXPECT_EQ(view.lesson.opened, theApp.m_strMediaPath);
    EXPECT_EQ(view.lesson.playedFrom, 0);
    EXPECT_EQ(Period(P::kTimerPerformance), 100);
    // The learner's recordings play as one track beside the lesson, loaded
    // before the lesson starts and started once it plays: no recording is
    // opened while another still plays.
    EXPECT_EQ(view.voice.opened, Path("performance.wav"));
    EXPECT_FALSE(view.voice.playing);
    int voiceOpens = 0;
    view.voice.onOpen = [&](const CString&) { ++voiceOpens; };
    struct SStep {
        int64_t time;
        int lessonVolume;       // after the tick
        bool voicePlaying;
        bool running;           // the performance goes on
    };
    view.lesson.time = -1;   // the engine has not reported yet
    const SStep steps[] = {
        {-1, 80, false, true},
        {0, 0, true, true},           // chosen: the learner's voice
        {1499, 0, true, true},
        {1500, 80, true, true},       // not chosen: the lesson's own voice (the track is silent)
        {3000, 0, true, true},        // the last sentence is the learner's too
        {3999, 0, true, true},
        {4000, 80, true, false},      // its end ends the performance, the sound comes back
    };
    view.lesson.volume = 80;
    for (const SStep& step : steps) {
        SCOPED_TRACE(step.time);
        view.lesson.time = step.time;
        // The voice track keeps pace with the lesson.
        if (view.voice.playing)
            view.voice.time = step.time;
        Tick(P::kTimerPerformance);
        EXPECT_EQ(view.lesson.volume, step.lessonVolume);
        EXPECT_EQ(view.voice.playing, step.voicePlaying);
        EXPECT_EQ(Running(P::kTimerPerformance), step.running);
    }
    EXPECT_EQ(view.voice.playedFrom, 0) << "the track from where the lesson was when it began to play";
    EXPECT_EQ(voiceOpens, 0);
    view.voice.onOpen = nullptr;
    view.voice.volume = 30;
    Tick(P::kTimerVoiceVolume);
    EXPECT_EQ(view.voice.volume, 100);
    EXPECT_FALSE(Running(P::kTimerVoiceVolume));
}

// The last sentence's recording is heard from its start in the performance,
// whether its clip ends at its line's end (a lesson of .srt, .ass, .script)
// or runs to the media's end (an .lrc gives the last line no end time), and
// whether another sentence is the learner's too.
TEST_F(SpeechPracticeTest, TheLastSentencesRecordingIsInThePerformanceWhateverItsEnd)
{
    recorder.wavMs = 600;
    view.lesson.length = 6000;
    for (const int lastEnd : {4000, kClipToMediaEnd}) {
        for (const bool withAnother : {false, true}) {
            SCOPED_TRACE(testing::Message() << (lastEnd == kClipToMediaEnd ? "to the media's end" : "its own end")
                                            << (withAnother ? ", with sentence 1" : ", alone"));
            practice.SetSentences(
                {{" One.", " 一", 0, 1000}, {" Two.", " 二", 1500, 2600}, {" Last.", " 末", 3000, lastEnd}});
            recorder.started.clear();
            view.lesson.finished = false;
            practice.OnRolePlay();
            if (withAnother)
                practice.ToggleSelected(0);
            practice.ToggleSelected(2);
            practice.OnRolePlayStart();
            for (size_t turn = 0; turn < (withAnother ? 2u : 1u); ++turn) {
                Tick(P::kTimerRoleNext);
                if (practice.m_nPracticeIndex == 2 && lastEnd == kClipToMediaEnd)
                    view.lesson.finished = true;   // the clip plays to the media's end
                Tick(P::kTimerRoleRecord);
                TickOut(P::kTimerRoleProgress);
            }
            view.lesson.finished = false;
            StartPerformance();
            ASSERT_TRUE(Running(P::kTimerPerformance));
            ASSERT_EQ(view.voice.opened, Path("performance.wav"));
            const auto lastNumber = static_cast<int16_t>(recorder.started.size());
            EXPECT_NEAR(FirstFrameOf(view.voice.opened, lastNumber), 3000, 1.0) << "heard from its sentence's start";
            const std::string track = ReadBytes(ToFsPath(view.voice.opened));
            EXPECT_GE(static_cast<double>(track.size() - 44) / 176.4, 3000 + 600 - 1.0) << "whole";
            if (withAnother) {
                EXPECT_NEAR(FirstFrameOf(view.voice.opened, 1), 0, 1.0);
            }
            practice.ResetPractice();
        }
    }
}

TEST_F(SpeechPracticeTest, RolePlayWithoutChoiceOrWithARecordingGone)
{
    practice.OnRolePlay();
    practice.OnRolePlayStart();
    EXPECT_EQ(TakeMessage(), "请选择要模仿的句子！");
    EXPECT_TRUE(view.timers.empty());

    // A start from another mode clears the choice first.
    practice.OnRolePlay();
    practice.ToggleSelected(1);
    theApp.m_strSpeechMode = "sentenceselectfinish";
    practice.OnRolePlayStart();
    EXPECT_EQ(TakeMessage(), "请选择要模仿的句子！");
    EXPECT_TRUE(view.chosen.empty());

    // A chosen sentence whose recording has gone keeps the lesson's voice
    // in the performance.
    practice.OnRolePlay();
    practice.ToggleSelected(0);
    practice.ToggleSelected(1);
    practice.OnRolePlayStart();
    for (int k : {0, 1}) {
        Tick(P::kTimerRoleNext);
        EXPECT_EQ(view.shown.back(), k);
        Tick(P::kTimerRoleRecord);
        TickOut(P::kTimerRoleProgress);
    }
    ASSERT_TRUE(DeleteFile(Path("0.wav")));
    StartPerformance();
    ASSERT_TRUE(Running(P::kTimerPerformance));
    view.lesson.time = 0;
    Tick(P::kTimerPerformance);
    EXPECT_EQ(view.lesson.volume, 80) << "sentence 0 has no recording";
    view.lesson.time = 1500;
    Tick(P::kTimerPerformance);
    EXPECT_EQ(view.lesson.volume, 0);
    EXPECT_EQ(view.voice.opened, Path("performance.wav"));

    // Media that ends early ends the performance with the lesson's sound back.
    view.lesson.finished = true;
    Tick(P::kTimerPerformance);
    EXPECT_FALSE(Running(P::kTimerPerformance));
    EXPECT_EQ(view.lesson.volume, 80);
}

TEST_F(SpeechPracticeTest, DubbingRecordsOverTheMutedVideoThenPlaysTheVoiceWithIt)
{
    practice.SetSentences({{" One.", " 一", 2500, 3500}, {" Two.", " 二", 4000, 5000}});
    practice.OnDubAll();
    EXPECT_EQ(theApp.m_strSpeechMode, "sentenceall");
    EXPECT_TRUE(view.paneShown);
    EXPECT_EQ(view.lesson.playedFrom, 500) << "2000 ms before the first sentence";
    EXPECT_EQ(view.lesson.volume, 0);
    EXPECT_EQ(recorder.started, std::vector<CString>{theApp.m_strRecordWavPath});
    EXPECT_EQ(view.shown.back(), 0);

    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(k);
        const int start = practice.m_nSentenceStart[static_cast<size_t>(k)];
        Tick(P::kTimerDubPrepare);
        EXPECT_EQ(view.range, 1000);
        EXPECT_EQ(Period(P::kTimerDubFollow), 50);
        // Something else turned the lesson up: every tick mutes it again.
        view.lesson.volume = 80;
        view.lesson.time = start + 400;
        Tick(P::kTimerDubFollow);
        EXPECT_EQ(view.lesson.volume, 0);
        EXPECT_EQ(view.progress, 400);
        view.lesson.time = start + 1000;
        Tick(P::kTimerDubFollow);
        EXPECT_FALSE(Running(P::kTimerDubFollow));
    }
    EXPECT_EQ(practice.m_nPracticeIndex, 2);
    EXPECT_TRUE(view.timers.empty()) << "the learner finishes when ready";
    EXPECT_TRUE(recorder.recording);
    EXPECT_EQ(TakeMessage(), P::kDubLastSentenceMessage) << "and is told how";

    view.paneShown = false;
    practice.OnDubAllFinish();
    EXPECT_FALSE(recorder.recording);
    EXPECT_EQ(theApp.m_strSpeechMode, "sentenceallfinish");
    EXPECT_EQ(ReadBytes(folder.path() + "tmprecord.wav"), ReadBytes(folder.path() + "record.wav"));
    EXPECT_TRUE(view.paneShown);
    EXPECT_EQ(view.lesson.playedFrom, 500) << "from where the recording began";
    EXPECT_EQ(view.voice.opened, theApp.m_strTmpRecordWavPath);
    EXPECT_EQ(view.voice.volume, 100);
    EXPECT_EQ(view.timers, (std::map<int, int>{{P::kTimerDubPlayback, 50}}));

    // While the second player is still starting the recording the lesson
    // stays muted; once the recording has played out its sound returns.
    view.voice.playing = false;
    view.lesson.time = 100;
    Tick(P::kTimerDubPlayback);
    EXPECT_EQ(view.lesson.volume, 0);
    view.lesson.time = 3500;
    Tick(P::kTimerDubPlayback);
    EXPECT_EQ(view.shown.back(), 1);
    view.voice.finished = true;
    Tick(P::kTimerDubPlayback);
    EXPECT_EQ(view.lesson.volume, 80);
    view.lesson.time = 5000;
    Tick(P::kTimerDubPlayback);
    EXPECT_FALSE(Running(P::kTimerDubPlayback));
    EXPECT_FALSE(view.lesson.playing);
}

TEST_F(SpeechPracticeTest, DubbingStopsFollowingWhenTheVideoEndsEarly)
{
    practice.OnDubAll();
    Tick(P::kTimerDubPrepare);
    view.lesson.time = 700;
    view.lesson.finished = true;
    Tick(P::kTimerDubFollow);
    EXPECT_TRUE(view.timers.empty());
    EXPECT_EQ(practice.m_nPracticeIndex, practice.m_nPracticeCount);
    // The recording runs on: the learner is told that "结束" ends it.
    EXPECT_TRUE(recorder.recording);
    EXPECT_EQ(TakeMessage(), P::kDubVideoEndedMessage);
    practice.OnDubAllFinish();
    EXPECT_EQ(theApp.m_strSpeechMode, "sentenceallfinish");
    EXPECT_TRUE(Running(P::kTimerDubPlayback));
}

// A recording that ran on past the picture (结束 pressed later) is heard to
// its end: the playback, and so the run anything waits for, lasts until the
// second player has played it out, wherever the picture stopped.
TEST_F(SpeechPracticeTest, TheDubbingsPlaybackLastsUntilTheRecordingHasPlayedOut)
{
    struct SCase {
        const char* how;
        std::function<void()> pictureStops;
    };
    const SCase cases[] = {
        {"past the last sentence", [&] { view.lesson.time = 5000; }},
        {"at the video's end", [&] { view.lesson.finished = true; }},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.how);
        practice.SetSentences({{" One.", " 一", 2500, 3500}, {" Two.", " 二", 4000, 5000}});
        practice.OnDubAll();
        practice.OnDubAllFinish();
        ASSERT_TRUE(Running(P::kTimerDubPlayback));
        view.lesson.time = 3600;
        Tick(P::kTimerDubPlayback);
        c.pictureStops();
        for (int tick = 0; tick < 3; ++tick) {
            Tick(P::kTimerDubPlayback);
            EXPECT_TRUE(practice.IsRunning()) << "the recording still plays";
        }
        view.voice.finished = true;
        Tick(P::kTimerDubPlayback);
        EXPECT_FALSE(Running(P::kTimerDubPlayback));
        EXPECT_FALSE(practice.IsRunning());
        practice.ResetPractice();
    }
}

TEST_F(SpeechPracticeTest, AFailedRecordingEndsTheChainAndLeavesAnOlderRecordingAlone)
{
    ASSERT_TRUE(WriteFileAtomically(theApp.m_strRecordWavPath, "free recording"));
    recorder.next = ERecordingStart::NoMicrophone;
    practice.OnFollowReading();
    Tick(P::kTimerAutoClip);
    Tick(P::kTimerAutoRecord);
    EXPECT_EQ(TakeMessage(), "请接入话筒！");
    EXPECT_EQ(practice.m_bRecording, 0);
    TickOut(P::kTimerAutoProgress);
    EXPECT_TRUE(view.timers.empty()) << "no replay, no next sentence";
    EXPECT_EQ(ReadBytes(folder.path() + "record.wav"), "free recording");
    EXPECT_FALSE(Exists("tmprecord.wav"));
}

// A recording that could not be written whole (a full disk) and a copy of it
// that could not be made are both told: the learner would otherwise hear
// silence, or an older recording, and think it the new one.
TEST_F(SpeechPracticeTest, ARecordingOrCopyThatCouldNotBeWrittenIsTold)
{
    recorder.stopFails = true;
    practice.OnRecordStart();
    practice.OnRecordStop();
    EXPECT_EQ(TakeMessage(), "录音保存失败！");

    recorder.stopFails = false;
    theApp.m_strTmpRecordWavPath = Path("no/such/folder/tmprecord.wav");
    practice.OnFollowReading();
    Tick(P::kTimerAutoClip);
    Tick(P::kTimerAutoRecord);
    TickOut(P::kTimerAutoProgress);
    EXPECT_EQ(TakeMessage(), "录音保存失败！");
    EXPECT_NE(view.voice.opened, theApp.m_strTmpRecordWavPath) << "nothing to replay";

    theApp.m_strReplayWavPath = Path("no/such/folder/replay.wav");
    practice.OnRecordReplay();
    EXPECT_EQ(TakeMessage(), "录音保存失败！");
}

// A clip whose end is not after its start still ends (a timer period of 1 ms).
TEST_F(SpeechPracticeTest, AnEmptyClipStillEnds)
{
    practice.SetSentences({{" Zero.", "", 2000, 2000}, {" Back.", "", 3000, 2500}});
    practice.OnFollowReading();
    for (int k = 0; k < 2; ++k) {
        Tick(P::kTimerAutoClip);
        EXPECT_EQ(Period(P::kTimerAutoRecord), 1);
        Tick(P::kTimerAutoRecord);
        EXPECT_EQ(TickOut(P::kTimerAutoProgress), 1);
        EXPECT_GE(Period(P::kTimerAutoNext), 1);
        Tick(P::kTimerAutoNext);
    }
    EXPECT_TRUE(view.timers.empty());
}

TEST_F(SpeechPracticeTest, TicksAfterTheViewWasLeftResetEverything)
{
    practice.OnRolePlay();
    practice.ToggleSelected(1);
    practice.OnRolePlayStart();
    Tick(P::kTimerRoleNext);
    Tick(P::kTimerRoleRecord);
    ASSERT_TRUE(recorder.recording);
    view.paneShown = true;

    theApp.m_strActiveView = "CQuenlowView";
    Tick(P::kTimerRoleProgress);
    EXPECT_TRUE(view.timers.empty());
    EXPECT_FALSE(recorder.recording);
    EXPECT_EQ(theApp.m_strSpeechMode, "");
    EXPECT_TRUE(view.chosen.empty());
    EXPECT_EQ(practice.m_nSelected, (std::vector<char>{0, 0, 0}));
    EXPECT_FALSE(view.paneShown);
    // Both players hold the blank file, stopped; the lesson at the learner's volume.
    EXPECT_EQ(view.lesson.opened, theApp.m_strCompleteWavPath);
    EXPECT_TRUE(view.lesson.finished);
    EXPECT_EQ(view.lesson.volume, 80);
    EXPECT_EQ(view.voice.opened, theApp.m_strCompleteWavPath);
    EXPECT_TRUE(view.voice.finished);
    EXPECT_GT(view.cleared, 0);
}

TEST_F(SpeechPracticeTest, FreeRecordingRecordsPausesResumesAndStops)
{
    practice.OnRecordStart();
    EXPECT_EQ(recorder.started, std::vector<CString>{theApp.m_strRecordWavPath});
    EXPECT_EQ(theApp.m_strRecordState, "record");
    EXPECT_EQ(theApp.m_strSpeechMode, "DIY");
    EXPECT_EQ(practice.m_bRecording, 1);

    practice.OnRecordStart();
    EXPECT_EQ(TakeMessage(), "正在录音中！");
    practice.OnRecordPause();
    EXPECT_EQ(theApp.m_strRecordState, "pause");
    EXPECT_EQ(recorder.pauses, 1);
    practice.OnRecordPause();
    EXPECT_EQ(TakeMessage(), "暂停中！");
    EXPECT_EQ(recorder.pauses, 1) << "pausing twice changes nothing";
    // Record again resumes into the same file.
    practice.OnRecordStart();
    EXPECT_EQ(recorder.resumes, 1);
    EXPECT_EQ(recorder.started.size(), 1u);
    EXPECT_EQ(theApp.m_strRecordState, "record");
    EXPECT_EQ(practice.m_bPaused, 0);

    practice.OnRecordStop();
    EXPECT_FALSE(recorder.recording);
    EXPECT_EQ(theApp.m_strRecordState, "");
    EXPECT_EQ(theApp.m_strSpeechMode, "");
    EXPECT_EQ(practice.m_bRecording, 0);

    // Leaving the category mid-recording ends the recording and its state.
    practice.OnRecordStart();
    practice.ResetPractice();
    EXPECT_FALSE(recorder.recording);
    EXPECT_EQ(theApp.m_strRecordState, "");
    practice.OnRecordStart();
    EXPECT_EQ(recorder.started.size(), 3u) << "a new recording, no warning";
    EXPECT_EQ(TakeMessage(), "");

    // A start that fails leaves the buttons idle.
    practice.OnRecordStop();
    recorder.next = ERecordingStart::Failed;
    practice.OnRecordStart();
    EXPECT_EQ(TakeMessage(), "录音失败！");
    EXPECT_EQ(theApp.m_strRecordState, "");
    EXPECT_EQ(theApp.m_strSpeechMode, "");
    EXPECT_EQ(practice.m_bRecording, 0);
}

TEST_F(SpeechPracticeTest, ReplayPlaysACopyAndExportNeverEmptiesTheRecording)
{
    practice.OnRecordReplay();
    EXPECT_EQ(view.voice.opened, "") << "nothing recorded yet";

    ASSERT_TRUE(WriteFileAtomically(theApp.m_strRecordWavPath, "RIFF recorded voice"));
    practice.OnRecordReplay();
    EXPECT_EQ(ReadBytes(folder.path() + "replay.wav"), "RIFF recorded voice");
    EXPECT_EQ(view.voice.opened, theApp.m_strReplayWavPath);
    EXPECT_TRUE(view.voice.playing);
    EXPECT_EQ(view.voice.volume, 100);

    std::filesystem::create_directory(folder.path() + "sub");
    std::filesystem::create_symlink(folder.path() + "record.wav", folder.path() + "link.wav");
    struct SCase {
        const char* why;
        std::string target;   // below the folder
        bool ok;
        const char* message;
    };
    const SCase cases[] = {
        {"another file", "mine.wav", true, "保存完了！"},
        {"the recording itself", "record.wav", true, "保存完了！"},
        {"the recording by another path", "sub/../record.wav", true, "保存完了！"},
        {"a link to the recording", "link.wav", true, "保存完了！"},
        {"a folder that does not exist", "missing/mine.wav", false, "导出失败！文件夹不存在"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(practice.ExportRecording(folder.ansi() + c.target.c_str()), c.ok);
        EXPECT_EQ(TakeMessage(), c.message);
        EXPECT_EQ(ReadBytes(folder.path() + "record.wav"), "RIFF recorded voice");
        if (c.ok) {
            EXPECT_EQ(ReadBytes(folder.path() + c.target), "RIFF recorded voice");
        }
    }
}

// After each mode the learner is shown what 回放 and 导出 act on, and they
// act on just that: a role play records into files of its own, so after it
// they still act on the free recording, and say so. While a run may still
// replace the record file or play over a replay, both are refused.
TEST_F(SpeechPracticeTest, ReplayAndExportActOnTheRecordingTheLearnerIsShown)
{
    recorder.wavMs = 600;
    // Runs the chains out: the lesson and the recordings play at once to
    // their ends.
    const auto runOut = [&] {
        for (int n = 0; n < 10000 && practice.IsRunning(); ++n) {
            const auto timer = std::find_if(view.timers.begin(), view.timers.end(),
                                            [](const auto& t) { return t.first != P::kTimerVoiceVolume; });
            if (timer == view.timers.end())
                return;   // a recording that runs until the learner ends it
            view.lesson.time = 100'000;
            view.voice.finished = true;
            const int id = timer->first;
            Tick(id);
            if (id == P::kTimerRoleNext)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    };
    struct SCase {
        const char* mode;
        std::function<void()> run;
        const char* shown;
        int16_t take;   // the recording replayed and exported (1 the first)
    };
    const SCase cases[] = {
        {"录音, 停止",
         [&] {
             practice.OnRecordStart();
             practice.OnRecordStop();
         },
         "自由录音（0.6 秒）", 1},
        {"角色扮演 of sentence 2", [&] { PerformSentenceOne(); }, "自由录音（0.6 秒）", 1},
        {"逐句跟读", [&] { practice.OnFollowReading(); }, "第3句的跟读录音（0.6 秒）", 5},
        {"手动 on sentence 2",
         [&] {
             practice.OnSentenceManual();
             practice.m_nPracticeIndex = 1;
             practice.PlayManualSentence();
         },
         "第2句的跟读录音（0.6 秒）", 6},
        {"全文配音",
         [&] {
             practice.OnDubAll();
             EXPECT_EQ(practice.RecordingSubject(), P::kRecordingBusySubject);
             runOut();
             practice.OnDubAllFinish();
         },
         "全文配音录音（0.6 秒）", 7},
    };
    EXPECT_EQ(practice.RecordingSubject(), "") << "nothing recorded yet";
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.mode);
        c.run();
        if (practice.IsRunning()) {
            // While the run goes on, nothing is replayed or exported.
            EXPECT_EQ(practice.RecordingSubject(), P::kRecordingBusySubject);
            EXPECT_FALSE(practice.GetCommandState(kCmdReplayRecording).enabled);
            EXPECT_FALSE(practice.GetCommandState(kCmdExportRecording).enabled);
            DeleteFile(theApp.m_strReplayWavPath);
            DeleteFile(Path("mine.wav"));
            practice.OnRecordReplay();
            EXPECT_FALSE(Exists("replay.wav"));
            EXPECT_FALSE(practice.ExportRecording(Path("mine.wav")));
            EXPECT_FALSE(Exists("mine.wav"));
            const std::vector<CString> told = testsupport::TakeMessages();
            ASSERT_FALSE(told.empty());
            EXPECT_EQ(told.back(), P::kRecordingBusyMessage);
        }
        runOut();
        ASSERT_FALSE(practice.IsRunning());
        EXPECT_EQ(practice.RecordingSubject(), c.shown);
        EXPECT_TRUE(practice.GetCommandState(kCmdReplayRecording).enabled);
        practice.OnRecordReplay();
        EXPECT_EQ(FirstFrameOf(Path("replay.wav"), c.take), 0) << "回放 plays the take shown";
        DeleteFile(Path("mine.wav"));
        EXPECT_TRUE(practice.ExportRecording(Path("mine.wav")));
        EXPECT_EQ(FirstFrameOf(Path("mine.wav"), c.take), 0) << "导出 saves the take shown";
        const std::vector<CString> told = testsupport::TakeMessages();
        ASSERT_FALSE(told.empty());
        EXPECT_EQ(told.back(), "保存完了！");
        practice.ResetPractice();
    }
}

TEST_F(SpeechPracticeTest, RibbonRulesFollowTheMicrophoneModeAndRecording)
{
    struct SCase {
        int id;
        const char* microphone;
        const char* mode;
        const char* state;
        int recording;
        bool recordFile;
        bool enabled;
        bool checked;
    };
    const SCase cases[] = {
        {kCmdRecord, "true", "", "", 0, false, true, false},
        {kCmdRecord, "true", "DIY", "record", 1, false, true, true},
        {kCmdRecord, "true", "sentenceauto", "", 0, false, false, false},   // a mode runs
        {kCmdRecord, "true", "sentenceallfinish", "", 0, false, true, false},     // after a dubbing
        {kCmdRecord, "true", "sentenceselectfinish", "", 0, false, true, false},  // after a role play
        {kCmdRecord, "true", "sentenceselectfinish", "", 1, false, false, false}, // its turn records
        {kCmdRecord, "true", "sentenceall", "", 1, false, false, false},
        {kCmdRecord, "", "", "", 0, false, false, false},                   // no microphone
        {kCmdRecordPause, "true", "DIY", "", 0, false, false, false},
        {kCmdRecordPause, "true", "DIY", "pause", 1, false, true, true},
        {kCmdRecordStop, "true", "DIY", "record", 1, false, true, false},
        {kCmdRecordStop, "true", "", "record", 1, false, false, false},
        {kCmdReplayRecording, "true", "", "", 0, false, false, false},       // nothing recorded
        {kCmdReplayRecording, "true", "", "", 0, true, true, false},
        {kCmdReplayRecording, "true", "DIY", "record", 1, true, false, false},
        {kCmdExportRecording, "true", "", "", 0, true, true, false},
        // Without a microphone the earlier recording is still the learner's.
        {kCmdExportRecording, "", "", "", 0, true, true, false},
        {kCmdReplayRecording, "", "", "", 0, true, true, false},
        {kCmdSpeechReset, "true", "DIY", "record", 1, false, false, false},
        {kCmdSpeechReset, "", "DIY", "", 0, false, true, false},
        {kCmdSpeechReset, "true", "sentenceall", "", 1, false, true, false},
        {kCmdFollowRead, "true", "sentencemanu", "", 0, false, true, true},
        {kCmdFollowRead, "true", "sentenceauto", "", 1, false, false, true},
        {kCmdFollowReadAuto, "true", "", "", 0, false, false, false},
        {kCmdFollowReadAuto, "true", "sentencemanu", "", 0, false, true, false},
        {kCmdFollowReadAuto, "true", "sentenceauto", "", 0, false, true, true},
        {kCmdFollowReadManual, "", "sentencemanu", "", 0, false, true, true},
        {kCmdRolePlay, "true", "sentenceselect", "", 0, false, true, true},
        {kCmdRolePlay, "true", "sentenceselectfinish", "", 1, false, false, false},
        {kCmdRolePlayStart, "", "", "", 1, false, true, false},
        {kCmdDubbing, "true", "sentenceall", "", 1, false, true, true},   // pressed again: starts over
        {kCmdDubbing, "true", "", "", 1, false, false, false},
        {kCmdDubbingEnd, "true", "sentenceall", "", 1, false, true, false},
        {kCmdDubbingEnd, "true", "sentenceallfinish", "", 0, false, false, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << " mode \"" << c.mode << "\" state \"" << c.state << '"');
        theApp.m_strMicrophoneReady = c.microphone;
        theApp.m_strSpeechMode = c.mode;
        theApp.m_strRecordState = c.state;
        practice.m_bRecording = c.recording;
        if (c.recordFile)
            ASSERT_TRUE(WriteFileAtomically(theApp.m_strRecordWavPath, "RIFF"));
        else
            DeleteFile(theApp.m_strRecordWavPath);
        const CSpeechPractice::SCommandState state = practice.GetCommandState(c.id);
        EXPECT_TRUE(state.handled);
        EXPECT_EQ(state.enabled, c.enabled);
        EXPECT_EQ(state.checked, c.checked);
    }
    practice.m_bRecording = 0;
    EXPECT_FALSE(practice.GetCommandState(kCmdPlayerPane).handled);
}

// A recording lasts its clip by the clock, not by the number of progress
// ticks: on a loaded machine the ticks come late, and each late tick used to
// add its delay to the learner's turn.
TEST_F(SpeechPracticeTest, ARecordingLastsItsClipHoweverLateTheTicksCome)
{
    struct SCase {
        const char* why;
        int late;   // ms between progress ticks
    };
    const SCase cases[] = {{"ticks on time", 0}, {"ticks 80 ms apart", 80}, {"ticks 130 ms apart", 130}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.why);
        practice.m_nPracticeIndex = 1;   // 1100 ms
        practice.OnSentenceAuto();
        Tick(P::kTimerAutoClip);
        Tick(P::kTimerAutoRecord);
        TickOut(P::kTimerAutoProgress, 1000, c.late);
        ASSERT_FALSE(recorder.lengths.empty());
        EXPECT_GE(recorder.lengths.back(), 1100);
        EXPECT_LT(recorder.lengths.back(), 1100 + std::max(c.late, 50)) << "at most one tick longer";
        EXPECT_EQ(Period(P::kTimerAutoNext), 1100 + 2000) << "the replay waits for the clip's length";
    }
}

// The last line of an ".lrc" lesson has no end time: its sentence lasts to
// the media's end, in every mode, and the learner's turn lasts as long.
TEST_F(SpeechPracticeTest, ASentenceToTheMediaEndIsPractisedInEveryMode)
{
    practice.SetSentences({{" One.", " 一", 0, 1000}, {" Last.", " 末", 1500, kClipToMediaEnd}});
    struct SCase {
        const char* why;
        int64_t mediaLength;   // as the player reports it (-1: unknown)
        int expectedTurn;      // ms
    };
    const SCase cases[] = {
        {"the media's length is known", 6000, 4500},
        // Then the clip lasted as long as it played.
        {"the player never tells the length", -1, 3000},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.why);
        view.lesson.length = c.mediaLength;
        // Plays the last clip for 3 s and lets the media end; the wait timer
        // records then.
        const auto playToTheEnd = [&](int waitTimer) {
            ASSERT_TRUE(Running(waitTimer));
            EXPECT_EQ(Period(waitTimer), 50) << "the end is not a fixed time away";
            view.lesson.time = 2000;
            Tick(waitTimer);
            EXPECT_TRUE(recorder.started.empty() || !recorder.recording) << "the clip still plays";
            EXPECT_TRUE(Running(waitTimer));
            now += 3000 - 100;   // with the two ticks: 3 s since the clip began
            view.lesson.finished = true;
            Tick(waitTimer);
            EXPECT_FALSE(Running(waitTimer));
            EXPECT_TRUE(recorder.recording);
            EXPECT_EQ(view.range, c.expectedTurn);
        };

        // Automatic follow-reading.
        recorder.started.clear();
        practice.m_nPracticeIndex = 1;
        practice.OnSentenceAuto();
        Tick(P::kTimerAutoClip);
        playToTheEnd(P::kTimerAutoRecord);
        TickOut(P::kTimerAutoProgress);
        EXPECT_EQ(recorder.lengths.back(), c.expectedTurn);
        EXPECT_TRUE(Running(P::kTimerAutoNext)) << "replayed";

        // Manual follow-reading.
        practice.OnSentenceManual();
        practice.m_nPracticeIndex = 1;
        practice.PlayManualSentence();
        playToTheEnd(P::kTimerManualWait);
        TickOut(P::kTimerManualProgress);
        EXPECT_EQ(recorder.lengths.back(), c.expectedTurn);

        // Role play with the last sentence chosen: its own file is written.
        practice.OnRolePlay();
        practice.ToggleSelected(1);
        practice.OnRolePlayStart();
        Tick(P::kTimerRoleNext);
        playToTheEnd(P::kTimerRoleRecord);
        EXPECT_EQ(recorder.started.back(), Path("1.wav"));
        TickOut(P::kTimerRoleProgress);
        EXPECT_EQ(recorder.lengths.back(), c.expectedTurn);
        EXPECT_TRUE(Exists("1.wav"));
        DeleteFile(Path("1.wav"));
        view.lesson.finished = false;
    }

    // Dubbing follows the last sentence as far as the media goes.
    view.lesson.length = 6000;
    practice.OnDubAll();
    Tick(P::kTimerDubPrepare);
    view.lesson.time = 1500;
    Tick(P::kTimerDubFollow);
    Tick(P::kTimerDubPrepare);
    EXPECT_EQ(view.range, 4500);
    view.lesson.time = 3750;
    Tick(P::kTimerDubFollow);
    EXPECT_EQ(view.progress, 2250);
    EXPECT_TRUE(Running(P::kTimerDubFollow));
}

// Free recording after a role play or a dubbing: the run that was left
// behind ends, so its timers do not play over the new recording.
TEST_F(SpeechPracticeTest, FreeRecordingAfterADubbingEndsIt)
{
    practice.OnDubAll();
    practice.OnDubAllFinish();
    ASSERT_TRUE(Running(P::kTimerDubPlayback));
    ASSERT_TRUE(practice.GetCommandState(kCmdRecord).enabled);
    practice.OnRecordStart();
    EXPECT_TRUE(view.timers.empty());
    EXPECT_FALSE(view.paneShown);
    EXPECT_EQ(theApp.m_strSpeechMode, "DIY");
    EXPECT_EQ(theApp.m_strRecordState, "record");
    EXPECT_TRUE(recorder.recording);
}

namespace {

// The four modes, each brought to the moment its first recording starts.
struct SModeStart {
    const char* name;
    std::function<void(CSpeechPractice&, CStandInView&)> start;
    // The ticks that bring it to its first recording.
    std::vector<int> ticks;
};

std::vector<SModeStart> ModesToTheirFirstRecording()
{
    return {
        {"逐句跟读", [](CSpeechPractice& p, CStandInView&) { p.OnFollowReading(); },
         {P::kTimerAutoClip, P::kTimerAutoRecord}},
        {"手动",
         [](CSpeechPractice& p, CStandInView& v) {
             p.OnSentenceManual();
             p.m_nPracticeIndex = 0;
             p.PlayManualSentence();
             v.lesson.time = 1000;
         },
         {P::kTimerManualWait}},
        {"角色扮演",
         [](CSpeechPractice& p, CStandInView&) {
             p.OnRolePlay();
             p.ToggleSelected(0);
             p.ToggleSelected(1);
             p.OnRolePlayStart();
         },
         {P::kTimerRoleNext, P::kTimerRoleRecord}},
        {"全文配音", [](CSpeechPractice& p, CStandInView&) { p.OnDubAll(); }, {}},
    };
}

} // namespace

// A mode whose recording cannot start ends there, told, whichever mode and
// whatever the cause: no muted video, highlight or performance runs on, and
// no recording of an earlier run is played as this one's.
TEST_F(SpeechPracticeTest, AModeWhoseRecordingCannotStartEndsThereTold)
{
    const std::pair<ERecordingStart, const char*> failures[] = {
        {ERecordingStart::NoMicrophone, "请接入话筒！"}, {ERecordingStart::Failed, "录音失败！"}};
    for (const SModeStart& mode : ModesToTheirFirstRecording()) {
        for (const auto& [failure, message] : failures) {
            SCOPED_TRACE(std::string(mode.name) + " / " + message);
            // Recordings of an earlier run.
            for (const char* name : {"record.wav", "tmprecord.wav", "0.wav", "1.wav"})
                ASSERT_TRUE(WriteFileAtomically(Path(name), "earlier run"));
            std::vector<CString> voiceOpened;
            view.voice.onOpen = [&](const CString& path) { voiceOpened.push_back(path); };
            recorder.next = failure;
            mode.start(practice, view);
            for (int id : mode.ticks)
                Tick(id);
            EXPECT_EQ(TakeMessage(), message);
            EXPECT_EQ(theApp.m_strSpeechMode, "") << "the mode has ended";
            EXPECT_TRUE(view.timers.empty()) << "nothing runs on";
            EXPECT_FALSE(view.lesson.playing) << "the video does not play on";
            EXPECT_FALSE(practice.IsRunning());
            EXPECT_FALSE(practice.GetCommandState(kCmdDubbingEnd).enabled);
            // Whatever the learner tries next within the mode plays nothing old.
            practice.OnDubAllFinish();
            for (int i = 0; i < 200 && !view.timers.empty(); ++i) {
                view.lesson.time += 500;
                Tick(view.timers.begin()->first);
            }
            for (const CString& opened : voiceOpened)
                EXPECT_EQ(opened, theApp.m_strCompleteWavPath) << "an earlier recording played as this one's";
            for (const char* name : {"record.wav", "0.wav", "1.wav"})
                EXPECT_EQ(ReadBytes(ToFsPath(Path(name))), "earlier run") << name;
            view.voice.onOpen = nullptr;
            practice.ResetPractice();
        }
    }
}

// A recording the learner made and has not exported is never replaced
// unasked: every action that would record into the record file asks first,
// and a "no" keeps the recording and starts nothing. An export, or a "yes",
// makes the recording the learner's to replace.
TEST_F(SpeechPracticeTest, AnUnexportedRecordingIsReplacedOnlyWhenTheLearnerAgrees)
{
    struct SCase {
        const char* action;
        std::function<void()> run;
    };
    const SCase cases[] = {
        {"录音 again", [&] { practice.OnRecordStart(); }},
        {"逐句跟读", [&] { practice.OnFollowReading(); }},
        {"手动", [&] { practice.OnSentenceManual(); }},
        {"全文配音", [&] { practice.OnDubAll(); }},
    };
    int asked = 0;
    bool answer = false;
    practice.m_confirmReplaceRecording = [&] {
        ++asked;
        return answer;
    };
    // A free recording, whatever came before it; nothing asked yet.
    const auto recordFreely = [&] {
        answer = true;
        practice.OnRecordStart();
        practice.OnRecordStop();
        asked = 0;
        answer = false;
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.action);
        recordFreely();
        const std::string mine = ReadBytes(folder.path() + "record.wav");
        ASSERT_TRUE(practice.HasUnexportedRecording());
        const size_t starts = recorder.started.size();

        c.run();
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(ReadBytes(folder.path() + "record.wav"), mine);
        EXPECT_EQ(recorder.started.size(), starts) << "nothing recorded";
        EXPECT_EQ(theApp.m_strSpeechMode, "") << "nothing started";
        EXPECT_TRUE(view.timers.empty());

        answer = true;
        c.run();
        EXPECT_EQ(asked, 2);
        EXPECT_NE(theApp.m_strSpeechMode, "") << "started once the learner agreed";
        practice.ResetPractice();
        if (theApp.m_strRecordState == "record")
            practice.OnRecordStop();
    }

    // Exported: nothing to ask.
    recordFreely();
    ASSERT_TRUE(practice.ExportRecording(Path("mine.wav")));
    EXPECT_FALSE(practice.HasUnexportedRecording());
    practice.OnFollowReading();
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(theApp.m_strSpeechMode, "sentenceauto");

    // Within follow-reading, 自动 and 手动 go on with the same run unasked.
    practice.ResetPractice();
    recordFreely();
    answer = true;
    practice.OnSentenceManual();
    EXPECT_EQ(asked, 1);
    practice.m_nPracticeIndex = 0;
    practice.PlayManualSentence();
    view.lesson.time = 1000;
    Tick(P::kTimerManualWait);
    TickOut(P::kTimerManualProgress);
    practice.OnSentenceAuto();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(theApp.m_strSpeechMode, "sentenceauto");
}

// The mark of a recording not yet exported lies beside it on disk: a
// practice made after the program was closed and started again (a new
// practice object) still keeps the recording and asks before replacing it,
// whether it was a free recording or follow-reading's last turn; an export
// takes the mark away for good.
TEST_F(SpeechPracticeTest, AnUnexportedRecordingIsStillMarkedAfterARestart)
{
    struct SCase {
        const char* how;
        std::function<void()> record;
    };
    const SCase cases[] = {
        {"录音, 停止", [&] {
             practice.OnRecordStart();
             now += 3000;
             practice.OnRecordStop();
         }},
        {"逐句跟读's last turn", [&] {
             practice.m_confirmReplaceRecording = [] { return true; };
             practice.OnFollowReading();
             for (int k = 0; k < 3; ++k) {
                 Tick(P::kTimerAutoClip);
                 Tick(P::kTimerAutoRecord);
                 TickOut(P::kTimerAutoProgress);
                 Tick(P::kTimerAutoNext);
             }
             ASSERT_EQ(theApp.m_strSpeechMode, "") << "the run is over";
         }},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.how);
        c.record();
        ASSERT_TRUE(practice.HasUnexportedRecording());
        const std::string mine = ReadBytes(folder.path() + "record.wav");
        {
            CSpeechPractice restarted{view, recorder};
            EXPECT_TRUE(restarted.HasUnexportedRecording()) << "the mark outlives the program";
            int asked = 0;
            restarted.m_confirmReplaceRecording = [&] {
                ++asked;
                return false;
            };
            restarted.OnRecordStart();
            EXPECT_EQ(asked, 1);
            EXPECT_EQ(ReadBytes(folder.path() + "record.wav"), mine);
            ASSERT_TRUE(restarted.ExportRecording(Path("mine.wav")));
            EXPECT_FALSE(restarted.HasUnexportedRecording());
        }
        CSpeechPractice again{view, recorder};
        EXPECT_FALSE(again.HasUnexportedRecording()) << "exported: nothing to keep";
        EXPECT_FALSE(practice.HasUnexportedRecording());
    }
    // The mark alone, its recording gone, keeps nothing.
    practice.OnRecordStart();
    practice.OnRecordStop();
    ASSERT_TRUE(DeleteFile(theApp.m_strRecordWavPath));
    CSpeechPractice restarted{view, recorder};
    EXPECT_FALSE(restarted.HasUnexportedRecording());
}

// In the performance the current sentence, which the status bar's counter
// names, is the line lit, at every sentence.
TEST_F(SpeechPracticeTest, ThePerformancesCurrentSentenceIsTheLineLit)
{
    PerformSentenceOne();
    ASSERT_TRUE(Running(P::kTimerPerformance));
    for (const int64_t time : {-1, 0, 700, 1500, 2000, 3000, 3500}) {
        SCOPED_TRACE(time);
        view.lesson.time = time;
        Tick(P::kTimerPerformance);
        ASSERT_FALSE(view.shown.empty());
        EXPECT_EQ(practice.m_nPracticeIndex, view.shown.back());
    }
}

// The learner speaks as the turn begins: in the performance each recording
// is heard from its sentence's first line, not from the margin its clip
// begins with, where the line before may still sound. Read off what plays:
// the track the second player opened, where it was started, against the
// lesson's time then. The line is lit, and the lesson's voice goes quiet or
// comes back, at the same moment.
TEST_F(SpeechPracticeTest, ThePerformancePlaysEachRecordingFromItsSentencesFirstLine)
{
    // Margins of 500 ms; the first clip would begin before the media.
    struct SSentence {
        SPracticeSentence clip;
        int firstLine;   // where its first line begins
    };
    const SSentence sentences[] = {{{" One.", " 一", 0, 1300, 300}, 300},
                                   {{" Two.", " 二", 1500, 2900, 500}, 2000},
                                   {{" Three.", " 三", 3200, 4500, 500}, 3700}};
    std::vector<SPracticeSentence> clips;
    for (const SSentence& sentence : sentences)
        clips.push_back(sentence.clip);
    practice.SetSentences(clips);
    recorder.wavMs = 600;
    practice.OnRolePlay();
    practice.ToggleSelected(0);
    practice.ToggleSelected(2);
    practice.OnRolePlayStart();
    for (int turn = 0; turn < 2; ++turn) {
        Tick(P::kTimerRoleNext);
        Tick(P::kTimerRoleRecord);
        TickOut(P::kTimerRoleProgress);
    }
    StartPerformance();
    ASSERT_TRUE(Running(P::kTimerPerformance));
    view.lesson.volume = 80;
    view.lesson.time = 100;
    Tick(P::kTimerPerformance);
    ASSERT_TRUE(view.voice.playing);
    const int64_t lessonAtVoiceStart = view.lesson.time;
    const int voiceFrom = view.voice.playedFrom;
    int16_t number = 1;
    for (int k : {0, 2}) {
        SCOPED_TRACE(k);
        const double inTrack = FirstFrameOf(view.voice.opened, number++);
        ASSERT_GE(inTrack, 0) << "the recording is in the track played";
        const double heardAt = static_cast<double>(lessonAtVoiceStart) + inTrack - voiceFrom;
        EXPECT_NEAR(heardAt, sentences[k].firstLine, 1.0);
    }

    struct SStep {
        int64_t time;
        int lit;            // the current sentence, the line last shown
        int lessonVolume;
    };
    const SStep steps[] = {
        {299, 0, 80},    // sentence 1's margin: the lesson's own sound
        {300, 0, 0},     // its first line: the learner's voice
        {1500, 0, 0},    // sentence 2's clip begins, the learner still speaks
        {1999, 0, 0},
        {2000, 1, 80},   // sentence 2 is the lesson's
        {3200, 1, 80},   // sentence 3's margin: the end of sentence 2
        {3700, 2, 0},
    };
    for (const SStep& step : steps) {
        SCOPED_TRACE(step.time);
        view.lesson.time = step.time;
        view.voice.time = step.time;
        Tick(P::kTimerPerformance);
        EXPECT_EQ(practice.m_nPracticeIndex, step.lit);
        EXPECT_EQ(view.shown.back(), step.lit);
        EXPECT_EQ(view.lesson.volume, step.lessonVolume);
    }
}

// The voice track's engine starts late, or drifts: once both sound, the
// track is put where the lesson is, so each recording plays from its
// sentence's start within the bound; a track close enough is left alone.
TEST_F(SpeechPracticeTest, ThePerformancesVoiceKeepsWithTheLesson)
{
    PerformSentenceOne();
    ASSERT_TRUE(Running(P::kTimerPerformance));
    view.lesson.soundsAtOnce = false;
    view.voice.soundsAtOnce = false;
    view.lesson.time = 0;   // the engine reads the clip's start, no sound yet
    Tick(P::kTimerPerformance);
    EXPECT_FALSE(view.voice.playing) << "the voice waits for the lesson's sound";
    view.lesson.time = 40;
    Tick(P::kTimerPerformance);
    ASSERT_TRUE(view.voice.playing);
    ASSERT_EQ(view.voice.playedFrom, 40);
    struct SStep {
        int64_t lesson;
        int64_t voice;      // where the voice's engine is before the tick
        int64_t movedTo;    // where the voice is put (-1: left alone)
    };
    const SStep steps[] = {
        {100, 40, -1},       // not sounding yet
        {300, 60, -1},       // sounding, late, but just started: given time
        {500, 140, -1},
        {700, 340, 700},     // 360 ms late: put where the lesson is
        {800, 790, -1},      // close enough
        {1200, 1200, -1},
        {1300, 1340, -1},    // within the bound
        {2000, 2300, 2000},  // ahead: put back
        {2500, 2530, -1},
    };
    for (const SStep& step : steps) {
        SCOPED_TRACE(step.lesson);
        view.lesson.time = step.lesson;
        view.voice.time = step.voice;
        const int before = view.voice.playedFrom;
        Tick(P::kTimerPerformance);
        EXPECT_EQ(view.voice.playedFrom, step.movedTo < 0 ? before : step.movedTo);
    }
}

// A clip is timed from its sound's start: an engine slow to start (a busy
// machine) leaves the clip whole before the learner's turn, in the automatic
// mode, the role play and the manual mode; an engine that never sounds holds
// the run only so long.
TEST_F(SpeechPracticeTest, AClipIsTimedFromItsSoundsStart)
{
    struct SMode {
        const char* name;
        std::function<void()> start;   // up to the clip's request
        int wait;                      // the timer that waits for the clip
    };
    const SMode modes[] = {
        {"逐句跟读", [&] { practice.OnFollowReading(); Tick(P::kTimerAutoClip); }, P::kTimerAutoRecord},
        {"角色扮演",
         [&] {
             practice.OnRolePlay();
             practice.ToggleSelected(0);
             practice.OnRolePlayStart();
             Tick(P::kTimerRoleNext);
         },
         P::kTimerRoleRecord},
        {"手动",
         [&] {
             practice.OnSentenceManual();
             practice.m_nPracticeIndex = 0;
             practice.PlayManualSentence();
         },
         P::kTimerManualWait},
    };
    for (const SMode& mode : modes) {
        SCOPED_TRACE(mode.name);
        practice.ResetPractice();
        practice.m_confirmReplaceRecording = [] { return true; };
        view.lesson.soundsAtOnce = false;
        const size_t turns = recorder.started.size();
        mode.start();
        ASSERT_EQ(view.lesson.playedFrom, 0);
        // 3 s of an engine that reports the clip's start and plays nothing.
        for (int waited = 0; waited < 3000; waited += 50) {
            ASSERT_TRUE(Running(mode.wait));
            Tick(mode.wait, 50);
        }
        EXPECT_EQ(recorder.started.size(), turns) << "no turn before the clip was heard";
        // The sound starts now; the clip (1000 ms) plays whole from there.
        const int64_t soundAt = now;
        while (Running(mode.wait) && recorder.started.size() == turns) {
            now += Period(mode.wait);
            view.lesson.time = now - soundAt;
            practice.OnTimer(mode.wait);
        }
        ASSERT_EQ(recorder.started.size(), turns + 1);
        EXPECT_GE(now - soundAt, 1000) << "the clip was heard whole";
        EXPECT_LE(now - soundAt, 1000 + 100);
        view.lesson.soundsAtOnce = true;
    }
    // An engine that never sounds: the turn follows after a while all the
    // same, the run never stalls.
    practice.ResetPractice();
    view.lesson.soundsAtOnce = false;
    practice.OnFollowReading();
    Tick(P::kTimerAutoClip);
    const size_t turns = recorder.started.size();
    const int64_t from = now;
    while (Running(P::kTimerAutoRecord) && now - from < 20000)
        Tick(P::kTimerAutoRecord);
    EXPECT_EQ(recorder.started.size(), turns + 1);
    EXPECT_LE(now - from, P::kClipStartWaitMs + 1000 + 100);
}

// The practice's clips come from the media its sentences were built from,
// also after another lesson's media became the program's current one.
TEST_F(SpeechPracticeTest, ClipsComeFromTheMediaThePracticeWasBuiltFrom)
{
    const CString built = theApp.m_strMediaPath;
    theApp.m_strMediaPath = Path("another.mp4");
    practice.OnFollowReading();
    Tick(P::kTimerAutoClip);
    EXPECT_EQ(view.lesson.opened, built);
    practice.ResetPractice();
    practice.OnDubAll();
    EXPECT_EQ(view.lesson.opened, built);
    practice.OnDubAllFinish();
    EXPECT_EQ(view.lesson.opened, built);
}

// The dubbing's voice plays back at the picture it was spoken over: the
// video time at which the recording began is the video time at which its
// playback begins, wherever the first sentence starts.
TEST_F(SpeechPracticeTest, DubbingPlaysTheVoiceAtThePictureItWasSpokenOver)
{
    for (int first : {500, 3000, 6000}) {
        SCOPED_TRACE(first);
        practice.SetSentences({{" One.", " 一", first, first + 1000}, {" Two.", " 二", first + 1500, first + 2500}});
        practice.OnDubAll();
        ASSERT_TRUE(recorder.recording);
        // Where the video stood when the microphone began.
        const int64_t recordedFrom = view.lesson.time;
        Tick(P::kTimerDubPrepare);
        view.lesson.time = first + 2500;
        Tick(P::kTimerDubFollow);
        practice.OnDubAllFinish();
        ASSERT_EQ(view.voice.opened, theApp.m_strTmpRecordWavPath);
        ASSERT_TRUE(view.voice.playing);
        // The voice starts with the video: its offset is where each began.
        const int64_t offset = recordedFrom - view.lesson.time;
        EXPECT_EQ(offset, 0) << "voice ahead of the picture by " << offset << " ms";
        practice.ResetPractice();
    }
}
