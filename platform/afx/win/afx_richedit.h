/*
 * Wraps a rich edit control so that callers use typed methods instead of raw window messages. The
 * inline methods turn their arguments into one SendMessage to the control's window and cast the
 * reply. No text, selection or limit is cached here, so the getters ask the control each time, and
 * Create must have made the window before they mean anything. Character positions count from 0
 * through the whole text, and LineFromChar and LineIndex convert between them and line numbers.
 */
#pragma once
// CRichEditCtrl: the rich edit control's wrapper.
#include "platform/afx/afx_string.h"
#include "platform/afx/win/afx_wnd.h"
#include "platform/user/richedit.h"

class CRichEditCtrl : public CWnd {
    DECLARE_DYNAMIC(CRichEditCtrl)
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // The control pulls the data through the callback in es while this call runs, so es and
    // whatever its cookie points to need only live until it returns. A failure is reported in
    // es.dwError.
    long StreamIn(int nFormat, EDITSTREAM& es) {
        return static_cast<long>(
            SendMessage(EM_STREAMIN, static_cast<WPARAM>(nFormat), reinterpret_cast<LPARAM>(&es)));
    }
    void SetRect(LPCRECT lpRect) { SendMessage(EM_SETRECT, 0, reinterpret_cast<LPARAM>(lpRect)); }
    void GetRect(LPRECT lpRect) const {
        SendMessage(EM_GETRECT, 0, reinterpret_cast<LPARAM>(lpRect));
    }
    // The range to search goes in chrg; a match comes back in chrgText, and -1 means none.
    long FindText(DWORD dwFlags, FINDTEXTEX* pFindText) const {
        return static_cast<long>(
            SendMessage(EM_FINDTEXTEX, dwFlags, reinterpret_cast<LPARAM>(pFindText)));
    }
    long LineFromChar(long nIndex) const {
        return static_cast<long>(SendMessage(EM_EXLINEFROMCHAR, 0, nIndex));
    }
    // -1 stands for the line holding the caret.
    int LineIndex(int nLine = -1) const {
        return static_cast<int>(SendMessage(EM_LINEINDEX, static_cast<WPARAM>(nLine)));
    }
    int LineLength(int nLine = -1) const {
        return static_cast<int>(SendMessage(EM_LINELENGTH, static_cast<WPARAM>(nLine)));
    }
    // The buffer's first WORD must hold its size, as EM_GETLINE wants.
    int GetLine(int nIndex, LPTSTR lpszBuffer) const {
        return static_cast<int>(SendMessage(EM_GETLINE, static_cast<WPARAM>(nIndex),
                                            reinterpret_cast<LPARAM>(lpszBuffer)));
    }
    int GetLine(int nIndex, LPTSTR lpszBuffer, int nMaxLength) const;
    int GetLineCount() const { return static_cast<int>(SendMessage(EM_GETLINECOUNT)); }
    int GetFirstVisibleLine() const {
        return static_cast<int>(SendMessage(EM_GETFIRSTVISIBLELINE));
    }
    // The message wants characters in wParam and lines in lParam, the reverse of the parameter
    // order here.
    void LineScroll(int nLines, int nChars = 0) {
        SendMessage(EM_LINESCROLL, static_cast<WPARAM>(nChars), nLines);
    }
    // 0 and -1 select the whole text.
    void SetSel(long nStartChar, long nEndChar) {
        CHARRANGE cr{static_cast<LONG>(nStartChar), static_cast<LONG>(nEndChar)};
        SendMessage(EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&cr));
    }
    void SetSel(CHARRANGE& cr) { SendMessage(EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&cr)); }
    void GetSel(long& nStartChar, long& nEndChar) const {
        CHARRANGE cr{0, 0};
        SendMessage(EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&cr));
        nStartChar = cr.cpMin;
        nEndChar = cr.cpMax;
    }
    void GetSel(CHARRANGE& cr) const { SendMessage(EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&cr)); }
    CString GetSelText() const;
    void HideSelection(BOOL bHide, BOOL bPerm) {
        SendMessage(EM_HIDESELECTION, static_cast<WPARAM>(bHide), bPerm);
    }
    void ReplaceSel(LPCTSTR lpszNewText, BOOL bCanUndo = FALSE) {
        SendMessage(EM_REPLACESEL, static_cast<WPARAM>(bCanUndo),
                    reinterpret_cast<LPARAM>(lpszNewText));
    }
    BOOL SetReadOnly(BOOL bReadOnly = TRUE) {
        return static_cast<BOOL>(SendMessage(EM_SETREADONLY, static_cast<WPARAM>(bReadOnly)));
    }
    COLORREF SetBackgroundColor(BOOL bSysColor, COLORREF cr) {
        return static_cast<COLORREF>(
            SendMessage(EM_SETBKGNDCOLOR, static_cast<WPARAM>(bSysColor), static_cast<LPARAM>(cr)));
    }
    void LimitText(long nChars = 0) { SendMessage(EM_EXLIMITTEXT, 0, nChars); }
    long GetTextLength() const { return static_cast<long>(SendMessage(WM_GETTEXTLENGTH)); }
    // Returns the position after the last character that fitted, which becomes cpMin for the next
    // page. Pass a null pfr when finished to free what the control cached.
    long FormatRange(FORMATRANGE* pfr, BOOL bDisplay = TRUE) {
        return static_cast<long>(SendMessage(EM_FORMATRANGE, static_cast<WPARAM>(bDisplay),
                                             reinterpret_cast<LPARAM>(pfr)));
    }
    void Copy() { SendMessage(WM_COPY); }
    void Clear() { SendMessage(WM_CLEAR); }
};
