// The talk downloads as the learner sees them: the downloader's reports read
// from a real exchange folder, second by second, into the download pane's
// text, the caption messages and the talks that arrived.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/codepage.h"
#include "platform/file.h"
#include "core/messagekind.h"
#include "core/quenlow.h"
#include "core/startupdefaults.h"
#include "core/talkdownloadreport.h"
#include "core/talkdownloadwatch.h"
#include "tests/appstateguard.h"
#include "tests/testsupport.h"

namespace fs = std::filesystem;

namespace {

// Builds one report; speed and cause default to 0 and an empty cause, which the Running and Done
// reports below rely on.
STalkDownloadReport Report(ETalkDownloadState state, const char* name, int64_t total, int64_t written,
                           int64_t speed = 0, const char* cause = "")
{
    STalkDownloadReport report;
    report.state = state;
    report.name = name;
    report.total = total;
    report.written = written;
    report.bytesPerSecond = speed;
    report.cause = cause;
    return report;
}

class TalkDownloadWatchTest : public testing::Test {
protected:
    // The start-up defaults take the temporary folder as the program folder, so the watch and
    // Write both use its AppData/DataExchange/TalkDownloads folder.
    void SetUp() override { ApplyStartupDefaults(app, program.ansi()); }

    // Given as UTF-8 bytes for std::filesystem; it ends in a separator, since a file name is
    // appended to it directly.
    std::string Folder() const { return AnsiToUtf8Bytes(TalkReportFolder(app.m_strAppDir).view()); }
    void Write(int number, const STalkDownloadReport& report)
    {
        program.write("AppData/DataExchange/TalkDownloads/" + std::to_string(number) + ".data",
                      TalkReportText(report).str());
    }
    // The message slot's notice ("" when none), emptied.
    std::string TakeMessage(int* kind = nullptr) { return testsupport::TakeMessage(app, kind).str(); }
    // Counts every entry left in the report folder, or 0 when the folder does not exist yet.
    size_t FilesLeft() const
    {
        size_t count = 0;
        if (fs::exists(Folder()))
            for ([[maybe_unused]] const auto& entry : fs::directory_iterator(Folder()))
                ++count;
        return count;
    }

    testsupport::TempFolder program;
    CQuenlowApp app;
    // Declared after app, so it is built after the object it is given.
    CTalkDownloadWatch watch {app};
};

TEST_F(TalkDownloadWatchTest, ProgressStaysInThePaneUntilTheTalkEnds)
{
    Write(1, Report(ETalkDownloadState::Running, "Talk.mp4", 200000, 20000));
    // The newer report gives 130000 of 200000 bytes, 65.0%, and 51200 bytes per second, 50 KB/s at
    // 1024 bytes per KB.
    Write(2, Report(ETalkDownloadState::Running, "Talk.mp4", 200000, 130000, 51200));
    STalkDownloadNews news = watch.ReadReports();
    EXPECT_TRUE(news.running);
    EXPECT_EQ(news.statusText.str(), "速度:50 KB/s 进度:65.0%") << "the newest report counts";
    EXPECT_EQ(FilesLeft(), 0u) << "every report is read once";
    EXPECT_EQ(TakeMessage(), "");

    // A second without a report (a transfer taken up again after a break)
    // keeps the last figures: the pane never falls back to nothing.
    news = watch.ReadReports();
    EXPECT_TRUE(news.running);
    EXPECT_EQ(news.statusText.str(), "速度:50 KB/s 进度:65.0%");

    // A Done report ends the run, lists the name in done and leaves an info message.
    Write(3, Report(ETalkDownloadState::Done, "Talk.mp4", 200000, 200000));
    news = watch.ReadReports();
    EXPECT_FALSE(news.running);
    EXPECT_EQ(news.done, (std::vector<CString> {"Talk.mp4"}));
    int kind = 0;
    EXPECT_EQ(TakeMessage(&kind), "下载完成：Talk.mp4");
    EXPECT_EQ(kind, kMessageInfo);
    // The whole file's figures stay a while, then the pane is free again.
    EXPECT_EQ(news.statusText.str(), "速度:0 KB/s 进度:100%");
    int shown = 1;
    // Counts the readings for which the whole-file figures stay in the pane; the cap of 100 ends
    // the loop if they never clear.
    while (!watch.ReadReports().statusText.IsEmpty() && shown < 100)
        ++shown;
    EXPECT_GE(shown, 5);
    EXPECT_LE(shown, 15);
}

TEST_F(TalkDownloadWatchTest, EndsOfOneSecondMakeOneMessageInTheirOrder)
{
    struct SCase {
        const char* why;
        std::vector<STalkDownloadReport> reports;   // numbered 8, 9, 10, ... (9 before 10)
        const char* message;
        int kind;
        std::vector<CString> done;
    };
    // In the last case, names that arrived are joined by 、 and failures by ；, two blanks split the
    // two parts, and a single failure makes the whole message an error.
    const std::vector<SCase> cases = {
        {"a missing talk",
         {Report(ETalkDownloadState::Failed, "A.mp4", 0, 0, 0, "服务器上没有这个文件（回答404）")},
         "下载失败：A.mp4（服务器上没有这个文件（回答404））", kMessageError, {}},
        {"a broken transfer after its retries",
         {Report(ETalkDownloadState::Running, "A.mp4", 1000, 650),
          Report(ETalkDownloadState::Failed, "A.mp4", 1000, 650, 0, "传输中断：已从断点重试3次，收到65.0%")},
         "下载失败：A.mp4（传输中断：已从断点重试3次，收到65.0%）", kMessageError, {}},
        {"a queue cancelled, and one that made it before",
         {Report(ETalkDownloadState::Done, "A.mp4", 10, 10), Report(ETalkDownloadState::Failed, "B.mp4", 0, 0, 0, "下载已取消"),
          Report(ETalkDownloadState::Done, "C.mp4", 10, 10), Report(ETalkDownloadState::Failed, "D.mp4", 0, 0, 0, "下载已取消")},
         "下载完成：A.mp4、C.mp4  下载失败：B.mp4（下载已取消）；D.mp4（下载已取消）", kMessageError, {"A.mp4", "C.mp4"}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.why);
        // Numbers start at 8 again in each case, which works because the previous read has already
        // removed its files, as the first test checks.
        int number = 8;
        for (const STalkDownloadReport& report : c.reports)
            Write(number++, report);
        const STalkDownloadNews news = watch.ReadReports();
        EXPECT_FALSE(news.running);
        EXPECT_EQ(news.done, c.done);
        int kind = 0;
        EXPECT_EQ(TakeMessage(&kind), c.message);
        EXPECT_EQ(kind, c.kind);
    }
}

TEST_F(TalkDownloadWatchTest, StrayFilesShowNothingAndNeverBlock)
{
    // Reports that must be dropped: binary bytes, a total that is not a number, a name with
    // parent-folder parts, a 200000-byte file, and a FIFO that a blocking open would wait on.
    program.write("AppData/DataExchange/TalkDownloads/1.data", std::string("\x01\xff\x00garbage", 10));
    program.write("AppData/DataExchange/TalkDownloads/2.data", "running\r\nTalk.mp4\r\nmany\r\n0\r\n0\r\n\r\n");
    program.write("AppData/DataExchange/TalkDownloads/3.data", "done\r\n../../etc/passwd\r\n1\r\n1\r\n0\r\n\r\n");
    program.write("AppData/DataExchange/TalkDownloads/4.data", std::string(200'000, '7'));
    ASSERT_EQ(::mkfifo((Folder() + "5.data").c_str(), 0600), 0);
    program.write("AppData/DataExchange/TalkDownloads/notes.txt", "the learner's");

    const STalkDownloadNews news = watch.ReadReports();
    EXPECT_FALSE(news.running);
    EXPECT_TRUE(news.done.empty());
    EXPECT_EQ(TakeMessage(), "");
    // Every .data entry, the rejected ones and the FIFO included, is removed; notes.txt is no
    // report and stays.
    EXPECT_EQ(FilesLeft(), 1u) << "only a file that is no report's stays";
}

TEST_F(TalkDownloadWatchTest, ADownloaderThatFallsSilentIsReportedOnce)
{
    Write(1, Report(ETalkDownloadState::Running, "Talk.mp4", 1000, 400));
    EXPECT_TRUE(watch.ReadReports().running);
    int readings = 1;
    // Counts readings until the watch stops taking the silent download as running, with 100 as a
    // cap.
    while (watch.ReadReports().running && readings < 100)
        ++readings;
    EXPECT_GE(readings, 10) << "a few quiet seconds are a slow server, not a lost downloader";
    EXPECT_LE(readings, 20);
    EXPECT_EQ(TakeMessage(), "下载失败：Talk.mp4（下载程序已停止）");
    // A further read makes no second message for the same download.
    watch.ReadReports();
    EXPECT_EQ(TakeMessage(), "");
}

// A talk that went on after the program closed and arrived meanwhile: the
// next window tells its end as it was, and shows none of its figures as a
// download under way.
TEST_F(TalkDownloadWatchTest, ATalkThatEndedWhileTheProgramWasClosedIsToldButNotShownAsRunning)
{
    Write(1, Report(ETalkDownloadState::Running, "Talk-light.mp4", 200000, 130000, 51200));
    Write(2, Report(ETalkDownloadState::Done, "Talk-light.mp4", 200000, 200000));
    const auto anHourAgo = fs::file_time_type::clock::now() - std::chrono::hours(1);
    // Dates both reports an hour back, as if they were written while no window was open.
    for (const auto& entry : fs::directory_iterator(Folder()))
        fs::last_write_time(entry.path(), anHourAgo);

    const STalkDownloadNews news = watch.ReadReports();
    EXPECT_FALSE(news.running);
    EXPECT_EQ(news.done, (std::vector<CString> {"Talk-light.mp4"}));
    EXPECT_EQ(TakeMessage(), "下载完成：Talk-light.mp4");
    EXPECT_EQ(news.statusText.str(), "") << "no speed or percentage of a download under way";
    EXPECT_EQ(watch.ReadReports().statusText.str(), "");
}

TEST(TalkDownloadReportTest, TextReadsBackAndOnlyAReportIsTaken)
{
    // The cause holds a CR LF, which the text must not let shift the lines that follow it.
    STalkDownloadReport report = Report(ETalkDownloadState::Failed, "演讲-480p.mp4", 300, 120, 0, "传输中断\r\n第二行");
    const std::optional<STalkDownloadReport> back = ParseTalkReport(TalkReportText(report));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->state, ETalkDownloadState::Failed);
    EXPECT_EQ(back->name, report.name);
    EXPECT_EQ(back->total, 300);
    EXPECT_EQ(back->written, 120);
    EXPECT_EQ(back->cause.str(), "传输中断  第二行") << "a line end in the cause shifts no line";

    // Rejected: empty text, an unknown state word, an empty name, a negative total, a text missing
    // its cause line, and a written count too large for 64 bits.
    for (const char* text : {"", "finished\r\nA.mp4\r\n1\r\n1\r\n0\r\n\r\n", "done\r\n\r\n1\r\n1\r\n0\r\n\r\n",
                             "done\r\nA.mp4\r\n-1\r\n1\r\n0\r\n\r\n", "done\r\nA.mp4\r\n1\r\n1\r\n0\r\n",
                             "done\r\nA.mp4\r\n1\r\n99999999999999999999\r\n0\r\n\r\n"})
        EXPECT_FALSE(ParseTalkReport(text).has_value()) << text;
}

} // namespace
