/*
 * TransferAddress accepts only http, https and ftp addresses that have something after the scheme.
 * It percent-encodes control, blank and non-ASCII bytes, so UTF-8 text passes as escapes, and it
 * returns an empty string for a refusal. FileNameOfAddress takes the last path segment before any
 * query or fragment, decodes it, and refuses unusable names.
 */
#include "downloader/address.h"

#include "platform/percentencode.h"

namespace {

// Only the text's letters are folded, so the prefix must be given in lowercase.
bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i])
            return false;
    }
    return true;
}

} // namespace

std::string TransferAddress(std::string_view utf8Address)
{
    if (utf8Address.size() > kMaxAddressBytes)
        return std::string();
    size_t schemeLength = 0;
    if (StartsWithNoCase(utf8Address, "http://"))
        schemeLength = 7;
    else if (StartsWithNoCase(utf8Address, "https://"))
        schemeLength = 8;
    else if (StartsWithNoCase(utf8Address, "ftp://"))
        schemeLength = 6;
    if (schemeLength == 0 || utf8Address.size() == schemeLength || utf8Address[schemeLength] == '/')
        return std::string();
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(utf8Address.size());
    for (const char ch : utf8Address) {
        const auto c = static_cast<unsigned char>(ch);
        // A space 0x20 becomes "%20"; a UTF-8 byte 0xE4 becomes "%E4".
        if (c <= 0x20 || c >= 0x7F) {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        } else {
            out += ch;
        }
    }
    // Each escaped byte grows to three, so the limit is checked again after encoding.
    return out.size() > kMaxAddressBytes ? std::string() : out;
}

std::string FileNameOfAddress(std::string_view utf8Address)
{
    std::string_view path = utf8Address.substr(0, utf8Address.find_first_of("?#"));
    const size_t scheme = path.find("://");
    if (scheme != std::string_view::npos) {
        path.remove_prefix(scheme + 3);
        const size_t slash = path.find('/');
        // An address with a host but no path leaves an empty path, and so no name.
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash);
    }
    // When there is no slash, npos + 1 wraps to 0 and the whole path is taken.
    const std::string_view last = path.substr(path.rfind('/') + 1);
    const std::string name = PercentDecode(last);
    if (name.empty() || name[0] == '.')
        return std::string();
    for (const char ch : name) {
        // Checked after decoding, because "%2F" decodes to a slash.
        if (ch == '/' || ch == '\\' || static_cast<unsigned char>(ch) < 0x20 || ch == 0x7F)
            return std::string();
    }
    return name;
}
