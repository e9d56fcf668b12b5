// Speech practice: sentences, recording, the free recording, reset, the
// timers' dispatch and the ribbon's rules. The modes' chains are in
// speechpractice_modes.cpp.
#include "lesson/core/speechpractice.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>

#include "lesson/core/speechrecording.h"
#include "platform/file.h"
#include "core/activeview.h"
#include "core/playbackclock.h"
#include "core/commandids.h"
#include "core/writerefusal.h"
#include "core/quenlow.h"

namespace {

// Whether two paths name one existing file (also through links or "..").
bool SameFile(const CString& a, const CString& b)
{
    // The error code keeps equivalent from throwing: a path that does not exist yet, such as a new
    // export target, yields false, so it counts as another file.
    std::error_code error;
    return std::filesystem::equivalent(std::filesystem::u8path(ToFsPath(a)), std::filesystem::u8path(ToFsPath(b)),
                                       error) &&
           !error;
}

// "导出失败！" with what kept the file from being written.
CString ExportFailureMessage(const CString& target, int systemError)
{
    // A target with no slash (-1) or only a leading one (0) counts as having its folder. Otherwise
    // the part before the last slash is checked: "/a/b/x.wav" gives slash 4 and checks "/a/b".
    // This lets the message tell a missing folder from a file that cannot be written.
    const int slash = target.ReverseFind('/');
    const bool folderThere = slash <= 0 || IsFolder(target.Left(slash));
    return "导出失败！" + WhyFileCannotBeWritten(target, systemError, folderThere ? "文件无法写入" : "文件夹不存在");
}

} // namespace

// m_now starts as the steady clock in ms; tests replace it with their own.
CSpeechPractice::CSpeechPractice(ISpeechPracticeView& view, IPracticeRecorder& recorder)
    : m_now(CPlaybackClock::SteadyMilliseconds), m_view(view), m_recorder(recorder)
{
}

// Destruction completes a recording still running, so its file is finished before the object goes.
CSpeechPractice::~CSpeechPractice() { CompleteRecordingAtClose(); }

void CSpeechPractice::CompleteRecordingAtClose()
{
    // Stop is called only while recording. The mark is set only when that stop succeeded, the last
    // start really began, and it wrote into the record file; role-play files named by sentence
    // number get no mark.
    if (m_bRecording && m_recorder.Stop() && m_bRecordingMade && m_strRecordingPath == theApp.m_strRecordWavPath)
        MarkUnexported(true);
    m_bRecording = 0;
}

CString CSpeechPractice::UnexportedMarkPath()
{
    const CString& record = theApp.m_strRecordWavPath;
    // A dot counts as the extension only after the last slash: "/x/record.wav" gives
    // "/x/record.unexported", while "/x.y/record" keeps its whole name and gives
    // "/x.y/record.unexported".
    const int dot = record.ReverseFind('.');
    const CString stem = dot > record.ReverseFind('/') ? record.Left(dot) : record;
    return stem + ".unexported";
}

bool CSpeechPractice::HasUnexportedRecording() const
{
    // A mark whose record file is gone counts for nothing.
    return FileExists(UnexportedMarkPath()) && FileExists(theApp.m_strRecordWavPath);
}

void CSpeechPractice::MarkUnexported(bool unexported)
{
    const CString mark = UnexportedMarkPath();
    if (unexported) {
        // Without the mark the recording would be cleared at the next
        // lesson's practice: the learner is told it may be lost.
        if (!FileExists(mark) && !WriteFileAtomically(mark, ""))
            theApp.ShowMessage(kRecordingNotSavedMessage, "error", 5000);
    } else if (FileExists(mark)) {
        DeleteFile(mark);
    }
}

void CSpeechPractice::SetSentences(const std::vector<SPracticeSentence>& sentences)
{
    // All the per-sentence arrays are emptied and refilled in one loop, so index k names the same
    // sentence in each of them.
    m_arrPracticeEnglish.RemoveAll();
    m_arrPracticeChinese.RemoveAll();
    m_nSentenceStart.clear();
    m_nSentenceEnd.clear();
    m_nSpeechStart.clear();
    for (const SPracticeSentence& sentence : sentences) {
        m_arrPracticeEnglish.Add(sentence.english);
        m_arrPracticeChinese.Add(sentence.chinese);
        m_nSentenceStart.push_back(sentence.start);
        m_nSentenceEnd.push_back(sentence.end);
        // The sum is taken in 64 bits so start plus lead cannot overflow an int; MediaTime then
        // clamps it into 0..INT32_MAX.
        m_nSpeechStart.push_back(MediaTime(static_cast<int64_t>(sentence.start) + sentence.lead));
    }
    m_nPracticeCount = static_cast<int>(sentences.size());
    m_nSelected.assign(sentences.size(), 0);
    m_nSelectedCount = 0;
    m_nPracticeIndex = 0;
    // The media is fixed here, so the clips keep coming from this lesson's media even after
    // another is opened.
    m_strPracticeMedia = theApp.m_strMediaPath;
}

bool CSpeechPractice::IsRunning() const
{
    if (m_bRecording)
        return true;
    // These are the same fourteen timers ResetPractice kills; kTimerVoiceVolume, which only sets
    // the second player's volume, does not count as a run.
    for (int id : {kTimerAutoClip, kTimerAutoRecord, kTimerAutoProgress, kTimerAutoNext, kTimerManualWait,
                   kTimerManualProgress, kTimerManualDone, kTimerRoleNext, kTimerRoleRecord, kTimerRoleProgress,
                   kTimerPerformance, kTimerDubPrepare, kTimerDubFollow, kTimerDubPlayback}) {
        if (m_view.IsTimerRunning(id))
            return true;
    }
    return false;
}

bool CSpeechPractice::MayReplaceRecording()
{
    // Without an unexported recording nobody is asked. With no callback set the answer is yes.
    // Agreeing removes the mark at once, even if the start that follows fails.
    if (!HasUnexportedRecording())
        return true;
    if (m_confirmReplaceRecording && !m_confirmReplaceRecording())
        return false;
    MarkUnexported(false);
    return true;
}

// ---- Recording ----

void CSpeechPractice::StartRecording(const CString& path, int messageMs)
{
    if (path.IsEmpty())
        return;
    // Cleared before the start, so a failed start leaves no claim of a recording, and a later stop
    // will not mark an older record file as unexported.
    m_bRecordingMade = false;
    m_strRecordingPath = path;
    const ERecordingStart result = m_recorder.Start(path);
    m_bPaused = 0;
    if (result != ERecordingStart::Started) {
        // The recorder has let go of any recording before: none runs now.
        m_bRecording = 0;
        theApp.ShowMessage(RecordingStartMessage(result), "error", messageMs);
        return;
    }
    m_bRecording = 1;
    m_bRecordingMade = true;
    // Only recordings into the record file change its kind; a role play's numbered files leave the
    // kind as it was.
    if (path == theApp.m_strRecordWavPath)
        m_strRecordFileKind = RecordFileKindNow();
}

CString CSpeechPractice::RecordFileKindNow() const
{
    const CString& mode = theApp.m_strSpeechMode;
    if (mode == "sentenceauto" || mode == "sentencemanu") {
        CString kind;
        // The learner sees sentences counted from 1: index 1 gives "第2句的跟读录音".
        kind.Format("第%d句的跟读录音", m_nPracticeIndex + 1);
        return kind;
    }
    if (mode == "sentenceall")
        return "全文配音录音";
    // The free recording starts before its mode is set.
    return "自由录音";
}

bool CSpeechPractice::CanUseRecording() const
{
    return FileExists(theApp.m_strRecordWavPath) && !IsRunning();
}

CString CSpeechPractice::RecordingSubject() const
{
    const int64_t size = GetFileSize(theApp.m_strRecordWavPath);
    // A negative size means there is no file: the empty subject tells the caller there is nothing
    // to name.
    if (size < 0)
        return CString();
    if (IsRunning())
        return kRecordingBusySubject;
    // The length is the data after a 44-byte header divided by rate × bytes per sample × channels.
    // With B bytes a second, a file of 44 + 3B bytes reads "（3.0 秒）". A file shorter than its
    // header reads 0.0.
    constexpr int64_t kHeaderBytes = 44;
    constexpr double kBytesPerSecond = kRecordingRate * (kRecordingBits / 8) * kRecordingChannels;
    CString subject;
    subject.Format("%s（%.1f 秒）", m_strRecordFileKind.IsEmpty() ? "上次的录音" : m_strRecordFileKind.GetString(),
                   static_cast<double>(std::max<int64_t>(size - kHeaderBytes, 0)) / kBytesPerSecond);
    return subject;
}


void CSpeechPractice::StopRecording()
{
    const bool wasRecording = m_bRecording != 0;
    // The recorder's own answer decides, even when nothing was flagged as recording. A failed stop
    // is told and sets no mark; a good one marks only a recording this run started into the record
    // file.
    if (!m_recorder.Stop())
        theApp.ShowMessage(kRecordingNotSavedMessage, "error", 5000);
    else if (wasRecording && m_bRecordingMade && m_strRecordingPath == theApp.m_strRecordWavPath)
        MarkUnexported(true);
    m_bRecording = 0;
    m_bPaused = 0;
}

// ---- Free recording ----

void CSpeechPractice::OnRecordStart()
{
    if (theApp.m_strRecordState == "record") {
        theApp.ShowMessage("正在录音中！", "warning", 3000);
        return;
    }
    // m_bPaused 0 means a fresh start, which may ask about an unexported recording and end a
    // practice mode. A paused recording instead resumes into the same file with neither step.
    if (m_bPaused == 0) {
        if (!MayReplaceRecording())
            return;
        // A practice mode that has run (or runs between turns) ends here: its
        // timers would otherwise play over the free recording.
        if (!theApp.m_strSpeechMode.IsEmpty() && theApp.m_strSpeechMode != "DIY")
            ResetPractice();
        // ResetPractice has emptied the mode and record state, so they are set only below, after a
        // successful start.
        StartRecording(theApp.m_strRecordWavPath, 5000);
        // A start that failed leaves the buttons idle: no recording to pause
        // or stop.
        if (!m_bRecording)
            return;
    } else {
        m_recorder.Resume();
    }
    // With mode "DIY", GetCommandState enables Stop and disables Reset while a microphone is
    // ready.
    theApp.m_strRecordState = "record";
    theApp.m_strSpeechMode = "DIY";
    m_bPaused = 0;
    m_bRecording = 1;
}

void CSpeechPractice::OnRecordPause()
{
    if (theApp.m_strRecordState == "pause") {
        theApp.ShowMessage("暂停中！", "warning", 5000);
        return;
    }
    // With no recording running, the state is left alone, so Pause does not show a pause that
    // never happened.
    if (!m_bRecording)
        return;
    theApp.m_strRecordState = "pause";
    m_recorder.Pause();
    m_bPaused = 1;
}

void CSpeechPractice::OnRecordStop()
{
    // Both keywords are emptied before the stop, so the buttons go idle even when the stop fails
    // and is told.
    m_bPaused = 0;
    theApp.m_strRecordState.Empty();
    theApp.m_strSpeechMode.Empty();
    StopRecording();
}

void CSpeechPractice::OnRecordReplay()
{
    if (IsRunning()) {
        theApp.ShowMessage(kRecordingBusyMessage, "warning", 5000);
        return;
    }
    const CString& record = theApp.m_strRecordWavPath;
    const CString& replay = theApp.m_strReplayWavPath;
    // An older replay copy is deleted first, even when there is no record file to copy: nothing
    // stale is left to play.
    if (FileExists(replay))
        DeleteFile(replay);
    if (!FileExists(record))
        return;
    if (!CopyFile(record, replay)) {
        theApp.ShowMessage(kRecordingNotSavedMessage, "error", 5000);
        return;
    }
    // Without a second player the copy is made but not played.
    if (IPracticePlayer* voice = m_view.VoicePlayer()) {
        voice->Open(replay);
        voice->Play();
        voice->SetVolume(100);
    }
}

bool CSpeechPractice::ExportRecording(const CString& target)
{
    // A run writes the record file turn by turn: a copy now could be a turn
    // cut off, or not the take the learner meant.
    if (IsRunning()) {
        theApp.ShowMessage(kRecordingBusyMessage, "warning", 5000);
        return false;
    }
    // A copy onto the recording itself would have nothing to do; the file
    // is where the learner wants it.
    const bool itself = SameFile(theApp.m_strRecordWavPath, target);
    // Whatever was typed, a file already there is the learner's too.
    if (!itself && FileExists(target) && m_confirmReplaceExport && !m_confirmReplaceExport(target))
        return false;
    if (!itself && !CopyFile(theApp.m_strRecordWavPath, target)) {
        // errno is read right after the failed copy, before the message's own calls run.
        theApp.ShowMessage(ExportFailureMessage(target, errno), "error", 5000);
        return false;
    }
    // A copy, or a target that is the record file itself, counts as exported: the mark goes, so a
    // later practice may replace the recording without asking.
    MarkUnexported(false);
    theApp.ShowMessage("保存完了！", "msg", 5000);
    return true;
}

// ---- Reset ----

void CSpeechPractice::ResetPractice()
{
    // The recording is stopped first, so its file is completed and, if it is the record file,
    // marked unexported.
    if (m_bRecording)
        StopRecording();
    // A performance being started starts afresh next time.
    m_ePerformanceStart = EPerformanceStart::None;
    // A free recording ends here too; its buttons must not stay as if it ran.
    theApp.m_strRecordState.Empty();
    for (int id : {kTimerAutoClip, kTimerAutoRecord, kTimerAutoProgress, kTimerAutoNext, kTimerManualWait,
                   kTimerManualProgress, kTimerManualDone, kTimerRoleNext, kTimerRoleRecord, kTimerRoleProgress,
                   kTimerPerformance, kTimerDubPrepare, kTimerDubFollow, kTimerDubPlayback})
        m_view.KillTimer(id);
    // The lesson player is stopped and then opened on the blank file. The second Stop keeps that
    // file still.
    if (IPracticePlayer* lesson = m_view.LessonPlayer()) {
        lesson->Stop();
        // The modes mute the lesson; the learner's volume comes back.
        lesson->SetVolume(theApp.m_nVolume);
        lesson->Open(theApp.m_strCompleteWavPath);
        lesson->Stop();
    }
    m_view.ShowPlayerPane(false);
    ReleaseVoicePlayer();
    m_view.SetProgress(0);
    // Cleared again for the case where StopRecording was not reached.
    m_bRecording = 0;
    theApp.m_strSpeechMode.Empty();
    // Only chosen lines have their mark taken off in the view; the others are left untouched.
    for (int k = 0; k < m_nPracticeCount; ++k) {
        if (m_nSelected[static_cast<size_t>(k)]) {
            m_nSelected[static_cast<size_t>(k)] = 0;
            m_view.ShowChosen(k, false);
        }
    }
    m_view.ClearPracticeMarks();
}

void CSpeechPractice::ReleaseVoicePlayer()
{
    if (IPracticePlayer* voice = m_view.VoicePlayer()) {
        voice->Stop();
        voice->Open(theApp.m_strCompleteWavPath);
        voice->Stop();
    }
}

// ---- Timers ----

void CSpeechPractice::OnTimer(int id)
{
    // The chains belong to the view: once another view is central they end.
    if (theApp.m_strActiveView != kActiveSpeechView) {
        m_view.KillTimer(id);
        ResetPractice();
        return;
    }
    switch (id) {
    case kTimerAutoClip: OnAutoClip(); break;
    case kTimerAutoRecord: OnAutoRecord(); break;
    case kTimerAutoProgress:
        // True means the recording ended on this tick. Its replay then starts kTimerAutoNext,
        // which carries on to the next sentence; the manual mode below gets kTimerManualDone,
        // which only cleans up.
        if (RecordingProgressTick(id))
            ReplayRecording(kTimerAutoNext);
        break;
    case kTimerAutoNext: OnAutoNext(); break;
    case kTimerManualWait: OnManualWait(); break;
    case kTimerManualProgress:
        if (RecordingProgressTick(id))
            ReplayRecording(kTimerManualDone);
        break;
    case kTimerManualDone:
        m_view.KillTimer(id);
        ReleaseVoicePlayer();
        break;
    case kTimerRoleNext: OnRoleNext(); break;
    case kTimerRoleRecord: OnRoleRecord(); break;
    case kTimerRoleProgress:
        // The role play replays nothing: the index moves on, and kTimerRoleNext fires 100 ms later
        // for the next chosen sentence.
        if (RecordingProgressTick(id)) {
            ++m_nPracticeIndex;
            m_view.SetTimer(kTimerRoleNext, 100);
        }
        break;
    case kTimerPerformance: OnPerformance(); break;
    case kTimerVoiceVolume:
        // This timer fires once, since it is killed on its first tick.
        m_view.KillTimer(id);
        if (IPracticePlayer* voice = m_view.VoicePlayer())
            voice->SetVolume(100);
        break;
    case kTimerDubPrepare: OnDubPrepare(); break;
    case kTimerDubFollow: OnDubFollow(); break;
    case kTimerDubPlayback: OnDubPlayback(); break;
    // Unknown ids are killed, so a stray timer stops ticking.
    default: m_view.KillTimer(id); break;
    }
}

// ---- The ribbon's rules ----

const std::vector<int>& CSpeechPractice::Commands()
{
    // Built once, on the first call; every caller shares the same list.
    static const std::vector<int> commands = {
        kCmdRecord,    kCmdRecordPause, kCmdRecordStop, kCmdReplayRecording, kCmdExportRecording,
        kCmdSpeechReset, kCmdFollowRead, kCmdFollowReadAuto, kCmdFollowReadManual, kCmdRolePlay,
        kCmdRolePlayStart, kCmdDubbing, kCmdDubbingEnd,
    };
    return commands;
}

CSpeechPractice::SCommandState CSpeechPractice::GetCommandState(int commandId) const
{
    // The microphone counts as ready only when the keyword is exactly "true".
    const bool microphone = theApp.m_strMicrophoneReady == "true";
    const CString& mode = theApp.m_strSpeechMode;
    const CString& state = theApp.m_strRecordState;
    const bool following = mode == "sentenceauto" || mode == "sentencemanu";
    SCommandState result;
    result.handled = true;
    switch (commandId) {
    case kCmdRecord:
        // Example: in "sentenceselectfinish" with no recording, Record is enabled when a
        // microphone is ready; during a role-play turn m_bRecording is 1, so it is not. In "DIY"
        // it stays enabled, so a paused free recording can resume.
        result.checked = state == "record";
        // Free recording also follows a role play or a dubbing that has run
        // (and ends it), but never cuts into a turn being recorded.
        result.enabled = microphone && (mode == "DIY" || (!m_bRecording && (mode.IsEmpty() || mode == "sentenceselect" ||
                                                                            mode == "sentenceselectfinish" ||
                                                                            mode == "sentenceallfinish")));
        break;
    case kCmdRecordPause:
        result.checked = state == "pause";
        // Both "record" and "pause" enable Pause; pressing it while paused only shows a warning.
        result.enabled = microphone && !state.IsEmpty();
        break;
    case kCmdRecordStop:
        result.enabled = microphone && mode == "DIY" && !state.IsEmpty();
        break;
    case kCmdReplayRecording:
    case kCmdExportRecording:
        // The learner's recording stays theirs without a microphone too.
        result.enabled = CanUseRecording();
        break;
    case kCmdSpeechReset:
        // Reset is refused only during a free recording with a microphone ready; without one it
        // stays enabled even in "DIY".
        result.enabled = !(microphone && mode == "DIY");
        break;
    case kCmdFollowRead:
        result.enabled = microphone && !m_bRecording;
        result.checked = following;
        break;
    case kCmdFollowReadAuto:
        // Auto is enabled only while following reading; Manual keeps the default, always enabled.
        result.enabled = following;
        result.checked = mode == "sentenceauto";
        break;
    case kCmdFollowReadManual:
        result.checked = mode == "sentencemanu";
        break;
    case kCmdRolePlay:
        result.enabled = microphone && !m_bRecording;
        result.checked = mode == "sentenceselect";
        break;
    // Starting the role play keeps the defaults: always enabled, never checked.
    case kCmdRolePlayStart:
        break;
    case kCmdDubbing:
        // In "sentenceall" the button stays enabled even while recording, since the dubbing's own
        // mode is running.
        result.enabled = (microphone && !m_bRecording) || mode == "sentenceall";
        result.checked = mode == "sentenceall";
        break;
    case kCmdDubbingEnd:
        result.enabled = mode == "sentenceall";
        break;
    default:
        // False tells the caller that the command is not speech practice's; enabled and checked
        // are then only defaults.
        result.handled = false;
        break;
    }
    return result;
}
