// CArticleTextPane: drawing the visible lines off-screen, one text layer over
// another, with picture bands, item icons and the link hot areas; the text
// layer doubles as the hit test that turns an x into a character.
#include <algorithm>
#include <climits>
#include <cstring>

#include "articles/textpane/ArticleTextPane.h"
#include "articles/textpane/TextRunCursor.h"
#include "core/mainwin/PaletteSelector.h"

namespace {
// PALETTERGB makes GDI take the nearest entry of the selected palette on a palette display, where
// a plain RGB value could be dithered.
const COLORREF kBlack = PALETTERGB(0, 0, 0);
const COLORREF kHitRed = PALETTERGB(255, 0, 0);
const COLORREF kLinkBlue = PALETTERGB(0, 0, 255);
const COLORREF kSelectionBack = PALETTERGB(218, 200, 230);
const COLORREF kHighlightBack = PALETTERGB(255, 255, 0);
const UINT kPopupIcon = 236, kSoundIcon = 237, kTableIcon = 238;

bool IsLineEnd(char c) {
    return c == '\r' || c == '\n';
}
bool IsWhite(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
} // namespace

// Draws into a bitmap the size of the pane and copies it over in one step. PaintLines may do the
// first layout on the way, and DrawIconLine may leave a sound to be started, so both are dealt
// with only after the copy.
void CArticleTextPane::OnPaint() {
    CPaintDC dc(this);
    CFullPaletteSelector palette(&dc, TRUE);
    CRect client;
    GetClientRect(&client);
    m_bDataFolderMissing = 0;
    const COLORREF back = GetBackgroundColor();
    CArticleDocument* doc = Document();
    if (!doc || !doc->IsLoaded()) {
        dc.SetBkMode(OPAQUE);
        dc.FillSolidRect(&client, back);
        return;
    }
    // The copy below covers the whole pane but for the thumbnail windows, so
    // only they make an erase show.
    if (m_bEraseOnPaint) {
        const bool covered = std::none_of(m_thumbnails.begin(), m_thumbnails.end(), [](auto& t) {
            return t && t->GetWnd()->IsWindowVisible();
        });
        if (!covered) {
            dc.SetBkMode(OPAQUE);
            dc.FillSolidRect(&client, back);
        }
        m_bEraseOnPaint = 0;
    }
    CDC mem;
    mem.CreateCompatibleDC(&dc);
    CFullPaletteSelector memPalette(&mem, TRUE);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&dc, client.Width(), client.Height());
    CBitmap* oldBitmap = mem.SelectObject(&bitmap);
    mem.FillSolidRect(&client, back);

    // Has to be read before PaintLines, which lays the text out when the rectangle is empty and
    // thereby fills it.
    const bool laidOut = !m_rcText.IsRectEmpty();
    m_bInPaint = 1;
    PaintLines(&mem, client, CRect(dc.m_ps.rcPaint));
    m_bInPaint = 0;
    // The thumbnail windows in the text stay as they are drawn.
    for (const auto& t : m_thumbnails)
        if (t && t->GetWnd()->IsWindowVisible()) {
            CRect r;
            t->GetWnd()->GetWindowRect(&r);
            ScreenToClient(&r);
            dc.ExcludeClipRect(&r);
        }
    dc.BitBlt(0, 0, client.Width(), client.Height(), &mem, 0, 0, SRCCOPY);
    // The bitmap is destroyed before mem, being declared after it, and GDI does not delete a
    // bitmap that is still selected; so the old one goes back first.
    mem.SelectObject(oldBitmap);
    // Laid out inside this paint: the parts outside the update come next.
    if (!laidOut && !CRect(dc.m_ps.rcPaint).EqualRect(&client))
        Invalidate(FALSE);

    // The sound at the article's start plays once, when it is first shown.
    if (m_bAutoPlayPending && m_nAutoPlayLine >= 0) {
        // Line and item are copied and the pending flag dropped before the sound starts, so a
        // paint that comes while it plays does not start it again.
        const int line = m_nAutoPlayLine, item = m_nAutoPlayItem;
        m_bAutoPlayPending = 0;
        m_nAutoPlayLine = -1;
        if (CArticleDocument* doc = Document(); doc && item >= 0)
            PlaySound(doc->GetMediaRin(item), line, TRUE);
    }
}

// Lays the text out if that has not been done, places the windows and then draws the visible lines
// from m_nTopLine down. The hot areas are emptied first and collected anew, so they fit what is
// now on the screen.
void CArticleTextPane::PaintLines(CDC* pDC, const CRect& rcClient, const CRect& rcUpdate) {
    m_nHotAreaCount = 0;
    for (CRect& r : m_hotAreas)
        r.SetRectEmpty();
    m_hotAnchors.fill(-1);
    m_rcLeadPicture.SetRectEmpty();
    CArticleDocument* doc = Document();
    if (!doc || !doc->IsLoaded())
        return;
    CHitList* hits = doc->GetPositionList();
    // The flag survives only with at least one hit in the list; the layout branch below may
    // therefore read hit 0 without a further test.
    m_bScrollToHit = m_bScrollToHit && hits && hits->GetSize() >= 1;
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetBkColor(GetBackgroundColor());

    if (m_rcText.IsRectEmpty()) {
        // A short article opened at its start is laid out whole, as 10000 is cut down to the
        // number of sections. A longer one is laid out only to a few sections past the hit or the
        // saved place, and idle steps add the rest.
        if (doc->GetSectionCount() < 8 && m_nSavedTopSection == 0)
            FormatSections(TRUE, !m_bScrollToHit, 10000);
        else if (m_bScrollToHit)
            FormatSections(TRUE, FALSE, hits->GetAt(0)->GetSection() + 7);
        else
            FormatSections(TRUE, TRUE, m_nSavedTopSection + 7);
    }
    PlaceThumbnailWindows(0);
    PlaceStickyIcons();

    // Set only after the layout, because FormatSections stores a font of its own context in the
    // same member.
    m_pPreviousFont = pDC->SelectObject(m_pFonts[0]);
    const int lh = m_nLineHeight;
    const int visible = std::min(m_nLineCount, static_cast<int>(rcClient.Height()) / lh);
    std::unique_ptr<CArticleSection> section;
    int shown = -1;
    for (int i = 0; i < visible && m_nTopLine + i < m_nLineCount; ++i) {
        const int line = m_nTopLine + i;
        const int y = i * lh;
        const TextLineRecord& r = GetLine(line);
        // Neighbouring lines mostly share a section, so the object is fetched only when the number
        // changes and is then lent to the drawing methods.
        if (r.section != shown) {
            section.reset(doc->GetSection(r.section));
            shown = r.section;
        }
        pDC->SelectObject(m_pFonts[0]);
        if (r.IsPicture()) {
            DrawPictureBand(pDC, line, y, rcClient);
            i += std::max(0, r.linesOfParagraph - r.lineInParagraph - 1);
            continue;
        }
        if (r.IsItem()) {
            DrawIconLine(pDC, line);
            continue;
        }
        if (!section)
            continue;
        // Comes before the test against the update area: all areas were cleared at the start, and
        // a link outside a small repaint has to stay clickable.
        CollectHotAreas(pDC, line, y, section.get());
        if (y >= rcUpdate.bottom || y + lh <= rcUpdate.top)
            continue;
        // The order is that of the layers: plain text and hits first, then links, stored
        // highlights, the highlight being dragged and the selection. The later ones with an opaque
        // background cover what lies below them.
        DrawTextLine(pDC, line, -1, section.get());
        DrawLinkLayer(pDC, line, -1, section.get());
        DrawHighlightLayer(pDC, line, -1, section.get());
        if (m_bMarking)
            DrawPendingHighlightLayer(pDC, line, -1, section.get());
        if (m_sel.selecting || m_bSelectionExists || m_bSelectAll)
            DrawSelectionLayer(pDC, line, -1, section.get());
    }
    pDC->SelectObject(m_pPreviousFont);
}

void CArticleTextPane::DrawPictureBand(CDC* pDC, int nLine, int y, const CRect& rcClient) {
    const TextLineRecord& r = GetLine(nLine);
    const int top = y - r.lineInParagraph * m_nLineHeight;
    const int bottom = y + (r.linesOfParagraph - r.lineInParagraph) * m_nLineHeight;
    pDC->FillSolidRect(0, top, rcClient.Width(), bottom - top, GetBackgroundColor());
    if (r.length == 0)
        return;
    // The record stores the byte offset and not the index; the offsets ascend, so a binary search
    // finds the index. An offset that is not in the list draws only the background.
    const auto at = std::lower_bound(m_pictureOffsets.begin(), m_pictureOffsets.end(), r.offset);
    if (at == m_pictureOffsets.end() || *at != r.offset)
        return;
    CDib* dib = Picture(static_cast<int>(at - m_pictureOffsets.begin()));
    if (!dib)
        return;
    dib->Draw(pDC, r.x, top, DIB_RGB_COLORS);
    if (m_nLeadPicture != 0 && r.paragraph == 0)
        m_rcLeadPicture = CRect(r.x, top, r.x + dib->GetWidth(), top + dib->GetHeight());
}

void CArticleTextPane::CollectHotAreas(CDC* pDC, int nLine, int y, CArticleSection* pSection) {
    const TextLineRecord& r = GetLine(nLine);
    const long o = static_cast<long>(r.offset), m = static_cast<long>(r.length);
    const char* text = pSection->GetText();
    pDC->SelectObject(m_pFonts[0]);
    for (int a = 0; a < m_nAnchorCount && m_nHotAreaCount < kMaxHotAreas; ++a) {
        const TextLinkAnchor& k = m_anchors[static_cast<size_t>(a)];
        if (k.section != r.section)
            continue;
        const long s = k.start, n = k.length;
        int left, width;
        // A link can run over a line end and then gets an area in each line. For a line at 100
        // with 50 characters and a link at 140 with 30, this branch covers the first 10; for the
        // next line, which starts at 150, the branch below covers the other 20 from the line's
        // left edge.
        if (o <= s && s <= o + m) {
            left = r.x + TextExtent(pDC, text + o, static_cast<int>(s - o));
            width = TextExtent(pDC, text + s, static_cast<int>(std::min(s + n, o + m) - s));
        } else if (s < o && o < s + n && s + n <= o + m) {
            left = r.x;
            width = TextExtent(pDC, text + o, static_cast<int>(s + n - o));
        } else {
            continue;
        }
        const size_t h = static_cast<size_t>(m_nHotAreaCount++);
        m_hotAreas[h] = CRect(left, y, left + width, y + m_nLineHeight);
        // Kept at the same index as the rectangle, so that an area found under the mouse leads
        // back to its anchor. Two areas may name the same one.
        m_hotAnchors[h] = a;
    }
}

// With xHit below 0 the line is drawn; otherwise nothing is drawn and the result is the section
// offset of the character at xHit. Both ways walk the same runs with the same widths, so a click
// finds the character that stands there. Item lines, and a line right after one, give 0.
int CArticleTextPane::DrawTextLine(CDC* pDC, int nLine, int xHit, CArticleSection* pSection) {
    if (nLine < 0 || nLine >= m_nLineCount)
        return 0;
    const TextLineRecord* r = &GetLine(nLine);
    if (r->IsItem() || (nLine > 0 && GetLine(nLine - 1).IsItem()))
        return 0;
    if (xHit < 0 && r->length == 0)
        return 0;
    CArticleDocument* doc = Document();
    if (!doc)
        return 0;
    const COLORREF back = GetBackgroundColor();
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetBkColor(back);
    int y = (nLine - m_nTopLine) * m_nLineHeight;
    long result = 0;
    if (xHit >= 0) {
        // An empty line has no character to find, so the search goes on in the line above, with
        // that line's last character as the first answer.
        if (r->length == 0 && nLine > 0) {
            r = &GetLine(nLine - 1);
            result = static_cast<long>(r->offset + r->length) - 1;
            y -= m_nLineHeight;
        } else {
            // The answer for an x outside the text: the last character if xHit is to the right of
            // the line's start, else the first. The loop below replaces it when it finds a
            // character under xHit.
            result = r->x < xHit ? static_cast<long>(r->offset + r->length) - 1
                                 : static_cast<long>(r->offset);
        }
    }
    std::unique_ptr<CArticleSection> own;
    // The caller's section is used only if it is the line's own; the offsets in the record would
    // mean other text in another one. A section fetched here is released on return.
    if (!pSection || pSection->GetSectionNumber() != r->section) {
        own.reset(doc->GetSection(r->section));
        pSection = own.get();
    }
    if (!pSection)
        return 0;
    if (xHit < 0 && !m_sel.selecting && !m_bMarking && r->IsThumbnail() &&
        r->thumbnailSlot < m_thumbnails.size() && m_thumbnails[r->thumbnailSlot])
        m_thumbnails[r->thumbnailSlot]->GetWnd()->Invalidate(TRUE);

    const char* text = pSection->GetText();
    CHitList* hits = doc->GetPositionList();
    const long hitCount = hits ? hits->GetSize() : 0;
    long h = static_cast<long>(r->hit);
    int x = r->x;
    long p = static_cast<long>(r->offset);
    long left = static_cast<long>(r->length);
    CTextRunCursor run(pSection, r->run, static_cast<long>(r->runStart));
    run.MoveTo(p);
    while (left > 0) {
        CFont* font = GetRunFont(run.Word());
        long count = std::min(left, run.End() - p);
        pDC->SelectObject(font);
        pDC->SetTextAlign(TA_LEFT | TA_TOP);
        // Text in font slots 5 and 9 is drawn a quarter of a line lower, 4 pixels for a line of
        // 16. DrawOverlay has to use the same shift, or its layers would not cover this text.
        const int drop = (font == m_pFonts[5] || font == m_pFonts[9]) ? m_nLineHeight / 4 : 0;
        while (count > 0) {
            long piece = count;
            bool red = false;
            // Cuts the stretch at the borders of the hit. For text from 20 to 60 and a hit at 30
            // of length 5, the pieces are 20 to 30 in black, 30 to 35 in red and 35 to 60 in
            // black. The index h starts at the value the layout stored for the line, so earlier
            // hits are not looked at.
            if (xHit < 0 && h < hitCount) {
                const CTextLocation* hit = hits->GetAt(static_cast<unsigned>(h));
                if (hit->GetSection() == r->section) {
                    const long start = hit->GetOffset(), end = start + hit->GetLength();
                    if (end <= p) {
                        ++h; // a plain position, or a hit that ends before this piece
                        // Nothing has been drawn yet, so the same piece is tried again with the
                        // next hit; h grows each time and the repetition ends.
                        continue;
                    }
                    if (p < start) {
                        piece = std::min(count, start - p);
                    } else {
                        piece = std::min(count, end - p);
                        red = true;
                    }
                }
            }
            if (xHit < 0) {
                pDC->SetBkMode(red ? OPAQUE : TRANSPARENT);
                pDC->SetTextColor(red ? kHitRed : kBlack);
                pDC->SetBkColor(back);
                pDC->TextOut(x, y + drop, text + p, static_cast<int>(piece));
            }
            const int w = TextExtent(pDC, text + p, static_cast<int>(piece));
            if (xHit >= 0 && x < xHit && xHit <= x + w) {
                int sum = 0;
                // Adds up the characters until the sum passes xHit. With widths of 6 and a
                // distance of 8 the sums are 6 and 12, so the second character is the answer.
                for (long i = 0; i < piece; ++i) {
                    sum += TextExtent(pDC, text + p + i, 1);
                    if (sum > xHit - x) {
                        result = p + i;
                        break;
                    }
                }
            }
            x += w;
            p += piece;
            count -= piece;
            left -= piece;
            if (h < hitCount) {
                const CTextLocation* hit = hits->GetAt(static_cast<unsigned>(h));
                if (hit->GetSection() == r->section && hit->GetOffset() + hit->GetLength() <= p)
                    ++h;
            }
        }
        run.Next();
    }
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(kBlack);
    pDC->SetBkColor(back);
    result = std::max(result, 0L);
    // Steps back from white space to the character before it, so a click in a gap or past the
    // line's end gives the end of a word.
    while (result > 0 && IsWhite(text[result]))
        --result;
    return static_cast<int>(result);
}

// One walk serves all four layers: it follows the runs as DrawTextLine does, asks range for the
// part that belongs to the layer, and draws just that part over the text already there. Text
// outside the part is only measured, so that x stays right.
int CArticleTextPane::DrawOverlay(Layer layer, CDC* pDC, int nLine, CArticleSection* pSection) {
    if (nLine < 0 || nLine >= m_nLineCount)
        return 0;
    const TextLineRecord& r = GetLine(nLine);
    if (r.IsItem() || (nLine > 0 && GetLine(nLine - 1).IsItem()) || r.length == 0)
        return 0;
    std::unique_ptr<CArticleSection> own;
    if (!pSection || pSection->GetSectionNumber() != r.section) {
        CArticleDocument* doc = Document();
        own.reset(doc ? doc->GetSection(r.section) : nullptr);
        pSection = own.get();
    }
    if (!pSection)
        return 0;
    const COLORREF back = GetBackgroundColor();
    const char* text = pSection->GetText();
    const int y = (nLine - m_nTopLine) * m_nLineHeight;
    int x = r.x;
    long p = static_cast<long>(r.offset);
    long left = static_cast<long>(r.length);
    CTextRunCursor run(pSection, r.run, static_cast<long>(r.runStart));
    run.MoveTo(p);

    // The part of the layer's range that the stretch from p touches, as [from, to).
    auto range = [&](long n, long* from, long* to) -> bool {
        long start = 0, length = 0;
        switch (layer) {
        case Layer::Link:
            if (!FindLinkAt(r.section, p, n, &start, &length))
                return false;
            *from = start;
            *to = start + length;
            return true;
        case Layer::Highlight:
            // The stored length counts one less than the characters covered, so 1 is added to get
            // the open end that the loop works with.
            if (!FindStoredHilite(r.section, p, n, &start, &length))
                return false;
            *from = start;
            *to = start + length + 1;
            return true;
        case Layer::PendingHighlight:
            if (!IsInHighlightDrag(r.section, p, n))
                return false;
            *from = r.section == std::min(m_mark.anchorSection, m_mark.endSection)
                        ? GetHighlightStartOffset()
                        : 0;
            *to = r.section == std::max(m_mark.anchorSection, m_mark.endSection)
                      ? GetHighlightEndOffset() + 1
                      : LONG_MAX;
            return true;
        case Layer::Selection:
            // A selection over several sections is open at the inner borders. From section 2,
            // offset 30, to section 4, offset 9, the ranges are 30 to LONG_MAX, 0 to LONG_MAX and
            // 0 to 10. The end offset is inclusive, hence the 1 added to it.
            if (!IsInSelection(r.section, p, n))
                return false;
            *from = r.section == GetSelectionFirstSection() ? GetSelectionStartOffset() : 0;
            *to = r.section == GetSelectionLastSection() ? GetSelectionEndOffset() + 1 : LONG_MAX;
            return true;
        }
        return false;
    };

    while (left > 0) {
        CFont* font = GetRunFont(run.Word());
        long count = std::min(left, run.End() - p);
        const int drop = layer != Layer::Link && (font == m_pFonts[5] || font == m_pFonts[9])
                             ? m_nLineHeight / 4
                             : 0;
        while (count > 0) {
            // Trailing line ends are left out of the test, so a range that touches nothing but
            // them does not colour the stretch. They still count in the piece, and the walk passes
            // over them.
            long tested = count;
            if (layer != Layer::Link)
                while (tested > 0 && IsLineEnd(text[p + tested - 1]))
                    --tested;
            long from = 0, to = 0;
            long piece = count;
            bool draw = false;
            // Stops the piece where the range begins or ends, so the next round starts exactly on
            // that border. If the range is already past, or there is none, the rest of the run is
            // passed over undrawn.
            if (range(tested, &from, &to)) {
                if (p >= from && p < to) {
                    piece = std::min(count, to - p);
                    draw = true;
                } else if (p < from) {
                    piece = std::min(count, from - p);
                }
            }
            // The run's own font is selected again for each piece, because the link layer changes
            // it below. The width must be taken in this font and before that change, or the
            // following pieces would drift away from the text layer.
            pDC->SelectObject(font);
            const int w = TextExtent(pDC, text + p, static_cast<int>(piece));
            if (draw) {
                switch (layer) {
                case Layer::Link:
                    pDC->SelectObject(m_pFonts[kUnderlinedFont]);
                    pDC->SetBkMode(TRANSPARENT);
                    pDC->SetTextColor(kLinkBlue);
                    break;
                case Layer::Highlight:
                    pDC->SetBkMode(OPAQUE);
                    pDC->SetTextColor(kBlack);
                    pDC->SetBkColor(kHighlightBack);
                    break;
                case Layer::PendingHighlight:
                    pDC->SetBkMode(OPAQUE);
                    pDC->SetTextColor(kBlack);
                    // A drag marked by this flag is painted in the pane's own background colour,
                    // which hides the yellow of the stored highlight below it.
                    pDC->SetBkColor(m_bHighlightInsideMark ? back : kHighlightBack);
                    break;
                case Layer::Selection:
                    pDC->SetBkMode(OPAQUE);
                    pDC->SetTextColor(kLinkBlue);
                    pDC->SetBkColor(kSelectionBack);
                    break;
                }
                pDC->SetTextAlign(TA_LEFT | TA_TOP);
                pDC->TextOut(x, y + drop, text + p, static_cast<int>(piece));
            }
            x += w;
            p += piece;
            count -= piece;
            left -= piece;
        }
        run.Next();
    }
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(kBlack);
    pDC->SetBkColor(back);
    return 0;
}

// The unnamed argument stands where DrawTextLine takes its xHit. The overlay layers do no hit
// test, so it is ignored and the result is 0.
int CArticleTextPane::DrawLinkLayer(CDC* pDC, int nLine, int, CArticleSection* pSection) {
    return DrawOverlay(Layer::Link, pDC, nLine, pSection);
}
int CArticleTextPane::DrawHighlightLayer(CDC* pDC, int nLine, int, CArticleSection* pSection) {
    return DrawOverlay(Layer::Highlight, pDC, nLine, pSection);
}
int CArticleTextPane::DrawPendingHighlightLayer(CDC* pDC, int nLine, int,
                                                CArticleSection* pSection) {
    return DrawOverlay(Layer::PendingHighlight, pDC, nLine, pSection);
}
int CArticleTextPane::DrawSelectionLayer(CDC* pDC, int nLine, int, CArticleSection* pSection) {
    return DrawOverlay(Layer::Selection, pDC, nLine, pSection);
}

// Draws one item line, its icon at the left edge and its title at the x of 32 set by the layout,
// and returns the width of the title, or 0 without one. The record's offset is the number of the
// media item, table or popup.
int CArticleTextPane::DrawIconLine(CDC* pDC, int nLine) {
    const TextLineRecord& r = GetLine(nLine);
    const int y = (nLine - m_nTopLine) * m_nLineHeight;
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetBkColor(GetBackgroundColor());
    pDC->SetTextColor(kBlack);
    pDC->SelectObject(m_pFonts[0]);
    CArticleDocument* doc = Document();
    const int item = static_cast<int>(r.offset);
    const char* title = nullptr;
    int icon = -1;
    switch (r.kind) {
    case kSoundItemLine:
        title = doc ? doc->GetMediaCaption(item) : nullptr;
        icon = 0;
        break;
    case kTableItemLine:
        title = doc ? doc->GetTableTitle(item) : nullptr;
        icon = 1;
        break;
    case kPopupItemLine:
        title = doc ? doc->GetPopupTitle(item) : nullptr;
        icon = 2;
        break;
    default:
        pDC->TextOut(r.x, y, "BAD ICON PARAGRAPH.", 19);
        return 0;
    }
    if (!m_iconTried[static_cast<size_t>(icon)]) {
        static const UINT kIds[3] = {kSoundIcon, kTableIcon, kPopupIcon};
        // Set before loading, so an icon that cannot be loaded is tried once and not at every
        // paint. The icon index also selects the entry in kIds, so the order there must match the
        // cases above.
        m_iconTried[static_cast<size_t>(icon)] = true;
        auto dib = std::make_unique<CDib>();
        try {
            if (dib->LoadResourceBitmap(kIds[icon]))
                m_icons[static_cast<size_t>(icon)] = std::move(dib);
        } catch (CException* e) {
            e->Delete(); // a program without the picture shows the title alone
        }
    }
    if (m_icons[static_cast<size_t>(icon)])
        m_icons[static_cast<size_t>(icon)]->Draw(pDC, 0, y);
    if (title)
        pDC->TextOut(r.x, y, title, static_cast<int>(std::strlen(title)));
    // Only a sound that opens the article counts: the first paragraph of section 0, or the second
    // if a picture comes first. It is merely noted here, and OnPaint starts it once the pane has
    // been copied to the screen.
    if (r.kind == kSoundItemLine && m_bAutoPlayPending && r.section == 0 &&
        (r.paragraph == 0 || (r.paragraph == 1 && GetLine(0).IsPicture()))) {
        m_nAutoPlayLine = nLine - m_nTopLine;
        m_nAutoPlayItem = item;
        if (nLine + 1 < m_nLineCount) {
            // This changes the layout record itself and not just the current paint, so the line
            // below the title stays empty until the lines are laid out again.
            TextLineRecord& next = m_lines[static_cast<size_t>(nLine) + 1];
            next.offset = 0;
            next.length = 0;
            next.run = 0;
            next.runStart = 0;
            next.hit = 0;
        }
    }
    return title ? TextExtent(pDC, title, static_cast<int>(std::strlen(title))) : 0;
}
