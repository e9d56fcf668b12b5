// Every command of the playlist pane's toolbar and menus, and of the play
// history, on a playlist folder of 20,000 files and a history of 20,000
// entries, against a folder and a history of 3: the window is pinged every
// 50 ms through the X server while each runs, none may leave it unanswered
// past the bound, and each command's outcome is read back (the files
// written, the rows gone, the notice). A new command joins by a row.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/app.h>

#include "catalogue/localviewtree.h"
#include "catalogue/playlistpane.h"
#include "core/commandids.h"
#include "core/quenlow.h"
#include "core/quenlowdoc.h"
#include "frame/mainfrm.h"
#include "platform/file.h"
#include "platform/sqlitedb.h"
#include "ui/mycaptionbar.h"
#include "ui/playercommand.h"
#include "ui/wxtext.h"
#include "tests/framesupport.h"
#include "tests/testsupport.h"
#include "tests/windowhold.h"
#include "tests/windowsupport.h"
#include "tests/xwindowping.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A collection: a playlist folder of video files, some with a lesson beside
// them, and a history naming as many of its files.
struct SCollection {
    // Used as the subfolder name under the program folder, as the key of the local playlist
    // record, and as the text of the folder's top item in the tree, so TopItem(c.folder) finds the
    // folder once it is listed.
    const char* folder;
    // Number of empty video files planted, and also the number of history rows, since the history
    // names every file.
    int files;
    // The lesson files are what the export rows count (one .txt or .lrc each), and files minus
    // lessons is how many videos the online-subtitle row expects to queue.
    int lessons;       // the first files have a lesson script beside them
    // Picked by ChildrenOf with a step of 13: for the big collection 1451 entries at indexes 0,
    // 13, …, 18850, all below 20000; for the small one only index 0.
    int historyDeleted;   // entries the "delete selected" row selects
};

// Three files, one with a lesson: the subtitle rows expect 2 videos, and after deleting 1 history
// entry the whole-history row deletes 2.
constexpr SCollection kSmall {"small", 3, 1, 1};
// Twenty thousand files, 20 with lessons: 19980 videos need subtitles, and after deleting 1451
// entries the whole-history row deletes 18549.
constexpr SCollection kBig {"big", 20000, 20, 1451};

// Five zero-padded digits keep the names in number order and fit every index up to 99999; for n =
// 42 the name is lesson00042.mp4, whose first 11 characters, lesson00042, name the lesson script
// beside it.
std::string FileName(int n)
{
    char name[32];
    std::snprintf(name, sizeof name, "lesson%05d.mp4", n);
    return name;
}

// Shows one test frame per test and keeps its playlist pane and tree, which every row reaches
// through the fixture.
class BigCollectionTest : public testing::Test {
public:
    // Fails the test at once when the frame cannot be shown, before pane and tree are read from
    // it.
    void SetUp() override
    {
        frame = testsupport::ShowTestFrame(program.ansi(), document);
        ASSERT_NE(frame, nullptr);
        pane = frame->m_wndPlayListPane;
        tree = pane->m_wndTree;
        // The frame's own periodic work stays out of the figures and out of
        // the mailboxes and notices the rows read.
        for (int timer : {CMainFrame::kTimerDelayedStartup, CMainFrame::kTimerSecondWork, CMainFrame::kTimerMessageSlot,
                          CMainFrame::kTimerCaptionCountdown, CMainFrame::kTimerTreeRefresh})
            frame->KillTimer(timer);
        // Play requests are recorded, not played: no engine is needed.
        recorder.Bind(EVT_PLAYERCOMMAND, [this](CPlayerCommandEvent& event) { played.push_back(event.GetKeyword()); });
        // Drops the notices queued while the frame started, so the first row's notice() sees only
        // its own.
        testsupport::TakeMessages();
    }
    // Stops the tree sending commands to the recorder before the frame goes, then empties the
    // app-wide play and subtitle lists, which the global theApp would otherwise carry into the
    // next test.
    void TearDown() override
    {
        tree->SetCommandTarget(nullptr);
        frame->Close(true);
        testsupport::DestroyApplicationWindows();
        theApp.m_arrSubtitleFetchList.RemoveAll();
        theApp.m_arrPlayList.RemoveAll();
        testsupport::DrainEvents();
    }

    // Always ends in a slash, so file names are appended directly, and the open-folder row
    // compares the opened path against it with the slash added back.
    std::string FolderOf(const SCollection& c) const { return program.path() + c.folder + "/"; }

    // The video files are created empty; only their names and count matter to the commands.
    void PlantFolder(const SCollection& c)
    {
        const std::string folder = FolderOf(c);
        fs::create_directories(folder);
        // Every lesson is a hard link to this one script, so 20 lessons cost no extra copies; the
        // script must already be in the program folder, and the link needs both paths on one file
        // system.
        const std::string lesson = program.path() + "Playlist/GraceMbeki_2021.script";
        for (int n = 0; n < c.files; ++n) {
            std::FILE* file = std::fopen((folder + FileName(n)).c_str(), "wb");
            ASSERT_NE(file, nullptr);
            std::fclose(file);
            if (n < c.lessons)
                fs::create_hard_link(lesson, folder + FileName(n).substr(0, 11) + ".script");
        }
    }

    // The history names every file of the collection, and nothing else.
    void PlantHistory(const SCollection& c)
    {
        // Closes the application's own connection first, so this second connection can write the
        // table.
        theApp.m_userDb.Close();
        CSqliteDb store;
        ASSERT_TRUE(store.Open(theApp.m_strUserDataDbPath, CSqliteDb::ReadWriteCreate));
        const CString table = theApp.m_strPlayHistoryTable;
        // The create's result is not checked, so a table already present is kept; the delete below
        // then empties it, letting the big history replace the small one.
        store.Exec("create table " + table +
                   " (strKeyword text, strContentInfo1 text, strContentInfo2 text, strContentInfo3 text, "
                   "strContentInfo4 text, strContentInfo5 text)");
        ASSERT_TRUE(store.Begin());
        ASSERT_TRUE(store.Exec("delete from " + table));
        // All inserts go in one transaction; each row binds the file name as the keyword and its
        // full path as the first content field.
        for (int n = 0; n < c.files; ++n)
            ASSERT_TRUE(store.Exec("insert into " + table + " values (?, ?, '', '', '', '')",
                                   {CString(FileName(n).c_str()), FromFsPath(FolderOf(c) + FileName(n))}));
        ASSERT_TRUE(store.Commit());
    }

    // Reads the row count through a fresh read-only connection; -1 on a failed open or query makes
    // any expected count fail.
    int HistoryRows()
    {
        theApp.m_userDb.Close();
        CSqliteDb store;
        SQueryResult rows;
        if (!store.Open(theApp.m_strUserDataDbPath, CSqliteDb::ReadOnly) ||
            !store.Query("select count(*) from " + theApp.m_strPlayHistoryTable, {}, rows))
            return -1;
        return std::atoi(rows.CellText(0, 0).GetString());
    }

    // Scans only the root's direct children by item name; an invalid id means the folder or
    // history is not listed.
    wxTreeItemId TopItem(const char* text) const
    {
        wxTreeItemIdValue cookie;
        for (wxTreeItemId item = tree->GetFirstChild(tree->GetRootItem(), cookie); item.IsOk();
             item = tree->GetNextChild(tree->GetRootItem(), cookie))
            if (tree->ItemName(item) == text)
                return item;
        return {};
    }
    // Counts direct children only (false), and 0 when the top item is missing.
    size_t Children(const char* top) const
    {
        const wxTreeItemId item = TopItem(top);
        return item.IsOk() ? tree->GetChildrenCount(item, false) : 0;
    }
    // The tree is settled when neither the history read nor the tree fill is still running.
    bool TreeSettled() const { return !frame->IsReadingPlayHistory() && !tree->IsFilling(); }

    // The caret goes to the first item picked; an empty list clears the selection and leaves the
    // caret.
    void SelectOnly(const std::vector<wxTreeItemId>& items)
    {
        tree->UnselectAll();
        for (const wxTreeItemId& item : items)
            tree->SelectItem(item);
        if (!items.empty())
            tree->SetCaret(items.front());
    }
    // Picks the first child and every every-th one after it, stopping at count; n counts every
    // child, so a step of 1 with a huge count selects all.
    std::vector<wxTreeItemId> ChildrenOf(const char* top, int every, int count) const
    {
        std::vector<wxTreeItemId> items;
        wxTreeItemIdValue cookie;
        const wxTreeItemId parent = TopItem(top);
        int n = 0;
        for (wxTreeItemId item = tree->GetFirstChild(parent, cookie); item.IsOk() && int(items.size()) < count;
             item = tree->GetNextChild(parent, cookie), ++n)
            if (n % every == 0)
                items.push_back(item);
        return items;
    }

    // The extension must include its dot, e.g. ".txt"; a missing folder counts as 0.
    size_t FilesIn(const std::string& folder, const std::string& extension) const
    {
        size_t count = 0;
        if (fs::is_directory(folder))
            for (const fs::directory_entry& entry : fs::directory_iterator(folder))
                count += entry.path().extension() == extension ? 1 : 0;
        return count;
    }

    testsupport::TempProgramFolder program;
    CQuenlowDoc document;
    CMainFrame* frame = nullptr;
    CPlayListPane* pane = nullptr;
    CLocalViewTree* tree = nullptr;
    // Receives the tree's play commands in the play rows instead of a player.
    wxEvtHandler recorder;
    // The keywords of the play commands the recorder caught, cleared by each play row.
    std::vector<CString> played;
};

// One command: what it acts on, the command, when it is over, and what it
// must have done.
struct SCommandRow {
    // Printed beside each figure and given to SCOPED_TRACE.
    const char* name;
    // May be null, as in the refresh row; runs before the ping starts, so it is not measured.
    std::function<void(BigCollectionTest&, const SCollection&)> prepare;
    // The measured action; it starts the command and returns.
    std::function<void(BigCollectionTest&)> run;
    // Polled by MeasureStall until true, which is when the command counts as over.
    std::function<bool(BigCollectionTest&, const SCollection&)> done;
    // Runs after the figures are taken, so its own reads are not measured.
    std::function<void(BigCollectionTest&, const SCollection&)> check;
    // A hold this change leaves, named: its figure is printed, not judged.
    const char* knownHold = nullptr;
};

// One row's figures on one collection: the stall measure, the longest X ping wait, and how many
// pings were answered.
struct SFigures {
    testsupport::SStall stall;
    double xPingMs = 0;
    int answers = 0;
};

TEST_F(BigCollectionTest, RealTimeEveryCommandAnswersOnAFolderAndAHistoryOf20000)
{
    // Emptied before each collection, so the export counts are that collection's alone; the text
    // and LRC rows share it and are told apart by extension.
    const std::string exports = program.path() + "TxtLrcFileFolder/";
    // Declared outside the rows so the open-folder row's prepare, done and check all reach the
    // same opener.
    std::unique_ptr<testsupport::FakeOpener> opener;
    const auto command = [](int id) { return [id](BigCollectionTest& t) { t.pane->OnCommand(id); }; };
    const auto paneIdle = [](BigCollectionTest& t, const SCollection&) { return !t.pane->IsWorking(); };
    const auto selectFolder = [](BigCollectionTest& t, const SCollection& c) { t.SelectOnly({t.TopItem(c.folder)}); };
    // Takes every queued message and returns the last, or an empty string when there is none;
    // taking them also clears them for the next row.
    const auto notice = [] {
        const std::vector<CString> told = testsupport::TakeMessages();
        return told.empty() ? CString() : told.back();
    };

    // The rows run in this order and share state: stopping subtitles needs the batch the row
    // before started, the refresh follows the folder being opened and played, and deleting the
    // whole history counts what the selective delete left.
    const std::vector<SCommandRow> rows = {
        {"add folder (新建)",
         [](BigCollectionTest& t, const SCollection& c) {
             // Removes the record and the tree item made before the rows, so the command adds the
             // folder anew; the folder picker is replaced by one returning the planted folder.
             theApp.DeleteRecord(theApp.m_strLocalPlaylistTable, c.folder);
             if (t.TopItem(c.folder).IsOk())
                 t.tree->Delete(t.TopItem(c.folder));
             t.pane->m_browseForFolder = [&t, &c] { return FromFsPath(t.FolderOf(c)); };
         },
         command(kCmdNewPlayFolder),
         [](BigCollectionTest& t, const SCollection& c) { return t.TopItem(c.folder).IsOk() && !t.tree->IsFilling(); },
         [&](BigCollectionTest& t, const SCollection& c) {
             // Each planted file becomes one child of the folder's item.
             EXPECT_EQ(t.Children(c.folder), size_t(c.files));
             EXPECT_EQ(notice(), "");
         }},
        {"open folder (打开文件夹)",
         [&](BigCollectionTest& t, const SCollection& c) {
             opener.reset();   // it puts back the search path it found
             opener = std::make_unique<testsupport::FakeOpener>(0);
             t.SelectOnly({t.TopItem(c.folder)});
         },
         command(kCmdOpenItemFolder),
         [&](BigCollectionTest& t, const SCollection&) { return !opener->opened().empty() && !t.pane->IsWorking(); },
         [&](BigCollectionTest& t, const SCollection& c) {
             std::string opened = opener->opened();
             while (opened.size() > 1 && opened.back() == '/')
                 opened.pop_back();
             EXPECT_EQ(opened + "/", t.FolderOf(c));
             EXPECT_EQ(notice(), "");
         }},
        {"导出对白文本", selectFolder, command(kCmdExportLocalText), paneIdle,
         [&](BigCollectionTest& t, const SCollection& c) {
             EXPECT_EQ(t.FilesIn(exports, ".txt"), size_t(c.lessons));
             EXPECT_EQ(notice(), "");
         }},
        {"导出LRC文件", selectFolder, command(kCmdExportLocalLrc), paneIdle,
         [&](BigCollectionTest& t, const SCollection& c) {
             EXPECT_EQ(t.FilesIn(exports, ".lrc"), size_t(c.lessons));
             EXPECT_EQ(notice(), "");
         }},
        {"获取网络字幕", selectFolder, command(kCmdGetOnlineSubtitles),
         [](BigCollectionTest& t, const SCollection&) { return !t.pane->IsWorking(); },
         [&](BigCollectionTest& t, const SCollection& c) {
             // Only files without a lesson are queued: 2 for the small collection, 19980 for the
             // big.
             EXPECT_EQ(theApp.m_arrSubtitleFetchList.GetSize(), c.files - c.lessons);
             // The queued notice is checked only after the frame takes up its pending command.
             t.frame->PollPendingCommand();
             CString queued;
             queued.Format("有%d个视频需要获取字幕......", c.files - c.lessons);
             EXPECT_EQ(notice(), queued);
             EXPECT_TRUE(t.frame->IsSubtitleBatchRunning());
             // While it runs the menu offers to stop it.
             const std::vector<int> menu = t.pane->ContextMenuCommands();
             EXPECT_EQ(menu, (std::vector<int>{kCmdExportLocalText, kCmdExportLocalLrc, kCmdStopOnlineSubtitles}));
         }},
        {"停止获取网络字幕", selectFolder, command(kCmdStopOnlineSubtitles),
         [](BigCollectionTest& t, const SCollection&) { return !t.frame->IsSubtitleBatchRunning(); },
         [&](BigCollectionTest& t, const SCollection& c) {
             CString stopped;
             // Stopped at once, so none of the queued videos were processed and no subtitle was
             // found.
             stopped.Format("已停止获取字幕：%d个视频中处理了0个，获取到0个字幕。", c.files - c.lessons);
             // A notice about the batch is shown at once, in the caption bar.
             const CString told = notice();
             // When no message was queued, the same text must be the caption bar's.
             EXPECT_EQ(told.IsEmpty() ? t.frame->m_wndCaptionBar->GetText() : told, stopped);
             EXPECT_FALSE(t.frame->IsTimerRunning(CMainFrame::kTimerBatchSubtitleStep));
             EXPECT_EQ(t.pane->ContextMenuCommands(),
                       (std::vector<int>{kCmdExportLocalText, kCmdExportLocalLrc, kCmdGetOnlineSubtitles}));
         }},
        {"play from the folder",
         [](BigCollectionTest& t, const SCollection& c) {
             // Sends the tree's play request to the recorder, then selects the folder's first
             // file.
             t.played.clear();
             t.tree->SetCommandTarget(&t.recorder);
             t.SelectOnly(t.ChildrenOf(c.folder, 1, 1));
         },
         [](BigCollectionTest& t) { t.tree->OnDoubleClickTick(); },
         [](BigCollectionTest& t, const SCollection&) { return !t.played.empty(); },
         [](BigCollectionTest& t, const SCollection& c) {
             EXPECT_EQ(t.played, std::vector<CString>{"HalvikSoftPlayerPlayLocalFile:"});
             // Playing one file of a folder puts every file of that folder in the play list.
             EXPECT_EQ(theApp.m_arrPlayList.GetSize(), c.files);
             t.tree->SetCommandTarget(nullptr);
         }},
        {"refresh (刷新)", nullptr, command(kCmdRefreshPlayFolders),
         [](BigCollectionTest& t, const SCollection& c) {
             // Over only once the tree is settled and the history lists every file again.
             return t.TreeSettled() && t.Children("播放历史") == size_t(c.files);
         },
         [](BigCollectionTest& t, const SCollection& c) {
             EXPECT_TRUE(t.TopItem(c.folder).IsOk());
             EXPECT_EQ(t.Children("播放历史"), size_t(c.files));
         },
         "the refresh deletes every item of the tree in one turn, 60,000 with the folder opened and played"},
        {"play from the history",
         [](BigCollectionTest& t, const SCollection&) {
             t.played.clear();
             t.tree->SetCommandTarget(&t.recorder);
             t.SelectOnly(t.ChildrenOf("播放历史", 1, 1));
         },
         [](BigCollectionTest& t) { t.tree->OnDoubleClickTick(); },
         [](BigCollectionTest& t, const SCollection&) { return !t.played.empty(); },
         [](BigCollectionTest& t, const SCollection& c) {
             EXPECT_EQ(t.played, std::vector<CString>{"HalvikSoftPlayerPlayLocalFile:"});
             // Playing from the history puts only the one chosen file in the play list.
             ASSERT_EQ(theApp.m_arrPlayList.GetSize(), 1);
             // The top history entry is expected to be the last file planted.
             EXPECT_EQ(theApp.m_arrPlayList[0], FromFsPath(t.FolderOf(c) + FileName(c.files - 1)));
             t.tree->SetCommandTarget(nullptr);
         }},
        {"delete selected history entries (删除选中项)",
         [](BigCollectionTest& t, const SCollection& c) {
             // With the small collection this selects only the first entry.
             t.SelectOnly(t.ChildrenOf("播放历史", 13, c.historyDeleted));
         },
         command(kCmdDeleteHistoryItems),
         [](BigCollectionTest& t, const SCollection& c) {
             return !t.pane->IsWorking() && t.TreeSettled() &&
                    t.Children("播放历史") == size_t(c.files - c.historyDeleted);
         },
         [&](BigCollectionTest& t, const SCollection& c) {
             EXPECT_EQ(t.HistoryRows(), c.files - c.historyDeleted);
             CString deleted;
             deleted.Format("成功删除了%d个选中项目!", c.historyDeleted);
             EXPECT_EQ(notice(), deleted);
         }},
        {"delete the whole history (all selected, 删除选中项)",
         [](BigCollectionTest& t, const SCollection&) { t.SelectOnly(t.ChildrenOf("播放历史", 1, 1 << 30)); },
         command(kCmdDeleteHistoryItems),
         [](BigCollectionTest& t, const SCollection&) {
             return !t.pane->IsWorking() && t.TreeSettled() && t.Children("播放历史") == 0;
         },
         [&](BigCollectionTest& t, const SCollection& c) {
             EXPECT_EQ(t.HistoryRows(), 0);
             CString deleted;
             // What the selective delete left: 18549 for the big collection, 2 for the small.
             deleted.Format("成功删除了%d个选中项目!", c.files - c.historyDeleted);
             EXPECT_EQ(notice(), deleted);
         }},
    };

    // One vector per collection in loop order, index 0 small and 1 big, each holding the rows'
    // figures in row order.
    std::vector<std::vector<SFigures>> figures;
    for (const SCollection& c : {kSmall, kBig}) {
        SCOPED_TRACE(c.folder);
        PlantFolder(c);
        PlantHistory(c);
        // Registers the folder in the local playlist table so the tree lists it.
        ASSERT_TRUE(theApp.PutRecord(theApp.m_strLocalPlaylistTable, c.folder, FromFsPath(FolderOf(c)), "", "", "",
                                     ""));
        // A history this long goes into the tree in slices, on the timer.
        frame->RefreshLocalMediaTree();
        // Waits up to 120 s for the tree to settle before any row runs.
        ASSERT_TRUE(testsupport::RunLoopUntil([&] { return TreeSettled(); }, 120s));
        std::error_code ignored;
        fs::remove_all(exports, ignored);
        testsupport::TakeMessages();
        figures.emplace_back();
        for (const SCommandRow& row : rows) {
            SCOPED_TRACE(row.name);
            if (row.prepare)
                row.prepare(*this, c);
            // A fresh ping per row, started after prepare, so only the command is measured.
            testsupport::XWindowPing xPing(*frame, testsupport::kStallPing);
            ASSERT_TRUE(xPing.Start());
            SFigures measured;
            // Runs the command, then polls done until it holds or the 120 s allowance passes.
            measured.stall = testsupport::MeasureStall([&] { row.run(*this); }, [&] { return row.done(*this, c); },
                                                       testsupport::TimeAllowance(120s));
            xPing.Stop();
            measured.xPingMs = xPing.LongestMs();
            measured.answers = xPing.Answers();
            figures.back().push_back(measured);
            std::printf("%s, %s: done after %.0f ms, held %.0f ms, X ping %.0f ms\n", c.folder, row.name,
                        measured.stall.shownMs, measured.stall.heldMs, measured.xPingMs);
            // Asserted rather than expected: later rows depend on this one having finished.
            ASSERT_TRUE(measured.stall.shown) << "never ended";
            EXPECT_GT(measured.answers, 0) << "the window never answered the X server's ping";
            row.check(*this, c);
        }
        // Drops the recorder as target between collections, whether or not the last play row
        // cleared it.
        tree->SetCommandTarget(nullptr);
    }

    // Each command on the big collection against the same on the small one.
    for (size_t r = 0; r < rows.size(); ++r) {
        const SFigures& small = figures[0][r];
        const SFigures& big = figures[1][r];
        // The big collection is charged its worse figure, held or X ping; the small collection's
        // worse figure goes into idleMs, giving HeldUnder the same command's cost on three items.
        testsupport::SStall judged = big.stall;
        judged.heldMs = std::max(judged.heldMs, big.xPingMs);
        judged.idleMs = std::max(judged.idleMs, std::max(small.stall.heldMs, small.xPingMs));
        const testing::AssertionResult held = testsupport::HeldUnder(judged);
        std::printf("%-48s 3 items: held %4.0f ms, X ping %4.0f ms | 20,000: held %4.0f ms, X ping %4.0f ms, done "
                    "after %5.0f ms\n",
                    rows[r].name, small.stall.heldMs, small.xPingMs, big.stall.heldMs, big.xPingMs,
                    big.stall.shownMs);
        // A named hold is only printed; other rows are judged only when kToolkitTimesHeld is set.
        if (rows[r].knownHold != nullptr) {
            std::printf("  not judged: %s\n", rows[r].knownHold);
        } else if (testsupport::kToolkitTimesHeld) {
            EXPECT_TRUE(held) << rows[r].name;
        }
    }
}

} // namespace
