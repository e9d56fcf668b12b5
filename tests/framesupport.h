// Helpers of the tests of the program's own windows: a main frame over a
// test program folder, a lesson loaded into the lesson view, and closing the
// windows the application object keeps.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/cstring.h"
#include "core/quenlowdoc.h"
#include "tests/appstateguard.h"
#include "tests/testsupport.h"
#include "tests/windowsupport.h"

class CMainFrame;
class CQuenlowView;
class CRibbonStatusBar;
class wxRect;
class CVlcPlayer;
enum class ELessonLoadResult;

namespace testsupport {

// Loads theApp.m_strScriptPath into the lesson view and handles events until
// its text is complete and marked; the loader's result (a test failure when
// it takes over 30 s).
ELessonLoadResult LoadLessonIntoView(CQuenlowView& view);
// Handles events until the lesson view has no text or marks left to put in.
bool WaitForLessonText(CQuenlowView& view);

// What of the status bar a learner cannot read in `within` (screen
// coordinates): an element reaching outside, a text drawn cut short, or
// drawn without all of its figures (a pane may drop its figures' labels);
// empty when every element shows whole.
std::string StatusBarCut(CRibbonStatusBar& bar, const wxRect& within);

// A main frame over the program folder, created and shown, with an empty
// document; null (and a test failure) when it cannot be created.
CMainFrame* ShowTestFrame(const CString& programFolder, CQuenlowDoc& document);

// The program's own exit tear-down (DestroyAppWindows: every parentless
// window, the application's pointers cleared) between two drains of the
// pending events, so the windows are really gone when it returns.
void DestroyApplicationWindows();

// Handles events until the play history, read on the frame's worker, is in
// the play-list tree; false when it is not within the test's time.
bool WaitForPlayListTree(CMainFrame& frame);
// Refreshes the play list as the frame's timer does, and waits for it.
bool RefreshPlayListTree(CMainFrame& frame);

// Opens a short clip, made in the folder `folderFs`, in the frame's main
// player: play then has something the engine can play (play of an empty
// player ends stopped with a message).
bool OpenClipInMainPlayer(CMainFrame& frame, const std::string& folderFs);

// A shown main frame over a temporary program folder whose media engine has
// dummy outputs and reads no subtitle file by itself. The folder is current
// while the test runs (the engine reads its configuration relative to it).
// The frame's downloader counts as running: nothing is started, and what it
// is sent stays in the queue. Tear-down closes every window of the program
// and puts back the hand-over fields and the cloud disk's home page.
class PlayingFrameTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    CVlcPlayer& Player();
    // A clip "<name>.mp4" of `seconds` in the program folder with a subtitle
    // file written beside it by hand (CR LF line ends): sentence i is
    // lines[i], heard from StoryStart(i) for kStoryLine ms, with its Chinese
    // line "第i句". The media's path.
    CString MakeStory(const std::string& name, const std::vector<std::string>& lines, int seconds = 30);
    static int StoryStart(int sentence) { return 500 + 4000 * sentence; }
    static constexpr int kStoryLine = 3900;

    TempProgramFolder program;
    CQuenlowDoc document;
    CMainFrame* frame = nullptr;
    // The engine's Player.cfg; a test that reads the video off the screen
    // sets a drawing output before SetUp.
    std::string engineConfig = "sub-autodetect-file=0\nvout=dummy\naout=adummy\n";

private:
    std::string m_previousFolder;
    AppStateGuard m_appState;
};

} // namespace testsupport
