// The longest stall of the interface thread in what a learner does with a
// large play list and a large lesson: a click, a Ctrl click, a Shift range
// and the selected items of a play list of 200,000 items; adding a playlist
// folder of 200,000 files, and /usr; opening a 10,000-sentence lesson,
// marking its words with a 50,000-word book, its paragraph layout, a
// 20,000-cue .srt and an .ass of 50,000 events just under the size bound.
// The window is pinged every 50 ms while each action runs and until its
// result shows; the stall is the longest time the thread did not answer
// (the action's own call, or a gap between pings less the 50 ms period), on
// the wall clock, against the learner's bound of 100 ms
// (testsupport::kWindowHoldBound); beside it the same less the interface
// thread's waits for a core, which the tests hold to the bound. Printed, not
// checked; scripts/bench runs it under Xvfb, on a quiet machine.
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include <gtest/gtest.h>
#include <wx/frame.h>

#include "tests/largelesson.h"
#include "catalogue/localviewtree.h"
#include "catalogue/playlistpane.h"
#include "lesson/core/lessonloader.h"
#include "lesson/quenlowview.h"
#include "platform/codepage.h"
#include "platform/file.h"
#include "platform/pathname.h"
#include "ui/wxtext.h"
#include "core/commandids.h"
#include "core/quenlow.h"
#include "core/startupdefaults.h"
#include "tests/appstateguard.h"
#include "tests/testsupport.h"
#include "tests/windowsupport.h"
#include "tests/windowhold.h"

namespace {

using namespace std::chrono_literals;

// Runs the action on the interface thread, then the event loop until `done`,
// pinging the window every 50 ms throughout, and prints the stall.
void MeasureStall(const char* what, const std::function<void()>& action, const std::function<bool()>& done)
{
    const testsupport::SStall stall = testsupport::MeasureStall(action, done, 300s);
    const double bound = static_cast<double>(testsupport::kWindowHoldBound.count());
    // The labels are program text (GB18030); the terminal reads UTF-8.
    std::printf("%-46s longest stall %6.0f ms %s %.0f ms (call %6.0f ms, held %6.0f ms, idle %3.0f ms), "
                "shown after %7.0f ms%s\n",
                AnsiToUtf8Bytes(CString(what).view()).c_str(), stall.longestMs, stall.longestMs < bound ? "<" : ">=",
                bound, stall.callMs, stall.heldMs, stall.idleMs, stall.shownMs, stall.shown ? "" : " (NOT FINISHED)");
    std::fflush(stdout);
}

// A left press where the toolkit delivers it, on an item scrolled into view.
void Press(CViewTree& tree, wxTreeItemId item, bool ctrl, bool shift)
{
    tree.ScrollTo(item);
    testsupport::DrainEvents();
    testsupport::PressTreeItem(tree, item, ctrl, shift);
}

void MakeEmptyFiles(const std::string& folderFs, int count)
{
    std::filesystem::create_directories(folderFs);
    for (int n = 0; n < count; ++n) {
        char name[64];
        std::snprintf(name, sizeof name, "clip%06d.%s", n, n % 2 == 0 ? "mp4" : "mp3");
        const int fd = ::open((folderFs + name).c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
        if (fd >= 0)
            ::close(fd);
    }
}

class StallFigures : public testing::Test {
protected:
    void SetUp() override
    {
        CQuenlowApp paths;
        ApplyStartupDefaults(paths, program.ansi());
        ASSERT_TRUE(CreateDataFolders(paths).empty());
        guard.UseStartupValues(program.ansi(), {&CQuenlowApp::m_strUserDataDbPath,
                                                &CQuenlowApp::m_strLocalPlaylistTable,
                                                &CQuenlowApp::m_strPlayHistoryTable});
        guard.Keep(&CQuenlowApp::m_arrPlayList);
        frame = new wxFrame(nullptr, wxID_ANY, "stalls", wxDefaultPosition, wxSize(900, 700));
    }
    void TearDown() override
    {
        frame->Destroy();
        testsupport::DrainEvents();
    }

    testsupport::TempProgramFolder program;
    testsupport::AppStateGuard guard;
    wxFrame* frame = nullptr;
};

TEST_F(StallFigures, APlayListOf200000Items)
{
    constexpr int kItems = 200000;
    auto* pane = new CPlayListPane;
    ASSERT_TRUE(pane->Create(frame, "Playlist(播放列表)", 602));
    CLocalViewTree& tree = *pane->m_wndTree;
    wxEvtHandler sink;
    tree.SetCommandTarget(&sink);
    frame->Show();
    const wxTreeItemId root = tree.GetRootItem();
    const wxTreeItemId current = tree.AppendItem(root, ToWx("当前播放列表"));
    const wxTreeItemId big = tree.AppendItem(root, "big", CLocalViewTree::kImageFolder);
    std::vector<wxTreeItemId> items;
    for (int n = 0; n < kItems; ++n) {
        const wxString name = wxString::Format("clip%06d.mp4", n);
        items.push_back(tree.AppendItem(big, name, CLocalViewTree::kImageVideo));
        tree.AppendItem(current, name, CLocalViewTree::kImageVideo);
    }
    tree.Expand(big);
    tree.Expand(current);
    testsupport::RunLoopFor(500ms);
    std::printf("%d items in a playlist folder and as many in the current play list, both open\n", kItems);

    MeasureStall("a click on an item", [&] { Press(tree, items[kItems / 2], false, false); },
                 [] { return true; });
    MeasureStall("a Ctrl click", [&] { Press(tree, items[kItems / 2 + 10], true, false); },
                 [] { return true; });
    MeasureStall("a Shift click over 1,000 items", [&] { Press(tree, items[kItems / 2 + 1000], false, true); },
                 [] { return true; });
    MeasureStall("the selected items (menu commands)", [&] { tree.GetSelectedShownItems(); },
                 [] { return true; });
    MeasureStall("a second click", [&] { Press(tree, items[kItems - 1], false, false); },
                 [] { return true; });
}

TEST_F(StallFigures, AddingAPlaylistFolder)
{
    auto* pane = new CPlayListPane;
    ASSERT_TRUE(pane->Create(frame, "Playlist(播放列表)", 602));
    CLocalViewTree& tree = *pane->m_wndTree;
    frame->Show();
    testsupport::RunLoopFor(300ms);
    const std::string bigFs = program.path() + "big/";
    MakeEmptyFiles(bigFs, 200000);
    for (const std::string& folder : {bigFs, std::string("/usr/")}) {
        pane->m_browseForFolder = [&] { return FromFsPath(folder); };
        const std::string what = "adding " + (folder == bigFs ? std::string("200,000 files") : folder);
        MeasureStall(what.c_str(), [&] { pane->OnNewPlayFolder(); }, [&] { return !tree.IsFilling(); });
        // Each folder is added to a tree without the one before.
        tree.DeleteChildItems(tree.GetRootItem());
    }
}

// Lesson files of a given text in the program folder.
CString WriteLessonFile(const testsupport::TempProgramFolder& program, const std::string& name,
                        const std::string& bytes)
{
    return FromFsPath(program.write(name, bytes));
}

TEST_F(StallFigures, ALargeLesson)
{
    largelesson::MarkingFiles files;
    auto* view = new CQuenlowView;
    ASSERT_TRUE(view->Create(frame, 501));
    view->OnInitialUpdate();
    frame->Show();
    view->SetSize(frame->GetClientSize());
    view->m_getPlayerTime = [] { return int64_t{0}; };
    view->m_getPlayerState = [] { return 3; };
    view->m_seekPlayer = [](int64_t) {};
    view->m_pausePlayer = [] {};
    testsupport::AppStateGuard state(&CQuenlowApp::m_strPlayState, &CQuenlowApp::m_strTextLayout,
                                     &CQuenlowApp::m_strWordBookPath, &CQuenlowApp::m_strScriptPath,
                                     &CQuenlowApp::m_strDocumentLoaded, &CQuenlowApp::m_strPlaybackStarted);
    theApp.m_strPlayState = "OnPlay";
    theApp.m_strPlaybackStarted = "true";
    theApp.m_bScriptLoaded = 1;
    theApp.m_strTextLayout = "script";
    theApp.m_strDocumentLoaded = "true";
    theApp.m_strWordBookPath = files.book();

    const CString srtPath = WriteLessonFile(program, "cues.srt", largelesson::LargeSrt(20000));
    const std::string ass = largelesson::LargeAss(kMaxSubtitleFileBytes);
    const CString assPath = WriteLessonFile(program, "events.ass", ass);

    // A lesson is shown once it is read, its text is in, the positions pass
    // has run and the marks are back on it.
    const auto textDone = [&] { return !view->IsLoadingLesson() && !view->IsTextBusy(); };
    const auto positionsDone = [&] {
        return textDone() && !view->m_timers.IsRunning(CQuenlowView::kTimerTextPositions);
    };
    const auto open = [&](const CString& path) {
        theApp.m_strScriptPath = path;
        view->LoadSubtitleFile();
    };
    MeasureStall("opening the 10,000-sentence lesson", [&] { open(files.lesson()); }, positionsDone);
    MeasureStall("标记单词 with the 50,000-word book", [&] { view->MarkWords(); }, textDone);
    MeasureStall("the same lesson again (a repeat)", [&] { open(files.lesson()); }, positionsDone);
    view->MarkWords();
    testsupport::RunLoopUntil(textDone, 60s);
    MeasureStall("段落模式", [&] {
        wxCommandEvent command(wxEVT_MENU, kCmdParagraphMode);
        view->ProcessWindowEvent(command);
    }, textDone);
    theApp.m_strTextLayout = "script";
    MeasureStall("a 20,000-cue .srt", [&] { open(srtPath); }, positionsDone);
    const std::string assWhat = "an .ass of " + std::to_string(ass.size() / 1024) + " KiB";
    MeasureStall(assWhat.c_str(), [&] { open(assPath); }, positionsDone);
}

} // namespace
