/*
 * Breaks the lines of a dictionary file into display lines by adding up word widths that a
 * callback measures, and cuts a finished display line into positioned words for drawing. Both wrap
 * functions feed a Builder byte by byte: Put gathers a word, EndWord decides whether it joins the
 * current line or starts a new one, and the caller emits what is left in Line at the end.
 * SplitDisplayLine needs the start font stored with a definition's display line, because it
 * replays the font codes from there.
 */
#include "dictionary/window/DictionaryWrap.h"

#include "dictionary/engine/DictionaryMarkup.h"

namespace {

const std::string kIndent(7, ' ');

// A word as laid out: its bytes (codes included) and its drawn text by font.
struct Word {
    std::string bytes;
    int width = 0;
    bool any = false;
};

class Builder {
public:
    Builder(int nLeft, int nRight, const DictionaryMeasure& measure, bool bIndent)
        : m_left(nLeft), m_right(nRight), m_measure(measure), m_bIndent(bIndent) {}

    // Adds a byte to the word under construction.
    void Put(unsigned char c, int& font) {
        // A font code closes the run measured in the old font before it switches, so a word that
        // is half bold and half normal gets the sum of two measures. The code belongs to the word
        // and moves with it to the next line.
        if (dict::IsFontCode(c)) {
            Flush(font);
            m_word.bytes.push_back(static_cast<char>(c));
            font = dict::FontOfCode(c);
            return;
        }
        m_word.bytes.push_back(static_cast<char>(c));
        if (dict::IsMarkup(c))
            return; // kept, never drawn
        m_run.push_back(static_cast<char>(c));
        m_word.any = true;
    }
    // The text gathered in the current font becomes part of the word's width.
    void Flush(int font) {
        if (!m_run.empty())
            m_word.width += m_measure(m_run, font);
        m_run.clear();
    }
    template <class Emit> void EndWord(int font, Emit&& emit) {
        Flush(font);
        if (m_word.bytes.empty())
            return;
        // The trailing blank is part of the width tested. With left 2, right 80 and 6 pixels a
        // character, two five-byte words bring m_x to 62 and a third would reach 92, past 78, so
        // it breaks. Without m_hasContent a first word wider than the pane would emit an empty
        // line before itself.
        if (m_word.any && m_hasContent && m_x + m_word.width > m_right - 2) {
            emit(m_line, m_lineFont);
            m_lineFont = m_wordFont;
            m_line = m_bIndent ? kIndent : std::string();
            m_x = m_left + (m_bIndent ? m_measure(kIndent, 0) : 0);
        }
        m_line += m_word.bytes;
        m_x += m_word.width;
        m_hasContent = m_hasContent || m_word.any;
        m_word = Word();
        m_wordFont = font;
    }
    void StartLine(int font) {
        m_line.clear();
        m_x = m_left;
        m_lineFont = m_wordFont = font;
        m_hasContent = false;
    }
    // Records the font in force before the word's first byte. EndWord hands it to the new line as
    // its start font, and a code leading the word then switches from there.
    void WordFont(int font) {
        if (m_word.bytes.empty())
            m_wordFont = font;
    }
    const std::string& Line() const { return m_line; }
    int LineFont() const { return m_lineFont; }

private:
    int m_left, m_right;
    const DictionaryMeasure& m_measure;
    bool m_bIndent;
    std::string m_line;
    std::string m_run;
    Word m_word;
    int m_x = 0;
    int m_lineFont = 0, m_wordFont = 0;
    bool m_hasContent = false;
};

} // namespace

void WrapDefinitionLine(const CString& line, int nLeft, int nRight,
                        const DictionaryMeasure& measure, int& nFont,
                        std::vector<DictionaryDisplayLine>& out) {
    Builder b(nLeft, nRight, measure, true);
    b.StartLine(nFont);
    auto emit = [&](const std::string& text, int font) { out.push_back({CString(text), font}); };
    for (int i = 0; i < line.GetLength(); ++i) {
        const unsigned char c = static_cast<unsigned char>(line[i]);
        if (c == '\r' || c == '\n')
            break;
        b.WordFont(nFont);
        if (c == dict::kTab) {
            // No EndWord here: the seven blanks stick to the word that follows and wrap together
            // with it.
            for (int k = 0; k < 7; ++k)
                b.Put(' ', nFont);
            continue;
        }
        if (c == ' ' || c == dict::kHardBlank) {
            b.Put(' ', nFont);
            b.EndWord(nFont, emit);
            continue;
        }
        if (dict::IsMarkup(c) && !dict::IsFontCode(c) && c != dict::kEntryMark)
            continue;
        b.Put(c, nFont);
    }
    // The last word has no blank to end it. The emit after it is unconditional, so an empty line
    // still gives one display line.
    b.EndWord(nFont, emit);
    emit(b.Line(), b.LineFont());
}

void WrapWordListLine(const CString& line, int nLeft, int nRight, const DictionaryMeasure& measure,
                      std::vector<CString>& out) {
    Builder b(nLeft, nRight, measure, false);
    int font = 1;
    b.StartLine(font);
    std::vector<DictionaryDisplayLine> rows;
    auto emit = [&](const std::string& text, int) { out.push_back(CString(text)); };
    for (int i = 0; i < line.GetLength(); ++i) {
        const unsigned char c = static_cast<unsigned char>(line[i]);
        if (c == '\r' || c == '\n')
            break;
        if (c == ' ' || c == dict::kHardBlank || c == dict::kTab) {
            b.Put(' ', font);
            b.EndWord(font, emit);
            continue;
        }
        // Font codes are dropped here, so font stays 1 and the whole row is measured in it.
        if (dict::IsMarkup(c) && c != dict::kEntryMark)
            continue;
        b.Put(c, font);
    }
    b.EndWord(font, emit);
    emit(b.Line(), font);
}

std::vector<DictionaryDrawnWord> SplitDisplayLine(const CString& line, int nStartFont, int nLeft,
                                                  const DictionaryMeasure& measure) {
    std::vector<DictionaryDrawnWord> words;
    int font = nStartFont;
    int x = nLeft;
    DictionaryDrawnWord w;
    // Measures the gathered text, places it at x and moves x past it; empty text adds no word. A
    // font change inside a word yields two entries that touch.
    auto flush = [&](int end) {
        if (!w.text.empty()) {
            w.end = end;
            w.font = w.font;
            w.x = x;
            w.width = measure(w.text, w.font);
            x += w.width;
            words.push_back(w);
        }
        w = DictionaryDrawnWord();
    };
    w.font = font;
    for (int i = 0; i < line.GetLength(); ++i) {
        const unsigned char c = static_cast<unsigned char>(line[i]);
        if (c == '\r' || c == '\n')
            break;
        if (dict::IsMarkup(c)) {
            if (dict::IsFontCode(c)) {
                flush(i);
                font = dict::FontOfCode(c);
                w.font = font;
                w.first = i + 1;
            }
            continue;
        }
        // first and end count bytes of the line with its markup, so they are not indexes into
        // text.
        if (w.text.empty()) {
            w.first = i;
            w.font = font;
        }
        w.text.push_back(c == dict::kHardBlank ? ' ' : static_cast<char>(c));
        if (c == ' ' || c == dict::kHardBlank)
            flush(i + 1);
    }
    flush(line.GetLength());
    return words;
}

std::string PlainDictionaryText(const CString& line) {
    std::string out;
    for (int i = 0; i < line.GetLength(); ++i) {
        const unsigned char c = static_cast<unsigned char>(line[i]);
        if (c == '\r' || c == '\n')
            break;
        if (dict::IsMarkup(c))
            continue;
        out.push_back(c == dict::kHardBlank ? ' ' : static_cast<char>(c));
    }
    return out;
}
