// Address text: unreserved characters stay, every other byte becomes %XX in
// capitals, and a caller may keep more characters (a path keeps its "/").
// Reading one back turns each %XX into its byte and leaves a stray "%".
#include <gtest/gtest.h>

#include <string>

#include "platform/percentencode.h"

namespace {

TEST(PercentEncodeTest, KeepsUnreservedAndTheCallersCharacters)
{
    struct Case {
        const char* bytes;
        const char* alsoPlain;
        const char* encoded;
    };
    const Case cases[] = {
        {"Az09-._~", "", "Az09-._~"},
        {"a b&c", "", "a%20b%26c"},
        {"\xE8\xAF\x8D", "", "%E8%AF%8D"},   // UTF-8 bytes of a Chinese character
        {"/media/a b.mp4", "/", "/media/a%20b.mp4"},
        {"/media/a b.mp4", "", "%2Fmedia%2Fa%20b.mp4"},
        {"", "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PercentEncode(c.bytes, c.alsoPlain), c.encoded) << c.bytes;
    EXPECT_EQ(PercentEncode(std::string_view("a\0b", 3)), "a%00b");
}

TEST(PercentDecodeTest, TurnsEscapesIntoBytesAndLeavesStrayPercentSigns)
{
    struct Case {
        const char* text;
        std::string decoded;
    };
    const Case cases[] = {
        {"/media/a%20b.mp4", "/media/a b.mp4"},
        {"%E8%AF%8d", "\xE8\xAF\x8D"},   // either case of hexadecimal digits
        {"100%", "100%"},                 // at the end
        {"a%2", "a%2"},                   // one digit short
        {"%zz%4", "%zz%4"},               // no hexadecimal digits
        {"%%41", "%A"},                   // the first "%" stays, the second starts an escape
        {"a+b", "a+b"},                   // no form encoding
        {"%2541", "%41"},                 // decoded once only
        {"a%00b", std::string("a\0b", 3)},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PercentDecode(c.text), c.decoded) << c.text;
    // Whatever is encoded comes back.
    const std::string bytes("\x01 /%\xFF\0z", 7);
    EXPECT_EQ(PercentDecode(PercentEncode(bytes)), bytes);
}

} // namespace
