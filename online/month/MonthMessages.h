#pragma once
// The registered messages of the Month In Brief and Web Sites panes and the
// month calendar, by name. OVRegisterMonthMessages fills the numbers once;
// the windows call it as they are made, start-up calls it first.
#include "platform/afx/win/afxwin.h"

// Posted by the calendar to its parent: the picked day (1 to 31), 0.
extern UINT g_nNewDaySelectedMsg; // "CalandarWin:NewDaySelected"
// Posted by the calendar to its parent: the shown month (1 to 12), its year.
extern UINT g_nNewMonthSelectedMsg; // "CalandarWin:NewMonthSelected"
// (0, 0): the Month In Brief pane loads the newest month.
extern UINT g_nMonthInBriefLoadMsg; // "MonthInBriefWnd:LoadData"
// (0, 0): the Web Sites pane folds its panel and empties its list.
extern UINT g_nWebSitesLoadMsg; // "WebSitesWnd:LoadDAta"
// Posted by the site list to its panel: the item's index, the site's RIN.
extern UINT g_nSiteSelectedMsg; // "CWebSitesListWnd:SiteSelected"

void OVRegisterMonthMessages();
