#pragma once
// The bubble-view window: the kit shows one bubble view in it; a hot spot
// named "RESET" turns the view back to its start on a double click, and the
// window's palette is built from the kit's picture once the kit has loaded.
// One bubble view at a time: the kit's handle is shared by the class.
#include "platform/afx/win/afxwin.h"
#include "platform/bubble/ipx.h"

class CPhotoWin : public CWnd {
public:
    CPhotoWin();
    ~CPhotoWin() override;
    BOOL Create(CWnd* pParent, const CString& strFile, const RECT& rect);
    BOOL GetScriptState();
    void RealizePalette();
    HPALETTE CreatePalette();
    // The palette built when the kit finished loading, or NULL.
    CPalette* GetPalette() { return m_palette.GetSafeHandle() ? &m_palette : nullptr; }
    static HIPX GetKitHandle() { return s_hView; }

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    static LRESULT CALLBACK PhotoProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    CString m_strText;
    CObject* m_pAux = nullptr;
    BITMAPINFO* m_pDib = nullptr;
    int m_nColours = 0;
    CPalette m_palette;

    static HIPX s_hView;
    static WNDPROC s_pfnKitProc;
    static CPhotoWin* s_pLast;
    static CString s_strClass;
};
