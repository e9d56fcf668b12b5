// The rewriter that gives a clang build the GB18030 narrow literals GCC
// makes: its output, compiled, must hold the very bytes this file's own
// literals hold (this file is compiled by GCC with -fexec-charset=GB18030).
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "tests/testsupport.h"

namespace fs = std::filesystem;

namespace {

struct SRewrite {
    int status = -1;
    std::string text;
};

// The rewriter run on `source` (UTF-8 text of a preprocessed file).
SRewrite Rewrite(const std::string& source)
{
    const fs::path folder = fs::temp_directory_path() / ("gb18030literals-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    std::ofstream(folder / "in.ii", std::ios::binary) << source;
    const std::string command = std::string(QUENLOW_GB18030LITERALS) + " <" + (folder / "in.ii").string() + " >" +
                                (folder / "out.ii").string() + " 2>/dev/null";
    SRewrite result;
    result.status = std::system(command.c_str());
    result.text = testsupport::ReadBytes((folder / "out.ii").string());
    fs::remove_all(folder);
    return result;
}

// The bytes of the first string literal in `text`, its escapes decoded.
std::string FirstLiteralBytes(const std::string& text)
{
    std::string bytes;
    size_t at = text.find('"') + 1;
    while (at < text.size() && text[at] != '"') {
        if (text[at] == '\\' && text[at + 1] >= '0' && text[at + 1] <= '7') {
            bytes += static_cast<char>(std::stoi(text.substr(at + 1, 3), nullptr, 8));
            at += 4;
        } else if (text[at] == '\\') {
            bytes += text[at + 1] == 'n' ? '\n' : text[at + 1];
            at += 2;
        } else {
            bytes += text[at++];
        }
    }
    return bytes;
}

TEST(Gb18030LiteralsTest, NarrowLiteralsGetTheBytesGccGivesThem)
{
    struct SCase {
        const char* source;   // UTF-8, as clang reads it
        const char* expected; // the same literal as GCC compiles it
    };
    const SCase cases[] = {
        {reinterpret_cast<const char*>(u8"const char* s = \"字幕组\";"), "字幕组"},
        // 乗 is 81 5C: its trail byte is a backslash, which a raw byte would
        // turn into an escape.
        {reinterpret_cast<const char*>(u8"f(\"乗\\n\");"), "乗\n"},
        {reinterpret_cast<const char*>(u8"g(\"时间轴：\" \"x\");"), "时间轴："},
        // A digit separator opens no character literal.
        {reinterpret_cast<const char*>(u8"int n = 1'000; h(\"“—”\");"), "“—”"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.source);
        const SRewrite rewrite = Rewrite(c.source);
        ASSERT_EQ(rewrite.status, 0);
        EXPECT_EQ(FirstLiteralBytes(rewrite.text), c.expected);
    }
}

TEST(Gb18030LiteralsTest, PrefixedLiteralsAndLineMarkersStayAsTheyAre)
{
    const std::string source = reinterpret_cast<const char*>(
        u8"# 1 \"课文.cpp\"\nconst char8_t* a = u8\"字\"; const wchar_t* b = L\"字\"; auto c = U\"字\";\n");
    const SRewrite rewrite = Rewrite(source);
    ASSERT_EQ(rewrite.status, 0);
    EXPECT_EQ(rewrite.text, source);
}

TEST(Gb18030LiteralsTest, ARawLiteralWithChineseTextFailsTheCompile)
{
    // Its text cannot be escaped; the build must stop rather than keep UTF-8.
    EXPECT_NE(Rewrite(reinterpret_cast<const char*>(u8"auto r = R\"x(字)x\";")).status, 0);
}

} // namespace
