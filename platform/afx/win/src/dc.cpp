// CDC: the device context wrappers and the DC handle map.
#include "platform/afx/win/afx_dc.h"
#include "platform/afx/win/src/gdi_handle_map.h"

#include <algorithm>

// Wraps a GDI device context and keeps a map from DC handles to CDC objects. Attach records an
// object as the permanent owner of its handle, while FromHandle answers for handles that come from
// elsewhere, using temporaries that the idle sweep discards. Output and changes of state go to
// m_hDC, and most attribute queries read m_hAttribDC; Attach sets both to the same handle. The
// select calls return wrappers for the previous object, which the caller selects back before its
// own object is destroyed.
IMPLEMENT_DYNCREATE(CDC, CObject)

namespace {
// The map is built on first use, so it is ready even for a CDC made during static initialization.
pl::afx::HandleMap<HDC, CDC>& Map() {
    static pl::afx::HandleMap<HDC, CDC> m;
    return m;
}
// Lets the calls below take a null object pointer and pass a null handle on to GDI.
HGDIOBJ HandleOf(const CGdiObject* p) { return p ? p->m_hObject : nullptr; }
} // namespace

namespace pl::afx {
// What the window classes call: the DC object of a message's HDC, and the
// idle-time sweep of every temporary.
CDC* DCFromHandle(HDC hdc) { return CDC::FromHandle(hdc); }
// After this sweep, pointers to temporaries are dead, so a CDC or GDI object obtained from
// FromHandle must not be kept across idle time.
void DeleteTempGdiObjects() {
    CDC::DeleteTempMap();
    CGdiObject::DeleteTempMap();
}
} // namespace pl::afx

// A CDC still holding a handle deletes that DC. Code that only borrows one, such as the window DC
// classes, must detach it before this destructor runs.
CDC::~CDC() {
    if (m_hDC)
        DeleteDC();
}

HDC CDC::GetSafeHdc() const {
    const volatile void* self = this;
    return self ? m_hDC : nullptr;
}

CDC* PASCAL CDC::FromHandle(HDC hDC) {
    if (!hDC)
        return nullptr;
    // The callback fills in a temporary's handles directly instead of calling Attach, so the
    // temporary is not registered as the permanent object.
    return Map().FromHandle<CDC>(hDC, [](CDC* temp, HDC h) { temp->m_hDC = temp->m_hAttribDC = h; });
}

void PASCAL CDC::DeleteTempMap() {
    // Clearing the handles leaves the destructor nothing to delete; otherwise the sweep would
    // destroy DCs that belong to others.
    Map().DeleteTemporaries([](CDC* temp) { temp->m_hDC = temp->m_hAttribDC = nullptr; });
}

// The object should be empty when this is called, since a handle it already holds is overwritten
// without being released. A null handle is refused and changes nothing, which lets callers pass
// the result of a create call straight in.
BOOL CDC::Attach(HDC hDC) {
    if (!hDC)
        return FALSE;
    m_hDC = m_hAttribDC = hDC;
    Map().SetPermanent(hDC, this);
    return TRUE;
}

// Gives the handle to the caller, who must then release it. The map entry goes at the same time,
// so a later lookup of this handle cannot find this object.
HDC CDC::Detach() {
    HDC h = m_hDC;
    if (h)
        Map().RemovePermanent(h, this);
    m_hDC = m_hAttribDC = nullptr;
    return h;
}

// With no pDC, the new memory DC is compatible with the screen. If GDI fails, Attach gets null and
// the result is FALSE.
BOOL CDC::CreateCompatibleDC(CDC* pDC) { return Attach(::CreateCompatibleDC(pDC ? pDC->m_hDC : nullptr)); }

BOOL CDC::DeleteDC() {
    if (!m_hDC)
        return FALSE;
    // Detach runs before the delete, so the map no longer lists the handle once the system is free
    // to reuse its value.
    return ::DeleteDC(Detach());
}

int CDC::SaveDC() { return ::SaveDC(m_hDC); }
BOOL CDC::RestoreDC(int nSavedDC) { return ::RestoreDC(m_hDC, nSavedDC); }
int CDC::GetDeviceCaps(int nIndex) const { return ::GetDeviceCaps(m_hAttribDC, nIndex); }

// ---- objects
CGdiObject* CDC::SelectStockObject(int nIndex) {
    return CGdiObject::FromHandle(::SelectObject(m_hDC, ::GetStockObject(nIndex)));
}
// The result wraps the pen that was selected before. It may be a temporary, so keep it only until
// it is selected back, not across idle time.
CPen* CDC::SelectObject(CPen* pPen) {
    return CPen::FromHandle(static_cast<HPEN>(::SelectObject(m_hDC, HandleOf(pPen))));
}
CBrush* CDC::SelectObject(CBrush* pBrush) {
    return CBrush::FromHandle(static_cast<HBRUSH>(::SelectObject(m_hDC, HandleOf(pBrush))));
}
CFont* CDC::SelectObject(CFont* pFont) {
    return CFont::FromHandle(static_cast<HFONT>(::SelectObject(m_hDC, HandleOf(pFont))));
}
CBitmap* CDC::SelectObject(CBitmap* pBitmap) {
    return CBitmap::FromHandle(static_cast<HBITMAP>(::SelectObject(m_hDC, HandleOf(pBitmap))));
}
// A region sets the clip area, so the result is the region's complexity code and not a previous
// object. GDI clips with a copy, which leaves the caller's region free to be changed or deleted.
int CDC::SelectObject(CRgn* pRgn) { return ::SelectClipRgn(m_hDC, static_cast<HRGN>(HandleOf(pRgn))); }
CGdiObject* CDC::SelectObject(CGdiObject* pObject) {
    HGDIOBJ old = ::SelectObject(m_hDC, HandleOf(pObject));
    // The old object answered in its own class, so callers may cast it back.
    switch (::GetObjectType(old)) {
    case OBJ_PEN: return CPen::FromHandle(static_cast<HPEN>(old));
    case OBJ_BRUSH: return CBrush::FromHandle(static_cast<HBRUSH>(old));
    case OBJ_FONT: return CFont::FromHandle(static_cast<HFONT>(old));
    case OBJ_BITMAP: return CBitmap::FromHandle(static_cast<HBITMAP>(old));
    default: return CGdiObject::FromHandle(old);
    }
}
HGDIOBJ CDC::SelectObject(HGDIOBJ hObject) { return ::SelectObject(m_hDC, hObject); }
// Palettes have their own GDI call; the general SelectObject does not accept them. Colors take
// effect only after RealizePalette.
CPalette* CDC::SelectPalette(CPalette* pPalette, BOOL bForceBackground) {
    return CPalette::FromHandle(
        ::SelectPalette(m_hDC, static_cast<HPALETTE>(HandleOf(pPalette)), bForceBackground));
}
UINT CDC::RealizePalette() { return ::RealizePalette(m_hDC); }
CPen* CDC::GetCurrentPen() const {
    return CPen::FromHandle(static_cast<HPEN>(::GetCurrentObject(m_hDC, OBJ_PEN)));
}
CBrush* CDC::GetCurrentBrush() const {
    return CBrush::FromHandle(static_cast<HBRUSH>(::GetCurrentObject(m_hDC, OBJ_BRUSH)));
}
CFont* CDC::GetCurrentFont() const {
    return CFont::FromHandle(static_cast<HFONT>(::GetCurrentObject(m_hDC, OBJ_FONT)));
}
CBitmap* CDC::GetCurrentBitmap() const {
    return CBitmap::FromHandle(static_cast<HBITMAP>(::GetCurrentObject(m_hDC, OBJ_BITMAP)));
}
CPalette* CDC::GetCurrentPalette() const {
    return CPalette::FromHandle(static_cast<HPALETTE>(::GetCurrentObject(m_hDC, OBJ_PAL)));
}

// ---- attributes
COLORREF CDC::GetTextColor() const { return ::GetTextColor(m_hAttribDC); }
// This setter and those below return the previous value, so a caller can put it back afterwards.
COLORREF CDC::SetTextColor(COLORREF c) { return ::SetTextColor(m_hDC, c); }
COLORREF CDC::GetBkColor() const { return ::GetBkColor(m_hAttribDC); }
COLORREF CDC::SetBkColor(COLORREF c) { return ::SetBkColor(m_hDC, c); }
int CDC::GetBkMode() const { return ::GetBkMode(m_hAttribDC); }
int CDC::SetBkMode(int m) { return ::SetBkMode(m_hDC, m); }
int CDC::GetROP2() const { return ::GetROP2(m_hAttribDC); }
int CDC::SetROP2(int m) { return ::SetROP2(m_hDC, m); }
int CDC::SetPolyFillMode(int m) { return ::SetPolyFillMode(m_hDC, m); }
int CDC::SetStretchBltMode(int m) { return ::SetStretchBltMode(m_hDC, m); }
int CDC::GetMapMode() const { return ::GetMapMode(m_hAttribDC); }
int CDC::SetMapMode(int m) { return ::SetMapMode(m_hDC, m); }
CPoint CDC::GetViewportOrg() const {
    POINT p{};
    ::GetViewportOrgEx(m_hAttribDC, &p);
    return CPoint(p);
}
// The origin calls return the old origin. The point starts at zero, so a failed call gives (0, 0).
CPoint CDC::SetViewportOrg(int x, int y) {
    POINT p{};
    ::SetViewportOrgEx(m_hDC, x, y, &p);
    return CPoint(p);
}
CPoint CDC::SetViewportOrg(POINT point) { return SetViewportOrg(point.x, point.y); }
CPoint CDC::OffsetViewportOrg(int w, int h) {
    POINT p{};
    ::OffsetViewportOrgEx(m_hDC, w, h, &p);
    return CPoint(p);
}
CPoint CDC::GetWindowOrg() const {
    POINT p{};
    ::GetWindowOrgEx(m_hAttribDC, &p);
    return CPoint(p);
}
CPoint CDC::SetWindowOrg(int x, int y) {
    POINT p{};
    ::SetWindowOrgEx(m_hDC, x, y, &p);
    return CPoint(p);
}
CPoint CDC::SetWindowOrg(POINT point) { return SetWindowOrg(point.x, point.y); }
CPoint CDC::OffsetWindowOrg(int w, int h) {
    POINT p{};
    ::OffsetWindowOrgEx(m_hDC, w, h, &p);
    return CPoint(p);
}
CPoint CDC::SetBrushOrg(int x, int y) {
    POINT p{};
    ::SetBrushOrgEx(m_hDC, x, y, &p);
    return CPoint(p);
}
CPoint CDC::SetBrushOrg(POINT point) { return SetBrushOrg(point.x, point.y); }
void CDC::LPtoDP(LPPOINT pts, int n) const { ::LPtoDP(m_hAttribDC, pts, n); }
// Treats the rectangle as two points, (left, top) and (right, bottom), which matches RECT's layout
// in memory. A mapping that flips an axis can leave top greater than bottom.
void CDC::LPtoDP(LPRECT r) const { ::LPtoDP(m_hAttribDC, reinterpret_cast<LPPOINT>(r), 2); }
void CDC::DPtoLP(LPPOINT pts, int n) const { ::DPtoLP(m_hAttribDC, pts, n); }
void CDC::DPtoLP(LPRECT r) const { ::DPtoLP(m_hAttribDC, reinterpret_cast<LPPOINT>(r), 2); }
CPoint CDC::GetCurrentPosition() const {
    POINT p{};
    ::GetCurrentPositionEx(m_hAttribDC, &p);
    return CPoint(p);
}

// ---- clipping
int CDC::GetClipBox(LPRECT r) const { return ::GetClipBox(m_hDC, r); }
// A null region removes the clipping altogether.
int CDC::SelectClipRgn(CRgn* pRgn) { return ::SelectClipRgn(m_hDC, static_cast<HRGN>(HandleOf(pRgn))); }
int CDC::SelectClipRgn(CRgn* pRgn, int nMode) {
    return ::ExtSelectClipRgn(m_hDC, static_cast<HRGN>(HandleOf(pRgn)), nMode);
}
int CDC::ExcludeClipRect(int x1, int y1, int x2, int y2) { return ::ExcludeClipRect(m_hDC, x1, y1, x2, y2); }
// Unlike the drawing calls that hand a rectangle on to GDI, this reads its fields here, so r must
// not be null.
int CDC::ExcludeClipRect(LPCRECT r) { return ::ExcludeClipRect(m_hDC, r->left, r->top, r->right, r->bottom); }
int CDC::IntersectClipRect(int x1, int y1, int x2, int y2) { return ::IntersectClipRect(m_hDC, x1, y1, x2, y2); }
int CDC::IntersectClipRect(LPCRECT r) {
    return ::IntersectClipRect(m_hDC, r->left, r->top, r->right, r->bottom);
}
int CDC::OffsetClipRgn(int x, int y) { return ::OffsetClipRgn(m_hDC, x, y); }
int CDC::OffsetClipRgn(SIZE s) { return ::OffsetClipRgn(m_hDC, s.cx, s.cy); }
BOOL CDC::PtVisible(int x, int y) const { return ::PtVisible(m_hDC, x, y); }
BOOL CDC::PtVisible(POINT p) const { return ::PtVisible(m_hDC, p.x, p.y); }
BOOL CDC::RectVisible(LPCRECT r) const { return ::RectVisible(m_hDC, r); }

// ---- lines and shapes
CPoint CDC::MoveTo(int x, int y) {
    POINT p{};
    ::MoveToEx(m_hDC, x, y, &p);
    return CPoint(p);
}
CPoint CDC::MoveTo(POINT point) { return MoveTo(point.x, point.y); }
BOOL CDC::LineTo(int x, int y) { return ::LineTo(m_hDC, x, y); }
BOOL CDC::LineTo(POINT point) { return ::LineTo(m_hDC, point.x, point.y); }
BOOL CDC::Polyline(const POINT* pts, int n) { return ::Polyline(m_hDC, pts, n); }
BOOL CDC::Polygon(const POINT* pts, int n) { return ::Polygon(m_hDC, pts, n); }
BOOL CDC::Rectangle(int x1, int y1, int x2, int y2) { return ::Rectangle(m_hDC, x1, y1, x2, y2); }
BOOL CDC::Rectangle(LPCRECT r) { return ::Rectangle(m_hDC, r->left, r->top, r->right, r->bottom); }
BOOL CDC::Ellipse(int x1, int y1, int x2, int y2) { return ::Ellipse(m_hDC, x1, y1, x2, y2); }
BOOL CDC::Ellipse(LPCRECT r) { return ::Ellipse(m_hDC, r->left, r->top, r->right, r->bottom); }
BOOL CDC::RoundRect(int x1, int y1, int x2, int y2, int x3, int y3) {
    return ::RoundRect(m_hDC, x1, y1, x2, y2, x3, y3);
}
BOOL CDC::RoundRect(LPCRECT r, POINT p) { return ::RoundRect(m_hDC, r->left, r->top, r->right, r->bottom, p.x, p.y); }
void CDC::FillRect(LPCRECT r, CBrush* pBrush) { ::FillRect(m_hDC, r, static_cast<HBRUSH>(HandleOf(pBrush))); }
void CDC::FrameRect(LPCRECT r, CBrush* pBrush) { ::FrameRect(m_hDC, r, static_cast<HBRUSH>(HandleOf(pBrush))); }
void CDC::InvertRect(LPCRECT r) { ::InvertRect(m_hDC, r); }

// Fills without needing a brush from the caller. The background color stays set to clr afterwards,
// which affects later text and hatched output on this DC.
void CDC::FillSolidRect(LPCRECT r, COLORREF clr) {
    ::SetBkColor(m_hDC, clr);
    // Callers pass edges with negative extents (Draw3dRect's right and bottom).
    RECT n{std::min(r->left, r->right), std::min(r->top, r->bottom), std::max(r->left, r->right),
           std::max(r->top, r->bottom)};
    // The brush lives only for this fill and is never selected into the DC, so it can be deleted
    // at once.
    HBRUSH b = ::CreateSolidBrush(clr);
    ::FillRect(m_hDC, &n, b);
    ::DeleteObject(b);
}
void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF clr) {
    RECT r{x, y, x + cx, y + cy};
    FillSolidRect(&r, clr);
}
void CDC::Draw3dRect(LPCRECT r, COLORREF tl, COLORREF br) {
    Draw3dRect(r->left, r->top, r->right - r->left, r->bottom - r->top, tl, br);
}
// Draws a one-pixel frame inside the rectangle, with tl on the top and left and br on the right
// and bottom. The top and left strips stop one pixel short, and br covers the corners they leave.
void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF tl, COLORREF br) {
    FillSolidRect(x, y, cx - 1, 1, tl);
    FillSolidRect(x, y, 1, cy - 1, tl);
    // The negative width grows the strip inward from the far edge. For x = 10 and cx = 20 it spans
    // 30 to 29, which FillSolidRect turns into 29 to 30, the last column of the frame.
    FillSolidRect(x + cx, y, -1, cy, br);
    FillSolidRect(x, y + cy, cx, -1, br);
}
BOOL CDC::DrawEdge(LPRECT r, UINT nEdge, UINT nFlags) { return ::DrawEdge(m_hDC, r, nEdge, nFlags); }
void CDC::DrawFocusRect(LPCRECT r) { ::DrawFocusRect(m_hDC, r); }
BOOL CDC::FillRgn(CRgn* pRgn, CBrush* pBrush) {
    return ::FillRgn(m_hDC, static_cast<HRGN>(HandleOf(pRgn)), static_cast<HBRUSH>(HandleOf(pBrush)));
}
BOOL CDC::FrameRgn(CRgn* pRgn, CBrush* pBrush, int w, int h) {
    return ::FrameRgn(m_hDC, static_cast<HRGN>(HandleOf(pRgn)), static_cast<HBRUSH>(HandleOf(pBrush)), w, h);
}
BOOL CDC::InvertRgn(CRgn* pRgn) { return ::InvertRgn(m_hDC, static_cast<HRGN>(HandleOf(pRgn))); }
BOOL CDC::PaintRgn(CRgn* pRgn) { return ::PaintRgn(m_hDC, static_cast<HRGN>(HandleOf(pRgn))); }
COLORREF CDC::GetPixel(int x, int y) const { return ::GetPixel(m_hDC, x, y); }
COLORREF CDC::GetPixel(POINT p) const { return ::GetPixel(m_hDC, p.x, p.y); }
COLORREF CDC::SetPixel(int x, int y, COLORREF c) { return ::SetPixel(m_hDC, x, y, c); }
COLORREF CDC::SetPixel(POINT p, COLORREF c) { return ::SetPixel(m_hDC, p.x, p.y, c); }
BOOL CDC::SetPixelV(int x, int y, COLORREF c) { return ::SetPixelV(m_hDC, x, y, c); }

// ---- blits
BOOL CDC::PatBlt(int x, int y, int w, int h, DWORD rop) { return ::PatBlt(m_hDC, x, y, w, h, rop); }
// pSrcDC may be null for raster operations that use no source, such as BLACKNESS.
BOOL CDC::BitBlt(int x, int y, int w, int h, CDC* pSrcDC, int xs, int ys, DWORD rop) {
    return ::BitBlt(m_hDC, x, y, w, h, pSrcDC ? pSrcDC->m_hDC : nullptr, xs, ys, rop);
}
BOOL CDC::StretchBlt(int x, int y, int w, int h, CDC* pSrcDC, int xs, int ys, int sw, int sh, DWORD rop) {
    return ::StretchBlt(m_hDC, x, y, w, h, pSrcDC ? pSrcDC->m_hDC : nullptr, xs, ys, sw, sh, rop);
}
