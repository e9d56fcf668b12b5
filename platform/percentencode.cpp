/*
 * Turns bytes into percent escapes and back, one byte at a time: uppercase hex going out, either
 * case accepted coming in.
 */
#include "platform/percentencode.h"

std::string PercentEncode(std::string_view bytes, std::string_view alsoPlain)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(bytes.size());
    for (const char ch : bytes) {
        // The cast keeps bytes of 0x80 and above positive, so the shifts below index kHex within
        // 0..15.
        const auto c = static_cast<unsigned char>(ch);
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '.' || c == '_' || c == '~' || alsoPlain.find(ch) != std::string_view::npos;
        if (plain) {
            out += ch;
        } else {
            out += '%';
            // Byte 0xE4 gives nibbles 14 and 4, written "%E4".
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        }
    }
    return out;
}

namespace {

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

} // namespace

std::string PercentDecode(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // A '%' without two characters after it, as in a trailing "%4", gets -1 and is copied as
        // text.
        const int high = text[i] == '%' && i + 2 < text.size() ? HexValue(text[i + 1]) : -1;
        const int low = high >= 0 ? HexValue(text[i + 2]) : -1;
        if (low < 0) {
            out += text[i];
            continue;
        }
        // "%4a" gives 4 * 16 + 10 = 74; the loop then steps past both digits.
        out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return out;
}
