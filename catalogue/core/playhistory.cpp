#include "catalogue/core/playhistory.h"

#include <sqlite3.h>

#include "core/quenlow.h"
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
        const bool missing = (db.LastResult() & 0xff) == SQLITE_ERROR && db.LastError().Find("no such table") >= 0;
        return missing ? std::make_optional(std::vector<SPlayHistoryEntry>{}) : std::nullopt;
    }
    std::vector<SPlayHistoryEntry> entries;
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
