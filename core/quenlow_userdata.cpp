// The user-data store: the user's own lists (local playlist folders, play
// history, visited cloud-disk addresses), one SQLite table each, all of the
// same shape: a text key and five text columns.
//
// Every operation opens the store on m_userDb, runs its statements and closes
// it again. Statements wait at most a quarter of a second for another
// connection's lock, so a busy file costs the window no more than that and
// the operation fails instead. The first open of the store file in a session
// checks it (at the start a worker does, beside the window): a damaged file
// is kept aside under a dated name and a new store takes its place; a sound
// one is switched to write-ahead logging, where readers never hold up a put.
// A store whose folder takes no writes (a full disk, a read-only folder) is
// still read, without the log's files, and the learner is told once that
// changes cannot be saved. Keys and values are always bound parameters, so
// any text (apostrophes included) is stored as it is. Table names cannot be
// bound; only the three table names held by the application object are
// accepted, and they are the only text ever pasted into a statement.
#include <sqlite3.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/codepage.h"
#include "platform/file.h"
#include "core/quenlow.h"
#include "core/writerefusal.h"

namespace {

// The table layout, created on demand by PutRecord. The stored layout text is
// part of the file format: keep it byte for byte (not even "if not exists").
const char kCreateTemplate[] =
    "create table tmptablename( strKeyWord varchar(1000) primary key ,strContentInfo1 varchar(1000) "
    ",strContentInfo2 varchar(1000),strContentInfo3 varchar(1000),strContentInfo4 varchar(1000),"
    "strContentInfo5 varchar(1000) );";
const char kExistsTemplate[] = "select * from  tmptablename where strKeyWord = ?;";
const char kDeleteTemplate[] = "delete  from  tmptablename where strKeyWord = ?;";
const char kInsertTemplate[] = "insert into tmptablename values( ?, ?, ?, ?, ?, ? );";
const char kFirstContentTemplate[] = "select strContentInfo1 from  tmptablename where strKeyWord = ?;";
const char kListAllTemplate[] = "select * from tmptablename";
const char kListOneTemplate[] = "select * from tmptablename where strKeyWord = ?;";

CString FillTable(const char* sqlTemplate, const CString& table)
{
    CString sql(sqlTemplate);
    sql.Replace("tmptablename", table);
    return sql;
}

// Closes the store when an operation returns, on every path.
class CloseOnExit {
public:
    explicit CloseOnExit(CSqliteDb& db) : m_db(db) {}
    ~CloseOnExit() { m_db.Close(); }
    CloseOnExit(const CloseOnExit&) = delete;
    CloseOnExit& operator=(const CloseOnExit&) = delete;

private:
    CSqliteDb& m_db;
};

// How long a statement waits for another connection's lock.
constexpr int kStoreBusyMilliseconds = 250;

bool IsBusy(int result)
{
    const int primary = result & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

bool IsDamage(int result)
{
    const int primary = result & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// Copies the connection's last result into the application object; the error
// text is kept only when the step failed, so it names the last failure. A
// step that found the file damaged has the next open check it again.
bool Note(CQuenlowApp& app, bool ok)
{
    app.m_nDbResult = app.m_userDb.LastResult();
    if (!ok) {
        app.m_strDbError = app.m_userDb.LastError();
        app.m_nDbSystemError = app.m_userDb.LastSystemError();
        if (IsDamage(app.m_nDbResult))
            app.m_strCheckedUserDataDbPath.Empty();
    }
    return ok;
}

enum class StoreCheck { Sound, Damaged, Unknown };

// PRAGMA quick_check on the open store. A file that cannot be read as a
// database at all counts as damaged; a check that could not run (the file is
// locked, say) decides nothing.
StoreCheck CheckStore(CSqliteDb& db)
{
    SQueryResult result;
    if (!db.Query("PRAGMA quick_check", {}, result))
        return IsDamage(db.LastResult()) ? StoreCheck::Damaged : StoreCheck::Unknown;
    const char* first = result.GetCell(0, 0);
    return result.nRow == 1 && first && CString(first) == "ok" ? StoreCheck::Sound : StoreCheck::Damaged;
}

std::filesystem::path FsPath(const CString& path) { return std::filesystem::path(AnsiToUtf8Bytes(path.view())); }

// Moves a damaged store file aside, beside itself, under its name plus
// ".damaged-" and the local date and time (a counter is added when that name
// is taken). Its write-ahead log goes with it; the shared-memory index is
// only a cache and is removed. Returns the new name, or "" when the file
// could not be moved.
CString MoveStoreAside(const CString& path)
{
    char stamp[32] = {};
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M", &local);

    std::error_code error;
    const CString base = path + ".damaged-" + stamp;
    CString kept = base;
    for (int n = 2; std::filesystem::exists(FsPath(kept), error); ++n)
        kept = base + "-" + std::to_string(n).c_str();
    std::filesystem::rename(FsPath(path), FsPath(kept), error);
    if (error)
        return CString();
    if (std::filesystem::exists(FsPath(path + "-wal"), error))
        std::filesystem::rename(FsPath(path + "-wal"), FsPath(kept + "-wal"), error);
    std::filesystem::remove(FsPath(path + "-shm"), error);
    return kept;
}

enum class EStoreCheck {
    Checked,           // sound, or replaced by a new store, and in write-ahead logging
    Unchecked,         // the check could not run, or the log mode not switch: tried again later
    Busy,              // another connection holds the file
    CannotMoveAside,   // damaged, and still in its place
    ReopenFailed,      // damaged and moved aside; no new store could be opened
};

// Checks the store open on `db` (see the top of this file). A damaged one
// is moved aside (`keptAs`) and `db` is left on a new store in its place.
EStoreCheck CheckOpenedStore(CSqliteDb& db, const CString& path, CString& keptAs)
{
    const StoreCheck check = CheckStore(db);
    if (check == StoreCheck::Unknown)
        return IsBusy(db.LastResult()) ? EStoreCheck::Busy : EStoreCheck::Unchecked;
    if (check == StoreCheck::Damaged) {
        db.Close();
        keptAs = MoveStoreAside(path);
        if (keptAs.IsEmpty())
            return EStoreCheck::CannotMoveAside;
        if (!db.Open(path, CSqliteDb::ReadWriteCreate))
            return EStoreCheck::ReopenFailed;
        db.SetBusyTimeout(kStoreBusyMilliseconds);
    }
    // The journal mode is kept in the file; switching fails only when another
    // connection holds the file, and is tried again on the next open.
    return db.Exec("PRAGMA journal_mode=WAL") ? EStoreCheck::Checked : EStoreCheck::Unchecked;
}

void TellStoreReplaced(CQuenlowApp& app, const CString& keptAs)
{
    app.ShowMessage("用户数据文件已损坏，原文件已保留为 " + keptAs + "，已新建用户数据文件", "error", 10000);
}

// Opens a store file on app.m_userDb with the short lock wait. The first open
// of the application's store file in a session checks it, unless a worker
// checks it now (see the top of this file); the learner is told once about a
// store that was replaced. Records the outcome in app (m_nDbResult, and
// m_strDbError on failure), so callers do not note it again over a failure
// the connection did not see.
bool OpenStore(CQuenlowApp& app, const CString& path, CSqliteDb::OpenMode mode)
{
    CSqliteDb& db = app.m_userDb;
    if (!Note(app, db.Open(path, mode)))
        return false;
    db.SetBusyTimeout(kStoreBusyMilliseconds);
    if (path != app.m_strUserDataDbPath || path == app.m_strCheckedUserDataDbPath ||
        app.m_bUserDataStoreCheckUnderWay)
        return true;

    CString keptAs;
    switch (CheckOpenedStore(db, path, keptAs)) {
    case EStoreCheck::Busy:
        // A locked file fails the operation now: its statements would only
        // wait again.
        Note(app, false);
        db.Close();
        return false;
    case EStoreCheck::CannotMoveAside:
        app.m_nDbResult = SQLITE_CORRUPT;
        app.m_strDbError = "the damaged user-data store cannot be moved aside: " + path;
        return false;
    case EStoreCheck::ReopenFailed:
        TellStoreReplaced(app, keptAs);
        return Note(app, false);
    case EStoreCheck::Checked:
        app.m_strCheckedUserDataDbPath = path;
        break;
    case EStoreCheck::Unchecked:
        break;
    }
    if (!keptAs.IsEmpty())
        TellStoreReplaced(app, keptAs);
    return true;
}

// Records a rejected table name the way a statement on a missing table
// would have been recorded.
void NoteUnknownTable(CQuenlowApp& app, const CString& table)
{
    app.m_nDbResult = SQLITE_ERROR;
    app.m_strDbError = "not a user-data table: " + table;
}

bool IsKnownTable(const CQuenlowApp& app, const CString& table)
{
    return !table.IsEmpty() && (table == app.m_strLocalPlaylistTable || table == app.m_strPlayHistoryTable ||
                                table == app.m_strPanAddressTable);
}

// Whether the last failure was a statement on a table not made yet.
bool IsMissingTable(const CQuenlowApp& app)
{
    return (app.m_nDbResult & 0xff) == SQLITE_ERROR && app.m_strDbError.Find("no such table") >= 0;
}

// Runs a query with bound values on the open store; null on failure.
std::unique_ptr<SQueryResult> RunQuery(CQuenlowApp& app, const CString& sql, const SqlParams& params)
{
    auto result = std::make_unique<SQueryResult>();
    if (!Note(app, app.m_userDb.Query(sql, params, *result)))
        return nullptr;
    return result;
}

// Failures of the files beside the store rather than of its rows: a reader
// of a write-ahead-log store makes and grows its log and index, which a full
// disk or a read-only folder refuses.
bool IsFileFailure(int result)
{
    switch (result & 0xff) {
    case SQLITE_CANTOPEN:
    case SQLITE_IOERR:
    case SQLITE_FULL:
    case SQLITE_READONLY:
    case SQLITE_PERM:
        return true;
    default:
        return false;
    }
}

// What keeps the store from taking writes, in the learner's words.
CString WhyStoreCannotBeWritten(const CString& path, int systemError)
{
    return WhyFileCannotBeWritten(path, systemError, "用户数据文件无法写入");
}

// The learner is told once a session that the store is only read, and why.
void TellStoreIsOnlyRead(CQuenlowApp& app, int systemError)
{
    if (app.m_bUserDataOnlyReadShown)
        return;
    app.m_bUserDataOnlyReadShown = true;
    const CString cause = WhyStoreCannotBeWritten(app.m_strUserDataDbPath, systemError);
    app.TellDiskCause(app.m_strUserDataDbPath, cause,
                      cause + "，播放目录和播放历史的改动无法保存：" + app.m_strUserDataDbPath);
}

// Whether the store's file has a write-ahead log with pages in it (left by
// a program that ended before it folded the log back into the file).
bool HasFilledLog(const CString& path)
{
    std::error_code error;
    const auto size = std::filesystem::file_size(FsPath(path + "-wal"), error);
    return !error && size > 0;
}

// A copy of the store and its log in a fresh temporary folder, removed with
// the object: where the store's own folder cannot hold the log's index, the
// copy folds the log in and every row of the log is read.
class StoreCopy {
public:
    explicit StoreCopy(const CString& path)
    {
        std::error_code error;
        std::string pattern = (std::filesystem::temp_directory_path(error) / "quenlow-store-XXXXXX").string();
        if (error || !::mkdtemp(pattern.data()))
            return;
        m_folder = pattern;
        const std::filesystem::path copy = m_folder / "UserData.script";
        std::filesystem::copy_file(FsPath(path), copy, error);
        if (!error)
            std::filesystem::copy_file(FsPath(path + "-wal"), copy.string() + "-wal", error);
        if (!error)
            m_path = CString(copy.string().c_str());
    }
    ~StoreCopy()
    {
        std::error_code error;
        if (!m_folder.empty())
            std::filesystem::remove_all(m_folder, error);
    }
    StoreCopy(const StoreCopy&) = delete;
    StoreCopy& operator=(const StoreCopy&) = delete;

    // Empty when the copy could not be made.
    const CString& Path() const { return m_path; }

private:
    std::filesystem::path m_folder;
    CString m_path;
};

// Runs a query on the store. When the store's files refuse a reader (see
// IsFileFailure) the rows are read without them: read-only; then, when a log
// is left, from a copy that can fold it in; then as a snapshot of the file
// that makes nothing beside it. The learner is told once when the store is
// only read, also when its folder is read-only but its files still serve a
// reader.
std::unique_ptr<SQueryResult> ReadStore(CQuenlowApp& app, const CString& sql, const SqlParams& params)
{
    CSqliteDb& db = app.m_userDb;
    const CString& path = app.m_strUserDataDbPath;
    if (OpenStore(app, path, CSqliteDb::ReadWrite)) {
        CloseOnExit closer(db);
        if (auto result = RunQuery(app, sql, params)) {
            if (!app.m_bUserDataOnlyReadShown &&
                (sqlite3_db_readonly(db.handle(), "main") == 1 || FolderIsReadOnly(path)))
                TellStoreIsOnlyRead(app, 0);
            return result;
        }
    }
    if (!IsFileFailure(app.m_nDbResult) || !IsRegularFile(path))
        return nullptr;
    const int systemError = db.LastSystemError();
    // Whether to go on to the next way of reading.
    std::unique_ptr<SQueryResult> result;
    const auto readWith = [&](const CString& file, CSqliteDb::OpenMode mode) {
        if (file.IsEmpty() || !Note(app, db.Open(file, mode)))
            return true;
        CloseOnExit closer(db);
        db.SetBusyTimeout(kStoreBusyMilliseconds);
        result = RunQuery(app, sql, params);
        if (result || IsMissingTable(app)) {
            TellStoreIsOnlyRead(app, systemError);
            return false;
        }
        return IsFileFailure(app.m_nDbResult);
    };
    if (!readWith(path, CSqliteDb::ReadOnly))
        return result;
    if (HasFilledLog(path)) {
        const StoreCopy copy(path);
        if (!readWith(copy.Path(), CSqliteDb::ReadWrite))
            return result;
    }
    readWith(path, CSqliteDb::ReadOnlySnapshot);
    return result;
}

} // namespace

BOOL CQuenlowApp::RecordExists(const CString& dbPath, const CString& table, const CString& key)
{
    if (!IsKnownTable(*this, table)) {
        NoteUnknownTable(*this, table);
        return FALSE;
    }
    const CString sql = FillTable(kExistsTemplate, table);
    std::unique_ptr<SQueryResult> result;
    if (dbPath == m_strUserDataDbPath) {
        result = ReadStore(*this, sql, {key});
    } else if (OpenStore(*this, dbPath, CSqliteDb::ReadWrite)) {
        CloseOnExit closer(m_userDb);
        result = RunQuery(*this, sql, {key});
    }
    return result && result->nRow > 0;
}

BOOL CQuenlowApp::PutRecord(const CString& table, const CString& key, const CString& content1,
                            const CString& content2, const CString& content3, const CString& content4,
                            const CString& content5)
{
    // Rejected before opening, so an unknown name never creates the file.
    if (!IsKnownTable(*this, table)) {
        NoteUnknownTable(*this, table);
        return FALSE;
    }
    if (!OpenStore(*this, m_strUserDataDbPath, CSqliteDb::ReadWriteCreate))
        return FALSE;
    CloseOnExit closer(m_userDb);

    // Fails when the table is already there; any other failure shows up in
    // the statements below, except a locked file, which fails the put here
    // rather than waiting a second time.
    if (!m_userDb.Exec(FillTable(kCreateTemplate, table)) && IsBusy(m_userDb.LastResult())) {
        Note(*this, false);
        return FALSE;
    }

    // Delete and insert together: if the insert fails, the old record stays.
    if (!Note(*this, m_userDb.Begin()))
        return FALSE;
    if (!Note(*this, m_userDb.Exec(FillTable(kDeleteTemplate, table), {key})) ||
        !Note(*this, m_userDb.Exec(FillTable(kInsertTemplate, table),
                                   {key, content1, content2, content3, content4, content5})) ||
        !Note(*this, m_userDb.Commit())) {
        m_userDb.Rollback();
        return FALSE;
    }
    return TRUE;
}

BOOL CQuenlowApp::AddPlayHistory(const CString& name, const CString& path)
{
    if (PutRecord(m_strPlayHistoryTable, name, path, CString(), CString(), CString(), CString())) {
        m_bPlayHistoryFailureShown = false;
        return TRUE;
    }
    // A store that takes no writes is told once, with all it stops; the
    // history's own failure would tell the same cause again.
    if (IsFileFailure(m_nDbResult)) {
        TellStoreIsOnlyRead(*this, m_nDbSystemError);
        return FALSE;
    }
    if (!m_bPlayHistoryFailureShown) {
        m_bPlayHistoryFailureShown = true;
        ShowMessage("无法保存播放记录：" + UserDataFailureCause(), "error", 5000);
    }
    return FALSE;
}

int CQuenlowApp::PutPlayHistory(const SPlayHistoryPut& put)
{
    CSqliteDb db;
    if (!db.Open(put.dbPath, CSqliteDb::ReadWriteCreate))
        return db.LastResult() != SQLITE_OK ? db.LastResult() : SQLITE_CANTOPEN;
    db.SetBusyTimeout(kStoreBusyMilliseconds);
    db.Exec(FillTable(kCreateTemplate, put.table));   // fails when the table is there
    // Delete and insert together: if the insert fails, the old record stays.
    const bool written = db.Begin() && db.Exec(FillTable(kDeleteTemplate, put.table), {put.name}) &&
                      db.Exec(FillTable(kInsertTemplate, put.table),
                              {put.name, put.path, CString(), CString(), CString(), CString()}) &&
                      db.Commit();
    const int result = written ? SQLITE_OK : (db.LastResult() != SQLITE_OK ? db.LastResult() : SQLITE_ERROR);
    if (!written)
        db.Rollback();
    db.Close();
    return result;
}

void CQuenlowApp::NotePlayHistoryPut(int result)
{
    if (result == SQLITE_OK) {
        m_bPlayHistoryFailureShown = false;
        return;
    }
    if (m_bPlayHistoryFailureShown)
        return;
    m_bPlayHistoryFailureShown = true;
    if (IsBusy(result)) {
        ShowMessage("无法保存播放记录：数据文件被占用", "error", 5000);
        return;
    }
    // A full disk or a read-only folder is told as the store's cause, once
    // in the run: the history's failure is one of the changes it names.
    // A disk without room leaves no other trace than the result (see CSqliteDb).
    const int systemError = (result & 0xff) == SQLITE_FULL ? ENOSPC : 0;
    const CString cause = WhyStoreCannotBeWritten(m_strUserDataDbPath, systemError);
    if (IsDiskCause(cause)) {
        TellStoreIsOnlyRead(*this, systemError);
        return;
    }
    ShowMessage("无法保存播放记录：" + cause, "error", 5000);
}

CQuenlowApp::SUserDataStoreCheck CQuenlowApp::CheckUserDataStore(const CString& path)
{
    SUserDataStoreCheck outcome;
    outcome.path = path;
    // A store not made yet is checked when it is made.
    if (!IsRegularFile(path))
        return outcome;
    CSqliteDb db;
    if (!db.Open(path, CSqliteDb::ReadWrite))
        return outcome;
    db.SetBusyTimeout(kStoreBusyMilliseconds);
    outcome.checked = CheckOpenedStore(db, path, outcome.keptAs) == EStoreCheck::Checked;
    db.Close();
    return outcome;
}

void CQuenlowApp::TakeUserDataStoreCheck(const SUserDataStoreCheck& check)
{
    m_bUserDataStoreCheckUnderWay = false;
    if (check.path != m_strUserDataDbPath)
        return;
    if (check.checked)
        m_strCheckedUserDataDbPath = check.path;
    if (!check.keptAs.IsEmpty())
        TellStoreReplaced(*this, check.keptAs);
}

CString CQuenlowApp::GetRecordText(const CString& key)
{
    // Always the local playlist table: its first column is the folder's path.
    if (!IsKnownTable(*this, m_strLocalPlaylistTable)) {
        NoteUnknownTable(*this, m_strLocalPlaylistTable);
        return CString();
    }
    const auto result = ReadStore(*this, FillTable(kFirstContentTemplate, m_strLocalPlaylistTable), {key});
    if (!result || result->nRow < 1)
        return CString();
    return result->CellText(0, 0).Trim();
}

BOOL CQuenlowApp::DeleteRecord(const CString& table, const CString& key)
{
    return DeleteRecordCount(table, key) >= 0 ? TRUE : FALSE;
}

int CQuenlowApp::DeleteRecordCount(const CString& table, const CString& key)
{
    if (!OpenStore(*this, m_strUserDataDbPath, CSqliteDb::ReadWrite))
        return -1;
    CloseOnExit closer(m_userDb);
    if (!IsKnownTable(*this, table)) {
        NoteUnknownTable(*this, table);
        return -1;
    }
    if (!Note(*this, m_userDb.Exec(FillTable(kDeleteTemplate, table), {key})))
        return -1;
    return sqlite3_changes(m_userDb.handle());
}

BOOL CQuenlowApp::LoadTable(const CString& table, const CString& key)
{
    CStringArray* rows = nullptr;
    if (!table.IsEmpty()) {
        if (table == m_strPanAddressTable)
            rows = &m_arrPanAddressRows;
        else if (table == m_strLocalPlaylistTable)
            rows = &m_arrLocalPlaylistRows;
        else if (table == m_strPlayHistoryTable)
            rows = &m_arrPlayHistoryRows;
    }
    if (!rows) {
        NoteUnknownTable(*this, table);
        return TRUE;
    }

    const auto result = key.IsEmpty() ? ReadStore(*this, FillTable(kListAllTemplate, table), {})
                                      : ReadStore(*this, FillTable(kListOneTemplate, table), {key});
    // A missing table counts as no rows (nothing was put there yet); any
    // other failure (a store that cannot be opened, a lock held by another
    // program) is a failure and not an empty list, and leaves the rows read
    // before as they are.
    if (!result && !IsMissingTable(*this))
        return FALSE;
    rows->RemoveAll();
    if (!result)
        return TRUE;
    for (int r = 0; r < result->nRow; ++r) {
        for (int c = 0; c < kUserDataRowCells; ++c)
            rows->Add(result->CellText(r, c).Trim());
    }
    return TRUE;
}

BOOL CQuenlowApp::LoadTableOrTell(const CString& table, const CString& key)
{
    if (LoadTable(table, key))
        return TRUE;
    const char* what = table == m_strPlayHistoryTable     ? "播放历史"
                       : table == m_strLocalPlaylistTable ? "播放目录"
                                                          : "网盘地址";
    ShowMessage(CString("无法读取") + what + "：" + m_strUserDataDbPath, "error", 10000);
    return FALSE;
}

CString CQuenlowApp::UserDataFailureCause() const
{
    if (IsBusy(m_nDbResult))
        return "数据文件被占用";
    return WhyStoreCannotBeWritten(m_strUserDataDbPath, IsFileFailure(m_nDbResult) ? m_nDbSystemError : 0);
}

CString CQuenlowApp::TellUserDataChangeFailed(const CString& what)
{
    const CString cause = UserDataFailureCause();
    NoteDiskCauseTold(m_strUserDataDbPath, cause);
    SetMessage(kMessageError, what + cause, 5);
    return cause;
}

std::unique_ptr<SQueryResult> CQuenlowApp::QueryTable(const CString& sql) { return RunQuery(*this, sql, {}); }

const char* CQuenlowApp::GetTableCell(const SQueryResult* result, int row, int column)
{
    return result ? result->GetCell(row, column) : nullptr;
}
