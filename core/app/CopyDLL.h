#pragma once
// The window that copies the screen-size resource library from the disc: it
// says what it does, copies at once and closes itself with the result.
#include "platform/afx/win/afxwin.h"

class COVAppServices;

class CCopyDLL : public CDialog {
public:
    enum { IDD = 273 };
    CCopyDLL(LPCTSTR pszName, LPCTSTR pszSource, LPCTSTR pszDest, CWnd* pParent,
             COVAppServices& app);
    BOOL OnInitDialog() override;

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnPaint();
    void OnSize(UINT nType, int cx, int cy);
    LRESULT OnCopyNow(WPARAM wParam, LPARAM lParam);
    LRESULT OnCopyDone(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    CWnd* m_pParent;
    CString m_strName;
    CString m_strSource;
    CString m_strDest;
    COVAppServices& m_app;
};
