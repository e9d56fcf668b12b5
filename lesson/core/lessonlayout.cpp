#include "lesson/core/lessonlayout.h"

#include <algorithm>

namespace {

constexpr int kParagraphIndent = 4;
// A paragraph runs on for more than this many sentences, up to the next one
// that starts with a capital letter.
constexpr int kSentencesPerParagraph = 20;
// A text without such a sentence (a transcript in lower case) still gets a
// paragraph break after this many: the text control lays out and wraps a
// whole paragraph at once, and one paragraph of a 10,000-sentence lesson
// held the window for a fifth of a second at each layout.
constexpr int kMaxSentencesPerParagraph = 200;

// No GB18030 trail byte is a carriage return or a line feed, so the bytes
// can be changed one by one.
void AppendWithBlanksForLineBreaks(CString& text, const CString& line)
{
    const int from = text.GetLength();
    text += line;
    for (int k = from; k < text.GetLength(); ++k) {
        if (text[k] == '\r' || text[k] == '\n')
            text.SetAt(k, ' ');
    }
}

} // namespace

SLayoutText BuildLayoutText(const CString& layout, const CStringArray& english, const CStringArray& chinese)
{
    SLayoutText result;
    const int count = english.GetSize();
    result.corrections.assign(static_cast<size_t>(count), 0);
    if (layout == "script") {
        for (int i = 0; i < count; ++i)
            result.text += english[i];
    } else if (layout == "para") {
        int correction = 0;
        int linesInParagraph = 0;
        for (int i = 0; i < count; ++i) {
            const CString& line = english[i];
            if (i == 0) {
                result.text += "    ";
                correction = kParagraphIndent;
            }
            ++linesInParagraph;
            const char first = i == 0 || line.IsEmpty() ? '\0' : line[0];
            const bool capital = first >= 'A' && first <= 'Z';
            if (linesInParagraph > kSentencesPerParagraph && (capital || linesInParagraph > kMaxSentencesPerParagraph)) {
                result.text += "\n    ";
                linesInParagraph = 0;
                correction += kParagraphIndent + 1;
            }
            result.corrections[static_cast<size_t>(i)] = correction;
            // Line ends become blanks, so each sentence keeps its length and
            // its "script" range. Changed in place: a copy of each sentence
            // costs more than the rest of the layout.
            AppendWithBlanksForLineBreaks(result.text, line);
        }
    } else if (layout == "engchn") {
        const int pairs = std::min(count, chinese.GetSize());
        for (int i = 0; i < pairs; ++i)
            result.text += LineBreaksAsBlanks(english[i]) + "\n" + LineBreaksAsBlanks(chinese[i]) + "\n";
    }
    return result;
}
