/*
 * Holds the message numbers, which are zero until one call has Windows assign them by name.
 */
#include "online/month/MonthMessages.h"

UINT g_nNewDaySelectedMsg = 0;
UINT g_nNewMonthSelectedMsg = 0;
UINT g_nMonthInBriefLoadMsg = 0;
UINT g_nWebSitesLoadMsg = 0;
UINT g_nSiteSelectedMsg = 0;

void OVRegisterMonthMessages() {
    // The first number speaks for all: a registered number is not zero, so later calls return at
    // once.
    if (g_nNewDaySelectedMsg)
        return;
    g_nNewDaySelectedMsg = ::RegisterWindowMessage("CalandarWin:NewDaySelected");
    g_nNewMonthSelectedMsg = ::RegisterWindowMessage("CalandarWin:NewMonthSelected");
    g_nMonthInBriefLoadMsg = ::RegisterWindowMessage("MonthInBriefWnd:LoadData");
    g_nWebSitesLoadMsg = ::RegisterWindowMessage("WebSitesWnd:LoadDAta");
    g_nSiteSelectedMsg = ::RegisterWindowMessage("CWebSitesListWnd:SiteSelected");
}
