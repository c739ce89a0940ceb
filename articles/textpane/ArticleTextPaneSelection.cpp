// CArticleTextPane: word-wise selection with the mouse, the range tests the
// drawing layers share, and the selection as plain text taken from the record.
#include <algorithm>
#include <string>

#include "articles/textpane/ArticleTextPane.h"

namespace {
// White space as the selection knows it; bytes of 128 and above are letters.
bool IsWhite(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
} // namespace

int CArticleTextPane::LineAt(int y) const {
    return m_nTopLine + y / m_nLineHeight;
}

// Finds the character under x by way of DrawTextLine, which returns the offset in the section's
// text, so hit testing follows the same layout as drawing. nLine must be an existing line. An x
// left of the pane counts as 0.
long CArticleTextPane::CharacterAt(int nLine, int x) {
    CArticleDocument* doc = Document();
    if (!doc)
        return 0;
    std::unique_ptr<CArticleSection> section(doc->GetSection(GetLine(nLine).section));
    CClientDC dc(this);
    CFont* old = dc.SelectObject(m_pFonts[0]);
    const long offset = DrawTextLine(&dc, nLine, std::max(x, 0), section.get());
    dc.SelectObject(old);
    return offset;
}

// Goes up to the line with lineInParagraph 0 and returns its offset, the furthest back that
// WordBounds may go.
long CArticleTextPane::ParagraphStart(int nLine) const {
    while (nLine > 0 && GetLine(nLine).lineInParagraph > 0)
        --nLine;
    return static_cast<long>(GetLine(nLine).offset);
}

// Gives the first and last character of the word, both included: in "the old man" offset 5 gives 4
// and 6. nFrom is the paragraph's start, so the word may begin on an earlier line, while nLineEnd,
// one past the line's last character, keeps its end on this line.
void CArticleTextPane::WordBounds(const char* pText, long nOffset, long nFrom, long nLineEnd,
                                  long* pStart, long* pEnd) const {
    // Paragraph texts follow each other without a space between: a word
    // never reaches back into the paragraph before.
    long s = nOffset;
    while (s > nFrom && !IsWhite(pText[s - 1]))
        --s;
    long e = nOffset;
    while (e + 1 < nLineEnd && !IsWhite(pText[e + 1]))
        ++e;
    *pStart = s;
    *pEnd = e;
}

// Selects the word under the press and makes it the anchor of a drag. Anchor and end start out
// equal; ExtendSelection then moves only the end, so the first word stays selected whichever way
// the drag goes.
void CArticleTextPane::StartWordSelection(int x, int y) {
    int line = LineAt(y);
    if (!m_bMoved && line >= m_nLineCount) {
        ClearSelection();
        return;
    }
    // With no lines laid out this gives -1, which the next test catches.
    line = std::min(line, m_nLineCount - 1);
    if (line < 0)
        return;
    const TextLineRecord& r = GetLine(line);
    if (r.IsPicture() || r.length == 0) {
        ClearSelection();
        return;
    }
    CArticleDocument* doc = Document();
    std::unique_ptr<CArticleSection> section(doc ? doc->GetSection(r.section) : nullptr);
    if (!section)
        return;
    const long offset = CharacterAt(line, x);
    if (IsInSelection(r.section, offset, 0))
        return; // the press begins a drag of the selected words
    m_sel.anchorSection = m_sel.endSection = r.section;
    m_sel.anchorOffset = m_sel.endOffset = offset;
    long start = 0, end = 0;
    WordBounds(section->GetText(), offset, ParagraphStart(line),
               static_cast<long>(r.offset + r.length), &start, &end);
    m_sel.anchorWordStart = m_sel.endWordStart = start;
    m_sel.anchorWordEnd = m_sel.endWordEnd = end;
    // RepaintDragBand measures its first band from this line.
    m_sel.lastLine = line;
    m_sel.selecting = TRUE;
    m_bSelectionExists = 1;
    // Capture keeps the mouse messages coming when the pointer leaves the pane, and DragLine needs
    // those to scroll.
    SetCapture();
    Invalidate(FALSE);
    UpdateWindow();
}

// Returns the line under the drag, or -1 when there are no lines. Outside the pane it first
// scrolls one line and then moves x and y, which the caller sees changed, to the nearest corner
// inside; the scroll must come first because LineAt counts from the new top line.
int CArticleTextPane::DragLine(int& x, int& y) {
    CRect client;
    GetClientRect(&client);
    if (y < 0) {
        OnVScroll(SB_LINEUP, 0, nullptr);
        x = y = 0;
    } else if (y > client.Height()) {
        OnVScroll(SB_LINEDOWN, 0, nullptr);
        x = client.Width() - 1;
        y = client.Height() - 1;
    }
    return std::min(LineAt(y), m_nLineCount - 1);
}

void CArticleTextPane::RepaintDragBand(int nLine, int& nLastLine) {
    CRect client;
    GetClientRect(&client);
    const int low = std::min(nLine, nLastLine), high = std::max(nLine, nLastLine);
    InvalidateRect(CRect(0, (low - m_nTopLine) * m_nLineHeight, client.Width(),
                         (high - m_nTopLine + 1) * m_nLineHeight),
                   FALSE);
    UpdateWindow();
    // Empty lines are stepped back over, so the next band starts at a line with text and covers
    // the empty ones again.
    int last = nLine;
    while (last > 0 && GetLine(last).length == 0)
        --last;
    nLastLine = last;
}

void CArticleTextPane::ExtendSelection(int x, int y) {
    const int line = DragLine(x, y);
    if (line < 0)
        return;
    const TextLineRecord& r = GetLine(line);
    m_sel.endSection = r.section;
    if (!r.IsText())
        return;
    CArticleDocument* doc = Document();
    std::unique_ptr<CArticleSection> section(doc ? doc->GetSection(r.section) : nullptr);
    if (!section)
        return;
    m_sel.endOffset = CharacterAt(line, x);
    WordBounds(section->GetText(), m_sel.endOffset, ParagraphStart(line),
               static_cast<long>(r.offset + r.length), &m_sel.endWordStart, &m_sel.endWordEnd);
    RepaintDragBand(line, m_sel.lastLine);
}

// The selection may reach over any of the visible lines, so the whole view is repainted, and at
// once.
void CArticleTextPane::ClearSelection() {
    ResetSpan(m_sel);
    m_bSelectionExists = 0;
    m_bSelectAll = 0;
    Invalidate(FALSE);
    UpdateWindow();
}

// A drag may run backwards, so the anchor can lie in the later section.
int CArticleTextPane::GetSelectionFirstSection() const {
    return std::min(m_sel.anchorSection, m_sel.endSection);
}

int CArticleTextPane::GetSelectionLastSection() const {
    return std::max(m_sel.anchorSection, m_sel.endSection);
}

// The start of the first selected word, an offset in the section GetSelectionFirstSection gives.
// If the anchor word is 40 to 45 and the drag ends on the word 10 to 14 of the same section, this
// is 10 and GetSelectionEndOffset is 45.
long CArticleTextPane::GetSelectionStartOffset() const {
    if (m_sel.anchorSection < m_sel.endSection)
        return m_sel.anchorWordStart;
    if (m_sel.anchorSection == m_sel.endSection)
        return std::min(m_sel.anchorWordStart, m_sel.endWordStart);
    return m_sel.endWordStart;
}

// The last selected character itself, not one past it; GetSelectedText adds 1 for that reason.
long CArticleTextPane::GetSelectionEndOffset() const {
    if (m_sel.anchorSection > m_sel.endSection)
        return m_sel.anchorWordEnd;
    if (m_sel.anchorSection == m_sel.endSection)
        return std::max(m_sel.anchorWordEnd, m_sel.endWordEnd);
    return m_sel.endWordEnd;
}

// Tells whether a stretch of text touches the selection. nOffset + nLength is its last character,
// so a length of 0 tests a single one. Against a selection of 20 to 29, offset 15 with length 4
// ends at 19 and misses, with length 5 it touches. Offsets matter only in the first and last
// sections; those between are selected throughout.
BOOL CArticleTextPane::IsInSelection(int nSection, long nOffset, long nLength) const {
    if (m_sel.anchorSection < 0 || m_sel.endSection < 0)
        return FALSE;
    const int first = GetSelectionFirstSection(), last = GetSelectionLastSection();
    if (nSection < first || nSection > last)
        return FALSE;
    if (nSection == first && nOffset + nLength < GetSelectionStartOffset())
        return FALSE;
    if (nSection == last && nOffset > GetSelectionEndOffset())
        return FALSE;
    return TRUE;
}

// a and b may come in either order, and len counts as in IsInSelection: n 5 with len 3 touches the
// range 8 to 12.
BOOL CArticleTextPane::IsInRange(long a, long b, long n, long len) {
    return std::min(a, b) <= n + len && n <= std::max(a, b);
}

BOOL CArticleTextPane::IsPointInSelection(int x, int y) {
    if (m_sel.anchorSection < 0)
        return FALSE;
    const int line = LineAt(y);
    // The line must be known to exist before GetLine and CharacterAt may use it.
    if (line < 0 || line >= m_nLineCount || GetLine(line).IsPicture())
        return FALSE;
    return IsInSelection(GetLine(line).section, CharacterAt(line, x), 0);
}

// The same test as IsInSelection, made on the span in m_mark.
BOOL CArticleTextPane::IsInHighlightDrag(int nSection, long nOffset, long nLength) const {
    if (m_mark.anchorSection < 0 || m_mark.endSection < 0)
        return FALSE;
    const int first = std::min(m_mark.anchorSection, m_mark.endSection);
    const int last = std::max(m_mark.anchorSection, m_mark.endSection);
    if (nSection < first || nSection > last)
        return FALSE;
    if (nSection == first && nOffset + nLength < GetHighlightStartOffset())
        return FALSE;
    return !(nSection == last && nOffset > GetHighlightEndOffset());
}

// Follows the rule of GetSelectionStartOffset for m_mark; a change to one of these pairs belongs
// in the other too.
long CArticleTextPane::GetHighlightStartOffset() const {
    if (m_mark.anchorSection < m_mark.endSection)
        return m_mark.anchorWordStart;
    if (m_mark.anchorSection == m_mark.endSection)
        return std::min(m_mark.anchorWordStart, m_mark.endWordStart);
    return m_mark.endWordStart;
}

long CArticleTextPane::GetHighlightEndOffset() const {
    if (m_mark.anchorSection > m_mark.endSection)
        return m_mark.anchorWordEnd;
    if (m_mark.anchorSection == m_mark.endSection)
        return std::max(m_mark.anchorWordEnd, m_mark.endWordEnd);
    return m_mark.endWordEnd;
}

// Returns a new CString that the caller must delete, or null when nothing is selected or a section
// can't be had. An nMaxLength of -1 means no limit.
CString* CArticleTextPane::GetSelectedText(int nMaxLength) {
    CArticleDocument* doc = Document();
    if (m_sel.anchorSection < 0 || m_sel.endSection < 0 || !doc)
        return nullptr;
    const int first = GetSelectionFirstSection(), last = GetSelectionLastSection();
    const long startOffset = GetSelectionStartOffset(), endOffset = GetSelectionEndOffset();
    static const char kBlankLine[] = "\r\n\r\n";
    static const std::string kCentring(20, ' ');
    std::string out;
    for (int s = first; s <= last; ++s) {
        std::unique_ptr<CArticleSection> section(doc->GetSection(s));
        if (!section)
            return nullptr;
        const char* text = section->GetText();
        const long start = s == first ? startOffset : 0;
        // One past the last character wanted: a selection ending at 45 gives 46. In the sections
        // before the last it is the length of the text.
        const long end = s == last ? endOffset + 1 : section->GetTextLength();
        // Used in the first section: paragraphs that end before the selection are passed over
        // until one runs beyond start. That one is taken from start on, the later ones from their
        // own beginning.
        bool reached = false;
        for (int n = 0; n < section->GetParagraphCount(); ++n) {
            std::unique_ptr<CParagraph> p(section->GetParagraph(n));
            p->SetYear(doc->GetYear());
            if (p->IsPicture())
                continue;
            const long p0 = static_cast<long>(p->GetTextPosition() - text);
            const long p1 = p0 + static_cast<long>(p->GetTextLength());
            // Never past the checked text, whatever the offsets say.
            const long limit = std::max<long>(p1, section->GetTextLength());
            // Adds a stretch of this paragraph, with a blank line after it if it is taken to its
            // end. Centred paragraphs get 20 spaces in front in place of real centring.
            auto take = [&](long from, long count, bool whole) {
                if (p->IsCentred() && !p->IsThumbnail())
                    out += kCentring;
                from = std::max(0L, std::min(from, limit));
                out.append(text + from, static_cast<size_t>(std::min(count, limit - from)));
                if (whole)
                    out += kBlankLine;
            };
            if (s != first && s != last) {
                take(p0, p1 - p0, true);
            } else if (s != first) {
                // The paragraph in which the selection ends gives its text up to there, without a
                // blank line, and ends the section.
                if (end < p1) {
                    take(p0, std::max(end - p0, 1L), false);
                    break;
                }
                take(p0, p1 - p0, true);
            } else if (!reached) {
                if (p1 <= start)
                    continue;
                reached = true;
                if (end < p1) {
                    take(start, std::max(end - start, 1L), false);
                    break;
                }
                take(start, std::max(p1 - start, 1L), true);
            } else {
                if (end < p1) {
                    take(p0, std::max(end - p0, 1L), false);
                    break;
                }
                take(p0, p1 - p0, true);
            }
        }
        // Checked after each section, so the text may run over the limit before it is cut back;
        // the sections that remain are then not read.
        if (nMaxLength != -1 && out.size() > static_cast<size_t>(nMaxLength)) {
            out.resize(static_cast<size_t>(nMaxLength));
            break;
        }
    }
    return new CString(out);
}
