// CDC and the CGdiObject family over the GDI calls.
#include "platform/afx/win/afx_extension.h"
#include "platform/afx/win/afx_gdi.h"
#include "platform/afx/win/afx_wnd.h"
#include "platform/afx/win/src/afx_internal.h"
#include "platform/res/load_bitmap.h"
#include "platform/res/resource.h"

#include <algorithm>
#include <map>
#include <typeindex>
#include <unordered_map>

// Wraps GDI handles and device contexts in objects and maps each handle back to its wrapper.
// Attach enters a wrapper in a permanent map and Detach takes it out; FromHandle looks there first
// and otherwise makes a temporary wrapper, kept in a second map until DeleteTempGdiObjects runs.
// Attached objects delete their handle on destruction, while temporary ones do not. Most drawing
// methods pass straight to the GDI call of the same name on m_hDC. The paint, client and window
// DCs detach in their destructors, because their handles are returned to the system rather than
// deleted.
IMPLEMENT_DYNCREATE(CGdiObject, CObject)
IMPLEMENT_DYNAMIC(CPen, CGdiObject)
IMPLEMENT_DYNAMIC(CBrush, CGdiObject)
IMPLEMENT_DYNAMIC(CFont, CGdiObject)
IMPLEMENT_DYNAMIC(CBitmap, CGdiObject)
IMPLEMENT_DYNAMIC(CPalette, CGdiObject)
IMPLEMENT_DYNAMIC(CRgn, CGdiObject)
IMPLEMENT_DYNCREATE(CDC, CObject)
IMPLEMENT_DYNAMIC(CPaintDC, CDC)
IMPLEMENT_DYNAMIC(CClientDC, CDC)
IMPLEMENT_DYNAMIC(CWindowDC, CDC)

namespace {
// Holds the wrappers that were attached to their handle. The map does not own them; an entry
// disappears when its wrapper detaches or is destroyed.
std::unordered_map<HGDIOBJ, CGdiObject*>& ObjectsPermanent() {
    static std::unordered_map<HGDIOBJ, CGdiObject*> m;
    return m;
}
// Holds the wrappers FromHandle made itself. These are owned by the map and are deleted in
// DeleteTempMap.
std::unordered_map<HGDIOBJ, CGdiObject*>& ObjectsTemp() {
    static std::unordered_map<HGDIOBJ, CGdiObject*> m;
    return m;
}
std::unordered_map<HDC, CDC*>& DcsPermanent() {
    static std::unordered_map<HDC, CDC*> m;
    return m;
}
std::unordered_map<HDC, CDC*>& DcsTemp() {
    static std::unordered_map<HDC, CDC*> m;
    return m;
}
} // namespace

namespace pl::afx {
CDC* DCFromHandle(HDC hdc) {
    return CDC::FromHandle(hdc);
}
// Every temporary pointer handed out by FromHandle dies here, so callers must not store one beyond
// the current piece of work. Wrappers that were attached are unaffected.
void DeleteTempGdiObjects() {
    CGdiObject::DeleteTempMap();
    CDC::DeleteTempMap();
}
} // namespace pl::afx

// ---- CGdiObject
CGdiObject::~CGdiObject() {
    DeleteObject();
}

HGDIOBJ CGdiObject::GetSafeHandle() const {
    const volatile void* self = this;
    return self ? m_hObject : nullptr;
}

// The same handle gives the same wrapper until the temporary maps are emptied. A permanent wrapper
// wins over a temporary one, even if the temporary was made before the handle was attached.
CGdiObject* PASCAL CGdiObject::FromHandle(HGDIOBJ h) {
    if (!h)
        return nullptr;
    auto p = ObjectsPermanent().find(h);
    if (p != ObjectsPermanent().end())
        return p->second;
    auto& t = ObjectsTemp();
    auto it = t.find(h);
    if (it != t.end())
        return it->second;
    CGdiObject* o;
    // The wrapper's class follows the kind of object behind the handle, so a downcast to that
    // class is valid. Unrecognized kinds get a plain CGdiObject.
    switch (GetObjectType(h)) {
    case OBJ_PEN:
        o = new CPen;
        break;
    case OBJ_BRUSH:
        o = new CBrush;
        break;
    case OBJ_FONT:
        o = new CFont;
        break;
    case OBJ_BITMAP:
        o = new CBitmap;
        break;
    case OBJ_PAL:
        o = new CPalette;
        break;
    case OBJ_REGION:
        o = new CRgn;
        break;
    default:
        o = new CGdiObject;
        break;
    }
    // Set directly rather than through Attach, which would enter the wrapper in the permanent map.
    o->m_hObject = h;
    t[h] = o;
    return o;
}

namespace {
// Keyed by handle and class together, so one handle can have a separate temporary for each class
// asked for.
std::map<std::pair<HGDIOBJ, std::type_index>, CGdiObject*>& TypedTemps() {
    static std::map<std::pair<HGDIOBJ, std::type_index>, CGdiObject*> m;
    return m;
}
} // namespace

CGdiObject* CGdiObject::TypedTemporary(HGDIOBJ h, const std::type_info& type,
                                       CGdiObject* (*make)()) {
    // The reference is to the map's own slot: a missing key creates a null entry, and assigning to
    // o below stores the new wrapper in it.
    CGdiObject*& o = TypedTemps()[{h, std::type_index(type)}];
    if (!o) {
        // The function must return an object made with new, since DeleteTempMap deletes it.
        o = make();
        o->m_hObject = h;
    }
    return o;
}

void PASCAL CGdiObject::DeleteTempMap() {
    for (auto& [h, o] : ObjectsTemp()) {
        o->m_hObject = nullptr; // temporary wrappers never own the object
        delete o;
    }
    ObjectsTemp().clear();
    for (auto& [key, o] : TypedTemps()) {
        // The destructor calls DeleteObject, which returns at once when the handle is null, so the
        // GDI object survives its wrapper.
        o->m_hObject = nullptr;
        delete o;
    }
    TypedTemps().clear();
}

// Takes ownership of the handle. The wrapper has to be empty: call DeleteObject or Detach before
// attaching again or using one of the Create methods, which all end here.
BOOL CGdiObject::Attach(HGDIOBJ h) {
    if (!h || m_hObject)
        return FALSE;
    m_hObject = h;
    ObjectsPermanent()[h] = this;
    return TRUE;
}

// Gives the handle back to the caller, who then has to delete it. The wrapper is empty afterwards
// and can be attached again.
HGDIOBJ CGdiObject::Detach() {
    HGDIOBJ h = m_hObject;
    if (h) {
        auto it = ObjectsPermanent().find(h);
        // Two wrappers can attach the same handle, such as a stock object, and the map then holds
        // the later one. This test stops the earlier wrapper from removing the other's entry.
        if (it != ObjectsPermanent().end() && it->second == this)
            ObjectsPermanent().erase(it);
    }
    m_hObject = nullptr;
    return h;
}

BOOL CGdiObject::DeleteObject() {
    if (!m_hObject)
        return FALSE;
    // Detaching first clears the map entry before the system can reuse the handle value for a new
    // object.
    return ::DeleteObject(Detach());
}

int CGdiObject::GetObject(int n, LPVOID out) const {
    return ::GetObject(m_hObject, n, out);
}
BOOL CGdiObject::CreateStockObject(int i) {
    return Attach(::GetStockObject(i));
}
BOOL CGdiObject::UnrealizeObject() {
    return ::UnrealizeObject(m_hObject);
}

// A constructor cannot return the result, so a failed creation shows only as a null handle.
CPen::CPen(int style, int width, COLORREF c) {
    CreatePen(style, width, c);
}
BOOL CPen::CreatePen(int style, int width, COLORREF c) {
    return Attach(::CreatePen(style, width, c));
}
BOOL CPen::CreatePenIndirect(LPLOGPEN lp) {
    return Attach(::CreatePenIndirect(lp));
}

CBrush::CBrush(COLORREF c) {
    CreateSolidBrush(c);
}
BOOL CBrush::CreateSolidBrush(COLORREF c) {
    return Attach(::CreateSolidBrush(c));
}
BOOL CBrush::CreatePatternBrush(CBitmap* b) {
    return Attach(::CreatePatternBrush(static_cast<HBITMAP>(AfxHandleOf(b))));
}
BOOL CBrush::CreateBrushIndirect(const LOGBRUSH* lb) {
    return Attach(::CreateBrushIndirect(lb));
}

BOOL CFont::CreateFontIndirect(const LOGFONT* lf) {
    return Attach(::CreateFontIndirect(lf));
}
BOOL CFont::CreateFont(int h, int w, int esc, int ori, int weight, BYTE it, BYTE ul, BYTE so,
                       BYTE cs, BYTE op, BYTE cp, BYTE q, BYTE pf, LPCSTR face) {
    return Attach(::CreateFont(h, w, esc, ori, weight, it, ul, so, cs, op, cp, q, pf, face));
}
// The size is in tenths of a point: 120 asks for 12 points. Without a usable DC the resolution is
// taken as 96 dots per inch.
BOOL CFont::CreatePointFont(int points10, LPCSTR face, CDC* pDC) {
    int dpi = pDC && AfxHdcOf(pDC) ? pDC->GetDeviceCaps(LOGPIXELSY) : 96;
    return Attach(pl::CreatePointFont(points10, face, dpi));
}
BOOL CFont::CreatePointFontIndirect(const LOGFONT* lf, CDC* pDC) {
    int dpi = pDC && AfxHdcOf(pDC) ? pDC->GetDeviceCaps(LOGPIXELSY) : 96;
    // The caller's structure is read without a null test and stays unchanged, since the height is
    // rewritten in this copy.
    LOGFONT l = *lf;
    // lfHeight carries tenths of a point here.
    long tenths = l.lfHeight < 0 ? -l.lfHeight : l.lfHeight;
    // 720 is 72 points per inch times ten, and 360 rounds to nearest. 120 tenths at 96 dpi give
    // (11520 + 360) / 720 = 16, stored as -16, because GDI reads a negative height as character
    // height rather than cell height.
    l.lfHeight = -static_cast<LONG>((tenths * dpi + 360) / 720);
    return Attach(::CreateFontIndirect(&l));
}

BOOL CBitmap::CreateBitmap(int w, int h, UINT planes, UINT bits, const void* p) {
    return Attach(::CreateBitmap(w, h, planes, bits, p));
}
BOOL CBitmap::CreateBitmapIndirect(LPBITMAP b) {
    return Attach(::CreateBitmapIndirect(b));
}
BOOL CBitmap::CreateCompatibleBitmap(CDC* dc, int w, int h) {
    return Attach(::CreateCompatibleBitmap(dc ? AfxHdcOf(dc) : nullptr, w, h));
}
BOOL CBitmap::LoadBitmap(UINT id) {
    // The identifier is packed into a name pointer, so both overloads share one lookup.
    return LoadBitmap(MAKEINTRESOURCE(id));
}
BOOL CBitmap::LoadBitmap(LPCSTR name) {
    // The resource layer checks the packed DIB against the resource's bytes.
    HBITMAP bmp = ::LoadBitmap(AfxFindResourceHandle(name, RT_BITMAP), name);
    return bmp ? Attach(bmp) : FALSE;
}
DWORD CBitmap::GetBitmapBits(DWORD n, LPVOID p) const {
    return static_cast<DWORD>(
        ::GetBitmapBits(static_cast<HBITMAP>(m_hObject), static_cast<LONG>(n), p));
}
DWORD CBitmap::SetBitmapBits(DWORD n, const void* p) {
    return static_cast<DWORD>(::SetBitmapBits(static_cast<HBITMAP>(m_hObject), n, p));
}

BOOL CPalette::CreatePalette(LPLOGPALETTE lp) {
    return Attach(::CreatePalette(lp));
}
UINT CPalette::GetPaletteEntries(UINT s, UINT n, LPPALETTEENTRY e) const {
    return ::GetPaletteEntries(static_cast<HPALETTE>(m_hObject), s, n, e);
}
UINT CPalette::SetPaletteEntries(UINT s, UINT n, LPPALETTEENTRY e) {
    return ::SetPaletteEntries(static_cast<HPALETTE>(m_hObject), s, n, e);
}
void CPalette::AnimatePalette(UINT s, UINT n, LPPALETTEENTRY e) {
    ::AnimatePalette(static_cast<HPALETTE>(m_hObject), s, n, e);
}
UINT CPalette::GetNearestPaletteIndex(COLORREF c) const {
    return ::GetNearestPaletteIndex(static_cast<HPALETTE>(m_hObject), c);
}
int CPalette::GetEntryCount() {
    // For a palette GetObject writes a 16-bit entry count. Starting from 0 makes a failed query
    // report an empty palette.
    WORD n = 0;
    GetObject(sizeof(n), &n);
    return n;
}

BOOL CRgn::CreateRectRgn(int a, int b, int c, int d) {
    return Attach(::CreateRectRgn(a, b, c, d));
}
BOOL CRgn::CreateRectRgnIndirect(LPCRECT r) {
    return Attach(::CreateRectRgnIndirect(r));
}
BOOL CRgn::CreateEllipticRgn(int a, int b, int c, int d) {
    return Attach(::CreateEllipticRgn(a, b, c, d));
}
BOOL CRgn::CreateEllipticRgnIndirect(LPCRECT r) {
    return Attach(::CreateEllipticRgnIndirect(r));
}
BOOL CRgn::CreateRoundRectRgn(int a, int b, int c, int d, int e, int f) {
    return Attach(::CreateRoundRectRgn(a, b, c, d, e, f));
}
BOOL CRgn::CreatePolygonRgn(LPPOINT p, int n, int mode) {
    return Attach(::CreatePolygonRgn(p, n, mode));
}
// The result goes into this object's region, which must already exist; GDI replaces its contents
// but does not create one. The second source may be null for modes such as RGN_COPY that use only
// the first.
int CRgn::CombineRgn(CRgn* a, CRgn* b, int mode) {
    return ::CombineRgn(static_cast<HRGN>(m_hObject), static_cast<HRGN>(AfxHandleOf(a)),
                        b ? static_cast<HRGN>(AfxHandleOf(b)) : nullptr, mode);
}
BOOL CRgn::EqualRgn(CRgn* o) const {
    return ::EqualRgn(static_cast<HRGN>(m_hObject), static_cast<HRGN>(AfxHandleOf(o)));
}
int CRgn::OffsetRgn(int x, int y) {
    return ::OffsetRgn(static_cast<HRGN>(m_hObject), x, y);
}
int CRgn::GetRgnBox(LPRECT r) const {
    return ::GetRgnBox(static_cast<HRGN>(m_hObject), r);
}
BOOL CRgn::PtInRegion(int x, int y) const {
    return ::PtInRegion(static_cast<HRGN>(m_hObject), x, y);
}
BOOL CRgn::RectInRegion(LPCRECT r) const {
    return ::RectInRegion(static_cast<HRGN>(m_hObject), r);
}
void CRgn::SetRectRgn(int a, int b, int c, int d) {
    ::SetRectRgn(static_cast<HRGN>(m_hObject), a, b, c, d);
}

// ---- CDC
CDC::~CDC() {
    // Only a DC that is still attached is deleted. Derived classes that must release theirs in
    // another way have detached it by now, which leaves m_hDC null here.
    if (m_hDC && !m_bTemp) {
        HDC h = Detach();
        ::DeleteDC(h);
    }
}

HDC CDC::GetSafeHdc() const {
    const volatile void* self = this;
    return self ? m_hDC : nullptr;
}

// Works like CGdiObject::FromHandle, with one temporary per handle. The wrapper is marked
// temporary so that its destructor leaves the DC alone.
CDC* PASCAL CDC::FromHandle(HDC h) {
    if (!h)
        return nullptr;
    auto p = DcsPermanent().find(h);
    if (p != DcsPermanent().end())
        return p->second;
    auto& t = DcsTemp();
    auto it = t.find(h);
    if (it != t.end())
        return it->second;
    CDC* dc = new CDC;
    dc->m_hDC = dc->m_hAttribDC = h;
    dc->m_bTemp = TRUE;
    t[h] = dc;
    return dc;
}

void PASCAL CDC::DeleteTempMap() {
    for (auto& [h, dc] : DcsTemp()) {
        // Clearing both handles keeps the destructor from deleting a DC that belongs to someone
        // else.
        dc->m_hDC = dc->m_hAttribDC = nullptr;
        delete dc;
    }
    DcsTemp().clear();
}

// Output and attribute handles start out the same. A wrapper that already holds a DC refuses
// another until it is detached or deleted.
BOOL CDC::Attach(HDC h) {
    if (!h || m_hDC)
        return FALSE;
    m_hDC = m_hAttribDC = h;
    DcsPermanent()[h] = this;
    return TRUE;
}

HDC CDC::Detach() {
    HDC h = m_hDC;
    if (h) {
        auto it = DcsPermanent().find(h);
        // As with GDI objects, the entry is removed only if it still points to this wrapper.
        if (it != DcsPermanent().end() && it->second == this)
            DcsPermanent().erase(it);
    }
    m_hDC = m_hAttribDC = nullptr;
    return h;
}

// A null source asks GDI for a memory DC that matches the screen.
BOOL CDC::CreateCompatibleDC(CDC* pDC) {
    return Attach(::CreateCompatibleDC(pDC ? AfxHdcOf(pDC) : nullptr));
}
BOOL CDC::DeleteDC() {
    if (!m_hDC)
        return FALSE;
    return ::DeleteDC(Detach());
}
CWnd* CDC::GetWindow() const {
    return CWnd::FromHandle(::WindowFromDC(m_hDC));
}
int CDC::SaveDC() {
    return ::SaveDC(m_hDC);
}
BOOL CDC::RestoreDC(int n) {
    return ::RestoreDC(m_hDC, n);
}
int CDC::GetDeviceCaps(int i) const {
    return ::GetDeviceCaps(m_hDC, i);
}

CGdiObject* CDC::SelectStockObject(int i) {
    return CGdiObject::FromHandle(::SelectObject(m_hDC, ::GetStockObject(i)));
}
// The previous pen comes back so that the caller can select it again before deleting its own. It
// may be a temporary wrapper, so it should be put back before temporaries are purged. The brush,
// font and bitmap overloads follow the same rule.
CPen* CDC::SelectObject(CPen* p) {
    return CGdiObject::FromHandleAs<CPen>((::SelectObject(m_hDC, AfxHandleOf(p))));
}
CBrush* CDC::SelectObject(CBrush* p) {
    return CGdiObject::FromHandleAs<CBrush>((::SelectObject(m_hDC, AfxHandleOf(p))));
}
CFont* CDC::SelectObject(CFont* p) {
    return CGdiObject::FromHandleAs<CFont>((::SelectObject(m_hDC, AfxHandleOf(p))));
}
CBitmap* CDC::SelectObject(CBitmap* p) {
    return CGdiObject::FromHandleAs<CBitmap>((::SelectObject(m_hDC, AfxHandleOf(p))));
}
// Selecting a region sets the clipping area, so the result is GDI's region complexity code and not
// the previous object. GDI uses a copy, and the caller's region stays its own.
int CDC::SelectObject(CRgn* r) {
    return ::SelectClipRgn(m_hDC, static_cast<HRGN>(AfxHandleOf(r)));
}
CGdiObject* CDC::SelectObject(CGdiObject* p) {
    return CGdiObject::FromHandle(::SelectObject(m_hDC, AfxHandleOf(p)));
}
HGDIOBJ CDC::SelectObject(HGDIOBJ h) {
    return ::SelectObject(m_hDC, h);
}
CPalette* CDC::SelectPalette(CPalette* p, BOOL bg) {
    return CGdiObject::FromHandleAs<CPalette>(
        (::SelectPalette(m_hDC, static_cast<HPALETTE>(AfxHandleOf(p)), bg)));
}
UINT CDC::RealizePalette() {
    return ::RealizePalette(m_hDC);
}
CFont* CDC::GetCurrentFont() const {
    return CGdiObject::FromHandleAs<CFont>((::GetCurrentObject(m_hDC, OBJ_FONT)));
}
CBitmap* CDC::GetCurrentBitmap() const {
    return CGdiObject::FromHandleAs<CBitmap>((::GetCurrentObject(m_hDC, OBJ_BITMAP)));
}

COLORREF CDC::GetBkColor() const {
    return ::GetBkColor(m_hDC);
}
COLORREF CDC::SetBkColor(COLORREF c) {
    return ::SetBkColor(m_hDC, c);
}
int CDC::GetBkMode() const {
    return ::GetBkMode(m_hDC);
}
int CDC::SetBkMode(int m) {
    return ::SetBkMode(m_hDC, m);
}
COLORREF CDC::GetTextColor() const {
    return ::GetTextColor(m_hDC);
}
COLORREF CDC::SetTextColor(COLORREF c) {
    return ::SetTextColor(m_hDC, c);
}
int CDC::SetROP2(int m) {
    return ::SetROP2(m_hDC, m);
}
int CDC::GetROP2() const {
    return ::GetROP2(m_hDC);
}
int CDC::SetMapMode(int m) {
    return ::SetMapMode(m_hDC, m);
}
int CDC::GetMapMode() const {
    return ::GetMapMode(m_hDC);
}
// Returns the origin that was in force before the call, for restoring later. p starts at (0, 0),
// which is what a failed call returns. The other origin methods and MoveTo work alike.
CPoint CDC::SetViewportOrg(int x, int y) {
    POINT p{0, 0};
    ::SetViewportOrgEx(m_hDC, x, y, &p);
    return CPoint(p);
}
CPoint CDC::GetViewportOrg() const {
    POINT p{0, 0};
    ::GetViewportOrgEx(m_hDC, &p);
    return CPoint(p);
}
CPoint CDC::OffsetViewportOrg(int dx, int dy) {
    POINT p{0, 0};
    ::OffsetViewportOrgEx(m_hDC, dx, dy, &p);
    return CPoint(p);
}
CPoint CDC::SetWindowOrg(int x, int y) {
    POINT p{0, 0};
    ::SetWindowOrgEx(m_hDC, x, y, &p);
    return CPoint(p);
}
CPoint CDC::GetWindowOrg() const {
    POINT p{0, 0};
    ::GetWindowOrgEx(m_hDC, &p);
    return CPoint(p);
}
CPoint CDC::SetBrushOrg(int x, int y) {
    POINT p{0, 0};
    ::SetBrushOrgEx(m_hDC, x, y, &p);
    return CPoint(p);
}
void CDC::LPtoDP(LPPOINT p, int n) const {
    ::LPtoDP(m_hDC, p, n);
}
void CDC::DPtoLP(LPPOINT p, int n) const {
    ::DPtoLP(m_hDC, p, n);
}

// A null region removes clipping altogether; an empty region would instead clip everything.
int CDC::SelectClipRgn(CRgn* r) {
    return ::SelectClipRgn(m_hDC, r ? static_cast<HRGN>(AfxHandleOf(r)) : nullptr);
}
int CDC::ExcludeClipRect(int a, int b, int c, int d) {
    return ::ExcludeClipRect(m_hDC, a, b, c, d);
}
// The rectangle is read directly and must not be null; the other overloads taking a rectangle that
// unpack its edges need the same.
int CDC::ExcludeClipRect(LPCRECT r) {
    return ::ExcludeClipRect(m_hDC, r->left, r->top, r->right, r->bottom);
}
int CDC::IntersectClipRect(int a, int b, int c, int d) {
    return ::IntersectClipRect(m_hDC, a, b, c, d);
}
int CDC::IntersectClipRect(LPCRECT r) {
    return ::IntersectClipRect(m_hDC, r->left, r->top, r->right, r->bottom);
}
int CDC::GetClipBox(LPRECT r) const {
    return ::GetClipBox(m_hDC, r);
}
BOOL CDC::PtVisible(int x, int y) const {
    return ::PtVisible(m_hDC, x, y);
}
BOOL CDC::RectVisible(LPCRECT r) const {
    return ::RectVisible(m_hDC, r);
}

CPoint CDC::MoveTo(int x, int y) {
    POINT p{0, 0};
    ::MoveToEx(m_hDC, x, y, &p);
    return CPoint(p);
}
BOOL CDC::LineTo(int x, int y) {
    return ::LineTo(m_hDC, x, y);
}
CPoint CDC::GetCurrentPosition() const {
    POINT p{0, 0};
    ::GetCurrentPositionEx(m_hDC, &p);
    return CPoint(p);
}
BOOL CDC::Polyline(LPPOINT p, int n) {
    return ::Polyline(m_hDC, p, n);
}
BOOL CDC::Polygon(LPPOINT p, int n) {
    return ::Polygon(m_hDC, p, n);
}
BOOL CDC::Rectangle(int a, int b, int c, int d) {
    return ::Rectangle(m_hDC, a, b, c, d);
}
BOOL CDC::Rectangle(LPCRECT r) {
    return ::Rectangle(m_hDC, r->left, r->top, r->right, r->bottom);
}
BOOL CDC::Ellipse(int a, int b, int c, int d) {
    return ::Ellipse(m_hDC, a, b, c, d);
}
BOOL CDC::Ellipse(LPCRECT r) {
    return ::Ellipse(m_hDC, r->left, r->top, r->right, r->bottom);
}
BOOL CDC::RoundRect(int a, int b, int c, int d, int e, int f) {
    return ::RoundRect(m_hDC, a, b, c, d, e, f);
}

void CDC::FillRect(LPCRECT r, CBrush* b) {
    ::FillRect(m_hDC, r, static_cast<HBRUSH>(AfxHandleOf(b)));
}
void CDC::FrameRect(LPCRECT r, CBrush* b) {
    ::FrameRect(m_hDC, r, static_cast<HBRUSH>(AfxHandleOf(b)));
}
void CDC::InvertRect(LPCRECT r) {
    ::InvertRect(m_hDC, r);
}
void CDC::FillSolidRect(LPCRECT r, COLORREF c) {
    // An opaque ExtTextOut with no text paints the rectangle in the background color, which avoids
    // creating a brush. The old color is put back afterwards so that later text is unaffected.
    COLORREF old = ::SetBkColor(m_hDC, c);
    // Draw3dRect's right and bottom edges come with negative extents.
    RECT n{std::min(r->left, r->right), std::min(r->top, r->bottom), std::max(r->left, r->right),
           std::max(r->top, r->bottom)};
    ::ExtTextOut(m_hDC, 0, 0, ETO_OPAQUE, &n, nullptr, 0, nullptr);
    ::SetBkColor(m_hDC, old);
}
void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF c) {
    // Extents may be negative here, since the other overload sorts the edges: x = 30 with cx = -1
    // covers 29 to 30.
    RECT r{x, y, x + cx, y + cy};
    FillSolidRect(&r, c);
}
void CDC::Draw3dRect(LPCRECT r, COLORREF tl, COLORREF br) {
    Draw3dRect(r->left, r->top, r->right - r->left, r->bottom - r->top, tl, br);
}
void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF tl, COLORREF br) {
    // For x = 10, y = 10, cx = 20, cy = 10 the top line covers x 10 to 29 and the left line y 10
    // to 19. Each stops one pixel short, leaving the corners to the other color.
    FillSolidRect(x, y, cx - 1, 1, tl);
    FillSolidRect(x, y, 1, cy - 1, tl);
    // In the same example the right line covers x 29 to 30 and the bottom line y 19 to 20, both
    // over the full length, so the frame stays inside the given rectangle.
    FillSolidRect(x + cx, y, -1, cy, br);
    FillSolidRect(x, y + cy, cx, -1, br);
}
BOOL CDC::DrawEdge(LPRECT r, UINT e, UINT f) {
    return ::DrawEdge(m_hDC, r, e, f);
}
void CDC::DrawFocusRect(LPCRECT r) {
    ::DrawFocusRect(m_hDC, r);
}
BOOL CDC::FillRgn(CRgn* r, CBrush* b) {
    return ::FillRgn(m_hDC, static_cast<HRGN>(AfxHandleOf(r)), static_cast<HBRUSH>(AfxHandleOf(b)));
}
BOOL CDC::FrameRgn(CRgn* r, CBrush* b, int w, int h) {
    return ::FrameRgn(m_hDC, static_cast<HRGN>(AfxHandleOf(r)), static_cast<HBRUSH>(AfxHandleOf(b)),
                      w, h);
}
BOOL CDC::PaintRgn(CRgn* r) {
    return ::PaintRgn(m_hDC, static_cast<HRGN>(AfxHandleOf(r)));
}
BOOL CDC::InvertRgn(CRgn* r) {
    return ::InvertRgn(m_hDC, static_cast<HRGN>(AfxHandleOf(r)));
}
COLORREF CDC::SetPixel(int x, int y, COLORREF c) {
    return ::SetPixel(m_hDC, x, y, c);
}
COLORREF CDC::GetPixel(int x, int y) const {
    return ::GetPixel(m_hDC, x, y);
}
BOOL CDC::PatBlt(int x, int y, int w, int h, DWORD rop) {
    return ::PatBlt(m_hDC, x, y, w, h, rop);
}
BOOL CDC::BitBlt(int x, int y, int w, int h, CDC* src, int sx, int sy, DWORD rop) {
    // The source may be null for raster operations that read no source, such as a plain fill.
    return ::BitBlt(m_hDC, x, y, w, h, src ? AfxHdcOf(src) : nullptr, sx, sy, rop);
}
BOOL CDC::StretchBlt(int x, int y, int w, int h, CDC* src, int sx, int sy, int sw, int sh,
                     DWORD rop) {
    return ::StretchBlt(m_hDC, x, y, w, h, src ? AfxHdcOf(src) : nullptr, sx, sy, sw, sh, rop);
}
BOOL CDC::TextOut(int x, int y, LPCSTR s, int n) {
    return ::TextOut(m_hDC, x, y, s, n);
}
BOOL CDC::TextOut(int x, int y, const CString& s) {
    // The length is passed explicitly, so the whole string is drawn even if it contains a null
    // character.
    return ::TextOut(m_hDC, x, y, s, s.GetLength());
}
BOOL CDC::ExtTextOut(int x, int y, UINT o, LPCRECT r, LPCSTR s, UINT n, LPINT dx) {
    return ::ExtTextOut(m_hDC, x, y, o, r, s, n, dx);
}
int CDC::DrawText(LPCSTR s, int n, LPRECT r, UINT f) {
    return ::DrawText(m_hDC, s, n, r, f);
}
int CDC::DrawText(const CString& s, LPRECT r, UINT f) {
    return ::DrawText(m_hDC, s, s.GetLength(), r, f);
}
CSize CDC::GetTextExtent(LPCSTR s, int n) const {
    // Zeroed first, so a failed measurement returns an empty size rather than stray values.
    SIZE sz{0, 0};
    ::GetTextExtentPoint32(m_hDC, s, n, &sz);
    return CSize(sz);
}
CSize CDC::GetTextExtent(const CString& s) const {
    return GetTextExtent(s, s.GetLength());
}
BOOL CDC::GetTextMetrics(LPTEXTMETRIC tm) const {
    return ::GetTextMetrics(m_hDC, tm);
}
UINT CDC::SetTextAlign(UINT f) {
    return ::SetTextAlign(m_hDC, f);
}
UINT CDC::GetTextAlign() const {
    return ::GetTextAlign(m_hDC);
}
int CDC::GetTextFace(int n, LPSTR f) const {
    return ::GetTextFace(m_hDC, n, f);
}

// BeginPaint validates the window's update region and fills m_ps, which the destructor needs for
// the matching EndPaint. Create one only while handling WM_PAINT.
CPaintDC::CPaintDC(CWnd* w) : m_hWnd(AfxHwndOf(w)) {
    Attach(::BeginPaint(m_hWnd, &m_ps));
}
CPaintDC::~CPaintDC() {
    // Detached before EndPaint ends the DC's life, so the base destructor finds no handle and does
    // not call DeleteDC on it.
    Detach();
    ::EndPaint(m_hWnd, &m_ps);
}
// A null window gives the DC of the whole screen, because GetDC accepts a null handle.
CClientDC::CClientDC(CWnd* w) : m_hWnd(w ? AfxHwndOf(w) : nullptr) {
    Attach(::GetDC(m_hWnd));
}
CClientDC::~CClientDC() {
    ::ReleaseDC(m_hWnd, Detach());
}
// Covers the whole window including its frame and caption, where CClientDC covers only the client
// area.
CWindowDC::CWindowDC(CWnd* w) : m_hWnd(w ? AfxHwndOf(w) : nullptr) {
    Attach(::GetWindowDC(m_hWnd));
}
CWindowDC::~CWindowDC() {
    ::ReleaseDC(m_hWnd, Detach());
}

// ---- CWnd's painting wrappers need the DC classes.
CDC* CWnd::GetDC() {
    return CDC::FromHandle(::GetDC(m_hWnd));
}
CDC* CWnd::GetWindowDC() {
    return CDC::FromHandle(::GetWindowDC(m_hWnd));
}
int CWnd::ReleaseDC(CDC* dc) {
    return ::ReleaseDC(m_hWnd, AfxHdcOf(dc));
}
void CWnd::InvalidateRgn(CRgn* r, BOOL e) {
    ::InvalidateRgn(m_hWnd, static_cast<HRGN>(AfxHandleOf(r)), e);
}
// A null region validates the entire client area.
void CWnd::ValidateRgn(CRgn* r) {
    ::ValidateRgn(m_hWnd, r ? static_cast<HRGN>(AfxHandleOf(r)) : nullptr);
}
BOOL CWnd::RedrawWindow(LPCRECT r, CRgn* rgn, UINT f) {
    // Both the rectangle and the region may be null, which makes the call apply to the whole
    // client area.
    return ::RedrawWindow(m_hWnd, r, rgn ? static_cast<HRGN>(AfxHandleOf(rgn)) : nullptr, f);
}
int CWnd::ScrollWindowEx(int dx, int dy, LPCRECT s, LPCRECT c, CRgn* u, LPRECT ur, UINT f) {
    return ::ScrollWindowEx(m_hWnd, dx, dy, s, c, u ? static_cast<HRGN>(AfxHandleOf(u)) : nullptr,
                            ur, f);
}
// The window only remembers the handle, so the CFont has to outlive its use there; destroying it
// deletes the font the window draws with.
void CWnd::SetFont(CFont* f, BOOL redraw) {
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(AfxHandleOf(f)), redraw);
}
CFont* CWnd::GetFont() const {
    // A window that still uses the system font answers WM_GETFONT with a null handle.
    return CFont::FromHandle(reinterpret_cast<HFONT>(::SendMessage(m_hWnd, WM_GETFONT, 0, 0)));
}
