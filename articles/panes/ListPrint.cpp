/*
 * Prints a list of entries page by page, indented by level and, for an outline, with icons.
 * PrintPage does the layout for both drawing and counting: it takes the last entry already
 * printed, -1 at the start, and returns the last one it placed, which is passed in for the next
 * page. CountPages and Print use the same routine, so on the same device their page breaks agree.
 */
#include "articles/panes/ListPrint.h"

#include <algorithm>
#include <memory>

#include "core/app/OVAppServices.h"
#include "core/app/PrintPageLimit.h"
#include "core/mainwin/FeatureHost.h"
#include "ui/dib/Dib.h"

struct CListPrint::Fonts {
    CFont text, small, bold;
};

// Drops words from the end until the text fits. If "Solar energy systems" has room only for "Solar
// energy", that is returned and *pRest gets "systems"; when all of it fits, *pRest is empty.
CString CListPrint::CutToFit(CDC* pDC, const CString& text, int nRoom, CString* pRest) {
    CString first = text;
    while (pDC->GetTextExtent(first).cx > nRoom) {
        const int blank = first.ReverseFind(' ');
        if (blank < 0) {
            // No blank to cut at: all of it goes below, word-wrapped.
            first.Empty();
            break;
        }
        first = first.Left(blank);
    }
    CString rest = text.Mid(first.GetLength());
    rest.TrimLeft();
    *pRest = rest;
    return first;
}

void CListPrint::DrawIcon(CDC* pDC, int nCode, int x, int y) {
    // The resolution library is searched before the program's own resources. The first module that
    // has the icon settles it, even if the picture cannot be read.
    for (HMODULE module : {OVGetResolutionLibrary(), AfxGetResourceHandle()}) {
        if (!module)
            continue;
        HRSRC res = ::FindResource(module, MAKEINTRESOURCE(nCode), "ICON");
        if (!res)
            continue;
        try {
            CDib picture(module, res);
            picture.StretchDraw(pDC, x, y, X(160), X(160));
        } catch (CException* e) {
            e->Delete(); // a picture that does not read is left out
        }
        return;
    }
}

int CListPrint::PrintPage(CDC* pDC, int nLast, BOOL bDraw) {
    const int width = pDC->GetDeviceCaps(HORZRES), height = pDC->GetDeviceCaps(VERTRES);
    m_sx = width / static_cast<double>(kPageWidth);
    m_sy = height / static_cast<double>(kPageHeight);
    const int dpi = std::max(pDC->GetDeviceCaps(LOGPIXELSY), 1);
    Fonts fonts;
    auto make = [&](CFont& f, int points, int weight) {
        // Points to pixels: 11 points at 300 dpi give -45, and the minus sign asks for character
        // height rather than cell height.
        f.CreateFont(-points * dpi / 72, 0, 0, 0, weight, FALSE, FALSE, FALSE, ANSI_CHARSET,
                     OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH,
                     "Arial");
    };
    make(fonts.text, 11, FW_NORMAL);
    make(fonts.small, 7, FW_NORMAL);
    make(fonts.bold, 12, FW_BOLD);
    const UINT oldAlign = pDC->SetTextAlign(TA_TOP | TA_LEFT);
    CFont* oldFont = pDC->SelectObject(&fonts.small);
    if (bDraw) {
        pDC->SetBkMode(TRANSPARENT);
        CRect header(0, Y(100), width, Y(200));
        pDC->DrawText("Printed from Orvalen", &header, DT_CENTER | DT_SINGLELINE | DT_NOPREFIX);
        CString title = m_title;
        title.MakeUpper();
        header.SetRect(0, Y(200), width, Y(300));
        pDC->DrawText(title, &header, DT_CENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    const int right = width - X(500), limit = height - Y(500);
    int y = Y(500);
    int printed = nLast;
    struct Icon {
        int code, top;
    };
    std::vector<Icon> icons;
    const int count = static_cast<int>(m_entries.size());
    for (int i = nLast + 1; i < count; ++i) {
        const ListPrintEntry& e = m_entries[static_cast<size_t>(i)];
        const BOOL boldLine = e.level == 0;
        pDC->SelectObject(boldLine ? &fonts.bold : &fonts.text);
        int x = 500, xc = 550;
        if (e.level == 1) {
            x = 600, xc = 650;
        } else if (e.level >= 2) {
            // An icon stands at 700 and is 160 wide, so it ends at 860 and the text beside it
            // starts at 880.
            x = e.code ? 880 : 700;
            xc = e.code ? 880 : 750;
        }
        x = X(x), xc = X(xc);
        CString rest;
        const CString first = CutToFit(pDC, e.text, right - x, &rest);
        // An outline line is as high as the square an icon is drawn in, whatever its font; in the
        // other list the text sets the height.
        const int h1 =
            m_kind == kOutline ? X(160) : static_cast<int>(pDC->GetTextExtent(e.text).cy);
        int hc = 0;
        CRect wrap(xc, y + h1, right, y + h1);
        if (!rest.IsEmpty()) {
            pDC->DrawText(rest, &wrap, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
            hc = wrap.Height();
        }
        // The first entry is accepted even when it is too tall. Without that the page would stay
        // empty, nLast would not advance and CountPages would never end.
        const BOOL firstOnPage = i == nLast + 1;
        if (y + h1 + hc > limit && !firstOnPage)
            break;
        if (bDraw) {
            // An entry taller than the page keeps what fits of it.
            CRect box(x, y, right, std::min(y + h1, limit));
            pDC->DrawText(first, &box, DT_SINGLELINE | DT_BOTTOM | DT_NOPREFIX);
            if (!rest.IsEmpty()) {
                CRect below(xc, y + h1, right, std::min(y + h1 + hc, limit));
                if (below.bottom > below.top)
                    pDC->DrawText(rest, &below, DT_WORDBREAK | DT_NOPREFIX);
            }
            if (m_kind == kOutline && e.code)
                icons.push_back({e.code, y});
        }
        y += h1 + hc;
        printed = i;
    }
    for (const Icon& icon : icons)
        DrawIcon(pDC, icon.code, X(700), icon.top + Y(50));
    // The page's fonts are destroyed on return, so none of them may still be selected in the DC.
    pDC->SelectObject(oldFont);
    pDC->SetTextAlign(oldAlign);
    return printed;
}

int CListPrint::CountPages(CDC* pDC) {
    int pages = 0;
    // With ten entries, a first page ending at entry 5 and a second at 9 make two pages. An empty
    // list has none.
    for (int last = -1; last < static_cast<int>(m_entries.size()) - 1; ++pages)
        last = PrintPage(pDC, last, FALSE);
    return pages;
}

void CListPrint::Print(CWnd* pOwner, LPCTSTR pszDocName) {
    OVPrintPages(OVGetAppServices(), pOwner, pszDocName, static_cast<int>(m_entries.size()),
                 [this](CDC* pDC, int nLast) { return PrintPage(pDC, nLast, TRUE); });
}
