// Changes of the learner's data on a disk that refuses them: the play-list
// folders, the play history and the new-word book live in the program's
// AppData/UserData, here a small file system of its own, filled up or
// mounted read-only. Each change that the disk refuses is told as a failure
// with its cause, and the tree shows what the store keeps: a deleted folder
// vanished with a "成功删除目录" and came back at the next start, a history
// deletion said it deleted nothing "成功", a word got a bare "保存失败！" (and
// a first word left a book of 12 KB that held nothing), and a deleted word a
// bare "删除失败！".
#include <gtest/gtest.h>


#include <filesystem>
#include <string>
#include <vector>

#include "catalogue/localviewtree.h"
#include "catalogue/playlistpane.h"
#include "core/quenlow.h"
#include "core/quenlowdoc.h"
#include "frame/mainfrm.h"
#include "tests/appstateguard.h"
#include "tests/framesupport.h"
#include "tests/refuseddisk.h"
#include "tests/testsupport.h"
#include "tests/windowsupport.h"
#include "ui/messagebox.h"
#include "ui/wxtext.h"
#include "vocabulary/core/wordbook.h"
#include "vocabulary/detailwordpane.h"

namespace {

namespace fs = std::filesystem;

using testsupport::Disk;

enum class Change { DeleteFolder, DeleteHistoryItem, AddFolder, SaveWord, SaveFirstWord, DeleteWord };

struct SRefusal {
    const char* name;
    Disk disk;
    Change change;
};

void PrintTo(const SRefusal& row, std::ostream* out) { *out << row.name; }

class RefusedChangeTest : public testsupport::RefusedDiskTest, public testing::WithParamInterface<SRefusal> {
protected:
    void SetUp() override
    {
        RefusedDiskTest::SetUp();
        if (IsSkipped())
            return;
        m_userData = program.path() + "AppData/UserData";
        ASSERT_TRUE(m_mounts.MountSmallDisk(m_userData, "512k"));
        frame = testsupport::ShowTestFrame(program.ansi(), document);
        ASSERT_NE(frame, nullptr);
    }

    void TearDown() override
    {
        RefusedDiskTest::TearDown();
        theApp.m_bUserDataOnlyReadShown = false;
        theApp.m_diskCausesTold.Forget();
        theApp.m_strCheckedUserDataDbPath.Empty();
        testsupport::TakeMessages();
    }

    // The store and the book hold the learner's data; then the disk is
    // filled or made read-only, and the tree is read as at a start.
    void PlantRefusingDisk(Disk disk)
    {
        ASSERT_TRUE(theApp.PutRecord(theApp.m_strLocalPlaylistTable, "lessons", program.ansi() + "lessons", "", "",
                                     "", ""));
        ASSERT_TRUE(theApp.AddPlayHistory("kept.mp3", program.ansi() + "lessons/kept.mp3"));
        ASSERT_EQ(SaveToWordBook(theApp.m_strWordBookPath, "apple"), EWordBookSave::Saved);
        theApp.m_userDb.Close();
        ASSERT_TRUE(testsupport::RefuseWrites(disk, m_userData));
        theApp.m_bUserDataOnlyReadShown = false;
        theApp.m_diskCausesTold.Forget();
        theApp.m_strCheckedUserDataDbPath.Empty();
        ASSERT_TRUE(testsupport::RefreshPlayListTree(*frame));
        ASSERT_TRUE(Shown("lessons").IsOk());
        ASSERT_TRUE(Shown("kept.mp3").IsOk());
        // The store says once that changes are not saved.
        const std::vector<CString> notices = testsupport::TakeMessages();
        ASSERT_EQ(notices.size(), 1u);
        EXPECT_NE(notices.front().Find("播放目录和播放历史的改动无法保存"), -1) << notices.front().GetString();
    }

    bool Stored(const CString& table, const CString& key)
    {
        return theApp.RecordExists(theApp.m_strUserDataDbPath, table, key) != FALSE;
    }

    std::string m_userData;
};

TEST_P(RefusedChangeTest, IsToldWithItsCauseAndTheTreeKeepsWhatTheStoreKeeps)
{
    const SRefusal& row = GetParam();
    program.write("lessons/kept.mp3", "x");
    fs::create_directories(program.path() + "more");
    PlantRefusingDisk(row.disk);
    const CString cause = row.disk == Disk::Full ? "磁盘已满" : "文件夹只读";
    CPlayListPane& pane = *frame->m_wndPlayListPane;

    CString expected;
    switch (row.change) {
    case Change::DeleteFolder:
        SetMessageBoxHandler([](const CString&, const CString&, long) { return wxOK; });
        Tree().SetCaret(Shown("lessons"));
        pane.OnDeletePlayFolder();
        expected = "删除目录失败：" + cause;
        break;
    case Change::DeleteHistoryItem:
        Tree().UnselectAll();
        Tree().SelectItem(Shown("kept.mp3"));
        Tree().SetCaret(Shown("kept.mp3"));
        pane.OnDeleteHistoryItems();
        ASSERT_TRUE(testsupport::PumpUntil([&] { return !pane.IsWorking(); }));
        expected = "删除播放历史失败：" + cause;
        break;
    case Change::AddFolder:
        pane.m_browseForFolder = [this] { return program.ansi() + "more"; };
        pane.OnNewPlayFolder();
        expected = "添加播放目录失败：" + cause;
        break;
    case Change::SaveWord:
        theApp.m_strCurrentWord = "study";
        frame->m_wndDetailWordPane->OnSaveWord();
        expected = "保存失败：" + cause;
        break;
    case Change::SaveFirstWord: {
        // A learner's first word makes the book.
        const CString book = theApp.m_strWordBookPath;
        theApp.m_strWordBookPath = program.ansi() + "AppData/UserData/first.script";
        theApp.m_strCurrentWord = "study";
        frame->m_wndDetailWordPane->OnSaveWord();
        expected = "保存失败：" + cause;
        EXPECT_FALSE(fs::exists(m_userData + "/first.script")) << "a book left half made";
        theApp.m_strWordBookPath = book;
        break;
    }
    case Change::DeleteWord:
        theApp.m_strCurrentWord = "apple";
        frame->m_wndDetailWordPane->OnDelWord();
        expected = "删除失败：" + cause;
        break;
    }
    ASSERT_TRUE(testsupport::WaitForPlayListTree(*frame));   // the history's refresh of the tree
    EXPECT_EQ(testsupport::TakeMessages(), std::vector<CString>{expected});

    // The tree and the store agree, and both still hold the learner's data.
    EXPECT_TRUE(Shown("lessons").IsOk());
    EXPECT_TRUE(Stored(theApp.m_strLocalPlaylistTable, "lessons"));
    EXPECT_TRUE(Shown("kept.mp3").IsOk());
    EXPECT_TRUE(Stored(theApp.m_strPlayHistoryTable, "kept.mp3"));
    EXPECT_FALSE(Shown("more").IsOk());
    EXPECT_FALSE(Stored(theApp.m_strLocalPlaylistTable, "more"));
    std::vector<CString> words;
    ASSERT_TRUE(ReadWordBook(theApp.m_strWordBookPath, words));
    EXPECT_EQ(words, std::vector<CString>{"apple"});
}

INSTANTIATE_TEST_SUITE_P(
    Disks, RefusedChangeTest,
    testing::Values(SRefusal {"FullDeleteFolder", Disk::Full, Change::DeleteFolder},
                    SRefusal {"FullDeleteHistoryItem", Disk::Full, Change::DeleteHistoryItem},
                    SRefusal {"FullAddFolder", Disk::Full, Change::AddFolder},
                    SRefusal {"FullSaveWord", Disk::Full, Change::SaveWord},
                    SRefusal {"FullSaveFirstWord", Disk::Full, Change::SaveFirstWord},
                    SRefusal {"FullDeleteWord", Disk::Full, Change::DeleteWord},
                    SRefusal {"ReadOnlyDeleteFolder", Disk::ReadOnly, Change::DeleteFolder},
                    SRefusal {"ReadOnlyDeleteHistoryItem", Disk::ReadOnly, Change::DeleteHistoryItem},
                    SRefusal {"ReadOnlyAddFolder", Disk::ReadOnly, Change::AddFolder},
                    SRefusal {"ReadOnlySaveWord", Disk::ReadOnly, Change::SaveWord},
                    SRefusal {"ReadOnlySaveFirstWord", Disk::ReadOnly, Change::SaveFirstWord},
                    SRefusal {"ReadOnlyDeleteWord", Disk::ReadOnly, Change::DeleteWord}),
    [](const testing::TestParamInfo<SRefusal>& row) { return std::string(row.param.name); });

} // namespace
