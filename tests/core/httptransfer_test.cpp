// Downloads into a file against a small HTTP server on 127.0.0.1: what
// arrives whole is kept, anything else leaves no file.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "core/httptransfer.h"
#include "tests/loopbackserver.h"
#include "tests/testsupport.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

std::string Address(const CLoopbackServer& server, const char* path = "/file.zip")
{
    return "http://127.0.0.1:" + std::to_string(server.port()) + path;
}

// The bounds of a transfer from `reply`'s host: short for a silent host, whose
// verdict is the silence; far beyond a slow server's pace for one that
// answers, whose verdict must be its answer, never the machine's speed.
SHttpOptions OptionsFor(const SReply& reply)
{
    SHttpOptions options;
    // A silent host gets 1 s to connect and 3 s in all, which keeps the no-answer case of
    // FailuresLeaveNoFile inside that test's 5 s bound.
    options.connectTimeoutMs = reply.silent ? 1000 : 60'000;
    options.totalTimeoutMs = reply.silent ? 3000 : 60'000;
    return options;
}

// A 50,000-byte page is fetched under a 1 MiB cap. The callback keeps every reported byte count
// and the announced total. The last report must equal the whole size, and the file must hold
// exactly the page.
TEST(HttpDownloadTest, AWholeAnswerIsKeptWithItsProgress)
{
    testsupport::TempFolder tmp;
    const std::string body(50000, 'z');
    const SReply reply = Page(body);
    // The handler ignores the request text and returns the same reply for every request.
    CLoopbackServer server([&](const std::string&) { return reply; });
    std::vector<int64_t> seen;
    int64_t announced = 0;
    const SHttpDownload result = DownloadToFile(Address(server), tmp.ansi() + "out.zip", OptionsFor(reply),
                                                [&](int64_t bytes, int64_t total) {
                                                    seen.push_back(bytes);
                                                    announced = total;
                                                },
                                                1 << 20);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.status, 200);
    EXPECT_EQ(result.bytes, 50000);
    EXPECT_EQ(result.total, 50000);
    EXPECT_EQ(announced, 50000);
    // Asserted first because back() on an empty vector is undefined.
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), 50000);
    EXPECT_EQ(testsupport::ReadBytes(tmp.path() + "out.zip"), body);
}

// Each case writes an earlier out.zip before the transfer. A failed transfer must leave no file at
// that name at all, not just avoid writing a new one.
TEST(HttpDownloadTest, FailuresLeaveNoFile)
{
    struct Case {
        const char* what;
        SReply reply;
        int64_t maxBytes;
    };
    SReply errorPage = Page("<html>not here</html>");
    errorPage.status = 404;
    // In the over-limit case, 5,000 bytes of page meet a cap of 1,000, so the cap ends the
    // transfer.
    const Case cases[] = {
        {"an error status with a page", errorPage, 1 << 20},
        {"fewer bytes than announced", Reply(200, "1000"), 1 << 20},
        {"more than allowed", Page(std::string(5000, 'a')), 1000},
        {"no answer in time", NoAnswer(), 1 << 20},
    };
    for (const Case& c : cases) {
        testsupport::TempFolder tmp;
        tmp.write("out.zip", "an earlier file");
        // Each case gets its own folder and server, so one case's file or connection cannot affect
        // the next.
        CLoopbackServer server([&](const std::string&) { return c.reply; }, 1);
        const auto start = Clock::now();
        const SHttpDownload result =
            DownloadToFile(Address(server), tmp.ansi() + "out.zip", OptionsFor(c.reply), {}, c.maxBytes);
        EXPECT_FALSE(result.ok) << c.what;
        EXPECT_FALSE(result.error.empty()) << c.what;
        EXPECT_FALSE(std::filesystem::exists(tmp.path() + "out.zip")) << c.what;
        // Every failure, the silent host included, must end within its own bounds rather than
        // hang.
        EXPECT_LT(Clock::now() - start, 5s) << c.what;
    }
}

// The server never answers and the total bound is 60 s, so only the cancel flag, set after 200 ms,
// can end the transfer under 3 s.
TEST(HttpDownloadTest, CancellingEndsATransferQuickly)
{
    testsupport::TempFolder tmp;
    CLoopbackServer server([](const std::string&) { return NoAnswer(); }, 1);
    std::atomic<bool> cancel {false};
    SHttpOptions options;
    options.totalTimeoutMs = 60000;
    options.cancel = &cancel;
    std::thread stopper([&] {
        std::this_thread::sleep_for(200ms);
        cancel = true;
    });
    const auto start = Clock::now();
    const SHttpDownload result = DownloadToFile(Address(server), tmp.ansi() + "out.zip", options, {}, 1 << 20);
    // Joined before the checks: destroying a joinable std::thread calls std::terminate.
    stopper.join();
    EXPECT_FALSE(result.ok);
    EXPECT_LT(Clock::now() - start, 3s);
}

} // namespace

namespace {

// The one reader of response headers: what a status line, a length and a
// range answer give, and what hostile values give instead of a wrong number.
TEST(HttpHeadersTest, TheReaderTakesOnlyWhatTheHeadersSay)
{
    // A -1 in the expected numbers means the headers give no value. The range fields are what
    // ParseContentRange writes for the Content-Range value.
    struct Case {
        const char* why;
        std::string text;
        long status;
        int64_t length;        // ContentLengthOf
        int64_t rangeFirst;    // ParseContentRange of the Content-Range value
        int64_t rangeLength;
    };
    const Case cases[] = {
        {"a range answer", "HTTP/1.1 206 Partial\r\nContent-Range: bytes 100-199/200\r\nContent-Length: 100\r\n\r\n",
         206, 100, 100, 200},
        {"past the end", "HTTP/1.1 416 No\r\ncontent-range:bytes */5000\r\n\r\n", 416, -1, -1, 5000},
        {"a redirect, then the file", "HTTP/1.1 302 Found\r\nContent-Length: 5\r\nContent-Range: bytes 0-4/5\r\n\r\n"
                                      "HTTP/2 200\r\nContent-Length: 7\r\n\r\n",
         200, 7, -1, -1},
        {"lengths past 18 digits", "HTTP/1.1 206 x\r\nContent-Length: 9999999999999999999\r\n"
                                   "Content-Range: bytes 9999999999999999999-1/99999999999999999999\r\n\r\n",
         206, -1, -1, -1},
        {"no numbers", "HTTP/1.1 abc\r\nContent-Length: -5\r\nContent-Range: bytes -/x\r\n\r\n", 0, -1, -1, -1},
        {"another unit", "HTTP/1.1 206 x\r\nContent-Range: items 1-2/3\r\n\r\n", 206, -1, -1, -1},
        {"a four-digit status", "HTTP/1.1 2000 x\r\n\r\n", 0, -1, -1, -1},
        {"blanks around values", "HTTP/1.0 200 OK\r\nContent-Length:\t 42 \r\n\r\n", 200, 42, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        SHttpHeaders headers;
        // Splits the text into lines, each keeping its "\r\n", and feeds them in order. Every case
        // ends with a blank line, after which complete must be true.
        for (size_t start = 0; start < c.text.size();) {
            const size_t end = c.text.find('\n', start);
            // A last piece with no newline runs to the end of the text.
            const size_t next = end == std::string::npos ? c.text.size() : end + 1;
            ReadHeaderLine(std::string_view(c.text).substr(start, next - start), headers);
            start = next;
        }
        EXPECT_TRUE(headers.complete);
        EXPECT_EQ(headers.status, c.status);
        EXPECT_EQ(ContentLengthOf(headers), c.length);
        // Both outputs start at 0 while most cases expect -1, so a failed parse must write -1
        // itself.
        int64_t first = 0;
        int64_t length = 0;
        ParseContentRange(headers.contentRange, first, length);
        EXPECT_EQ(first, c.rangeFirst);
        EXPECT_EQ(length, c.rangeLength);
    }
}

} // namespace
