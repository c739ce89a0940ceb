// COVRefListBox: printing the list with its own page layout.
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "core/app/OVAppServices.h"
#include "core/app/PrintPageLimit.h"
#include "core/mainwin/FeatureHost.h"
#include "platform/kernel/muldiv.h"
#include "ui/dib/Dib.h"
#include "ui/lists/OVRefListBox.h"

namespace {

constexpr LPCTSTR kHeader = "Printed from Orvalen";
constexpr LPCTSTR kRightsNotice =
    "Copyright \xA9 2001 Orvalen Publishing. All rights reserved. Printed for personal use only.";

// Page units to printer pixels, cut to whole pixels.
struct PageScale {
    int width, height;
    // The product is taken in 64 bits so that a high resolution cannot overflow it, and the
    // division cuts: on a page 2400 pixels wide, X(500) is 1200000 / 4887 = 245.
    int X(int units) const {
        return static_cast<int>(static_cast<long long>(units) * width / COVRefListBox::kPageUnitsX);
    }
    int Y(int units) const {
        return static_cast<int>(static_cast<long long>(units) * height /
                                COVRefListBox::kPageUnitsY);
    }
};

// The longest start of the title that ends before a blank and fits nWidth;
// the rest, from that blank on and trimmed on the left, goes to pRest. A
// title that fits is all first line.
CString SplitTitle(CDC* pDC, const CString& title, int nWidth, CString* pRest) {
    pRest->Empty();
    if (pDC->GetTextExtent(title).cx <= nWidth)
        return title;
    int cut = -1;
    for (int i = title.Find(' '); i >= 0; i = title.Find(' ', i + 1)) {
        if (pDC->GetTextExtent(title.Left(i)).cx > nWidth)
            break;
        cut = i;
    }
    // No blank, or a first word wider than nWidth: the first line comes back empty and the whole
    // title is left to the word-wrapping draw of the rest.
    if (cut < 0) {
        *pRest = title;
        return CString();
    }
    *pRest = title.Mid(cut);
    pRest->TrimLeft();
    return title.Left(cut);
}

void TextCentred(CDC* pDC, const CString& text, int nWidth, int y) {
    const CSize size = pDC->GetTextExtent(text);
    pDC->TextOut((nWidth - size.cx) / 2, y, text);
}

} // namespace

UINT COVRefListBox::PrintIconForMediaType(DWORD dwMediaType) {
    switch (dwMediaType) {
    case OV_MEDIA_PICTURE:
        return 201;
    case OV_MEDIA_PICTURE_SOUND:
        return 205;
    case OV_MEDIA_VIDEO:
        return 215;
    case OV_MEDIA_SIMULATION:
        return 204;
    case OV_MEDIA_ANIMATION:
        return 199;
    case OV_MEDIA_MAP:
        return 200;
    case OV_MEDIA_VR:
    case OV_MEDIA_BUBBLE:
        return 202;
    // Types not listed here, articles among them, give 0, and PrintPage then draws no icon.
    default:
        return 0;
    }
}

void COVRefListBox::PrintList(CString strQuery, int nKind) {
    const int count = GetItemCount();
    if (count < 2 || !m_pList)
        return;
    const int pageLimit = OVPrintPageLimit(OVGetAppServices());
    CWinApp* app = AfxGetApp();
    CPrintDialog dialog(FALSE,
                        PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOPAGENUMS | PD_HIDEPRINTTOFILE |
                            PD_NOSELECTION,
                        this);
    if (!app || app->DoPrintDialog(&dialog) != IDOK)
        return;
    HDC hdc = dialog.GetPrinterDC();
    if (!hdc)
        return;
    CDC dc;
    dc.Attach(hdc);
    DOCINFO info{};
    info.cbSize = sizeof info;
    info.lpszDocName = nKind == 1 ? "Orvalen Multimedia Encyclopedia Topic Search"
                                  : "Orvalen Multimedia Encyclopedia Word Search";
    if (dc.StartDoc(&info) > 0) {
        // -1 stands before the first reference. A page answers the last index it handled and the
        // next begins one after it: if page one answers 17, page two begins at 18. PrintPage
        // handles at least one reference while some are left, so the loop ends.
        int last = -1;
        for (int pages = 0; last < count - 1 && (pageLimit <= 0 || pages < pageLimit); ++pages)
            last = PrintPage(&dc, last, strQuery);
        dc.EndDoc();
    }
    // The handle is taken back before it is deleted, or the destructor of dc would delete it a
    // second time.
    dc.Detach();
    ::DeleteDC(hdc);
}

int COVRefListBox::PrintPage(CDC* pDC, int nLast, const CString& strQuery) {
    const PageScale s{pDC->GetDeviceCaps(HORZRES), pDC->GetDeviceCaps(VERTRES)};
    CFont body, small, heading;
    body.CreatePointFont(110, "Arial", pDC);
    small.CreatePointFont(70, "Arial", pDC);
    LOGFONT lf{};
    body.GetLogFont(&lf);
    lf.lfWeight = FW_BOLD;
    // A negative height asks for the character height without internal leading: 12 points at 600
    // dots per inch is -(12 * 600 / 72) = -100.
    lf.lfHeight = -MulDiv(12, pDC->GetDeviceCaps(LOGPIXELSY), 72);
    std::strncpy(lf.lfFaceName, "Arial", LF_FACESIZE - 1);
    heading.CreateFontIndirect(&lf);

    pDC->StartPage();
    // One logical unit must be one pixel here, since PageScale answers in pixels.
    const int oldMode = pDC->SetMapMode(MM_TEXT);
    const UINT oldAlign = pDC->SetTextAlign(TA_LEFT | TA_TOP);
    CFont* oldFont = pDC->SelectObject(&small);
    TextCentred(pDC, kHeader, s.width, s.Y(100));
    CString query = strQuery;
    query.MakeUpper();
    TextCentred(pDC, query, s.width, s.Y(200));

    struct Icon {
        UINT id;
        CPoint at;
    };
    std::vector<Icon> icons;
    // The references keep 500 units clear at top and bottom: with 3200 pixels of height they run
    // from 250 to 2950.
    int top = s.Y(500);
    const int bottom = s.height - s.Y(500);
    const int right = s.width - s.X(500);
    // Taken from the width alone and used both as the height of a first line and as the side of an
    // icon, which keeps the icons square.
    const int box = s.X(160);
    int handled = nLast;
    BOOL placed = FALSE;
    const int count = GetItemCount();
    for (int i = nLast + 1; i < count; ++i) {
        CReference* ref = m_pList->GetAt(i);
        const int level = ref ? ref->GetOutlineLevel() : -1;
        // A missing reference counts as level -1. What is skipped is still marked handled, so that
        // PrintList moves past it.
        if (level != 0 && level != 3) {
            handled = i; // not printed
            continue;
        }
        const BOOL article = ref->GetMediaType() == OV_MEDIA_ARTICLE;
        pDC->SelectObject(level == 0 ? &heading : &body);
        int room = 0, firstX = 0, restX = 0;
        if (level == 0) {
            // In all three cases room is the width from firstX to a right margin of 500 units, for
            // example 700 + 500 = 1200 for an article.
            room = s.width - s.X(1000), firstX = s.X(500), restX = s.X(550);
        } else if (article) {
            room = s.width - s.X(1200), firstX = s.X(700), restX = s.X(650);
        } else {
            // The icon starts at 700 and is 160 wide, so text at 880 clears it by 20 units.
            room = s.width - s.X(1380), firstX = restX = s.X(880);
        }
        CString rest;
        const CString first = SplitTitle(pDC, ref->GetTitle(), room, &rest);
        // A wrapped article title hangs: its first line moves out to 600 and the rest sits at 650.
        // The room was measured from 700 and is narrower, so the first line still fits.
        if (level == 3 && article && !rest.IsEmpty())
            firstX = s.X(600);
        int restHeight = 0;
        if (!rest.IsEmpty()) {
            CRect measure(restX, top + box, right, top + box);
            restHeight = pDC->DrawText(rest, &measure, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
        }
        // The reference starts the next page, unless it is the first here:
        // one taller than a page is printed rather than never.
        if (top + box + restHeight > bottom && placed)
            break;
        CRect line(firstX, top, right, top + box);
        pDC->DrawText(first, &line, DT_SINGLELINE | DT_BOTTOM | DT_NOPREFIX);
        if (!rest.IsEmpty()) {
            CRect wrapped(restX, top + box, right, top + box + restHeight);
            pDC->DrawText(rest, &wrapped, DT_WORDBREAK | DT_NOCLIP | DT_NOPREFIX);
        }
        if (level == 3 && !article)
            if (const UINT icon = PrintIconForMediaType(ref->GetMediaType()))
                icons.push_back({icon, CPoint(s.X(700), top + s.Y(50))});
        top += box + restHeight;
        handled = i;
        placed = TRUE;
    }

    pDC->SelectObject(&small);
    TextCentred(pDC, kRightsNotice, s.width, s.height - s.Y(100));
    for (const Icon& icon : icons) {
        try {
            CDib picture(icon.id);
            const CRect square(icon.at.x, icon.at.y, icon.at.x + box, icon.at.y + box);
            picture.DrawInRect(pDC, &square);
        } catch (CException* e) {
            e->Delete(); // a picture the program lacks leaves its place empty
        }
    }
    // The local fonts are destroyed on return, so they must not be selected any more.
    pDC->SelectObject(oldFont);
    pDC->SetMapMode(oldMode);
    pDC->SetTextAlign(oldAlign);
    pDC->EndPage();
    return handled;
}
