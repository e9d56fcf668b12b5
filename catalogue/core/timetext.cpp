/*
 * Turns a lesson script, an SQLite file read through a read-only connection with bounded queries,
 * into an SRT subtitle file beside it, and formats millisecond texts as LRC or SRT time stamps.
 * ScriptToSrt reads every sentence row, builds each entry from the row's number, its two times
 * through FormatSrtTime and its text through EntryText, then writes the whole file in one atomic
 * write.
 */
#include "catalogue/core/timetext.h"

#include "catalogue/core/exporttext.h"
#include "catalogue/core/talkfiles.h"
#include "platform/file.h"
#include "platform/pathname.h"
#include "platform/sqlitedb.h"
#include "vocabulary/core/wordlookup.h"

namespace {

// LRC has a two-digit minutes field, so longer times are clamped rather than widened.
constexpr int64_t kLargestLrcMinutes = 99;

CString SrtPathOf(const CString& scriptPath)
{
    const CString name = FileNameOf(scriptPath);
    const CString extension = ".script";
    const int stemLength = name.GetLength() - extension.GetLength();
    // "talk.script" gives "talk"; a name without that ending, or one that is only ".script" (stem
    // length 0), keeps the whole name, giving "x.srt" or ".script.srt".
    const CString stem = stemLength > 0 && name.Right(extension.GetLength()) == extension ? name.Left(stemLength) : name;
    return FolderOf(scriptPath) + stem + ".srt";
}

// The Chinese text of a sentence; "tmpchntxt" stands for "no translation".
CString ChineseText(const CString& stored)
{
    const CString chinese = OnOneLine(ToShownWordForm(stored));
    return chinese == "tmpchntxt" ? CString() : chinese;
}

// Columns 3 and 4 are fgntxt and chntxt, in the order ScriptToSrt selects them; Both joins them
// with no separator, and a missing translation adds nothing.
CString EntryText(const SQueryResult& result, int row, ESrtText text)
{
    const CString english = OnOneLine(ToShownWordForm(result.CellText(row, 3)));
    const CString chinese = ChineseText(result.CellText(row, 4));
    switch (text) {
    case ESrtText::Foreign:
        return english;
    case ESrtText::Chinese:
        return chinese;
    case ESrtText::Both:
        break;
    }
    return english + chinese;
}

} // namespace

CString FormatLrcTime(const CString& milliseconds)
{
    const int64_t t = LeadingWholeNumber(milliseconds);
    const int64_t seconds = t / 1000;
    // 6,000,000 ms is 6,000 s, which is 100 minutes and over 99, so the clamped stamp is returned.
    if (seconds / 60 > kLargestLrcMinutes)
        return "[99:59.999]";
    CString text;
    // 65,123 ms gives "[01:05.123]".
    text.Format("[%02lld:%02lld.%03lld]", static_cast<long long>(seconds / 60), static_cast<long long>(seconds % 60),
                static_cast<long long>(t % 1000));
    return text;
}

CString FormatSrtTime(const CString& milliseconds)
{
    const int64_t t = LeadingWholeNumber(milliseconds);
    const int64_t seconds = t / 1000;
    CString text;
    // Hours are not capped: 3,725,004 ms gives "01:02:05,004".
    text.Format("%02lld:%02lld:%02lld,%03lld", static_cast<long long>(seconds / 3600),
                static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60),
                static_cast<long long>(t % 1000));
    return text;
}

bool ScriptToSrt(const CString& scriptPath, ESrtText text)
{
    // Lesson scripts come from outside: read-only, with bounds on every query.
    CSqliteDb db;
    SQueryResult result;
    if (!db.Open(scriptPath, CSqliteDb::ReadOnlyLimited) ||
        !db.Query("select linecnt,starttime,endtime,fgntxt,chntxt from tablename", {}, result))
        return false;
    // The rows are already in result, so the script is let go before the text is built.
    db.Close();

    // Players and the program's own loader need the blank line that ends
    // each entry.
    CString srt;
    for (int row = 0; row < result.nRow; ++row) {
        srt += result.CellText(row, 0) + "\n";
        srt += FormatSrtTime(result.CellText(row, 1)) + " --> " + FormatSrtTime(result.CellText(row, 2)) + "\n";
        srt += EntryText(result, row, text) + "\n\n";
    }
    // False when the write fails; the target name comes from SrtPathOf.
    return WriteFileAtomically(SrtPathOf(scriptPath), TextModeBytes(srt));
}
