// The loopback HTTP server of the update-check tests (see loopbackserver.h).
#include "tests/loopbackserver.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <stdexcept>

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Fields that are not set here keep their defaults. Content-Length is taken as text and sent
// exactly as given.
SReply Reply(int status, std::optional<std::string> contentLength, std::string location)
{
    SReply reply;
    reply.status = status;
    reply.contentLength = std::move(contentLength);
    reply.location = std::move(location);
    return reply;
}

// Answer records the request and then waits until the server stops or its lifetime ends, without
// writing anything.
SReply NoAnswer()
{
    SReply reply;
    reply.silent = true;
    return reply;
}

// The request is recorded, and then the connection is closed without any reply.
SReply HangUp()
{
    SReply reply;
    reply.hangUp = true;
    return reply;
}

// Sent as text/html with a Content-Length of its own size.
SReply Page(std::string html)
{
    SReply reply;
    reply.page = std::move(html);
    return reply;
}

// Served by SendBody, which applies the reply's range, piece, stall and close settings.
SReply Body(std::string bytes)
{
    SReply reply;
    reply.body = std::move(bytes);
    return reply;
}

namespace {

// MSG_NOSIGNAL: a client that went away must not end the test program.
bool SendAll(int fd, const char* data, size_t length)
{
    // send may take fewer bytes than offered, so the loop keeps going until everything is out. A
    // result of zero or less counts as failure.
    while (length > 0) {
        const ssize_t n = ::send(fd, data, length, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        data += n;
        length -= static_cast<size_t>(n);
    }
    return true;
}

// The value of a request header (name in lower case), "" when absent.
std::string HeaderValue(const std::string& request, const std::string& name)
{
    // Header names are matched on a lower-cased copy, which has the same length as the request, so
    // the offsets found there index the original and the value keeps its case. Searching for
    // "\r\n" before the name skips the request line. For "\r\nRange: bytes=10-" this yields
    // "bytes=10-".
    std::string lower = request;
    for (char& c : lower)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    const size_t at = lower.find("\r\n" + name + ":");
    if (at == std::string::npos)
        return std::string();
    const size_t start = request.find_first_not_of(' ', at + 2 + name.size() + 1);
    const size_t end = request.find("\r\n", start);
    return request.substr(start, end - start);
}

// The request the calling thread answers: its place in the records.
thread_local size_t tAnswered = 0;

} // namespace

// The address is zeroed apart from family and host, so the port is 0 and the kernel picks a free
// one, which getsockname then reads back. Any failing step throws. The serving thread starts only
// after m_port is set.
CLoopbackServer::CLoopbackServer(std::function<SReply(const std::string& path)> reply, int maxConnections,
                                 std::chrono::seconds lifetime, EAnswering answering)
    : m_reply(std::move(reply)), m_maxConnections(maxConnections), m_lifetime(lifetime), m_answering(answering)
{
    m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (m_listen < 0 || ::bind(m_listen, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::listen(m_listen, 8) != 0 || ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error("cannot start the loopback server");
    m_port = ntohs(address.sin_port);
    m_thread = std::thread([this] { Serve(); });
}

// Joining Serve also joins its answer threads. Connections kept open after a stalled body stay
// open until this point.
CLoopbackServer::~CLoopbackServer()
{
    m_stop = true;
    m_thread.join();
    for (const int fd : m_held)
        ::close(fd);
    ::close(m_listen);
}

std::vector<std::string> CLoopbackServer::requests() const
{
    const std::lock_guard<std::mutex> lock(m_lock);
    return m_requests;
}

std::vector<std::string> CLoopbackServer::ranges() const
{
    const std::lock_guard<std::mutex> lock(m_lock);
    return m_ranges;
}

std::vector<int64_t> CLoopbackServer::bodyBytes() const
{
    const std::lock_guard<std::mutex> lock(m_lock);
    return m_bodyBytes;
}

// Adds up the bytes counted for every request, leaving out the headers, which are sent through
// SendAll.
int64_t CLoopbackServer::bodyBytesSent() const
{
    const std::lock_guard<std::mutex> lock(m_lock);
    int64_t sum = 0;
    for (const int64_t bytes : m_bodyBytes)
        sum += bytes;
    return sum;
}

// Each accepted chunk is added to the entry of the request this thread answers, found through
// tAnswered. So bodyBytes reflects what the socket took, and it survives an early failure.
bool CLoopbackServer::SendCounted(int fd, const char* data, size_t length)
{
    while (length > 0) {
        const ssize_t n = ::send(fd, data, length, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        {
            const std::lock_guard<std::mutex> lock(m_lock);
            m_bodyBytes[tAnswered] += n;
        }
        data += n;
        length -= static_cast<size_t>(n);
    }
    return true;
}

bool CLoopbackServer::SendGenerated(int fd, const SReply& reply)
{
    // Content-Length is the override if one is set, otherwise the generated count. It is left out
    // when the reply is unannounced.
    std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " Status\r\nContent-Type: application/octet-stream\r\n";
    if (!reply.unannounced)
        head += "Content-Length: " + (reply.contentLength ? *reply.contentLength : std::to_string(reply.generated)) + "\r\n";
    head += "Connection: close\r\n\r\n";
    // What counts as sent is what the client's connection took, not what
    // this side's buffer would hold ahead of it.
    const int sendBuffer = 64 * 1024;
    ::setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &sendBuffer, sizeof sendBuffer);
    if (!SendAll(fd, head.data(), head.size()))
        return false;
    const std::string block(64 * 1024, 'g');
    // With generated set to 150000, the blocks are 65536, 65536 and 18928 bytes, and the gap falls
    // only between blocks. Stopping midway ends the stream early.
    for (int64_t left = reply.generated; left > 0 && !m_stop;) {
        const size_t length = static_cast<size_t>(std::min<int64_t>(left, static_cast<int64_t>(block.size())));
        if (!SendCounted(fd, block.data(), length))
            return false;
        left -= static_cast<int64_t>(length);
        if (left > 0 && reply.pieceGap.count() > 0)
            std::this_thread::sleep_for(reply.pieceGap);
    }
    ::shutdown(fd, SHUT_WR);
    // Returns false on both paths, so Serve closes the connection after the body.
    return false;
}

void CLoopbackServer::Serve()
{
    const auto deadline = Clock::now() + m_lifetime;
    // served counts accepted connections, not requests. The 50 ms poll makes sure the stop flag
    // and the deadline are checked at least that often.
    for (int served = 0; served < m_maxConnections && !m_stop && Clock::now() < deadline;) {
        pollfd p {m_listen, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0)
            continue;
        const int fd = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            continue;
        ++served;
        // A true result from Answer means the connection must stay open, so it is parked in m_held
        // until destruction. Any other result closes it here.
        const auto answer = [this, fd, deadline] {
            if (!Answer(fd, deadline)) {
                ::close(fd);
                return;
            }
            const std::lock_guard<std::mutex> lock(m_lock);
            m_held.push_back(fd);
        };
        // EachAtOnce answers each connection on its own thread, and those threads are joined at
        // the end. Otherwise connections are answered one at a time, and later ones wait in the
        // listen backlog of 8.
        if (m_answering == EAnswering::EachAtOnce)
            m_answers.emplace_back(answer);
        else
            answer();
    }
    for (std::thread& answer : m_answers)
        answer.join();
}

bool CLoopbackServer::Answer(int fd, Clock::time_point deadline)
{
    std::string request;
    char buffer[2048];
    // Reads until the blank line that ends the headers. If the deadline or stop comes first,
    // whatever has arrived is parsed anyway.
    while (request.find("\r\n\r\n") == std::string::npos && Clock::now() < deadline && !m_stop) {
        pollfd p {fd, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0)
            continue;
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0)
            return false;
        request.append(buffer, static_cast<size_t>(n));
    }
    // For "GET /a HTTP/1.1" the method is GET and the path is /a.
    const size_t first = request.find(' ');
    const size_t second = request.find(' ', first + 1);
    if (first == std::string::npos || second == std::string::npos)
        return false;
    const std::string method = request.substr(0, first);
    const std::string path = request.substr(first + 1, second - first - 1);
    {
        // The request, its Range value and a zero byte counter are appended together, so all three
        // lists share indexes, and tAnswered records that index.
        const std::lock_guard<std::mutex> lock(m_lock);
        m_requests.push_back(method + " " + path);
        m_ranges.push_back(HeaderValue(request, "range"));
        m_bodyBytes.push_back(0);
        tAnswered = m_bodyBytes.size() - 1;
    }
    const SReply reply = m_reply(path);
    // Checks run in this order: hang up, silence, generated bytes, body, page, then a bare status
    // reply. Only SendBody can return true.
    if (reply.hangUp)
        return false;
    if (reply.silent) {
        while (!m_stop && Clock::now() < deadline)
            std::this_thread::sleep_for(20ms);
        return false;
    }
    if (reply.generated > 0)
        return SendGenerated(fd, reply);
    if (!reply.body.empty())
        return SendBody(fd, reply, HeaderValue(request, "range"));
    // A bare status reply, used for redirects through Location and for Content-Length values given
    // as text.
    std::string answer = "HTTP/1.1 " + std::to_string(reply.status) + " Status\r\n";
    if (!reply.page.empty()) {
        answer += "Content-Type: text/html; charset=UTF-8\r\nContent-Length: " + std::to_string(reply.page.size()) +
                  "\r\nConnection: close\r\n\r\n" + reply.page;
        (void)!::write(fd, answer.data(), answer.size());
        ::shutdown(fd, SHUT_WR);
        return false;
    }
    if (reply.contentLength)
        answer += "Content-Length: " + *reply.contentLength + "\r\n";
    if (!reply.location.empty())
        answer += "Location: " + reply.location + "\r\n";
    answer += "Connection: close\r\n\r\n";
    // A few bytes of the body are enough: the client stops at the first.
    if (method == "GET" && reply.contentLength && *reply.contentLength != "0")
        answer += "x";
    (void)!::write(fd, answer.data(), answer.size());
    ::shutdown(fd, SHUT_WR);
    return false;
}

bool CLoopbackServer::SendBody(int fd, const SReply& reply, const std::string& rangeHeader)
{
    // Ranges are honoured only when reply.ranges is set, and only the start offset of "bytes=N-"
    // is read.
    const size_t size = reply.body.size();
    size_t from = 0;
    int status = reply.status;
    std::string extra;
    if (reply.ranges) {
        extra += "Accept-Ranges: bytes\r\n";
        if (rangeHeader.rfind("bytes=", 0) == 0) {
            from = std::stoul(rangeHeader.substr(6));
            if (from >= size) {
                const std::string answer = "HTTP/1.1 416 Range Not Satisfiable\r\nContent-Range: bytes */" +
                                           std::to_string(size) + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
                SendAll(fd, answer.data(), answer.size());
                ::shutdown(fd, SHUT_WR);
                return false;
            }
            // For a 1000-byte body and bytes=400-, this sends 206, Content-Range bytes
            // 400-999/1000 and Content-Length 600.
            status = 206;
            extra += "Content-Range: bytes " + std::to_string(from) + "-" + std::to_string(size - 1) + "/" +
                     std::to_string(size) + "\r\n";
        }
    }
    const std::string lengthHeader =
        reply.unannounced ? std::string()
                          : "Content-Length: " + (reply.contentLength ? *reply.contentLength : std::to_string(size - from)) +
                                "\r\n";
    const std::string head = "HTTP/1.1 " + std::to_string(status) +
                             " Status\r\nContent-Type: application/octet-stream\r\n" + lengthHeader + extra +
                             "Connection: close\r\n\r\n";
    if (!SendAll(fd, head.data(), head.size()))
        return false;
    // stallAfter and closeAfter count from the range start, while closeAt is an absolute offset
    // that is never placed before it. With from at 400 and closeAfter at 100, end is 500, and a
    // closeAt of 450 then lowers it to 450.
    size_t end = size;
    if (reply.stallAfter)
        end = std::min(size, from + *reply.stallAfter);
    if (reply.closeAfter)
        end = std::min(size, from + *reply.closeAfter);
    if (reply.closeAt)
        end = std::max(from, std::min(end, *reply.closeAt));
    const int pieces = reply.pieces > 0 ? reply.pieces : 1;
    // Rounds up, so 601 bytes in 4 pieces are sent as 151, 151, 151 and 148.
    const size_t pieceSize = (end - from + static_cast<size_t>(pieces) - 1) / static_cast<size_t>(pieces);
    for (size_t at = from; at < end && !m_stop;) {
        const size_t length = std::min(pieceSize, end - at);
        if (!SendCounted(fd, reply.body.data() + at, length))
            return false;
        at += length;
        if (at < end && reply.pieceGap.count() > 0)
            std::this_thread::sleep_for(reply.pieceGap);
    }
    // A stall that leaves bytes unsent returns true, so Serve keeps the socket open without
    // closing it, and the client waits until the server is destroyed.
    if (reply.stallAfter && end < size)
        return true;
    ::shutdown(fd, SHUT_WR);
    return false;
}
