// A run of the program on a disk that refuses writes: the learner's data
// (AppData/UserData) and the program's temporary files (AppData/Temp) on one
// small file system, filled up or mounted read-only. The cause is told once
// in the run, plus the failure of each change the learner asks for; the
// subtitle files for the video are written where they can be, so the video
// still shows subtitles. A read-only disk was told three times at a start
// and around a deletion, a full one again at each play from the history and
// once more for the subtitle files, which the video then went without.
#include <gtest/gtest.h>


#include <string>
#include <vector>

#include "catalogue/localviewtree.h"
#include "catalogue/playlistpane.h"
#include "core/quenlow.h"
#include "core/quenlowdoc.h"
#include "frame/mainfrm.h"
#include "platform/file.h"
#include "tests/appstateguard.h"
#include "tests/framesupport.h"
#include "tests/refuseddisk.h"
#include "tests/testsupport.h"
#include "tests/windowsupport.h"
#include "ui/messagebox.h"
#include "vocabulary/core/wordbook.h"
#include "vocabulary/detailwordpane.h"

namespace {

using testsupport::Disk;

class DiskCauseTest : public testsupport::RefusedDiskTest, public testing::WithParamInterface<Disk> {
protected:
    void SetUp() override
    {
        RefusedDiskTest::SetUp();
        if (IsSkipped())
            return;
        // The subtitle files the data folders refuse go to the system's
        // temporary folder: this test's own, so that a test beside it
        // neither reads nor removes them.
        guard.PointSystemTempFolder(program.path(), true);
        // One file system, seen in both data folders.
        m_disk = program.path() + "disk";
        ASSERT_TRUE(m_mounts.MountSmallDisk(m_disk, "1m"));
        for (const char* folder : {"UserData", "Temp"})
            ASSERT_TRUE(m_mounts.Bind(m_disk + "/" + folder, program.path() + "AppData/" + folder));
    }

    void TearDown() override
    {
        RefusedDiskTest::TearDown();
        NewRun();
    }

    static void NewRun()
    {
        theApp.m_bUserDataOnlyReadShown = false;
        theApp.m_bPlayHistoryFailureShown = false;
        theApp.m_strCheckedUserDataDbPath.Empty();
        testsupport::TakeMessages();
    }

    // A first run keeps a folder, a history entry and a word; then the disk
    // refuses writes and the program starts again.
    void PlantAndRefuse(Disk disk)
    {
        frame = testsupport::ShowTestFrame(program.ansi(), document);
        ASSERT_NE(frame, nullptr);
        ASSERT_TRUE(theApp.PutRecord(theApp.m_strLocalPlaylistTable, "lessons", program.ansi() + "lessons", "", "",
                                     "", ""));
        ASSERT_TRUE(theApp.AddPlayHistory("kept.mp3", program.ansi() + "lessons/kept.mp3"));
        ASSERT_EQ(SaveToWordBook(theApp.m_strWordBookPath, "apple"), EWordBookSave::Saved);
        frame->Close(true);
        testsupport::DestroyApplicationWindows();
        frame = nullptr;
        theApp.m_userDb.Close();
        ASSERT_TRUE(testsupport::RefuseWrites(disk, m_disk));
        NewRun();
    }

    testsupport::AppStateGuard guard {&CQuenlowApp::m_strCurrentWord, &CQuenlowApp::m_strAssBothPath,
                                      &CQuenlowApp::m_strAssEngPath, &CQuenlowApp::m_strAssChnPath};
    std::string m_disk;
};

TEST_P(DiskCauseTest, TheCauseIsToldOnceAndEachRefusedChangeOnItsOwn)
{
    const Disk disk = GetParam();
    const CString cause = disk == Disk::Full ? "磁盘已满" : "文件夹只读";
    program.write("lessons/kept.mp3", "x");
    PlantAndRefuse(disk);
    if (HasFatalFailure())
        return;

    // The start: one notice, naming the cause.
    frame = testsupport::ShowTestFrame(program.ansi(), document);
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(testsupport::RefreshPlayListTree(*frame));
    ASSERT_TRUE(Shown("kept.mp3").IsOk());
    const std::vector<CString> atStart = testsupport::TakeMessages();
    ASSERT_EQ(atStart.size(), 1u) << (atStart.empty() ? "" : atStart.back().GetString());
    EXPECT_EQ(atStart.front().Find(cause), 0) << atStart.front().GetString();

    // A play from the history: its record and the video's subtitle files.
    frame->m_historyWriter.Write(theApp.m_strUserDataDbPath, theApp.m_strPlayHistoryTable, "kept.mp3",
                                 program.ansi() + "lessons/kept.mp3");
    bool written = false;
    frame->WriteLessonSubtitleFiles([&] { written = true; });
    ASSERT_TRUE(testsupport::PumpUntil([&] { return written; }));
    EXPECT_EQ(testsupport::TakeMessages(), std::vector<CString> {}) << "at the play";
    for (const CString& file : {theApp.m_strAssBothPath, theApp.m_strAssEngPath, theApp.m_strAssChnPath})
        EXPECT_TRUE(IsRegularFile(file)) << "no subtitles for the video: " << file.GetString();

    // The learner's own changes: each failure is told, with the cause.
    SetMessageBoxHandler([](const CString&, const CString&, long) { return wxOK; });
    Tree().SetCaret(Shown("lessons"));
    frame->m_wndPlayListPane->OnDeletePlayFolder();
    ASSERT_TRUE(testsupport::WaitForPlayListTree(*frame));
    EXPECT_EQ(testsupport::TakeMessages(), std::vector<CString> {"删除目录失败：" + cause});
    EXPECT_TRUE(Shown("lessons").IsOk());

    theApp.m_strCurrentWord = "study";
    frame->m_wndDetailWordPane->OnSaveWord();
    EXPECT_EQ(testsupport::TakeMessages(), std::vector<CString> {"保存失败：" + cause});

    // A second play says nothing new either.
    bool again = false;
    frame->WriteLessonSubtitleFiles([&] { again = true; });
    ASSERT_TRUE(testsupport::PumpUntil([&] { return again; }));
    EXPECT_EQ(testsupport::TakeMessages(), std::vector<CString> {}) << "at the second play";
}

INSTANTIATE_TEST_SUITE_P(Disks, DiskCauseTest, testing::Values(Disk::Full, Disk::ReadOnly),
                         [](const testing::TestParamInfo<Disk>& row) {
                             return std::string(testsupport::DiskName(row.param));
                         });

} // namespace
