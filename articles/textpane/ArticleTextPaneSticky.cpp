// CArticleTextPane: the sticky-note icons that stand in the blank lines
// between paragraphs. A click opens the note, a drag moves it to the gap
// nearest to where it is dropped, and the new-note command asks the pane's
// note frame for a note in the first gap on screen.
#include <algorithm>
#include <memory>

#include "articles/notes/StickyNoteFrame.h"
#include "articles/notes/StickyRecordSet.h"
#include "articles/textpane/ArticleTextPane.h"
#include "core/data/Reference.h"
#include "core/mainwin/Messages.h"
#include "ui/controls/DibButton.h"

namespace {
// A blank line of a gap: no characters and not an item line.
bool IsGapLine(const TextLineRecord& r) {
    return r.length == 0 && r.kind < kSoundItemLine;
}
} // namespace

// A frame that fails to create is dropped, so the other methods test m_pStickyFrame for null
// before using it.
void CArticleTextPane::CreateStickyFrame() {
    m_pStickyFrame = std::make_unique<CStickyNoteFrame>();
    if (!m_pStickyFrame->Create(this))
        m_pStickyFrame.reset();
}

void CArticleTextPane::ShowArticleNotes() {
    CArticleDocument* doc = Document();
    if (m_pStickyFrame && doc && doc->GetReference())
        m_pStickyFrame->ShowTopicNotes(doc->GetTitle(), doc->GetReference()->GetRin());
}

// Takes over the array in lParam, which holds four words for each of the wParam notes; a null
// array just clears the icons. Positions and buttons are parallel lists, and their shared index is
// also the note number used with the note frame.
LRESULT CArticleTextPane::OnStickyNoteInfo(WPARAM wParam, LPARAM lParam) {
    std::unique_ptr<WORD[]> positions(reinterpret_cast<WORD*>(lParam));
    DeleteStickyIcons();
    const int n = positions ? static_cast<int>(wParam) : 0;
    for (int i = 0; i < n; ++i) {
        auto p = std::make_unique<CStickyPosition>();
        // Note 2, for example, takes words 8 to 11.
        p->SetWords(positions.get() + i * 4);
        m_stickyPositions.push_back(std::move(p));
    }
    for (int i = 0; i < n; ++i) {
        // A disabled child lets mouse input through to the pane, which does its own hit test and
        // dragging. The button starts hidden until PlaceStickyIcons finds its gap, and it is
        // stored even when creation fails, so that the indexes stay in step.
        auto b = std::make_unique<CDibButton>();
        if (b->Create("", WS_CHILD | WS_DISABLED | BS_OWNERDRAW, CRect(0, 0, 27, 17), this, 0) &&
            b->LoadImages(kStickyIconBitmap, kStickyIconBitmap, 0, 0))
            b->SizeToContent();
        m_stickyButtons.push_back(std::move(b));
    }
    TakeFocus();
    Invalidate(FALSE);
    UpdateWindow();
    return 0;
}

// lParam carries the RIN of the article whose notes changed; changes to other articles are
// ignored.
LRESULT CArticleTextPane::OnStickyNotesChanged(WPARAM, LPARAM lParam) {
    if (static_cast<DWORD>(lParam) == ArticleRin())
        ShowArticleNotes();
    return 0;
}

void CArticleTextPane::DeleteStickyIcons() {
    m_stickyButtons.clear(); // each button destroys its window
    m_stickyPositions.clear();
}

int CArticleTextPane::StickyGapLine(int nIcon, int nFrom, int nTo) const {
    const CStickyPosition& p = *m_stickyPositions[static_cast<size_t>(nIcon)];
    for (int l = std::max(nFrom, 0); l < nTo && l < m_nLineCount; ++l) {
        const TextLineRecord& r = GetLine(l);
        if (r.section != static_cast<short>(p.GetWord(0)) ||
            r.paragraph != static_cast<short>(p.GetWord(1)) || !IsGapLine(r))
            continue;
        while (l < m_nLineCount - 2 && GetLine(l + 1).section == r.section &&
               GetLine(l + 1).paragraph == r.paragraph && IsGapLine(GetLine(l + 1)))
            ++l;
        return l;
    }
    return -1;
}

// Brings the buttons in line with the current layout and scroll position. The dragged icon is
// skipped because it follows the pointer until it is dropped.
void CArticleTextPane::PlaceStickyIcons() {
    for (size_t i = 0; i < m_stickyPositions.size(); ++i) {
        CDibButton* b = i < m_stickyButtons.size() ? m_stickyButtons[i].get() : nullptr;
        if (!b || !b->m_hWnd || static_cast<int>(i) == m_nDraggedIcon)
            continue;
        const int line = StickyGapLine(static_cast<int>(i), 0, m_nLineCount);
        if (line < 0) {
            b->ShowWindow(SW_HIDE); // its gap is gone from the layout
            continue;
        }
        // Word 2 is the icon's place in the row within its gap, counted from 0 at the left edge.
        const int x = m_stickyPositions[i]->GetWord(2) * kStickyIconWidth;
        const int y = (line - m_nTopLine) * m_nLineHeight;
        CRect now;
        b->GetWindowRect(&now);
        ScreenToClient(&now);
        // An icon already visible in the right place is left alone, which spares a needless
        // repaint.
        if (now.TopLeft() != CPoint(x, y) || !b->IsWindowVisible()) {
            b->SetWindowPos(nullptr, x, y, kStickyIconWidth, kStickyIconHeight,
                            SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
            b->Invalidate(FALSE);
        }
    }
}

// Works from the stored positions, not from the windows, since the disabled buttons take no
// clicks. Returns the lowest index whose icon holds the point, or -1; points on an icon's left or
// top edge do not count.
int CArticleTextPane::HitTestStickyIcon(int x, int y) {
    CRect client;
    GetClientRect(&client);
    const int last = m_nTopLine + client.Height() / m_nLineHeight;
    for (size_t i = 0; i < m_stickyPositions.size(); ++i) {
        const int line = StickyGapLine(static_cast<int>(i), m_nTopLine, last + 1);
        // StickyGapLine may run past the range it was given, so a gap that ends below the last
        // line on screen is turned away here.
        if (line < 0 || line > last)
            continue;
        const int left = m_stickyPositions[i]->GetWord(2) * kStickyIconWidth;
        const int top = (line - m_nTopLine) * m_nLineHeight;
        if (left < x && x < left + kStickyIconWidth && top < y && y < top + kStickyIconHeight) {
            // Raises the icon that was hit above its neighbours without moving or activating it.
            if (i < m_stickyButtons.size() && m_stickyButtons[i]->m_hWnd)
                m_stickyButtons[i]->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0,
                                                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
            return static_cast<int>(i);
        }
    }
    return -1;
}

void CArticleTextPane::DragStickyIcon(int x, int y) {
    DragLine(x, y);
    if (m_nDraggedIcon < 0 || m_nDraggedIcon >= static_cast<int>(m_stickyButtons.size()))
        return;
    CDibButton* b = m_stickyButtons[static_cast<size_t>(m_nDraggedIcon)].get();
    if (b && b->m_hWnd) {
        // The offsets are about half of the 27 by 17 size the button was created with, so the icon
        // is centred on the pointer. It stops at the pane's left and top edges.
        b->SetWindowPos(&CWnd::wndTop, std::max(x - 13, 0), std::max(y - 8, 0), kStickyIconWidth,
                        kStickyIconHeight, SWP_NOACTIVATE | SWP_SHOWWINDOW);
        b->Invalidate(FALSE);
        b->UpdateWindow();
    }
}

int CArticleTextPane::FindNearestGapLine(int, int y) const {
    const int line = std::min(LineAt(y), m_nLineCount - 1);
    const int end = m_nLineCount - 2;
    int d = line;
    while (d < end && !IsGapLine(GetLine(d)))
        ++d;
    while (d < end && IsGapLine(GetLine(d + 1)))
        ++d;
    int u = line;
    while (u > 0 && !IsGapLine(GetLine(u)))
        --u;
    if (u < 1)
        u = d;
    if (d > end || !IsGapLine(GetLine(d)))
        d = u;
    return line - u > d - line ? d : u;
}

// Closes up the row of icons in one gap: places 0, 2 and 5 become 0, 1 and 2. The returned count
// is therefore the next free place, which AddStickyNoteHere uses for a new note. The note frame is
// told of each new place.
int CArticleTextPane::RenumberStickyIcons(int nSection, int nParagraph) {
    int k = 0;
    for (size_t i = 0; i < m_stickyPositions.size(); ++i) {
        CStickyPosition& p = *m_stickyPositions[i];
        if (p.GetWord(0) != static_cast<WORD>(nSection) ||
            p.GetWord(1) != static_cast<WORD>(nParagraph))
            continue;
        p.SetWord(2, static_cast<WORD>(k++));
        if (m_pStickyFrame) {
            std::unique_ptr<WORD[]> words(p.GetWords());
            m_pStickyFrame->SetNotePosition(static_cast<int>(i), words.get());
        }
    }
    return k;
}

void CArticleTextPane::DropStickyIcon(int x, int y) {
    if (CWnd::GetCapture() == this)
        ReleaseCapture();
    const int i = m_nDraggedIcon;
    // Cleared before the exits below, so that PlaceStickyIcons handles this icon again however the
    // drop ends.
    m_nDraggedIcon = -1;
    if (i < 0 || i >= static_cast<int>(m_stickyPositions.size()) || m_nLineCount == 0)
        return;
    CStickyPosition& p = *m_stickyPositions[static_cast<size_t>(i)];
    const int line = std::min(LineAt(std::max(y, 0)), m_nLineCount - 1);
    const TextLineRecord& r = GetLine(line);
    if (r.section == static_cast<short>(p.GetWord(0)) &&
        r.paragraph == static_cast<short>(p.GetWord(1)) && r.length == 0) {
        // Let go in its own gap (or only clicked): the note opens.
        Invalidate(FALSE);
        UpdateWindow();
        if (m_pStickyFrame)
            m_pStickyFrame->PostMessage(WM_STICKY_SHOWNOTE, static_cast<WPARAM>(i), 0);
        return;
    }
    const TextLineRecord& gap = GetLine(FindNearestGapLine(x, y));
    // The gap words must be set before renumbering, which picks icons by them and gives this one
    // its place in the new row.
    p.SetWord(0, static_cast<WORD>(gap.section));
    p.SetWord(1, static_cast<WORD>(gap.paragraph));
    // Keeps the low 16 bits of the offset: 70000 is stored as 4464.
    p.SetWord(3, static_cast<WORD>(gap.offset & 0xFFFF));
    RenumberStickyIcons(gap.section, gap.paragraph);
    if (m_pStickyFrame) {
        std::unique_ptr<WORD[]> words(p.GetWords());
        m_pStickyFrame->SetNotePosition(i, words.get());
    }
    ShowArticleNotes();
}

void CArticleTextPane::AddStickyNoteHere() {
    if (m_bHighlighterOn)
        ToggleHighlighter();
    if (m_nLineCount == 0 || !m_pStickyFrame)
        return;
    int l = m_nTopLine;
    // Starts at the top line on screen and then moves to the end of the blank run, the same line
    // StickyGapLine would give for the new icon.
    while (l < m_nLineCount - 1 && GetLine(l).length != 0)
        ++l;
    while (l < m_nLineCount - 2 && IsGapLine(GetLine(l + 1)))
        ++l;
    const TextLineRecord& gap = GetLine(l);
    const int n = RenumberStickyIcons(gap.section, gap.paragraph);
    // A full gap takes no further note, and the command ends without a message.
    if (n >= kMaxIconsPerGap)
        return;
    CStickyPosition p(static_cast<WORD>(gap.section), static_cast<WORD>(gap.paragraph),
                      static_cast<WORD>(n), static_cast<WORD>(gap.offset & 0xFFFF));
    std::unique_ptr<WORD[]> words(p.GetWords());
    // SendMessage returns after the frame has handled the message, so the local array outlives its
    // use. The -1 stands where an icon index would go.
    m_pStickyFrame->SendMessage(WM_STICKY_DISPLAYNOTE, static_cast<WPARAM>(-1),
                                reinterpret_cast<LPARAM>(words.get()));
}
