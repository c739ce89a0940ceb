#pragma once
// The automation object other programs drive the encyclopedia with while it
// runs: a topic search, the article shown, and an article opened by number.
// What comes in is text from another program: it is only ever read as a
// query or as a number.
#include "platform/afx/win/afxwin.h"
#include "platform/ole/rot.h"

class CBaseWindow;

// {5FEF18C9-8ED9-44D9-BE01-4FECA4C919C5}, the class and its dispatch interface.
inline const CLSID CLSID_OrvalenApplication = {
    0x5FEF18C9, 0x8ED9, 0x44D9, {0xBE, 0x01, 0x4F, 0xEC, 0xA4, 0xC9, 0x19, 0xC5}};

class COrvalenApplication : public CCmdTarget {
    DECLARE_DYNCREATE(COrvalenApplication)
public:
    COrvalenApplication();
    ~COrvalenApplication() override;

    // The running-object registration for the program's lifetime.
    BOOL Register();
    void Revoke();

    // The frame the calls reach; the main window when none is given.
    void SetFrame(CBaseWindow* pFrame) { m_pFrame = pFrame; }

protected:
    void DoKeywordSearch(LPCTSTR pszQuery);
    BSTR GetCurrentArticle();
    void GotoArticle(LPCTSTR pszRin);
    CBaseWindow* Frame() const;
    DECLARE_DISPATCH_MAP()

private:
    CBaseWindow* m_pFrame = nullptr;
    DWORD m_dwRegister = 0;
};
