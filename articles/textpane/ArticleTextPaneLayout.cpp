// CArticleTextPane: laying the article's sections out into line records,
// measuring with the pane's fonts, and the thumbnail windows in the text.
#include <cstdlib>
#include <cstring>

#include "articles/textpane/ArticleTextPane.h"
#include "articles/textpane/TextRunCursor.h"
#include "core/data/ReferenceFactory.h"
#include "ui/dib/GifDecoder.h"

namespace {
// The font slot of each of the 16 run styles.
const int kStyleFont[16] = {1, 0, 2, 2, 4, 5, 6, 7, 8, 9, 0, 0, 0, 0, 0, 0};

// A line may end after a space or a hyphen, and BreakLine keeps a whole stretch of them on the
// line they end. A tab or a line-end character is no break here.
bool IsBreak(char c) {
    return c == ' ' || c == '-';
}

// "GIF" at p, without regard to case.
bool IsGifMark(const BYTE* p) {
    return (p[0] | 0x20) == 'g' && (p[1] | 0x20) == 'i' && (p[2] | 0x20) == 'f';
}
} // namespace

TextPaneNeighbours CArticleTextPane::Neighbours() const {
    IArticlePaneHost* host = Host();
    return host ? host->GetNeighbours() : TextPaneNeighbours{};
}

// Bit 0 of the run word says that the run is styled, and the four bits above it index kStyleFont.
// Word 5 is binary 101, so the style is 2 and the font slot 2; an even word takes slot 0. A slot
// whose font has no handle falls back to slot 0, so that slot has to hold a usable font. Printing
// takes its fonts from GetPrintFont instead.
CFont* CArticleTextPane::GetRunFont(WORD wRun) {
    if (m_bPrinting)
        return GetPrintFont(wRun, FALSE);
    CFont* font =
        (wRun & 1) ? m_pFonts[static_cast<size_t>(kStyleFont[(wRun >> 1) & 15])] : m_pFonts[0];
    return font && font->GetSafeHandle() ? font : m_pFonts[0];
}

namespace {
// The cast to unsigned char keeps the index in 0 to 255; a plain char of 0x80 or above may be
// negative and would read before the table.
int SumWidths(const int* pWidths, const char* pText, int nCount) {
    int w = 0;
    for (int i = 0; i < nCount; ++i)
        w += pWidths[static_cast<unsigned char>(pText[i])];
    return w;
}
} // namespace

// Measures in the font that the context holds, as a sum of single-character widths, so the widths
// of two pieces add up to the width of the whole. FitText and BreakLine rely on that when they
// take characters off or put them on. A font outside the pane's slots has no table and is measured
// by GDI; m_nExtentCalls counts those calls and the ones that fill the tables.
int CArticleTextPane::TextExtent(CDC* pDC, const char* pText, int nCount) {
    // WidthTableFor puts a font the layout chose into the context first.
    if (const int* widths = nCount > 0 ? WidthTableFor(pDC) : nullptr)
        return SumWidths(widths, pText, nCount);
    ++m_nExtentCalls;
    return pDC->GetTextExtent(pText, nCount).cx;
}

// Returns m_pFonts.size() when no slot holds the font, and callers must test for that before they
// index. A null handle matches nothing, and a font that stands in two slots is found at the lower
// one.
size_t CArticleTextPane::FontSlotOf(HGDIOBJ hFont) const {
    size_t slot = 0;
    while (slot < m_pFonts.size() &&
           !(m_pFonts[slot] && hFont && m_pFonts[slot]->GetSafeHandle() == hFont))
        ++slot;
    return slot;
}

// The pending font has to go in before the current object is read, or the table returned would be
// that of the font selected earlier. Returns null for a font that is in none of the slots.
const int* CArticleTextPane::WidthTableFor(CDC* pDC) {
    SelectPendingFont(pDC);
    const HDC hdc = pDC->GetSafeHdc();
    const size_t slot = FontSlotOf(::GetCurrentObject(hdc, OBJ_FONT));
    if (slot == m_pFonts.size())
        return nullptr;
    FontWidths& f = m_fontWidths[slot];
    // A font's widths are those of its description, whatever the device;
    // the character spacing is the context's own.
    const int extra = ::GetTextCharacterExtra(hdc);
    // Character spacing is part of each measured width, so a change of spacing makes the table
    // stale. Filling it costs 256 measures, after which text in that font needs only additions.
    if (!f.valid || f.extra != extra) {
        for (int c = 0; c < 256; ++c) {
            const char ch = static_cast<char>(c);
            f.widths[static_cast<size_t>(c)] = pDC->GetTextExtent(&ch, 1).cx;
        }
        m_nExtentCalls += 256;
        f.valid = true;
        f.extra = extra;
    }
    return f.widths.data();
}

// Width of the characters [nFrom, nTo), taken run by run, each in its own font. The cursor is a
// copy, so the caller's stays at its line start. BreakLine passes that cursor, which saves
// starting from the section's first run. The layout font is afterwards that of the last run
// measured, so a caller that goes on measuring must select its own again.
int CArticleTextPane::MeasureText(CDC* pDC, CArticleSection* pSection, long nFrom, long nTo,
                                  const CTextRunCursor* pFrom) {
    if (nTo <= nFrom)
        return 0;
    CTextRunCursor run = pFrom ? *pFrom : CTextRunCursor(pSection, 0, 0);
    run.MoveTo(nFrom);
    int width = 0;
    for (long p = nFrom; p < nTo; run.Next()) {
        const long n = std::min(nTo, run.End()) - p;
        const int* widths = SelectLayoutFont(pDC, GetRunFont(run.Word()));
        width += TableExtent(pDC, widths, pSection->GetText() + p, static_cast<int>(n));
        p += n;
    }
    return width;
}

// Makes pFont the font for measuring and returns its width table, or null if it has none. On the
// context of the running layout the selection is only noted as pending, and WidthTableFor carries
// it out when GDI is really needed. On another context the font is selected at once, since
// m_layoutFont describes one context only.
const int* CArticleTextPane::SelectLayoutFont(CDC* pDC, CFont* pFont) {
    LayoutFont& f = m_layoutFont;
    if (pDC != f.dc) {
        pDC->SelectObject(pFont);
        return WidthTableFor(pDC);
    }
    if (pFont == f.font)
        return f.widths;
    f.font = pFont;
    f.pending = true;
    // A font whose table is made goes into the context only when something
    // measures there: a run of a styled word costs no selection.
    const size_t slot = pFont ? FontSlotOf(pFont->GetSafeHandle()) : m_pFonts.size();
    // The cached table serves only if it was made with the spacing this layout runs with.
    // Otherwise WidthTableFor selects the font and makes the table anew.
    if (slot < m_pFonts.size() && m_fontWidths[slot].valid && m_fontWidths[slot].extra == f.extra)
        return f.widths = m_fontWidths[slot].widths.data();
    return f.widths = WidthTableFor(pDC);
}

// Without a table the measure goes through TextExtent, which first puts a pending font into the
// context, so the result belongs to the font last chosen with SelectLayoutFont.
int CArticleTextPane::TableExtent(CDC* pDC, const int* pWidths, const char* pText, int nCount) {
    return pWidths && nCount > 0 ? SumWidths(pWidths, pText, nCount)
                                 : TextExtent(pDC, pText, nCount);
}

// Cuts the picture block at each "GIF" mark. The end of the block is added as one more offset, so
// that the last picture has a length too: marks at 0 and 400 in a block of 900 bytes give offsets
// 0, 400, 900 and lengths 400 and 500. Without a document or a block the list holds a single 0 and
// the count is 0.
void CArticleTextPane::ScanPictures() {
    m_pictureOffsets.clear();
    m_nPictureCount = 0;
    CArticleDocument* doc = Document();
    const BYTE* block = doc ? doc->GetPictureBlock() : nullptr;
    DWORD length = block && doc->GetRecord() ? doc->GetRecord()->PictureBlockLength() : 0;
    static const char kSmart[] = "gif smart";
    for (DWORD i = 0; i + 3 <= length; ++i) {
        if (!IsGifMark(block + i))
            continue;
        // The longer mark is nine bytes, so it is compared only where nine bytes are left. The
        // fourth byte is compared as it stands, because setting bit 0x20 would turn a zero byte
        // into a space and match it.
        bool smart = i + 9 <= length;
        for (int k = 3; smart && k < 9; ++k)
            smart = static_cast<char>(block[i + k] | (k == 3 ? 0 : 0x20)) == kSmart[k];
        if (smart) {
            // Such a block holds no pictures that this pane can show.
            m_pictureOffsets.clear();
            m_nPictureCount = 0;
            length = 0;
            break;
        }
        m_pictureOffsets.push_back(i);
        ++m_nPictureCount;
    }
    m_pictureOffsets.push_back(length);
    // Decoded pictures and their flags go by index, so both are started afresh whenever the
    // offsets are rebuilt. Pointers handed out by Picture end here.
    m_pictures.clear();
    m_pictures.resize(static_cast<size_t>(m_nPictureCount));
    m_pictureTried.assign(static_cast<size_t>(m_nPictureCount), false);
}

// nPicture must lie in 0 to m_nPictureCount - 1, as nothing is checked here; the closing offset
// from ScanPictures makes the index plus one valid for the last picture.
int CArticleTextPane::PictureLength(int nPicture) const {
    return static_cast<int>(m_pictureOffsets[static_cast<size_t>(nPicture) + 1] -
                            m_pictureOffsets[static_cast<size_t>(nPicture)]);
}

// Decodes a picture when it is first asked for and keeps it. The tried flag is set before the
// decoding, so a picture that fails, even by an exception, is not decoded again and later calls
// return null. The pane keeps ownership of the returned object.
CDib* CArticleTextPane::Picture(int nPicture) {
    CArticleDocument* doc = Document();
    if (!doc || nPicture < 0 || nPicture >= m_nPictureCount)
        return nullptr;
    const size_t i = static_cast<size_t>(nPicture);
    if (!m_pictureTried[i]) {
        m_pictureTried[i] = true;
        auto dib = std::make_unique<CDib>(doc->GetPictureBlock() + m_pictureOffsets[i],
                                          static_cast<UINT>(PictureLength(nPicture)));
        if (dib->GetHeader()) {
            // Two-colour pictures stand on the pane's cream, not on white.
            if (dib->GetImportantColors() == 2)
                dib->ReplaceColor(PALETTERGB(255, 255, 255), GetBackgroundColor());
            m_pictures[i] = std::move(dib);
        }
    }
    return m_pictures[i].get();
}

// Layout needs only the size, so a picture not yet decoded has just its header read, and the
// pixels wait until DrawPictureBand asks for them. Once decoding has been tried the size comes
// from the decoded picture. A size of 0, 0 means there is no picture, and LayoutParagraph then
// gives the paragraph no lines.
CSize CArticleTextPane::PictureSize(int nPicture) {
    CArticleDocument* doc = Document();
    if (!doc || nPicture < 0 || nPicture >= m_nPictureCount)
        return CSize(0, 0);
    const size_t i = static_cast<size_t>(nPicture);
    if (!m_pictureTried[i]) {
        CGifBufferSource source(doc->GetPictureBlock() + m_pictureOffsets[i],
                                static_cast<size_t>(PictureLength(nPicture)));
        SIZE size{};
        if (CGifDecoder::ReadSize(source, &size) == GifResult::Decoded)
            return CSize(size.cx, size.cy);
        // A header that does not read is refused as the decoder refuses it.
    }
    const CDib* dib = Picture(nPicture);
    return dib ? CSize(dib->GetWidth(), dib->GetHeight()) : CSize(0, 0);
}

// Finds the first hit that ends after nStart in this section or lies in a later one, and returns
// the hit count if there is none. With hits at 10 (length 5) and 40 (length 6), nStart 15 passes
// the first, which ends at 15, and gives 1. The hits have to be in text order, since the search
// stops at the first match.
DWORD CArticleTextPane::HitIndexAt(const CHitList* hits, int nSection, long nStart, int nLine) {
    const int count = hits ? hits->GetSize() : 0;
    // A hit passed over for a place is passed over for every later place,
    // so a layout going forward goes on from where the last line stopped.
    HitScan& last = m_hitScan;
    // The remembered index is good only for the same list and for a place at or after the last
    // one. A step backwards, or a list now shorter than the index, starts again from 0.
    const bool onwards =
        last.hits == hits && last.index <= count &&
        (nSection > last.section || (nSection == last.section && nStart >= last.start));
    int k = onwards ? last.index : 0;
    last.hits = hits;
    last.section = nSection;
    last.start = nStart;
    for (; k < count; ++k) {
        const CTextLocation* h = hits->GetAt(static_cast<unsigned>(k));
        if (h->GetSection() > nSection)
            break;
        if (h->GetSection() == nSection && h->GetOffset() + h->GetLength() > nStart) {
            // This is written again for each line that starts before the end of the first hit, so
            // after the layout m_nTopLine is the line in which that hit ends. FormatSections
            // scrolls from that value.
            if (k == 0)
                m_nTopLine = nLine;
            break;
        }
    }
    last.index = k;
    return static_cast<DWORD>(k);
}

// Counts the characters from nStart that fit into nWidth and adds up their width in *pUsed. nRun
// and nRunOffset give the run at nStart and how far into it nStart lies. The result ends wherever
// the room ends, even inside a word; BreakLine then looks for the word boundary.
int CArticleTextPane::FitText(int nWidth, int* pUsed, long nStart, int nLength,
                              CArticleSection* pSection, int nRun, int nRunOffset, CDC* pDC) {
    *pUsed = 0;
    if (nLength <= 0)
        return 0;
    const char* text = pSection->GetText() + nStart;
    CTextRunCursor run(pSection, nRun, nStart - nRunOffset);
    long leftInRun = run.Length() - nRunOffset;
    CFont* font = GetRunFont(run.Word());
    // The table is looked up once a font, not once a measure.
    const int* widths = SelectLayoutFont(pDC, font);
    auto extent = [&](const char* p, int n) { return TableExtent(pDC, widths, p, n); };
    int remaining = nWidth;
    int passed = 0;
    while (passed < nLength) {
        const int first = extent(text + passed, 1);
        long estimate;
        // A character of no width gives nothing to divide by. In the math font it is passed over
        // singly; in another font, or for a zero byte, the fitting ends here.
        if (first == 0) {
            if (font != m_pFonts[kMathFont] || text[passed] == '\0')
                break;
            estimate = 1;
        } else {
            estimate = remaining / first;
            if (estimate == 0)
                break;
        }
        // Takes three quarters of what would fit if all characters were as wide as the next one,
        // but at least one and none past the run. With 300 pixels left and a first character of
        // 10, the guess is 30 and 22 are measured at once. The next round guesses again from what
        // is left.
        long n = std::min<long>(estimate * 3 / 4, nLength - passed);
        n = std::max<long>(1, std::min(n, leftInRun));
        int w = extent(text + passed, static_cast<int>(n));
        // The guess was too long, so characters come off the end singly until the rest fits. The
        // line is then full and the loop ends.
        if (w > remaining) {
            while (n > 0 && w > remaining) {
                --n;
                w -= extent(text + passed + n, 1);
            }
            passed += static_cast<int>(n);
            *pUsed += w;
            break;
        }
        remaining -= w;
        *pUsed += w;
        passed += static_cast<int>(n);
        leftInRun -= n;
        if (leftInRun <= 0) {
            run.Next();
            leftInRun = run.Length();
            font = GetRunFont(run.Word());
            widths = SelectLayoutFont(pDC, font);
        }
    }
    return passed;
}

// Chooses the length of one line and sets *pWidth to the width of exactly those characters,
// closing spaces included. In "one two three" with room for 9 characters the fit ends after the
// "t" of "three"; the search goes back to the space at 7 and on to 8, so the line is "one two "
// and the width of the "t" is taken off again.
long CArticleTextPane::BreakLine(CDC* pDC, CArticleSection* pSection, long start, long end,
                                 int nRoom, const CTextRunCursor& run, int* pWidth) {
    const char* text = pSection->GetText();
    int used = 0;
    const int fit = nRoom > 0
                        ? FitText(nRoom, &used, start, static_cast<int>(end - start), pSection,
                                  run.Index(), static_cast<int>(start - run.Start()), pDC)
                        : 0;
    const long fitEnd = start + fit;
    if (fitEnd >= end) {
        *pWidth = used;
        return fit;
    }
    long p = fitEnd;
    while (p > start && !IsBreak(text[p]))
        --p;
    // Spaces and hyphens at the break stay with this line even when they pass the right edge, so
    // the next line begins with a word.
    while (p < end && IsBreak(text[p]))
        ++p;
    if (p > start) {
        *pWidth = p < fitEnd   ? used - MeasureText(pDC, pSection, p, fitEnd, &run)
                  : p > fitEnd ? used + MeasureText(pDC, pSection, fitEnd, p, &run)
                               : used;
        return p - start;
    }
    // A word longer than the line runs on to its end.
    long q = fitEnd;
    // Reached only when the character at start is no break, so q moves by at least one even with
    // no room at all. LayoutParagraph's loop depends on this to come to an end.
    while (q < end && !IsBreak(text[q]))
        ++q;
    while (q < end && IsBreak(text[q]))
        ++q;
    *pWidth = used + MeasureText(pDC, pSection, fitEnd, q, &run);
    return q - start;
}

// Writes the line records of one paragraph from nFirstLine on and returns how many it used; the
// caller adds that to m_nLineCount. A hidden paragraph, an unreadable picture or a full line table
// gives 0. Pictures return early, while thumbnails first reserve lines that the paragraph's text
// then shares.
int CArticleTextPane::LayoutParagraph(CDC* pDC, CArticleDocument* pDoc, CArticleSection* pSection,
                                      CParagraph* pParagraph, int nSection, int nParagraph,
                                      int nFirstLine, int nWidth) {
    int line = nFirstLine;
    int n = 0;
    if (!EnsureLine(line) || pParagraph->IsHidden())
        return 0;
    const int lh = m_nLineHeight;
    auto begin = [&](int i) -> TextLineRecord& {
        TextLineRecord& r = m_lines[static_cast<size_t>(i)];
        r.section = static_cast<short>(nSection);
        r.paragraph = static_cast<short>(nParagraph);
        return r;
    };

    if (pParagraph->IsPicture()) {
        if (m_nPictureCount == 0)
            return 0;
        // The number is used up even when the picture turns out unreadable, so the paragraphs
        // after it still get their own pictures.
        const int index = m_nNextPicture++;
        const CSize size = PictureSize(index);
        if (size.cx == 0)
            return 0;
        // A picture 100 high with lines of 16 takes 100 / 16 + 2 = 8 lines. The first seven cover
        // 112 pixels and so the whole picture; the last one is always free below it and gets
        // length 0, which DrawPictureBand takes as nothing to draw.
        const int lines =
            static_cast<int>(static_cast<unsigned>(size.cy) / static_cast<unsigned>(lh)) + 2;
        const int x = size.cx < nWidth ? (nWidth - size.cx) / 2 : 0;
        // The first picture may carry a link, whose number DrawPictureBand needs in order to set
        // the clickable rectangle. From 1998 on the paragraph holds it; before that it is read
        // from the sixth character of the document's first remaining string, if that is longer
        // than 10.
        if (index == 0 && pParagraph->IsLinkedPicture()) {
            if (pDoc->GetYear() >= 1998) {
                m_nLeadPicture = static_cast<long>(pParagraph->GetLinkNumber());
            } else {
                std::unique_ptr<CStringArray> strings(pDoc->GetRemainingStrings());
                if (strings && strings->GetSize() > 0 && strings->GetAt(0).GetLength() > 10)
                    m_nLeadPicture = std::atol(static_cast<LPCTSTR>(strings->GetAt(0)) + 5);
            }
        }
        for (int i = 0; i < lines && EnsureLine(line); ++i, ++line) {
            TextLineRecord& r = begin(line);
            r.kind = kPictureLine;
            r.offset = m_pictureOffsets[static_cast<size_t>(index)];
            r.length = i < lines - 1 ? static_cast<DWORD>(PictureLength(index)) : 0;
            r.x = static_cast<short>(x);
            r.run = 0;
            r.runStart = 0;
            r.hit = 0;
            r.lineInParagraph = static_cast<WORD>(i);
            r.linesOfParagraph = static_cast<WORD>(lines);
        }
        return line - nFirstLine;
    }

    int thumbLines = 0;
    const bool thumbnail = pParagraph->IsThumbnail() != FALSE;
    if (thumbnail) {
        IThumbnailFactory* factory = Neighbours().thumbnails;
        const int count = pParagraph->GetThumbnailCount();
        const int side = pParagraph->GetThumbnailSide();
        for (int i = 0; i < count; ++i) {
            // From 1998 on the paragraph names its media items itself; earlier documents number
            // them in the order in which thumbnails appear. The window slot follows the running
            // counter in both cases.
            const int media =
                pDoc->GetYear() >= 1998 ? pParagraph->GetItemIndex() + i : m_nPictureCounter;
            const long rin = pDoc->GetMediaRin(media);
            const size_t slot = static_cast<size_t>(m_nPictureCounter);
            if (slot >= m_thumbnails.size())
                m_thumbnails.resize(slot + 1);
            const int before = thumbLines;
            if (!m_thumbnails[slot] && factory) {
                try {
                    std::unique_ptr<CReference> ref(
                        CReferenceFactory().CreateReference(rin, "", 0));
                    m_thumbnails[slot].reset(factory->CreateThumbnail(ref.get()));
                } catch (CException* e) {
                    e->Delete(); // a number that makes no reference makes no thumbnail
                }
                // The window is made hidden, because its place is known only once the lines are
                // laid out; PlaceThumbnailWindows moves and shows it. If it cannot be made the
                // slot is emptied and takes no lines.
                if (m_thumbnails[slot] && m_thumbnails[slot]->CreateAt(this, 0, 4000))
                    m_thumbnails[slot]->GetWnd()->ShowWindow(SW_HIDE);
                else
                    m_thumbnails[slot].reset();
            }
            if (m_thumbnails[slot]) {
                m_thumbnails[slot]->GetWnd()->GetClientRect(&m_rcLastThumbnail);
                // A thumbnail 70 high with lines of 16 takes 1 + 70 / 16 = 5 lines. Several
                // thumbnails in one paragraph stand below each other, each taking the lines from
                // before onwards.
                thumbLines += 1 + m_rcLastThumbnail.Height() / lh;
            }
            for (int k = before; k < thumbLines && EnsureLine(nFirstLine + k); ++k) {
                TextLineRecord& r = begin(nFirstLine + k);
                r.lineInParagraph = static_cast<WORD>(k);
                r.offset = 0;
                r.length = 0;
                r.x = static_cast<short>(m_rcLastThumbnail.Width() + 5);
                r.run = 0;
                r.runStart = 0;
                r.hit = 0;
                r.kind = side == 0 ? kThumbnailLeftLine : kThumbnailRightLine;
                r.linesOfParagraph = static_cast<WORD>(thumbLines);
                r.thumbnailSlot = static_cast<WORD>(slot);
            }
            if (m_nPictureCounter < 0xFFFF)
                ++m_nPictureCounter;
        }
        // The text goes back to the first reserved line and fills the same records. It rewrites
        // offset, length and run but leaves kind and thumbnailSlot, and it reads the x stored
        // there to keep clear of the window.
        line = nFirstLine;
    }

    const bool item = pParagraph->IsItem() != FALSE;
    long start = 0;
    CTextRunCursor run(pSection, 0, 0);
    if (!item) {
        const char* text = pSection->GetText();
        start = static_cast<long>(pParagraph->GetTextPosition() - text);
        const long end = start + static_cast<long>(pParagraph->GetTextLength());
        run.MoveTo(start);

        DWORD hit = 0;
        CHitList* hits = pDoc->GetPositionList();
        const CTextLocation* only = hits && hits->GetSize() == 1 ? hits->GetAt(0) : nullptr;
        // HitIndexAt passes over a hit of no length that stands exactly at the paragraph's start,
        // as 40 + 0 is not greater than 40. A lone position therefore takes the paragraph's first
        // line as the top here, and the calls in the loop below move it on to a later line.
        if (only && only->GetSection() == nSection && start <= only->GetOffset() &&
            only->GetLength() == 0)
            m_nTopLine = line;
        else
            hit = HitIndexAt(hits, nSection, start, line);

        int firstIndent = 0, otherIndent = 0;
        if (pParagraph->IsIndented()) {
            for (int i = 0; i < pSection->GetIndentCount(); ++i) {
                // An entry holds the first and last paragraph it covers, then the indents of the
                // first line and of the others, counted in spaces. With the entry 2, 4, 3, 6 and a
                // space of 4 pixels, paragraph 3 gets 12 and 24. The first entry that does not end
                // before the paragraph decides, so the entries must be in order.
                const BYTE* e = pSection->GetIndentEntry(i);
                if (e[1] < nParagraph)
                    continue;
                if (e[0] <= nParagraph) {
                    // A space of the font the context holds now, as the stored indents expect.
                    const int unit = TextExtent(pDC, " ", 1);
                    firstIndent = unit * e[2];
                    otherIndent = unit * e[3];
                }
                break;
            }
        }

        while (start < end && EnsureLine(line)) {
            const int x =
                (n == 0 ? firstIndent : otherIndent) + m_lines[static_cast<size_t>(line)].x;
            long length;
            int width;
            if (pParagraph->IsMonospaced()) {
                // A monospaced paragraph is never broken: it becomes one line, and its width is
                // the number of characters times that of a space.
                length = end - start;
                SelectLayoutFont(pDC, m_pFonts[kMonospaceFont]);
                width = static_cast<int>(length) * TextExtent(pDC, " ", 1);
            } else if (line == kMaxLines - 1) {
                // The last record of the table takes all the text that is left in the paragraph,
                // since no further line can follow it.
                length = end - start;
                width = TextExtent(pDC, text + start, static_cast<int>(length));
            } else {
                length =
                    BreakLine(pDC, pSection, start, end, x < nWidth ? nWidth - x : 0, run, &width);
            }
            TextLineRecord& r = begin(line);
            r.lineInParagraph = static_cast<WORD>(n);
            r.offset = static_cast<DWORD>(start);
            r.length = static_cast<DWORD>(length);
            r.x = static_cast<short>(x);
            // The run and its start are stored so that painting can open a cursor at this line
            // without walking through the section's earlier runs.
            r.run = static_cast<WORD>(run.Index());
            r.runStart = static_cast<DWORD>(run.Start());
            r.hit = hit;
            if (pParagraph->IsCentred() && !thumbnail && width < nWidth)
                r.x = static_cast<short>((nWidth - width) >> 1);
            ++n;
            ++line;
            start += length;
            run.MoveTo(start);
            hit = HitIndexAt(hits, nSection, start, line);
        }
        // The x stored for a thumbnail on the right has served to narrow the room during breaking.
        // Only now may it become 0, so that the text starts at the left edge and ends before the
        // window.
        if (m_lines[static_cast<size_t>(nFirstLine)].kind == kThumbnailRightLine)
            for (int i = nFirstLine; i < nFirstLine + thumbLines; ++i)
                if (m_lines[static_cast<size_t>(i)].kind == kThumbnailRightLine)
                    m_lines[static_cast<size_t>(i)].x = 0;
    } else {
        // A blank line comes before an item only if the line above holds text. Item lines have
        // length 0 themselves, so items that follow each other stay together.
        if (line > 0 && m_lines[static_cast<size_t>(line) - 1].length != 0 && EnsureLine(line)) {
            TextLineRecord& r = begin(line);
            r = TextLineRecord{};
            r.section = static_cast<short>(nSection);
            r.paragraph = static_cast<short>(nParagraph);
            r.lineInParagraph = static_cast<WORD>(n++);
            ++line;
        }
        if (EnsureLine(line)) {
            TextLineRecord& r = begin(line);
            const int number = pParagraph->GetItemIndex();
            r.lineInParagraph = static_cast<WORD>(n++);
            // For an item line, offset is the item's number and not a place in the text;
            // DrawIconLine reads it back in that sense.
            r.offset = static_cast<DWORD>(number);
            r.length = 0;
            r.x = 32;
            r.kind = static_cast<signed char>(std::min(pParagraph->GetType() + 2, 127));
            if (r.kind == kPopupItemLine && number < kPopupSlots)
                m_popupItems[static_cast<size_t>(number)] =
                    static_cast<long>(pParagraph->GetLinkNumber());
            ++line;
        }
    }

    auto blank = [&] {
        TextLineRecord& r = begin(line);
        r.lineInParagraph = static_cast<WORD>(n++);
        r.offset = item ? 0 : static_cast<DWORD>(start);
        r.length = 0;
        r.x = 0;
        r.run = item ? 0 : static_cast<WORD>(run.Index());
        r.runStart = item ? 0 : static_cast<DWORD>(run.Start());
        ++line;
    };
    if (pParagraph->HasSpacingAfter() && EnsureLine(line))
        blank();
    // Keeps at least one free line below a thumbnail: with 5 reserved lines and 3 of text the
    // target becomes 6 and three blanks follow, while 6 lines of text need none. With no thumbnail
    // this gives a paragraph without any line one blank line.
    if (n <= thumbLines)
        ++thumbLines;
    while (n < thumbLines && EnsureLine(line))
        blank();
    for (int i = nFirstLine; i < nFirstLine + n; ++i)
        m_lines[static_cast<size_t>(i)].linesOfParagraph = static_cast<WORD>(n);
    return n;
}

// The scroll range is in pixels and counts whole lines only: a pane 250 high with lines of 16 has
// a page of 240. The rectangle starts at 0 again, so the caller has to bring the scroll position
// back in.
void CArticleTextPane::ComputeTextRectAndRange(const CRect& rcClient) {
    const int lh = m_nLineHeight;
    m_rcText = CRect(rcClient.left, 0, std::max<int>(rcClient.right - 12, 300), m_nLineCount * lh);
    const int page = rcClient.Height() / lh * lh;
    const int textHeight = m_nLineCount * lh;
    SetScrollRange(SB_VERT, 0, textHeight <= page ? textHeight : textHeight - page, TRUE);
}

// Lays out sections from where the last call stopped up to, but not including, nUpTo. The value -1
// means the first seven, -2 one more section as an idle step, and all values are held to the
// number of sections. Afterwards an idle step leaves the scroll position alone, while other calls
// scroll to the hit or to the saved place.
void CArticleTextPane::FormatSections(BOOL bFormat, BOOL bKeepPosition, int nUpTo) {
    CArticleDocument* doc = Document();
    CClientDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    const int width = std::max<int>(rc.right - 12, 300) - rc.left;
    CFont* old = dc.SelectObject(m_pFonts[0]);
    m_pPreviousFont = old;
    // A layout inside this one (a paint of a window it makes) has its own
    // context, and one left by an exception (a picture refused) leaves none.
    struct Scope {
        LayoutFont& current;
        const LayoutFont outer;
        ~Scope() { current = outer; }
    } scope{m_layoutFont, m_layoutFont};
    m_layoutFont = LayoutFont{&dc, m_pFonts[0], WidthTableFor(&dc), false,
                              ::GetTextCharacterExtra(dc.GetSafeHdc())};
    TEXTMETRIC tm{};
    dc.GetTextMetrics(&tm);
    m_nLineHeight = std::max<int>(kMinLineHeight, tm.tmHeight + tm.tmExternalLeading);
    const int lh = m_nLineHeight;
    const int position = GetScrollPos(SB_VERT);
    int rangeMin = 0, rangeMax = 0;
    GetScrollRange(SB_VERT, &rangeMin, &rangeMax);
    const bool idleStep = nUpTo == -2;
    const int linesBefore = m_nLineCount;

    if (bFormat && doc && doc->IsLoaded()) {
        const int sections = doc->GetSectionCount();
        if (nUpTo == -1)
            nUpTo = 7;
        else if (nUpTo == -2)
            nUpTo = m_nFormattedSections + 1;
        nUpTo = std::max(0, std::min(nUpTo, sections));
        if (m_nFormattedSections == 0) {
            BuildLinkAnchors();
            ShowArticleNotes();
            m_bEraseOnPaint = 1;
        }
        if (m_nPictureCount == 0)
            ScanPictures();
        // The hits may have changed since the last call.
        m_hitScan = HitScan{};
        for (int s = m_nFormattedSections; s < nUpTo; ++s) {
            std::unique_ptr<CArticleSection> section(doc->GetSection(s));
            if (!section)
                continue;
            for (int p = 0; p < section->GetParagraphCount(); ++p) {
                std::unique_ptr<CParagraph> paragraph(section->GetParagraph(p));
                paragraph->SetYear(doc->GetYear());
                m_nLineCount += LayoutParagraph(&dc, doc, section.get(), paragraph.get(), s, p,
                                                m_nLineCount, width);
            }
        }
        m_nThumbnailSlotsUsed = m_nPictureCounter;
        m_nFormattedSections = std::max(m_nFormattedSections, nUpTo);
    }

    // The layout's font state ends here, before windows are moved and scrolled below. Scope puts
    // the same value back once more at the end, which matters when an exception has skipped this
    // line.
    m_layoutFont = scope.outer;
    dc.SelectObject(old);
    ComputeTextRectAndRange(rc);
    const int perPage = rc.Height() / lh;
    if (idleStep) {
        // This must come before the offset in the next line. The rectangle's top is still 0 and
        // the top line carries the scrolling; after the offset it would be counted twice.
        PlaceThumbnailWindows(m_nTopLine);
        m_rcText.OffsetRect(0, -position);
        PlaceStickyIcons();
        // Lines laid out now that fall inside the pane are painted, or the
        // reader sees blank space until he scrolls.
        if (m_nLineCount > linesBefore && linesBefore - m_nTopLine <= perPage) {
            CRect fresh = rc;
            fresh.top = std::max(0, (linesBefore - m_nTopLine - 1) * lh);
            InvalidateRect(&fresh, FALSE);
        }
    } else if (rangeMax > 0) {
        auto clamp = [&](int top) {
            if (m_nLineCount - top < perPage)
                top = m_nLineCount - perPage;
            return std::max(top, 0);
        };
        int target = 0;
        if (bFormat && m_bScrollToHit) {
            // The hit is placed a quarter of a page below the top, so that some text before it can
            // be read. If that lands on a picture in a first paragraph, the view goes to the very
            // top.
            int top = clamp(m_nTopLine - perPage / 4);
            if (top < m_nLineCount && GetLine(top).IsPicture() && GetLine(top).paragraph == 0)
                top = 0;
            target = top * lh;
        } else if (bKeepPosition) {
            for (int i = 0; i < m_nLineCount; ++i)
                if (GetLine(i).section == m_nSavedTopSection &&
                    GetLine(i).offset >= m_dwSavedTopOffset) {
                    target = clamp(i) * lh;
                    break;
                }
        }
        m_nScrollPos = m_nNewScrollPos = 0;
        m_nTopLine = 0;
        OnVScroll(SB_THUMBTRACK, static_cast<UINT>(target), nullptr);
    }
    m_bBusy = 0;
}

// nLine is the line that stands at m_rcText.top. PaintLines passes 0, as its rectangle is already
// scrolled; the idle step in FormatSections passes the top line.
void CArticleTextPane::PlaceThumbnailWindows(int nLine) {
    if (m_thumbnails.empty())
        return;
    CRect client;
    GetClientRect(&client);
    for (int i = 0; i < m_nLineCount;) {
        const TextLineRecord& r = GetLine(i);
        const size_t slot = r.thumbnailSlot;
        if (!r.IsThumbnail() || slot >= m_thumbnails.size() || !m_thumbnails[slot]) {
            ++i;
            continue;
        }
        CWnd* wnd = m_thumbnails[slot]->GetWnd();
        CRect own;
        wnd->GetClientRect(&own);
        const int y = m_rcText.top + (i - nLine) * m_nLineHeight;
        // In a pane 400 wide a thumbnail of 120 on the right stands at 273. The layout gave its
        // text 388 - 125 = 263 pixels, so 10 stay free between them.
        const int x =
            r.kind == kThumbnailLeftLine ? 0 : std::max<int>(client.Width(), 300) - own.Width() - 7;
        m_thumbnails[slot]->MoveTo(x, y, x + own.Width(), y + own.Height());
        wnd->ShowWindow(y + own.Height() > 0 && y < client.Height() ? SW_SHOWNA : SW_HIDE);
        // The window stands once, at the first of the lines beside it.
        while (i < m_nLineCount && GetLine(i).IsThumbnail() && GetLine(i).thumbnailSlot == slot)
            ++i;
    }
}

// Line records keep their slot numbers after this, so whoever reads thumbnailSlot has to test it
// against the size of the list first, as PlaceThumbnailWindows and DrawTextLine do.
void CArticleTextPane::DestroyThumbnailWindows() {
    for (auto& t : m_thumbnails)
        t.reset();
    m_thumbnails.clear();
    m_nThumbnailSlotsUsed = 0;
}
