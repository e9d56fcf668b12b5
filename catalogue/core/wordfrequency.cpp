/*
 * Gives each talk a word-frequency figure: the number of its script's words that are also in a
 * word book, per 1000 seconds of the talk. RebuildWordFrequency drives the steps in order: collect
 * the ".script" files of a folder, read the book and the talk rows, count each script, match it to
 * a talk row by its video name, then write all figures in one transaction. A script whose talk row
 * is not found gets no figure. A script that cannot be read counts 0, and so its talk's figure
 * becomes 0.
 */
#include "catalogue/core/wordfrequency.h"

#include <algorithm>
#include <climits>
#include <unordered_map>

#include "catalogue/core/exporttext.h"
#include "catalogue/core/talkfiles.h"
#include "catalogue/core/talklist.h"
#include "platform/file.h"
#include "platform/pathname.h"
#include "platform/sqlitedb.h"
#include "vocabulary/core/wordbook.h"

namespace {

const CString kScriptExtension = ".script";

bool EndsWith(const CString& text, const CString& ending)
{
    return text.GetLength() >= ending.GetLength() && text.Right(ending.GetLength()) == ending;
}

// The talk video a script belongs to: its file name with the final
// ".script" made ".mp4".
CString VideoNameOf(const CString& scriptPath)
{
    const CString name = FileNameOf(scriptPath);
    // Only called on names longer than ".script" (CollectScriptFiles checks the length):
    // "a.script" gives "a.mp4".
    return name.Left(name.GetLength() - kScriptExtension.GetLength()) + ".mp4";
}

bool WriteFigure(CSqliteDb& db, const CString& id, int figure)
{
    return db.Exec("update tablename set wordfrq = ? where id = ?", {figure, id});
}

const STalkRow* FindTalk(const std::vector<STalkRow>& rows, const CString& videoName)
{
    const auto it = std::find_if(rows.begin(), rows.end(),
                                 [&](const STalkRow& row) { return row.videoName == videoName; });
    // The first row with that video name wins; later rows with the same name are never given a
    // figure.
    return it != rows.end() ? &*it : nullptr;
}

} // namespace

std::vector<CString> CollectScriptFiles(const CString& folder)
{
    std::vector<CString> scripts;
    // The length check drops a file named only ".script"; IsRegularFile drops entries that are not
    // plain files.
    for (const SFolderEntry& entry : ListFolder(folder))
        if (!entry.isFolder && entry.name.GetLength() > kScriptExtension.GetLength() &&
            EndsWith(entry.name, kScriptExtension) &&
            IsRegularFile(entry.path))
            scripts.push_back(entry.path);
    return scripts;   // ListFolder lists in name order
}

bool LoadWordBookWords(const CString& bookPath, std::vector<CString>& words)
{
    return ReadWordBook(bookPath, words);
}

bool LoadTalkRows(const CString& talksDb, std::vector<STalkRow>& rows)
{
    rows.clear();
    CSqliteDb db;
    SQueryResult result;
    if (!db.Open(talksDb, CSqliteDb::ReadOnly) || !db.Query("select * from tablename", {}, result))
        return false;
    for (int row = 0; row < result.nRow; ++row)
        rows.push_back({result.CellText(row, kColumnVideoName), result.CellText(row, kColumnId),
                        result.CellText(row, kColumnDuration)});
    return true;
}

// opened tells an unreadable script apart from one with no known words; both return 0.
int CountKnownWords(const CString& script, const std::vector<CString>& bookWords, bool* opened)
{
    if (opened != nullptr)
        *opened = false;
    // Lesson scripts come from outside: read-only, with bounds on every query.
    CSqliteDb db;
    SQueryResult result;
    if (!db.Open(script, CSqliteDb::ReadOnlyLimited) ||
        !db.Query("select stroriginalword from wordlist", {}, result))
        return 0;
    if (opened != nullptr)
        *opened = true;

    // Counting each book word once, then adding its count per script word,
    // gives the number of equal pairs without comparing every pair.
    std::unordered_map<std::string, int> timesInBook;
    for (const CString& word : bookWords)
        ++timesInBook[word.str()];
    int pairs = 0;
    for (int row = 0; row < result.nRow; ++row) {
        CString word = result.CellText(row, 0);
        word.Trim();
        // Words of one character or none after trimming, such as "a", are not counted.
        if (word.GetLength() <= 1)
            continue;
        const auto it = timesInBook.find(word.str());
        if (it != timesInBook.end())
            pairs += it->second;
    }
    return pairs;
}

int WordFrequencyFigure(int count, const CString& duration)
{
    // Only the leading whole number of the duration text counts, as seconds; a duration under 1
    // second, or no known words, gives 0.
    const int64_t seconds = LeadingWholeNumber(duration);
    if (seconds < 1 || count <= 0)
        return 0;
    // Count 45 over 900 seconds gives 45 × 1000 / 900 = 50; the 64-bit product keeps a large count
    // from overflowing, and the result is capped at INT_MAX.
    return static_cast<int>(std::min<int64_t>(int64_t{count} * 1000 / seconds, INT_MAX));
}

bool UpdateWordFrequency(const CString& talksDb, const CString& id, int figure)
{
    CSqliteDb db;
    // Opens a connection of its own for a single figure, outside any transaction.
    return db.Open(talksDb, CSqliteDb::ReadWrite) && WriteFigure(db, id, figure);
}

SWordFrequencyRun RebuildWordFrequency(const CString& playlistDir, const CString& bookPath, const CString& talksDb,
                                       const std::function<void(int done, int total)>& progress)
{
    SWordFrequencyRun run;
    const std::vector<CString> scripts = CollectScriptFiles(playlistDir);
    // Every script found counts here, whether or not it later matches a talk.
    run.scripts = static_cast<int>(scripts.size());

    // Without the book every figure would become 0: stop instead.
    std::vector<CString> bookWords;
    if (!LoadWordBookWords(bookPath, bookWords)) {
        run.bookUnreadable = true;
        return run;
    }
    std::vector<STalkRow> talks;
    if (!LoadTalkRows(talksDb, talks)) {
        run.talksUnreadable = true;
        return run;
    }

    struct SFigure {
        CString id;
        int figure;
    };
    std::vector<SFigure> figures;
    for (int i = 0; i < run.scripts; ++i) {
        // progress gets the index before each script; the closing call with done equal to total
        // comes only when there was a script.
        if (progress)
            progress(i, run.scripts);
        const CString& script = scripts[static_cast<size_t>(i)];
        bool opened = false;
        const int count = CountKnownWords(script, bookWords, &opened);
        if (!opened)
            ++run.unreadableScripts;
        // A script with no matching talk row is counted for progress only.
        if (const STalkRow* talk = FindTalk(talks, VideoNameOf(script)))
            figures.push_back({talk->id, WordFrequencyFigure(count, talk->duration)});
    }
    if (progress && run.scripts > 0)
        progress(run.scripts, run.scripts);
    // With no figure to write, the database is never opened for writing.
    if (figures.empty())
        return run;

    // Reading the scripts takes long; the database is held only while the
    // figures go in, all of them or none.
    CSqliteDb db;
    // A failure to open or to begin is reported like an unreadable talks database.
    if (!db.Open(talksDb, CSqliteDb::ReadWrite) || !db.Begin()) {
        run.talksUnreadable = true;
        return run;
    }
    for (const SFigure& f : figures) {
        if (!WriteFigure(db, f.id, f.figure)) {
            db.Rollback();
            run.talksUnreadable = true;
            return run;
        }
    }
    // If the commit fails the transaction is rolled back, so none of the figures stay.
    if (!db.Commit()) {
        db.Rollback();
        run.talksUnreadable = true;
        return run;
    }
    // updated also counts figures of 0 from scripts that could not be read.
    run.updated = static_cast<int>(figures.size());
    return run;
}
