// CTableMainWin: printing the table page by page, with the heading rows on
// every page, three header lines, the footnotes and a footer.
#include <algorithm>
#include <memory>

#include "articles/document/ArticleDocument.h"
#include "articles/table/TableMainWin.h"
#include "articles/table/TablePaneWin.h"
#include "core/app/OVAppServices.h"
#include "core/app/PrintPageLimit.h"
#include "core/mainwin/FeatureHost.h"
#include "core/services/MessageBoxService.h"

namespace {
constexpr const char* kHeader = "Printed from Orvalen";
constexpr const char* kFooter =
    "Copyright \xA9 2001 Orvalen Publishing. All rights reserved. Printed for personal use only.";
constexpr const char* kLandscapeAdvice =
    "To print wide tables in Orvalen, you must first change your print orientation to "
    "Landscape.  To change your print orientation to Landscape, read these directions and then "
    "select Cancel.  Select Print Setup from the File menu, select Landscape orientation, select "
    "OK.\n\nTo continue printing without changing your print orientation, select OK.";
} // namespace

// Called through ITablePrinter when the layout needs the reader's decision. The box is modal, so
// the answer is known on return, and closing it any way other than OK returns FALSE.
BOOL CTableMainWin::ContinueInPortrait() {
    return OVMessageBox(kLandscapeAdvice, nullptr, MB_OKCANCEL) == IDOK;
}

// The printer DC serves first for measuring and then for output: while m_pPrintDC points at it,
// text is measured in printer units, and the layout made with those widths is what the pages draw.
// A layout total below 1 draws no page, but the job opened by StartDoc is still closed with
// EndDoc.
void CTableMainWin::OnPrint() {
    const int limit = OVPrintPageLimit(OVGetAppServices());
    // A limit of zero or less means that no page limit applies.
    m_bPageLimit = limit > 0;
    m_nMaxPages = limit;
    CWinApp* app = AfxGetApp();
    CPrintDialog dialog(FALSE, 0, this);
    if (app && m_pTable && app->DoPrintDialog(&dialog) == IDOK) {
        HDC hdc = dialog.GetPrinterDC();
        if (!hdc) {
            OVMessageBox("Error:Cannot Locate Printer!", nullptr, MB_OK);
        } else {
            CDC dc;
            dc.Attach(hdc);
            DOCINFO info{};
            info.cbSize = sizeof info;
            info.lpszDocName = "Orvalen Multimedia Encyclopedia Table";
            if (dc.StartDoc(&info) > 0) {
                m_nPageWidth = dc.GetDeviceCaps(HORZRES);
                m_nPageHeight = dc.GetDeviceCaps(VERTRES);
                m_pPrintDC = &dc;
                const int total = m_pTable->LayOutForPrint(*this, m_nPageWidth, m_nPageHeight);
                if (total >= 1) {
                    PreparePages(&dc);
                    PrintPages(&dc);
                }
                m_pPrintDC = nullptr;
                dc.EndDoc();
                // EndPrinting puts back what PreparePages saved, so it may run only after
                // PreparePages has; otherwise it would restore stale values.
                if (total >= 1)
                    EndPrinting();
            }
            // Without Detach the CDC destructor would delete the same handle a second time.
            dc.Detach();
            ::DeleteDC(hdc);
        }
    }
    // Reached on every path, a cancelled dialog included.
    CreateScreenFonts();
}

// Works out all that stays the same from page to page. It needs the finished print layout and the
// printer fonts.
void CTableMainWin::PreparePages(CDC* pDC) {
    m_crSavedBackground = m_crBackground;
    m_crBackground = PALETTERGB(255, 255, 255);
    m_nSavedLeftMargin = m_nLeftMargin;
    const int tableWidth = m_pTable->m_printResults.tableWidth;
    // A centred table of 1800 units on a page 2400 wide starts at 300; one that is not centred, or
    // fills the page, starts at 90.
    m_nLeftMargin =
        tableWidth < m_nPageWidth && m_pTable->m_bCentre ? (m_nPageWidth - tableWidth) / 2 : 90;
    m_nHeaderLines = 3;
    // Each text is measured in the font PrintPage draws it with, or the centring would be off.
    CFont* old = pDC->SelectObject(&m_printFonts[kPrintSmall]);
    m_nHeaderX = std::max(0, (m_nPageWidth - pDC->GetTextExtent(kHeader).cx) / 2);
    m_nFooterX = (m_nPageWidth - pDC->GetTextExtent(kFooter).cx) / 2;
    m_strTitle.Empty();
    if (m_pDocument) {
        std::unique_ptr<CStringArray> titles(m_pDocument->GetSectionTitles());
        if (titles && titles->GetSize() > 0)
            m_strTitle = titles->GetAt(0).Left(127);
    }
    pDC->SelectObject(&m_printFonts[kPrintRegular]);
    m_nTitleX = std::max(0, (m_nPageWidth - pDC->GetTextExtent(m_strTitle).cx) / 2);
    pDC->SelectObject(old);

    const TableLayoutResults& r = m_pTable->m_printResults;
    const int lh = std::max(m_printMetrics.lineHeight, 1);
    // With 66 lines on the page, 4 heading lines and 5 footnote lines, 66 - 4 - 5 - 7 leaves 50
    // body lines.
    m_nLinesPerPage = m_nPageHeight / lh;
    // At least one body line a page, so every page moves the table on.
    m_nBodyLinesPerPage = std::max(m_nLinesPerPage - r.headingLines - r.footnoteLines - 7, 1);
    const int body = std::max(r.totalLines - r.headingLines, 0);
    if (m_nBodyLinesPerPage < body) {
        // 120 body lines at 50 a page give 2 full pages and a rest of 20, so 3 pages. Exactly 100
        // lines give 2 pages, and the rest becomes 50 so that the last page is not printed empty.
        m_nPages = body / m_nBodyLinesPerPage;
        m_nRest = body % m_nBodyLinesPerPage;
        if (m_nRest > 0)
            ++m_nPages;
        else
            m_nRest = m_nBodyLinesPerPage;
    } else {
        m_nPages = 1;
        m_nBodyLinesPerPage = m_nRest = body;
    }
}

// Line ranges are half open and start after the heading lines. With 4 heading lines and 120 body
// lines at 50 a page, the pages cover 4 to 54, 54 to 104 and 104 to 124.
void CTableMainWin::PrintPages(CDC* pDC) {
    int first = m_pTable->m_printResults.headingLines;
    for (int page = 1; page <= m_nPages; ++page) {
        const int end = first + (page == m_nPages ? m_nRest : m_nBodyLinesPerPage);
        PrintPage(pDC, first, end, page);
        first = end;
        if (m_bPageLimit && page == m_nMaxPages)
            break;
    }
}

void CTableMainWin::PrintPage(CDC* pDC, int nFirst, int nEnd, int nPage) {
    pDC->StartPage();
    pDC->SetTextAlign(TA_LEFT | TA_TOP);
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(RGB(0, 0, 0));
    const int lh = m_printMetrics.lineHeight;
    CFont* old = pDC->SelectObject(&m_printFonts[kPrintSmall]);
    pDC->TextOut(m_nHeaderX, m_printMetrics.heightLessDescent, kHeader);
    pDC->SelectObject(&m_printFonts[kPrintRegular]);
    pDC->TextOut(m_nTitleX, lh + m_printMetrics.heightLessDescent, m_strTitle);
    CString number;
    number.Format("Page %d", nPage);
    // The width is taken while the regular font is still selected, so the number ends 200 units
    // from the right edge.
    pDC->TextOut(m_nPageWidth - pDC->GetTextExtent(number).cx - 200, (m_nHeaderLines - 1) * lh,
                 number);
    pDC->SelectObject(old);
    if (m_pTextPane)
        m_pTextPane->PrintPage(pDC, &m_printMetrics, nFirst, nEnd);
    if (m_pTable->m_bHasFootnotes && m_pFootnotePane) {
        m_nFootnoteBaseLine = m_nLinesPerPage - (m_pTable->m_printResults.footnoteLines + 1);
        m_pFootnotePane->PrintFootnotes(pDC, &m_printMetrics);
    }
    old = pDC->SelectObject(&m_printFonts[kPrintSmall]);
    pDC->TextOut(m_nFooterX, (m_nLinesPerPage - 1) * lh, kFooter);
    pDC->SelectObject(old);
    pDC->EndPage();
}

// The panes read these same members when they draw on the screen, so the printing values must not
// stay behind.
void CTableMainWin::EndPrinting() {
    m_nLeftMargin = m_nSavedLeftMargin;
    m_crBackground = m_crSavedBackground;
    m_nFootnoteBaseLine = 0;
}
