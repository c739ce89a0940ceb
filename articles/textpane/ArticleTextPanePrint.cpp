// CArticleTextPane: printing the article, the section at the top of the
// pane, the page from there on, or the paragraphs the selection touches. The
// text is laid out again for the printer with its own fonts; highlighted
// text prints underlined and pictures are scaled to the page. Pages are
// printed whenever a page's lines are ready, so no length of section loses
// text.
#include <algorithm>
#include <cctype>
#include <memory>

#include "articles/textpane/ArticleTextPane.h"
#include "articles/textpane/TextRunCursor.h"
#include "core/app/OVAppServices.h"
#include "core/app/PrintPageLimit.h"
#include "core/mainwin/FeatureHost.h"
#include "core/services/MessageBoxService.h"

namespace {
// PrintPage sets this line at the top and kFooter at the foot of every page it prints; kDocName
// goes only into the DOCINFO that opens the print job.
constexpr const char* kTopLine = "Printed from Orvalen";
constexpr const char* kFooter = "From Orvalen";
constexpr const char* kDocName = "Orvalen Multimedia Encyclopedia Article";
// The print font of each run style (styles 10 to 15 print in the base font).
const int kStylePrintFont[16] = {1, 0, 2, 2, 4, 5, 6, 7, 8, 9, 0, 0, 0, 0, 0, 0};
} // namespace

// lParam carries the part to print as one of the kPrint values PrintPart compares against. The
// result is 0 whether or not anything was printed.
LRESULT CArticleTextPane::OnPrint(WPARAM, LPARAM lParam) {
    PrintPart(static_cast<UINT>(lParam));
    return 0;
}

// Fills the font slots for one print job. Order matters: a slot made by from() reads its base slot
// back, so kPrintBold has to exist before kPrintBoldUnderlined, and kPrintBase before nearly
// everything else.
void CArticleTextPane::CreatePrintFonts(CDC* pDC) {
    // CreatePointFont counts in tenths of a point, so 130 is 13 points, and it needs pDC to turn
    // that into the printer's own units.
    auto point = [&](int slot, int tenths, const char* face) {
        m_printFonts[static_cast<size_t>(slot)] = std::make_unique<CFont>();
        m_printFonts[static_cast<size_t>(slot)]->CreatePointFont(tenths, face, pDC);
    };
    // Makes a variant of a font already in a slot. The base's LOGFONT is copied out before the
    // target slot is replaced, so slot and base may be the same.
    auto from = [&](int slot, int base, auto change) {
        LOGFONT lf{};
        m_printFonts[static_cast<size_t>(base)]->GetLogFont(&lf);
        change(lf);
        m_printFonts[static_cast<size_t>(slot)] = std::make_unique<CFont>();
        m_printFonts[static_cast<size_t>(slot)]->CreateFontIndirect(&lf);
    };
    point(kPrintBase, 130, "Times New Roman");
    from(kPrintBold, kPrintBase, [](LOGFONT& lf) { lf.lfWeight = 700; });
    from(kPrintItalic, kPrintBase, [](LOGFONT& lf) { lf.lfItalic = 1; });
    point(kPrintMono, 130, "Times New Roman");
    point(kPrintSmallA, 90, "Times New Roman");
    point(kPrintSmallB, 90, "Times New Roman");
    point(kPrintSymbol, 130, "Symbol");
    point(kPrintMath, 130, "OrvalenMath");
    from(kPrintSmallAItalic, kPrintSmallA, [](LOGFONT& lf) { lf.lfItalic = 1; });
    from(kPrintSmallBItalic, kPrintSmallB, [](LOGFONT& lf) { lf.lfItalic = 1; });
    from(kPrintUnderlined, kPrintBase, [](LOGFONT& lf) { lf.lfUnderline = 1; });
    from(kPrintBoldUnderlined, kPrintBold, [](LOGFONT& lf) { lf.lfUnderline = 1; });
    from(kPrintItalicUnderlined, kPrintItalic, [](LOGFONT& lf) { lf.lfUnderline = 1; });
    point(kPrintTitle, 160, "Times New Roman");
    // The title font is its own base here: its 16-point description is read first, then the slot
    // is refilled with the bold version.
    from(kPrintTitle, kPrintTitle, [](LOGFONT& lf) { lf.lfWeight = 700; });
}

// The fonts must not be selected into a DC at this point; PrintPart puts the DC's old font back
// before it comes here.
void CArticleTextPane::DeletePrintFonts() {
    for (auto& f : m_printFonts)
        f.reset();
}

// Picks the font for a run word. Bit 0 says that the word holds a style, and bits 1 to 4 are that
// style: a word of 5 gives (5 >> 1) & 15 = 2, which the table sends to slot 2. An even word prints
// in the base font.
CFont* CArticleTextPane::GetPrintFont(WORD wRun, BOOL bUnderline) {
    const int style = (wRun & 1) ? (wRun >> 1) & 15 : -1;
    int slot = style < 0 ? kPrintBase : kStylePrintFont[style];
    if (bUnderline) {
        // The small and symbol styles have no underlined face.
        if (slot == kPrintBase)
            slot = kPrintUnderlined;
        else if (slot == kPrintBold)
            slot = kPrintBoldUnderlined;
        else if (slot == kPrintItalic)
            slot = kPrintItalicUnderlined;
        else if (style >= 10)
            slot = kPrintUnderlined;
    }
    // An empty slot falls back to the base font.
    CFont* f = m_printFonts[static_cast<size_t>(slot)].get();
    return f ? f : m_printFonts[kPrintBase].get();
}

// Appends one record to m_printLines for each printed line of the paragraph and returns how many
// it added, 0 for a paragraph that doesn't print. nWidth is the right edge counted from the left
// of the page, not the width of the column: on a page 2400 wide with a margin of 300 it is 2100,
// so a line at x 300 has 1800 to fill.
int CArticleTextPane::FormatParagraphForPrint(CArticleDocument*, CArticleSection* pSection,
                                              CParagraph* pParagraph, int nSection, int nParagraph,
                                              int nLeft, int nWidth, CDC* pDC, BOOL bNoPictures,
                                              UINT nPart) {
    if (pParagraph->IsHidden() || pParagraph->GetType() >= 4)
        return 0;
    // The paragraph's line count is known only at the end, so its first record is remembered and
    // the count is filled in from there.
    const size_t first = m_printLines.size();
    // The reference returned is good only until the next call, since growing the vector can move
    // the records.
    auto record = [&]() -> TextLineRecord& {
        m_printLines.emplace_back();
        TextLineRecord& r = m_printLines.back();
        r.section = static_cast<short>(nSection);
        r.paragraph = static_cast<short>(nParagraph);
        return r;
    };

    if (pParagraph->IsPicture()) {
        // Every picture paragraph takes its picture's number, printed or
        // not, so the ones after it print their own pictures.
        const int index = m_nPrintPicture++;
        // The number has been taken by now, so leaving here doesn't shift the pictures that
        // follow.
        if (m_nPictureCount == 0 || bNoPictures || nPart == kPrintSelection)
            return 0;
        // The article's very first paragraph prints its picture only when that picture is linked.
        if (nSection == 0 && nParagraph == 0 && !pParagraph->IsLinkedPicture())
            return 0;
        CDib* dib = Picture(index);
        if (!dib || dib->GetHeight() <= 0)
            return 0;
        // Never taller than a page, so every picture finds one.
        const int lines = std::min(static_cast<int>(dib->GetHeight() / m_nLineHeight) + 2,
                                   std::max(m_nPrintLinesPerPage, 2));
        // A picture takes up text lines by its height: 200 high with an m_nLineHeight of 16 gives
        // 200 / 16 + 2 = 14 records, or fewer if the page holds fewer. They differ only in
        // lineInParagraph; PrintPage draws the picture at record 0 and steps over the others.
        for (int i = 0; i < lines; ++i) {
            TextLineRecord& r = record();
            r.kind = kPictureLine;
            r.offset = m_pictureOffsets[static_cast<size_t>(index)];
            r.length = static_cast<DWORD>(PictureLength(index));
            r.x = static_cast<short>(nLeft);
            r.lineInParagraph = static_cast<WORD>(i);
            r.linesOfParagraph = static_cast<WORD>(lines);
            r.runStart = static_cast<DWORD>(index); // the picture's number
        }
        return lines;
    }
    if (pParagraph->IsItem())
        return 0;

    const char* text = pSection->GetText();
    // Offsets count from the start of the section's text, as the selection's and the highlights'
    // do, so they can be compared directly.
    long start = static_cast<long>(pParagraph->GetTextPosition() - text);
    const long end = start + static_cast<long>(pParagraph->GetTextLength());
    // The selection decides only whether a paragraph prints; one that it touches prints in full.
    // end is one past the last character, so a paragraph that ends exactly where the selection
    // starts is left out.
    if (nPart == kPrintSelection) {
        if (nSection == GetSelectionFirstSection() && end <= GetSelectionStartOffset())
            return 0;
        if (nSection == GetSelectionLastSection() && start > GetSelectionEndOffset() + 1)
            return 0;
    }
    int firstX = nLeft, otherX = nLeft;
    // An entry covers paragraphs e[0] to e[1] and gives the indent of the first line in e[2] and
    // of later lines in e[3], in widths of a space. With {3, 5, 4, 2}, paragraph 4 starts 4 spaces
    // in and continues 2 spaces in. The search ends at the first entry that reaches this
    // paragraph, covering it or not, so the entries must be in ascending order.
    if (pParagraph->IsIndented())
        for (int i = 0; i < pSection->GetIndentCount(); ++i) {
            const BYTE* e = pSection->GetIndentEntry(i);
            if (e[1] < nParagraph)
                continue;
            if (e[0] <= nParagraph) {
                const int unit = pDC->GetTextExtent(" ", 1).cx;
                firstX += unit * e[2];
                otherX += unit * e[3];
            }
            break;
        }
    // The cursor is set to the start of each line, and its index and run start go into the record,
    // so that PrintTextLine can open its own cursor there.
    CTextRunCursor run(pSection, 0, 0);
    run.MoveTo(start);
    int n = 0;
    while (start < end) {
        const int x = n == 0 ? firstX : otherX;
        long length = 0;
        int width = 0;
        // A monospaced paragraph is never broken: all of it becomes one line.
        if (pParagraph->IsMonospaced()) {
            length = end - start;
            CFont* old = pDC->SelectObject(m_printFonts[kPrintMono].get());
            width = static_cast<int>(length) * pDC->GetTextExtent(" ", 1).cx;
            pDC->SelectObject(old);
        } else {
            length = BreakLine(pDC, pSection, start, end, nWidth - x, run, &width);
            // Without a positive length start would stand still and the loop would never end, so
            // the rest of the paragraph goes on this line.
            if (length <= 0)
                length = end - start;
        }
        TextLineRecord& r = record();
        r.lineInParagraph = static_cast<WORD>(n++);
        r.offset = static_cast<DWORD>(start);
        r.length = static_cast<DWORD>(length);
        r.x = static_cast<short>(x);
        r.run = static_cast<WORD>(run.Index());
        r.runStart = static_cast<DWORD>(run.Start());
        if (pParagraph->IsCentred() && !pParagraph->IsThumbnail() && width < nWidth - nLeft)
            r.x = static_cast<short>((nWidth - nLeft - width + 125) >> 1);
        start += length;
        run.MoveTo(start);
    }
    // The space below is a record whose length isn't set. PrintPage prints no text for it, yet it
    // uses up a line of the page like the others.
    if (pParagraph->HasSpacingAfter()) {
        TextLineRecord& r = record();
        r.lineInParagraph = static_cast<WORD>(n++);
        r.offset = static_cast<DWORD>(start);
        r.x = static_cast<short>(nLeft);
        r.run = static_cast<WORD>(run.Index());
        r.runStart = static_cast<DWORD>(run.Start());
    }
    for (size_t i = first; i < m_printLines.size(); ++i)
        m_printLines[i].linesOfParagraph = static_cast<WORD>(n);
    return n;
}

// Prints one line in pieces, cut wherever the run or the highlighting changes, because each piece
// needs its own font. y is the bottom of the line, following the text alignment PrintPage sets,
// and the last font used stays selected.
void CArticleTextPane::PrintTextLine(CDC* pDC, const TextLineRecord& r, int y,
                                     CArticleSection* pSection) {
    const char* text = pSection->GetText();
    const int h = m_nPrintLineHeight;
    int x = r.x;
    long p = static_cast<long>(r.offset);
    long left = static_cast<long>(r.length);
    CTextRunCursor run(pSection, r.run, static_cast<long>(r.runStart));
    run.MoveTo(p);
    while (left > 0 && !run.PastEnd()) {
        // A piece ends with its run or with the line, whichever comes first; an empty one ends the
        // line rather than looping forever.
        long piece = std::min(left, run.End() - p);
        if (piece <= 0)
            break;
        while (piece > 0) {
            long start = 0, length = 0;
            long part = piece;
            BOOL underline = FALSE;
            // Lengths here are one less than the number of characters, so start + length is the
            // last marked one. With p 100, 50 characters to print and a mark at 120 of length 9,
            // the passes print 20 plain, then 129 - 120 + 1 = 10 underlined, then 20 plain.
            if (FindStoredHilite(r.section, p, piece - 1, &start, &length)) {
                const long markEnd = start + length; // its last character
                if (start > p) {
                    part = start - p;
                } else {
                    underline = TRUE;
                    part = std::min(piece, markEnd - p + 1);
                }
            }
            CFont* font = GetPrintFont(run.Word(), underline);
            pDC->SelectObject(font);
            // Text in small font A, upright or italic, is raised by a third of a line, 20 units
            // when h is 60. Small font B stays at y.
            const bool raised = font == m_printFonts[kPrintSmallA].get() ||
                                font == m_printFonts[kPrintSmallAItalic].get();
            pDC->TextOut(x, raised ? y - h / 3 : y, text + p, static_cast<int>(part));
            // The width has to be measured while the piece's own font is still selected, or the
            // next piece would start in the wrong place.
            x += pDC->GetTextExtent(text + p, static_cast<int>(part)).cx;
            p += part;
            piece -= part;
            left -= part;
        }
        run.Next();
    }
}

// Prints records nFirst up to but not including nEnd as one page, with top line, title, optional
// heading and footer. An empty strHeading also selects the larger title font.
void CArticleTextPane::PrintPage(CDC* pDC, int nFirst, int nEnd, const CString& strTitle,
                                 const CString& strHeading) {
    const int W = m_nPrintWidth, H = m_nPrintHeight, M = m_nPrintMargin, h = m_nPrintLineHeight;
    pDC->StartPage();
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(RGB(0, 0, 0));
    // With TA_BOTTOM each y passed to TextOut is the bottom of its line, so the first text line,
    // at 7 * h, fills the space from 6 * h to 7 * h.
    pDC->SetTextAlign(TA_LEFT | TA_BOTTOM);
    // Leaves f selected, which the measuring of the title font further down depends on.
    auto centred = [&](CFont* f, const CString& s, int bottom) {
        pDC->SelectObject(f);
        pDC->TextOut((W - pDC->GetTextExtent(s).cx) / 2, bottom, s);
    };
    centred(m_printFonts[kPrintSmallA].get(), kTopLine, h);
    CString title = strTitle;
    title.MakeUpper();
    CFont* titleFont =
        strHeading.IsEmpty() ? m_printFonts[kPrintTitle].get() : m_printFonts[kPrintBold].get();
    pDC->SelectObject(titleFont);
    // A title wider than the page less one margin steps down to bold at base size, and if still
    // too wide to the plain base font. It is measured in capitals, as it prints.
    if (pDC->GetTextExtent(title).cx > W - M) {
        titleFont = m_printFonts[kPrintBold].get();
        pDC->SelectObject(titleFont);
        if (pDC->GetTextExtent(title).cx > W - M)
            titleFont = m_printFonts[kPrintBase].get();
    }
    centred(titleFont, title, 4 * h);
    TEXTMETRIC tm{};
    // The title's font is still selected, so the heading is set one title line below the title,
    // whichever font that came to be.
    pDC->GetTextMetrics(&tm);
    if (!strHeading.IsEmpty())
        centred(m_printFonts[kPrintBase].get(), strHeading, 4 * h + tm.tmHeight);

    CArticleDocument* doc = Document();
    std::unique_ptr<CArticleSection> section;
    for (int i = nFirst; i < nEnd; ++i) {
        const TextLineRecord& r = m_printLines[static_cast<size_t>(i)];
        if (r.IsPicture()) {
            // The records from this one to the picture's last. For a picture of 14 lines met at
            // its first, i moves on by 13 and the loop's own step makes it 14.
            const int rest = r.linesOfParagraph - r.lineInParagraph;
            if (r.lineInParagraph == 0)
                if (CDib* dib = Picture(static_cast<int>(r.runStart))) {
                    // One line of the picture's space stays free below it. With 14 lines, h 60 and
                    // W 2400 the box is 780 high; a 400 by 200 picture could grow to 600 percent
                    // in width but 390 in height, so it prints at 390 percent, 1560 by 780.
                    const int boxHeight = std::max(r.linesOfParagraph - 1, 1) * h;
                    const long pw = std::max<long>(dib->GetWidth(), 1);
                    const long ph = std::max<long>(dib->GetHeight(), 1);
                    const long scale =
                        std::max<long>(std::min<long>(W * 100L / pw, boxHeight * 100L / ph), 1);
                    const int cx = static_cast<int>(pw * scale / 100);
                    const int cy = static_cast<int>(ph * scale / 100);
                    // DrawSized takes a top edge where the text takes a bottom, hence one line
                    // less than in the text's formula.
                    const int top = 7 * h + (i - nFirst - 1) * h;
                    const CRect box((W - cx) / 2, top, (W - cx) / 2 + cx, top + cy);
                    dib->DrawSized(pDC, &box);
                }
            i += rest - 1;
            continue;
        }
        // The section is kept from line to line and fetched again only when the section number
        // changes.
        if (!section || section->GetSectionNumber() != r.section)
            section.reset(doc ? doc->GetSection(r.section) : nullptr);
        if (section && r.length > 0)
            PrintTextLine(pDC, r, 7 * h + (i - nFirst) * h, section.get());
    }
    centred(m_printFonts[kPrintSmallB].get(), kFooter, H - h);
    pDC->EndPage();
}

// Runs a whole print job: dialog, fonts, page measures, then layout and printing by turns.
// m_printLines serves as a queue, filled by FormatParagraphForPrint at the back and emptied by
// PrintPage from the front.
void CArticleTextPane::PrintPart(UINT nPart) {
    if (m_bHighlighterOn)
        ToggleHighlighter();
    CArticleDocument* doc = Document();
    if (!doc || !doc->IsLoaded())
        return;
    COVAppServices* app = OVGetAppServices();
    CString dgp;
    if (app)
        app->GetProfileString(&dgp, "Orvalen 2001", "DGP", "");
    // A DGP setting of "y", in either case, turns pictures off for the job.
    BOOL noPictures = dgp.CompareNoCase("y") == 0;
    const int pageLimit = OVPrintPageLimit(app);

    CWinApp* winApp = AfxGetApp();
    CPrintDialog dialog(FALSE, 0, this);
    if (!winApp || winApp->DoPrintDialog(&dialog) != IDOK)
        return;
    HDC hdc = dialog.GetPrinterDC();
    if (!hdc) {
        OVMessageBox("Error:Cannot Locate Printer!", nullptr, MB_OK);
        return;
    }
    CDC dc;
    dc.Attach(hdc);
    CreatePrintFonts(&dc);
    DOCINFO info{};
    info.cbSize = sizeof info;
    info.lpszDocName = kDocName;
    // If the job can't be started, only the fonts and the DC remain to be released, below.
    if (dc.StartDoc(&info) > 0) {
        m_nPrintWidth = dc.GetDeviceCaps(HORZRES);
        m_nPrintHeight = dc.GetDeviceCaps(VERTRES);
        // LOGPIXELSX is the number of pixels to an inch, so the margin is one inch.
        m_nPrintMargin = dc.GetDeviceCaps(LOGPIXELSX);
        CFont* old = dc.SelectObject(m_printFonts[kPrintBase].get());
        TEXTMETRIC tm{};
        dc.GetTextMetrics(&tm);
        m_nPrintLineHeight = std::max<int>(tm.tmHeight + tm.tmExternalLeading, 1);
        // At least one line a page, or the pages would never move on.
        m_nPrintLinesPerPage = std::max(m_nPrintHeight / m_nPrintLineHeight - 10, 1);
        // The ten lines held back make room for the title block and the footer: at a height of
        // 3000 and lines of 60, P is 50 - 10 = 40, the last text line ends at 420 + 39 * 60 = 2760
        // and the footer at 2940.
        const int P = m_nPrintLinesPerPage;

        int firstSection = 0, lastSection = doc->GetSectionCount() - 1;
        const int top = m_nTopLine < m_nLineCount ? GetLine(m_nTopLine).section : 0;
        if (nPart == kPrintSection) {
            firstSection = lastSection = top;
        } else if (nPart == kPrintPage) {
            // Starts with the section at the top of the view and leaves the last section alone;
            // flush stops the job after one page.
            firstSection = top;
        } else if (nPart == kPrintSelection) {
            // With no selection the last section becomes -1, the min below keeps it there, and the
            // section loop doesn't run.
            if (m_sel.anchorSection < 0 || m_sel.endSection < 0)
                lastSection = -1;
            firstSection = GetSelectionFirstSection();
            lastSection = std::min(lastSection, GetSelectionLastSection());
        }
        // Picture numbers are counted from the first paragraph laid out. Starting at a later
        // section would match paragraphs with the wrong pictures, so none are printed.
        if (firstSection > 0)
            noPictures = TRUE;
        if (m_nPictureCount == 0)
            ScanPictures();

        m_bPrinting = 1;
        m_printLines.clear();
        m_nPrintPicture = 0;
        int page = 1;
        bool stop = false;
        const CString title = doc->GetTitle();
        // Prints pages while a whole page is ready (all that is left with bAll).
        auto flush = [&](bool bAll, int nPictureAt) {
            while (!stop && !m_printLines.empty() &&
                   (bAll || static_cast<int>(m_printLines.size()) >= P)) {
                // With P 40, 30 lines waiting and a picture of 14 just added, 44 lines are ready;
                // the picture starts at 30, so the page is cut at 30 and the picture opens the
                // next. A picture at 0 is never the cut, since that would print an empty page and
                // remove nothing.
                int cut = std::min(static_cast<int>(m_printLines.size()), P);
                // A picture that would cross the page's end begins the next one.
                if (nPictureAt > 0 && nPictureAt < cut + 1 &&
                    static_cast<int>(m_printLines.size()) > P)
                    cut = nPictureAt;
                // The index holds for the first page only, as the erase below shifts the records.
                nPictureAt = -1;
                CString heading;
                if (nPart == kPrintAll && page > 1)
                    heading.Format("Page %d", page);
                PrintPage(&dc, 0, cut, title, heading);
                m_printLines.erase(m_printLines.begin(), m_printLines.begin() + cut);
                // A picture cut by the page end keeps no remnant.
                while (!m_printLines.empty() && m_printLines.front().IsPicture() &&
                       m_printLines.front().lineInParagraph > 0)
                    m_printLines.erase(m_printLines.begin());
                ++page;
                // page already counts the next page here: with a limit of 5 the job stops once
                // page is 6. A limit of 0 means no limit.
                if (nPart == kPrintPage || (pageLimit > 0 && page > pageLimit))
                    stop = true;
            }
        };
        for (int s = std::max(firstSection, 0); s <= lastSection && !stop; ++s) {
            std::unique_ptr<CArticleSection> section(doc->GetSection(s));
            if (!section)
                continue;
            for (int q = 0; q < section->GetParagraphCount() && !stop; ++q) {
                std::unique_ptr<CParagraph> paragraph(section->GetParagraph(q));
                paragraph->SetYear(doc->GetYear());
                // The index the paragraph's first record will get, which flush needs in order to
                // keep a picture whole.
                const int before = static_cast<int>(m_printLines.size());
                const int n = FormatParagraphForPrint(
                    doc, section.get(), paragraph.get(), s, q, m_nPrintMargin,
                    m_nPrintWidth - m_nPrintMargin, &dc, noPictures, nPart);
                flush(false, n > 0 && paragraph->IsPicture() ? before : -1);
            }
        }
        // Prints the last, partly filled page; after a stop it does nothing.
        flush(true, -1);
        m_bPrinting = 0;
        m_printLines.clear();
        m_printLines.shrink_to_fit();
        // The print fonts must be out of the DC before DeletePrintFonts destroys them.
        dc.SelectObject(old);
        dc.EndDoc();
    }
    DeletePrintFonts();
    // Detached so that the CDC's destructor doesn't delete the printer DC a second time.
    dc.Detach();
    ::DeleteDC(hdc);
}
