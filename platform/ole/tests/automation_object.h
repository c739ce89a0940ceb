#pragma once
// The automation object of the tests: a dispatch map with string and number
// methods, a string property, one that fails and one that quits its program.
#include "platform/afx/win/afxwin.h"
#include "platform/ole/rot.h"

// {0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0}
inline const CLSID CLSID_TestAutomation = {
    0x0F1E2D3C, 0x4B5A, 0x6978, {0x87, 0x96, 0xA5, 0xB4, 0xC3, 0xD2, 0xE1, 0xF0}};

class CTestAutomation : public CCmdTarget {
public:
    CTestAutomation() {
        EnableAutomation();
        ++s_alive;
    }
    ~CTestAutomation() override { --s_alive; }
    static int s_alive;

    CString m_strLast;
    CString m_strView;

protected:
    BSTR Echo(LPCTSTR text) { return (CString("echo:") + text).AllocSysString(); }
    long Add(long a, long b) { return a + b; }
    void Remember(LPCTSTR text) { m_strLast = text; }
    BSTR GetLast() { return m_strLast.AllocSysString(); }
    BSTR GetView() { return m_strView.AllocSysString(); }
    void SetView(LPCTSTR view) { m_strView = view; }
    void Fail() { AfxThrowOleDispatchException(7, "It failed as asked."); }
    void Quit() { PostQuitMessage(0); }
    DECLARE_DISPATCH_MAP()
};
