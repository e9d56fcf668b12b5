// The manual update check against a small HTTP server on 127.0.0.1.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <algorithm>
#include <chrono>
#include <climits>
#include <fstream>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/curloptions.h"
#include "core/hostaddress.h"
#include "core/quenlow.h"
#include "core/updatecheck.h"
#include "tests/loopbackserver.h"
#include "tests/appstateguard.h"
#include "tests/testsupport.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A request for the loopback server with its files in a temporary folder.
SUpdateCheckRequest MakeRequest(const testsupport::TempFolder& tmp, int port, const CString& productId = "ABC123")
{
    // Each field points at the loopback server and the temporary folder, so the product id file
    // and the local copy that a check reads or writes stay private to one test; callers change
    // fields afterwards for the case they need.
    SUpdateCheckRequest request;
    request.serverHost = "127.0.0.1";
    request.serverPort = port;
    request.productId = productId;
    request.productIdFile = tmp.ansi() + "PrdID.data";
    request.localUpdateFile = tmp.ansi() + "update.data";
    // Five seconds bounds every check that no test shortens; the silence cases lower it to 700,
    // 500 or 1000 ms, and the expected text for the 700 ms bound still names 1 second.
    request.totalTimeoutMs = 5000;
    return request;
}

// A server that answers every request with 200 and a body without a
// Content-Length: `length` bytes, or zeros until the client goes (length < 0),
// then closes the connection.
class CUnannouncedBodyServer {
public:
    // Sets up the listening socket, port included, before the serving thread starts, because Serve
    // reads m_listen from that thread.
    explicit CUnannouncedBodyServer(int64_t length) : m_length(length)
    {
        m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
        // Value-initialising zeroes sin_port, so bind takes any free loopback port, and
        // getsockname below reads back which one it took.
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        ::bind(m_listen, reinterpret_cast<sockaddr*>(&address), size);
        ::listen(m_listen, 4);
        ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&address), &size);
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { Serve(); });
    }
    // Sets m_stop first: Serve sees it at each 50 ms poll timeout and before each block it sends,
    // and join waits for that; the listening socket is closed only after the thread has ended, so
    // Serve never polls a closed descriptor.
    ~CUnannouncedBodyServer()
    {
        m_stop = true;
        m_thread.join();
        ::close(m_listen);
    }
    int port() const { return m_port; }
    // Atomic, so the test thread can read the count while the serving thread may still be sending.
    int64_t sent() const { return m_sent; }

private:
    // Serves one connection at a time: it reads the request head, answers 200 with Connection:
    // close and no Content-Length, so the client finds the end of the body only when the
    // connection closes, then streams the body and closes.
    void Serve()
    {
        while (!m_stop) {
            // Polling with a 50 ms timeout, instead of blocking in accept, lets the loop recheck
            // m_stop.
            pollfd ready {m_listen, POLLIN, 0};
            if (::poll(&ready, 1, 50) <= 0)
                continue;
            const int fd = ::accept(m_listen, nullptr, nullptr);
            if (fd < 0)
                continue;
            // What counts as sent is what the client's connection took, not
            // what this side's buffer would hold ahead of it.
            const int sendBuffer = 64 * 1024;
            ::setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &sendBuffer, sizeof sendBuffer);
            std::string request;
            char buffer[4096];
            // Reads only until the blank line that ends the headers; the request is never
            // inspected, and a receive that fails or finds the connection closed still gets the
            // reply.
            while (request.find("\r\n\r\n") == std::string::npos) {
                const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
                if (got <= 0)
                    break;
                request.append(buffer, static_cast<size_t>(got));
            }
            const std::string head = "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nConnection: close\r\n\r\n";
            ::send(fd, head.data(), head.size(), MSG_NOSIGNAL);
            const std::string block(64 * 1024, m_length < 0 ? '\0' : 'u');
            // A negative length starts the count at INT64_MAX, so the loop ends only when a send
            // fails or m_stop is set; with length 7, one send of 7 bytes leaves 0 and the
            // connection closes.
            for (int64_t left = m_length < 0 ? INT64_MAX : m_length; left > 0 && !m_stop;) {
                // Never more than one block at a time: 102400 bytes go out as 65536 and then
                // 36864, or in more pieces if send takes less.
                const size_t piece = static_cast<size_t>(std::min<int64_t>(left, static_cast<int64_t>(block.size())));
                const ssize_t put = ::send(fd, block.data(), piece, MSG_NOSIGNAL);
                if (put <= 0)
                    break;   // the client went
                // send may take only part of a piece; only the bytes it accepted are deducted and
                // counted.
                left -= put;
                m_sent += put;
            }
            ::close(fd);
        }
    }

    // Number of body bytes to send; a negative value means without end.
    int64_t m_length;
    int m_listen = -1;
    int m_port = 0;
    // Shared between the test thread and the serving thread, hence atomic.
    std::atomic<bool> m_stop {false};
    std::atomic<int64_t> m_sent {0};
    std::thread m_thread;
};

// With no local update.data the check reports a new version even though the server announces 0; in
// the next test, an empty local copy against 0 is up to date.
TEST(UpdateCheckTest, NoLocalCopyMeansANewVersion)
{
    testsupport::TempFolder tmp;
    CLoopbackServer server([](const std::string&) { return Reply(200, "0"); });
    const SUpdateCheckOutcome outcome = CheckForUpdate(MakeRequest(tmp, server.port()));

    EXPECT_EQ(outcome.result, EUpdateCheckResult::NewVersion);
    EXPECT_EQ(outcome.storedSize, "");
    EXPECT_EQ(outcome.contentLength, "0");
    // The server records each request as method and path; the product id sits between /update/ and
    // the update file name.
    EXPECT_EQ(server.requests(), std::vector<std::string> {"GET /update/ABC123/update.data"});
    // The product id file holds the id followed by CRLF.
    EXPECT_EQ(testsupport::ReadBytes(tmp.path() + "PrdID.data"), "ABC123\r\n");

    // The notice goes to the show-message slot as it is.
    PostUpdateCheckMessage(outcome);
    int kind = 0, seconds = 0;
    CString text;
    // TakeMessage hands back what PostUpdateCheckMessage queued: the kind, the text and the
    // seconds to show it.
    ASSERT_TRUE(theApp.TakeMessage(kind, text, seconds));
    EXPECT_EQ(kind, 3);
    EXPECT_EQ(seconds, 5);
    EXPECT_EQ(text, "检测到软件有可更新项，正在更新......");
    EXPECT_STREQ(kUpdateDownloaderCommand, "HalvikSoftUpdate: ");
}

TEST(UpdateCheckTest, ComparesTheAnnouncedLengthWithTheLocalCopy)
{
    // An empty local means no local copy is written; announced is the length the server puts in
    // its header.
    struct Case {
        std::optional<std::string> local;
        std::optional<std::string> announced;
        EUpdateCheckResult expected;
    };
    // The size of the local copy in bytes is compared with the announced value: five bytes match
    // "5" and " 5 " but not "6", and an empty copy matches "0".
    const Case cases[] = {
        {"12345", "5", EUpdateCheckResult::UpToDate},
        {"12345", " 5 ", EUpdateCheckResult::UpToDate},   // the header value is trimmed
        {"12345", "6", EUpdateCheckResult::NewVersion},
        {"", "0", EUpdateCheckResult::UpToDate},
    };
    for (const Case& c : cases) {
        testsupport::TempFolder tmp;
        if (c.local)
            tmp.write("update.data", *c.local);
        // Capturing c by reference holds, because the server lives only within this iteration.
        CLoopbackServer server([&](const std::string&) { return Reply(200, c.announced); });
        const SUpdateCheckOutcome outcome = CheckForUpdate(MakeRequest(tmp, server.port()));
        const std::string label = c.local.value_or("(none)") + " / " + c.announced.value_or("(none)");
        EXPECT_EQ(outcome.result, c.expected) << label;
        EXPECT_EQ(outcome.httpStatus, 200) << label;
        EXPECT_EQ(outcome.message, c.expected == EUpdateCheckResult::UpToDate ? "您的软件不需要更新。"
                                                                              : "检测到软件有可更新项，正在更新......")
            << label;
    }
}

// The server answers the first path with a 302 to /moved and the moved path with the case's
// status, so each case takes exactly two requests, and the outcome carries the final status.
TEST(UpdateCheckTest, ErrorStatusesAndRedirectsToThem)
{
    struct Case {
        int status;
        EUpdateCheckResult expected;
    };
    const Case cases[] = {
        {200, EUpdateCheckResult::NewVersion}, {400, EUpdateCheckResult::ServerError},
        {404, EUpdateCheckResult::ServerError}, {410, EUpdateCheckResult::ServerError},
        {429, EUpdateCheckResult::ServerError}, {500, EUpdateCheckResult::ServerError},
        {503, EUpdateCheckResult::ServerError},
    };
    for (const Case& c : cases) {
        testsupport::TempFolder tmp;
        // The update file moved: the check follows the redirect and judges the final answer.
        CLoopbackServer server([&](const std::string& path) {
            // The redirect announces 0 and the final answer announces 7; a contentLength of "7"
            // for the 200 case shows that the outcome comes from the answer after the redirect.
            return path == "/moved" ? Reply(c.status, "7") : Reply(302, "0", "/moved");
        });
        const SUpdateCheckOutcome outcome = CheckForUpdate(MakeRequest(tmp, server.port()));
        EXPECT_EQ(outcome.result, c.expected) << c.status;
        EXPECT_EQ(outcome.httpStatus, c.status);
        EXPECT_EQ(server.requests().size(), 2u) << c.status;
        if (c.expected == EUpdateCheckResult::ServerError) {
            EXPECT_EQ(outcome.messageKind, kMessageError);
            // Error texts start with the server's host and port.
            EXPECT_EQ(outcome.message.Find("更新服务器 127.0.0.1:"), 0) << outcome.message.str();
        } else {
            EXPECT_EQ(outcome.contentLength, "7");
        }
    }

    // An error answered directly, without a redirect.
    testsupport::TempFolder tmp;
    // Even with a local copy matching the announced 5 bytes, a 404 is a server error: the status
    // wins over an equal-length match.
    CLoopbackServer server([](const std::string&) { return Reply(404, "5"); });
    tmp.write("update.data", "12345");
    EXPECT_EQ(CheckForUpdate(MakeRequest(tmp, server.port())).result, EUpdateCheckResult::ServerError);
}

TEST(UpdateCheckTest, ServerThatNeverAnswersOrIsNotThereFailsInTime)
{
    testsupport::TempFolder tmp;
    {
        // NoAnswer has the server take the connection and never reply, so the check must give up
        // by its own total bound.
        CLoopbackServer server([](const std::string&) { return NoAnswer(); }, 1);
        SUpdateCheckRequest request = MakeRequest(tmp, server.port());
        // With a 700 ms bound, the 3 s ceiling below leaves room for setup but fails if the check
        // waits out its 5 s default.
        request.totalTimeoutMs = 700;
        const auto start = Clock::now();
        const SUpdateCheckOutcome outcome = CheckForUpdate(request);
        EXPECT_LT(Clock::now() - start, 3s);
        // The connection was made: the server is slow, not out of reach.
        EXPECT_EQ(outcome.result, EUpdateCheckResult::NoAnswer);
        EXPECT_EQ(outcome.httpStatus, 0);
        EXPECT_EQ(outcome.message, "更新服务器没有及时回答，请稍后再更新！（更新服务器 127.0.0.1:" +
                                       CString(std::to_string(server.port())) + " 在1秒内没有回答）");
    }

    // A port nobody listens on (taken and given back).
    int closedPort = 0;
    {
        // Binding without listening reserves a free port just long enough to read its number; once
        // the socket is closed, a connection to that port is refused, which the check reports as
        // NoConnection.
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), length), 0);
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
        closedPort = ntohs(address.sin_port);
        ::close(fd);
    }
    const SUpdateCheckOutcome refused = CheckForUpdate(MakeRequest(tmp, closedPort));
    EXPECT_EQ(refused.result, EUpdateCheckResult::NoConnection);
    EXPECT_EQ(refused.message, "无法建立与服务器连接，不能更新！（更新服务器 127.0.0.1:" +
                                   CString(std::to_string(closedPort)) + " 拒绝连接）");
}

// An address the transfer library refuses (longer than the 8 MB it takes
// for a text option) fails the request before anything is sent, on the usual
// failure notice, with the option named.
TEST(UpdateCheckTest, RefusedOptionFailsTheRequestUnsent)
{
    testsupport::TempFolder tmp;
    CLoopbackServer server([](const std::string&) { return Reply(200, "0"); });
    // 8 * 1024 * 1024 = 8,388,608 bytes for the id alone, so the URL built around it is longer
    // still.
    const CString hugeId(std::string(8 * 1024 * 1024, 'A'));
    const SUpdateCheckOutcome outcome = CheckForUpdate(MakeRequest(tmp, server.port(), hugeId));
    EXPECT_EQ(outcome.result, EUpdateCheckResult::NoConnection);
    EXPECT_EQ(outcome.message.Find("无法建立与服务器连接，不能更新！（无法发出请求：CURLOPT_URL refused: "), 0)
        << outcome.message.str();
    EXPECT_EQ(outcome.httpStatus, 0);
    EXPECT_EQ(outcome.requestError.Find("CURLOPT_URL refused: "), 0) << outcome.requestError.str();
    // No request reached the server, so the refusal came while the transfer was being set up.
    EXPECT_TRUE(server.requests().empty());

    // A request that goes out has no request error.
    EXPECT_TRUE(CheckForUpdate(MakeRequest(tmp, server.port())).requestError.IsEmpty());
}

// The option setter stops at the first refusal and names it; later options
// are not set, earlier ones stay set.
TEST(CurlOptionsTest, FirstRefusedOptionIsKept)
{
    struct Case {
        const char* what;
        std::function<void(CCurlOptions&)> set;
        std::string error;   // start of Error(), empty when all were taken
    };
    const Case cases[] = {
        {"all taken",
         [](CCurlOptions& o) {
             // Set returns the options object, so calls chain; both values here are accepted.
             o.Set(NAMED_CURLOPT(CURLOPT_MAXREDIRS), 5L).Set(NAMED_CURLOPT(CURLOPT_TIMEOUT_MS), 100L);
         },
         ""},
        {"negative redirect count",
         [](CCurlOptions& o) { o.Set(NAMED_CURLOPT(CURLOPT_MAXREDIRS), -2L); }, "CURLOPT_MAXREDIRS refused: "},
        {"unknown protocol",
         [](CCurlOptions& o) { o.Set(NAMED_CURLOPT(CURLOPT_PROTOCOLS_STR), "http,nosuchproto"); },
         "CURLOPT_PROTOCOLS_STR refused: "},
        {"first refusal wins",
         [](CCurlOptions& o) {
             // NOSIGNAL is taken and PROTOCOLS_STR is refused; the negative MAXREDIRS would be
             // refused too, yet Error names only the first refusal.
             o.Set(NAMED_CURLOPT(CURLOPT_NOSIGNAL), 1L)
                 .Set(NAMED_CURLOPT(CURLOPT_PROTOCOLS_STR), "nosuchproto")
                 .Set(NAMED_CURLOPT(CURLOPT_MAXREDIRS), -2L);
         },
         "CURLOPT_PROTOCOLS_STR refused: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Curl() gives the library's function table; a null table stops the test.
        const SCurlApi* api = Curl();
        ASSERT_NE(api, nullptr);
        // A fresh handle for each case keeps options set in one case out of the next.
        CURL* curl = api->easy_init();
        ASSERT_NE(curl, nullptr);
        CCurlOptions options(*api, curl);
        c.set(options);
        // Ok, Result and Error must agree: Ok is true and Result is CURLE_OK exactly when no
        // option was refused.
        EXPECT_EQ(options.Ok(), c.error.empty());
        EXPECT_EQ(options.Result() == CURLE_OK, c.error.empty());
        if (c.error.empty())
            EXPECT_EQ(options.Error(), "");
        else
            EXPECT_EQ(options.Error().rfind(c.error, 0), 0u) << options.Error();
        api->easy_cleanup(curl);
    }
}

// An empty host or an empty product id ends the check with its own result, before the server is
// contacted or the product id file is written.
TEST(UpdateCheckTest, NoAddressOrNoProductIdStopsBeforeAnyRequest)
{
    testsupport::TempFolder tmp;
    CLoopbackServer server([](const std::string&) { return Reply(200, "5"); });

    SUpdateCheckRequest request = MakeRequest(tmp, server.port());
    request.serverHost = "";
    SUpdateCheckOutcome outcome = CheckForUpdate(request);
    EXPECT_EQ(outcome.result, EUpdateCheckResult::NoServerAddress);
    EXPECT_EQ(outcome.message, "获取服务器IP失败，请稍后再更新！");

    outcome = CheckForUpdate(MakeRequest(tmp, server.port(), ""));
    EXPECT_EQ(outcome.result, EUpdateCheckResult::NoProductId);
    EXPECT_EQ(outcome.messageKind, kMessageError);
    EXPECT_EQ(outcome.message, "获取产品ID失败，不能更新！");

    EXPECT_TRUE(server.requests().empty());
    // Neither failed check created the product id file.
    EXPECT_FALSE(std::ifstream(tmp.path() + "PrdID.data").good());
}

// Without a network the check ends before it resolves the server's name or
// writes anything; with one it goes on as usual.
TEST(UpdateCheckTest, NoNetworkStopsBeforeTheNameIsResolved)
{
    testsupport::TempFolder tmp;
    CLoopbackServer server([](const std::string&) { return Reply(200, "5"); });
    SUpdateCheckRequest request = MakeRequest(tmp, server.port());
    // A name under .invalid cannot resolve, so an Offline result together with an empty
    // serverAddress shows that the check stopped before resolving, not that it failed while
    // resolving.
    request.serverHost = "update.invalid";   // a resolution would only fail later
    int asked = 0;
    request.isConnected = [&asked] {
        ++asked;
        return false;
    };
    const SUpdateCheckOutcome outcome = CheckForUpdate(request);
    // isConnected is asked exactly once, and a false answer ends the check there.
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(outcome.result, EUpdateCheckResult::Offline);
    EXPECT_EQ(outcome.message, "您的电脑没有联网，不能更新！");
    EXPECT_EQ(outcome.messageKind, kMessageError);
    EXPECT_EQ(outcome.messageSeconds, 5);
    EXPECT_TRUE(outcome.serverAddress.IsEmpty()) << "no name resolution";
    EXPECT_TRUE(server.requests().empty());
    EXPECT_FALSE(std::ifstream(tmp.path() + "PrdID.data").good());
    // The automatic check treats being offline as no check at all.
    EXPECT_EQ(AutomaticUpdateVerdict(outcome), EAutoUpdateResult::NoCheck);

    // A fresh request restores the loopback host; with isConnected true, the check goes on to make
    // its one request.
    request = MakeRequest(tmp, server.port());
    request.isConnected = [] { return true; };
    EXPECT_EQ(CheckForUpdate(request).result, EUpdateCheckResult::NewVersion);
    EXPECT_EQ(server.requests().size(), 1u);
}

TEST(UpdateCheckTest, ProductIdIsEscapedInThePathAndRewrittenEachTime)
{
    testsupport::TempFolder tmp;
    // An older, longer id is there first; the read-back below shows it is replaced whole, with no
    // tail left from the old content.
    tmp.write("PrdID.data", "an older and longer identifier\r\n");
    CLoopbackServer server([](const std::string&) { return Reply(503); });
    const SUpdateCheckOutcome outcome = CheckForUpdate(MakeRequest(tmp, server.port(), "A B/产品*"));
    EXPECT_EQ(outcome.result, EUpdateCheckResult::ServerError);
    // The space becomes %20, the slash becomes %2F so the id stays one path segment, the two
    // Chinese characters go out as percent-encoded UTF-8 bytes, and * is left as it is.
    EXPECT_EQ(server.requests(), std::vector<std::string> {"GET /update/A%20B%2F%E4%BA%A7%E5%93%81*/update.data"});
    // Written before the request, in program text, even though the server refused.
    EXPECT_EQ(testsupport::ReadBytes(tmp.path() + "PrdID.data"), std::string("A B/产品*") + "\r\n");
}

TEST(UpdateCheckTest, ResolvesTheServerByName)
{
    // ResolveHostIPv4 turns a name into dotted IPv4 text, passes a literal address through
    // unchanged, and returns an empty string for an empty name.
    EXPECT_EQ(ResolveHostIPv4("localhost"), "127.0.0.1");
    EXPECT_EQ(ResolveHostIPv4("127.0.0.1"), "127.0.0.1");
    EXPECT_EQ(ResolveHostIPv4(""), "");

    testsupport::TempFolder tmp;
    tmp.write("update.data", "123");
    CLoopbackServer server([](const std::string&) { return Reply(200, "3"); });
    SUpdateCheckRequest request = MakeRequest(tmp, server.port());
    request.serverHost = "localhost";
    const SUpdateCheckOutcome outcome = CheckForUpdate(request);
    EXPECT_EQ(outcome.result, EUpdateCheckResult::UpToDate);
    // serverAddress records the resolved address, not the configured name; the three local bytes
    // match the announced "3".
    EXPECT_EQ(outcome.serverAddress, "127.0.0.1");
}

TEST(UpdateCheckTest, RequestComesFromTheProductSettings)
{
    testsupport::TempFolder program;
    // The guard restores these two theApp members when the test ends, since the test overwrites
    // them.
    const testsupport::AppStateGuard guard(&CQuenlowApp::m_strAppDir, &CQuenlowApp::m_strProductId);
    theApp.m_strAppDir = program.ansi();
    theApp.m_strProductId = "PID9";

    // MakeUpdateCheckRequest reads the host and port from Product.cfg under AppData/CommonData in
    // the program folder and takes the product id from theApp; the timeouts come out as 5 s to
    // connect and 15 s in all.
    program.write("AppData/CommonData/Product.cfg", "UpdateServerHost=update.example\nUpdateServerPort=8123\n");
    SUpdateCheckRequest request = MakeUpdateCheckRequest();
    EXPECT_EQ(request.serverHost, "update.example");
    EXPECT_EQ(request.serverPort, 8123);
    EXPECT_EQ(request.productId, "PID9");
    EXPECT_EQ(request.connectTimeoutMs, 5000);
    EXPECT_EQ(request.totalTimeoutMs, 15000);

    // Each of these falls back to 80: an empty port, a non-numeric one, zero, one above 65535 such
    // as 70000, and one with trailing characters.
    for (const char* port : {"", "http", "0", "70000", "80x"}) {
        program.write("AppData/CommonData/Product.cfg", std::string("UpdateServerPort=") + port + "\n");
        EXPECT_EQ(MakeUpdateCheckRequest().serverPort, 80) << port;
    }
}

// The automatic check after start-up: silent unless the server's length
// differs from the local copy's; 40x, 41x and 50x end it silently, while 42x
// to 49x and 51x and up are still compared.
TEST(UpdateCheckTest, AutomaticCheckSpeaksOnlyOfANewVersion)
{
    struct Case {
        const char* what;
        int status;
        std::optional<std::string> announced;
        const char* localCopy;   // null: no local copy
        EAutoUpdateResult expected;
    };
    // "05" against a 5-byte copy counts as new, so the announced text is not compared as a number;
    // 404, 410, 416 and 503 end the check silently, while 429 and 520 are still compared.
    const Case cases[] = {
        {"no local copy, a length announced", 200, "5", nullptr, EAutoUpdateResult::NewVersion},
        // Without a length the body is measured: none here, so 0 bytes.
        {"no local copy, no length", 200, std::nullopt, nullptr, EAutoUpdateResult::NewVersion},
        {"a local copy, no length", 200, std::nullopt, "12345", EAutoUpdateResult::NewVersion},
        {"an empty local copy, no length", 200, std::nullopt, "", EAutoUpdateResult::UpToDate},
        {"equal lengths", 200, "5", "12345", EAutoUpdateResult::UpToDate},
        {"leading zero differs", 200, "05", "12345", EAutoUpdateResult::NewVersion},
        {"404 is silent", 404, "9", "12345", EAutoUpdateResult::NoCheck},
        {"410 is silent", 410, "9", "12345", EAutoUpdateResult::NoCheck},
        {"416 is silent", 416, "9", "12345", EAutoUpdateResult::NoCheck},
        {"503 is silent", 503, "9", "12345", EAutoUpdateResult::NoCheck},
        {"429 is compared", 429, "9", "12345", EAutoUpdateResult::NewVersion},
        {"520 is compared", 520, "5", "12345", EAutoUpdateResult::UpToDate},
    };
    for (const Case& c : cases) {
        testsupport::TempFolder tmp;
        if (c.localCopy)
            tmp.write("update.data", c.localCopy);
        // An announced value of nullopt sends no length, so the check measures the empty body: 0
        // bytes matches only an empty local copy.
        CLoopbackServer server([&](const std::string&) { return Reply(c.status, c.announced); });
        EXPECT_EQ(AutomaticUpdateVerdict(CheckForUpdate(MakeRequest(tmp, server.port()))), c.expected) << c.what;
    }

    // No answer in time, no product id, no server: no check.
    testsupport::TempFolder tmp;
    // A server that never answers, under a 500 ms bound that must finish within 3 s, also gives
    // NoCheck; the same request then serves for the missing-host case.
    CLoopbackServer silent([](const std::string&) { return NoAnswer(); }, 1);
    SUpdateCheckRequest request = MakeRequest(tmp, silent.port());
    request.totalTimeoutMs = 500;
    const auto start = Clock::now();
    EXPECT_EQ(AutomaticUpdateVerdict(CheckForUpdate(request)), EAutoUpdateResult::NoCheck);
    EXPECT_LT(Clock::now() - start, 3s);
    // With an empty id the check stops before it contacts the silent server, so this call does not
    // wait out the bound.
    EXPECT_EQ(AutomaticUpdateVerdict(CheckForUpdate(MakeRequest(tmp, silent.port(), ""))), EAutoUpdateResult::NoCheck);
    request.serverHost = "";
    EXPECT_EQ(AutomaticUpdateVerdict(CheckForUpdate(request)), EAutoUpdateResult::NoCheck);
}

// What the learner is told for each kind of answer of the update server:
// an answer without a length is judged by what arrives (within the bound,
// and says so); an error answer is the server's answer, not a lost
// connection; silence is told with the server and the time waited.
TEST(UpdateCheckTest, EachAnswerIsToldWithWhatHappened)
{
    struct Case {
        const char* what;
        // check runs one scenario against its own server and returns the outcome; told is the
        // exact message expected.
        std::function<SUpdateCheckOutcome(testsupport::TempFolder&)> check;
        const char* localCopy;   // null: none
        EUpdateCheckResult result;
        std::string told;        // "PORT" stands for the server's port
    };
    // The check reads no more of a body without a length than it needs.
    const auto unannounced = [](int64_t length) {
        return [length](testsupport::TempFolder& tmp) {
            CUnannouncedBodyServer server(length);
            const SUpdateCheckOutcome outcome = CheckForUpdate(MakeRequest(tmp, server.port()));
            EXPECT_LT(server.sent(), 1 << 20);
            return outcome;
        };
    };
    const auto answering = [](SReply reply) {
        // reply is copied into the callable so that it outlives the factory call.
        return [reply](testsupport::TempFolder& tmp) {
            CLoopbackServer server([&](const std::string&) { return reply; }, 1);
            SUpdateCheckRequest request = MakeRequest(tmp, server.port());
            // Only silence meets a short bound (the message names it).
            if (reply.silent)
                request.totalTimeoutMs = 1000;
            SUpdateCheckOutcome outcome = CheckForUpdate(request);
            // Replaces url with the bare port, so the PORT substitution below can use it; outcomes
            // from unannounced keep their real URL.
            outcome.url = CString(std::to_string(server.port()));
            return outcome;
        };
    };
    // Beside a 5-byte copy, a 5-byte body matches, a 4-byte body is compared and differs, and a
    // 6-byte body is told as more than the local 5 bytes; beside a 20 MB copy, a 20480-byte body
    // is measured, while 102400 bytes or an endless body leave the length unknown.
    const Case cases[] = {
        {"no length, no local copy", unannounced(7), nullptr, EUpdateCheckResult::NewVersion,
         "检测到软件有可更新项，正在更新......（服务器没有告知更新文件的大小）"},
        {"no length, as long as the local copy", unannounced(5), "12345", EUpdateCheckResult::UpToDate,
         "您的软件不需要更新。（服务器没有告知更新文件的大小，按收到的5字节比较）"},
        {"no length, longer than the local copy", unannounced(6), "12345", EUpdateCheckResult::NewVersion,
         "检测到软件有可更新项，正在更新......（服务器没有告知更新文件的大小，收到的内容已超过本地文件的5字节）"},
        {"no length, shorter than the local copy", unannounced(4), "12345", EUpdateCheckResult::NewVersion,
         "检测到软件有可更新项，正在更新......（服务器没有告知更新文件的大小，按收到的4字节比较）"},
        {"no length, without end", unannounced(-1), nullptr, EUpdateCheckResult::NewVersion,
         "检测到软件有可更新项，正在更新......（服务器没有告知更新文件的大小）"},
        {"no length, without end, beside a local copy", unannounced(-1), "12345", EUpdateCheckResult::NewVersion,
         "检测到软件有可更新项，正在更新......（服务器没有告知更新文件的大小，收到的内容已超过本地文件的5字节）"},
        // A local copy too large to measure against is not read up to: the
        // length stays unknown, which beside a local copy is a new version.
        {"no length, without end, beside a 20 MB local copy", unannounced(-1), "20 MB",
         EUpdateCheckResult::NewVersion, "检测到软件有可更新项，正在更新......（服务器没有告知更新文件的大小）"},
        {"no length, 100 KB beside a 20 MB local copy", unannounced(100 << 10), "20 MB",
         EUpdateCheckResult::NewVersion, "检测到软件有可更新项，正在更新......（服务器没有告知更新文件的大小）"},
        {"no length, 20 KB beside a 20 MB local copy", unannounced(20 << 10), "20 MB",
         EUpdateCheckResult::NewVersion,
         "检测到软件有可更新项，正在更新......（服务器没有告知更新文件的大小，按收到的20480字节比较）"},
        {"404", answering(Reply(404, "9")), "12345", EUpdateCheckResult::ServerError,
         "更新服务器 127.0.0.1:PORT 回答 404 找不到文件（/update/ABC123/update.data），不能更新！"},
        {"500", answering(Reply(500, "9")), "12345", EUpdateCheckResult::ServerError,
         "更新服务器 127.0.0.1:PORT 回答 500 服务器内部错误（/update/ABC123/update.data），不能更新！"},
        {"silent", answering(NoAnswer()), "12345", EUpdateCheckResult::NoAnswer,
         "更新服务器没有及时回答，请稍后再更新！（更新服务器 127.0.0.1:PORT 在1秒内没有回答）"},
        {"hung up", answering(HangUp()), "12345", EUpdateCheckResult::NoAnswer,
         "更新服务器的回答不完整，不能更新！（更新服务器 127.0.0.1:PORT 的回答中断）"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempFolder tmp;
        if (c.localCopy)
            tmp.write("update.data", c.localCopy == std::string("20 MB") ? std::string(20 << 20, 'x') : c.localCopy);
        const auto start = Clock::now();
        const SUpdateCheckOutcome outcome = c.check(tmp);
        // 30 s bounds the whole scenario, far above the 5 s and 1 s bounds the checks themselves
        // use.
        EXPECT_LT(Clock::now() - start, 30s);
        EXPECT_EQ(outcome.result, c.result);
        std::string told = c.told;
        const std::string port = outcome.url.Find("http://") == 0
                                     ? outcome.url.str().substr(outcome.url.ReverseFind(':') + 1,
                                                                outcome.url.Find("/update/") - outcome.url.ReverseFind(':') - 1)
                                     : outcome.url.str();
        // Only the first PORT is replaced, and each expected text has at most one.
        if (const size_t at = told.find("PORT"); at != std::string::npos)
            told.replace(at, 4, port);
        EXPECT_EQ(outcome.message, CString(told)) << outcome.message.str();
        // A new version and up to date are shown as information; every other result is shown as an
        // error.
        EXPECT_EQ(outcome.messageKind, c.result == EUpdateCheckResult::NewVersion || c.result == EUpdateCheckResult::UpToDate
                                           ? kMessageInfo
                                           : kMessageError);
    }
}

} // namespace
