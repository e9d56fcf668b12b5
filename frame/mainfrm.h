// The program's one main window: the ribbon, the status bar with the player
// controls, the caption bar for short messages, four dockable panes and the
// central view that follows the ribbon category.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <wx/frame.h>
#include <wx/treebase.h>

#include "catalogue/localviewtree.h"
#include "online/core/filesha1.h"
#include "platform/cstring.h"
#include "platform/wintypes.h"
#include "core/commandids.h"
#include "core/downloaderexchange.h"
#include "core/playerpresence.h"
#include "core/downloadprogress.h"
#include "core/messagekind.h"
#include "core/playbackwatch.h"
#include "core/playorder.h"
#include "core/talkdownloadwatch.h"
#include "frame/panemanager.h"
#include "frame/playhistorywriter.h"
#include "ui/frameworker.h"
#include "ui/mainframehost.h"
#include "ui/windowtimers.h"

class CDetailWordPane;
class CInputNetAdressDlg;
class CLocalViewTree;
class CMainRibbon;
class CMyCaptionBar;
class CPlayFromPanPane;
class CPlayListPane;
class CPlayerCommandEvent;
class CPlayerPane;
class CRibbonSlider;
class CRibbonStatusBar;
class CSearchDlg;
class CSpeechFormView;
class CUpdateDlg;
class CView;
class CVlcPlayer;
class CDockablePane;
class CQuenlowDoc;
class wxRibbonBarEvent;
class wxKeyEvent;
enum class EPlayerKeyword;

// Child ids of the central views.
enum ECentralViewId {
    kViewLesson = 501,
    kViewWordBook = 378,
    kViewSpeech = 417,
    kViewHelp = 424,
    kViewBilingual = 374,
    kViewDictionaryForm = 422,
    kViewWebPage = 503,
    // kViewEmptyHelp and kViewEmptyEscapeDuty: core/commandids.h.
};

class CMainFrame : public wxFrame, public IMainFrameHost {
public:
    // The frame's timers; OnTimer (mainfrm_timers.cpp) runs each one's step
    // and names every id in its switch, so no two timers can share an id.
    enum EMainFrameTimer {
        // Start-up, the second's work, messages, the media tree.
        kTimerDelayedStartup = 900,
        kTimerSecondWork = 1300,
        kTimerCaptionCountdown = 2400,
        kTimerTreeRefresh = 2500,
        kTimerMessageSlot = 5000,
        // Lesson opening and playback (mainfrm_transport.cpp).
        kTimerAssFiles = 200,           // subtitle files for the video
        kTimerTimeDisplay = 300,
        kTimerSubtitleSoon = 400,       // hands over to kTimerSubtitleToPlayer
        kTimerSubtitleToPlayer = 500,   // subtitle file and audio track to the player
        kTimerPlaybackBegun = 600,
        kTimerLessonOpen = 2300,
        kTimerLessonAfterPractice = 2350,   // a lesson asked for during a practice run
        // Frame commands, mailboxes and the update check (mainfrm_work.cpp,
        // mainfrm_framecommands.cpp).
        kTimerSearchBox = 700,
        kTimerUpdateCheck = 1800,
        kTimerUpdateDownloadWatch = 1900,   // until the downloader tells how the update went
        kTimerSubtitlePackageWait = 2600,
        kTimerBatchSubtitleStep = 3300,
        kTimerBatchSubtitleWait = 3400,
        kTimerShowPlayerPane = 3500,
        kTimerSubtitleOffset = 6000,
        // Timers the frame runs for core objects, under their ids: the
        // download watches of m_downloadProgress and the downloader's
        // replacement.
        kTimerDlAndPlayWatch = kDlTimerDlAndPlayWatch,
        kTimerBufferingWait = kDlTimerBufferingWait,
        kTimerRestartRearm = kDlTimerRestartRearm,
        kTimerReopenWait = kDlTimerReopenWait,
        kTimerDownloaderReplace = kDownloaderReplaceTimer,
    };

    // programFolder: where the data tree lives; empty means the folder of the
    // running program (tests pass a temporary one).
    explicit CMainFrame(const CString& programFolder = CString());
    ~CMainFrame() override;

    // Creates the window and runs the whole start-up of the frame; false when
    // a part of the window could not be made.
    bool Create(CQuenlowDoc* document);

    // ---- What the subsystems' windows ask of the frame (mainfrm_host.cpp) ----
    wxEvtHandler* CommandTarget() override;
    CVlcPlayer* MainPlayer() override;
    void Play() override;
    void Pause() override;
    void PauseForLookUp() override;
    void HidePlayerPane() override;
    void ShowSentenceCounter() override;
    void ShowPracticePlaying(int64_t fromMs) override;
    void OpenDroppedFiles(const std::vector<CString>& paths) override { OnDropFiles(paths); }
    bool IsDictionaryPaneVisible() override;
    void ShowDictionaryPane() override;
    void LookUpWordInPane(const CString& word) override;
    void ShowDictionaryPopup(const CString& address, int x, int y, int width, int height) override;
    using IMainFrameHost::ShowDictionaryPopup;
    void HideDictionaryPopup() override;
    void PrepareDictionaryPopup() override;
    bool IsInDictionaryPopup(int x, int y) override;
    void NavigateDictionaryPane(const CString& address) override;
    void NavigateDictionaryPaneAnew(const CString& address) override;
    CString GetComboText(int commandId) override;
    void SetComboText(int commandId, const CString& text) override;
    bool ComboHasFocus(int commandId) override;
    bool ComboListHas(int commandId, const CString& text) override;
    COLORREF GetColorButtonColor(int commandId) override;
    void ApplyPlaylistColors() override;

    // ---- Creation and layout ----
    int OnCreate();
    bool CreateStatusBar();
    bool CreateCaptionBar();
    bool CreateDockingPanes();
    void GetProgramFolder();
    bool InitPaths();   // false when a window the frame needs cannot be created
    void LoadUiSettings();
    // The font combos and colour buttons show the lesson text's settings.
    void ShowTextSettingsOnRibbon();
    void SaveUiSettings();
    void OnApplicationLook(UINT id);
    void ApplyLookColors(UINT id);
    void UpdateTitle();
    // The size the window takes out of maximised when it has none of its own:
    // four fifths of the work area, centred in it.
    static wxRect RestoredRect(const wxRect& workArea);
    // Below this the window is not usable (the compact player's size).
    static wxSize SmallestUsableSize();
    // The window manager maximised (true) or restored (false) the window.
    void OnMaximizedChanged(bool maximized);
    // Whether the window is maximised; tests stand in for a window manager.
    std::function<bool()> m_fnIsMaximized;

    // ---- Messages in the caption bar ----
    // Shows one message; during full-screen video the latest one is held.
    // A notice of the same topic given later replaces it at once.
    void ShowCaptionMessage(int kind, const CString& text, int seconds, ENoticeTopic topic = kNoticeIndependent);
    // The message held back by full-screen video, once the video has left it
    // (the message slot asks every second).
    void ShowHeldCaptionMessage();
    void ShowCaptionBar(bool show);
    bool IsCaptionBarShown() const;

    // ---- Central views ----
    void SwitchView(int id);
    // Shows a central view (an ECentralViewId) and records it in
    // theApp.m_strActiveView under the name the views' own code reads.
    void ShowCentralView(int kind);
    // The kind of central view theApp.m_strActiveView records (0: another).
    int ActiveViewKind() const;
    // Command kCmdBilingualListView: the bilingual list in place of the
    // lesson text and back; usable while either is the central view and a
    // lesson has been shown.
    void OnBilingualView();
    bool CanShowBilingualList() const;
    // Whether the bilingual list is the central view.
    bool IsBilingualListShown() const;
    // The bilingual list built from the lesson's sentences now.
    void RebuildBilingualList();
    // The lesson text's layout commands while the bilingual list is up.
    void OnLayoutOverList(wxCommandEvent& event);
    void OnChangeRibbonCategory();
    // The per-media flags of a media about to open: the exercises and speech
    // practice prepare themselves again, and the learner's recordings are
    // kept only while the same media opens again.
    void NoteMediaOpening(const CString& mediaPath);
    // Speech practice for the lesson loaded: the practice text is built; the
    // recordings in the temporary folder are deleted when they were made
    // with another media (or are left from an earlier run).
    void PrepareSpeechPractice(CSpeechFormView& speech);
    void ShowPausedLessonVideo();
    void ResumeLessonAfterOtherView();
    void OnStatusbarProgressPane();
    bool IsRealLessonLoaded() const;
    int LessonPlayerPaneWidth() const;
    int DictionaryPaneWidth();
    // Beside a lesson (a window made narrow, an audio lesson opened while the
    // player pane lies across the window) the player pane takes at most half
    // of the window.
    void KeepLessonTextInSight();
    // The side panes keep their shares of the window's width as it changes
    // (made smaller by the learner, restored, shown again after full-screen
    // video before the window manager maximises it), so the lesson text
    // keeps its share too; then KeepLessonTextInSight.
    void FollowWindowWidth();
    int m_nLaidOutWidth = 0;   // the window width the docks were last sized for; 0: none
    CView* GetActiveView() const { return m_pActiveView; }
    CView* FindView(int id) const;

    // The main lesson player (the player dialog's facade in the player pane).
    CVlcPlayer* GetMainPlayer() const;

    // ---- Lesson opening, transport and keyword commands ----
    // (mainfrm_transport.cpp, mainfrm_dispatch.cpp)
    // Timers of this group: kTimerAssFiles to kTimerLessonOpen and the
    // download watches of m_downloadProgress (EMainFrameTimer).
    void OnStop();
    // Empties the status bar's time and sentence counter and the progress
    // slider when the media playing goes for another one, so nothing of the
    // old lesson shows while the next opens or buffers.
    void ClearPlayPosition();
    // A media was asked for: until it opens with its lesson (read a second
    // later, or fetched), the window says it is opening and shows no text,
    // strip or mark of the lesson before.
    void ShowNextLessonOpening();
    void OnRestartDownloader();
    void PlayFromResumeTime();
    // The time display follows playback from now on.
    void RestartTimeDisplay();
    // The main player's time becomes the resume point; the media is reopened
    // and plays on from it.
    void OnReloadAndResume();
    // Opens a media file with the lesson beside it (the word book's play-talk).
    void PlayMediaWithScript(const CString& mediaPath) override;
    void WriteLessonSubtitleFiles(std::function<void()> then) override;
    bool RemoveLessonSubtitleFiles() override;
    // kTimerLessonOpen's load of m_strScriptPath into the lesson view.
    void LoadPendingLesson();
    // Chooses the lesson for a media file (".script", ".srt", ".ass", ".lrc"
    // beside it, else the blank lesson) and starts kTimerLessonOpen.
    void FindSubtitleFile(const CString& mediaPath);
    // No lesson beside the media: the store's package of its digest, else
    // the subtitle host's (downloaded by the update dialog). The host is
    // asked once a run for a media: the media plays at once with the blank
    // lesson, and the lesson is put in when its package arrives.
    void FetchOnlineSubtitle();
    // An online lesson arrived for the media playing: it replaces the blank
    // lesson without stopping playback, and takes its place beside a video.
    void AdoptArrivedLesson();
    // Why the media being opened has no lesson: told once the media plays,
    // never for a media the engine refuses (its own cause is told then).
    void TellNoLesson(const CString& text, int seconds);
    void ShowHeldNoLessonNotice();
    void ReplaySentence();
    void OnUseOnlineDict();
    void OnUseLocalDict();
    // Program text to UTF-8 for the media engine.
    CString ToUtf8(const CString& text) const;
    // "MM:SS" of a time; minutes are not wrapped into hours.
    static CString FormatPlayTime(int64_t ms);
    // Status element kStatusPlayStateElement and m_strPlayStateText.
    void SetPlayStateText(const CString& text);
    // Whether the engine has got the media it plays going: a local file
    // counts once the engine knows its length and, for a video, has drawn a
    // first picture or moved its clock. Until then (a large damaged file can
    // be scanned for many seconds) the window says it is opening.
    bool MediaHasStarted(CVlcPlayer& player);
    // "播放中", or "正在打开..." while the media has not started.
    CString PlayingStateText();
    // The opening state, the position at the start; true while it lasts.
    bool ShowMediaOpening(CVlcPlayer& player);
    // Sets theApp.m_strPlayState; "OnPlay" wakes the lesson view's following.
    void SetPlayState(const char* state);
    // Queues a command for the downloader program (started when needed).
    bool SendDownloaderCommand(const CString& command);

    // The keyword dispatcher and the operations only it uses.
    void OnPlayerCommand(CPlayerCommandEvent& event);
    void DispatchCommand(const CString& keyword);
    // One keyword of a kind each; the steps that return a bool return false
    // when the keyword drops the rest of the command.
    void ShowUpdateCheckReply(EPlayerKeyword keyword);
    bool PerformTransportKeyword(EPlayerKeyword keyword);
    bool PerformPlayListKeyword(EPlayerKeyword keyword);
    bool PerformDownloadKeyword(EPlayerKeyword keyword);
    void PerformMainWindowKeyword(EPlayerKeyword keyword);
    void PlayPrevious();
    void PlayNext();
    // One step through the play list by the play order, then the entry
    // there plays; a missing entry plays nothing and stops what played.
    void MoveInPlayList(EPlayStep step);
    // "HalvikSoftPlayerPlayLocalFile:"; false ends the dispatch.
    bool PlayLocalFile();
    // A practice run has the main player: the lesson asked for waits (the
    // learner is told) and opens once the run is over or the learner leaves
    // the practice. True when it waits.
    bool LessonWaitsForPractice();
    bool PracticeIsRunning();
    static constexpr const char* kLessonWaitsForPracticeMessage =
        "口语练习进行中，新的课程将在这次练习结束后打开。";
    void OnLessonAfterPracticeTick();
    void SetMiniStyle(bool compact);
    // Binds the keyword event and the transport commands (called by OnCreate).
    void BindTransportCommands();
    // One tick of a timer of this group; false for another id.
    bool OnTransportTimer(int id);
    void OnLessonOpenTick();
    void OnPlaybackBegunTick();
    void OnAssFilesTick();
    // How often kTimerAssFiles looks again while the lesson is still read.
    static constexpr int kAssFilesLessonWait = 200;
    void OnSubtitleToPlayerTick();
    void OnTimeDisplayTick();
    // The status bar's play state and time of what the practice plays on the
    // main player (speech practice shows its clips there).
    // The practice's sentence, the slider and the transport buttons follow it.
    void ShowPracticePlayback(CVlcPlayer& player);
    // Speech practice drives the main player: the transport commands wait.
    bool PracticeHoldsPlayer() const override;
    // Point-read plays the sentence clicked and pauses at its end; play,
    // pause and stop wait while it is on (the ribbon, the status bar, Space
    // and the player's own buttons alike), or playback would run on from
    // the sentence the text keeps lit.
    static bool PointReadHoldsTransport();
    static constexpr int kPracticeStatusInterval = 250;
    // The lesson's own state and time (m_strPlayStateText, m_strTimeText)
    // back in the status bar once the practice no longer shows its clips.
    void ShowLessonPlayback();
    // The lesson's place on the slider and its sentence in the counter.
    void ShowLessonPosition();
    // Sets a status bar element's text, redrawing it only when it changed.
    void ShowStatusText(int element, const CString& text);
    // Starts the watch of a playback the window now shows as playing.
    void WatchPlaybackStart();
    // The time display's look at the engine (m_playbackWatch): a start that
    // never gets going or an engine error opens the media again once, then
    // ends in ReportUnplayable. True when the tick has nothing more to show.
    bool CheckPlayback(CVlcPlayer& player);
    // The engine cannot play the media: the player stops, its picture goes,
    // and the caption bar names the file.
    void ReportUnplayable();
    // kTimerLessonOpen's last step: the requested media opened, played and recorded.
    void OpenPendingMedia();
    // The lesson view shows no lesson: its text and its sentences go.
    void ClearLessonText();
    // A lesson was opened and its playback has not begun yet (kTimerLessonOpen or
    // kTimerPlaybackBegun still waits); play requests are refused meanwhile.
    bool PlaybackStartPending() const;

    CString m_strRequestedFile;
    // The media the recordings in the temporary folder were made with;
    // empty when unknown or another media was opened since.
    CString m_strRecordingsMedia;
    // Gives the playing mark to `item` and its own image back to the item
    // that had it, and scrolls to it: only one item shows the mark.
    CView* m_pLessonView = nullptr;
    int m_nLessonOpenAttempts = 0;
    int m_nPlaybackWaitTicks = 0;     // kTimerPlaybackBegun ticks since the media was opened
    int64_t m_nStoredSeekTime = 0;    // where PlayFromResumeTime seeks when m_bSeekOnPlay is set
    // The practice asked the main player to play and the engine has reported
    // nothing since but that it is opening the media.
    bool m_bPracticePlayStarting = false;
    // A lesson waits for the practice run (LessonWaitsForPractice).
    bool m_bLessonWaitsForPractice = false;
    // The lesson played when the learner left 主页: it plays on on return.
    bool m_bLessonPlayingWhenLeft = false;
    // The time the practice's clip plays from, until the engine reports it.
    int64_t m_nPracticePlayFrom = -1;
    // The length of the media the practice plays, as the engine last gave
    // it: once a clip has played the media out the engine reports none.
    int64_t m_nPracticeMediaLength = -1;
    CDownloaderExchange m_downloaderExchange;
    // Held while the window is open: the downloader ends the window's
    // download-and-play once it closes, and itself once no window is open.
    CPlayerPresence m_playerPresence;
    CDownloadProgress m_downloadProgress;
    CPlaybackWatch m_playbackWatch;
    CTalkDownloadWatch m_talkDownloads;

    // ---- Timers' work, mailboxes, frame commands, update check, keys, drops ----
    // (mainfrm_work.cpp, mainfrm_framecommands.cpp)
    // Ticks a batch entry's package wait lasts before the batch goes on.
    static constexpr int kSubtitleWaitLimit = 60;

    // Binds the frame commands, the playback keys and the file drop target.
    void BindWork();
    void BindFrameCommands();
    // The steps of the timers (mainfrm_work.cpp).
    void OnDelayedStartupTick();
    void OnSecondWorkTick();
    void OnSearchBoxTick();
    void OnUpdateCheckTick();
    void OnUpdateDownloadWatchTick();
    void OnSubtitlePackageWaitTick();
    void OnBatchSubtitleStepTick();
    void OnBatchSubtitleWaitTick();
    bool IsSubtitleBatchRunning() const override { return m_bSubtitleBatchRunning; }
    // Ends the batch before its next video and says how far it came.
    void StopSubtitleBatch() override;
    void OnSubtitleOffsetTick();
    // The next waiting notice (a held one first) once the bar's notice has
    // had its time.
    void ShowMessageSlot();
    // A talk download's progress in the download pane; the talk list again
    // when a talk arrived and the list shows downloaded or missing talks.
    void ShowTalkDownloads(const STalkDownloadNews& news);
    // kTimerDelayedStartup resolves the update server on m_worker; the address comes back here.
    void OnUpdateHostResolved(const CString& address);

    // Mailboxes and the local media tree.
    void PollPendingCommand();
    // Saves or deletes the word a pop-up or pane button asked for and the
    // tick has not reached yet; the close does it too, so no word is lost.
    void PerformWordBookCommand();
    void PlayDownloadingNetFile();
    // A file of the cache folder that will never play leaves the play list
    // and 当前播放列表.
    void ForgetCachedMedia(const CString& path);
    // Opens the download-and-play file again at the resume time and starts
    // the check that it plays (m_downloadProgress asks for it).
    void ReopenNetFile();
    void ShowNetAddressBar();
    void ShowLookupHistoryEntry(int direction);
    void RefreshLocalMediaTree();
    // From a refresh until its play history is read (it goes into the tree
    // in slices after that: CLocalViewTree::IsFilling).
    bool IsReadingPlayHistory() const { return m_bReadingPlayHistory; }
    // Puts the play history read on the worker into the tree (nothing: read
    // it as the application object does).
    void ShowPlayHistory(std::optional<std::vector<CLocalViewTree::SNamedItem>>& entries);
    void FetchListSubtitle(const CString& mediaPath);
    // Waits for the update dialog's job `jobId`, the online look-up of the
    // current media; the job's own time limits bound the wait.
    void StartSubtitlePackageWait(int jobId);
    static bool IsDirectory(const CString& path);

    // The manual update check: runs on m_worker, its outcome comes back to
    // OnUpdateCheckDone on the user-interface thread.
    void StartManualUpdateCheck();
    void OnUpdateCheckDone(int result, int messageKind, const CString& message, int messageSeconds);
    // The caption shown while the check waits for the server.
    static constexpr const char* kUpdateCheckRunningText = "正在检查软件更新，请稍候......";
    // The check starts once its notice is on the screen. It waits for the
    // server as the automatic check does (kUpdateAnswerWaitMs), so the two
    // never disagree over a slow server.
    static constexpr int kUpdateCheckDelayMs = 100;
    bool IsUpdateCheckRunning() const { return m_bUpdateCheckRunning; }
    // The downloader fetches the update: the frame waits for its end.
    bool IsUpdateDownloading() const { return IsTimerRunning(kTimerUpdateDownloadWatch); }
    // "软件更新正在下载，请等待下载完成。" with how far it is when known.
    CString UpdateUnderWayText() const;
    static constexpr const char* kUpdateUnderWayText = "软件更新正在下载，请等待下载完成。";
    // The download field shows the update's progress, or again the idle
    // figures once it ended.
    void ShowUpdateProgress(const CString& text);

    // Playback keys (wxEVT_CHAR_HOOK): Space, the arrows and Esc act on the
    // player, unless the focus is in a box being typed into, and then go on
    // to the focused window unless it keeps them (KeepsPlayerKeysFrom).
    void OnPlaybackKey(wxKeyEvent& event);
    // The compact player style's window takes the keyboard focus, on a
    // window of its own that is shown.
    void TakeKeysInCompactStyle();
    // The panes and the lesson text of the compact player style, or of the
    // normal window again.
    void ArrangeCompactStyle(bool compact);
    // The video's height above the lesson text in the compact style.
    int CompactVideoHeight() const;
    static constexpr int kCompactVideoLeast = 40;
    // Whether the focused window takes typed text (an editable text box or
    // combo box), so the keys are its own.
    static bool IsTypingTarget(wxWindow* focus);
    // Whether the player's keys must not reach the focused window: a button
    // (Space would press it or open its menu) or a lesson text (the caret
    // would move away from the highlighted sentence).
    static bool KeepsPlayerKeysFrom(wxWindow* focus);
    // Files dropped on the window (program text paths, in drop order).
    void OnDropFiles(const std::vector<CString>& paths);

    // Frame commands (mainfrm_framecommands.cpp).
    void OnPlaylist();
    void ShowPlayListPane();
    void OnOpendict();
    void OnPlayFromPan();
    void OnOpenPlaylistFolder();
    void OnToggleRibbonPanels();
    void OnSubtitleOffsetStep(int step);
    // The number typed into the offset box, on Enter or when the box loses
    // the focus; anything else puts the offset in force back with a message.
    void OnSubtitleOffsetTyped();
    // Puts the offset in force for the current media, shows it in the box
    // and rewrites the video's subtitle files a second later.
    void SetSubtitleOffset(int offset);
    void OnSearchCommand();
    // The pane's title (its window text).
    void SetPaneCaption(CDockablePane* pane, const CString& text);
    void RefillTalkList(const CString& category, const CString& sortField, bool showPane);
    void OnProgressSlider();
    void OnVolumePane();
    void ApplyVolumeToPlayers();
    void OnVolumeSlider();
    void ShowDownloader();
    void LookUpClipboardText() override;
    // The online dictionary page of a word (its UTF-8 bytes percent-encoded).
    static CString MakeOnlineDictionaryUrl(const CString& word);

    int m_nSubtitleFetchIndex = 0;
    CString m_strFetchDigest;
    int m_nBatchJobId = 0;          // the update dialog's job of the batch entry
    int m_nBatchFetched = 0;        // packages the batch has fetched
    bool m_bSubtitleBatchRunning = false;
    CString m_strSubtitleWaitMedia;
    int m_nLessonJobId = 0;         // the update dialog's job of the media's own look-up
    // The media digests asked of the subtitle host this run, with the job
    // that asked.
    std::map<std::string, int> m_onlineLookups;
    // The play order plays the next media (or the same again) at a media's
    // end: a look-up that failed is not asked again for a loop.
    bool m_bPlayingOnByOrder = false;
    // Playback of the media being opened has begun; until then a notice of
    // its missing lesson waits here.
    bool m_bOpenedMediaBegun = false;
    CString m_strHeldNoLessonNotice;
    int m_nHeldNoLessonSeconds = 0;
    int m_nBatchWaitTicks = 0;
    CString m_strClipText;
    CString m_strLastClipText;
    // Player access of the playback keys; tests replace them.
    std::function<int()> m_fnKeyPlayerState;
    std::function<bool()> m_fnKeyPlayerFullscreen;
    std::function<void(int64_t deltaMs)> m_fnKeySkip;
    bool m_bUpdateHostPending = false;
    bool m_bUpdateCheckRunning = false;
    // Seconds the update download's watch has seen no downloader; after
    // kUpdateWatchIdleLimit the download counts as failed.
    int m_nUpdateWatchIdleTicks = 0;
    CString m_strUpdateProgressText;   // the running update download, for the download field
    static constexpr int kUpdateWatchIdleLimit = 5;
    // Whether the machine has a network, asked before the manual update
    // check; empty: IsNetworkConnected. Tests replace it.
    std::function<bool()> m_fnNetworkConnected;
    // The frame's background work (name resolution, the update check); it is
    // stopped and joined when the frame closes or goes.
    CFrameWorker m_worker {this};
    bool m_bWorkBound = false;
    // Local file work too long for the interface thread, one job after
    // another: building and writing the lesson's subtitle files (megabytes
    // for a large lesson), reading the play history and writing its records.
    // Stopped with m_worker.
    CFrameWorker m_fileWorker {this};
    CPlayHistoryWriter m_historyWriter {m_fileWorker};
    // Stops m_worker and m_fileWorker, then writes the history records left.
    void StopWorkers();
    // Counts play-list refreshes, so that a history read for one replaced is dropped.
    unsigned m_nHistoryReadGeneration = 0;
    bool m_bReadingPlayHistory = false;
    // The playlist folders could not be read: told after the history.
    bool m_bFoldersUnread = false;

    // ---- Transport commands the category change uses ----
    void OnPlay();
    void OnPause();

    // ---- Panes ----
    void ShowPane(CDockablePane* pane, bool show);
    bool IsPaneVisible(CDockablePane* pane);
    void DockPane(CDockablePane* pane);
    void SetPaneSize(CDockablePane* pane, int size);
    void SetDetailWordPaneSize(int size);
    void SetPlayListPaneSize(int size);
    void SetPlayerPaneSize(int size);
    void SetPlayFromPanPaneSize(int size);

    CPaneManager& GetPaneManager() { return m_auiManager; }

    // ---- Timers: one handler keyed by id ----
    void OnTimer(int id);
    void SetTimer(int id, int milliseconds) { m_timers.SetTimer(id, milliseconds); }
    void KillTimer(int id) { m_timers.KillTimer(id); }
    bool IsTimerRunning(int id) const { return m_timers.IsRunning(id); }

    // ---- Closing ----
    // Stops the players and the worker, saves the layout and destroys the
    // application's parentless windows (DestroyAppWindows), so the program
    // ends with the frame.
    void OnClose(wxCloseEvent& event);
    // Takes the window off the screen at once, before the close work.
    void HideAtClose();
    // The parentless windows the frame made: the update and the address
    // windows, and the lesson view's caption window. Destroyed and nulled.
    void DestroyOwnTopLevelWindows();

    // ---- Owned windows and objects ----
    CUpdateDlg* m_dlgUpdate = nullptr;
    CFileSha1 m_fileSha1;
    CInputNetAdressDlg* m_dlgNetAddress = nullptr;
    CSearchDlg* m_dlgSearch = nullptr;

    CString m_strModulePath;
    CString m_strAppFolder;
    CString m_strPlaylistFolder;
    CString m_strNewDownloaderPath;
    CString m_strFirstStartPath;
    CString m_strSearchText;
    CString m_strPrevSearchText;
    CString m_strPanelsShown;
    CString m_strClipboardText;
    CString m_strPrevClipboardText;
    CString m_strMailboxText;

    CStringArray m_arrFoundFiles;
    CStringArray m_arrDownloaderQueue;
    CStringArray m_arrProgressLines;

    int m_nSearchPollCount = 0;
    int m_nProgressReadCountdown = 0;
    CRect m_rcPlayerPane;

    CMainRibbon* m_wndRibbonBar = nullptr;
    CMainRibbon* m_pRibbonBar = nullptr;
    CRibbonStatusBar* m_wndStatusBar = nullptr;
    CRibbonSlider* m_pProgressSlider = nullptr;
    CRibbonSlider* m_pVolumeSlider = nullptr;
    CMyCaptionBar* m_wndCaptionBar = nullptr;
    CPlayListPane* m_wndPlayListPane = nullptr;
    CDetailWordPane* m_wndDetailWordPane = nullptr;
    CPlayFromPanPane* m_wndPlayFromPanPane = nullptr;
    CPlayerPane* m_wndPlayerPane = nullptr;
    CView* m_pOldView = nullptr;
    CView* m_pNewView = nullptr;
    int m_nActiveCategory = 0;   // an ERibbonCategory

protected:
    // Commands go to the central view first, then to the frame.
    bool TryBefore(wxEvent& event) override;
    // A ribbon or status-bar command that nobody handles is shown disabled.
    bool TryAfter(wxEvent& event) override;

private:
    CView* CreateViewForId(int id);
    void BindCommands();
    void OnSize(wxSizeEvent& event);
    void OnRibbonPageChanged(wxRibbonBarEvent& event);
    void OnCommand(wxCommandEvent& event);
    // The player's full-screen bar came or went: cursor and control bar follow.
    void OnShowPlayerBar(wxCommandEvent& event);
    void OnUpdateApplicationLook(wxUpdateUIEvent& event);
    void HideOtherPanes(CDockablePane* keep);
    void StopPlayers();
    bool DictionaryPageHasFocus() const;
    // The steps of a ribbon category change before the view of the new
    // category is shown, in order: the category is noted (and returned), the
    // change is refused while the dictionary page has the focus (true), and
    // the view left behind stops what should not go on behind another view.
    int RecordActiveCategory();
    bool RefuseCategoryChangeInDictionaryPage();
    void ResetSpeechPracticeIfShown(int category);
    void StopExampleVideoOnLeavingWordBook(int category);
    void PauseLessonOnLeavingHome(int category);
    // The view of each category, shown after those steps.
    void ShowLessonCategory(int category);
    void ShowWordBookCategory();
    void HideExampleVideo();
    void ShowSpeechCategory();
    void ShowSettingsCategory();

    CString m_strProgramFolderOverride;
    CQuenlowDoc* m_pDocument = nullptr;
    CPaneManager m_auiManager;
    wxWindow* m_pDockHost = nullptr;
    wxWindow* m_pViewHost = nullptr;
    CView* m_pActiveView = nullptr;
    std::map<int, CView*> m_views;
    CWindowTimers m_timers;
    void FollowWindowState();
    bool m_bWasMaximized = false;
    bool m_bRestoredOnce = false;
    wxRect m_rcRestored;   // where the window goes out of maximised
    bool m_bRoutingToView = false;
    bool m_bHandlingCategory = false;
    struct SHeldCaption {
        int kind;
        CString text;
        int seconds;
        ENoticeTopic topic;
    };
    std::optional<SHeldCaption> m_heldCaption;
    ENoticeTopic m_nShownTopic = kNoticeIndependent;   // of the notice the caption bar shows
};

// The main window, or null before it exists.
CMainFrame* GetMainFrame();
