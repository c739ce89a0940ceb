// CArticleTextPane: scrolling by whole lines, jumping to an item, and Find
// Next over the search hits of the open article.
#include <algorithm>

#include "articles/textpane/ArticleTextPane.h"
#include "core/mainwin/Messages.h"

void CArticleTextPane::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar*) {
    CRect client;
    GetClientRect(&client);
    const int lh = m_nLineHeight;
    const int perPage = client.Height() / lh;
    const int page = perPage * lh;
    int rangeMin = 0, rangeMax = 0;
    GetScrollRange(SB_VERT, &rangeMin, &rangeMax);
    if (!m_bQuietScroll) {
        StopSound();
        TakeFocus();
    }
    if (!(perPage < m_nLineCount || nSBCode == SB_THUMBTRACK)) {
        m_bQuietScroll = 0;
        return;
    }
    int top = m_nTopLine;
    int position = m_nScrollPos;
    // A step of nothing leaves the top line: at either end the view stays put.
    switch (nSBCode) {
    case SB_LINEUP:
        if (const int step = std::min(lh, m_nScrollPos); step > 0) {
            position -= step;
            top -= 1;
        }
        break;
    case SB_LINEDOWN:
        if (const int step = std::min(lh, rangeMax - m_nScrollPos); step > 0) {
            position += step;
            top += 1;
        }
        break;
    case SB_PAGEUP:
        if (const int step = std::min(m_nScrollPos, page); step > 0) {
            position -= step;
            top = std::max(0, top - step / lh);
        }
        break;
    case SB_PAGEDOWN: {
        const int step = m_nScrollPos + page >= rangeMax ? rangeMax - m_nScrollPos : page;
        if (step > 0) {
            position += step;
            top += step / lh;
        }
        break;
    }
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        top = static_cast<int>(nPos / static_cast<UINT>(lh));
        top = std::max(0, std::min(top, m_nLineCount - perPage));
        if (m_nLineCount <= perPage)
            top = 0;
        position = top * lh;
        break;
    default:
        m_bQuietScroll = 0;
        return;
    }
    top = std::max(0, std::min(top, std::max(0, m_nLineCount - 1)));
    m_nNewScrollPos = position;
    const int d = position - m_nScrollPos;
    if (d != 0) {
        m_nScrollPos += d;
        m_rcText.OffsetRect(0, -d);
        // Inside a paint the whole view is being drawn anew at the new place.
        if (!m_bInPaint) {
            ScrollWindow(0, -d);
            // The lines that come into view, and the part line below the
            // last whole one, which shows nothing.
            const int moved = std::abs(d);
            if (moved >= page) {
                Invalidate(FALSE);
            } else if (d > 0) {
                InvalidateRect(CRect(0, page - moved, client.right, client.bottom), FALSE);
            } else {
                InvalidateRect(CRect(0, 0, client.right, moved), FALSE);
                InvalidateRect(CRect(0, page, client.right, client.bottom), FALSE);
            }
            m_nTopLine = top;
            UpdateWindow();
        }
    }
    m_nTopLine = top;
    m_nScrollPos = top * lh;
    SetScrollPos(SB_VERT, m_nScrollPos, TRUE);
    if (!m_bQuietScroll && m_nLineCount > 0) {
        const int probe = std::min(top + perPage / 4, m_nLineCount - 1);
        GetParent()->PostMessage(WM_OV_PANE_SECTION, 0, GetLine(probe).section);
    }
    m_bQuietScroll = 0;
}

void CArticleTextPane::ScrollToItem(int nKind, int nValue) {
    CArticleDocument* doc = Document();
    if (!doc || !doc->IsLoaded())
        return;
    CRect client;
    GetClientRect(&client);
    const int perPage = client.Height() / m_nLineHeight;
    CWaitCursor wait;
    StopSound();
    const int sections = doc->GetSectionCount();
    int target = nValue;
    if (nKind == 1) {
        // Sounds have no thumbnail in the text.
        int skipped = 0;
        for (int i = 0; i <= nValue && i < doc->GetMediaCount(); ++i) {
            const long rin = doc->GetMediaRin(i);
            if (rin >= 6000000 && rin <= 6999999)
                ++skipped;
        }
        target = nValue - skipped;
    }
    auto find = [&]() -> int {
        for (int i = 0; i < m_nLineCount; ++i) {
            const TextLineRecord& r = GetLine(i);
            const bool hit = nKind == 0   ? r.section == nValue
                             : nKind == 1 ? r.IsThumbnail() && r.thumbnailSlot == target
                             : nKind == 3 ? r.kind == kTableItemLine && r.offset == DWORD(nValue)
                             : nKind == 4 ? r.kind == kSoundItemLine && r.offset == DWORD(nValue)
                             : nKind == 5 ? r.kind == kPopupItemLine && r.offset == DWORD(nValue)
                                          : false;
            if (hit)
                return i;
        }
        return -1;
    };
    if (nKind == 0 && m_nFormattedSections < std::min(nValue + 5, sections))
        FormatSections(TRUE, FALSE, std::min(nValue + 5, sections));
    int line = find();
    while (line < 0) {
        if (m_nFormattedSections >= sections) {
            line = 0;
            break;
        }
        m_bQuietScroll = 1;
        FormatSections(TRUE, FALSE, std::min(m_nFormattedSections + 10, sections));
        line = find();
    }
    if (m_nLineCount == 0)
        return;
    const int targetSection = GetLine(line).section;
    if (m_nFormattedSections < std::min(targetSection + 5, sections)) {
        m_bQuietScroll = 1;
        FormatSections(TRUE, FALSE, std::min(targetSection + 5, sections));
    }
    int top = std::max(0, line - perPage / 4);
    if (m_nLineCount - top < perPage)
        top = std::max(0, m_nLineCount - perPage);
    m_bQuietScroll = 1;
    OnVScroll(SB_THUMBTRACK, static_cast<UINT>(top * m_nLineHeight), nullptr);
}

// Find Next reads the line table, and idle time may not have laid out all of
// a long article yet: one section at a time, as idle time does (the view
// stays), lay out as far as the first hit past the view's section and a
// window of lines past the view, so that no hit is passed over and the end
// of the article is its real end.
void CArticleTextPane::LayOutForFindNext(CHitList& hits, int nVisible) {
    const int sections = Document()->GetSectionCount();
    if (m_nFormattedSections >= sections)
        return;
    int hitSection = -1;
    if (m_nLineCount > 0) {
        const int from = GetLine(std::min(m_nTopLine + 1 + nVisible / 4, m_nLineCount - 1)).section;
        for (long i = 0; i < hits.GetSize() && hitSection < 0; ++i)
            if (hits.GetAt(i)->GetSection() > from)
                hitSection = hits.GetAt(i)->GetSection();
    }
    int linesWanted = m_nTopLine + 2 * nVisible + 2;
    while (m_nFormattedSections < sections &&
           (m_nFormattedSections <= hitSection || m_nLineCount < linesWanted)) {
        FormatSections(TRUE, FALSE, -2);
        // A window of lines below the hit's section, so the view need not stop short of it.
        if (m_nFormattedSections == hitSection + 1)
            linesWanted = std::max(linesWanted, m_nLineCount + nVisible);
    }
}

void CArticleTextPane::FindNext() {
    IArticlePaneHost* host = Host();
    CArticleDocument* doc = Document();
    if (!host || !doc || !host->IsFindActive())
        return;
    CHitList* hits = doc->GetPositionList();
    if (!hits || hits->GetSize() < 1 || hits->GetAt(0)->GetLength() < 1)
        return;
    const long n = hits->GetSize();
    CRect client;
    GetClientRect(&client);
    const int v = client.Height() / m_nLineHeight;
    LayOutForFindNext(*hits, v);
    if (m_nLineCount <= v)
        return;
    static const char kPassedEnd[] = "Find Next passed the end of the article";
    const int t = m_nTopLine;
    int start = t + 1 + v / 4;
    const bool atEnd = t >= m_nLineCount - v - 1;
    if (!atEnd) {
        PostStatus(nullptr);
    } else {
        start = 0;
        PostStatus(new CString(kPassedEnd));
    }
    int found = -1;
    for (int pass = 0; pass < 2 && found < 0; ++pass) {
        if (pass == 1)
            start = 0;
        int line = start;
        if (line < m_nLineCount && !GetLine(line).IsText()) {
            while (line < m_nLineCount && !GetLine(line).IsText())
                ++line;
            ++line;
        }
        for (; line < m_nLineCount; ++line) {
            const TextLineRecord& r = GetLine(line);
            if (!r.IsText())
                continue;
            if (static_cast<long>(r.hit) >= n)
                break;
            const CTextLocation* hit = hits->GetAt(r.hit);
            if (hit->GetSection() == r.section && hit->GetLength() > 0 &&
                static_cast<long>(r.offset) <= hit->GetOffset() &&
                hit->GetOffset() < static_cast<long>(r.offset + r.length)) {
                found = line;
                // From the end, the first hit is a wrap too: the message stays.
                if (r.hit == 0 && (pass == 1 || n < 2 || atEnd))
                    PostStatus(new CString(kPassedEnd));
                else
                    PostStatus(nullptr);
                break;
            }
        }
    }
    int first = found < 0 ? t : found - v / 4;
    if (m_nLineCount - first < v)
        first = m_nLineCount - v;
    first = std::max(first, 0);
    OnVScroll(SB_THUMBPOSITION, static_cast<UINT>(first * m_nLineHeight), nullptr);
}
