// The user-data store on a real SQLite file in a temporary program folder.
// What the store wrote is checked through a second, plain sqlite3 connection,
// so the bytes on disk are compared, not only what the store reads back.
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <sched.h>
#include <sqlite3.h>

#include "core/quenlow.h"
#include "platform/file.h"
#include "tests/appstateguard.h"
#include "tests/heldtime.h"
#include "tests/testsupport.h"

namespace fs = std::filesystem;

namespace {

// The three table names the store accepts. SetUp also gives them to the app as its configured
// table names, and the raw reads below use them as the table names on disk.
const char kPlaylist[] = "LocalMediaPlaylistTable";
const char kHistory[] = "LocalMediaPlayHistoryTable";
const char kPan[] = "PanAdressTable";

using RawRow = std::vector<std::optional<std::string>>;

// A second connection to a store file (UTF-8 path), as another program would
// open it.
class RawDb {
public:
    // Opens the file read-write without SQLITE_OPEN_CREATE, so a store that was never written
    // fails here instead of quietly becoming an empty database. sqlite3_open_v2 usually hands back
    // a handle even when it fails, which is what lets sqlite3_errmsg explain why.
    explicit RawDb(const std::string& path)
    {
        if (sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            ADD_FAILURE() << "cannot open " << path << ": " << sqlite3_errmsg(m_db);
    }
    // Closing ends this connection's locks and open transactions. Tests put a RawDb in its own
    // block when the store must act after the raw connection is gone.
    ~RawDb() { sqlite3_close(m_db); }
    // Each object owns its one handle and the destructor closes it, so a copy would close the same
    // handle twice.
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;

    // Runs one or more statements and collects no rows. A failure is recorded but the test goes
    // on, so the checks that follow still show what the failed statement left behind.
    void Exec(const std::string& sql)
    {
        char* error = nullptr;
        // sqlite3_exec allocates the error text, which sqlite3_free releases; sqlite3_free accepts
        // the null it gets on success.
        if (sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK)
            ADD_FAILURE() << sql << ": " << (error ? error : "");
        sqlite3_free(error);
    }

    // All rows of a query, text values bound in order; NULL cells are empty.
    std::vector<RawRow> Rows(const std::string& sql, const std::vector<std::string>& params = {})
    {
        std::vector<RawRow> rows;
        sqlite3_stmt* stmt = nullptr;
        // A statement that does not prepare is recorded as a failure and yields no rows, so the
        // comparison after it fails as well.
        if (sqlite3_prepare_v2(m_db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << sql << ": " << sqlite3_errmsg(m_db);
            return rows;
        }
        // SQLite numbers its parameters from 1. SQLITE_TRANSIENT makes SQLite copy each value, so
        // the caller's strings need not outlive the statement.
        for (size_t i = 0; i < params.size(); ++i)
            sqlite3_bind_text(stmt, static_cast<int>(i) + 1, params[i].data(), static_cast<int>(params[i].size()),
                              SQLITE_TRANSIENT);
        // Steps until the first result that is not a row, normally SQLITE_DONE.
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            RawRow row;
            for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
                // sqlite3_column_text turns numbers into text, so count(*) comes back as "2" and
                // is compared with TextRow({"2"}). A SQL NULL gives a null pointer and becomes
                // nullopt, which never equals an empty string.
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
                if (text)
                    row.emplace_back(std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt, c))));
                else
                    row.emplace_back(std::nullopt);
            }
            rows.push_back(std::move(row));
        }
        sqlite3_finalize(stmt);
        return rows;
    }

    // The stored record of a key, or no rows.
    std::vector<RawRow> Record(const std::string& table, const std::string& key)
    {
        // A table name cannot be bound, so it is spliced into the SQL; callers pass only the fixed
        // names above. select * returns the key followed by the five content cells, in the order
        // the table was created.
        return Rows("select * from " + table + " where strKeyWord = ?", {key});
    }

private:
    sqlite3* m_db = nullptr;
};

// Builds an expected row of non-null text cells, in the same shape that Rows returns.
RawRow TextRow(std::initializer_list<const char*> cells)
{
    RawRow row;
    for (const char* cell : cells)
        row.emplace_back(std::string(cell));
    return row;
}

// Copies a CStringArray into std::strings so gtest can compare and print it. LoadTable fills these
// arrays flat, row after row, so two records of six cells give twelve entries.
std::vector<std::string> Cells(const CStringArray& array)
{
    std::vector<std::string> cells;
    for (const CString& cell : array)
        cells.push_back(cell.str());
    return cells;
}

// What a row's child returns when the row cannot be set up on this machine.
constexpr int kCannotSetUp = 77;

// Runs a row's body in a child process (its mounts and limits stay there)
// and gives back what it returned; nothing when the row was left out (with a
// note) or the child did not end (a failure).
std::optional<int> RunRowInChild(const char* comment, const std::function<int()>& body)
{
    // Returns nothing when the child did not finish within its bounds. Otherwise it returns the
    // child's exit code.
    const std::optional<int> code = testsupport::RunBoundedInChild(body, 60, 2L << 30);
    if (!code) {
        ADD_FAILURE() << "the child did not end";
        return std::nullopt;
    }
    // A row the machine cannot set up, for instance because it lacks namespaces or tmpfs, is
    // skipped with a printed note rather than failed.
    if (*code == kCannotSetUp) {
        std::printf("[  NOTE    ] row left out: %s\n", comment);
        return std::nullopt;
    }
    // This is the body's bit mask, which the caller expects to be 0.
    return code;
}

// Whether the history reads as the rows "a.mp3" and "b.mp4" that the tests
// of a store in trouble put there.
bool HistoryHoldsAAndB()
{
    // An empty key loads the whole table. Two history records of six cells each give the twelve
    // cells listed, with a.mp3 read before b.mp4.
    return theApp.LoadTable(kHistory, "") &&
           Cells(theApp.m_arrPlayHistoryRows) ==
               std::vector<std::string>{"a.mp3", "/m/a.mp3", "", "", "", "", "b.mp4", "/m/b.mp4", "", "", "", ""};
}

class UserDataTest : public ::testing::Test {
protected:
    // theApp is global and outlives every test, so these four settings are saved here and put back
    // in TearDown, in the same order.
    void SetUp() override
    {
        m_saved = {theApp.m_strUserDataDbPath, theApp.m_strLocalPlaylistTable, theApp.m_strPlayHistoryTable,
                   theApp.m_strPanAddressTable};
        // Put creates the store file only when its folder exists (see
        // MissingStoreFailsWithoutCreatingIt), so the folder is made here.
        fs::create_directories(m_folder.path() + "AppData/UserData");
        // Every test starts without a store file.
        fs::remove(DbFile());
        // The app gets the same file as DbFile(), through the folder's CString form.
        theApp.m_strUserDataDbPath = m_folder.ansi() + "AppData/UserData/UserData.script";
        theApp.m_strLocalPlaylistTable = kPlaylist;
        theApp.m_strPlayHistoryTable = kHistory;
        theApp.m_strPanAddressTable = kPan;
        // The row arrays and the once-only flags live in theApp, so a previous test's rows and
        // notices would otherwise leak into this one.
        ClearArrays();
        ClearStoreState();
    }

    void TearDown() override
    {
        // A test that stops at a failed ASSERT between m_userDb.Open and Close would otherwise
        // leave the connection open for the next test.
        theApp.m_userDb.Close();
        theApp.m_strUserDataDbPath = m_saved[0];
        theApp.m_strLocalPlaylistTable = m_saved[1];
        theApp.m_strPlayHistoryTable = m_saved[2];
        theApp.m_strPanAddressTable = m_saved[3];
        ClearArrays();
        ClearStoreState();
    }

    // No store checked yet, no failure told, no notice pending.
    static void ClearStoreState()
    {
        // With no path recorded, the next open treats the store as not yet checked for damage
        // (compare the expectation on m_strCheckedUserDataDbPath in the damaged-store test).
        theApp.m_strCheckedUserDataDbPath.Empty();
        // Resets the told-once flags, so a notice already shown in one test does not silence the
        // same notice in the next.
        theApp.m_bPlayHistoryFailureShown = false;
        theApp.m_bUserDataOnlyReadShown = false;
        theApp.m_diskCausesTold.Forget();
        // Discards any pending notice, so a test's first TakeMessage sees only what that test
        // caused.
        TakeMessage();
    }

    // The pending caption-bar notice, emptying the slot ("" when none).
    static std::string TakeMessage() { return testsupport::TakeMessage().str(); }

    static void ClearArrays()
    {
        theApp.m_arrLocalPlaylistRows.RemoveAll();
        theApp.m_arrPlayHistoryRows.RemoveAll();
        theApp.m_arrPanAddressRows.RemoveAll();
    }

    // The same file the app is given in SetUp, as a std::string for the filesystem and for RawDb.
    // Tests that point the app at another path do not change it.
    std::string DbFile() const { return m_folder.path() + "AppData/UserData/UserData.script"; }

    // The unset cells default to "", so every record gets all five content cells. For example,
    // Put(kPlaylist, "other", "o1") stores other, o1, "", "", "", "".
    static BOOL Put(const CString& table, const CString& key, const CString& c1, const CString& c2 = "",
                    const CString& c3 = "", const CString& c4 = "", const CString& c5 = "")
    {
        return theApp.PutRecord(table, key, c1, c2, c3, c4, c5);
    }

    testsupport::TempProgramFolder m_folder;
    std::vector<CString> m_saved;
};

TEST_F(UserDataTest, PutTwiceKeepsOneRecordWithTheSecondValues)
{
    ASSERT_TRUE(Put(kPlaylist, "lesson", "a1", "a2", "a3", "a4", "a5"));
    ASSERT_TRUE(Put(kPlaylist, "other", "o1"));
    // The second put replaces the whole record, not only the cells it sets: a2, a4 and a5 come
    // back as "" in the raw row below.
    ASSERT_TRUE(Put(kPlaylist, "lesson", "b1", "", "b3"));

    RawDb raw(DbFile());
    EXPECT_EQ(raw.Record(kPlaylist, "lesson"), std::vector<RawRow>{TextRow({"lesson", "b1", "", "b3", "", ""})});
    // Two rows remain: the repeated key did not add a row, and "other" was left alone.
    EXPECT_EQ(raw.Rows("select count(*) from LocalMediaPlaylistTable"), std::vector<RawRow>{TextRow({"2"})});
    EXPECT_EQ(theApp.GetRecordText("lesson"), "b1");
    // m_nDbResult holds the result of the last operation, here the GetRecordText read.
    EXPECT_EQ(theApp.m_nDbResult, SQLITE_OK);
}

TEST_F(UserDataTest, ApostrophesAreStoredFoundListedAndDeleted)
{
    // Quotes sit in the key and in every kind of cell, one of them holding whole SQL statements.
    // Every check below passes only if these are kept as data.
    const CString key = "Tom's 'best' lessons";
    const CString path = "/home/tom/it's here/";
    ASSERT_TRUE(Put(kPlaylist, "plain", "/plain/"));
    ASSERT_TRUE(Put(kPlaylist, key, path, "'", "''", "a'); drop table LocalMediaPlaylistTable; --", "end'"));

    // RecordExists is given the database path itself instead of reading it from the app.
    EXPECT_TRUE(theApp.RecordExists(theApp.m_strUserDataDbPath, kPlaylist, key));
    EXPECT_EQ(theApp.GetRecordText(key), path);
    // A non-empty key loads only that record, six cells.
    ASSERT_TRUE(theApp.LoadTable(kPlaylist, key));
    EXPECT_EQ(Cells(theApp.m_arrLocalPlaylistRows),
              (std::vector<std::string>{key.str(), path.str(), "'", "''", "a'); drop table LocalMediaPlaylistTable; --",
                                        "end'"}));

    // A key shaped to widen the condition matches nothing and deletes nothing.
    const CString widening = "x' or '1'='1";
    EXPECT_FALSE(theApp.RecordExists(theApp.m_strUserDataDbPath, kPlaylist, widening));
    EXPECT_EQ(theApp.GetRecordText(widening), "");
    // Deleting a key that matches nothing still counts as success. The load that follows shows no
    // row went.
    EXPECT_TRUE(theApp.DeleteRecord(kPlaylist, widening));
    ASSERT_TRUE(theApp.LoadTable(kPlaylist, ""));
    // Twelve cells: the "plain" record and the quoted record, six cells each.
    EXPECT_EQ(theApp.m_arrLocalPlaylistRows.GetSize(), 12);

    EXPECT_TRUE(theApp.DeleteRecord(kPlaylist, key));
    EXPECT_FALSE(theApp.RecordExists(theApp.m_strUserDataDbPath, kPlaylist, key));
    EXPECT_TRUE(theApp.RecordExists(theApp.m_strUserDataDbPath, kPlaylist, "plain"));
}

TEST_F(UserDataTest, PlaceholderWordsInValuesAreStoredUnchanged)
{
    // Words shaped like column and table names, in several spellings, plus a trailing "?". The raw
    // read checks that each cell reaches the disk unchanged.
    const char* cells[] = {"tmpstrContentInfo1", "tmpstrKeyWord tmpstrContentInfo2", "tmptablename",
                           "tmpStrKeyWord", "tmpstrkeyword", "tmpstrContentInfo5?"};
    // The first word is used both as the key and, through the raw read, as the value looked up.
    ASSERT_TRUE(Put(kHistory, cells[0], cells[1], cells[2], cells[3], cells[4], cells[5]));

    RawDb raw(DbFile());
    EXPECT_EQ(raw.Record(kHistory, cells[0]),
              std::vector<RawRow>{TextRow({cells[0], cells[1], cells[2], cells[3], cells[4], cells[5]})});
}

TEST_F(UserDataTest, FailedPutKeepsTheOldRecord)
{
    ASSERT_TRUE(Put(kPlaylist, "lesson", "old1", "old2"));
    {
        RawDb raw(DbFile());
        // RAISE(ABORT) makes every insert into the table fail, carrying the given text as the
        // error.
        raw.Exec("create trigger NoInsert before insert on LocalMediaPlaylistTable "
                 "begin select raise(abort, 'inserts blocked'); end;");
    }

    EXPECT_FALSE(Put(kPlaylist, "lesson", "new1", "new2"));
    EXPECT_NE(theApp.m_nDbResult, SQLITE_OK);
    // SQLite's message from the trigger reaches m_strDbError; Find returns -1 when the text is
    // missing.
    EXPECT_NE(theApp.m_strDbError.Find("inserts blocked"), -1) << theApp.m_strDbError.GetString();

    RawDb raw(DbFile());
    // The failed put leaves nothing half done: the old values are still on disk, and the store
    // reads them back.
    EXPECT_EQ(raw.Record(kPlaylist, "lesson"), std::vector<RawRow>{TextRow({"lesson", "old1", "old2", "", "", ""})});
    EXPECT_EQ(theApp.GetRecordText("lesson"), "old1");
}

TEST_F(UserDataTest, StoredLayoutIsTheCreateStatement)
{
    // SQLite keeps the statement's text, upper-casing the two leading
    // keywords and dropping the closing semicolon.
    const std::string layout = "( strKeyWord varchar(1000) primary key ,strContentInfo1 varchar(1000) "
                               ",strContentInfo2 varchar(1000),strContentInfo3 varchar(1000),"
                               "strContentInfo4 varchar(1000),strContentInfo5 varchar(1000) )";
    for (const char* table : {kPlaylist, kHistory, kPan}) {
        SCOPED_TRACE(table);
        // Each table is put twice, so the layout is checked after the table has been both created
        // and reused.
        ASSERT_TRUE(Put(table, "k", "v"));
        ASSERT_TRUE(Put(table, "k", "w"));
        RawDb raw(DbFile());
        // The table name is bound as a value, here a string compared against sqlite_master's name
        // column.
        EXPECT_EQ(raw.Rows("select sql from sqlite_master where name = ?", {table}),
                  std::vector<RawRow>{TextRow({("CREATE TABLE " + std::string(table) + layout).c_str()})});
    }
    RawDb raw(DbFile());
    // Exactly three tables. The primary key's automatic index is listed with type 'index', so it
    // is not counted.
    EXPECT_EQ(raw.Rows("select count(*) from sqlite_master where type = 'table'"), std::vector<RawRow>{TextRow({"3"})});
}

TEST_F(UserDataTest, LoadTableWithoutTheTableIsTrueAndEmpty)
{
    // The store file exists but holds only the history table; the playlist table was never made.
    ASSERT_TRUE(Put(kHistory, "a.mp3", "/m/a.mp3"));
    // A leftover cell shows that LoadTable empties the array even when the table is missing.
    theApp.m_arrLocalPlaylistRows.Add("stale");

    EXPECT_TRUE(theApp.LoadTable(kPlaylist, ""));
    EXPECT_TRUE(theApp.m_arrLocalPlaylistRows.IsEmpty());
    // A key that exists in another table finds nothing here either.
    EXPECT_TRUE(theApp.LoadTable(kPlaylist, "a.mp3"));
    EXPECT_TRUE(theApp.m_arrLocalPlaylistRows.IsEmpty());
    // A missing table makes RecordExists false rather than an error.
    EXPECT_FALSE(theApp.RecordExists(theApp.m_strUserDataDbPath, kPlaylist, "a.mp3"));
}

namespace {

// Makes the mounts of this (child) process its own: as root a mount
// namespace of its own, otherwise a user namespace in which the user is root
// (where the system allows one). False when neither can be had.
bool EnterPrivateMounts()
{
    // Root may make a mount namespace directly.
    if (::geteuid() == 0) {
        if (::unshare(CLONE_NEWNS) != 0)
            return false;
    } else {
        // The ids are read before unshare, because inside the new user namespace they stay
        // unmapped until the maps are written.
        const std::string uidMap = "0 " + std::to_string(::getuid()) + " 1";
        const std::string gidMap = "0 " + std::to_string(::getgid()) + " 1";
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return false;
        // Linux requires setgroups to be denied before an unprivileged process may write gid_map.
        std::ofstream("/proc/self/setgroups") << "deny";
        std::ofstream("/proc/self/uid_map") << uidMap;
        // Each map makes id 0 inside the namespace the caller's own id, one id wide, so the
        // process can mount as root there.
        std::ofstream("/proc/self/gid_map") << gidMap;
    }
    // Marks every mount private, so the tmpfs mounts and remounts made afterward do not reach the
    // parent's mount namespace.
    return ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

} // namespace

// The store lies where nothing can be written: a reader of a write-ahead-log
// store needs its log and index files, which a full disk or a read-only
// folder refuses. Every row is still read, and the learner is told once why
// changes cannot be saved; an empty list would pass for the learner's
// history, and the folders and history vanished from the play list.
TEST_F(UserDataTest, StoreWhereNothingCanBeWrittenIsStillReadAndToldOnce)
{
    // The five ways the store's folder or file is kept from being written.
    enum class Block { LogNameTakenByAFolder, FileSizeLimit, FullFileSystem, ReadOnlyFileSystem, ReadOnlyFolder };
    struct Case {
        const char* comment;
        Block block;
        const char* why;
    };
    // Each case's cause text, which opens the notice and is also what UserDataFailureCause must
    // return. The disk-full cases share one text, and so do the read-only ones.
    const Case cases[] = {
        {"the log's name is taken by a folder", Block::LogNameTakenByAFolder, "用户数据文件无法写入"},
        {"no file may grow (the process's file size limit)", Block::FileSizeLimit, "磁盘已满"},
        {"the file system is full", Block::FullFileSystem, "磁盘已满"},
        {"the file system is mounted read-only", Block::ReadOnlyFileSystem, "文件夹只读"},
        {"the folder is read-only (not for root, who writes there anyway)", Block::ReadOnlyFolder, "文件夹只读"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.comment);
        // Root ignores permission bits, so a 0555 folder would not block it.
        if (c.block == Block::ReadOnlyFolder && ::geteuid() == 0)
            continue;
        const std::string folder = m_folder.path() + "store/";
        // A fresh folder for each case, so files and modes from the previous case are gone.
        fs::remove_all(folder);
        fs::create_directories(folder);
        const CString store = m_folder.ansi() + "store/UserData.script";
        // The notice is the cause text, then fixed wording, then the store's path.
        const std::string expectedMessage =
            std::string(c.why) + "，播放目录和播放历史的改动无法保存：" + store.str();
        // Mounts and limits stay in a child process; it says what it found.
        const std::optional<int> code = RunRowInChild(c.comment, [&]() -> int {
                // Only these two cases need a file system of their own. A 256k tmpfs is small
                // enough for FillFileSystem to fill.
                const bool mounted = c.block == Block::FullFileSystem || c.block == Block::ReadOnlyFileSystem;
                if (mounted && (!EnterPrivateMounts() ||
                                ::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=256k,mode=0755") != 0)) {
                    std::fprintf(stderr, "cannot mount a file system here: %s\n", std::strerror(errno));
                    return kCannotSetUp;
                }
                // The path is changed only in the child, so the parent's theApp keeps the path
                // from SetUp.
                theApp.m_strUserDataDbPath = store;
                // The store is built while it can still be written: two history records and one
                // playlist record.
                if (!Put(kHistory, "a.mp3", "/m/a.mp3") || !Put(kHistory, "b.mp4", "/m/b.mp4") ||
                    !Put(kPlaylist, "lessons", "/m/lessons")) {
                    std::fprintf(stderr, "cannot make the store\n");
                    return kCannotSetUp;
                }
                // Closed, so the reads below must open the store again under the block.
                theApp.m_userDb.Close();
                const std::string file = ToFsPath(store);
                switch (c.block) {
                case Block::LogNameTakenByAFolder:
                    // A directory holding the log's name keeps the -wal file from being created.
                    fs::create_directory(file + "-wal");
                    break;
                case Block::FileSizeLimit: {
                    // Writing past RLIMIT_FSIZE raises SIGXFSZ, which would kill the child.
                    // Ignored, the write fails with an error instead.
                    std::signal(SIGXFSZ, SIG_IGN);
                    rlimit limit {};
                    ::getrlimit(RLIMIT_FSIZE, &limit);
                    // Only the soft limit is lowered, to the file's present size, so the file may
                    // not grow by a single byte.
                    limit.rlim_cur = static_cast<rlim_t>(fs::file_size(file));
                    ::setrlimit(RLIMIT_FSIZE, &limit);
                    break;
                }
                case Block::FullFileSystem:
                    // Fills the small tmpfs, so no new file or page fits on it.
                    testsupport::FillFileSystem(folder + "filler");
                    break;
                case Block::ReadOnlyFileSystem:
                    // Remounts read-only the tmpfs this child mounted on the folder.
                    if (::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0) {
                        std::fprintf(stderr, "cannot mount read-only: %s\n", std::strerror(errno));
                        return kCannotSetUp;
                    }
                    break;
                case Block::ReadOnlyFolder:
                    ::chmod(folder.c_str(), 0555);
                    break;
                }
                // The puts during setup may have set flags or filled arrays, so both are cleared
                // and the reads start as they would at program start.
                ClearStoreState();
                ClearArrays();

                // Each failed check sets its own bit, which the parent decodes in its failure
                // message.
                int failed = 0;
                if (!HistoryHoldsAAndB()) {
                    std::fprintf(stderr, "the history was not read: %s\n", theApp.m_strDbError.GetString());
                    failed |= 1;
                }
                // The first read alone must have raised the notice.
                const std::string told = TakeMessage();
                if (told != expectedMessage) {
                    std::fprintf(stderr, "told \"%s\"\n", told.c_str());
                    failed |= 2;
                }
                // Six cells: the one playlist record.
                if (!theApp.LoadTable(kPlaylist, "") || theApp.m_arrLocalPlaylistRows.GetSize() != 6 ||
                    theApp.GetRecordText("lessons") != "/m/lessons") {
                    std::fprintf(stderr, "the playlist folders were not read: %s\n", theApp.m_strDbError.GetString());
                    failed |= 4;
                }
                // The second read adds no notice.
                if (!TakeMessage().empty()) {
                    std::fprintf(stderr, "told more than once\n");
                    failed |= 8;
                }
                // A delete that the store refuses fails with the cause, and
                // the rows stay; a play that cannot be put in the history
                // tells nothing the notice did not already say.
                if (theApp.DeleteRecord(kPlaylist, "lessons") || theApp.DeleteRecordCount(kHistory, "a.mp3") != -1 ||
                    theApp.UserDataFailureCause() != c.why) {
                    std::fprintf(stderr, "a refused delete counted as done (cause \"%s\")\n",
                                 theApp.UserDataFailureCause().GetString());
                    failed |= 16;
                }
                // The history save fails but adds no notice, since the store's notice has already
                // been given.
                if (theApp.AddPlayHistory("c.mp3", "/m/c.mp3") || !TakeMessage().empty()) {
                    std::fprintf(stderr, "the history save told its cause again\n");
                    failed |= 32;
                }
                // Still twelve history cells, and "lessons" is still found, so the refused deletes
                // removed nothing.
                if (!theApp.LoadTable(kHistory, "") || theApp.m_arrPlayHistoryRows.GetSize() != 12 ||
                    theApp.GetRecordText("lessons") != "/m/lessons") {
                    std::fprintf(stderr, "rows went although the deletes failed\n");
                    failed |= 64;
                }
                ::chmod(folder.c_str(), 0755);
                return failed;
            });
        // The row was skipped or the child did not end; either case has already been reported.
        if (!code)
            continue;
        // A nonzero code is a sum of the listed bits. For example, 6 means both the notice (2) and
        // the folder read (4) failed.
        EXPECT_EQ(*code, 0) << "1: history not read, 2: wrong or no notice (want \"" << expectedMessage
                            << "\"), 4: folders not read, 8: told twice, 16: a refused delete passed or its cause "
                               "is wrong, 32: history failure told again, 64: rows lost";
        ::chmod(folder.c_str(), 0755);
    }
}

// A program that ended without closing the store leaves its rows in the
// write-ahead log (-wal), with or without the log's index (-shm). In a
// folder mounted read-only every row is still read, the log's included,
// and the learner is told once that changes are not saved: without the
// index the log's rows were left out, and with it nothing was told.
TEST_F(UserDataTest, LogLeftByACrashInAReadOnlyFolderIsRead)
{
    // indexLeft says whether the -shm index is put back next to the log.
    struct Case {
        const char* comment;
        bool indexLeft;
    };
    const Case cases[] = {{"the log and its index were left", true}, {"only the log was left", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.comment);
        const std::string folder = m_folder.path() + "store/";
        fs::remove_all(folder);
        fs::create_directories(folder);
        const CString store = m_folder.ansi() + "store/UserData.script";
        const std::string file = ToFsPath(store);
        const std::optional<int> code = RunRowInChild(c.comment, [&]() -> int {
                // A tmpfs of its own, so the folder can later be remounted read-only without
                // touching the real temporary folder.
                if (!EnterPrivateMounts() || ::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=1m,mode=0755") != 0) {
                    std::fprintf(stderr, "cannot mount a file system here: %s\n", std::strerror(errno));
                    return kCannotSetUp;
                }
                theApp.m_strUserDataDbPath = store;
                // The store writes its first record, making a store in write-ahead-log mode
                // (compare ReaderOfTheStoreDoesNotHoldUpAPut).
                if (!Put(kHistory, "a.mp3", "/m/a.mp3")) {
                    std::fprintf(stderr, "cannot make the store\n");
                    return kCannotSetUp;
                }
                // Closed, so only the writer below holds the file.
                theApp.m_userDb.Close();
                // Another connection puts a row and ends without a close:
                // the row stays in the log. Its files are copied while it
                // is open, as a crash leaves them.
                sqlite3* writer = nullptr;
                // wal_autocheckpoint=0 keeps SQLite from copying the log into the main file after
                // the commit, so the b.mp4 row lives only in -wal.
                if (sqlite3_open(file.c_str(), &writer) != SQLITE_OK ||
                    sqlite3_exec(writer,
                                 "PRAGMA wal_autocheckpoint=0; insert into LocalMediaPlayHistoryTable values("
                                 "'b.mp4', '/m/b.mp4', '', '', '', '');",
                                 nullptr, nullptr, nullptr) != SQLITE_OK) {
                    std::fprintf(stderr, "cannot write the log\n");
                    return kCannotSetUp;
                }
                // The copies are taken while the writer is still open: closing the last connection
                // normally checkpoints the log and deletes it, which would not match what a crash
                // leaves.
                const std::string kept = m_folder.path() + "kept/";
                fs::create_directories(kept);
                for (const char* suffix : {"", "-wal", "-shm"})
                    fs::copy_file(file + suffix, kept + "UserData.script" + suffix, fs::copy_options::overwrite_existing);
                // The writer is closed only after the copies exist; from here on only the copies
                // matter.
                sqlite3_close(writer);
                // The files left by the close are replaced with the crash copies, leaving -shm out
                // when indexLeft is false.
                for (const char* suffix : {"", "-wal", "-shm"}) {
                    fs::remove(file + suffix);
                    if (c.indexLeft || std::string(suffix) != "-shm")
                        fs::copy_file(kept + "UserData.script" + suffix, file + suffix);
                }
                // Made read-only after the files are in place, so no file can be written in the
                // folder from here on.
                if (::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0) {
                    std::fprintf(stderr, "cannot mount read-only: %s\n", std::strerror(errno));
                    return kCannotSetUp;
                }
                ClearStoreState();
                ClearArrays();

                int failed = 0;
                if (!HistoryHoldsAAndB()) {
                    std::fprintf(stderr, "read %d cells: %s\n", static_cast<int>(theApp.m_arrPlayHistoryRows.GetSize()),
                                 theApp.m_strDbError.GetString());
                    failed |= 1;
                }
                // The read-only cause text, followed by the store's path.
                if (TakeMessage() != "文件夹只读，播放目录和播放历史的改动无法保存：" + store.str())
                    failed |= 2;
                // A second full read still works and tells nothing more.
                if (!theApp.LoadTable(kHistory, "") || !TakeMessage().empty())
                    failed |= 4;
                return failed;
            });
        if (!code)
            continue;
        EXPECT_EQ(*code, 0) << "1: a row missing, 2: no or wrong notice, 4: told twice or second read failed";
    }
}

TEST_F(UserDataTest, LoadTableFillsTheArrayOfItsTable)
{
    ASSERT_TRUE(Put(kPan, "page1", "second1"));
    ASSERT_TRUE(Put(kPan, "page2", "second2"));
    ASSERT_TRUE(Put(kHistory, "h", "/h"));
    // A leftover cell that LoadTable must replace.
    theApp.m_arrPanAddressRows.Add("stale");

    // An empty key loads every Pan record, two of six cells.
    ASSERT_TRUE(theApp.LoadTable(kPan, ""));
    EXPECT_EQ(Cells(theApp.m_arrPanAddressRows),
              (std::vector<std::string>{"page1", "second1", "", "", "", "", "page2", "second2", "", "", "", ""}));
    // With a key, only that record is loaded, and the leftover is gone.
    ASSERT_TRUE(theApp.LoadTable(kPan, "page2"));
    EXPECT_EQ(Cells(theApp.m_arrPanAddressRows), (std::vector<std::string>{"page2", "second2", "", "", "", ""}));
    // The other arrays stay empty, even though the history table has a record.
    EXPECT_TRUE(theApp.m_arrLocalPlaylistRows.IsEmpty());
    EXPECT_TRUE(theApp.m_arrPlayHistoryRows.IsEmpty());
}

TEST_F(UserDataTest, UnknownTableNamesTouchNothing)
{
    ASSERT_TRUE(Put(kPlaylist, "k", "v"));
    theApp.m_arrLocalPlaylistRows.Add("p");
    theApp.m_arrPlayHistoryRows.Add("h");
    theApp.m_arrPanAddressRows.Add("a");

    // A case variant names the same table to SQLite, but is not one of ours.
    const char* names[] = {"Bogus", "", "localmediaplaylisttable",
                           "LocalMediaPlaylistTable where 1 = 1; drop table LocalMediaPlaylistTable; --"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        // The put is refused and leaves a non-OK result.
        EXPECT_FALSE(Put(name, "k", "changed"));
        EXPECT_NE(theApp.m_nDbResult, SQLITE_OK);
        EXPECT_FALSE(theApp.RecordExists(theApp.m_strUserDataDbPath, name, "k"));
        EXPECT_FALSE(theApp.DeleteRecord(name, "k")) << "nothing was deleted";
        // An unknown name loads without error but changes no array: each keeps its marker cell.
        EXPECT_TRUE(theApp.LoadTable(name, ""));
        EXPECT_EQ(Cells(theApp.m_arrLocalPlaylistRows), std::vector<std::string>{"p"});
        EXPECT_EQ(Cells(theApp.m_arrPlayHistoryRows), std::vector<std::string>{"h"});
        EXPECT_EQ(Cells(theApp.m_arrPanAddressRows), std::vector<std::string>{"a"});
    }
    RawDb raw(DbFile());
    // The playlist record is unchanged, and the count of one table shows that no table was made or
    // dropped.
    EXPECT_EQ(raw.Rows("select * from LocalMediaPlaylistTable"), std::vector<RawRow>{TextRow({"k", "v", "", "", "", ""})});
    EXPECT_EQ(raw.Rows("select count(*) from sqlite_master where type = 'table'"), std::vector<RawRow>{TextRow({"1"})});
}

TEST_F(UserDataTest, UnknownTableNameDoesNotCreateTheStore)
{
    // Refusing the name leaves no file behind.
    EXPECT_FALSE(Put("Bogus", "k", "v"));
    EXPECT_FALSE(fs::exists(DbFile()));
}

TEST_F(UserDataTest, GetRecordTextReadsOnlyThePlaylistTable)
{
    ASSERT_TRUE(Put(kHistory, "song.mp3", "/music/song.mp3"));
    ASSERT_TRUE(Put(kPan, "song.mp3", "pan"));
    // The same key in the history and Pan tables is not found: only playlist records are read.
    EXPECT_EQ(theApp.GetRecordText("song.mp3"), "");
    ASSERT_TRUE(Put(kPlaylist, "song.mp3", "/playlist/"));
    EXPECT_EQ(theApp.GetRecordText("song.mp3"), "/playlist/");
}

TEST_F(UserDataTest, StoredBlanksComeBackTrimmedAndNullAsEmpty)
{
    // Cells with leading and trailing spaces, tabs and a CR/LF.
    ASSERT_TRUE(Put(kPlaylist, "k", "  /folder/ \t", "\t x y \r\n", " ", "", "z  "));
    RawDb raw(DbFile());
    // Stored as given; only reading trims.
    EXPECT_EQ(raw.Record(kPlaylist, "k"),
              std::vector<RawRow>{TextRow({"k", "  /folder/ \t", "\t x y \r\n", " ", "", "z  "})});
    // A record with SQL NULL cells, written past the store, under the key " n ".
    raw.Exec("insert into LocalMediaPlaylistTable values(' n ', null, null, null, null, null)");

    // "  /folder/ \t" comes back as "/folder/".
    EXPECT_EQ(theApp.GetRecordText("k"), "/folder/");
    // The key is looked up as it was stored, spaces included; its NULL first cell reads as "".
    EXPECT_EQ(theApp.GetRecordText(" n "), "");
    ASSERT_TRUE(theApp.LoadTable(kPlaylist, ""));
    // Reading trims the keys too: " n " becomes "n", "\t x y \r\n" becomes "x y", " " becomes ""
    // and "z  " becomes "z". NULL cells become "".
    EXPECT_EQ(Cells(theApp.m_arrLocalPlaylistRows),
              (std::vector<std::string>{"k", "/folder/", "x y", "", "", "z", "n", "", "", "", "", ""}));
}

TEST_F(UserDataTest, RecordExistsReadsTheGivenDatabase)
{
    ASSERT_TRUE(Put(kPlaylist, "k", "v"));
    const CString copy = m_folder.ansi() + "copy.script";
    // The copy is taken before the delete, so it still holds "k".
    fs::copy_file(DbFile(), m_folder.path() + "copy.script");
    ASSERT_TRUE(theApp.DeleteRecord(kPlaylist, "k"));

    EXPECT_FALSE(theApp.RecordExists(theApp.m_strUserDataDbPath, kPlaylist, "k"));
    EXPECT_TRUE(theApp.RecordExists(copy, kPlaylist, "k"));
    // A path that does not exist gives false (614 then checks that it is not created).
    EXPECT_FALSE(theApp.RecordExists(m_folder.ansi() + "missing.script", kPlaylist, "k"));
    EXPECT_FALSE(fs::exists(m_folder.path() + "missing.script"));
}

TEST_F(UserDataTest, MissingStoreFailsWithoutCreatingIt)
{
    struct Case {
        const char* name;
        std::string folder;  // relative to the program folder
        bool putSucceeds;
    };
    // Reading and deleting fail in both cases. Putting fails only when the folder is missing.
    const Case cases[] = {
        {"folder missing", "AppData/NoSuchFolder/", false},
        {"file missing", "AppData/UserData/", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = m_folder.path() + c.folder + "Fresh.script";
        theApp.m_strUserDataDbPath = m_folder.ansi() + c.folder.c_str() + "Fresh.script";
        theApp.m_arrLocalPlaylistRows.RemoveAll();
        theApp.m_arrLocalPlaylistRows.Add("kept");

        // Reading never creates the store.
        EXPECT_FALSE(theApp.LoadTable(kPlaylist, ""));
        // Even when the folder exists, a read opens without creating, so a missing file gives
        // SQLITE_CANTOPEN.
        EXPECT_EQ(theApp.m_nDbResult, SQLITE_CANTOPEN);
        // A failed open leaves the array as it was, unlike a missing table, which empties it.
        EXPECT_EQ(Cells(theApp.m_arrLocalPlaylistRows), std::vector<std::string>{"kept"});
        EXPECT_EQ(theApp.GetRecordText("k"), "");
        EXPECT_FALSE(theApp.DeleteRecord(kPlaylist, "k"));
        EXPECT_FALSE(theApp.RecordExists(theApp.m_strUserDataDbPath, kPlaylist, "k"));
        EXPECT_FALSE(fs::exists(file));

        // Putting creates the file when its folder is there.
        EXPECT_EQ(Put(kPlaylist, "k", "v"), c.putSucceeds ? TRUE : FALSE);
        EXPECT_EQ(fs::exists(file), c.putSucceeds);
        EXPECT_EQ(theApp.GetRecordText("k"), c.putSucceeds ? "v" : "");
    }
}

TEST_F(UserDataTest, ChineseTextIsStoredAsItsBytes)
{
    // Narrow literals are GB18030 here, the code page the store keeps.
    const std::string key = "英语听力 第一课";
    const std::string path = "/home/学生/课程/第一课（美音）";
    // Any handling of the bytes that treats "[" as a character of its own would change this cell;
    // the raw read compares it byte for byte.
    const std::string note = "乕[标记]";  // 81 5B: a trail byte equal to "["
    // Seven double-byte characters and one space make 15 bytes. The same text in UTF-8 would take
    // 22, so this checks how the literals were encoded.
    ASSERT_EQ(key.size(), 15u);
    ASSERT_TRUE(Put(kPlaylist, key, path, note));

    RawDb raw(DbFile());
    // The bytes on disk are exactly the bytes given, with no conversion.
    EXPECT_EQ(raw.Record(kPlaylist, key),
              std::vector<RawRow>{TextRow({key.c_str(), path.c_str(), note.c_str(), "", "", ""})});
    EXPECT_TRUE(theApp.RecordExists(theApp.m_strUserDataDbPath, kPlaylist, key));
    EXPECT_EQ(theApp.GetRecordText(key).str(), path);
    ASSERT_TRUE(theApp.LoadTable(kPlaylist, key));
    EXPECT_EQ(Cells(theApp.m_arrLocalPlaylistRows), (std::vector<std::string>{key, path, note, "", "", ""}));
}

TEST_F(UserDataTest, QueryTableGivesEachCallItsOwnResult)
{
    ASSERT_TRUE(Put(kPlaylist, "a", "1"));
    ASSERT_TRUE(Put(kPlaylist, "b", "2"));
    {
        RawDb raw(DbFile());
        // A third record whose content cells are SQL NULL.
        raw.Exec("insert into LocalMediaPlaylistTable values('c', null, null, null, null, null)");
    }

    // Outside an operation the store is closed.
    EXPECT_EQ(theApp.QueryTable("select * from LocalMediaPlaylistTable"), nullptr);

    // The store is opened by hand, so that several queries share one open connection.
    ASSERT_TRUE(theApp.m_userDb.Open(theApp.m_strUserDataDbPath, CSqliteDb::ReadWrite));
    const auto all = theApp.QueryTable("select strKeyWord, strContentInfo1 from LocalMediaPlaylistTable order by 1");
    const auto one = theApp.QueryTable("select strContentInfo1 from LocalMediaPlaylistTable where strKeyWord = 'b'");
    // A failed query gives nullptr and SQLITE_ERROR, and leaves the earlier results alone.
    EXPECT_EQ(theApp.QueryTable("select * from NoSuchTable"), nullptr);
    EXPECT_EQ(theApp.m_nDbResult, SQLITE_ERROR);
    // Closed before the results are read: each result is owned by its own pointer and outlives the
    // connection.
    theApp.m_userDb.Close();

    ASSERT_NE(all, nullptr);
    ASSERT_NE(one, nullptr);
    // nRow counts the three data rows; nColumn counts the two selected columns.
    EXPECT_EQ(all->nRow, 3);
    EXPECT_EQ(all->nColumn, 2);
    // Cells are addressed by zero-based row and column.
    EXPECT_STREQ(CQuenlowApp::GetTableCell(all.get(), 0, 0), "a");
    EXPECT_STREQ(CQuenlowApp::GetTableCell(all.get(), 1, 1), "2");
    EXPECT_STREQ(CQuenlowApp::GetTableCell(one.get(), 0, 0), "2");

    EXPECT_STREQ(CQuenlowApp::GetTableCell(all.get(), 2, 0), "c");
    // Unlike LoadTable, which reads NULL as "", GetTableCell gives nullptr for a SQL NULL.
    EXPECT_EQ(CQuenlowApp::GetTableCell(all.get(), 2, 1), nullptr);  // SQL NULL

    struct Outside {
        int row, column;
    };
    // Row 3 equals nRow and column 2 equals nColumn, both one past the end; negative indexes are
    // also outside.
    for (const Outside o : {Outside{3, 0}, Outside{0, 2}, Outside{-1, 0}, Outside{0, -1}}) {
        SCOPED_TRACE(testing::Message() << o.row << "," << o.column);
        EXPECT_EQ(CQuenlowApp::GetTableCell(all.get(), o.row, o.column), nullptr);
    }
    // A null result is answered with nullptr, not by reading through it.
    EXPECT_EQ(CQuenlowApp::GetTableCell(nullptr, 0, 0), nullptr);
}

} // namespace


TEST_F(UserDataTest, PutFailsQuicklyWhileAnotherConnectionWritesAndWorksAfterward)
{
    struct Case {
        const char* name;
        const char* begin;      // how the other connection takes the file
        bool rollbackJournal;   // the file was made by another program, in rollback-journal mode
        bool tableExists;       // the put's table is already in the file
    };
    const Case cases[] = {
        {"immediate, table there", "BEGIN IMMEDIATE", false, true},
        {"immediate, new table", "BEGIN IMMEDIATE", false, false},
        {"exclusive, table there", "BEGIN EXCLUSIVE", false, true},
        {"exclusive, new table", "BEGIN EXCLUSIVE", false, false},
        {"exclusive on a rollback-journal file opened first now", "BEGIN EXCLUSIVE", true, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new file for each case, so no earlier lock or table carries over.
        const std::string name = "Locked" + std::to_string(n++) + ".script";
        const std::string file = m_folder.path() + "AppData/UserData/" + name;
        theApp.m_strUserDataDbPath = m_folder.ansi() + "AppData/UserData/" + name.c_str();
        if (c.rollbackJournal) {
            sqlite3* db = nullptr;
            ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
            sqlite3_exec(db,
                         "create table LocalMediaPlaylistTable(strKeyWord primary key, strContentInfo1, strContentInfo2,"
                         " strContentInfo3, strContentInfo4, strContentInfo5)",
                         nullptr, nullptr, nullptr);
            sqlite3_close(db);
        } else {
            // Otherwise the store makes the file itself, in write-ahead-log mode.
            ASSERT_TRUE(Put(kHistory, "seed", "s"));
        }
        // The Pan table does not exist yet in the "new table" cases, so the put must also create
        // it.
        const CString table = c.tableExists ? kPlaylist : kPan;
        if (c.tableExists && !c.rollbackJournal) {
            ASSERT_TRUE(Put(table, "seed", "s"));
        }

        RawDb other(file);
        other.Exec(c.begin);
        // The other connection writes inside its open transaction and keeps holding its lock.
        other.Exec("create table OtherProgram" + std::to_string(n) + "(x)");
        BOOL put = TRUE;
        // The put must give up in under 600 ms instead of waiting for the other writer to finish.
        EXPECT_LT(testsupport::HeldMs([&] { put = Put(table, "k", "v"); }), 600);
        EXPECT_FALSE(put);
        // The low byte is the primary result code, so extended busy codes also count as
        // SQLITE_BUSY.
        EXPECT_EQ(theApp.m_nDbResult & 0xff, SQLITE_BUSY);
        // The commit releases the lock, and the same put then succeeds.
        other.Exec("COMMIT");

        EXPECT_TRUE(Put(table, "k", "v"));
        // The other connection, now outside its transaction, sees the new record.
        EXPECT_EQ(other.Record(table.str(), "k"), std::vector<RawRow>{TextRow({"k", "v", "", "", "", ""})});
    }
}

TEST_F(UserDataTest, ReaderOfTheStoreDoesNotHoldUpAPut)
{
    ASSERT_TRUE(Put(kHistory, "first", "/a.mp4"));
    RawDb reader(DbFile());
    // The store's first put left the file in write-ahead-log mode.
    EXPECT_EQ(reader.Rows("PRAGMA journal_mode"), std::vector<RawRow>{TextRow({"wal"})});
    // An open read transaction: in rollback-journal mode it would keep the
    // put from committing.
    reader.Exec("BEGIN");
    EXPECT_EQ(reader.Rows("select count(*) from LocalMediaPlayHistoryTable"), std::vector<RawRow>{TextRow({"1"})});

    BOOL put = FALSE;
    // The put must not wait for the reader: it ends in under 200 ms.
    EXPECT_LT(testsupport::HeldMs([&] { put = Put(kHistory, "second", "/b.mp4"); }), 200);
    EXPECT_TRUE(put);
    // The reader still sees its snapshot; a new look sees the put.
    EXPECT_EQ(reader.Rows("select count(*) from LocalMediaPlayHistoryTable"), std::vector<RawRow>{TextRow({"1"})});
    reader.Exec("COMMIT");
    // Once its transaction ends, the reader sees both records.
    EXPECT_EQ(reader.Rows("select count(*) from LocalMediaPlayHistoryTable"), std::vector<RawRow>{TextRow({"2"})});
}

TEST_F(UserDataTest, FailedPlayHistorySaveIsToldOnceUntilASaveWorks)
{
    // The notice given when a history save finds the file held by another connection.
    const std::string busy = "无法保存播放记录：数据文件被占用";
    ASSERT_TRUE(theApp.AddPlayHistory("a.mp4", "/m/a.mp4"));
    EXPECT_EQ(TakeMessage(), "");

    RawDb other(DbFile());
    // The other connection takes the write lock, so history saves fail while it holds it.
    other.Exec("BEGIN IMMEDIATE");
    EXPECT_FALSE(theApp.AddPlayHistory("b.mp4", "/m/b.mp4"));
    EXPECT_EQ(TakeMessage(), busy);
    // The same trouble a second time raises no new notice.
    EXPECT_FALSE(theApp.AddPlayHistory("c.mp4", "/m/c.mp4"));
    EXPECT_EQ(TakeMessage(), "");  // not again for the same trouble
    other.Exec("COMMIT");

    // A save that works re-arms the notice, as the failure after it shows.
    EXPECT_TRUE(theApp.AddPlayHistory("d.mp4", "/m/d.mp4"));
    EXPECT_EQ(TakeMessage(), "");
    EXPECT_EQ(other.Record(kHistory, "d.mp4"), std::vector<RawRow>{TextRow({"d.mp4", "/m/d.mp4", "", "", "", ""})});

    // After a save that worked, a new failure is told again.
    other.Exec("BEGIN EXCLUSIVE");
    EXPECT_FALSE(theApp.AddPlayHistory("e.mp4", "/m/e.mp4"));
    EXPECT_EQ(TakeMessage(), busy);
    other.Exec("COMMIT");
    EXPECT_TRUE(theApp.AddPlayHistory("e.mp4", "/m/e.mp4"));

    // A store that cannot be made is told as the store's notice, with all
    // it stops, once.
    theApp.m_strUserDataDbPath = m_folder.ansi() + "AppData/NoSuchFolder/UserData.script";
    EXPECT_FALSE(theApp.AddPlayHistory("f.mp4", "/m/f.mp4"));
    EXPECT_EQ(TakeMessage(), "用户数据文件无法写入，播放目录和播放历史的改动无法保存：" + theApp.m_strUserDataDbPath.str());
    // Once the store's notice has been given, further failed saves stay silent.
    EXPECT_FALSE(theApp.AddPlayHistory("g.mp4", "/m/g.mp4"));
    EXPECT_EQ(TakeMessage(), "");
}

namespace {

constexpr size_t kPageSize = 4096;

// A sound store in rollback-journal mode, as an earlier version of the
// program left it: 200 playlist records filling some 20 pages.
void WriteSoundStore(const std::string& file)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    // page_size takes effect only before the first table is created, so it comes first in the
    // script.
    std::string sql = "PRAGMA page_size=4096; BEGIN; create table LocalMediaPlaylistTable( strKeyWord varchar(1000) "
                      "primary key ,strContentInfo1 varchar(1000) ,strContentInfo2 varchar(1000),strContentInfo3 "
                      "varchar(1000),strContentInfo4 varchar(1000),strContentInfo5 varchar(1000) );";
    // 200 values of 300 bytes come to 60,000 bytes, about 14.6 pages of 4096 before keys and the
    // primary-key index, which is why the file passes 15 pages.
    for (int i = 0; i < 200; ++i)
        sql += "insert into LocalMediaPlaylistTable values('lesson " + std::to_string(i) + "', '" +
               std::string(300, 'a' + i % 26) + "', '', '', '', '');";
    sql += "COMMIT;";
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

void Overwrite(const std::string& file, size_t offset, const std::string& bytes)
{
    // Opening with in|out does not truncate the file, so only the given bytes change.
    std::fstream out(file, std::ios::in | std::ios::out | std::ios::binary);
    out.seekp(static_cast<std::streamoff>(offset));
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

} // namespace

TEST_F(UserDataTest, DamagedStoreIsKeptAsideAndANewOneTakesItsPlace)
{
    struct Case {
        const char* name;
        void (*damage)(const std::string& file);
        bool damaged;
    };
    // "header overwritten" replaces the file's first 16 bytes, where SQLite's identifying header
    // string lies. "middle page overwritten" fills the eleventh page, which lies inside the file
    // because of the 15-page check below.
    const Case cases[] = {
        {"sound", [](const std::string&) {}, false},
        {"truncated", [](const std::string& f) { fs::resize_file(f, fs::file_size(f) / 2); }, true},
        {"header overwritten", [](const std::string& f) { Overwrite(f, 0, std::string(16, 'x')); }, true},
        {"middle page overwritten", [](const std::string& f) { Overwrite(f, 10 * kPageSize, std::string(kPageSize, '\x5a')); },
         true},
    };
    // The kept name is the store's name, ".damaged-", eight digits, a dash and four digits. One
    // digit after "Store" is enough because n runs from 0 to 7.
    const std::regex keptName(R"(Store\d\.script\.damaged-\d{8}-\d{4})");
    int n = 0;
    // Checked on the store's first open, or by the start's check on a
    // thread of its own before that open.
    for (const bool checkedBeside : {false, true})
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SCOPED_TRACE(checkedBeside ? "checked beside the window" : "checked at the first open");
        const std::string folder = m_folder.path() + "AppData/UserData/";
        const std::string name = "Store" + std::to_string(n++) + ".script";
        WriteSoundStore(folder + name);
        // The store must be big enough for the middle-page damage to land inside it and for the
        // halving to cut records.
        ASSERT_GT(fs::file_size(folder + name), 15 * kPageSize);
        c.damage(folder + name);
        // The damaged bytes are read now, to compare with the kept file later.
        const std::string damagedBytes = testsupport::ReadBytes(folder + name);
        theApp.m_strUserDataDbPath = m_folder.ansi() + "AppData/UserData/" + name.c_str();

        if (checkedBeside) {
            // Begin, the check on its own thread, then Take: the join makes sure the check has
            // finished before its result is handed over.
            theApp.BeginUserDataStoreCheck();
            CQuenlowApp::SUserDataStoreCheck check;
            std::thread([&] { check = CQuenlowApp::CheckUserDataStore(theApp.m_strUserDataDbPath); }).join();
            theApp.TakeUserDataStoreCheck(check);
            // The checked path is recorded, so the first open does not check again.
            EXPECT_EQ(theApp.m_strCheckedUserDataDbPath, theApp.m_strUserDataDbPath);
        }
        // Loading a damaged store still succeeds, because a new empty store has taken its place.
        ASSERT_TRUE(theApp.LoadTable(kPlaylist, ""));
        std::vector<std::string> kept;
        for (const auto& entry : fs::directory_iterator(folder)) {
            const std::string file = entry.path().filename().string();
            // rfind with position 0 matches only at the start, so this keeps the names that begin
            // with the store's name and ".damaged-".
            if (file.rfind(name + ".damaged-", 0) == 0)
                kept.push_back(file);
        }
        if (!c.damaged) {
            // The sound store is read in full: all 200 records.
            EXPECT_EQ(theApp.m_arrLocalPlaylistRows.GetSize(), 200 * kUserDataRowCells);
            EXPECT_TRUE(kept.empty());
            EXPECT_EQ(TakeMessage(), "");
            continue;
        }
        // The damaged file stays, byte for byte, under a dated name beside it.
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_TRUE(std::regex_match(kept[0], keptName)) << kept[0];
        EXPECT_EQ(testsupport::ReadBytes(folder + kept[0]), damagedBytes);
        const std::string message = TakeMessage();
        // The notice names the kept file by its full path.
        EXPECT_NE(message.find(folder + kept[0]), std::string::npos) << message;

        // The new store starts empty and works.
        EXPECT_EQ(theApp.m_arrLocalPlaylistRows.GetSize(), 0);
        ASSERT_TRUE(Put(kPlaylist, "k", "v"));
        EXPECT_EQ(theApp.GetRecordText("k"), "v");
        ASSERT_TRUE(theApp.LoadTable(kPlaylist, ""));
        EXPECT_EQ(Cells(theApp.m_arrLocalPlaylistRows), (std::vector<std::string>{"k", "v", "", "", "", ""}));
        RawDb raw(folder + name);
        // The new store passes SQLite's quick_check.
        EXPECT_EQ(raw.Rows("PRAGMA quick_check"), std::vector<RawRow>{TextRow({"ok"})});
        // Told once only.
        EXPECT_EQ(TakeMessage(), "");
    }
}

// A damaged store that cannot be moved aside (here its name leaves no room
// for the dated suffix) stays where it is, and the failure names that, not
// the check that found the damage.
TEST_F(UserDataTest, DamagedStoreThatCannotBeMovedAsideIsReportedAsSuch)
{
    const std::string folder = m_folder.path() + "AppData/UserData/";
    // 240 characters plus ".script" make a 247-byte name, which fits. Adding ".damaged-" and the
    // 13-character stamp brings it to 269, past the common 255-byte limit on a file name.
    const std::string name = std::string(240, 's') + ".script";
    WriteSoundStore(folder + name);
    Overwrite(folder + name, 0, std::string(16, 'x'));
    const std::string damagedBytes = testsupport::ReadBytes(folder + name);
    theApp.m_strUserDataDbPath = m_folder.ansi() + "AppData/UserData/" + name.c_str();

    EXPECT_FALSE(theApp.LoadTable(kPlaylist, ""));
    // The result is SQLITE_CORRUPT, and the message names the failed move aside.
    EXPECT_EQ(theApp.m_nDbResult, SQLITE_CORRUPT);
    EXPECT_EQ(theApp.m_strDbError, "the damaged user-data store cannot be moved aside: " + theApp.m_strUserDataDbPath);
    // The damaged file is left exactly as it was.
    EXPECT_EQ(testsupport::ReadBytes(folder + name), damagedBytes);
    // This failure is reported only through the result and the error text, with no notice.
    EXPECT_EQ(TakeMessage(), "");
}
