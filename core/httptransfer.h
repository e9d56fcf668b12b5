// HTTP transfers on a worker thread through the transfer library: asking an
// address for its response headers only, and downloading an address into a
// file with progress. Every transfer has timeouts and can be cancelled, so
// a worker never blocks for good; nothing here touches a window or theApp.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "core/httpheaders.h"
#include "platform/cstring.h"

struct SHttpOptions {
    long connectTimeoutMs = 5000;
    long totalTimeoutMs = 15000;
    // A transfer slower than 1 byte a second for this long ends (0: no bound).
    long stallSeconds = 0;
    // When set and turned true, a transfer under way ends within about a second.
    const std::atomic<bool>* cancel = nullptr;
    // When set, the receive window the connection offers (bytes): a server
    // then pushes no more than about this much ahead of what is read, so a
    // request that stops early has taken little of a large body.
    int receiveWindowBytes = 0;
};

// Why a transfer gave no answer or no whole file, in terms the learner can
// be told.
enum class EHttpFailure {
    None,
    Refused,      // nothing took the connection at the address
    Unresolved,   // the host name is not known
    TimedOut,     // no answer, or no progress, within the time allowed
    Broken,       // the connection closed or broke before the answer was whole
    Status,       // the server answered with an error status
    TooLarge,     // announced or grown past the bound
    LocalWrite,   // the file here could not be created or written
    Cancelled,    // the program ended the transfer
    NotSent,      // the request could not be made (no transfer library, an option refused)
    Other,        // another failure
};

// Asks for the address and reads the headers only (the body is not read).
// False when no final response arrived or the request could not be made;
// `error` then says why, and `failure` (when given) what kind of failure it
// was.
bool RequestHeaders(const std::string& url, const SHttpOptions& options, SHttpHeaders& headers, std::string& error,
                    EHttpFailure* failure = nullptr);

// What a request learnt that wanted the headers and, when they announce no
// length, no more of the body than it takes to tell whether the body ends
// within `peekBytes` (the request stops one block past that).
struct SHttpPeek {
    bool answered = false;    // the final response's headers arrived whole
    bool connected = false;   // a connection to the server was made
    SHttpHeaders headers;
    int64_t bodyBytes = 0;    // body bytes received (none when a length was announced)
    bool bodyEnded = false;   // the body ended within peekBytes: bodyBytes is its length
    bool bodyPast = false;    // the body ran past peekBytes; the request stopped there
    EHttpFailure failure = EHttpFailure::None;   // why the answer, or its body, was cut short
    std::string error;
};

// Asks for the address and reads its headers; a body is read only when the
// final answer is below 400, announces no length, and peekBytes is 0 or more.
SHttpPeek PeekResponse(const std::string& url, const SHttpOptions& options, int64_t peekBytes);

struct SHttpDownload {
    bool ok = false;       // a 2xx answer whose whole body is in the file
    long status = 0;
    int64_t bytes = 0;     // body bytes written
    int64_t total = -1;    // the announced Content-Length, -1 when none
    bool tooLarge = false; // announced or grown past the bound
    EHttpFailure failure = EHttpFailure::None;
    std::string error;
};

// Called after each block written: bytes so far and the announced total
// (-1 when none).
using HttpProgress = std::function<void(int64_t bytes, int64_t total)>;

// Downloads the address into a new file at `path` (replacing one there). A
// download that fails (no answer, an error status, a broken or cancelled
// transfer, more than maxBytes) leaves no file behind.
SHttpDownload DownloadToFile(const std::string& url, const CString& path, const SHttpOptions& options,
                             const HttpProgress& progress, int64_t maxBytes);

