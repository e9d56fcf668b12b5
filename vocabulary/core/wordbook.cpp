/*
 * Keeps the learner's words in an SQLite book with one unique text column. A save trims the word,
 * opens or creates the book and its table, and returns AlreadyThere if the word is found before it
 * inserts. On failure it reports the cause and removes a book that this same call created. Delete
 * and read only touch a book that already exists as a regular file.
 */
#include "vocabulary/core/wordbook.h"

#include <sqlite3.h>

#include "platform/file.h"
#include "platform/sqlitedb.h"
#include "core/writerefusal.h"
#include "vocabulary/core/wordlookup.h"

namespace {

// The unique column stops a word from being stored twice, and "if not exists" lets the statement
// run on every open for writing.
constexpr const char* kCreateTable =
    "create table if not exists tablename(stroriginalword varchar(1000) not null unique)";

// Trims before mapping, so "  don't " is stored as "don*t".
CString StoredWord(const CString& word)
{
    CString trimmed = word;
    trimmed.Trim();
    return ToStoredWordForm(trimmed);
}

// Why the book refused the last statement of `db`.
CString WhyWordBookRefused(const CString& bookPath, const CSqliteDb& db)
{
    // The low byte of an extended result code is its primary code; busy or locked means another
    // connection holds the book, not a fault of the file.
    const int primary = db.LastResult() & 0xff;
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
        return "生词库被占用";
    return WhyFileCannotBeWritten(bookPath, db.LastSystemError(), "生词库无法写入");
}

} // namespace

bool OpenWordBookForWriting(const CString& bookPath, CSqliteDb& db)
{
    // A path with no folder, or one right under the root (slash at 0), creates no folders.
    const int slash = bookPath.ReverseFind('/');
    if (slash > 0)
        CreateFolders(bookPath.Left(slash));
    return db.Open(bookPath, CSqliteDb::ReadWriteCreate) && db.Exec(kCreateTable);
}

bool OpenWordBookForReading(const CString& bookPath, CSqliteDb& db)
{
    return db.Open(bookPath, CSqliteDb::ReadWrite);
}

EWordBookSave SaveToWordBook(const CString& bookPath, const CString& word, CString* whyFailed)
{
    const CString stored = StoredWord(word);
    if (stored.IsEmpty()) {
        if (whyFailed)
            *whyFailed = "没有选中单词";
        return EWordBookSave::Failed;
    }
    // Checked before the open, because opening for writing creates the file.
    const bool bookWasThere = FileExists(bookPath);
    CSqliteDb db;
    const auto failed = [&] {
        if (whyFailed)
            *whyFailed = WhyWordBookRefused(bookPath, db);
        // A book that a full disk stopped half way holds no word: it would
        // only take room and pass for the learner's.
        if (!bookWasThere) {
            db.Close();
            for (const char* suffix : {"", "-journal", "-wal", "-shm"})
                DeleteFile(bookPath + suffix);
        }
        return EWordBookSave::Failed;
    };
    if (!OpenWordBookForWriting(bookPath, db))
        return failed();
    SQueryResult existing;
    // A failed lookup counts as no match, so the insert decides the outcome.
    if (db.Query("select 1 from tablename where stroriginalword = ?", {stored}, existing) && existing.nRow > 0)
        return EWordBookSave::AlreadyThere;
    return db.Exec("insert into tablename(stroriginalword) values(?)", {stored}) ? EWordBookSave::Saved : failed();
}

EWordBookDelete DeleteFromWordBook(const CString& bookPath, const CString& word, CString* whyFailed)
{
    // A missing book is not created just to delete from it.
    if (!IsRegularFile(bookPath))
        return EWordBookDelete::NotThere;
    CSqliteDb db;
    if (db.Open(bookPath, CSqliteDb::ReadWrite) &&
        db.Exec("delete from tablename where stroriginalword = ?", {StoredWord(word)}))
        return sqlite3_changes(db.handle()) > 0 ? EWordBookDelete::Deleted : EWordBookDelete::NotThere;
    if (whyFailed)
        *whyFailed = WhyWordBookRefused(bookPath, db);
    return EWordBookDelete::Failed;
}

bool ReadWordBook(const CString& bookPath, std::vector<CString>& words)
{
    words.clear();
    if (!IsRegularFile(bookPath))
        return true;   // nothing saved yet: an empty book
    CSqliteDb db;
    SQueryResult result;
    if (!OpenWordBookForReading(bookPath, db) || !db.Query("select stroriginalword from tablename", {}, result))
        return false;
    for (int row = 0; row < result.nRow; ++row) {
        CString word = result.GetCell(row, 0) ? result.GetCell(row, 0) : "";
        word.Trim();
        // Words of one character or less, including empty cells, are skipped.
        if (word.GetLength() > 1)
            words.push_back(word);
    }
    return true;
}
