// CArticleTextPane: the highlighter. A drag over words marks them, a drag
// that starts on a mark erases what it covers; the selection can be marked
// at once. Marks live in the pane's highlight store, which is saved after
// every change so that nothing the reader marked is lost to a crash.
#include <algorithm>
#include <memory>

#include "articles/notes/HiliteRecordSet.h"
#include "articles/textpane/ArticleTextPane.h"
#include "core/data/Reference.h"
#include "core/mainwin/FeatureHost.h"
#include "ui/toolkit/Toolkit.h"

namespace {
bool IsWhite(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
} // namespace

// The key under which this file asks the store for marks; 0 when no document is open or it has no
// reference.
DWORD CArticleTextPane::ArticleRin() const {
    CArticleDocument* doc = Document();
    return doc && doc->GetReference() ? static_cast<DWORD>(doc->GetReference()->GetRin()) : 0;
}

// NULL before the store exists, and callers also allow for the store giving no list. The list is
// the store's own, so removing from it changes the store.
CHiliteList* CArticleTextPane::ArticleHilites() {
    return m_pHilites ? m_pHilites->GetHilites(ArticleRin()) : nullptr;
}

void CArticleTextPane::SaveHilites() {
    if (m_pHilites)
        m_pHilites->Save();
}

// Has to run for an article before anything is marked in it: the date taken here is the one
// AddHighlight and EraseHighlight stamp on new marks, and the one old marks are compared with.
void CArticleTextPane::CheckHighlightDates() {
    CArticleDocument* doc = Document();
    m_nArticleDate = doc ? doc->GetDate() : 0;
    CHiliteList* list = doc && doc->GetReference() ? ArticleHilites() : nullptr;
    if (!list)
        return;
    // A single mark with another date is enough to drop all of the article's marks.
    for (unsigned i = 0; i < list->GetCount(); ++i)
        if (list->GetAt(i)->m_dwDate != static_cast<DWORD>(m_nArticleDate)) {
            // The article was updated since: its marks no longer fit the text.
            ClearArticleHighlights();
            // The list belonged to the record just removed, so the loop must not go on with it.
            return;
        }
    m_bHighlightDone = list->GetCount() > 0;
}

void CArticleTextPane::ToggleHighlighter() {
    m_bHighlighterOn = !m_bHighlighterOn;
    m_bHighlightInsideMark = 0;
    if (IFeatureFrame* frame = OVGetFrame())
        if (auto* toolkit = dynamic_cast<CToolkit*>(frame->GetToolkitWnd()))
            toolkit->SetHighlighterState(m_bHighlighterOn);
    // Only switching on turns a selection into a mark. The clearing methods can therefore switch
    // off through here without storing anything.
    if (m_bHighlighterOn && m_bSelectionExists)
        SelectionToHighlight();
}

// Begins a drag with the whole word under the point. The span is only pending: nothing reaches the
// store until AddHighlight or EraseHighlight.
void CArticleTextPane::StartHighlight(int x, int y) {
    if (m_nLineCount == 0)
        return;
    // A point below the last line counts as being on the last line.
    const int line = std::min(LineAt(y), m_nLineCount - 1);
    if (line < 0)
        return;
    const TextLineRecord& r = GetLine(line);
    // Without characters to mark, the span is emptied; its section of -1 makes AddHighlight and
    // EraseHighlight return at once.
    if (r.IsPicture() || r.length == 0) {
        m_mark.anchorSection = m_mark.endSection = -1;
        m_mark.anchorOffset = m_mark.endOffset = -1;
        return;
    }
    CArticleDocument* doc = Document();
    std::unique_ptr<CArticleSection> section(doc ? doc->GetSection(r.section) : nullptr);
    if (!section)
        return;
    const long offset = CharacterAt(line, x);
    // A press inside the span already being drawn leaves that span as it is.
    if (IsInHighlightDrag(r.section, offset, 0))
        return;
    long start = 0, length = 0;
    // The reach of 2 also catches a press just before a mark: with a mark starting at 10, offset 8
    // still counts as on it, offset 7 does not. This choice makes the drag an erasing one.
    if (FindStoredHilite(r.section, offset, 2, &start, &length, FALSE))
        m_bHighlightInsideMark = 1;
    const char* text = section->GetText();
    // Widens the offset to the word, both ends inclusive: in "the cat sat" offset 5 gives s = 4
    // and e = 6. The start is bounded only by the section, the end by the line.
    long s = offset;
    while (s > 0 && !IsWhite(text[s - 1]))
        --s;
    long e = offset;
    const long lineEnd = static_cast<long>(r.offset + r.length);
    while (e + 1 < lineEnd && !IsWhite(text[e + 1]))
        ++e;
    m_mark.anchorSection = m_mark.endSection = r.section;
    m_mark.anchorOffset = m_mark.endOffset = s;
    m_mark.anchorWordStart = m_mark.endWordStart = s;
    m_mark.anchorWordEnd = m_mark.endWordEnd = e;
    m_mark.lastLine = line;
    m_bMarking = 1;
    m_bHighlightDone = 1;
    SetCapture();
    ::SetCursor(PaneCursor(kHighlighterCursorId));
    Invalidate(FALSE);
}

// Moves the free end of the span to the word under the point; the anchor word stays. DragLine may
// scroll and change x and y, so they are used only after it.
void CArticleTextPane::ExtendHighlight(int x, int y) {
    const int line = DragLine(x, y);
    if (line < 0)
        return;
    const TextLineRecord& r = GetLine(line);
    // Over a picture or an empty line the end stays at the last word reached.
    if (!r.IsText() || r.length == 0)
        return;
    CArticleDocument* doc = Document();
    std::unique_ptr<CArticleSection> section(doc ? doc->GetSection(r.section) : nullptr);
    if (!section)
        return;
    m_mark.endSection = r.section;
    m_mark.endOffset = CharacterAt(line, x);
    const long lineEnd = static_cast<long>(r.offset + r.length);
    WordBounds(section->GetText(), m_mark.endOffset, ParagraphStart(line), lineEnd,
               &m_mark.endWordStart, &m_mark.endWordEnd);
    if (m_bHighlightInsideMark) {
        // Erasing takes the space after the word too, so no lone blank stays marked.
        const char* text = section->GetText();
        while (m_mark.endWordEnd + 1 < lineEnd && IsWhite(text[m_mark.endWordEnd + 1]))
            ++m_mark.endWordEnd;
    }
    RepaintDragBand(line, m_mark.lastLine);
}

// A drag may run upwards, so the end can lie in an earlier section than the anchor. Both are -1
// when there is no span.
int CArticleTextPane::GetHighlightFirstSection() const {
    return std::min(m_mark.anchorSection, m_mark.endSection);
}

int CArticleTextPane::GetHighlightLastSection() const {
    return std::max(m_mark.anchorSection, m_mark.endSection);
}

long CArticleTextPane::SectionTextLength(int nSection) const {
    CArticleDocument* doc = Document();
    std::unique_ptr<CArticleSection> section(doc ? doc->GetSection(nSection) : nullptr);
    return section ? section->GetTextLength() : 0;
}

// Call this only after the span has been read and the store changed: it wipes the span and
// repaints at once.
void CArticleTextPane::EndHighlightDrag() {
    ResetSpan(m_mark);
    m_bMarking = 0;
    m_bHighlightInsideMark = 0;
    Invalidate(FALSE);
    UpdateWindow();
}

// Stores the pending span as one mark per section. It doesn't look at m_bHighlightInsideMark, so
// the caller must send erasing drags to EraseHighlight instead.
void CArticleTextPane::AddHighlight() {
    if (!m_bHighlighterOn || m_mark.anchorSection < 0 || m_mark.endSection < 0)
        return;
    m_bHighlightDone = 1;
    const DWORD rin = ArticleRin();
    const int first = GetHighlightFirstSection(), last = GetHighlightLastSection();
    if (m_pHilites)
        m_pHilites->GetHilites(rin);
    for (int s = first; s <= last; ++s) {
        // Lengths are end minus start with both ends covered, so a word from 4 to 6 is stored with
        // length 2. A section between the first and the last is taken from 0 by its text length.
        const long start = s == first ? GetHighlightStartOffset() : 0;
        const long length = s == last ? GetHighlightEndOffset() - start : SectionTextLength(s);
        // Marks the new one swallows whole go first; one that only overlaps it stays.
        RemoveHilitesWithin(s, start, length);
        if (m_pHilites)
            m_pHilites->AddHilite(rin, static_cast<WORD>(s), static_cast<WORD>(start),
                                  static_cast<WORD>(length), static_cast<DWORD>(m_nArticleDate));
    }
    SaveHilites();
    EndHighlightDrag();
}

// Takes the dragged range out of the stored marks and stores again what sticks out on either side.
// Example within one section: a mark at 10 with length 20 covers 10 to 30; erasing 15 to 20 leaves
// 10 to 14 and 21 to 30.
void CArticleTextPane::EraseHighlight() {
    if (!m_bHighlighterOn || !m_bHighlightInsideMark || m_mark.anchorSection < 0 ||
        m_mark.endSection < 0)
        return;
    const DWORD rin = ArticleRin();
    const DWORD date = static_cast<DWORD>(m_nArticleDate);
    const int first = GetHighlightFirstSection(), last = GetHighlightLastSection();
    const long dragStart = GetHighlightStartOffset(), dragEnd = GetHighlightEndOffset();
    auto add = [&](int s, long start, long length) {
        if (m_pHilites)
            m_pHilites->AddHilite(rin, static_cast<WORD>(s), static_cast<WORD>(start),
                                  static_cast<WORD>(length), date);
    };
    for (int s = first; s <= last; ++s) {
        const long start = s == first ? dragStart : 0;
        long length = SectionTextLength(s);
        long fs = 0, fl = 0;
        // Both the first erased character and the one before it must be marked, otherwise there is
        // no head to keep. The second call leaves the mark's bounds in fs and fl; in the example
        // the head is stored as start 10, length 4.
        if (s == first && start > 0 && FindStoredHilite(s, start, 0, &fs, &fl, FALSE) &&
            FindStoredHilite(s, start - 1, 0, &fs, &fl, FALSE)) {
            // The mark began before the erased part: its head stays.
            if (last > first)
                FindStoredHilite(s, start, 1, &fs, &fl, TRUE);
            add(s, fs, start - fs - 1);
        }
        if (s == last) {
            length = dragEnd - start;
            // In a drag within one section the old mark is still stored at this point, because its
            // bounds are needed for the tail: here 21 with length 20 - (20 - 10 + 1) = 9.
            if (FindStoredHilite(s, dragEnd - 1, 1, &fs, &fl, FALSE)) {
                long rs = 0, rl = 0;
                FindStoredHilite(s, dragEnd - 1, 1, &rs, &rl, TRUE);
                if (fs + fl > dragEnd)
                    add(s, dragEnd + 1, fl - (dragEnd - fs + 1));
            }
        } else if (s != first) {
            // In a section wholly inside the drag, whatever touches the text goes.
            FindStoredHilite(s, start, length, &fs, &fl, TRUE);
        }
        // Sweeps up smaller marks inside the range. The head starts before it and the tail ends
        // after it, so both survive.
        RemoveHilitesWithin(s, start, length);
    }
    SaveHilites();
    CHiliteList* list = ArticleHilites();
    EndHighlightDrag();
    // The last mark may be gone, so the flag follows the count instead of the 1 set when the drag
    // began.
    m_bHighlightDone = list && list->GetCount() > 0;
}

// Finds marks sharing a character with nOffset to nOffset + nLength inclusive, so length 0 tests
// one character: a mark at 10 with length 4 is found from 14, not from 15. Reports the leftmost
// one, or -1 and 0 when none touches; bRemove removes every touching mark, not just the reported
// one, and leaves saving to the caller.
BOOL CArticleTextPane::FindStoredHilite(int nSection, long nOffset, long nLength, long* pStart,
                                        long* pLength, BOOL bRemove) {
    *pStart = -1;
    *pLength = 0;
    CHiliteList* list = ArticleHilites();
    if (!list || list->GetCount() == 0)
        return FALSE;
    m_bHighlightDone = 1;
    std::vector<CStoredHilite> touching;
    for (unsigned i = 0; i < list->GetCount(); ++i) {
        const CStoredHilite& m = *list->GetAt(i);
        const long start = static_cast<long>(m.m_dwStart);
        if (m.m_dwSection != static_cast<DWORD>(nSection) || nOffset + nLength < start ||
            nOffset > start + static_cast<long>(m.m_dwLength))
            continue;
        if (touching.empty() || start <= *pStart) {
            *pStart = start;
            *pLength = static_cast<long>(m.m_dwLength);
        }
        // Copied, because removing marks changes the list these come from.
        touching.push_back(m);
    }
    if (bRemove && !touching.empty()) {
        for (const CStoredHilite& m : touching)
            m_pHilites->RemoveHilite(ArticleRin(), &m);
        Invalidate(FALSE);
    }
    return !touching.empty();
}

// Removes only marks lying completely inside the range: for 10 with length 4, a mark from 11 to 14
// goes and one from 8 to 12 stays. The caller saves.
void CArticleTextPane::RemoveHilitesWithin(int nSection, long nStart, long nLength) {
    CHiliteList* list = ArticleHilites();
    if (!list)
        return;
    const DWORD start = static_cast<WORD>(nStart), length = static_cast<WORD>(nLength);
    // After a removal the next mark moves into slot i, so the index advances only when a mark is
    // kept.
    for (unsigned i = 0; i < list->GetCount();) {
        const CStoredHilite& m = *list->GetAt(i);
        if (m.m_dwSection == static_cast<DWORD>(nSection) && m.m_dwStart >= start &&
            m.m_dwStart + m.m_dwLength <= start + length)
            list->RemoveAt(i);
        else
            ++i;
    }
    Invalidate(FALSE);
}

// Needs the highlighter on, since AddHighlight stores nothing otherwise. The span is copied before
// the selection is reset.
void CArticleTextPane::SelectionToHighlight() {
    if (!m_bSelectionExists && !m_bSelectAll)
        return;
    m_mark = m_sel;
    m_mark.selecting = FALSE;
    ResetSpan(m_sel);
    m_bSelectionExists = 0;
    m_bSelectAll = 0;
    AddHighlight();
    Invalidate(FALSE);
}

void CArticleTextPane::ClearArticleHighlights() {
    if (m_bHighlighterOn)
        ToggleHighlighter();
    if (m_pHilites) {
        m_pHilites->RemoveRecord(ArticleRin());
        m_pHilites->GetHilites(ArticleRin());
        SaveHilites();
    }
    m_bHighlightDone = 0;
    Invalidate(FALSE);
    UpdateWindow();
}

// Unlike ClearArticleHighlights this empties the store for all articles, not just the open one.
void CArticleTextPane::ClearAllHighlights() {
    if (m_bHighlighterOn)
        ToggleHighlighter();
    m_bHighlightDone = 0;
    if (m_pHilites) {
        m_pHilites->RemoveAllRecords();
        m_pHilites->GetHilites(ArticleRin());
        SaveHilites();
    }
    Invalidate(FALSE);
    UpdateWindow();
}
