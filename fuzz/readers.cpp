/*
 * Runs each reader of outside data on arbitrary bytes. Readers of files get the bytes written
 * under the fuzz work folder, using the file name they expect, and read them on a fresh
 * CQuenlowApp. Readers of text get the bytes directly as a CString or string_view. Targets that
 * read from the app's data paths call UseWorkFolder first, so those paths point into the work
 * folder, where the data folders were made once per process.
 */
#include "fuzz/readers.h"

#include <fstream>
#include <optional>
#include <string_view>

#include "core/httpheaders.h"
#include "downloader/address.h"
#include "downloader/command.h"
#include "fuzz/targets.h"
#include "lesson/core/lessonloader.h"
#include "lesson/core/wavereader.h"
#include "online/core/packageunpack.h"
#include "online/core/panlinks.h"
#include "vocabulary/core/exercisegen.h"
#include "vocabulary/core/exercisehistory.h"
#include "vocabulary/core/wordbookfile.h"
#include "vocabulary/core/wordlists.h"
#include "platform/cstring.h"
#include "platform/file.h"
#include "core/downloaderexchange.h"
#include "core/downloadprogress.h"
#include "core/keywordmatch.h"
#include "core/quenlow.h"
#include "core/startupdefaults.h"
#include "core/talkdownloadreport.h"
#include "core/uisettings.h"

namespace {

// The view borrows the input without copying; embedded zero bytes stay part of the text, and it is
// valid only while `data` is.
std::string_view Bytes(const uint8_t* data, size_t size) { return {reinterpret_cast<const char*>(data), size}; }

// Writes an input file in place: a plain write, since a run's file needs no
// crash safety and tens of thousands are written.
void WriteInput(const CString& path, const uint8_t* data, size_t size)
{
    // The truncation keeps the tail of a longer earlier input from surviving a shorter one. The
    // temporary stream closes at the end of the statement, so the file is complete before the
    // reader opens it.
    std::ofstream(ToFsPath(path), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// Writes the input under the work folder and gives its path.
CString PutInput(const char* name, const uint8_t* data, size_t size)
{
    // The same name is reused on every run, so the work folder holds one file per target rather
    // than one per input.
    const CString path = FromFsPath(FuzzWorkFolder() + name);
    WriteInput(path, data, size);
    return path;
}

void LoadAsLesson(const char* name, const uint8_t* data, size_t size)
{
    const CString path = PutInput(name, data, size);
    // A fresh application object per input, so no state read from one input carries into the next;
    // the view text is not looked at.
    CQuenlowApp app;
    CString viewText;
    LoadLessonFile(app, path, viewText);
}

// An application object whose data paths lie in the work folder, where the
// data folders exist.
void UseWorkFolder(CQuenlowApp& app)
{
    // The static initialiser runs once per process, so the data folders are made on the first call
    // only.
    static const bool made = [] {
        CQuenlowApp paths;
        ApplyStartupDefaults(paths, FromFsPath(FuzzWorkFolder()));
        return CreateDataFolders(paths).empty();
    }();
    (void)made;   // a folder that could not be made only makes the run find less
    // Paths are applied on every call because each target passes a new application object.
    ApplyStartupDefaults(app, FromFsPath(FuzzWorkFolder()));
}

} // namespace

void FuzzSrtLesson(const uint8_t* data, size_t size) { LoadAsLesson("lesson.srt", data, size); }
void FuzzAssLesson(const uint8_t* data, size_t size) { LoadAsLesson("lesson.ass", data, size); }
void FuzzLrcLesson(const uint8_t* data, size_t size) { LoadAsLesson("lesson.lrc", data, size); }
void FuzzScriptLesson(const uint8_t* data, size_t size) { LoadAsLesson("lesson.script", data, size); }

void FuzzUiSettings(const uint8_t* data, size_t size)
{
    const CString path = PutInput("UI.data", data, size);
    CQuenlowApp app;
    LoadUiSettings(app, path);
}

void FuzzDownloaderCommand(const uint8_t* data, size_t size)
{
    CQuenlowApp app;
    UseWorkFolder(app);
    // The input lands at the inbox command path that UseWorkFolder has just set on this app.
    WriteInput(app.m_strInboxCommandPath, data, size);
    CDownloaderExchange exchange(app);
    exchange.ReadDownloaderCommand();
}

void FuzzDownloadProgress(const uint8_t* data, size_t size)
{
    CQuenlowApp app;
    UseWorkFolder(app);
    // The oldest report is read only once a newer one exists.
    WriteInput(app.m_strDownloaderDataDir + "1.data", data, size);
    // An empty second report makes the first one the oldest of two, so it is read.
    WriteInput(app.m_strDownloaderDataDir + "2.data", nullptr, 0);
    CDownloadProgress progress(app);
    progress.ReadDownloadProgress();
    // Only the empty newer report is removed here; the input file is overwritten by the next run.
    DeleteFile(app.m_strDownloaderDataDir + "2.data");
}

void FuzzKeywordCommand(const uint8_t* data, size_t size)
{
    const CString text(Bytes(data, size));
    MatchPlayerKeywords(text);
    GetKeywordToken(text);
}

void FuzzLessonPackage(const uint8_t* data, size_t size)
{
    const CString package = PutInput("package.zip", data, size);
    UnpackLessonPackage(package, FromFsPath(FuzzWorkFolder() + "staging.script"));
}

void FuzzWaveFile(const uint8_t* data, size_t size)
{
    const CString path = PutInput("voice.wav", data, size);
    try {
        CWaveReader reader(path.GetString());
        int rate = 0;
        short bits = 0;
        short channels = 0;
        reader.GetFormat(&rate, &bits, &channels);
        char buffer[4096];
        for (int pass = 0; pass < 2; ++pass) {
            int len = sizeof buffer;
            // Read sets len to the bytes it gave, so len is reset before each further call; the
            // loop ends when a read gives nothing.
            while (reader.Read(buffer, &len), len > 0)
                len = sizeof buffer;
            // Both seeks run between the passes, so the second pass reads after a negative and a
            // zero position have been given.
            reader.Seek(-1, true);
            reader.Seek(0, true);
        }
    } catch (const WaveErrors::Error&) {
        // A file refused as no WAV file: what the reader is meant to do. Any
        // other exception leaves the target and is a finding.
    }
}

void FuzzDownloaderCommandText(const uint8_t* data, size_t size) { ParseCommand(CString(Bytes(data, size))); }

void FuzzDownloadAddress(const uint8_t* data, size_t size)
{
    TransferAddress(Bytes(data, size));
    FileNameOfAddress(Bytes(data, size));
}

void FuzzHttpHeaders(const uint8_t* data, size_t size)
{
    const std::string_view text = Bytes(data, size);
    SHttpHeaders headers;
    int64_t first = 0;
    int64_t length = 0;
    // Each line keeps its '\n'; a last line without one runs to the end, so "A: 1\nB" gives "A:
    // 1\n" and "B".
    for (size_t start = 0; start < text.size();) {
        const size_t end = text.find('\n', start);
        const size_t next = end == std::string_view::npos ? text.size() : end + 1;
        ReadHeaderLine(text.substr(start, next - start), headers);
        // As the downloader reads a range answer: each line as a value too.
        ParseContentRange(text.substr(start, next - start), first, length);
        start = next;
    }
    ContentLengthOf(headers);
    // After the lines, the Content-Range value gathered into the headers is parsed once more.
    ParseContentRange(headers.contentRange, first, length);
}

void FuzzWordList(const uint8_t* data, size_t size)
{
    const CString path = PutInput("words.txt", data, size);
    const std::vector<CString> lines = ReadImportLines(path);
    CStringArray sentences;
    for (const CString& line : lines)
        sentences.Add(line);
    WordsOfSentences(sentences);
    std::vector<CString> entries;
    // The same file goes through three list readers; entries keeps growing across them.
    ReadLessonWords(path, entries);
    ReadLessonPhrases(path, entries);
    ReadBookList(path, entries);
}

void FuzzExercises(const uint8_t* data, size_t size)
{
    const CString path = PutInput("exercise.script", data, size);
    // Two fixed merged sentences give the loaded exercises something to be set against.
    const std::vector<SMergedSentence> merged = {{" One (first) sentence.", " 一", 0, 1000},
                                                 {" Two sentences here.", " 二", 1000, 2000}};
    LoadExercises(path, merged);
    ReadExerciseHistory(path);
}

void FuzzPanLink(const uint8_t* data, size_t size)
{
    const CString address(Bytes(data, size));
    // The predicate accepts any URL containing ".mp4".
    IsPanDownloadAddress(address, [](const CString& url) { return url.Find(".mp4") >= 0; });
    DownloaderAddressOf(address);
}

void FuzzTalkReport(const uint8_t* data, size_t size)
{
    // A report that parses is written back as text and parsed again, so writer and parser are run
    // against each other.
    if (const std::optional<STalkDownloadReport> report = ParseTalkReport(CString(Bytes(data, size))))
        ParseTalkReport(TalkReportText(*report));
}
