/*
 * Caps a printout by two profile settings, then has the caller's function draw page after page
 * until the last line is out or the cap is reached.
 */
#include "core/app/PrintPageLimit.h"

#include <algorithm>
#include <cstdlib>

#include "core/app/OVAppServices.h"

int OVPrintPageLimit(const COVAppServices* pApp) {
    if (!pApp)
        return 0;
    CString lpl, mp;
    pApp->GetProfileString(&lpl, "Orvalen 2001", "LPL", "");
    if (lpl.CompareNoCase("y") != 0)
        return 0;
    pApp->GetProfileString(&mp, "Orvalen 2001", "MP", "");
    return std::max(std::atoi(mp), 1);
}

void OVPrintPages(const COVAppServices* pApp, CWnd* pOwner, LPCTSTR pszDocName, int nCount,
                  const std::function<int(CDC*, int)>& printPage) {
    const int limit = OVPrintPageLimit(pApp);
    CWinApp* app = AfxGetApp();
    CPrintDialog dialog(FALSE, 0, pOwner);
    if (!app || app->DoPrintDialog(&dialog) != IDOK)
        return;
    HDC hdc = dialog.GetPrinterDC();
    if (!hdc)
        return;
    CDC dc;
    dc.Attach(hdc);
    DOCINFO info{};
    info.cbSize = sizeof info;
    info.lpszDocName = pszDocName;
    if (dc.StartDoc(&info) > 0) {
        int pages = 0;
        // done is the index of the last line drawn, so nCount 0 starts no page. With 100 lines at
        // 40 a page it runs 39, 79, 99; a limit of 2 stops after 79.
        for (int done = -1; done < nCount - 1 && (limit == 0 || pages < limit); ++pages) {
            dc.StartPage();
            done = printPage(&dc, done);
            dc.EndPage();
        }
        dc.EndDoc();
    }
    // Detached first, or dc's destructor would delete the handle a second time.
    dc.Detach();
    ::DeleteDC(hdc);
}
