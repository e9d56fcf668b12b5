// Rewrites the narrow string and character literals of a preprocessed C++
// file (stdin to stdout) so that their non-ASCII text is GB18030, written as
// octal escapes: what GCC's -fexec-charset=GB18030 makes of them, for a
// compiler that only knows UTF-8 (clang). Escapes rather than raw bytes,
// since a GB18030 trail byte may be 0x5C, a backslash. Literals with an
// encoding prefix (u8, u, U, L) stay as they are, as GCC leaves them.
#include <iconv.h>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <utility>

namespace {

bool IsIdentifierChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// One run of UTF-8 text in GB18030, as octal escapes.
std::string Gb18030Escapes(const std::string& utf8)
{
    static const iconv_t converter = iconv_open("GB18030", "UTF-8");
    if (converter == reinterpret_cast<iconv_t>(-1))
        throw std::runtime_error("no UTF-8 to GB18030 conversion");
    std::string in = utf8;
    std::string out(in.size() * 4 + 4, '\0');
    char* inPointer = in.data();
    size_t inLeft = in.size();
    char* outPointer = out.data();
    size_t outLeft = out.size();
    if (iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft) == static_cast<size_t>(-1))
        throw std::runtime_error("text that is not UTF-8 in a literal: " + utf8);
    out.resize(out.size() - outLeft);
    std::string escapes;
    for (const char c : out) {
        char octal[8];
        std::snprintf(octal, sizeof octal, "\\%03o", static_cast<unsigned char>(c));
        escapes += octal;
    }
    return escapes;
}

class CRewriter {
public:
    explicit CRewriter(std::string text) : m_text(std::move(text)) {}

    std::string Run()
    {
        bool lineStart = true;
        while (m_at < m_text.size()) {
            const char c = m_text[m_at];
            if (lineStart && c == '#') {   // a line marker or a pragma: as it is
                CopyTo(m_text.find('\n', m_at));
            } else if (c == '/' && Next() == '/') {
                CopyTo(m_text.find('\n', m_at));
            } else if (c == '/' && Next() == '*') {
                const size_t end = m_text.find("*/", m_at + 2);
                CopyTo(end == std::string::npos ? end : end + 2);
            } else if (IsDigit(c) || (c == '.' && IsDigit(Next()))) {
                CopyNumber();   // its digit separators are no character literals
            } else if (IsIdentifierChar(c)) {
                CopyIdentifierOrPrefixedLiteral();
            } else if (c == '"' || c == '\'') {
                Literal(true);
            } else {
                m_out += c;
                ++m_at;
            }
            lineStart = m_text[m_at - 1] == '\n';
        }
        return m_out;
    }

private:
    char Next() const { return m_at + 1 < m_text.size() ? m_text[m_at + 1] : '\0'; }

    void CopyTo(size_t end)
    {
        end = std::min(end, m_text.size());
        m_out.append(m_text, m_at, end - m_at);
        m_at = end;
    }

    void CopyNumber()
    {
        size_t end = m_at;
        while (end < m_text.size()) {
            const char c = m_text[end];
            const bool sign = (c == '+' || c == '-') && end > m_at && std::string("eEpP").find(m_text[end - 1]) != std::string::npos;
            if (!IsIdentifierChar(c) && c != '.' && c != '\'' && !sign)
                break;
            ++end;
        }
        CopyTo(end);
    }

    void CopyIdentifierOrPrefixedLiteral()
    {
        size_t end = m_at;
        while (end < m_text.size() && IsIdentifierChar(m_text[end]))
            ++end;
        const std::string word = m_text.substr(m_at, end - m_at);
        const bool quote = end < m_text.size() && (m_text[end] == '"' || m_text[end] == '\'');
        CopyTo(end);
        if (!quote)
            return;
        const bool raw = !word.empty() && word.back() == 'R';
        const std::string encoding = raw ? word.substr(0, word.size() - 1) : word;
        if (encoding != "" && encoding != "u8" && encoding != "u" && encoding != "U" && encoding != "L")
            return;   // a name followed by a literal, not a prefix
        if (raw)
            RawLiteral(encoding.empty());
        else
            Literal(encoding.empty());
    }

    // From the opening quote to the closing one; with `convert`, non-ASCII
    // runs become GB18030 escapes.
    void Literal(bool convert)
    {
        const char quote = m_text[m_at];
        m_out += quote;
        ++m_at;
        while (m_at < m_text.size() && m_text[m_at] != quote && m_text[m_at] != '\n') {
            if (m_text[m_at] == '\\') {
                CopyTo(m_at + 2);
            } else if (convert && static_cast<unsigned char>(m_text[m_at]) >= 0x80) {
                size_t end = m_at;
                while (end < m_text.size() && static_cast<unsigned char>(m_text[end]) >= 0x80)
                    ++end;
                m_out += Gb18030Escapes(m_text.substr(m_at, end - m_at));
                m_at = end;
            } else {
                m_out += m_text[m_at++];
            }
        }
        CopyTo(m_at + 1);
    }

    void RawLiteral(bool ordinary)
    {
        const size_t open = m_text.find('(', m_at);
        const std::string closing = ")" + m_text.substr(m_at + 1, open - m_at - 1) + "\"";
        const size_t end = m_text.find(closing, open);
        const size_t stop = end == std::string::npos ? m_text.size() : end + closing.size();
        for (size_t i = m_at; ordinary && i < stop; ++i)
            if (static_cast<unsigned char>(m_text[i]) >= 0x80)
                throw std::runtime_error("non-ASCII text in a raw literal cannot be escaped");
        CopyTo(stop);
    }

    std::string m_text;
    std::string m_out;
    size_t m_at = 0;
};

} // namespace

int main()
{
    try {
        std::string text(std::istreambuf_iterator<char>(std::cin), {});
        std::cout << CRewriter(std::move(text)).Run();
        return std::cout.good() ? 0 : 1;
    } catch (const std::exception& error) {
        std::cerr << "gb18030literals: " << error.what() << "\n";
        return 1;
    }
}
