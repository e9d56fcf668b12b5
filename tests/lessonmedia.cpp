/*
 * Builds test media by running ffmpeg through std::system and writes small lesson databases
 * through CSqliteDb. Each clip function assembles one ffmpeg command from two lavfi sources, a
 * video pattern and a 440 Hz sine tone, and quotes the target path with ShellQuote. A nonzero exit
 * status fails the test through ASSERT_EQ. That assertion returns only from the helper, so the
 * calling test carries on unless it checks for the failure itself.
 */
#include "tests/lessonmedia.h"

#include <cstdlib>

#include <gtest/gtest.h>

#include "platform/sqlitedb.h"

namespace testsupport {

// Wraps the text in single quotes and turns each embedded quote into '\'' (close the quote, add an
// escaped quote, reopen), so it's becomes 'it'\''s'.
std::string ShellQuote(const std::string& text)
{
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

namespace {

// The encoding text goes into the command unquoted, so it can carry several options. Both sources
// last the given number of seconds. -shortest ends the output with the shorter stream, and -y
// overwrites an existing target.
void RunFfmpegPattern(const std::string& target, int seconds, const std::string& encoding,
                      const std::string& size = "160x120")
{
    const std::string length = std::to_string(seconds);
    const std::string command = "ffmpeg -nostdin -hide_banner -loglevel error -y -f lavfi -i testsrc=size=" + size +
                                ":rate=25:duration=" + length + " -f lavfi -i sine=frequency=440:duration=" + length +
                                " " + encoding + " -c:a aac -shortest " + ShellQuote(target);
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

} // namespace

// -g 12 puts a keyframe every 12 frames, which at the source's 25 fps is about every 0.48 s.
void MakeClip(const std::string& target, int seconds) { RunFfmpegPattern(target, seconds, "-c:v mpeg4 -g 12"); }

void MakeClipOfSize(const std::string& target, int seconds, int width, int height)
{
    RunFfmpegPattern(target, seconds, "-c:v mpeg4 -g 12", std::to_string(width) + "x" + std::to_string(height));
}

void MakeH264Clip(const std::string& target, int seconds, EMp4Index index)
{
    // AtEnd adds no flag and leaves the index where ffmpeg writes it by default.
    RunFfmpegPattern(target, seconds,
                     std::string("-c:v libx264 -g 12 -pix_fmt yuv420p") +
                         (index == EMp4Index::AtStart ? " -movflags +faststart" : ""));
}

void MakeFrameNumberedClip(const std::string& target, int seconds)
{
    const std::string length = std::to_string(seconds);
    // 12 bars of 16 pixels make 192 pixels, and with the height of 144 that gives 4:3. Frame 5
    // (binary 101) lights bars 0 and 2. The commas inside geq are escaped so that the filter graph
    // does not split at them.
    const int width = kFrameNumberBits * 16;
    // Bar b (16 pixels wide) is white when bit b of the frame number is set.
    const std::string command = "ffmpeg -nostdin -hide_banner -loglevel error -y -f lavfi -i \"nullsrc=s=" +
                                std::to_string(width) + "x144:r=" + std::to_string(kNumberedFps) + ":d=" + length +
                                ",format=gray,geq=lum='if(bitand(N\\,pow(2\\,floor(X/16)))\\,255\\,0)'"
                                ",format=yuv420p\" -f lavfi -i sine=frequency=440:duration=" +
                                length + " -c:v libx264 -preset ultrafast -crf 12 -g 50 -c:a aac -shortest " +
                                ShellQuote(target);
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

void MakeLesson(const CString& path)
{
    MakeLesson(path, {{"First line.", "第一句", 0, 1000}, {"Second line.", "第二句", 1000, 5000}});
}

void MakeLesson(const CString& path, const std::vector<SLessonLine>& lines)
{
    // Builds an SQL string literal by doubling each single quote, so O'Neil becomes 'O''Neil'.
    const auto quoted = [](const char* text) {
        std::string sql = "'";
        for (const char* c = text; *c != '\0'; ++c)
            sql += *c == '\'' ? std::string("''") : std::string(1, *c);
        return sql + "'";
    };
    CSqliteDb db;
    ASSERT_TRUE(db.Open(path, CSqliteDb::ReadWriteCreate));
    ASSERT_TRUE(db.Exec("create table tablename( linecnt int, starttime int, endtime int, fgnstartpos int, "
                        "fgntxtlen int, chnstartpos int, chntxtlen int, fgntxt varchar(3000), chntxt varchar(3000) );"));
    db.Exec("create table wordlist( stroriginalword varchar(1000), strreference varchar(10000) );");
    db.Exec("create table phaselist( stroriginalphase varchar(1000), strreference varchar(10000) );");
    for (size_t i = 0; i < lines.size(); ++i) {
        // linecnt is the line's index, and the four position and length columns are always 0.
        const std::string row = "insert into tablename values(" + std::to_string(i) + ", " +
                                std::to_string(lines[i].start) + ", " + std::to_string(lines[i].end) +
                                ", 0, 0, 0, 0, " + quoted(lines[i].english) + ", " + quoted(lines[i].chinese) + ");";
        ASSERT_TRUE(db.Exec(row.c_str()));
    }
    db.Close();
}

} // namespace testsupport
