// What the playlist pane's selection stands for, resolved away from the
// window (each kind of selected item, a file reached twice, how deep a
// folder reaches, a stop), and the export of the lessons beside many media
// files with its failures counted, not told one by one.
#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "catalogue/core/scriptsexport.h"
#include "catalogue/core/selectedmedia.h"
#include "platform/sqlitedb.h"
#include "tests/testsupport.h"

namespace {

using Texts = std::vector<CString>;
const CString kTable = "LocalMediaPlayHistoryTable";

// Each test gets its own folder and history database: five files under "a", "a/deeper" and "b",
// only four of them media, and a history table whose second column holds full paths.
class SelectedMediaTest : public testing::Test {
protected:
    void SetUp() override
    {
        // "notes.txt" is the one file here that is not media, and "deeper/three.mkv" sits one
        // level below "a", so the two folder reaches give different lists.
        for (const char* name : {"a/one.mp4", "a/two.mp3", "a/notes.txt", "a/deeper/three.mkv", "b/four.mp4"})
            folder.write(name, "x");
        store = folder.ansi() + "user.db";
        CSqliteDb db;
        ASSERT_TRUE(db.Open(store, CSqliteDb::ReadWriteCreate));
        ASSERT_TRUE(db.Exec("create table " + kTable + " (k text, p text, c2 text, c3 text, c4 text, c5 text)"));
        // Oldest first, as rows are added; the last names a file that is gone.
        for (const char* row : {"two.mp3|a/two.mp3", "four.mp4|b/four.mp4", "gone.mp4|b/gone.mp4"}) {
            // A row such as "two.mp3|a/two.mp3" splits at the bar into the key "two.mp3" and the
            // path folder + "a/two.mp3".
            const std::string text(row);
            const size_t bar = text.find('|');
            // The key and path are bound to the two placeholders, and the last four columns stay
            // empty.
            ASSERT_TRUE(db.Exec("insert into " + kTable + " values (?, ?, '', '', '', '')",
                                {CString(text.substr(0, bar).c_str()), Path(text.substr(bar + 1).c_str())}));
        }
    }
    // Joins straight onto the temporary folder's text, which already ends in a separator, as the
    // join that makes `store` shows.
    CString Path(const char* relative) const { return folder.ansi() + relative; }
    // Every resolution in this fixture reads the history table made in SetUp and watches
    // `running`.
    Texts Resolve(const SSelectedMedia& selection, EFolderReach reach = EFolderReach::OwnFiles)
    {
        return ResolveSelectedMedia(selection, reach, store, kTable, running);
    }

    testsupport::TempFolder folder;
    CString store;
    // False while the work may go on; the stop test sets it to true before it calls anything.
    std::atomic<bool> running{false};
};

TEST_F(SelectedMediaTest, EachKindOfItemStandsForItsFilesOnceInTheOrderSelected)
{
    // The folder itself, with no trailing separator.
    const CString a = Path("a");
    struct SRow {
        const char* why;
        std::vector<SSelectedPick> picks;
        EFolderReach reach;
        Texts expected;
    };
    // Worked cases: OwnFiles on "a" gives one.mp4 and two.mp3 only. The whole history gives
    // four.mp4 then two.mp3, because rows were added oldest first and gone.mp4 does not exist.
    // "ne.mp4" names no entry exactly, so it falls back to one.mp4, which holds it.
    const std::vector<SRow> rows = {
        {"a folder's own media files, in name order; no other file",
         {{SSelectedPick::Folder, a}}, EFolderReach::OwnFiles, {Path("a/one.mp4"), Path("a/two.mp3")}},
        {"every level below it",
         {{SSelectedPick::Folder, a}}, EFolderReach::AllLevels,
         {Path("a/deeper/three.mkv"), Path("a/one.mp4"), Path("a/two.mp3")}},
        {"a file selected itself and through its folder counts once, where first met",
         {{SSelectedPick::File, Path("a/two.mp3")}, {SSelectedPick::Folder, a}}, EFolderReach::OwnFiles,
         {Path("a/two.mp3"), Path("a/one.mp4")}},
        {"a history entry is the file in its row; an unknown key is nothing",
         {{SSelectedPick::HistoryEntry, "four.mp4"}, {SSelectedPick::HistoryEntry, "never.mp4"}},
         EFolderReach::OwnFiles, {Path("b/four.mp4")}},
        {"the whole history: newest first, files that are gone left out",
         {{SSelectedPick::WholeHistory, {}}}, EFolderReach::OwnFiles, {Path("b/four.mp4"), Path("a/two.mp3")}},
        {"a play-list name is the entry of that file name, else one that holds it",
         {{SSelectedPick::PlayListEntry, "four.mp4"}, {SSelectedPick::PlayListEntry, "ne.mp4"}},
         EFolderReach::OwnFiles, {Path("b/four.mp4"), Path("a/one.mp4")}},
        {"the whole play list", {{SSelectedPick::WholePlayList, {}}}, EFolderReach::OwnFiles,
         {Path("a/one.mp4"), Path("b/four.mp4")}},
        {"a folder that is gone is nothing", {{SSelectedPick::Folder, Path("nowhere")}}, EFolderReach::AllLevels, {}},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.why);
        SSelectedMedia selection;
        selection.picks = row.picks;
        // Every row uses this same play list, so play-list picks can only reach one.mp4 and
        // four.mp4.
        selection.playList = {Path("a/one.mp4"), Path("b/four.mp4")};
        // The whole ordered list is compared, so both order and duplicates are checked.
        EXPECT_EQ(Resolve(selection, row.reach), row.expected);
    }
}

TEST_F(SelectedMediaTest, AStopEndsTheWorkWithWhatItHas)
{
    SSelectedMedia selection;
    selection.picks = {{SSelectedPick::Folder, Path("a")}, {SSelectedPick::Folder, Path("b")}};
    // With the flag already set, neither the resolver nor the export does any work.
    running = true;
    EXPECT_EQ(Resolve(selection), Texts{});
    const SScriptsExport outcome =
        ExportScriptsBeside({Path("a/one.mp4")}, Path("out"), true, "http://example.test/", running);
    EXPECT_TRUE(outcome.stopped);
    EXPECT_EQ(outcome.written, 0);
}

// Many lessons are written in one go: a failure is counted and the first
// named, the others are still written; a folder that cannot be made stops it.
TEST_F(SelectedMediaTest, LessonsBesideTheMediaAreExportedAndFailuresCounted)
{
    const testsupport::TempProgramFolder program;   // holds the shipped lessons
    // A real lesson from the program folder, so that the files written beside the media can be
    // read.
    const std::string lessonBytes = testsupport::ReadBytes(program.path() + "Playlist/GraceMbeki_2021.script");
    ASSERT_FALSE(lessonBytes.empty());
    folder.write("a/one.script", lessonBytes);
    folder.write("b/four.script", lessonBytes);
    // The four media now stand for three lesson files, two readable and one not; three.mkv has no
    // lesson beside it.
    folder.write("a/two.script", "not a lesson");
    const std::vector<CString> media = {Path("a/one.mp4"), Path("a/two.mp3"), Path("b/four.mp4"),
                                        Path("a/deeper/three.mkv")};

    SScriptsExport outcome = ExportScriptsBeside(media, Path("out/lrc"), true, "http://example.test/", running);
    EXPECT_EQ(outcome.scripts, 3);
    EXPECT_EQ(outcome.written, 2);
    EXPECT_EQ(outcome.failed, 1);
    // The failure counted is two.script's, and its message is kept word for word.
    EXPECT_EQ(outcome.firstFailure, "打开数据文件失败!");
    // Written under the destination folder and named after the media file, not beside it. rfind at
    // 0 tests whether the output begins with the first time stamp.
    EXPECT_EQ(testsupport::ReadBytes(folder.path() + "out/lrc/four.lrc").rfind("[00:00.000]", 0), 0u);

    // A plain file named "blocked" stands where the destination's parent folder would have to go,
    // so that folder cannot be made.
    folder.write("blocked", "a file where the folder would be");
    outcome = ExportScriptsBeside(media, Path("blocked/txt"), false, "http://example.test/", running);
    // The lessons are still counted before the folder fails.
    EXPECT_EQ(outcome.scripts, 3);
    EXPECT_FALSE(outcome.folderMade);
    EXPECT_EQ(outcome.written, 0);

    // With no lesson to write, the destination folder is never created.
    outcome = ExportScriptsBeside({Path("a/deeper/three.mkv")}, Path("out/none"), false, "", running);
    EXPECT_EQ(outcome.scripts, 0);
    EXPECT_FALSE(std::filesystem::exists(folder.path() + "out/none"));
}

} // namespace
