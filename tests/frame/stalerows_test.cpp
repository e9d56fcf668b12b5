// Rows of the play-list tree that no longer match the disk. A media row whose
// file was renamed, deleted or replaced by a folder since it was listed used
// to play another file without a word (the one played before, or the first
// of its folder, which then went into the history); now it plays nothing and
// says "播放文件不存在！". The same holds when the play list moves on to such
// an entry at the end of a clip or by 下一媒体: the clip that ended used to be
// taken for ended again at the next tick, and the list moved on past the
// missing entry to the first file. A playlist folder moved on the disk used to vanish
// from the tree while its record stayed, so it could be neither deleted nor
// added again from its new place; now it shows greyed and can be deleted. A
// folder that does not exist is no longer accepted when the dialog names it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <wx/uiaction.h>

#include "catalogue/localviewtree.h"
#include "catalogue/playlistpane.h"
#include "core/quenlow.h"
#include "core/quenlowdoc.h"
#include "frame/mainfrm.h"
#include "platform/file.h"
#include "playback/playerdlg.h"
#include "playback/playerpane.h"
#include "tests/framesupport.h"
#include "tests/lessonmedia.h"
#include "tests/testsupport.h"
#include "tests/windowsupport.h"
#include "ui/messagebox.h"
#include "ui/wxtext.h"

namespace {

using namespace std::chrono_literals;

class PlayListOnDiskTest : public testing::Test {
protected:
    void SetUp() override
    {
        frame = testsupport::ShowTestFrame(program.ansi(), document);
        ASSERT_NE(frame, nullptr);
        frame->m_downloaderExchange.isDownloaderRunning = [] { return true; };
        // The start-up steps would fill the tree anew under the test's feet.
        frame->OnTimer(CMainFrame::kTimerDelayedStartup);
        frame->OnTimer(CMainFrame::kTimerTreeRefresh);
        ASSERT_TRUE(testsupport::WaitForPlayListTree(*frame));
        // Notices stay in the slot for the test to read.
        frame->KillTimer(CMainFrame::kTimerMessageSlot);
        testsupport::TakeMessages();
    }

    void TearDown() override
    {
        SetMessageBoxHandler({});
        frame->m_wndPlayListPane->m_browseForFolder = {};
        frame->Close(true);
        testsupport::DestroyApplicationWindows();
        theApp.m_strPlayFilePath.Empty();
        theApp.m_arrPlayList.RemoveAll();
        testsupport::TakeMessages();
    }

    CLocalViewTree& Tree() { return *frame->m_wndPlayListPane->m_wndTree; }

    wxTreeItemId Shown(const CString& text) { return Tree().FindItemByText(Tree().GetRootItem(), text); }

    bool Stored(const CString& key)
    {
        return theApp.RecordExists(theApp.m_strUserDataDbPath, theApp.m_strLocalPlaylistTable, key);
    }

    testsupport::TempProgramFolder program;
    CQuenlowDoc document;
    CMainFrame* frame = nullptr;
};

enum class Change { Renamed, Deleted, ReplacedByAFolder };

// How the stale entry is reached: its row double-clicked, or the play list
// moving on to it from b2.mp4 (at the end of the clip, or by 下一媒体).
enum class Reach { DoubleClick, ClipEnd, NextMedia };

struct SStaleRow {
    const char* name;
    Change change;
    bool playedBefore;   // b2.mp4 was played before the stale row is reached
    Reach reach = Reach::DoubleClick;
};

class StaleRowOnScreenTest : public PlayListOnDiskTest, public testing::WithParamInterface<SStaleRow> {
protected:
    // The stale row is double-clicked with the real pointer where the tree
    // shows it.
    void DoubleClickOnScreen(const wxTreeItemId& stale, const std::function<bool()>& toldMissing)
    {
        frame->Raise();
        Tree().ScrollTo(stale);
        // The click and double-click steps act 300 ms after the clicks; the
        // engine may still be telling of the file played before. The pane settles its size after it is shown; a double click that
        // arrived before it did reached no row, and is made again.
        wxUIActionSimulator mouse;
        for (int attempt = 0; attempt < 3 && !toldMissing() && theApp.m_strPlayFilePath.IsEmpty(); ++attempt) {
            wxRect rect, settled;
            ASSERT_TRUE(testsupport::RunLoopUntil(
                [&] {
                    const bool shown = testsupport::IsOnScreen(Tree()) && Tree().GetBoundingRect(stale, rect, true);
                    const bool same = shown && rect == settled && Tree().GetScreenPosition() == m_treeAt;
                    settled = rect;
                    m_treeAt = Tree().GetScreenPosition();
                    return same;
                },
                5s));
            const wxPoint middle = Tree().ClientToScreen(wxPoint(rect.x + rect.width / 2, rect.y + rect.height / 2));
            mouse.MouseMove(middle);
            ASSERT_TRUE(testsupport::RunLoopUntil([&] { return wxGetMousePosition() == middle; }, 2s));
            mouse.MouseDblClick();
            testsupport::RunLoopUntil([&] { return toldMissing() || !theApp.m_strPlayFilePath.IsEmpty(); }, 3s);
        }
        testsupport::RunLoopFor(2 * std::chrono::milliseconds(CLocalViewTree::kClickDelay));
    }

    // While b2.mp4 plays, the list moves on to c3.mp4 at the clip's end or
    // by the player's 下一媒体. A clip left playing ends and moves the list
    // on after it, so the step ends only when the player has stopped or
    // another file was asked to play.
    void MoveOnFromThePlayingClip(Reach reach, const std::function<bool()>& toldMissing)
    {
        if (reach == Reach::NextMedia)
            frame->m_wndPlayerPane->m_dlgPlayer->OnBnClickedNextMedia();
        ASSERT_TRUE(testsupport::RunLoopUntil(
            [&] {
                toldMissing();
                return theApp.m_strPlayState != "OnPlay" || !theApp.m_strPlayFilePath.IsEmpty();
            },
            30s));
        // Nothing is left to move the list on once more.
        EXPECT_FALSE(frame->IsTimerRunning(CMainFrame::kTimerTimeDisplay));
    }
    wxPoint m_treeAt;
};

TEST_P(StaleRowOnScreenTest, PlaysNothingAndSaysTheFileIsMissing)
{
    const SStaleRow& row = GetParam();
    for (const char* name : {"talks/a1.mp4", "talks/b2.mp4", "talks/c3.mp4"})
        program.write(name, "v");
    // The play list moves on only from a clip the engine really plays.
    if (row.reach != Reach::DoubleClick)
        testsupport::MakeClip(program.path() + "talks/b2.mp4", 3);
    ASSERT_TRUE(theApp.PutRecord(theApp.m_strLocalPlaylistTable, "talks", program.ansi() + "talks", "", "", "", ""));
    ASSERT_TRUE(testsupport::RefreshPlayListTree(*frame));
    frame->OnPlaylist();
    // The folder opens at a click and lists its files.
    Tree().SetCaret(Shown("talks"));
    Tree().OnClickTick();
    ASSERT_TRUE(testsupport::WaitForPlayListTree(*frame));
    const wxTreeItemId stale = Tree().FindItemByText(Shown("talks"), "c3.mp4");
    ASSERT_TRUE(stale.IsOk());

    if (row.playedBefore) {
        Tree().SetCaret(Tree().FindItemByText(Shown("talks"), "b2.mp4"));
        Tree().OnDoubleClickTick();
        ASSERT_TRUE(testsupport::PumpUntil([] { return !theApp.m_strPlayFilePath.IsEmpty(); }));
        ASSERT_EQ(theApp.m_strPlayFilePath, program.ansi() + "talks/b2.mp4");
        if (row.reach != Reach::DoubleClick) {
            ASSERT_TRUE(testsupport::RunLoopUntil([] { return theApp.m_strPlayState == "OnPlay"; }, 20s));
        }
        frame->OnPlaylist();   // a play hides the pane
    }
    // Whatever starts now shows here.
    theApp.m_strPlayFilePath.Empty();
    testsupport::TakeMessages();

    const std::filesystem::path c3 = program.path() + "talks/c3.mp4";
    switch (row.change) {
    case Change::Renamed: std::filesystem::rename(c3, program.path() + "talks/c4.mp4"); break;
    case Change::Deleted: std::filesystem::remove(c3); break;
    case Change::ReplacedByAFolder:
        std::filesystem::remove(c3);
        std::filesystem::create_directory(c3);
        break;
    }

    std::vector<CString> notices;
    const auto toldMissing = [&] {
        for (const CString& notice : testsupport::TakeMessages())
            notices.push_back(notice);
        return std::find(notices.begin(), notices.end(), CString("播放文件不存在！")) != notices.end();
    };
    if (row.reach == Reach::DoubleClick)
        DoubleClickOnScreen(stale, toldMissing);
    else
        MoveOnFromThePlayingClip(row.reach, toldMissing);
    ASSERT_FALSE(HasFatalFailure());
    toldMissing();
    EXPECT_EQ(std::count(notices.begin(), notices.end(), CString("播放文件不存在！")), 1)
        << "told: " << ::testing::PrintToString(notices);
    EXPECT_EQ(theApp.m_strPlayFilePath, "") << "another file played";
    EXPECT_FALSE(theApp.RecordExists(theApp.m_strUserDataDbPath, theApp.m_strPlayHistoryTable, "a1.mp4"))
        << "the first file of the folder went into the history";
}

INSTANTIATE_TEST_SUITE_P(
    Rows, StaleRowOnScreenTest,
    testing::Values(SStaleRow {"Renamed", Change::Renamed, false}, SStaleRow {"Deleted", Change::Deleted, false},
                    SStaleRow {"ReplacedByAFolder", Change::ReplacedByAFolder, false},
                    SStaleRow {"RenamedAfterAPlay", Change::Renamed, true},
                    SStaleRow {"DeletedAfterAPlay", Change::Deleted, true},
                    SStaleRow {"ReplacedByAFolderAfterAPlay", Change::ReplacedByAFolder, true},
                    SStaleRow {"RenamedAtTheClipsEnd", Change::Renamed, true, Reach::ClipEnd},
                    SStaleRow {"DeletedAtTheClipsEnd", Change::Deleted, true, Reach::ClipEnd},
                    SStaleRow {"ReplacedByAFolderAtTheClipsEnd", Change::ReplacedByAFolder, true, Reach::ClipEnd},
                    SStaleRow {"RenamedByNextMedia", Change::Renamed, true, Reach::NextMedia},
                    SStaleRow {"DeletedByNextMedia", Change::Deleted, true, Reach::NextMedia},
                    SStaleRow {"ReplacedByAFolderByNextMedia", Change::ReplacedByAFolder, true, Reach::NextMedia}),
    [](const testing::TestParamInfo<SStaleRow>& row) { return std::string(row.param.name); });

// A folder moved on the disk after it was added stays in the tree, greyed,
// until the learner deletes it; then it can be added from its new place.
TEST_F(PlayListOnDiskTest, AMovedFolderShowsGreyedAndCanBeDeletedAndAddedAgain)
{
    program.write("ren/a.mp4", "v");
    ASSERT_TRUE(theApp.PutRecord(theApp.m_strLocalPlaylistTable, "ren", program.ansi() + "ren", "", "", "", ""));
    ASSERT_TRUE(testsupport::RefreshPlayListTree(*frame));
    ASSERT_TRUE(Shown("ren").IsOk());
    EXPECT_FALSE(Tree().ShowsFolderMissing(Shown("ren")));
    testsupport::TakeMessages();

    std::filesystem::create_directory(program.path() + "moved");
    std::filesystem::rename(program.path() + "ren", program.path() + "moved/ren");
    ASSERT_TRUE(testsupport::RefreshPlayListTree(*frame));
    ASSERT_TRUE(Shown("ren").IsOk()) << "the moved folder left the tree";
    EXPECT_TRUE(Tree().ShowsFolderMissing(Shown("ren")));
    EXPECT_NE(Tree().GetItemTextColour(Shown("ren")), Tree().GetItemTextColour(Shown("播放历史")));
    EXPECT_TRUE(Stored("ren"));
    const CString missing = CLocalViewTree::MissingFolderText(program.ansi() + "ren");
    EXPECT_EQ(testsupport::TakeMessages(), std::vector<CString> {missing});
    // Told once in the run, not at every refresh.
    ASSERT_TRUE(testsupport::RefreshPlayListTree(*frame));
    EXPECT_EQ(testsupport::TakeMessages(), std::vector<CString> {});
    // A click on it says where it was looked for.
    Tree().SetCaret(Shown("ren"));
    Tree().OnClickTick();
    EXPECT_EQ(testsupport::TakeMessages(), std::vector<CString> {missing});

    // From its new place it is refused while the old one stands...
    frame->m_wndPlayListPane->m_browseForFolder = [&] { return program.ansi() + "moved/ren"; };
    frame->m_wndPlayListPane->OnNewPlayFolder();
    EXPECT_EQ(testsupport::TakeMessages(), std::vector<CString> {"有同名文件夹存在，不能重复添加文件夹！"});
    // ...which the learner deletes, and adds it again.
    SetMessageBoxHandler([](const CString&, const CString&, long) { return wxOK; });
    Tree().SetCaret(Shown("ren"));
    frame->m_wndPlayListPane->OnDeletePlayFolder();
    EXPECT_EQ(testsupport::TakeMessages(), std::vector<CString> {"成功删除目录"});
    EXPECT_FALSE(Shown("ren").IsOk());
    EXPECT_FALSE(Stored("ren"));
    frame->m_wndPlayListPane->OnNewPlayFolder();
    ASSERT_TRUE(testsupport::WaitForPlayListTree(*frame));
    EXPECT_EQ(testsupport::TakeMessages(), std::vector<CString> {});
    EXPECT_EQ(theApp.GetRecordText("ren"), program.ansi() + "moved/ren");
    ASSERT_TRUE(Shown("ren").IsOk());
    EXPECT_FALSE(Tree().ShowsFolderMissing(Shown("ren")));
    EXPECT_TRUE(Tree().FindItemByText(Shown("ren"), "a.mp4").IsOk());
}

// A path the folder dialog returns that names no folder (typed, or completed
// to a folder deleted meanwhile) is refused, and nothing is stored.
TEST_F(PlayListOnDiskTest, AFolderMissingWhenAddedIsRefused)
{
    program.write("file.mp4", "v");
    struct Case {
        const char* why;
        const char* path;
    };
    const Case cases[] = {
        {"no such folder", "nowhere"},
        {"a file, not a folder", "file.mp4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const CString path = program.ansi() + c.path;
        frame->m_wndPlayListPane->m_browseForFolder = [path] { return path; };
        frame->m_wndPlayListPane->OnNewPlayFolder();
        EXPECT_EQ(testsupport::TakeMessages(), std::vector<CString> {"文件夹不存在，不能添加为播放目录：" + path});
        EXPECT_FALSE(Stored(c.path));
        EXPECT_FALSE(Shown(c.path).IsOk());
    }
}

} // namespace
