#pragma once
// The Month In Brief (10) and Web Sites (11) panes of the What's Online hub.
class CCloud;
class COnlinePaneWnd;
class CWnd;

// A new pane made with the hub as parent and the pane number as its id;
// NULL for another number or when the window cannot be made. The Web Sites
// pane starts the browser through pCloud (NULL: no site opens).
COnlinePaneWnd* MakeMonthPane(int nPane, CWnd* pHub, CCloud* pCloud);
