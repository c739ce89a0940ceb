#pragma once
// The What's Online hub's Article Updates (9), Olden Days (12) and Special
// Reports (13) panes, made with the hub as their parent.
class COnlinePaneWnd;
class CWnd;

// NULL for another pane number, or when the pane's window cannot be made.
COnlinePaneWnd* MakeWhatsOnPane(int nPane, CWnd* pHub);
