#pragma once
// The page limit every printout of the program keeps: off unless the
// edition's "LPL" setting is "y" (either case); then at most "MP" pages, and
// at least one page even when "MP" is missing or 0.
#include <functional>

#include "platform/afx/win/afxwin.h"

class COVAppServices;

// 0 for no limit, else the most pages a printout may have.
int OVPrintPageLimit(const COVAppServices* pApp);

// Asks for a printer and prints nCount lines as document pszDocName, a page at
// a time within the program's page limit: printPage draws one page from the
// line after its argument and answers the last line it drew. pApp gives the
// page limit.
void OVPrintPages(const COVAppServices* pApp, CWnd* pOwner, LPCTSTR pszDocName, int nCount,
                  const std::function<int(CDC*, int)>& printPage);
