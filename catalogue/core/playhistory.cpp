/*
 * Reads and deletes play-history rows of the user-data store, each call on a CSqliteDb of its own
 * made inside the call, so the work can run off the interface thread. ReadPlayHistory keeps only
 * rows whose file is there now. DeletePlayHistory removes the rows of many keys in one transaction
 * and reports the result code and system error, which PlayHistoryDeletionCause turns into the
 * learner's words.
 */
#include "catalogue/core/playhistory.h"

#include <sqlite3.h>

#include "core/quenlow.h"
#include "core/writerefusal.h"
#include "platform/file.h"
#include "platform/sqlitedb.h"

std::optional<std::vector<SPlayHistoryEntry>> ReadPlayHistory(const CString& storePath, const CString& table,
                                                              const std::atomic<bool>& stopping)
{
    CSqliteDb db;
    if (!db.Open(storePath, CSqliteDb::ReadOnly))
        return std::nullopt;
    db.SetBusyTimeout(250);
    SQueryResult result;
    // The table name is the program's own, never the learner's text.
    if (!db.Query("select * from " + table, {}, result)) {
        // Extended result codes keep the primary code in the low byte, so masking with 0xff lets
        // an extended SQLITE_ERROR match; only a missing table gives an empty history, and any
        // other failure gives nothing.
        const bool missing = (db.LastResult() & 0xff) == SQLITE_ERROR && db.LastError().Find("no such table") >= 0;
        return missing ? std::make_optional(std::vector<SPlayHistoryEntry>{}) : std::nullopt;
    }
    std::vector<SPlayHistoryEntry> entries;
    // Rows are walked from last to first, which gives the reverse of the stored order; stopping is
    // checked only on every 1024th row, e.g. rows 2048, 1024 and 0 of a 3000-row table.
    for (int r = result.nRow - 1; r >= 0; --r) {
        if (r % 1024 == 0 && stopping)
            return std::nullopt;
        CString path = result.CellText(r, 1).Trim();
        if (!IsRegularFile(path))
            continue;
        entries.push_back({result.CellText(r, 0).Trim(), path, theApp.GetMediaKind(path)});
    }
    return entries;
}

SPlayHistoryDeletion DeletePlayHistory(const CString& storePath, const CString& table,
                                       const std::vector<CString>& keys)
{
    SPlayHistoryDeletion outcome;
    CSqliteDb db;
    // Captures outcome by reference, zeroes its count and uses SQLITE_ERROR when the connection's
    // last result still reads SQLITE_OK, so a failure never reports success.
    const auto failed = [&] {
        outcome.deleted = 0;
        outcome.result = db.LastResult() != SQLITE_OK ? db.LastResult() : SQLITE_ERROR;
        outcome.systemError = db.LastSystemError();
        return outcome;
    };
    if (!db.Open(storePath, CSqliteDb::ReadWrite))
        return failed();
    // As long as the store's own writes wait for another connection's lock.
    db.SetBusyTimeout(250);
    if (!db.Begin())
        return failed();
    // The table name is the program's own, never the learner's text.
    const CString sql = "delete from " + table + " where strKeyWord = ?";
    for (const CString& key : keys) {
        if (!db.Exec(sql, {key})) {
            // The failure is taken before Rollback, so the rollback's own result cannot replace
            // it.
            const SPlayHistoryDeletion refused = failed();
            db.Rollback();
            return refused;
        }
        outcome.deleted += sqlite3_changes(db.handle());
    }
    if (!db.Commit()) {
        const SPlayHistoryDeletion refused = failed();
        db.Rollback();
        return refused;
    }
    return outcome;
}

CString PlayHistoryDeletionCause(const SPlayHistoryDeletion& deletion, const CString& storePath)
{
    const int primary = deletion.result & 0xff;
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
        return "数据文件被占用";
    // The system's error tells of the disk only when the failure was the files'.
    const bool fileFailure = primary == SQLITE_CANTOPEN || primary == SQLITE_IOERR || primary == SQLITE_FULL ||
                             primary == SQLITE_READONLY || primary == SQLITE_PERM;
    // Any other failure, such as a constraint, passes 0 for the system error.
    return WhyFileCannotBeWritten(storePath, fileFailure ? deletion.systemError : 0, "用户数据文件无法写入");
}
