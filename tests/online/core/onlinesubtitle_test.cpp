// The subtitle host's package address and its answer, against a small HTTP
// server on 127.0.0.1.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "online/core/onlinesubtitle.h"
#include "core/quenlow.h"
#include "tests/appstateguard.h"
#include "tests/loopbackserver.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

TEST(OnlineSubtitleTest, AddressOfADigest)
{
    EXPECT_EQ(OnlineSubtitleAddress("sub.example:8080", "ab12cd34ab12cd34ab12cd34ab12cd34ab12cd34"),
              "http://sub.example:8080/subtitles/a/ab12cd34ab12cd34ab12cd34ab12cd34ab12cd34.jpg");
    EXPECT_EQ(OnlineSubtitleAddress("", "ab12"), "");
    EXPECT_EQ(OnlineSubtitleAddress("sub.example", ""), "");
}

// Only a successful answer that is not the placeholder holds a package; the
// host's refusal (404, the placeholder) is its word that it has none, while
// a host failing (5xx, 408, 429) or not answering may serve the package at
// the next request, and says why it gave none.
TEST(OnlineSubtitleTest, TheHostsAnswerTellsAPackageNoneOrAFailure)
{
    const auto status = [](int code) {
        SReply reply = Page("<html>" + std::to_string(code) + "</html>");
        reply.status = code;
        return reply;
    };
    struct Case {
        const char* what;
        SReply reply;
        ERemotePackage expected;
        long status;
        EHttpFailure failure;
    };
    const Case cases[] = {
        {"a package", Page(std::string(3000, 'p')), ERemotePackage::Available, 200, EHttpFailure::None},
        {"the placeholder's length", Page(std::string(26808, 'p')), ERemotePackage::Missing, 200, EHttpFailure::None},
        {"a 404 page", status(404), ERemotePackage::Missing, 404, EHttpFailure::None},
        {"a 403 page", status(403), ERemotePackage::Missing, 403, EHttpFailure::None},
        {"a 500 page", status(500), ERemotePackage::HostFailed, 500, EHttpFailure::None},
        {"a 502 page", status(502), ERemotePackage::HostFailed, 502, EHttpFailure::None},
        {"a 503 page", status(503), ERemotePackage::HostFailed, 503, EHttpFailure::None},
        {"a 408 page", status(408), ERemotePackage::HostFailed, 408, EHttpFailure::None},
        {"a 429 page", status(429), ERemotePackage::HostFailed, 429, EHttpFailure::None},
        {"no answer", NoAnswer(), ERemotePackage::NoAnswer, 0, EHttpFailure::TimedOut},
        {"the connection closed unanswered", HangUp(), ERemotePackage::NoAnswer, 0, EHttpFailure::Broken},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CLoopbackServer server([&](const std::string&) { return c.reply; }, 1);
        // Only the silent host meets a short bound: the others' verdict is
        // their answer, however slowly it comes.
        SHttpOptions options;
        options.totalTimeoutMs = c.reply.silent ? 800 : 60'000;
        const auto start = Clock::now();
        const std::string url = "http://127.0.0.1:" + std::to_string(server.port()) + "/subtitles/a/a.jpg";
        const SRemoteAnswer answer = CheckRemotePackage(url, options);
        EXPECT_EQ(answer.kind, c.expected);
        EXPECT_EQ(answer.status, c.status);
        EXPECT_EQ(answer.failure, c.failure);
        EXPECT_LT(Clock::now() - start, 3s);
    }
    // Nothing listens at port 1.
    const SRemoteAnswer refused = CheckRemotePackage("http://127.0.0.1:1/subtitles/a/a.jpg", SHttpOptions());
    EXPECT_EQ(refused.kind, ERemotePackage::NoAnswer);
    EXPECT_EQ(refused.failure, EHttpFailure::Refused);
    EXPECT_EQ(CheckRemotePackage("", SHttpOptions()).kind, ERemotePackage::NoAnswer);
}

// A host that sends its headers at once and the package later: the answer
// is known from the headers, without waiting for the body.
TEST(OnlineSubtitleTest, TheHeadersAnswerWithoutWaitingForTheBody)
{
    SReply late = Body(std::string(3000, 'p'));
    late.stallAfter = 0;
    CLoopbackServer server([&](const std::string&) { return late; }, 1);
    SHttpOptions options;
    options.totalTimeoutMs = 5000;
    const auto start = Clock::now();
    const std::string url = "http://127.0.0.1:" + std::to_string(server.port()) + "/subtitles/a/a.jpg";
    EXPECT_EQ(CheckRemotePackage(url, options).kind, ERemotePackage::Available);
    EXPECT_LT(Clock::now() - start, 1s);
}

TEST(OnlineSubtitleTest, BlankLessonOutcome)
{
    testsupport::AppStateGuard guard(&CQuenlowApp::m_strScriptPath, &CQuenlowApp::m_strMediaPath,
                                     &CQuenlowApp::m_nSubtitleMode, &CQuenlowApp::m_bScriptLoaded,
                                     &CQuenlowApp::m_strPlayFilePath, &CQuenlowApp::m_strBlankScriptPath);
    theApp.m_strBlankScriptPath = "/p/Blank.script";
    theApp.m_strPlayFilePath = "/m/talk.mp4";
    theApp.m_bScriptLoaded = 1;
    UseBlankLesson(theApp);
    EXPECT_EQ(theApp.m_strScriptPath, "/p/Blank.script");
    EXPECT_EQ(theApp.m_strMediaPath, "/m/talk.mp4");
    EXPECT_EQ(theApp.m_nSubtitleMode, 1);
    EXPECT_EQ(theApp.m_bScriptLoaded, 0);
    int kind = 0;
    int seconds = 0;
    CString text;
    ASSERT_TRUE(theApp.TakeMessage(kind, text, seconds));
    EXPECT_EQ(text, "没有匹配到字幕文件！");
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(seconds, 3);
}

} // namespace
