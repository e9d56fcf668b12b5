// Large lessons for the stall tests and the figures of marking and of
// stalls: a 10,000-sentence lesson database whose word table lists every
// occurrence of its words, and a 50,000-word new-word book, half of whose
// words occur in the lesson, made in a temporary folder and removed with the
// object; the texts of a 20,000-cue ".srt" and of an ".ass" just under the
// subtitle size bound.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>

#include "platform/codepage.h"
#include "platform/sqlitedb.h"

namespace largelesson {

namespace fs = std::filesystem;

constexpr int kSentences = 10000;
constexpr int kWordsPerSentence = 10;
constexpr int kLessonVocabulary = 20000;
constexpr int kBookWords = 50000;

// A word made of letters only: the n-th in base 26, at least four letters.
inline std::string WordNumber(int n)
{
    std::string word;
    for (int k = 0; k < 4 || n > 0; ++k) {
        word.insert(word.begin(), static_cast<char>('a' + n % 26));
        n /= 26;
    }
    return word;
}

// The lesson database and the new-word book in a temporary folder. Half of
// the book's words occur in the lesson; every lesson word is in its word
// table with the references of all its occurrences.
class MarkingFiles {
public:
    MarkingFiles()
    {
        std::string pattern = (fs::temp_directory_path() / "quenlow-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("cannot make a temporary folder");
        m_dir = pattern + "/";
        m_lesson = Utf8BytesToAnsi(m_dir + "lesson.script");
        m_book = Utf8BytesToAnsi(m_dir + "UnKownWord.script");
        WriteLesson();
        WriteBook();
    }
    ~MarkingFiles()
    {
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }
    MarkingFiles(const MarkingFiles&) = delete;
    MarkingFiles& operator=(const MarkingFiles&) = delete;

    const CString& lesson() const { return m_lesson; }
    const CString& book() const { return m_book; }

private:
    void WriteLesson()
    {
        CSqliteDb db;
        if (!db.Open(m_lesson, CSqliteDb::ReadWriteCreate) ||
            !db.Exec("create table tablename (linecnt varchar(20), starttime varchar(20), endtime varchar(20), "
                     "fgnstartpos varchar(20), fgntxtlen varchar(20), chnstartpos varchar(20), "
                     "chntxtlen varchar(20), fgntxt varchar(1000), chntxt varchar(1000));") ||
            !db.Exec("create table wordlist(stroriginalword varchar(1000), strreference varchar(10000))") ||
            !db.Exec("create table phaselist(stroriginalphase varchar(1000), strreference varchar(10000))") ||
            !db.Begin())
            throw std::runtime_error("cannot write the lesson database");
        std::map<std::string, std::string> references;
        unsigned seed = 12345;
        for (int i = 0; i < kSentences; ++i) {
            std::string english;
            for (int w = 0; w < kWordsPerSentence; ++w) {
                seed = seed * 1103515245u + 12345u;
                const std::string word = WordNumber(static_cast<int>((seed >> 8) % kLessonVocabulary));
                if (!english.empty())
                    english += ' ';
                references[word] += "(" + word + ":" + std::to_string(i) + ":" + std::to_string(english.size()) + ")";
                english += word;
            }
            english += ".\n";
            db.Exec("insert into tablename values (?, ?, ?, ?, ?, ?, ?, ?, ?);",
                    {i, i * 2000, i * 2000 + 1800, 0, 0, 0, 0, CString(english), CString("课文的一句。")});
        }
        // Lesson files made by other tools hold their words as BLOBs.
        for (const auto& [word, list] : references)
            db.Exec("insert into wordlist values (cast(? as blob), ?);", {CString(word), CString(list)});
        db.Commit();
    }

    void WriteBook()
    {
        CSqliteDb db;
        if (!db.Open(m_book, CSqliteDb::ReadWriteCreate) ||
            !db.Exec("create table tablename(stroriginalword varchar(1000) not null unique)") || !db.Begin())
            throw std::runtime_error("cannot write the word book");
        // Every second lesson word, and words the lesson does not have.
        for (int n = 0; n < kBookWords; ++n) {
            const int number = n < kLessonVocabulary / 2 ? 2 * n : kLessonVocabulary + n;
            db.Exec("insert into tablename values (?);", {CString(WordNumber(number))});
        }
        db.Commit();
    }

    std::string m_dir;
    CString m_lesson;
    CString m_book;
};

// An ".srt" of `cues` one-line cues, one a second.
inline std::string LargeSrt(int cues)
{
    std::string srt;
    for (int n = 0; n < cues; ++n) {
        char cue[256];
        std::snprintf(cue, sizeof cue,
                      "%d\r\n00:%02d:%02d,%03d --> 00:%02d:%02d,%03d\r\nSentence number %d of the talk.\r\n\r\n", n + 1,
                      n / 60 % 60, n % 60, 0, n / 60 % 60, n % 60, 900, n);
        srt += cue;
    }
    return srt;
}

// An ".ass" of one-second events with override tags, 4 KiB under `bytes`.
inline std::string LargeAss(size_t bytes)
{
    std::string ass = "[Script Info]\r\nScriptType: v4.00+\r\n\r\n[Events]\r\n"
                      "Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\r\n";
    for (int n = 0; ass.size() < bytes - 4096; ++n) {
        char line[256];
        std::snprintf(line, sizeof line,
                      "Dialogue: 0,%d:%02d:%02d.00,%d:%02d:%02d.90,Default,,0,0,0,,{\\i1}Event %d{\\i0} of a long "
                      "film, with a few words more.\r\n",
                      n / 3600, n / 60 % 60, n % 60, n / 3600, n / 60 % 60, n % 60, n);
        ass += line;
    }
    return ass;
}

} // namespace largelesson
