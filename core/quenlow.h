// The application object: the one record of the state that more than one
// window needs, and the services every component shares (code pages, files
// and processes, the user-data store). Its one instance is `theApp`.
//
// It is a plain object with static storage, so every number starts at zero as
// the windows expect. It holds no window and includes no toolkit header: the
// windows it names are created and destroyed by the frame (`frame/
// appwindows.h`), and the toolkit's application class (`CQuenlowWinApp`) runs
// start-up and shut-down.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/cstring.h"
#include "platform/sqlitedb.h"
#include "platform/wintypes.h"
#include "core/messagekind.h"
#include "core/sentencemodel.h"
#include "core/writerefusal.h"

class CShowMsgDlg;
class CPureWMPDialog;
class CMiniHtmlDlg;

// Which kind of work the ribbon's active category shows in the central view
// (CQuenlowApp::m_nRibbonCategory). 主页 and 播放列表 both show the lesson.
enum ERibbonMode {
    kRibbonModeNone = 0,      // before the first category is shown
    kRibbonModeLesson = 1,    // 主页, 播放列表: the lesson text
    kRibbonModeWordBook = 2,  // 词汇管理
    kRibbonModeSpeech = 3,    // 口语练习
    kRibbonModeSettings = 4,  // 配置: the help and update page
};

// What the video shows as subtitles (CQuenlowApp::m_nSubtitleMode). The
// lesson's three subtitle files have modes of their own; any other value is
// the position in m_arrSubtitleTracks of the video's own track the learner
// chose, so kSubtitleModeOff and kSubtitleModeNoLessonFile share their
// values with the first two listed tracks.
enum ESubtitleMode : int {
    kSubtitleModeOff = 0,            // 关闭字幕
    kSubtitleModeNoLessonFile = 1,   // a medium playing without its lesson
    kSubtitleModeBoth = 25,          // the bilingual lesson file
    kSubtitleModeEnglish = 26,       // the English lesson file
    kSubtitleModeChinese = 27,       // the Chinese lesson file
};

// Cells of a user-data row: the key and five contents. LoadTable fills a
// table's array with its rows one after another, this many cells each.
constexpr int kUserDataRowCells = 6;

class CQuenlowApp {
public:
    CQuenlowApp();
    ~CQuenlowApp();
    CQuenlowApp(const CQuenlowApp&) = delete;
    CQuenlowApp& operator=(const CQuenlowApp&) = delete;

    // ---- Show-message slot (quenlow_message.cpp) ----
    // Notices wait in the order given until the main frame's timers take
    // them, one after another, each shown for its time. They are given on the
    // user-interface thread (another thread may, too); each moves whole
    // under one lock. A text of one character or less is no notice, and one
    // already waiting (same kind and text) is not added again.
    // A notice with a topic (ENoticeTopic) takes the place of one of the same
    // topic still waiting, and the frame shows it at once when the caption
    // bar shows one of its topic. Without a topic argument a notice takes
    // the topic of the innermost CNoticeTopicScope of its thread, if any.
    void ShowMessage(const CString& text, const CString& kind, int milliseconds,
                     ENoticeTopic topic = kNoticeIndependent);
    // A disk cause ("磁盘已满", "文件夹只读") keeping a file of the
    // program's from being written, told once per file system in a run: the
    // notice `text` is shown the first time and dropped after that. A cause
    // that is no disk cause is always told.
    void TellDiskCause(const CString& filePath, const CString& cause, const CString& text, int seconds = 10);
    // Marks the cause as told by a notice of the learner's own change that
    // failed (which is always shown), so nothing after it repeats the cause.
    void NoteDiskCauseTold(const CString& filePath, const CString& cause);
    // Whether the cause was told for the file system of `filePath`.
    bool DiskCauseTold(const CString& filePath, const CString& cause) const;
    // Appends a looked-up word (as handed over) to the look-up history when
    // it is not there yet; the position moves to it then.
    void AddToLookupHistory(const CString& word);
    void SetMessage(int kind, const CString& text, int seconds, ENoticeTopic topic = kNoticeIndependent);
    // Takes the oldest waiting notice out, in one step; false when none waits.
    bool TakeMessage(int& kind, CString& text, int& seconds, ENoticeTopic* topic = nullptr);
    // Takes the waiting notice of this topic out; false when none waits (or
    // the topic is kNoticeIndependent).
    bool TakeMessageAbout(ENoticeTopic topic, int& kind, CString& text, int& seconds);
    // Called (on the writer's thread, outside the lock) after a notice with
    // a topic was added, so that the frame can show it without waiting for
    // its next tick. Empty: nobody listens.
    void SetNoticeListener(std::function<void()> listener);

    // ---- Code pages (quenlow_codepage.cpp) ----
    CString ConvertCodePage(const CString& text, UINT fromCodePage, UINT toCodePage) const;
    CString Utf8ToAnsi(const CString& text) const;
    CString AnsiToUtf8(const CString& text) const;
    CString FilePathToUtf8(const char* path) const;
    CString ApplyReplacements(const CString& text) const;
    bool IsUtf8Text(const unsigned char* bytes, int length) const;

    // ---- Files, media, addresses and processes (quenlow_services.cpp) ----
    CString FindMediaForScript(const CString& scriptPath);
    void CollectDataFiles(const CString& folder);
    // The kind of a media file by its extension: video (a name without
    // extension too), audio, or anything else.
    static constexpr int kMediaVideo = 1;
    static constexpr int kMediaAudio = 2;
    static constexpr int kMediaOther = 3;
    static bool IsPlayableMediaKind(int kind) { return kind == kMediaVideo || kind == kMediaAudio; }
    int GetMediaKind(const CString& path) const;
    BOOL IsProcessRunning(const CString& exeName) const;
    void KillProcesses(const CString& exeName) const;
    CString GetPanFileId(const CString& address) const;
    BOOL IsMediaUrl(const CString& address) const;
    int RandomIndex(int n) const;
    int64_t GetFileLength(const CString& path);

    // ---- User-data store (quenlow_userdata.cpp) ----
    BOOL RecordExists(const CString& dbPath, const CString& table, const CString& key);
    BOOL PutRecord(const CString& table, const CString& key, const CString& content1, const CString& content2,
                   const CString& content3, const CString& content4, const CString& content5);
    // Puts the file in the play history. When the put fails the learner is
    // told in the caption bar, once until a put works again.
    BOOL AddPlayHistory(const CString& name, const CString& path);
    // The same put for a worker thread: the store's commits wait for the
    // disk, a tenth of a second and more on a busy one, which opening a
    // lesson must not hold the window for. It runs on a connection of its
    // own and reads nothing else of the application object; it returns
    // SQLITE_OK or the failure, which NotePlayHistoryPut tells on the
    // interface thread as AddPlayHistory does.
    struct SPlayHistoryPut {
        CString dbPath;
        CString table;
        CString name;
        CString path;
    };
    static int PutPlayHistory(const SPlayHistoryPut& put);
    void NotePlayHistoryPut(int result);
    // The first check of the store file in a session (see
    // core/quenlow_userdata.cpp) reads the whole file, which takes a tenth of
    // a second and more for a long history: CheckUserDataStore runs it on a
    // connection of its own, on a worker, and reads nothing of the
    // application object. BeginUserDataStoreCheck, on the interface thread,
    // says it is under way (the store's own opens meanwhile do not check
    // again); TakeUserDataStoreCheck, back there, records the outcome and
    // tells the learner of a damaged store that was replaced.
    struct SUserDataStoreCheck {
        CString path;
        bool checked = false;   // sound (or replaced) and switched to write-ahead logging
        CString keptAs;         // where a damaged store was moved aside; empty when none was
    };
    static SUserDataStoreCheck CheckUserDataStore(const CString& path);
    void BeginUserDataStoreCheck() { m_bUserDataStoreCheckUnderWay = true; }
    void TakeUserDataStoreCheck(const SUserDataStoreCheck& check);
    CString GetRecordText(const CString& key);
    // Deletes the rows of a key; FALSE when the store cannot be opened or
    // the statement fails (UserDataFailureCause says why).
    BOOL DeleteRecord(const CString& table, const CString& key);
    // Deletes the rows of a key and returns how many went; -1 when the store
    // cannot be opened or the statement fails.
    int DeleteRecordCount(const CString& table, const CString& key);
    // Fills the array of the table with its records (all, or the key's). A
    // table not made yet gives no rows; FALSE when the store cannot be read.
    BOOL LoadTable(const CString& table, const CString& key);
    // LoadTable that tells the learner in the caption bar when the store
    // cannot be read, so an empty list never passes for the learner's.
    BOOL LoadTableOrTell(const CString& table, const CString& key);
    // Why the last operation on the store failed, in the learner's words
    // ("磁盘已满", "文件夹只读", "数据文件被占用", "用户数据文件无法写入").
    CString UserDataFailureCause() const;
    // Tells the failure of a change the learner asked for (`what`, then the
    // cause); a disk cause counts as told for the rest of the run.
    CString TellUserDataChangeFailed(const CString& what);
    // Runs a whole-table query on the open store connection; null on failure.
    std::unique_ptr<SQueryResult> QueryTable(const CString& sql);
    static const char* GetTableCell(const SQueryResult* result, int row, int column);

    // ---- Sentence model (sentencemodel.cpp) ----
    // Empties the model before a load: every timing and correction zeroed,
    // both text lists emptied, no sentences, no current sentence.
    void ClearSentenceModel();
    // Makes room for sentence index `index` (the table grows with the lesson).
    void EnsureSentenceCapacity(int count);
    // Puts the model a loader built in `loaded` (on another thread) in place
    // of this one in one step; `loaded` keeps this one's old model.
    void TakeSentenceModel(CQuenlowApp& loaded);
    // The sentences that can be read with their timings: the sentence count,
    // never more than the timing table holds nor less than 0.
    int TimedSentenceCount() const;
    // The sentence playing at player time t (ms), or -1 in a gap.
    int FindSentenceAt(int64_t t) const;
    // The sentence that began last at or before t (the one heard last in a
    // gap), or -1 before the first one.
    int FindSentenceBegunBy(int64_t t) const;
    // The first time after t at which FindSentenceAt gives another answer (a
    // sentence starts, or one ends), or -1 when none follows.
    int64_t NextSentenceChange(int64_t t) const;

    // ---- Colours ----
    COLORREF m_clrBackground = 0;
    COLORREF m_clrText = 0;
    COLORREF m_clrMsgErrorBack = 0;
    COLORREF m_clrMsgText = 0;
    COLORREF m_clrMsgInfoBack = 0;
    COLORREF m_clrMsgWarningBack = 0;

    // ---- Program folder and data paths ----
    CString m_strAppDir;
    CString m_strBaseDictPath;
    CString m_strDictWordHtmlPath;
    CString m_strWordRootHtmlPath;
    CString m_strWordRootDbPath;
    CString m_strExerciseDbPath;
    CString m_strTalkInfoDbPath;
    CString m_strPlaylistDir;
    CString m_strDictPanePagePath;
    CString m_strUiDataPath;
    CString m_strRecordWavPath;
    CString m_strReplayWavPath;
    CString m_strTmpRecordWavPath;
    CString m_strCompleteWavPath;
    CString m_strDownloaderPath;
    CString m_strWordBookPath;
    CString m_strTextExportDir;
    CString m_strLrcExportDir;
    CString m_strProductIdFilePath;
    CString m_strAssBothBasePath;
    CString m_strAssEngBasePath;
    CString m_strAssChnBasePath;
    CString m_strPanHomeUrl;
    CString m_strTalkInfoHtmlPath;
    CString m_strFileInfoDir;
    CString m_strTmpJpgPath;
    CString m_strSubtitleDir;
    CString m_strUserDataDbPath;
    CString m_strCacheDir;
    CString m_strSha1TmpPath;
    CString m_strSha1TmpPath2;
    CString m_strBlankAssPath;
    CString m_strBlankScriptPath;
    CString m_strSubtitleStorePath;
    CString m_strTmpScriptPath;
    CString m_strHelpPagePath;
    CString m_strInboxCommandPath;
    CString m_strOutboxCommandPath;
    CString m_strOutboxMarkerPath;
    CString m_strInboxMarkerPath;
    CString m_strDownloaderDataDir;
    CString m_strUpdateDataPath;

    // ---- Table names of the user-data store ----
    CString m_strLocalPlaylistTable;
    CString m_strPlayHistoryTable;
    CString m_strPanAddressTable;

    // ---- Stored settings (the window settings file, in line order) ----
    CString m_strFontName;
    // m_nFontSize, m_clrText and m_clrBackground are lines 2 to 4.
    CString m_strWordLookupMode;
    CString m_strSkipBlank;
    CString m_strShowChinese;
    CString m_strTextLayout;
    // m_nVolume is line 9.
    CString m_strAutoPlayExample;
    CString m_strAssLineOrder;
    CString m_strSubtitleColor;
    CString m_strSubtitleFontSize;
    CString m_strClickReadMode;
    // The lesson text's effects (switches: "true" or empty), lines 20 to 22.
    CString m_strTextBold;
    CString m_strTextItalic;
    CString m_strTextUnderline;
    // The lesson text's margin on either side in pixels (增加 and 减少),
    // line 23.
    int m_nTextMargin = 0;

    // ---- Product and update data ----
    CString m_strContentKind;
    CString m_strEdition;
    CString m_strProductId;
    CString m_strUpdateDataSize;
    CString m_strUpdateServerHost;

    // ---- Playback state ----
    CString m_strPlayState;
    CString m_strPlaybackStarted;
    CString m_strPlayingNetFile;
    CString m_strMainWindowState;

    // ---- Current media, lesson and word ----
    CString m_strMediaPath;
    // "true" once a talk was asked to play from the podcast host.
    CString m_strCatalogueTalkPlaying;
    CString m_strMediaName;
    CString m_strScriptPath;
    CString m_strSidecarScriptPath;
    CString m_strCurrentWord;
    CString m_strAssBothPath;
    CString m_strAssEngPath;
    CString m_strAssChnPath;
    CString m_strSubtitleUrl;
    CString m_strPlayFilePath;
    CString m_strMediaSha1;
    CString m_strSubtitleFetched;
    CString m_strMediaKind;

    // ---- Status texts ----
    CString m_strTimeOffsetText;
    // The media file the subtitle offset was set for: a loop or reload of
    // that file keeps the offset, another file starts at 0.
    CString m_strTimeOffsetMedia;
    CString m_strTimeText;
    CString m_strLengthText;
    CString m_strPlayStateText;
    CString m_strDownloadStatusText;

    // ---- Download-and-play ----
    CString m_strDlAndPlayCommand;
    // The network address typed for download-and-play, its short id and the
    // state of that task (0 when a new one starts).
    CString m_strDownloadUrl;
    // "help" once the help page has been shown.
    CString m_strHelpViewMode;
    CString m_strDownloadTaskId;
    int m_nDlAndPlayState = 0;

    // ---- Mailboxes ----
    CString m_strPendingCommand;
    // "OnOpenNetmedia:" from the player's menu: a mailbox of its own, so the
    // learner's request and the download watch's request to play never
    // replace one another.
    CString m_strAddressBarCommand;
    CString m_strSubtitleCommand;
    CString m_strWordPaneCommand;
    CString m_strPanCommand;

    // ---- Downloader figures ----
    CString m_strDownloadTotalSize;
    CString m_strDownloadPercent;
    CString m_strDownloadSpeed;

    // ---- Switches and modes of the windows and views ----
    CString m_strDocumentLoaded;
    CString m_strBilingual;
    CString m_strPointRead;
    CString m_strRepeatOn;
    CString m_strCaptionPosition;
    CString m_strDoubleLangShown;
    CString m_strActiveView;
    CString m_strCaptionDlgCreated;
    CString m_strTextViewMode;
    CString m_strWordListKind;
    CString m_strAutoChangeWord;
    CString m_strMarkWordList;
    CString m_strExerciseSubmitted;
    CString m_strTalkCategory;
    CString m_strTalkSortField;
    CString m_strCaptionLanguage;
    CString m_strPlaylistFilter;
    CString m_strPlaylistCaption;
    CString m_strExerciseMerged;
    CString m_strAutoLookup;
    CString m_strWordFound;
    CString m_strMouseGetWord;
    CString m_strRecordState;
    CString m_strSpeechPrepared;
    CString m_strSpeechMode;
    CString m_strMicrophoneReady;
    CString m_strSubtitleLoaded;
    CString m_strHelpPagePrepared;
    CString m_strHelpViewContent;
    CString m_strExerciseDlgCreated;
    CString m_strHistoryDlgCreated;
    CString m_strPopularOnly;
    CString m_strStartupDone;
    CString m_strCaptionCentered;
    CString m_strMsgDlgCreated;
    CString m_strPlaylistLanguage;
    CString m_strShowTalkInfo;
    CString m_strPlaylistSearch;
    CString m_strSilentWordSave;

    // ---- Text-position correction per sentence (grows with the lesson) ----
    std::vector<int> m_arrTextCorrection;

    // ---- Lists ----
    CStringArray m_arrChineseText;
    CStringArray m_arrForeignText;
    CStringArray m_arrLookupHistory;
    CStringArray m_arrReplacePairs;
    CStringArray m_arrPlayList;
    CStringArray m_arrPlayHistoryRows;
    CStringArray m_arrAudioTracks;
    CStringArray m_arrUnitWords;
    CStringArray m_arrSubtitleTracks;

    // ---- Scalars ----
    int m_nFontSize = 0;
    int m_nVolume = 0;
    int64_t m_nMediaLength = 0;
    int m_nResumeTime = 0;
    int m_nPlayIndex = 0;
    int m_nAudioTrack = 0;
    int m_nRibbonCategory = kRibbonModeNone;  // an ERibbonMode
    int m_nSeekRequest = 0;
    int m_nPlayProgress = 0;
    int m_nSubtitleMode = kSubtitleModeOff;   // an ESubtitleMode or a track position
    int m_nPlayOrder = 0;
    int m_nAssFileCounter = 0;
    int m_bPlayerBarShown = 0;
    int m_bVideoFullScreen = 0;
    int m_bWindowFullScreen = 0;
    int m_bNetFileReady = 0;
    int m_nTopMostState = 0;
    int64_t m_nPointA = 0;
    int64_t m_nPointB = 0;
    int64_t m_nPointC = 0;
    int64_t m_nPointD = 0;
    int m_bScriptLoaded = 0;
    int m_nCaptionCountdown = 0;

    // ---- Show-message slot: read and write through the methods above ----
    struct SNotice {
        int kind;
        CString text;
        int seconds;
        ENoticeTopic topic;
    };
    std::deque<SNotice> m_waitingNotices;
    std::function<void()> m_noticeListener;
    std::mutex m_messageLock;

    int m_nDownloadMediaKind = 0;
    int m_nDownloadPercentValue = 0;
    int m_bRestartPending = 0;
    int64_t m_nNetFileSize = 0;
    int m_nVisibleLines = 0;
    int m_nSentenceCount = 0;
    int m_nCurrentSentence = 0;
    int m_nLineHeight = 0;
    int m_nTimeOffset = 0;
    int m_nLastEndTime = 0;
    int m_nScreenWidth = 0;
    int m_nScreenHeight = 0;
    double m_dScaleX = 0.0;
    int m_nStudyMode = 0;
    int m_nTestLevel = 0;
    double m_dFollowPause = 0.0;
    int m_bSeekOnPlay = 0;
    int m_nDoubleLangLastLine = 0;
    int m_nRepeatCount = 0;
    int m_nRepeatStart = 0;
    int m_nRepeatEnd = 0;
    int m_nBlankThreshold = 0;
    int m_nLookupHistoryPos = 0;
    int m_nWordInterval = 0;
    int m_nWordIndex = 0;
    int m_nProgressTotal = 0;
    int m_nRepeatMargin = 0;
    int m_nFontChangeCount = 0;
    int m_nFontCountQuenlowView = 0;
    int m_nFontCountWordView = 0;
    int m_nFontCountExercise = 0;
    int m_nFontCountSpeechView = 0;

    // ---- Lesson-text font ----
    BYTE m_nFontCharset = 0;

    // ---- The sentence table (grows with the lesson) ----
    std::vector<SSentenceTiming> m_arrSentenceTiming;

    // ---- Windows (created by the main frame; windows cannot live in static storage) ----
    CRect m_rcPlaylistPane;
    int m_bStreamDlgVisible = 0;
    CShowMsgDlg* m_pShowMsgDlg = nullptr;
    CPureWMPDialog* m_pStreamDlg = nullptr;
    CMiniHtmlDlg* m_dlgMiniHtml = nullptr;

    // ---- Lists, second group ----
    CStringArray m_arrPanAddressRows;
    CStringArray m_arrLocalPlaylistRows;
    CStringArray m_arrSubtitleFetchList;
    CStringArray m_arrDataFiles;

    // ---- State of the user-data store ----
    int m_nDbResult = 0;
    CSqliteDb m_userDb;
    CString m_strDbError;
    // The operating system's error number behind the last failure.
    int m_nDbSystemError = 0;
    // The store file checked (and switched to write-ahead logging) this session.
    CString m_strCheckedUserDataDbPath;
    bool m_bUserDataStoreCheckUnderWay = false;
    bool m_bPlayHistoryFailureShown = false;
    // Whether the learner was told this session that the store is only read.
    bool m_bUserDataOnlyReadShown = false;
    // The disk causes told this run (interface thread only).
    CDiskCausesTold m_diskCausesTold;

    // ---- Application look ----
    UINT m_nAppLook = 0;
};

extern CQuenlowApp theApp;
