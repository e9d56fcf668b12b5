// A path of this computer typed where a network address is asked for: an
// existing media file is recognised however it was written, any other path
// gets its reason at once, and every network address is left alone.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/percentencode.h"
#include "core/typedlocalpath.h"
#include "tests/appstateguard.h"
#include "tests/testsupport.h"

namespace {

// A UTF-8 literal as bytes (narrow literals are GB18030 in this program).
std::string U8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

TEST(TypedLocalPathTest, MediaFilesAreFoundHoweverWrittenAndOtherPathsSayWhy)
{
    // Builds the files the cases point at: two media names, two other files, a media file under a
    // folder name with Chinese characters and a blank, a folder, a link to talk.mp4 and a FIFO.
    testsupport::TempFolder tmp;
    const std::string dir = tmp.path();
    tmp.write("talk.mp4", "x");
    tmp.write("song.MP3", "x");
    tmp.write("notes.txt", "x");
    tmp.write("lesson.script", "x");
    tmp.write(U8(u8"我的 视频/第1课.mp4"), "x");
    std::filesystem::create_directory(dir + "videos");
    // The link is expected to count as media, and the FIFO, despite its .mp4 name, as NotMedia.
    ASSERT_EQ(::symlink((dir + "talk.mp4").c_str(), (dir + "link.mp4").c_str()), 0);
    ASSERT_EQ(::mkfifo((dir + "pipe.mp4").c_str(), 0644), 0);
    testsupport::AppStateGuard guard;
    // HOME becomes the temporary folder without its trailing slash, so "~/talk.mp4" must expand to
    // t + "talk.mp4".
    guard.KeepEnv("HOME");
    ::setenv("HOME", dir.substr(0, dir.size() - 1).c_str(), 1);

    // t is the same folder as a CString, the form every expected path takes; dir stays in
    // filesystem bytes for the addresses built from it.
    const CString t = tmp.ansi();
    // The escaped address below is built from UTF-8 bytes yet must read back to this same CString.
    const CString chinese = t + "我的 视频/第1课.mp4";
    // As a file manager or a browser writes the address: UTF-8, escaped.
    const CString chineseAddress = CString("file://") + PercentEncode(dir + U8(u8"我的 视频/第1课.mp4"), "/");
    const CString talkAddress = CString("file://") + CString(dir) + "talk.mp4";
    // Expected back whole and undecoded, as a Missing path.
    const CString notesAddress = CString("file://") + CString(dir) + "notes.txt%00.mp4";

    using K = ETypedPath;
    // Start of the problem told for text that is neither an address nor a path on this computer.
    const char* const kNoAddress = "既不是网络地址，也不是本机的文件：";
    struct Case {
        const char* label;
        CString typed;
        K kind;
        CString path;
        const char* reason;   // the start of the problem told, before the path
    };
    // Expected paths come back without surrounding quotes and blanks, and file addresses become
    // plain paths apart from the escaped NUL; NotLocal cases expect an empty path and no problem,
    // blank input included.
    const Case cases[] = {
        {"a plain path", t + "talk.mp4", K::Media, t + "talk.mp4", ""},
        {"audio, any letter case", t + "song.MP3", K::Media, t + "song.MP3", ""},
        {"blanks and single quotes around", "  '" + t + "talk.mp4'  ", K::Media, t + "talk.mp4", ""},
        {"double quotes around", "\"" + t + "talk.mp4\"", K::Media, t + "talk.mp4", ""},
        {"a link to a media file", t + "link.mp4", K::Media, t + "link.mp4", ""},
        {"in the home folder", "~/talk.mp4", K::Media, t + "talk.mp4", ""},
        {"a Chinese name with a blank", chinese, K::Media, chinese, ""},
        {"an escaped file address", chineseAddress, K::Media, chinese, ""},
        {"a file address as typed", "file://" + chinese, K::Media, chinese, ""},
        {"localhost, scheme in capitals", "FILE://localhost" + t + "talk.mp4", K::Media, t + "talk.mp4", ""},
        {"a file address with one slash", "file:" + t + "talk.mp4", K::Media, t + "talk.mp4", ""},
        {"a missing file", t + "gone.mp4", K::Missing, t + "gone.mp4", "本地文件不存在："},
        {"a missing file address", talkAddress + ".bak", K::Missing, t + "talk.mp4.bak", "本地文件不存在："},
        // "%00" would otherwise end the name at the existing text file.
        {"an escaped NUL", notesAddress, K::Missing, notesAddress, "本地文件不存在："},
        {"a relative file address", "file:talk.mp4", K::Missing, "talk.mp4", "本地文件不存在："},
        {"a folder", t + "videos", K::Folder, t + "videos", "这是一个文件夹，请输入其中的视频或音频文件："},
        {"a text file", t + "notes.txt", K::NotMedia, t + "notes.txt", "不是视频或音频文件，不能播放："},
        {"a lesson file", t + "lesson.script", K::NotMedia, t + "lesson.script", "不是视频或音频文件，不能播放："},
        {"a FIFO named like a video", t + "pipe.mp4", K::NotMedia, t + "pipe.mp4", "不是视频或音频文件，不能播放："},
        {"another computer", "file://nas/share/talk.mp4", K::OtherComputer, "file://nas/share/talk.mp4",
         "不能打开其他计算机上的文件，请输入本机文件的路径或网络地址："},
        {"a web address", "http://media.example/talk.mp4", K::NotLocal, "", ""},
        {"an address without a scheme", "media.example/talk.mp4", K::NotLocal, "", ""},
        {"an ftp address", "ftp://media.example" + t + "talk.mp4", K::NotLocal, "", ""},
        {"a web address with a home folder", "www.example.edu/~me/talk.mp4", K::NotLocal, "", ""},
        {"localhost without a scheme", "localhost:8080/talk.mp4", K::NotLocal, "", ""},
        {"a host name without a path", "www.example.com", K::NotLocal, "", ""},
        {"another user's home", "~me/talk.mp4", K::NotAnAddress, "~me/talk.mp4", kNoAddress},
        {"a Windows path", "C:\\lessons\\lesson1.mp4", K::NotAnAddress, "C:\\lessons\\lesson1.mp4", kNoAddress},
        {"a Windows drive alone", "D:", K::NotAnAddress, "D:", kNoAddress},
        {"a shared folder", "\\\\nas\\talk.mp4", K::NotAnAddress, "\\\\nas\\talk.mp4", kNoAddress},
        {"a bare file name", "lesson1.mp4", K::NotAnAddress, "lesson1.mp4", kNoAddress},
        {"a relative path", "lessons/lesson1.mp4", K::NotAnAddress, "lessons/lesson1.mp4", kNoAddress},
        {"nothing", "   ", K::NotLocal, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const STypedPath read = ReadTypedPath(c.typed);
        EXPECT_EQ(read.kind, c.kind);
        EXPECT_EQ(read.path, c.path);
        // The expected problem is the reason followed by the path (for the folder case, its reason
        // then t + "videos"), or an empty CString when the reason is empty.
        EXPECT_EQ(TypedPathProblem(read), *c.reason ? CString(c.reason) + c.path : CString());
    }
}

} // namespace
