#pragma once
// The only view: a multi-line edit control without horizontal scrolling, so
// long lines wrap at the window's edge.
#include "platform/afx/win/afxwin.h"

#include <string>

class CPadView : public CEdit {
public:
    BOOL Create(CWnd* pParent);
    std::string GetText() const;
    void SetText(const std::string& text);
    // Finds what after the selection (or before it, going up), selecting it;
    // FALSE when it is not there.
    BOOL FindText(const CString& what, BOOL bMatchCase, BOOL bNext = TRUE);
    // Replaces the selection when it is what, then finds the next one.
    BOOL ReplaceSel(const CString& what, const CString& with, BOOL bMatchCase);
    int ReplaceAll(const CString& what, const CString& with, BOOL bMatchCase);
    // Prints the text, wrapped to the page; FALSE when the printer failed.
    BOOL Print(HDC hPrinter, LPCTSTR lpszDocName);
};
