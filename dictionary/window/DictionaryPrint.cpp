/*
 * Holds the printing steps shared by the dictionary panes. StartDictionaryPrint shows the dialog
 * and hands back a started document. The caller then makes the fonts for that DC, opens a page,
 * prints header, rows and footer, closes the page and gives the DC to EndDictionaryPrint. Header
 * and footer put the previous font back, so the font set can be destroyed once printing ends.
 */
#include "dictionary/window/DictionaryPrint.h"

#include <cstdlib>

#include "core/app/OVAppServices.h"
#include "core/mainwin/FeatureHost.h"

const char kDictionaryFooter[] =
    "Definitions from the GNU Collaborative International Dictionary of English, "
    "under the GNU General Public License.";

namespace {

void Centred(CDC* pDC, LPCTSTR text, int y) {
    const int width = pDC->GetDeviceCaps(HORZRES);
    CRect r(10, y, width - 10, y + 200);
    pDC->DrawText(text, -1, &r, DT_CENTER | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
}

} // namespace

int DictionaryPageLimit() {
    COVAppServices* app = OVGetAppServices();
    if (!app)
        return 0;
    CString limited, pages;
    app->GetProfileString(&limited, "Orvalen 2001", "LPL", "");
    if (limited.CompareNoCase("y") != 0)
        return 0;
    app->GetProfileString(&pages, "Orvalen 2001", "MP", "0");
    // A limit of no pages still prints the first.
    const int n = std::atoi(pages);
    // An "MP" of "3" gives 3; "0", a negative number or text without digits gives 1, because 0
    // already tells the caller there is no limit.
    return n > 0 ? n : 1;
}

std::unique_ptr<CDC> StartDictionaryPrint(CWnd* pOwner, LPCTSTR pszDocName) {
    CWinApp* app = AfxGetApp();
    CPrintDialog dialog(FALSE,
                        PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOPAGENUMS | PD_HIDEPRINTTOFILE |
                            PD_NOSELECTION,
                        pOwner);
    if (!app || app->DoPrintDialog(&dialog) != IDOK || !dialog.GetPrinterDC())
        return nullptr;
    auto dc = std::make_unique<CDC>();
    // The CDC owns the dialog's DC from here on. Both ways out detach it before DeleteDC, so the
    // CDC destructor finds nothing to delete a second time.
    dc->Attach(dialog.GetPrinterDC());
    DOCINFO info{};
    info.cbSize = sizeof info;
    info.lpszDocName = pszDocName;
    if (dc->StartDoc(&info) <= 0) {
        ::DeleteDC(dc->Detach());
        return nullptr;
    }
    return dc;
}

void EndDictionaryPrint(std::unique_ptr<CDC> dc) {
    dc->EndDoc();
    ::DeleteDC(dc->Detach());
}

void MakeDictionaryPrintFonts(CDC* pDC, DictionaryPrintFonts& fonts) {
    // Sizes are in tenths of a point, so 110 is 11 points, scaled to the printer through pDC. Bold
    // and italic are cut from this font's LOGFONT, which keeps their height equal.
    fonts.normal.CreatePointFont(110, "Arial", pDC);
    LOGFONT lf{};
    fonts.normal.GetLogFont(&lf);
    lf.lfWeight = FW_BOLD;
    fonts.bold.CreateFontIndirect(&lf);
    // The same LOGFONT is used again, so the bold weight must be undone or the italic would be
    // bold too.
    lf.lfWeight = FW_NORMAL;
    lf.lfItalic = TRUE;
    fonts.italic.CreateFontIndirect(&lf);
    fonts.small.CreatePointFont(70, "Arial", pDC);
}

void PrintDictionaryHeader(CDC* pDC, DictionaryPrintFonts& fonts) {
    CFont* old = pDC->SelectObject(&fonts.small);
    pDC->SetBkMode(TRANSPARENT);
    Centred(pDC, "Printed from Orvalen", 100);
    pDC->SelectObject(old);
}

void PrintDictionaryFooter(CDC* pDC, DictionaryPrintFonts& fonts) {
    CFont* old = pDC->SelectObject(&fonts.small);
    // Centred draws in a box 200 units tall, so this one ends at the bottom of the printable area.
    Centred(pDC, kDictionaryFooter, pDC->GetDeviceCaps(VERTRES) - 200);
    pDC->SelectObject(old);
}
