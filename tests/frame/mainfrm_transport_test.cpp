// The main frame's keyword dispatcher, transport commands and the opening of
// a lesson with its media, on a real frame with the real media engine (dummy
// outputs) in a temporary program folder.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include <dlfcn.h>
#include <malloc.h>
#include <unistd.h>


#include <wx/app.h>
#include <wx/dnd.h>
#include <wx/stc/stc.h>
#include <wx/uiaction.h>

#include "catalogue/localviewtree.h"
#include "catalogue/playlistpane.h"
#include "core/commandids.h"
#include "lesson/core/lessonloader.h"
#include "lesson/doublelangformview.h"
#include "lesson/quenlowview.h"
#include "platform/codepage.h"
#include "platform/file.h"
#include "platform/sqlitedb.h"
#include "ui/wxtext.h"
#include "playback/playerdlg.h"
#include "playback/playerpane.h"
#include "playback/purewmpdialog.h"
#include "playback/vlcplayer.h"
#include "core/downloaderexchange.h"
#include "frame/mainfrm.h"
#include "frame/mainribbon.h"
#include "frame/ribbonlayout.h"
#include "ui/mycaptionbar.h"
#include "core/quenlow.h"
#include "core/quenlowdoc.h"
#include "frame/ribbonstatusbar.h"
#include "ui/showmsgdlg.h"
#include "lesson/core/assfilewriter.h"
#include "tests/largelesson.h"
#include "tests/lessonmedia.h"
#include "tests/screencontrast.h"
#include "tests/testsupport.h"
#include "tests/framesupport.h"
#include "tests/heldtime.h"
#include "tests/windowhold.h"
#include "vocabulary/minihtmldlg.h"

// Last: X11's macros (None, Bool) would clash with the program's names.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <gdk/gdkx.h>

namespace {

using namespace std::chrono_literals;

using testsupport::MakeClip;
using testsupport::MakeLesson;
using testsupport::PumpUntil;

// Presses and releases the left button `clicks` times where the pointer is,
// through XTEST, without waiting for the toolkit to handle it, as a user's
// click arrives (the toolkit's simulator turns its loop inside the call).
void ClickThroughXTest(int clicks = 1)
{
    static void* xtst = dlopen("libXtst.so.6", RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(xtst, nullptr);
    const auto button = reinterpret_cast<decltype(&XTestFakeButtonEvent)>(dlsym(xtst, "XTestFakeButtonEvent"));
    ASSERT_NE(button, nullptr);
    Display* display = GDK_DISPLAY_XDISPLAY(gdk_display_get_default());
    for (int n = 0; n < clicks; ++n) {
        button(display, 1, True, 0);
        button(display, 1, False, 0);
    }
    XFlush(display);
}

// What a text control shows where each of `texts` begins, as the X server
// shows it: "+" on a background other than the text's own (the highlight),
// "-" on the text's own background, "?" for a text it does not hold.
std::string HighlightsShown(wxStyledTextCtrl& text, const std::vector<CString>& texts)
{
    const wxImage image = testsupport::GrabFromScreen(text);
    if (!image.IsOk())
        return "(not on screen)";
    const wxColour plain = text.StyleGetBackground(0);
    std::string shown;
    for (const CString& each : texts) {
        const int at = text.FindText(0, text.GetLength(), ToWx(each));
        if (at < 0) {
            shown += '?';
            continue;
        }
        const wxPoint from = text.PointFromPosition(at);
        const wxRect band(from.x + 2, from.y + 1, 40, text.TextHeight(text.LineFromPosition(at)) - 2);
        shown += testsupport::ReadBandColours(image, band).background == plain ? '-' : '+';
    }
    return shown;
}

// "+" for sentence `lit` of `count`, "-" for the others.
std::string OnlyLit(size_t count, int lit)
{
    std::string shown(count, '-');
    if (lit >= 0)
        shown[static_cast<size_t>(lit)] = '+';
    return shown;
}

class MainFrameTransportTest : public testsupport::PlayingFrameTest {
protected:
    CString StatusText(int id) { return frame->m_wndStatusBar->FindElement(id)->GetText(); }
    CQuenlowView* LessonView() { return dynamic_cast<CQuenlowView*>(frame->FindView(kViewLesson)); }
    CString TakeMessage()
    {
        int kind = 0, seconds = 0;
        CString text;
        theApp.TakeMessage(kind, text, seconds);
        return text;
    }

    // A clip opened in the main player as the lesson's media, so that play
    // has something the engine can play.
    void OpenClip()
    {
        const std::string mediaFs = program.path() + "clip.mp4";
        MakeClip(mediaFs);
        theApp.m_strMediaPath = FromFsPath(mediaFs);
        ASSERT_TRUE(Player().OpenFile(theApp.AnsiToUtf8(theApp.m_strMediaPath).GetString()));
    }

    // Plays `media` through the local play request, as the media tree does.
    void RequestPlay(const CString& media)
    {
        theApp.m_arrPlayList.RemoveAll();
        theApp.m_arrPlayList.Add(media);
        theApp.m_nPlayIndex = 0;
        frame->DispatchCommand("HalvikSoftPlayerPlayLocalFile:");
    }

};

TEST_F(MainFrameTransportTest, KeywordsWithVisibleEffects)
{
    OpenClip();
    ASSERT_FALSE(HasFatalFailure());
    struct Case {
        const char* name;
        std::function<void()> before;
        CString keyword;
        std::function<void()> check;
    };
    const auto none = [] {};
    const Case cases[] = {
        {"play", none, "HalvikSoftPlayerPlay:",
         [&] {
             EXPECT_EQ(theApp.m_strPlayState, "OnPlay");
             EXPECT_EQ(theApp.m_strPlaybackStarted, "true");
             // The engine opens the clip first; the time display shows it
             // playing once the engine has its length and a picture.
             EXPECT_TRUE(frame->IsTimerRunning(300));
             EXPECT_TRUE(PumpUntil(
                 [&] {
                     frame->OnTimer(300);
                     return StatusText(kStatusPlayStateElement) == "播放中";
                 },
                 10s));
             EXPECT_EQ(theApp.m_strPlayStateText, "播放中");
         }},
        {"pause", none, "HalvikSoftPlayerPause:",
         [&] {
             EXPECT_EQ(theApp.m_strPlayState, "OnPause");
             EXPECT_EQ(StatusText(kStatusPlayStateElement), "暂停");
         }},
        {"play then pause, in table order", none, "HalvikSoftPlayerPause:HalvikSoftPlayerPlay:",
         [&] { EXPECT_EQ(theApp.m_strPlayState, "OnPause"); }},
        {"stop", [&] { frame->OnPlay(); }, "HalvikSoftPlayerStop:",
         [&] {
             EXPECT_EQ(theApp.m_strPlayState, "OnStop");
             EXPECT_EQ(StatusText(kStatusPlayStateElement), "停止");
             EXPECT_EQ(StatusText(kStatusTimeElement), "00:00/00:00");
             EXPECT_FALSE(frame->IsTimerRunning(300));
         }},
        {"volume", [&] { theApp.m_nVolume = 33; }, "HalvikSoftPlayerSetVolume:",
         [&] { EXPECT_EQ(frame->m_pVolumeSlider->GetPos(), 33); }},
        {"progress while playing", [&] { frame->OnPlay(); theApp.m_nPlayProgress = 4200; },
         "HalvikSoftPlayerPlayProgress:", [&] { EXPECT_EQ(frame->m_pProgressSlider->GetPos(), 4200); }},
        {"progress while paused ends the command", [&] { frame->OnPause(); theApp.m_nPlayProgress = 4200; },
         "HalvikSoftPlayerPlayProgress:MainFrameMiniMize:",
         [&] {
             EXPECT_EQ(frame->m_pProgressSlider->GetPos(), 0);
             EXPECT_TRUE(frame->IsShown());
         }},
        {"compact style", none, "HalvikSoftPlayerSetMiniStytle:",
         [&] {
             EXPECT_FALSE(frame->m_wndRibbonBar->IsShown());
             EXPECT_FALSE(frame->m_wndStatusBar->IsShown());
         }},
        {"full style again", [&] { frame->DispatchCommand("HalvikSoftPlayerSetMiniStytle:"); },
         "HalvikSoftPlayerCancelMiniStytle:",
         [&] {
             EXPECT_TRUE(frame->m_wndRibbonBar->IsShown());
             EXPECT_TRUE(frame->m_wndStatusBar->IsShown());
             EXPECT_TRUE(frame->IsTimerRunning(3500));
         }},
        {"hide main window", none, "MainFrameMiniMize:", [&] { EXPECT_FALSE(frame->IsShown()); }},
        {"restore main window",
         [&] {
             frame->Hide();
             theApp.m_strMainWindowState = "Normal";
         },
         "MainFrameMormalMize:",
         [&] {
             EXPECT_TRUE(frame->IsShown());
             EXPECT_TRUE(theApp.m_strMainWindowState.IsEmpty());
         }},
        {"update result in the caption bar", none, "ManualHalvikSoftNoUpdate:",
         [&] {
             EXPECT_TRUE(frame->IsCaptionBarShown());
             EXPECT_EQ(frame->m_wndCaptionBar->GetText(), "您的软件已经是最新版本，不需要更新。");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frame->OnStop();
        frame->Show();
        frame->m_pProgressSlider->SetPos(0);
        c.before();
        frame->DispatchCommand(c.keyword);
        c.check();
    }
}

TEST_F(MainFrameTransportTest, AddressInsideDownloadCommandOnlyDownloads)
{
    theApp.m_strDlAndPlayCommand = ComposeDlAndPlayCommand("http://x/a.mp4?MainFrameMiniMize:HalvikSoftPlayerStop:",
                                                           theApp.m_strCacheDir);
    theApp.m_strPlayState = "OnPlay";
    theApp.m_strScriptPath = "lesson.script";
    frame->DispatchCommand(theApp.m_strDlAndPlayCommand);

    EXPECT_TRUE(frame->IsShown());
    EXPECT_EQ(theApp.m_strPlayState, "OnPlay");
    EXPECT_EQ(StatusText(kStatusPlayStateElement), "正在下载......");
    EXPECT_TRUE(frame->IsTimerRunning(1400));
    EXPECT_TRUE(theApp.m_strScriptPath.IsEmpty());
    // The download is handed over at once, alone: it replaces the
    // downloader's download-and-play, and its other downloads go on.
    const CStringArray& queue = frame->m_downloaderExchange.Queue();
    ASSERT_EQ(queue.GetSize(), 1);
    EXPECT_EQ(frame->m_downloaderExchange.OutboxCommand(), theApp.m_strDlAndPlayCommand);
    EXPECT_TRUE(queue[0].IsEmpty());
}

TEST_F(MainFrameTransportTest, DownloadThatCannotStartKeepsTheLessonPlaying)
{
    // No downloader can be started: the old lesson keeps its path and resume
    // point, so its lesson commands still work.
    frame->m_downloaderExchange.isDownloaderRunning = [] { return false; };
    frame->m_downloaderExchange.startProgram = [](const CString&) { return false; };
    theApp.m_strDlAndPlayCommand = ComposeDlAndPlayCommand("http://x/a.mp4", theApp.m_strCacheDir);
    theApp.m_strScriptPath = "lesson.script";
    theApp.m_nResumeTime = 4200;
    frame->DispatchCommand(theApp.m_strDlAndPlayCommand);

    EXPECT_EQ(theApp.m_strScriptPath, "lesson.script");
    EXPECT_EQ(theApp.m_nResumeTime, 4200);
    EXPECT_FALSE(frame->IsTimerRunning(1400));
    EXPECT_EQ(frame->m_downloaderExchange.Queue().GetSize(), 0);
}

// A command's keywords run one after the other until a step is refused:
// that drops the rest of the command, here the hiding of the main window.
TEST_F(MainFrameTransportTest, OnlyARefusedStepDropsTheRestOfTheCommand)
{
    OpenClip();
    ASSERT_FALSE(HasFatalFailure());
    program.write("next.mp4", "x");
    const CString media = program.ansi() + "next.mp4";
    const auto playList = [&](std::vector<CString> files) {
        return [&, files] {
            theApp.m_arrPlayList.RemoveAll();
            for (const CString& file : files)
                theApp.m_arrPlayList.Add(file);
            theApp.m_nPlayIndex = 0;
        };
    };
    const auto downloader = [&](bool starts) {
        return [&, starts] {
            frame->m_downloaderExchange.isDownloaderRunning = [starts] { return starts; };
            frame->m_downloaderExchange.startProgram = [starts](const CString&) { return starts; };
            theApp.m_strDlAndPlayCommand = ComposeDlAndPlayCommand("http://x/a.mp4", theApp.m_strCacheDir);
        };
    };
    struct Case {
        const char* name;
        std::function<void()> before;
        const char* command;
        bool restGoesOn;
    };
    const Case cases[] = {
        {"a keyword of each kind that is never refused", [] {},
         "ManualHalvikSoftNoUpdate:HalvikSoftPlayerPause:LocalMediaPlaylistRefresh:OpenDownloaderWndFromPlayer:"
         "MainFrameMiniMize:",
         true},
        {"progress while playing", [&] { frame->OnPlay(); }, "HalvikSoftPlayerPlayProgress:MainFrameMiniMize:", true},
        {"a local file that exists", playList({media}), "HalvikSoftPlayerPlayLocalFile:MainFrameMiniMize:", true},
        {"nothing to play", playList({}), "HalvikSoftPlayerPlayLocalFile:MainFrameMiniMize:", false},
        {"a download that begins", downloader(true), "HalvikSoftDlAndPlay:MainFrameMiniMize:", true},
        {"a download that cannot start", downloader(false), "HalvikSoftDlAndPlay:MainFrameMiniMize:", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frame->Show();
        c.before();
        frame->DispatchCommand(c.command);
        EXPECT_EQ(frame->IsShown(), !c.restGoesOn);
    }
}

// Opening another lesson, or a download taking over the player, shows none
// of the old lesson's time, sentence counter or progress from that moment:
// the new lesson opens a second later, a download may buffer far longer.
TEST_F(MainFrameTransportTest, TheOldLessonsPositionGoesAtOnce)
{
    const auto showOld = [&] {
        frame->m_wndStatusBar->FindElement(kStatusTimeElement)->SetText("01:23/04:56");
        frame->m_wndStatusBar->FindElement(kStatusSentenceElement)->SetText("第2句/共3句");
        frame->m_pProgressSlider->SetPos(5000);
    };
    const auto expectCleared = [&](const char* how) {
        EXPECT_EQ(StatusText(kStatusTimeElement), "00:00/00:00") << how;
        EXPECT_EQ(StatusText(kStatusSentenceElement), "第0句/共0句") << how;
        EXPECT_EQ(frame->m_pProgressSlider->GetPos(), 0) << how;
    };

    showOld();
    RequestPlay(CString(program.write("next.mp4", "x")));
    expectCleared("another lesson opened");

    // The downloading file is taken over by the watch.
    showOld();
    CDownloadProgress& download = frame->m_downloadProgress;
    download.m_strTaskTarget = theApp.m_strCacheDir + "talk.mp4";
    download.m_strTaskTag = "task-1";
    download.m_nDownloadedBytes = 1000;
    theApp.m_nNetFileSize = 1000000;
    download.OnDlAndPlayTick();
    EXPECT_EQ(theApp.m_strPlayingNetFile, "true");
    expectCleared("a download buffering");
    theApp.m_strPlayingNetFile.Empty();
    theApp.m_nNetFileSize = 0;
}

TEST_F(MainFrameTransportTest, TextWithoutKeywordDoesNothing)
{
    OpenClip();
    ASSERT_FALSE(HasFatalFailure());
    frame->OnPlay();
    const CString state = StatusText(kStatusPlayStateElement);
    frame->DispatchCommand("PlayFromPanPane");
    EXPECT_EQ(theApp.m_strPlayState, "OnPlay");
    EXPECT_EQ(StatusText(kStatusPlayStateElement), state);
    EXPECT_TRUE(frame->IsShown());
    EXPECT_FALSE(frame->IsCaptionBarShown());
    EXPECT_EQ(frame->m_downloaderExchange.Queue().GetSize(), 0);
}

TEST_F(MainFrameTransportTest, PlayOrderStepsAndEmptyList)
{
    // Nothing to play: the error goes to the message slot.
    theApp.m_arrPlayList.RemoveAll();
    frame->DispatchCommand("HalvikSoftPlayerPlayNext:");
    EXPECT_EQ(TakeMessage(), "播放文件不存在！");
    EXPECT_FALSE(frame->IsTimerRunning(2300));

    const CString a = program.ansi() + "a.mp4";
    const CString b = program.ansi() + "b.mp4";
    const CString c = program.ansi() + "c.mp4";
    for (const char* name : {"a.mp4", "b.mp4", "c.mp4"})
        program.write(name, "x");
    theApp.m_arrPlayList.RemoveAll();
    for (const CString& f : {a, b, c})
        theApp.m_arrPlayList.Add(f);

    struct Step {
        int order;
        int from;
        const char* keyword;
        int index;
    };
    for (const Step& s : {Step{1, 2, "HalvikSoftPlayerPlayNext:", 0}, Step{1, 0, "HalvikSoftPlayerPlayPre:", 0},
                          Step{1, 1, "HalvikSoftPlayerPlayPre:", 0}, Step{3, 1, "HalvikSoftPlayerPlayNext:", 1}}) {
        SCOPED_TRACE(s.keyword);
        theApp.m_nPlayOrder = s.order;
        theApp.m_nPlayIndex = s.from;
        frame->KillTimer(2300);
        frame->DispatchCommand(s.keyword);
        EXPECT_EQ(theApp.m_nPlayIndex, s.index);
        EXPECT_EQ(frame->m_strRequestedFile, theApp.m_arrPlayList[s.index]);
        EXPECT_EQ(theApp.m_strPlayFilePath, theApp.m_arrPlayList[s.index]);
        // No lesson beside it: the blank lesson is opened a second later.
        EXPECT_EQ(theApp.m_strScriptPath, theApp.m_strBlankScriptPath);
        EXPECT_TRUE(frame->IsTimerRunning(2300));
    }
}

TEST_F(MainFrameTransportTest, RequestIsRefusedOnlyWhileAStartIsPending)
{
    const CString media = program.ansi() + "next.mp4";
    program.write("next.mp4", "x");
    // A lesson of several sentences was opened and has not begun to play.
    theApp.m_nSentenceCount = 5;
    theApp.m_strPlaybackStarted.Empty();
    theApp.m_strMediaPath = "/somewhere/current.mp4";
    theApp.m_strScriptPath = "/somewhere/current.script";
    frame->SetTimer(600, 200);

    RequestPlay(media);
    // Nothing was torn down.
    EXPECT_EQ(theApp.m_strMediaPath, "/somewhere/current.mp4");
    EXPECT_EQ(theApp.m_strScriptPath, "/somewhere/current.script");
    EXPECT_FALSE(frame->IsTimerRunning(2300));

    // A start that never gets going is given up, and requests work again.
    for (int i = 0; i < 200 && frame->IsTimerRunning(600); ++i)
        frame->OnTimer(600);
    EXPECT_FALSE(frame->IsTimerRunning(600));
    RequestPlay(media);
    EXPECT_TRUE(frame->IsTimerRunning(2300));
    EXPECT_EQ(theApp.m_strPlayFilePath, media);
    EXPECT_EQ(theApp.m_strScriptPath, theApp.m_strBlankScriptPath);
}

TEST_F(MainFrameTransportTest, DroppedListFillsCurrentPlaylistAndMarksOneItem)
{
    CLocalViewTree* tree = frame->m_wndPlayListPane->m_wndTree;
    frame->DispatchCommand("LocalMediaPlaylistRefresh:");
    wxTreeItemIdValue cookie;
    const wxTreeItemId current = tree->GetFirstChild(tree->GetRootItem(), cookie);
    ASSERT_EQ(FromWx(tree->GetItemText(current)), "当前播放列表");

    for (const char* name : {"a.mp4", "b.mp3"})
        program.write(name, "x");
    theApp.m_arrPlayList.RemoveAll();
    theApp.m_arrPlayList.Add(program.ansi() + "a.mp4");
    theApp.m_arrPlayList.Add(program.ansi() + "b.mp3");
    theApp.m_nPlayIndex = -1;
    frame->DispatchCommand("HalvikSoftPlayerPlayLocalFile:");

    EXPECT_EQ(theApp.m_nPlayIndex, 0);
    ASSERT_EQ(tree->GetChildrenCount(current, false), 2u);
    const wxTreeItemId a = tree->GetFirstChild(current, cookie);
    const wxTreeItemId b = tree->GetNextChild(current, cookie);
    EXPECT_EQ(FromWx(tree->GetItemText(a)), "a.mp4");
    EXPECT_EQ(FromWx(tree->GetItemText(b)), "b.mp3");
    EXPECT_EQ(tree->GetItemImage(a), CLocalViewTree::kImageMarked);
    EXPECT_EQ(tree->GetItemImage(b), CLocalViewTree::kImageAudio);
    EXPECT_EQ(tree->GetItemImage(current), CLocalViewTree::kImageFolderOpen);

    // The next file takes the mark; the first gets its own image back.
    theApp.m_nPlayIndex = 1;
    frame->KillTimer(2300);
    frame->DispatchCommand("HalvikSoftPlayerPlayLocalFile:");
    EXPECT_EQ(tree->GetItemImage(a), CLocalViewTree::kImageVideo);
    EXPECT_EQ(tree->GetItemImage(b), CLocalViewTree::kImageMarked);

    // Refilling the list again deletes the marked item: its handle goes too.
    theApp.m_nPlayIndex = -1;
    frame->KillTimer(2300);
    frame->DispatchCommand("HalvikSoftPlayerPlayLocalFile:");
    EXPECT_EQ(tree->PlayingItem(), tree->GetFirstChild(current, cookie));
    EXPECT_EQ(tree->GetItemImage(tree->PlayingItem()), CLocalViewTree::kImageMarked);
}

// A main player whose engine did not start: every way the frame opens or
// plays the learner's media names the file in the caption bar.
TEST_F(MainFrameTransportTest, MediaTheEngineRefusesIsReported)
{
    frame->m_wndPlayerPane->m_dlgPlayer->m_player =
        std::make_unique<CVlcPlayer>(std::vector<std::string>{"--no-such-option-xyz"});
    ASSERT_EQ(Player().RawPlayer(), nullptr);
    const CString media = program.ansi() + "lesson one.mp4";
    program.write("lesson one.mp4", "not played");
    MakeLesson(program.ansi() + "lesson one.script");
    const CString expected = "无法播放媒体：" + media;

    struct Case {
        const char* what;
        std::function<void()> run;
    };
    const Case cases[] = {
        {"lesson with its media", [&] { frame->PlayMediaWithScript(media); }},
        {"resume", [&] { frame->PlayFromResumeTime(); }},
        {"replay the sentence", [&] { frame->ReplaySentence(); }},
        {"play command", [&] { frame->OnPlay(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        theApp.m_strMediaPath = media;
        TakeMessage();
        c.run();
        EXPECT_EQ(TakeMessage(), expected);
        frame->KillTimer(600);
    }
}

// ---- The whole lesson opening with the real engine ----

class LessonOpeningTest : public MainFrameTransportTest {
protected:
    void SetUp() override
    {
        MainFrameTransportTest::SetUp();
        if (std::system("command -v ffmpeg > /dev/null 2>&1") != 0)
            GTEST_SKIP() << "ffmpeg is needed to make the media";
    }

    // The clip "talk.mp4" beside its two-sentence lesson, requested through
    // the play list.
    void RequestTalkLesson(int seconds = 5)
    {
        const std::string mediaFs = program.path() + "talk.mp4";
        MakeClip(mediaFs, seconds);
        MakeLesson(program.ansi() + "talk.script");
        RequestPlay(FromFsPath(mediaFs));
    }

    // The same, opened and playing.
    void PlayTalkLesson(int seconds = 5)
    {
        RequestTalkLesson(seconds);
        OpenAndWaitForPlayback();
    }

    // Timer 2300 opens the lesson and the media; the engine starts playing.
    void OpenAndWaitForPlayback()
    {
        ASSERT_TRUE(frame->IsTimerRunning(2300));
        frame->OnTimer(2300);
        EXPECT_FALSE(frame->IsTimerRunning(2300));
        ASSERT_TRUE(PumpUntil([&] { return Player().GetState() == CVlcPlayer::kStatePlaying; }, 10s))
            << Player().GetState();
        // The lesson is read on the view's worker and put in at idle time.
        if (CQuenlowView* view = LessonView()) {
            ASSERT_TRUE(testsupport::WaitForLessonText(*view));
        }
    }

    // A click on the 主页 ribbon's button `id`, where the learner clicks it.
    void ClickHomeButton(int id)
    {
        frame->m_pRibbonBar->SetActiveCategory(0);
        frame->Raise();
        CRibbonCommandBar* bar = frame->m_pRibbonBar->FindButtonBar(id, 0);
        ASSERT_NE(bar, nullptr);
        // As a learner clicks it: once it shows enabled (the ribbon takes
        // a command's state from the window at idle times).
        ASSERT_TRUE(testsupport::RunLoopUntil([&] { return bar->IsButtonEnabled(id); }, 5s));
        const wxRect rect = bar->GetItemRect(id);
        const wxPoint at = bar->ClientToScreen(rect.GetPosition() + wxPoint(rect.height / 2, rect.height / 2));
        wxUIActionSimulator mouse;
        mouse.MouseMove(at);
        ASSERT_TRUE(testsupport::RunLoopUntil([&] { return wxGetMousePosition() == at; }, 2s));
        mouse.MouseClick();
    }

    // Timer 200 has the lesson's subtitle files written on the frame's
    // worker; once they are in place, timer 500 is set to hand one over.
    void WriteSubtitleFiles()
    {
        frame->OnTimer(CMainFrame::kTimerAssFiles);
        ASSERT_TRUE(PumpUntil([&] { return frame->IsTimerRunning(CMainFrame::kTimerSubtitleToPlayer); }, 30s));
    }
};

// An audio lesson shows nothing in the player pane. Opened from the pane
// while it lies across the whole window (as 播放器 shows it with nothing
// open), it used to leave the pane so and the lesson text out of sight; the
// pane now takes a lesson's width once playback begins.
TEST_F(LessonOpeningTest, AnAudioLessonKeepsItsTextInSightOfAWidePlayerPane)
{
    const std::string mediaFs = program.path() + "talk.mp3";
    ASSERT_EQ(std::system(("ffmpeg -loglevel error -y -f lavfi -i sine=frequency=440:duration=5 " +
                           testsupport::ShellQuote(mediaFs))
                              .c_str()),
              0);
    MakeLesson(program.ansi() + "talk.script");
    frame->OnStatusbarProgressPane();   // no lesson yet: the pane takes the window
    testsupport::DrainEvents();
    const int client = frame->GetClientSize().x;
    ASSERT_GT(frame->m_wndPlayerPane->GetSize().x, client * 3 / 4);

    RequestPlay(FromFsPath(mediaFs));
    OpenAndWaitForPlayback();
    ASSERT_TRUE(PumpUntil(
        [&] {
            frame->OnTimer(600);
            return !frame->IsTimerRunning(600);
        },
        10s));
    testsupport::DrainEvents();
    EXPECT_TRUE(frame->IsPaneVisible(frame->m_wndPlayerPane)) << "the player stays open";
    EXPECT_LE(frame->m_wndPlayerPane->GetSize().x, client / 2 + 8);
    CQuenlowView* view = LessonView();
    ASSERT_NE(view, nullptr);
    EXPECT_GE(view->GetSize().x, client / 2 - 16) << "the lesson text is hidden";
}

TEST_F(LessonOpeningTest, LessonBesideTheMediaLoadsPlaysAndIsFollowed)
{
    const std::string mediaFs = program.path() + "Don't Stop.mp4";
    MakeClip(mediaFs);
    const CString media = FromFsPath(mediaFs);
    MakeLesson(program.ansi() + "Don't Stop.script");

    RequestPlay(media);
    EXPECT_EQ(theApp.m_strScriptPath, program.ansi() + "Don't Stop.script");
    EXPECT_EQ(theApp.m_bScriptLoaded, 1);
    OpenAndWaitForPlayback();

    EXPECT_EQ(theApp.m_nSentenceCount, 2);
    EXPECT_EQ(theApp.m_strMediaPath, media);
    EXPECT_EQ(theApp.m_strMediaName, "Don't Stop.mp4");
    EXPECT_EQ(theApp.m_strDocumentLoaded, "true");
    EXPECT_EQ(document.GetTitle(), "Don't Stop.mp4");
    // The play history holds the file under its name, with its path.
    EXPECT_TRUE(theApp.RecordExists(theApp.m_strUserDataDbPath, theApp.m_strPlayHistoryTable, "Don't Stop.mp4"));

    // Timer 600 sees playback begin.
    ASSERT_TRUE(PumpUntil(
        [&] {
            frame->OnTimer(600);
            return !frame->IsTimerRunning(600);
        },
        10s));
    EXPECT_EQ(theApp.m_strPlaybackStarted, "true");
    EXPECT_EQ(StatusText(kStatusPlayStateElement), "播放中");

    // The subtitle files are written and one goes to the player.
    WriteSubtitleFiles();
    EXPECT_FALSE(theApp.m_strAssBothPath.IsEmpty());
    EXPECT_TRUE(FileExists(theApp.m_strAssBothPath));
    EXPECT_TRUE(frame->IsTimerRunning(500));
    frame->OnTimer(500);
    EXPECT_FALSE(frame->IsTimerRunning(500));

    // The lesson view follows: past one second the second sentence plays.
    CQuenlowView* view = LessonView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(theApp.m_nCurrentSentence, 0);
    ASSERT_TRUE(PumpUntil(
        [&] {
            view->OnTimer(CQuenlowView::kFollowTimer);
            return theApp.m_nCurrentSentence == 1;
        },
        10s))
        << Player().GetTime();

    // Paused, the view's 100 ms follow timer stops at its next tick; the
    // frame's play command starts it again.
    frame->OnPause();
    view->OnTimer(CQuenlowView::kFollowTimer);
    EXPECT_FALSE(view->IsFollowTimerRunning());
    frame->OnPlay();
    EXPECT_TRUE(view->IsFollowTimerRunning());
    Player().Stop();
}

// While a lesson plays, the bilingual list reached by its command marks the
// entry of the sentence being heard.
TEST_F(LessonOpeningTest, BilingualListFollowsThePlayingSentence)
{
    PlayTalkLesson();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(theApp.m_strTextViewMode, "RTF");

    wxCommandEvent command(wxEVT_MENU, kCmdBilingualListView);
    command.SetEventObject(frame);
    ASSERT_TRUE(frame->GetEventHandler()->ProcessEvent(command));
    auto* list = dynamic_cast<CDoubleLangFormView*>(frame->GetActiveView());
    ASSERT_NE(list, nullptr);
    CQuenlowView* view = LessonView();
    ASSERT_NE(view, nullptr);
    const auto marked = [&] { return FromWx(list->m_richText->GetSelectedText()); };
    // Behind the list the lesson view keeps following the voice.
    ASSERT_TRUE(PumpUntil(
        [&] {
            view->OnTimer(CQuenlowView::kFollowTimer);
            list->OnTimer(CDoubleLangFormView::kFollowTimer);
            return theApp.m_nCurrentSentence == 0 && marked().Left(2) == "1.";
        },
        10s))
        << Player().GetTime();
    ASSERT_TRUE(PumpUntil(
        [&] {
            view->OnTimer(CQuenlowView::kFollowTimer);
            list->OnTimer(CDoubleLangFormView::kFollowTimer);
            return theApp.m_nCurrentSentence == 1;
        },
        10s))
        << Player().GetTime();
    EXPECT_EQ(marked().Left(14), "2.Second line.");
    EXPECT_GE(marked().Find("第二句"), 0);
    EXPECT_LT(marked().Find("第一句"), 0);
    Player().Stop();
}

// The layout shown and the lit button agree: the bilingual list, clicked on
// the ribbon, stays up and shows the lesson again when the lesson loops, and
// a click on a text layout brings the lesson text back in that layout.
TEST_F(LessonOpeningTest, BilingualListStaysThroughALoopAndTextLayoutsTakeOver)
{
    const std::string mediaFs = program.path() + "talk.mp4";
    MakeClip(mediaFs);
    MakeLesson(program.ansi() + "talk.script");
    RequestPlay(FromFsPath(mediaFs));
    OpenAndWaitForPlayback();
    ASSERT_FALSE(HasFatalFailure());
    const auto click = [&](int id) { ClickHomeButton(id); };
    const auto lit = [&](int id) {
        frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        return frame->m_pRibbonBar->FindButtonBar(id, 0)->IsButtonChecked(id);
    };
    const auto listShown = [&] { return dynamic_cast<CDoubleLangFormView*>(frame->GetActiveView()) != nullptr; };

    click(kCmdBilingualListView);
    ASSERT_TRUE(testsupport::RunLoopUntil(listShown, 3s));
    EXPECT_TRUE(lit(kCmdBilingualListView));
    EXPECT_FALSE(lit(kCmdSubtitleMode));

    // The clip ends and plays again (the play order repeats it).
    RequestPlay(FromFsPath(mediaFs));
    OpenAndWaitForPlayback();
    CQuenlowView* view = LessonView();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return !view->IsLoadingLesson() && !view->IsTextBusy(); }, 10s));
    auto* list = dynamic_cast<CDoubleLangFormView*>(frame->GetActiveView());
    ASSERT_NE(list, nullptr) << "the loop put the lesson text in the list's place";
    EXPECT_TRUE(PumpUntil([&] { return FromWx(list->m_richText->GetText()).Find("1.First line.") >= 0; }, 5s))
        << FromWx(list->m_richText->GetText()).GetString();
    EXPECT_TRUE(lit(kCmdBilingualListView));

    // A text layout clicked over the list gives the lesson text back in it.
    for (const auto& [layout, name] : {std::pair{kCmdBilingualMode, "engchn"}, std::pair{kCmdSubtitleMode, "script"}}) {
        SCOPED_TRACE(name);
        if (!listShown()) {
            click(kCmdBilingualListView);
            ASSERT_TRUE(testsupport::RunLoopUntil(listShown, 3s));
        }
        click(layout);
        EXPECT_TRUE(testsupport::RunLoopUntil([&] { return frame->GetActiveView() == view; }, 3s))
            << "the click changed nothing on screen";
        EXPECT_EQ(theApp.m_strTextLayout, name);
        EXPECT_TRUE(lit(layout));
        EXPECT_FALSE(lit(kCmdBilingualListView));
    }
    Player().Stop();
}

// Opening a lesson again (a loop, the next item) numbers its subtitle files
// from 1 again and leaves no files of the earlier opening behind.
TEST_F(LessonOpeningTest, ReopeningLeavesOneSetOfSubtitleFiles)
{
    const std::string mediaFs = program.path() + "talk.mp4";
    MakeClip(mediaFs);
    MakeLesson(program.ansi() + "talk.script");
    const auto scriptFiles = [&] {
        size_t count = 0;
        for (const auto& entry : std::filesystem::directory_iterator(program.path() + "AppData/Temp/Script"))
            count += entry.is_regular_file() ? 1 : 0;
        return count;
    };
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        RequestPlay(FromFsPath(mediaFs));
        OpenAndWaitForPlayback();
        WriteSubtitleFiles();
        EXPECT_EQ(theApp.m_nAssFileCounter, 1);
        EXPECT_EQ(scriptFiles(), 3u);
    }
    Player().Stop();
}

// A large lesson beside its video (the 10,000-sentence lesson database, an
// .ass just under the size bound): the opening with its three subtitle files
// (megabytes), then 快进200毫秒 and 延迟200毫秒 clicked, each followed until
// the new files are in place, with the window pinged every 50 ms throughout.
// No stall passes 100 ms (the files were built and written on the interface
// thread: 120 to 640 ms a time). Where toolkit times are not held (under
// AddressSanitizer, which takes minutes to lay out 8 MB of text) the .ass is
// a tenth of that: the same steps, checked for their memory use.
TEST_F(LessonOpeningTest, RealTimeALargeLessonsSubtitleFilesNeverStallTheWindow)
{
    largelesson::MarkingFiles files;
    const int64_t assBytes = testsupport::kToolkitTimesHeld ? kMaxSubtitleFileBytes : kMaxSubtitleFileBytes / 10;
    const std::string ass = largelesson::LargeAss(static_cast<size_t>(assBytes));
    program.write("big.ass", ass);
    int assEvents = 0;
    for (size_t at = ass.find("Dialogue:"); at != std::string::npos; at = ass.find("Dialogue:", at + 1))
        ++assEvents;
    std::filesystem::copy_file(ToFsPath(files.lesson()), program.path() + "big.script");
    const std::string mediaFs = program.path() + "big.mp4";
    MakeClip(mediaFs, 30);
    const CString media = FromFsPath(mediaFs);
    CRibbonCommandBar* bar = frame->m_pRibbonBar->FindButtonBar(kCmdFast, 0);
    ASSERT_NE(bar, nullptr);
    // A click on a ribbon button, where the learner clicks it.
    const auto click = [&](int id) {
        return [&, id] {
            const wxRect rect = bar->GetItemRect(id);
            wxUIActionSimulator mouse;
            mouse.MouseMove(bar->ClientToScreen(rect.GetPosition() + wxPoint(rect.height / 2, rect.height / 2)));
            testsupport::RunLoopFor(300ms);
            // Not counted: the pointer's way to the button.
            return std::function<void()>([] { ClickThroughXTest(); });
        };
    };
    // The files written for the action are in place and handed to the player.
    int counter = 0;
    const auto handedOver = [&] {
        const CQuenlowView* view = LessonView();
        return view != nullptr && !view->IsLoadingLesson() && !view->IsTextBusy() &&
               theApp.m_nAssFileCounter > counter &&
               theApp.m_strAssBothPath == NumberedAssPath(theApp.m_strAssBothBasePath, theApp.m_nAssFileCounter) &&
               !frame->IsTimerRunning(CMainFrame::kTimerAssFiles) &&
               !frame->IsTimerRunning(CMainFrame::kTimerSubtitleToPlayer) &&
               !frame->IsTimerRunning(CMainFrame::kTimerSubtitleOffset);
    };
    for (const char* lesson : {"big.script", "big.ass"}) {
        SCOPED_TRACE(lesson);
        ASSERT_TRUE(testsupport::FocusWindow(*frame));
        // The lesson beside the media is the one of this row.
        for (const char* other : {"big.script", "big.ass"})
            if (std::string(other) != lesson)
                std::filesystem::rename(program.path() + other, program.path() + other + ".away");
        RequestPlay(media);
        ASSERT_EQ(theApp.m_strScriptPath, program.ansi() + lesson);
        // The opening is measured from the frame's timer on (the lesson read,
        // the media opened, the text and the subtitle files put in), which
        // the test gives at once instead of the frame; the files are counted
        // from the media's open on.
        ASSERT_TRUE(frame->IsTimerRunning(CMainFrame::kTimerLessonOpen));
        frame->KillTimer(CMainFrame::kTimerLessonOpen);
        const auto open = [&] {
            frame->OnTimer(CMainFrame::kTimerLessonOpen);
            counter = theApp.m_nAssFileCounter;
        };
        const struct {
            const char* what;
            std::function<std::function<void()>()> prepare;   // gives the action
        } steps[] = {
            {"opening: the text, the subtitle files and the player", [&] { return open; }},
            {"快进200毫秒", click(kCmdFast)},
            {"延迟200毫秒", click(kCmdSlow)},
        };
        for (const auto& step : steps) {
            SCOPED_TRACE(step.what);
            counter = theApp.m_nAssFileCounter;
            const std::function<void()> action = step.prepare();
            const testsupport::SStall stall = testsupport::MeasureStall(action, handedOver, 60s);
            ASSERT_TRUE(stall.shown);
            const testing::AssertionResult held = testsupport::HeldUnder(stall);
            std::printf("%s, %s: %s\n", lesson, AnsiToUtf8Bytes(CString(step.what).view()).c_str(), held.message());
            if (testsupport::kToolkitTimesHeld) {
                EXPECT_TRUE(held);
            }
            if (&step == &steps[1]) {
                EXPECT_EQ(theApp.m_nTimeOffset, -200) << "快进200毫秒 brings the subtitles 200 ms earlier";
            }
        }
        EXPECT_EQ(theApp.m_nTimeOffset, 0);
        EXPECT_GE(theApp.m_nSentenceCount, std::string(lesson) == "big.script" ? largelesson::kSentences : assEvents);
        EXPECT_EQ(theApp.m_strAssBothPath, NumberedAssPath(theApp.m_strAssBothBasePath, theApp.m_nAssFileCounter));
        EXPECT_TRUE(IsRegularFile(theApp.m_strAssBothPath));
        for (const char* other : {"big.script", "big.ass"})
            if (std::string(other) != lesson)
                std::filesystem::rename(program.path() + other + ".away", program.path() + other);
    }
    Player().Stop();
}

// The resident memory of this process, read once the allocator has handed
// back the free memory it keeps for later. `anonymous` is the memory the
// process itself holds (heap, stacks); `files` is mapped files, mostly the
// code of the libraries the media engine loads as it meets new formats, which
// the engine keeps loaded for its lifetime and the system can drop at will.
struct ResidentMemory {
    double anonymous = 0;   // MB
    double files = 0;       // MB
    double heapInUse = 0;   // MB handed out by malloc and not freed
};

// `trim` first hands the allocator's free memory back, as the program
// itself never does.
ResidentMemory ReadResidentMemory(bool trim = true)
{
    if (trim)
        malloc_trim(0);
    ResidentMemory memory;
    if (FILE* status = std::fopen("/proc/self/status", "r")) {
        char line[256];
        long kilobytes = 0;
        while (std::fgets(line, sizeof line, status)) {
            if (std::sscanf(line, "RssAnon: %ld", &kilobytes) == 1)
                memory.anonymous = kilobytes / 1024.0;
            else if (std::sscanf(line, "RssFile: %ld", &kilobytes) == 1)
                memory.files = kilobytes / 1024.0;
        }
        std::fclose(status);
    }
    memory.heapInUse = static_cast<double>(mallinfo2().uordblks) / 1048576.0;
    return memory;
}

// Opening the same lesson again and again, as a learner looping one talk
// does, must not keep what each opening made: past the first openings, which
// warm up the engine and the caches, the memory the process holds stays
// nearly flat. Mapped library code is left out of the check: the engine loads
// its demuxer plugins the first time a probe walks them (at a different
// opening from run to run, about 11 MB at once) and never unloads them.
TEST_F(LessonOpeningTest, ReopeningTheSameLessonKeepsMemoryFlat)
{
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "AddressSanitizer keeps freed memory in quarantine: resident figures say nothing here";
#endif
    const std::string mediaFs = program.path() + "talk.mp4";
    MakeClip(mediaFs);
    MakeLesson(program.ansi() + "talk.script");
    ResidentMemory afterFifth;
    for (int open = 1; open <= 30; ++open) {
        SCOPED_TRACE(open);
        RequestPlay(FromFsPath(mediaFs));
        OpenAndWaitForPlayback();
        ASSERT_FALSE(HasFatalFailure());
        WriteSubtitleFiles();
        frame->OnTimer(500);
        if (open == 5) {
            // Read with the engine stopped both times, so that the buffers
            // it holds while playing do not count in either figure.
            Player().Stop();
            afterFifth = ReadResidentMemory();
        }
    }
    Player().Stop();
    const ResidentMemory afterThirtieth = ReadResidentMemory();
    std::printf("after open 5 / 30: held %.1f / %.1f MB, mapped files %.1f / %.1f MB, heap in use %.1f / %.1f MB\n",
                afterFifth.anonymous, afterThirtieth.anonymous, afterFifth.files, afterThirtieth.files,
                afterFifth.heapInUse, afterThirtieth.heapInUse);
    EXPECT_LT(afterThirtieth.anonymous - afterFifth.anonymous, 10.0);
    EXPECT_LT(afterThirtieth.heapInUse - afterFifth.heapInUse, 2.0) << "something is kept per opening";
}

// The same with the engine playing all along, as a learner dropping one
// lesson after another on the window does: each opening starts the engine's
// threads anew, and what they freed must serve the next ones instead of
// staying behind in allocator arenas of their own. Read as the program runs,
// without handing free memory back.
TEST_F(LessonOpeningTest, ReopeningWhilePlayingKeepsMemoryFlat)
{
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "AddressSanitizer keeps freed memory in quarantine: resident figures say nothing here";
#endif
    // A lesson's picture size, in the format talks come in: its decoder
    // runs a thread per core.
    const std::string mediaFs = program.path() + "talk.mp4";
    const std::string make = "ffmpeg -nostdin -loglevel error -y -f lavfi -i testsrc=size=640x360:rate=25:duration=20 "
                             "-f lavfi -i sine=frequency=440:duration=20 -c:v libx264 -preset veryfast "
                             "-pix_fmt yuv420p -c:a aac -shortest " + testsupport::ShellQuote(mediaFs);
    ASSERT_EQ(std::system(make.c_str()), 0);
    MakeLesson(program.ansi() + "talk.script");
    constexpr int kOpenings = 25;
    // The decoder's frames in flight come and go by some 30 MB: the least of
    // readings over a second is what stays held.
    const auto leastHeld = [&] {
        ResidentMemory least = ReadResidentMemory(false);
        for (int i = 0; i < 10; ++i) {
            PumpUntil([] { return false; }, 100ms);
            const ResidentMemory now = ReadResidentMemory(false);
            if (now.anonymous < least.anonymous)
                least = now;
        }
        return least;
    };
    ResidentMemory afterFifth;
    for (int open = 1; open <= kOpenings; ++open) {
        SCOPED_TRACE(open);
        RequestPlay(FromFsPath(mediaFs));
        OpenAndWaitForPlayback();
        ASSERT_FALSE(HasFatalFailure());
        WriteSubtitleFiles();
        frame->OnTimer(500);
        // Decoding and output under way, as when a learner listens on.
        ASSERT_TRUE(PumpUntil([&] { return Player().GetTime() > 400; }, 10s));
        if (open == 5)
            afterFifth = leastHeld();
    }
    const ResidentMemory afterLast = leastHeld();
    Player().Stop();
    const double perOpening = (afterLast.anonymous - afterFifth.anonymous) / (kOpenings - 5);
    std::printf("playing, after open 5 / %d: held %.1f / %.1f MB (%.1f MB per opening), heap in use %.1f / %.1f MB\n",
                kOpenings, afterFifth.anonymous, afterLast.anonymous, perOpening, afterFifth.heapInUse,
                afterLast.heapInUse);
    // Arenas kept per opening added some 12 MB at every one; what the
    // engine's reuse of shared arenas leaves varies from run to run below 2 MB.
    EXPECT_LT(perOpening, 4.0) << "memory grows with every opening";
}

// Coming back to 主页 from another view reopens the media of a lesson that
// played when 主页 was left, from where it was left, and hands its subtitle
// file over again.
TEST_F(LessonOpeningTest, ReturningToTheHomeCategoryResumesTheLesson)
{
    PlayTalkLesson();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(PumpUntil([&] { return Player().GetTime() > 1500; }, 10s));
    // The learner leaves 主页 while the lesson plays: it pauses.
    frame->m_pRibbonBar->SetActiveCategory(kCategoryWordBook);
    frame->OnChangeRibbonCategory();
    EXPECT_EQ(theApp.m_strPlayState, "OnPause");
    const int resumeAt = theApp.m_nResumeTime;
    ASSERT_GT(resumeAt, 1500);
    Player().Stop();   // another view used the player
    theApp.m_strActiveView = "CSpeechFormView";

    frame->m_pRibbonBar->SetActiveCategory(0);   // 主页
    frame->OnChangeRibbonCategory();
    EXPECT_EQ(theApp.m_strActiveView, "CQuenlowView");
    EXPECT_EQ(theApp.m_strPlayState, "OnPlay");
    EXPECT_TRUE(frame->IsTimerRunning(400)) << "the subtitle file is handed over again";
    ASSERT_TRUE(
        PumpUntil([&] { return Player().GetState() == CVlcPlayer::kStatePlaying && Player().GetTime() > 0; }, 10s));
    EXPECT_GE(Player().GetTime(), resumeAt - 300) << "playback restarted from the beginning";
    Player().Stop();
}

// Reload-and-resume reopens the media and plays on from the main player's
// time; it is offered only while the player pane is up.
TEST_F(LessonOpeningTest, ReloadAndResumeContinuesFromThePlayersTime)
{
    PlayTalkLesson();
    ASSERT_FALSE(HasFatalFailure());
    const auto update = [&] {
        wxUpdateUIEvent event(kCmdReloadResume);
        event.SetEventObject(frame);
        frame->GetEventHandler()->ProcessEvent(event);
        return std::pair<bool, bool>(event.GetEnabled(), event.GetChecked());
    };
    frame->OnStatusbarProgressPane();
    EXPECT_EQ(update(), std::make_pair(true, false));
    ASSERT_TRUE(PumpUntil([&] { return Player().GetTime() > 1500; }, 10s));
    theApp.m_nResumeTime = 0;

    wxCommandEvent command(wxEVT_MENU, kCmdReloadResume);
    command.SetEventObject(frame);
    ASSERT_TRUE(frame->GetEventHandler()->ProcessEvent(command));
    const int resumeAt = theApp.m_nResumeTime;
    EXPECT_GT(resumeAt, 1500);
    EXPECT_EQ(theApp.m_strPlayState, "OnPlay");
    ASSERT_TRUE(
        PumpUntil([&] { return Player().GetState() == CVlcPlayer::kStatePlaying && Player().GetTime() > 0; }, 10s));
    EXPECT_GE(Player().GetTime(), resumeAt - 300) << "playback restarted from the beginning";
    Player().Stop();

    frame->ShowPane(frame->m_wndPlayerPane, false);
    EXPECT_EQ(update(), std::make_pair(false, false));
}

TEST_F(LessonOpeningTest, MediaWithoutLessonPlaysWithTheBlankLesson)
{
    const std::string mediaFs = program.path() + "clip.mp4";
    MakeClip(mediaFs);
    RequestPlay(FromFsPath(mediaFs));
    EXPECT_EQ(theApp.m_strScriptPath, theApp.m_strBlankScriptPath);
    EXPECT_EQ(theApp.m_bScriptLoaded, 0);
    OpenAndWaitForPlayback();
    EXPECT_EQ(theApp.m_strMediaPath, FromFsPath(mediaFs));
    EXPECT_EQ(theApp.m_nSentenceCount, 0);
    EXPECT_EQ(theApp.m_strPlayState, "OnPlay");
    // No subtitle files for the blank lesson.
    EXPECT_FALSE(frame->IsTimerRunning(200));
    Player().Stop();
}

// The volume is one setting: the slider, the volume command and the keyword
// reach the second player as well as the main one.
TEST_F(LessonOpeningTest, VolumeReachesBothPlayers)
{
    // Players whose audio output reports the volume it applied (ALSA's null
    // device); the engines read their options when they are made.
    frame->Close(true);
    testsupport::DestroyApplicationWindows();
    program.write("AppData/CommonData/Player.cfg", "sub-autodetect-file=0\nvout=dummy\naout=alsa\nalsa-audio-device=null\n");
    frame = testsupport::ShowTestFrame(program.ansi(), document);
    ASSERT_NE(frame, nullptr);
    frame->m_downloaderExchange.isDownloaderRunning = [] { return true; };
    const std::string mediaFs = program.path() + "clip.mp4";
    MakeClip(mediaFs);
    RequestPlay(FromFsPath(mediaFs));
    OpenAndWaitForPlayback();
    ASSERT_NE(theApp.m_pStreamDlg, nullptr);
    CVlcPlayer& second = *theApp.m_pStreamDlg->m_player;
    ASSERT_TRUE(theApp.m_pStreamDlg->OpenMedia(FromFsPath(mediaFs)));
    second.Play();
    ASSERT_TRUE(PumpUntil([&] { return second.GetState() == CVlcPlayer::kStatePlaying; }, 10s));

    const auto bothAt = [&](int volume) {
        return PumpUntil([&] { return Player().GetVolume() == volume && second.GetVolume() == volume; }, 5s);
    };
    // A volume given while an audio output is still starting is lost in the
    // engine: change it once both play sound.
    ASSERT_TRUE(PumpUntil([&] { return Player().GetTime() > 500 && second.GetTime() > 500; }, 10s));
    frame->m_pVolumeSlider->SetPos(37);
    frame->OnVolumeSlider();
    EXPECT_TRUE(bothAt(37)) << Player().GetVolume() << " " << second.GetVolume();
    theApp.m_nVolume = 64;
    frame->DispatchCommand("HalvikSoftPlayerSetVolume:");
    EXPECT_TRUE(bothAt(64)) << Player().GetVolume() << " " << second.GetVolume();
    theApp.m_pStreamDlg->StopPlayer();
    Player().Stop();
}

TEST_F(LessonOpeningTest, MissingBlankLessonStillPlaysTheMedia)
{
    const std::string mediaFs = program.path() + "clip.mp4";
    MakeClip(mediaFs);
    ASSERT_TRUE(DeleteFile(theApp.m_strBlankScriptPath));
    RequestPlay(FromFsPath(mediaFs));
    TakeMessage();
    OpenAndWaitForPlayback();
    EXPECT_EQ(TakeMessage(), "空白字幕文件不存在，只播放媒体文件。");
    EXPECT_EQ(theApp.m_strMediaPath, FromFsPath(mediaFs));
    EXPECT_FALSE(frame->IsTimerRunning(2300));
    EXPECT_EQ(theApp.m_strPlayState, "OnPlay");
    Player().Stop();
}

// An empty media file beside a good lesson: the engine takes the file but
// cannot play it; the learner is told which file, and nothing stays playing.
TEST_F(LessonOpeningTest, MediaTheEngineCannotPlayIsReportedAndStopped)
{
    const CString media = program.ansi() + "empty.mp4";
    program.write("empty.mp4", "");
    MakeLesson(program.ansi() + "empty.script");
    RequestPlay(media);
    ASSERT_TRUE(frame->IsTimerRunning(CMainFrame::kTimerLessonOpen));
    frame->OnTimer(CMainFrame::kTimerLessonOpen);
    TakeMessage();
    // The engine gives up on it: an error, or an end without a length.
    ASSERT_TRUE(PumpUntil([&] { return Player().GetState() >= 6; }, 10s)) << Player().GetState();
    ASSERT_TRUE(frame->IsTimerRunning(CMainFrame::kTimerPlaybackBegun));
    frame->OnTimer(CMainFrame::kTimerPlaybackBegun);
    EXPECT_FALSE(frame->IsTimerRunning(CMainFrame::kTimerPlaybackBegun));
    EXPECT_EQ(TakeMessage(), "无法播放媒体：" + media);
    EXPECT_EQ(theApp.m_strPlayState, "OnStop");
    EXPECT_LT(Player().GetState(), CVlcPlayer::kStateEnded);
}

// A file the engine takes but never plays (4 GB of zeros named .mp4: the
// engine reads on and on without a picture, a sound or a time) is opened
// once more, then ends stopped with the program's message; the status bar
// never goes on saying it plays. While the engine reads it, the window says
// it is opening, and no time or progress shows.
TEST_F(LessonOpeningTest, MediaThatNeverGetsGoingIsReportedAndStopped)
{
    const std::string mediaFs = program.path() + "zeros.mp4";
    std::ofstream(mediaFs).close();
    std::filesystem::resize_file(mediaFs, uintmax_t{4} << 30);   // sparse: no disk is used
    const CString media = FromFsPath(mediaFs);
    frame->m_playbackWatch.m_startLimitMs = 1500;
    RequestPlay(media);
    ASSERT_TRUE(frame->IsTimerRunning(CMainFrame::kTimerLessonOpen));
    frame->OnTimer(CMainFrame::kTimerLessonOpen);
    EXPECT_EQ(StatusText(kStatusPlayStateElement), "正在打开...");
    TakeMessage();
    ASSERT_TRUE(PumpUntil([&] { return Player().GetState() == CVlcPlayer::kStatePlaying; }, 10s));
    int openingTicks = 0;
    const auto tick = [&] {
        if (frame->IsTimerRunning(CMainFrame::kTimerTimeDisplay))
            frame->OnTimer(CMainFrame::kTimerTimeDisplay);
        if (theApp.m_strPlayState == "OnPlay") {
            ++openingTicks;
            EXPECT_EQ(StatusText(kStatusPlayStateElement), "正在打开...");
            EXPECT_EQ(StatusText(kStatusTimeElement), "00:00/00:00");
            EXPECT_EQ(frame->m_pProgressSlider->GetPos(), 0);
        }
        return theApp.m_strPlayState != "OnPlay";
    };
    ASSERT_TRUE(PumpUntil(tick, 20s)) << "still shown as playing";
    EXPECT_GT(openingTicks, 0);
    EXPECT_EQ(TakeMessage(), "无法播放媒体：" + media);
    EXPECT_EQ(StatusText(kStatusPlayStateElement), "停止");
    EXPECT_EQ(StatusText(kStatusTimeElement), "00:00/00:00");
    EXPECT_EQ(Player().GetState(), CVlcPlayer::kStateStopped);
    EXPECT_FALSE(frame->IsTimerRunning(CMainFrame::kTimerPlaybackBegun));
}

// The views and the player pane switched over and over, each time followed
// by play, stop and play, with a lesson in the player pane: after every play
// the engine really plays (its time moves on), or the learner was told and
// the player stopped. The window never goes on showing "播放中" over a
// player that does nothing.
TEST_F(LessonOpeningTest, ViewSwitchesAndTransportNeverLeaveAStuckPlayer)
{
    const std::string mediaFs = program.path() + "talk.mp4";
    MakeClip(mediaFs, 60);
    MakeLesson(program.ansi() + "talk.script");
    RequestPlay(FromFsPath(mediaFs));
    OpenAndWaitForPlayback();
    ASSERT_FALSE(HasFatalFailure());
    frame->m_playbackWatch.m_startLimitMs = 3000;
    const auto command = [&](int id) {
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(frame);
        frame->GetEventHandler()->ProcessEvent(event);
        testsupport::DrainEvents();
    };
    const auto category = [&](int index) {
        frame->m_pRibbonBar->SetActiveCategory(index);
        frame->OnChangeRibbonCategory();
        testsupport::DrainEvents();
    };
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        for (int index : {kCategorySpeech, kCategorySettings, kCategoryPlaylist, kCategoryHome})
            category(index);
        command(kCmdPlayerPane);
        TakeMessage();
        command(kCmdPlay);
        command(kCmdStop);
        command(kCmdPlay);
        int64_t firstTime = -1;
        const auto settled = [&] {
            if (frame->IsTimerRunning(CMainFrame::kTimerTimeDisplay))
                frame->OnTimer(CMainFrame::kTimerTimeDisplay);
            if (theApp.m_strPlayState != "OnPlay")
                return true;
            const int64_t time = Player().GetTime();
            if (Player().GetState() != CVlcPlayer::kStatePlaying || time <= 0)
                return false;
            if (firstTime < 0)
                firstTime = time;
            return time > firstTime + 500;
        };
        ASSERT_TRUE(PumpUntil(settled, 20s)) << "shown as playing, engine state " << Player().GetState()
                                             << ", time " << Player().GetTime();
        if (theApp.m_strPlayState != "OnPlay") {
            EXPECT_EQ(TakeMessage(), "无法播放媒体：" + FromFsPath(mediaFs));
            EXPECT_EQ(StatusText(kStatusPlayStateElement), "停止");
        }
    }
    Player().Stop();
}

// A subtitle file or lesson database beside the media that cannot be used:
// the media still plays with an empty lesson, and the caption bar says what
// went wrong.
TEST_F(LessonOpeningTest, UnusableSubtitleFileIsReportedAndTheMediaPlays)
{
    const std::string mediaFs = program.path() + "clip.mp4";
    MakeClip(mediaFs);
    const CString subtitle = program.ansi() + "clip.srt";
    const CString lesson = program.ansi() + "clip.script";
    struct Case {
        const char* what;
        CString file;
        std::function<void()> make;
        CString message;
    };
    const Case cases[] = {
        {"a folder in its place", subtitle, [&] { ASSERT_TRUE(CreateFolders(subtitle)); },
         "无法读取字幕文件：" + subtitle},
        {"a file larger than any subtitle", subtitle,
         [&] {
             ASSERT_TRUE(WriteFileAtomically(subtitle, ""));
             ASSERT_EQ(::truncate(ToFsPath(subtitle).c_str(), kMaxSubtitleFileBytes + 1), 0);   // sparse
         },
         "字幕文件太大（超过8 MB），不能作为课文载入：" + subtitle},
        {"UTF-16 text", subtitle,
         [&] {
             ASSERT_TRUE(WriteFileAtomically(subtitle, testsupport::ReadBytes(
                                                           testsupport::FixturePath("lesson/utf16le_bom.srt"))));
         },
         "字幕文件中没有可用的字幕：" + subtitle},
        {"a lesson whose sentences come from a view without end", lesson,
         [&] {
             CSqliteDb db;
             ASSERT_TRUE(db.Open(lesson, CSqliteDb::ReadWriteCreate));
             ASSERT_TRUE(db.Exec("create view tablename as with recursive c(x) as "
                                 "(select 1 union all select x + 1 from c) select x as linecnt, 0 as starttime, "
                                 "0 as endtime, 0 as fgnstartpos, 0 as fgntxtlen, 0 as chnstartpos, "
                                 "0 as chntxtlen, 'Hi' as fgntxt, '' as chntxt from c"));
         },
         "无法读取课文文件：" + lesson},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(ToFsPath(subtitle));
        std::filesystem::remove_all(ToFsPath(lesson));
        c.make();
        RequestPlay(FromFsPath(mediaFs));
        ASSERT_EQ(theApp.m_strScriptPath, c.file);
        TakeMessage();
        OpenAndWaitForPlayback();
        EXPECT_EQ(TakeMessage(), c.message);
        EXPECT_EQ(theApp.m_nSentenceCount, 0);
        EXPECT_EQ(theApp.m_strPlayState, "OnPlay");
        Player().Stop();
    }
}

// The engine may still be opening the media when the lesson's subtitle file
// is handed over (the first open after a fresh start, with every cache cold,
// takes seconds). Playback beginning then switched every subtitle off, so
// the bilingual subtitles never appeared on the video; only the video's own
// tracks go off now.
TEST_F(LessonOpeningTest, SubtitleFileGivenWhileTheEngineOpensStaysShown)
{
    RequestTalkLesson(10);
    ASSERT_TRUE(frame->IsTimerRunning(2300));
    frame->OnTimer(2300);
    if (CQuenlowView* view = LessonView()) {
        ASSERT_TRUE(testsupport::WaitForLessonText(*view));
    }
    // The subtitle files are written and given before playback has begun.
    WriteSubtitleFiles();
    ASSERT_TRUE(FileExists(theApp.m_strAssBothPath));
    frame->OnTimer(500);
    ASSERT_TRUE(frame->IsTimerRunning(600)) << "playback began before the file was given";
    ASSERT_TRUE(PumpUntil(
        [&] {
            frame->OnTimer(600);
            return !frame->IsTimerRunning(600);
        },
        10s));
    EXPECT_NE(Player().GetSpuId(), -1) << "no subtitle shown on the video";
    Player().Stop();
}

// After a seek by the arrow keys the time in the status bar follows at
// once, as the highlighted sentence and its counter do, instead of at the
// clock's next whole-second tick.
TEST_F(LessonOpeningTest, TimeShownFollowsAnArrowKeySeekAtOnce)
{
    PlayTalkLesson(30);
    ASSERT_FALSE(HasFatalFailure());
    const auto shown = [&] { return StatusText(kStatusTimeElement); };
    // The window's own timers run from here on.
    ASSERT_TRUE(testsupport::RunLoopUntil([&] { return theApp.m_strPlayState == "OnPlay" && shown().Left(5) == "00:01"; },
                                          10s))
        << shown().GetString();
    CQuenlowView* view = LessonView();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(testsupport::FocusWindow(*view->m_richText));
    // Just after the clock showed a new second: its next whole-second tick
    // is a second away.
    ASSERT_TRUE(testsupport::RunLoopUntil([&] { return shown().Left(5) == "00:02"; }, 5s)) << shown().GetString();
    wxUIActionSimulator keys;
    keys.Char(WXK_RIGHT);
    const auto pressed = std::chrono::steady_clock::now();
    ASSERT_TRUE(testsupport::RunLoopUntil([&] { return Player().GetTime() >= 10000; }, 5s)) << Player().GetTime();
    EXPECT_TRUE(testsupport::RunLoopUntil([&] { return shown().Left(4) == "00:1"; }, 3s)) << shown().GetString();
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - pressed);
    // The engine takes the seek and reports its time again in about 250 ms.
    EXPECT_LT(took.count(), 600) << "the time shown lagged the seek";
    Player().Stop();
}

// Opening another lesson clears the counter at once; the sentence of the
// lesson before is no longer highlighted either, while the new one loads.
TEST_F(LessonOpeningTest, OpeningAnotherLessonLeavesNoSentenceHighlighted)
{
    PlayTalkLesson();
    ASSERT_FALSE(HasFatalFailure());
    CQuenlowView* view = LessonView();
    ASSERT_NE(view, nullptr);
    // A sentence is lit, as following leaves it.
    view->m_richText->SetSelection(0, 5);
    const auto lit = [&] { return view->m_richText->GetSelectionEnd() > view->m_richText->GetSelectionStart(); };
    ASSERT_TRUE(lit());

    const std::string otherFs = program.path() + "other.mp4";
    MakeClip(otherFs);
    MakeLesson(program.ansi() + "other.script");
    RequestPlay(FromFsPath(otherFs));
    EXPECT_EQ(StatusText(kStatusSentenceElement), "第0句/共0句");
    EXPECT_FALSE(lit()) << "the lesson before stays highlighted";
    Player().Stop();
}

// Full screen by a real double click on the playing video and back by
// another, then another lesson dropped on the window, with the window pinged
// every 50 ms until each step has settled: none holds it over 100 ms. The
// drop is handed to the frame as the toolkit's drop target hands it; what
// follows - the playing media stopped, the play history written, the new
// lesson read and its media opened - is what used to hold the window (the
// history's commit waited for the disk, the engine's stop for its threads).
// Beside a busy machine the window also waits for the X server and the
// engine's threads, whose turns on a core the test cannot time: a step over
// the bound on a machine too busy to tell is undone (full screen the other
// way, the lesson before dropped back) and measured again.
TEST_F(LessonOpeningTest, RealTimeFullScreenAndADropNeverHoldTheWindow)
{
    PlayTalkLesson(30);
    ASSERT_FALSE(HasFatalFailure());
    const CString talk = FromFsPath(program.path() + "talk.mp4");
    const std::string otherFs = program.path() + "other.mp4";
    MakeClip(otherFs, 30);
    MakeLesson(program.ansi() + "other.script");
    const CString other = FromFsPath(otherFs);
    frame->ShowPane(frame->m_wndPlayerPane, true);
    CPlayerDlg* player = frame->m_wndPlayerPane->m_dlgPlayer;
    ASSERT_TRUE(testsupport::RunLoopUntil([&] { return testsupport::IsOnScreen(*player->m_staticVideo); }, 5s));
    const wxRect video = player->m_staticVideo->GetScreenRect();
    const wxPoint middle = video.GetPosition() + wxSize(video.width / 2, video.height / 2);
    wxUIActionSimulator mouse;
    mouse.MouseMove(middle);
    ASSERT_TRUE(testsupport::RunLoopUntil([&] { return wxGetMousePosition() == middle; }, 2s));

    // The pointer does not move: the video, full screen or not, lies under it.
    const auto fullScreen = [&](bool on) {
        return [&, on] {
            return player->IsVideoFullScreen() == on &&
                   !player->GetTimers().IsRunning(on ? CPlayerDlg::kTimerEnterFullScreen
                                                     : CPlayerDlg::kTimerLeaveFullScreen) &&
                   (on || frame->IsShown());
        };
    };
    const auto playing = [&](const CString& media) {
        return [&, media] {
            const CQuenlowView* view = LessonView();
            return theApp.m_strMediaPath == media && Player().GetState() == CVlcPlayer::kStatePlaying &&
                   view != nullptr && !view->IsLoadingLesson() && !view->IsTextBusy();
        };
    };
    const auto doubleClick = [] { ClickThroughXTest(2); };
    const auto settle = [](const std::function<void()>& action, const std::function<bool()>& settled) {
        return [action, settled] {
            action();
            EXPECT_TRUE(testsupport::RunLoopUntil(settled, 20s));
        };
    };
    const struct {
        const char* what;
        std::function<void()> action;
        std::function<bool()> settled;
        std::function<void()> undo;
    } steps[] = {
        {"full screen on", doubleClick, fullScreen(true), settle(doubleClick, fullScreen(false))},
        {"full screen off", doubleClick, fullScreen(false), settle(doubleClick, fullScreen(true))},
        {"a drop of another lesson", [&] { frame->OnDropFiles({other}); }, playing(other),
         settle([&] { frame->OnDropFiles({talk}); }, playing(talk))},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        const testsupport::SStall stall = testsupport::MeasureStallTrying(step.action, step.settled, 20s, step.undo);
        ASSERT_TRUE(stall.shown);
        const testing::AssertionResult held = testsupport::HeldUnder(stall);
        std::printf("%s: %s\n", step.what, held.message());
        if (testsupport::kToolkitTimesHeld) {
            EXPECT_TRUE(held);
        }
    }
    EXPECT_EQ(theApp.m_strScriptPath, program.ansi() + "other.script");
    Player().Stop();
}

// Opening media removes the subtitle files written for the media before it.
// Unlinking waits for the disk, so it runs on the frame's file worker in turn
// with the files' writing: with the worker busy, the open returns and the old
// files are still there; they go once the worker is free, and the new
// media's files, written after that, stay.
TEST_F(LessonOpeningTest, TheMediaBeforesSubtitleFilesAreRemovedOnTheFileWorker)
{
    PlayTalkLesson();
    ASSERT_FALSE(HasFatalFailure());
    WriteSubtitleFiles();
    const CString written = theApp.m_strAssBothPath;
    ASSERT_TRUE(IsRegularFile(written));
    std::atomic<bool> released{false};
    ASSERT_TRUE(frame->m_fileWorker.Post([&](const std::atomic<bool>& stopping) -> CFrameWorker::Completion {
        while (!released && !stopping)
            std::this_thread::sleep_for(5ms);
        return {};
    }));
    const std::string otherFs = program.path() + "other.mp4";
    MakeClip(otherFs);
    MakeLesson(program.ansi() + "other.script");
    RequestPlay(FromFsPath(otherFs));
    frame->OnTimer(2300);
    frame->KillTimer(CMainFrame::kTimerAssFiles);
    ASSERT_EQ(theApp.m_strScriptPath, program.ansi() + "other.script");
    EXPECT_TRUE(IsRegularFile(written)) << "removed on the interface thread";

    released = true;
    EXPECT_TRUE(PumpUntil([&] { return !IsRegularFile(written); }, 5s));
    ASSERT_TRUE(PumpUntil([&] { return Player().GetState() == CVlcPlayer::kStatePlaying; }, 10s));
    ASSERT_TRUE(testsupport::WaitForLessonText(*LessonView()));
    WriteSubtitleFiles();
    EXPECT_TRUE(IsRegularFile(theApp.m_strAssBothPath));
    Player().Stop();
}

// A lesson opened just before the window closes keeps its play-history
// record: the record waits on a worker behind other work (here jobs that run
// until their worker stops), and the close, which drops the workers' queues,
// still writes it.
TEST_F(LessonOpeningTest, ALessonOpenedAsTheWindowClosesKeepsItsHistoryRecord)
{
    const auto untilStopped = [](const std::atomic<bool>& stopping) -> CFrameWorker::Completion {
        while (!stopping)
            std::this_thread::sleep_for(5ms);
        return {};
    };
    ASSERT_TRUE(frame->m_worker.Post(untilStopped));
    ASSERT_TRUE(frame->m_fileWorker.Post(untilStopped));
    RequestTalkLesson();
    frame->OnTimer(2300);
    ASSERT_EQ(theApp.m_strMediaName, "talk.mp4");
    EXPECT_FALSE(theApp.RecordExists(theApp.m_strUserDataDbPath, theApp.m_strPlayHistoryTable, "talk.mp4"))
        << "written before its worker came to it";

    frame->Close(true);
    testsupport::DestroyApplicationWindows();
    EXPECT_TRUE(theApp.RecordExists(theApp.m_strUserDataDbPath, theApp.m_strPlayHistoryTable, "talk.mp4"));
    frame = testsupport::ShowTestFrame(program.ansi(), document);
    ASSERT_NE(frame, nullptr);
    frame->m_downloaderExchange.isDownloaderRunning = [] { return true; };
}

// Two short stories, one sentence a subtitle.
const std::vector<std::string> kRiverStory = {
    "The river runs past the old mill near the town.",
    "Children play on the bank every summer afternoon.",
    "Their parents watch them from the stone bridge.",
    "A boat carries apples down to the market.",
};
const std::vector<std::string> kWeatherStory = {
    "Welcome to the second lesson about the weather.",
    "It rained all morning in the city centre.",
    "In the afternoon the sun came out again.",
    "Tomorrow may be cold and windy once more.",
};

std::vector<CString> AsTexts(const std::vector<std::string>& lines)
{
    return std::vector<CString>(lines.begin(), lines.end());
}

// The entries of a story in the bilingual list: each starts with its number.
std::vector<CString> ListEntries(const std::vector<std::string>& lines)
{
    std::vector<CString> entries;
    for (size_t i = 0; i < lines.size(); ++i)
        entries.push_back(CString((std::to_string(i + 1) + "." + lines[i].substr(0, 16)).c_str()));
    return entries;
}

// A layout chosen while a lesson just opened is paused, before playback
// has begun: the sentences' places in the text were read only once it
// played, off the paragraph by then, so the whole paragraph lit up as its
// first sentence and no later sentence lit at all. Once it plays, the
// sentence heard is highlighted, and it alone.
TEST_F(LessonOpeningTest, ParagraphsChosenBeforePlayingLightTheSentenceHeardAlone)
{
    RequestPlay(MakeStory("river", kRiverStory, 20));
    OpenAndWaitForPlayback();
    ASSERT_FALSE(HasFatalFailure());
    frame->OnPause();
    ASSERT_TRUE(PumpUntil([&] { return Player().GetState() == CVlcPlayer::kStatePaused; }, 10s));
    CQuenlowView* view = LessonView();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->m_timers.IsRunning(CQuenlowView::kTimerTextPositions)) << "playback took the places already";

    ClickHomeButton(kCmdParagraphMode);
    ASSERT_TRUE(testsupport::RunLoopUntil([&] { return theApp.m_strTextLayout == "para" && !view->IsTextBusy(); }, 5s));
    wxStyledTextCtrl& text = *view->m_richText;
    const std::vector<CString> sentences = AsTexts(kRiverStory);
    std::string shown;
    const auto showsOnly = [&](int lit) {
        frame->Raise();
        shown = HighlightsShown(text, sentences);
        return shown == OnlyLit(sentences.size(), lit);
    };

    ASSERT_TRUE(testsupport::FocusWindow(text));
    wxUIActionSimulator keys;
    keys.Char(WXK_SPACE);
    for (int heard : {0, 1}) {
        SCOPED_TRACE(heard);
        ASSERT_TRUE(testsupport::RunLoopUntil(
            [&] { return theApp.m_nCurrentSentence == heard && Player().GetTime() > StoryStart(heard) + 200; }, 15s))
            << Player().GetTime();
        EXPECT_TRUE(testsupport::RunLoopUntil([&] { return showsOnly(heard); }, 2s)) << shown;
    }
    Player().Stop();
}

// The bilingual list marks the entry of the sentence heard. When another
// lesson opens, the counter says 第0句/共0句 and the list's mark of the
// lesson before goes with it; the new lesson's entry is marked as it plays.
// A file dropped on the list opens as one dropped on the lesson text.
TEST_F(LessonOpeningTest, BilingualListDropsTheLessonBeforesMarkOnAnOpen)
{
    RequestPlay(MakeStory("river", kRiverStory, 20));
    const CString weather = MakeStory("weather", kWeatherStory, 20);
    OpenAndWaitForPlayback();
    ASSERT_FALSE(HasFatalFailure());
    ClickHomeButton(kCmdBilingualListView);
    ASSERT_TRUE(testsupport::RunLoopUntil(
        [&] { return dynamic_cast<CDoubleLangFormView*>(frame->GetActiveView()) != nullptr; }, 3s));
    auto* list = dynamic_cast<CDoubleLangFormView*>(frame->GetActiveView());
    ASSERT_NE(list, nullptr);
    wxStyledTextCtrl& text = *list->m_richText;
    const std::vector<CString> river = ListEntries(kRiverStory);
    std::string shown;
    const auto showsOnly = [&](const std::vector<CString>& entries, int lit) {
        frame->Raise();
        shown = HighlightsShown(text, entries);
        return shown == OnlyLit(entries.size(), lit);
    };
    ASSERT_TRUE(testsupport::RunLoopUntil([&] { return showsOnly(river, 1); }, 15s)) << shown;

    RequestPlay(weather);
    EXPECT_EQ(StatusText(kStatusSentenceElement), "第0句/共0句");
    // The next lesson is read a second after the request: until then the
    // list shows nothing of the lesson before.
    EXPECT_EQ(text.GetLength(), 0) << FromWx(text.GetText()).GetString();

    // The window's own timers open the lesson and the media. Its first
    // entry is marked once its sentence is heard (the lesson text lights
    // nothing before then either), not while the media still opens.
    const std::vector<CString> entries = ListEntries(kWeatherStory);
    std::string markedEarly;
    EXPECT_TRUE(testsupport::RunLoopUntil(
        [&] {
            const int64_t t = Player().GetTime();
            const bool lit = showsOnly(entries, 0);
            if (t < StoryStart(0) - 100 && shown.find('+') != std::string::npos)
                markedEarly = shown + " at " + std::to_string(t) + " ms";
            return t > StoryStart(0) + 200 && lit;
        },
        20s))
        << shown;
    EXPECT_EQ(markedEarly, "");

    // The list takes dropped files as the lesson text does: the river again.
    auto* target = dynamic_cast<wxFileDropTarget*>(text.GetDropTarget());
    ASSERT_NE(target, nullptr) << "the list takes no files";
    const CString riverClip = program.ansi() + "river.mp4";
    wxArrayString dropped;
    dropped.Add(ToWx(riverClip));
    EXPECT_TRUE(target->OnDropFiles(10, 10, dropped));
    ASSERT_EQ(theApp.m_arrPlayList.GetSize(), 1);
    EXPECT_EQ(theApp.m_arrPlayList[0], riverClip);
    Player().Stop();
}

// The play history is written when a lesson opens. The store's commit
// waits for the disk, and for another program that holds the store; the
// window does not: here the store is held for the whole opening, and the
// open returns well within the store's quarter-second wait, the failure
// told afterwards.
TEST_F(LessonOpeningTest, OpeningDoesNotWaitForThePlayHistoryStore)
{
    ASSERT_TRUE(theApp.AddPlayHistory("earlier.mp4", "/media/earlier.mp4"));
    CSqliteDb holder;
    ASSERT_TRUE(holder.Open(theApp.m_strUserDataDbPath, CSqliteDb::ReadWrite));
    ASSERT_TRUE(holder.Exec("begin immediate"));
    RequestTalkLesson();
    TakeMessage();
    EXPECT_LT(testsupport::HeldMs([&] { frame->OnTimer(2300); }), 250) << "the open waited for the store";
    EXPECT_TRUE(PumpUntil([&] { return TakeMessage() == "无法保存播放记录：数据文件被占用"; }, 10s));
    holder.Exec("rollback");
    holder.Close();
    Player().Stop();
}

} // namespace
