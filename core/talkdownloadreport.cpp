/*
 * Converts talk download reports to and from their six-line text, and handles the hand-over file
 * of talk commands. TalkReportText builds one line per value using StateWord and Number.
 * ParseTalkReport splits a text into at most six lines and accepts it only when StateOfWord and
 * Figure accept the state and the three figures. The hand-over is written atomically and taken
 * only when its content equals the given text.
 */
#include "core/talkdownloadreport.h"

#include <cstdlib>
#include <vector>

#include "platform/file.h"

namespace {

constexpr int kReportLines = 6;
// Longer figures are not byte counts of a talk video.
constexpr int kMaxFigureDigits = 18;
// The commands of a few hundred talks; a larger file is none of ours.
constexpr int64_t kMaxHandOverBytes = 1 << 20;

const char* StateWord(ETalkDownloadState state)
{
    switch (state) {
    case ETalkDownloadState::Running:
        return "running";
    case ETalkDownloadState::Done:
        return "done";
    case ETalkDownloadState::Failed:
        return "failed";
    }
    return "";
}

std::optional<ETalkDownloadState> StateOfWord(const CString& word)
{
    for (const ETalkDownloadState state :
         {ETalkDownloadState::Running, ETalkDownloadState::Done, ETalkDownloadState::Failed}) {
        if (word == StateWord(state))
            return state;
    }
    return std::nullopt;
}

// Accepts only 1 to 18 decimal digits, with no sign or blanks. Eighteen digits stay below the
// 19-digit int64 maximum, so strtoll cannot overflow. For example, "007" gives 7.
std::optional<int64_t> Figure(const CString& text)
{
    if (text.IsEmpty() || text.GetLength() > kMaxFigureDigits)
        return std::nullopt;
    for (int i = 0; i < text.GetLength(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            return std::nullopt;
    }
    return std::strtoll(text, nullptr, 10);
}

CString Number(int64_t value)
{
    CString text;
    // Writes a negative value as 0, because Figure accepts digits only and would reject the report
    // when it is parsed back.
    text.Format("%lld", static_cast<long long>(value < 0 ? 0 : value));
    return text;
}

} // namespace

CString TalkReportFolder(const CString& programFolder)
{
    return programFolder + "AppData/DataExchange/TalkDownloads/";
}

CString TalkHandOverPath(const CString& programFolder)
{
    return programFolder + "AppData/CommandExchange/Player2Downloader/talkcommands.data";
}

bool WriteTalkHandOver(const CString& programFolder, const std::string& text)
{
    return WriteFileAtomically(TalkHandOverPath(programFolder), text);
}

bool TakeTalkHandOver(const CString& programFolder, const std::string& text)
{
    const CString path = TalkHandOverPath(programFolder);
    std::string handedOver;
    // Any read result other than Read, or content different from `text`, gives false and leaves
    // the file in place. The outcome of DeleteFile does not change the true result.
    if (ReadRegularFile(path, handedOver, kMaxHandOverBytes) != EFileReadResult::Read || handedOver != text)
        return false;
    DeleteFile(path);
    return true;
}

CString TalkReportText(const STalkDownloadReport& report)
{
    CString text;
    // A line end inside a value would shift every line after it.
    for (const CString& line : {CString(StateWord(report.state)), LineBreaksAsBlanks(report.name),
                                Number(report.total), Number(report.written), Number(report.bytesPerSecond),
                                LineBreaksAsBlanks(report.cause)})
        text += line + "\r\n";
    return text;
}

std::optional<STalkDownloadReport> ParseTalkReport(const CString& text)
{
    std::vector<CString> lines;
    int start = 0;
    // Stops after six lines, so any text after them is ignored. Each line is split at '\n' and a
    // trailing '\r' is trimmed, so LF-only text also parses. An empty cause still needs its own
    // line end: "...0\r\n\r\n" yields six lines, but "...0\r\n" yields five and the parse fails.
    while (start < text.GetLength() && static_cast<int>(lines.size()) < kReportLines) {
        int end = text.Find('\n', start);
        if (end < 0)
            end = text.GetLength();
        CString line = text.Mid(start, end - start);
        line.TrimRight("\r");
        lines.push_back(line);
        start = end + 1;
    }
    if (static_cast<int>(lines.size()) < kReportLines)
        return std::nullopt;
    const std::optional<ETalkDownloadState> state = StateOfWord(lines[0]);
    const std::optional<int64_t> total = Figure(lines[2]);
    const std::optional<int64_t> written = Figure(lines[3]);
    const std::optional<int64_t> speed = Figure(lines[4]);
    if (!state || !total || !written || !speed || lines[1].IsEmpty() || lines[1].Find('/') >= 0)
        return std::nullopt;
    STalkDownloadReport report;
    report.state = *state;
    report.name = lines[1];
    report.total = *total;
    report.written = *written;
    report.bytesPerSecond = *speed;
    report.cause = lines[5];
    return report;
}
