/*
 * Wraps GDI handles and device contexts in classes whose methods follow the GDI functions of the
 * same names. A drawing object gets its handle from a Create call, Attach or FromHandle; a CDC
 * selects it, draws with it and hands back what was selected before. The typed FromHandle calls
 * share one template that checks the real class of the wrapper it finds. Wrappers made for foreign
 * handles are temporary and go at DeleteTempMap, so their pointers are for use at once. The three
 * window DCs tie a CDC to one window between constructor and destructor.
 */
#pragma once
// CDC and its window kinds (CPaintDC, CClientDC, CWindowDC), and the
// CGdiObject family (CPen, CBrush, CFont, CBitmap, CPalette, CRgn).
#include "platform/afx/afx.h"
#include "platform/font/wintext.h"
#include "platform/gdi/wingdi.h"
#include "platform/print/winspool.h"
#include "platform/user/winuser.h"

#include <typeinfo>

class CWnd;

class CGdiObject : public CObject {
    DECLARE_DYNCREATE(CGdiObject)
public:
    CGdiObject() = default;
    ~CGdiObject() override;
    HGDIOBJ m_hObject = nullptr;
    HGDIOBJ GetSafeHandle() const;
    operator HGDIOBJ() const { return GetSafeHandle(); }
    static CGdiObject* PASCAL FromHandle(HGDIOBJ h);
    // The wrapper of a handle as a T. A handle whose permanent owner is of
    // another class (a CGdiObject made from a stock pen, say) gets a typed
    // temporary of its own instead of a bad cast.
    template <class T> static T* PASCAL FromHandleAs(HGDIOBJ h) {
        CGdiObject* o = FromHandle(h);
        // A null wrapper is passed on as null, so TypedTemporary is not asked to make anything for
        // it.
        if (!o)
            return nullptr;
        // The check uses the object's run-time class: a CPen asked for as a CPen comes back as it
        // is, while a plain CGdiObject that holds a pen fails the cast and goes on to the typed
        // temporary.
        if (T* t = dynamic_cast<T*>(o))
            return t;
        // The lambda captures nothing, so it converts to the plain function pointer that
        // TypedTemporary takes, and T needs a default constructor. For CPen the call passes
        // typeid(CPen) and a function that returns a new CPen. The cast back to T is unchecked, so
        // the object returned must be of the class that typeid names.
        return static_cast<T*>(
            TypedTemporary(h, typeid(T), [] { return static_cast<CGdiObject*>(new T); }));
    }
    static void PASCAL DeleteTempMap();
    BOOL Attach(HGDIOBJ h);
    HGDIOBJ Detach();
    // GDI does not delete a pen, brush, font or bitmap that is still selected into a DC; select
    // the former object back first.
    BOOL DeleteObject();
    int GetObject(int nCount, LPVOID lpObject) const;
    BOOL CreateStockObject(int nIndex);
    BOOL UnrealizeObject();

private:
    // Kept out of the template so that one function can serve all the classes: type says which
    // class is wanted and make builds one. Both must name the same class.
    static CGdiObject* TypedTemporary(HGDIOBJ h, const std::type_info& type, CGdiObject* (*make)());
};

class CPen : public CGdiObject {
    DECLARE_DYNAMIC(CPen)
public:
    CPen() = default;
    CPen(int nPenStyle, int nWidth, COLORREF crColor);
    // Hides the base function, so CPen::FromHandle gives a CPen* without a cast by the caller.
    // Inside FromHandleAs the unqualified name still means the CGdiObject version, so the two do
    // not call each other in a circle.
    static CPen* PASCAL FromHandle(HPEN h) { return CGdiObject::FromHandleAs<CPen>(h); }
    BOOL CreatePen(int nPenStyle, int nWidth, COLORREF crColor);
    BOOL CreatePenIndirect(LPLOGPEN lpLogPen);
    operator HPEN() const { return static_cast<HPEN>(GetSafeHandle()); }
};

class CBrush : public CGdiObject {
    DECLARE_DYNAMIC(CBrush)
public:
    CBrush() = default;
    // Explicit because COLORREF is a plain integer type; otherwise any number could turn into a
    // brush unnoticed.
    explicit CBrush(COLORREF crColor);
    static CBrush* PASCAL FromHandle(HBRUSH h) { return CGdiObject::FromHandleAs<CBrush>(h); }
    BOOL CreateSolidBrush(COLORREF crColor);
    BOOL CreatePatternBrush(class CBitmap* pBitmap);
    BOOL CreateBrushIndirect(const LOGBRUSH* lpLogBrush);
    operator HBRUSH() const { return static_cast<HBRUSH>(GetSafeHandle()); }
};

class CFont : public CGdiObject {
    DECLARE_DYNAMIC(CFont)
public:
    static CFont* PASCAL FromHandle(HFONT h) { return CGdiObject::FromHandleAs<CFont>(h); }
    BOOL CreateFontIndirect(const LOGFONT* lpLogFont);
    BOOL CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int nWeight,
                    BYTE bItalic, BYTE bUnderline, BYTE cStrikeOut, BYTE nCharSet,
                    BYTE nOutPrecision, BYTE nClipPrecision, BYTE nQuality, BYTE nPitchAndFamily,
                    LPCSTR lpszFacename);
    // Size in tenths of a point, at the screen's 96 dpi unless pDC says otherwise.
    BOOL CreatePointFont(int nPointSize, LPCSTR lpszFaceName, class CDC* pDC = nullptr);
    // The height in the LOGFONT counts in tenths of a point, as nPointSize does above: 120 is 12
    // points, which at 96 dpi makes 12 * 96 / 72 = 16 pixels.
    BOOL CreatePointFontIndirect(const LOGFONT* lpLogFont, class CDC* pDC = nullptr);
    int GetLogFont(LOGFONT* pLogFont) { return GetObject(sizeof(LOGFONT), pLogFont); }
    operator HFONT() const { return static_cast<HFONT>(GetSafeHandle()); }
};

class CBitmap : public CGdiObject {
    DECLARE_DYNAMIC(CBitmap)
public:
    static CBitmap* PASCAL FromHandle(HBITMAP h) { return CGdiObject::FromHandleAs<CBitmap>(h); }
    // GDI expects each row of lpBits to fill whole 16-bit words: a 1-bit row 20 pixels wide needs
    // 3 bytes but takes 4.
    BOOL CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitcount, const void* lpBits);
    BOOL CreateBitmapIndirect(LPBITMAP lpBitmap);
    // Pass the DC that the bitmap will be shown on. A new memory DC holds a monochrome bitmap, and
    // a bitmap made compatible with it is monochrome too.
    BOOL CreateCompatibleBitmap(class CDC* pDC, int nWidth, int nHeight);
    BOOL LoadBitmap(UINT nIDResource);
    BOOL LoadBitmap(LPCSTR lpszResourceName);
    int GetBitmap(BITMAP* pBitMap) { return GetObject(sizeof(BITMAP), pBitMap); }
    DWORD GetBitmapBits(DWORD dwCount, LPVOID lpBits) const;
    DWORD SetBitmapBits(DWORD dwCount, const void* lpBits);
    operator HBITMAP() const { return static_cast<HBITMAP>(GetSafeHandle()); }
};

class CPalette : public CGdiObject {
    DECLARE_DYNAMIC(CPalette)
public:
    static CPalette* PASCAL FromHandle(HPALETTE h) { return CGdiObject::FromHandleAs<CPalette>(h); }
    BOOL CreatePalette(LPLOGPALETTE lpLogPalette);
    UINT GetPaletteEntries(UINT nStartIndex, UINT nNumEntries,
                           LPPALETTEENTRY lpPaletteColors) const;
    UINT SetPaletteEntries(UINT nStartIndex, UINT nNumEntries, LPPALETTEENTRY lpPaletteColors);
    void AnimatePalette(UINT nStartIndex, UINT nNumEntries, LPPALETTEENTRY lpPaletteColors);
    UINT GetNearestPaletteIndex(COLORREF crColor) const;
    int GetEntryCount();
    operator HPALETTE() const { return static_cast<HPALETTE>(GetSafeHandle()); }
};

class CRgn : public CGdiObject {
    DECLARE_DYNAMIC(CRgn)
public:
    static CRgn* PASCAL FromHandle(HRGN h) { return CGdiObject::FromHandleAs<CRgn>(h); }
    // The right and bottom edges lie outside the region: (0, 0, 10, 10) covers 0 to 9 both ways.
    BOOL CreateRectRgn(int x1, int y1, int x2, int y2);
    BOOL CreateRectRgnIndirect(LPCRECT lpRect);
    BOOL CreateEllipticRgn(int x1, int y1, int x2, int y2);
    BOOL CreateEllipticRgnIndirect(LPCRECT lpRect);
    BOOL CreateRoundRectRgn(int x1, int y1, int x2, int y2, int x3, int y3);
    BOOL CreatePolygonRgn(LPPOINT lpPoints, int nCount, int nMode);
    // Writes the result into the region this object already holds and does not create one, so call
    // a Create method first. With RGN_COPY GDI uses only the first source.
    int CombineRgn(CRgn* pRgn1, CRgn* pRgn2, int nCombineMode);
    BOOL EqualRgn(CRgn* pRgn) const;
    int OffsetRgn(int x, int y);
    int OffsetRgn(POINT point) { return OffsetRgn(point.x, point.y); }
    int GetRgnBox(LPRECT lpRect) const;
    BOOL PtInRegion(int x, int y) const;
    BOOL PtInRegion(POINT point) const { return PtInRegion(point.x, point.y); }
    BOOL RectInRegion(LPCRECT lpRect) const;
    void SetRectRgn(int x1, int y1, int x2, int y2);
    operator HRGN() const { return static_cast<HRGN>(GetSafeHandle()); }
};

class CDC : public CObject {
    DECLARE_DYNCREATE(CDC)
public:
    CDC() = default;
    ~CDC() override;
    HDC m_hDC = nullptr;
    HDC m_hAttribDC = nullptr;
    HDC GetSafeHdc() const;
    operator HDC() const { return GetSafeHdc(); }
    static CDC* PASCAL FromHandle(HDC hDC);
    static void PASCAL DeleteTempMap();
    BOOL Attach(HDC hDC);
    HDC Detach();
    // The new DC starts with a bitmap of one pixel, so select a bitmap of the wanted size before
    // drawing.
    BOOL CreateCompatibleDC(CDC* pDC);
    BOOL DeleteDC();
    CWnd* GetWindow() const;
    int SaveDC();
    // Restoring a level also drops the levels saved after it: after saves 1 and 2, RestoreDC(1)
    // discards both. A negative number counts back from the latest, so -1 undoes the last SaveDC.
    BOOL RestoreDC(int nSavedDC);
    int GetDeviceCaps(int nIndex) const;
    // Printer DCs (and DCs a print loop marks) are printing.
    BOOL IsPrinting() const;
    BOOL m_bPrinting = FALSE;
    // The order of a print job is StartDoc, then StartPage and EndPage around each page, then
    // EndDoc; AbortDoc ends it early instead.
    int StartDoc(LPDOCINFO lpDocInfo);
    int StartDoc(LPCSTR lpszDocName);
    int StartPage();
    int EndPage();
    int EndDoc();
    int AbortDoc();
    // GDI calls lpfn during printing, and FALSE from it cancels the job. The callback gets no
    // pointer of the caller's, so its state has to be reachable some other way.
    int SetAbortProc(BOOL(CALLBACK* lpfn)(HDC, int));

    CGdiObject* SelectStockObject(int nIndex);
    // Keep the returned former pen and select it back before the new one is destroyed.
    CPen* SelectObject(CPen* pPen);
    CBrush* SelectObject(CBrush* pBrush);
    CFont* SelectObject(CFont* pFont);
    CBitmap* SelectObject(CBitmap* pBitmap);
    // GDI copies a region when it is selected, so the result is a region kind rather than a former
    // object, and the CRgn may go afterwards.
    int SelectObject(CRgn* pRgn);
    CGdiObject* SelectObject(CGdiObject* pObject);
    HGDIOBJ SelectObject(HGDIOBJ hObject);
    // A CPalette* given to SelectObject would compile through the CGdiObject overload, but GDI
    // selects palettes only with this call. RealizePalette must follow before the colours take
    // effect.
    CPalette* SelectPalette(CPalette* pPalette, BOOL bForceBackground);
    UINT RealizePalette();
    CFont* GetCurrentFont() const;
    CBitmap* GetCurrentBitmap() const;

    COLORREF GetBkColor() const;
    COLORREF SetBkColor(COLORREF crColor);
    int GetBkMode() const;
    int SetBkMode(int nBkMode);
    COLORREF GetTextColor() const;
    COLORREF SetTextColor(COLORREF crColor);
    int SetROP2(int nDrawMode);
    int GetROP2() const;
    int SetMapMode(int nMapMode);
    int GetMapMode() const;
    CPoint SetViewportOrg(int x, int y);
    CPoint SetViewportOrg(POINT point) { return SetViewportOrg(point.x, point.y); }
    CPoint GetViewportOrg() const;
    CPoint OffsetViewportOrg(int nWidth, int nHeight);
    // In MM_TEXT a device coordinate is logical - window origin + viewport origin: with a window
    // origin of 10 and a viewport origin of 30, logical x 15 lands on 15 - 10 + 30 = 35.
    CPoint SetWindowOrg(int x, int y);
    CPoint GetWindowOrg() const;
    CPoint SetBrushOrg(int x, int y);
    // Converts the points in place. A RECT passed as points needs nCount 2, as the default
    // converts only its top left corner.
    void LPtoDP(LPPOINT lpPoints, int nCount = 1) const;
    void DPtoLP(LPPOINT lpPoints, int nCount = 1) const;

    int SelectClipRgn(CRgn* pRgn);
    int ExcludeClipRect(int x1, int y1, int x2, int y2);
    int ExcludeClipRect(LPCRECT lpRect);
    int IntersectClipRect(int x1, int y1, int x2, int y2);
    int IntersectClipRect(LPCRECT lpRect);
    int GetClipBox(LPRECT lpRect) const;
    BOOL PtVisible(int x, int y) const;
    BOOL RectVisible(LPCRECT lpRect) const;

    CPoint MoveTo(int x, int y);
    CPoint MoveTo(POINT point) { return MoveTo(point.x, point.y); }
    // The line stops just before the end point, which then becomes the current position for the
    // next LineTo.
    BOOL LineTo(int x, int y);
    BOOL LineTo(POINT point) { return LineTo(point.x, point.y); }
    CPoint GetCurrentPosition() const;
    BOOL Polyline(LPPOINT lpPoints, int nCount);
    BOOL Polygon(LPPOINT lpPoints, int nCount);
    BOOL Rectangle(int x1, int y1, int x2, int y2);
    BOOL Rectangle(LPCRECT lpRect);
    BOOL Ellipse(int x1, int y1, int x2, int y2);
    BOOL Ellipse(LPCRECT lpRect);
    BOOL RoundRect(int x1, int y1, int x2, int y2, int x3, int y3);
    void FillRect(LPCRECT lpRect, CBrush* pBrush);
    void FrameRect(LPCRECT lpRect, CBrush* pBrush);
    void InvertRect(LPCRECT lpRect);
    void FillSolidRect(LPCRECT lpRect, COLORREF clr);
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF clr);
    void Draw3dRect(LPCRECT lpRect, COLORREF clrTopLeft, COLORREF clrBottomRight);
    void Draw3dRect(int x, int y, int cx, int cy, COLORREF clrTopLeft, COLORREF clrBottomRight);
    BOOL DrawEdge(LPRECT lpRect, UINT nEdge, UINT nFlags);
    // Draws by XOR, so a second call with the same rectangle removes the first.
    void DrawFocusRect(LPCRECT lpRect);
    BOOL FillRgn(CRgn* pRgn, CBrush* pBrush);
    BOOL FrameRgn(CRgn* pRgn, CBrush* pBrush, int nWidth, int nHeight);
    BOOL PaintRgn(CRgn* pRgn);
    BOOL InvertRgn(CRgn* pRgn);
    COLORREF SetPixel(int x, int y, COLORREF crColor);
    COLORREF SetPixel(POINT point, COLORREF crColor) { return SetPixel(point.x, point.y, crColor); }
    COLORREF GetPixel(int x, int y) const;
    COLORREF GetPixel(POINT point) const { return GetPixel(point.x, point.y); }
    BOOL PatBlt(int x, int y, int nWidth, int nHeight, DWORD dwRop);
    BOOL BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc,
                DWORD dwRop);
    BOOL StretchBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc,
                    int nSrcWidth, int nSrcHeight, DWORD dwRop);

    BOOL TextOut(int x, int y, LPCSTR lpszString, int nCount);
    BOOL TextOut(int x, int y, const CString& str);
    BOOL ExtTextOut(int x, int y, UINT nOptions, LPCRECT lpRect, LPCSTR lpszString, UINT nCount,
                    LPINT lpDxWidths);
    // The rectangle is not const because DT_CALCRECT writes the needed size into it and draws
    // nothing. An nCount of -1 means that the string ends at its null.
    int DrawText(LPCSTR lpszString, int nCount, LPRECT lpRect, UINT nFormat);
    int DrawText(const CString& str, LPRECT lpRect, UINT nFormat);
    CSize GetTextExtent(LPCSTR lpszString, int nCount) const;
    CSize GetTextExtent(const CString& str) const;
    BOOL GetTextMetrics(LPTEXTMETRIC lpMetrics) const;
    UINT SetTextAlign(UINT nFlags);
    UINT GetTextAlign() const;
    int GetTextFace(int nCount, LPSTR lpszFacename) const;

protected:
    BOOL m_bTemp = FALSE;
};

// Lets callers pass an optional object straight on: a null pointer becomes a null handle and is
// not dereferenced.
inline HGDIOBJ AfxHandleOf(const CGdiObject* p) {
    return p ? p->m_hObject : nullptr;
}
inline HDC AfxHdcOf(const CDC* p) {
    return p ? p->m_hDC : nullptr;
}

class CPaintDC : public CDC {
    DECLARE_DYNAMIC(CPaintDC)
public:
    explicit CPaintDC(CWnd* pWnd);
    ~CPaintDC() override;
    PAINTSTRUCT m_ps{};

protected:
    // The window is held as a handle, so this object does not depend on how long the CWnd passed
    // to the constructor lives. The destructor runs before that of CDC, while m_hDC is still
    // there.
    HWND m_hWnd = nullptr;
};

class CClientDC : public CDC {
    DECLARE_DYNAMIC(CClientDC)
public:
    explicit CClientDC(CWnd* pWnd);
    ~CClientDC() override;

protected:
    HWND m_hWnd = nullptr;
};

class CWindowDC : public CDC {
    DECLARE_DYNAMIC(CWindowDC)
public:
    explicit CWindowDC(CWnd* pWnd);
    ~CWindowDC() override;

protected:
    HWND m_hWnd = nullptr;
};
