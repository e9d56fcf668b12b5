// The subtitle files that the video shows: the sentence model written as
// Advanced SubStation Alpha files. The header, names and colours of a file
// are built apart so that they can be checked on their own.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

#include "core/sentencemodel.h"
#include "platform/cstring.h"

class CQuenlowApp;

// Writes the application's sentence model as three new numbered subtitle
// files (bilingual, English, Chinese) and stores their paths in it. A file
// that cannot be written is told to the learner.
void WriteAssFiles(CQuenlowApp& app);

// The same in three steps, so that the files of a large lesson are built and
// written away from the interface thread: TakeAssFilesJob copies what the
// files are made of and names them (on the thread that owns the
// application object), WriteAssFilesOf writes them on any thread, and
// AdoptAssFiles stores their paths and tells a failure (on the owner's
// thread again). Until then the paths of the files written before stay.
struct SAssFilesJob {
    CString bothPath;
    CString englishPath;
    CString chinesePath;
    CString header;
    bool englishFirst = false;
    int64_t offset = 0;
    CStringArray english;
    CStringArray chinese;
    std::vector<SSentenceTiming> timings;
};
SAssFilesJob TakeAssFilesJob(CQuenlowApp& app);
// The first file that could not be written, or "" when all three were.
// Files the named folder does not take are written in SubtitleFallbackFolder
// and the job's paths changed to them; a file is unwritten only when neither
// takes it. Once `stopping` turns true the files are left unwritten and ""
// returned.
CString WriteAssFilesOf(SAssFilesJob& job, const std::atomic<bool>* stopping = nullptr);
void AdoptAssFiles(CQuenlowApp& app, const SAssFilesJob& job, const CString& unwritten);

// The lesson subtitle file that the application's subtitle mode shows: the
// bilingual, English or Chinese file written last. A mode that shows none of
// them (subtitles off, one of the video's own tracks) gets `otherModes`.
CString LessonSubtitleFileOfMode(const CQuenlowApp& app, const CString& otherModes);

// "H:MM:SS.cc" of a time in milliseconds given as decimal text; a negative
// time is written as 0.
CString FormatAssTime(const CString& ms);

// The style line's primary and secondary colour for a colour name; an
// unknown name gets the "GoldYellow" colours.
struct SAssColours {
    const char* primary;
    const char* secondary;
};
SAssColours GetAssColours(const CString& colourName);

// The numbered file name: the base path with the counter put before its
// trailing ".ass" ("Both.ass", 3 -> "Both3.ass").
CString NumberedAssPath(const CString& basePath, int counter);

// Deletes the numbered subtitle files written for earlier media (the three
// base names with any number) and the UTF-8 copies handed to the engine, so
// they do not pile up in the temporary folder. Other files stay.
void RemoveWrittenSubtitleFiles(const CQuenlowApp& app);
// The same for the three base paths given (the app's, read on its own
// thread), for a worker that must not read the app.
using AssBasePaths = std::array<CString, 3>;
AssBasePaths AssBasePathsOf(const CQuenlowApp& app);
void RemoveWrittenSubtitleFiles(const AssBasePaths& bases);

// Whether `path` is one of the program's own subtitle files: a file the
// writer names (one of the three base names, with or without a number) or
// the blank file that switches the lesson's subtitles off. The learner's
// files and their UTF-8 copies are not.
bool IsProgramSubtitleFile(const CQuenlowApp& app, const CString& path);

// The engine's renderer wraps a line only at spaces, so a long Chinese line
// would run off both sides of the picture. A space scaled to no width
// between two characters lets it wrap there, at whatever width the picture
// and the chosen font size leave, and shows nothing where it does not wrap.
inline constexpr const char* kAssWrapPoint = "{\\fscx0} {\\fscx100}";

// The text (program text) with kAssWrapPoint wherever a line may break
// without a space: between two characters of which one is Chinese (or
// another wide character), never before closing punctuation ("，", "。",
// "）", "”", "…", any ASCII punctuation but an opening bracket) nor after
// opening punctuation ("（", "“", "(", a quote mark). Text without wide
// characters comes back as it is.
CString AddWrapPoints(const CString& text);

// The head of every file (script info, style and event formats) in program
// text, lines ended by "\n".
CString BuildAssHeader(const CString& colourName, const CString& fontSizeText);
