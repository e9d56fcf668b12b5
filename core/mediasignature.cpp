#include "core/mediasignature.h"

#include <unistd.h>

#include <algorithm>
#include <cstdint>

#include "platform/file.h"

namespace {

bool Begins(std::string_view head, std::string_view magic, size_t at = 0)
{
    return head.size() >= at + magic.size() && head.substr(at, magic.size()) == magic;
}

uint8_t Byte(std::string_view head, size_t at) { return static_cast<uint8_t>(head[at]); }

// An ISO media box: a size then one of the box types a file starts with.
bool StartsWithBox(std::string_view head)
{
    for (const char* type : {"ftyp", "moov", "mdat", "free", "skip", "wide", "pnot", "styp"}) {
        if (Begins(head, type, 4))
            return true;
    }
    return false;
}

// MPEG audio: a frame sync, or ID3 tags before it.
bool StartsAsMpegAudio(std::string_view head)
{
    if (Begins(head, "ID3"))
        return true;
    return head.size() >= 2 && Byte(head, 0) == 0xFF && (Byte(head, 1) & 0xE0) == 0xE0;
}

// A transport stream: a sync byte every 188 bytes.
bool StartsAsTransportStream(std::string_view head)
{
    for (const size_t packet : {size_t {188}, size_t {192}}) {
        const size_t offset = packet - 188;
        if (head.size() >= offset + 2 * packet + 1 && Byte(head, offset) == 0x47 &&
            Byte(head, offset + packet) == 0x47 && Byte(head, offset + 2 * packet) == 0x47)
            return true;
    }
    return false;
}

} // namespace

bool StartsAsMediaContainer(std::string_view head)
{
    using namespace std::string_view_literals;
    return StartsWithBox(head) || Begins(head, "FWS") || Begins(head, "CWS") || Begins(head, "FORM") ||
           Begins(head, "#!AMR") || Begins(head, "caff") || Begins(head, "\x1A\x45\xDF\xA3"sv) || Begins(head, "RIFF") ||
           Begins(head, "FLV") || Begins(head, "OggS") || Begins(head, "\x30\x26\xB2\x75\x8E\x66\xCF\x11"sv) ||
           Begins(head, ".RMF") || Begins(head, "\x00\x00\x01\xBA"sv) || Begins(head, "\x00\x00\x01\xB3"sv) ||
           Begins(head, "fLaC") || Begins(head, "MAC ") || StartsAsMpegAudio(head) || StartsAsTransportStream(head);
}

bool FileMayBeMedia(const CString& path)
{
    EFileReadResult opened = EFileReadResult::Unreadable;
    const int fd = OpenReplaceableFile(path, INT64_MAX, opened);
    if (fd < 0)
        return true;
    char bytes[kMediaSignatureBytes];
    size_t count = 0;
    while (count < sizeof bytes) {
        const ssize_t got = ::read(fd, bytes + count, sizeof bytes - count);
        if (got <= 0)
            break;
        count += static_cast<size_t>(got);
    }
    ::close(fd);
    // A head of zeros is the downloader's to judge: it stops such a
    // download itself and says why.
    const bool zeros = std::all_of(bytes, bytes + count, [](char c) { return c == 0; });
    return count < sizeof bytes || zeros || StartsAsMediaContainer(std::string_view(bytes, count));
}
