// The drawing objects and their handle map.
#include "platform/afx/win/afx_dc.h"
#include "platform/afx/win/src/gdi_handle_map.h"
#include "platform/res/resource.h"

#include <cstring>

// Wraps GDI handles in C++ objects that own them. A creation call hands its new handle to Attach,
// which stores it in m_hObject and enters the object in one shared map; Detach undoes both, and
// DeleteObject, also run by the destructor, detaches and then deletes the GDI object. FromHandle
// goes the other way, giving back the owner or a temporary that lives until DeleteTempMap. Queries
// and changes pass m_hObject on to GDI, so a handle has to be attached first.
IMPLEMENT_DYNCREATE(CGdiObject, CObject)
IMPLEMENT_DYNAMIC(CPen, CGdiObject)
IMPLEMENT_DYNAMIC(CBrush, CGdiObject)
IMPLEMENT_DYNAMIC(CFont, CGdiObject)
IMPLEMENT_DYNAMIC(CBitmap, CGdiObject)
IMPLEMENT_DYNAMIC(CPalette, CGdiObject)
IMPLEMENT_DYNAMIC(CRgn, CGdiObject)

namespace {
// Built on first use, so an object constructed before main in another file can already attach. The
// classes share one map because their handles all convert to HGDIOBJ.
pl::afx::HandleMap<HGDIOBJ, CGdiObject>& Map() {
    static pl::afx::HandleMap<HGDIOBJ, CGdiObject> m;
    return m;
}
} // namespace

// A handle still held is deleted with the object; call Detach first to let it outlive the wrapper.
CGdiObject::~CGdiObject() { DeleteObject(); }

HGDIOBJ CGdiObject::GetSafeHandle() const {
    const volatile void* self = this;
    return self ? m_hObject : nullptr;
}

template <class T>
T* CGdiObject::TypedFromHandle(HGDIOBJ hObject) {
    // Null is turned away here because the map would make a temporary for it like for any other
    // key.
    if (!hObject)
        return nullptr;
    // The class counts as well as the handle: if a brush handle's owner is a plain CGdiObject,
    // asking for a CBrush passes it over and makes a temporary CBrush, which the next such call
    // finds again. T needs a default constructor. The handle goes straight into m_hObject, since
    // Attach would enter the temporary as an owner.
    return Map().FromHandle<T>(hObject, [](T* temp, HGDIOBJ h) { temp->m_hObject = h; });
}

CGdiObject* PASCAL CGdiObject::FromHandle(HGDIOBJ hObject) { return TypedFromHandle<CGdiObject>(hObject); }

// Clearing the handle before the temporary is destroyed leaves its destructor nothing to delete,
// so the GDI object lives on. A pointer to a temporary from FromHandle dangles after this call and
// must not be kept across it.
void PASCAL CGdiObject::DeleteTempMap() {
    // Temporaries never own their handle.
    Map().DeleteTemporaries([](CGdiObject* temp) { temp->m_hObject = nullptr; });
}

BOOL CGdiObject::Attach(HGDIOBJ hObject) {
    // A failed GDI creation call returns null, so the wrappers can pass its result straight in and
    // report FALSE, with the object and the map left as they were.
    if (!hObject)
        return FALSE;
    m_hObject = hObject;
    Map().SetPermanent(hObject, this);
    return TRUE;
}

HGDIOBJ CGdiObject::Detach() {
    HGDIOBJ h = m_hObject;
    // The entry goes only if it still names this object. When two objects attach the same stock
    // pen, the second takes over the entry, and detaching the first leaves it in place.
    if (h)
        Map().RemovePermanent(h, this);
    m_hObject = nullptr;
    return h;
}

BOOL CGdiObject::DeleteObject() {
    if (!m_hObject)
        return FALSE;
    // Detach runs first, so the map no longer names this object once GDI frees the handle and may
    // reuse its value. The object ends up empty whatever GDI returns.
    return ::DeleteObject(Detach());
}

// Returns the number of bytes stored, 0 on failure; GetLogPen, GetLogBrush, GetLogFont and
// GetBitmap hand the same number on.
int CGdiObject::GetObject(int nCount, LPVOID lpObject) const { return ::GetObject(m_hObject, nCount, lpObject); }
UINT CGdiObject::GetObjectType() const { return static_cast<UINT>(::GetObjectType(m_hObject)); }

// Attached like an owned handle; the ::DeleteObject that follows from the destructor does a stock
// object no harm.
BOOL CGdiObject::CreateStockObject(int nIndex) { return Attach(::GetStockObject(nIndex)); }

BOOL CGdiObject::UnrealizeObject() { return ::UnrealizeObject(m_hObject); }

// ---- CPen
CPen::CPen(int nPenStyle, int nWidth, COLORREF crColor) {
    // A constructor cannot return FALSE as CreatePen does, so a failure is thrown.
    if (!Attach(::CreatePen(nPenStyle, nWidth, crColor)))
        AfxThrowResourceException();
}
CPen* PASCAL CPen::FromHandle(HPEN hPen) { return TypedFromHandle<CPen>(hPen); }
BOOL CPen::CreatePen(int nPenStyle, int nWidth, COLORREF crColor) {
    return Attach(::CreatePen(nPenStyle, nWidth, crColor));
}
BOOL CPen::CreatePenIndirect(LPLOGPEN lpLogPen) { return Attach(::CreatePenIndirect(lpLogPen)); }
int CPen::GetLogPen(LOGPEN* pLogPen) { return GetObject(sizeof(LOGPEN), pLogPen); }

// ---- CBrush
CBrush::CBrush(COLORREF crColor) {
    if (!Attach(::CreateSolidBrush(crColor)))
        AfxThrowResourceException();
}
CBrush::CBrush(int nIndex, COLORREF crColor) {
    if (!Attach(::CreateHatchBrush(nIndex, crColor)))
        AfxThrowResourceException();
}
CBrush::CBrush(CBitmap* pBitmap) {
    // Throws for a null or empty bitmap too, since CreatePatternBrush answers FALSE for those
    // without asking GDI.
    if (!CreatePatternBrush(pBitmap))
        AfxThrowResourceException();
}
CBrush* PASCAL CBrush::FromHandle(HBRUSH hBrush) { return TypedFromHandle<CBrush>(hBrush); }
BOOL CBrush::CreateSolidBrush(COLORREF crColor) { return Attach(::CreateSolidBrush(crColor)); }
BOOL CBrush::CreateHatchBrush(int nIndex, COLORREF crColor) { return Attach(::CreateHatchBrush(nIndex, crColor)); }
BOOL CBrush::CreateBrushIndirect(const LOGBRUSH* lpLogBrush) { return Attach(::CreateBrushIndirect(lpLogBrush)); }
BOOL CBrush::CreatePatternBrush(CBitmap* pBitmap) {
    if (!pBitmap || !pBitmap->m_hObject)
        return FALSE;
    return Attach(::CreatePatternBrush(static_cast<HBITMAP>(pBitmap->m_hObject)));
}
// Takes the colour as it is now; a later change of the system colours does not reach the brush.
BOOL CBrush::CreateSysColorBrush(int nIndex) { return Attach(::CreateSolidBrush(::GetSysColor(nIndex))); }
int CBrush::GetLogBrush(LOGBRUSH* pLogBrush) { return GetObject(sizeof(LOGBRUSH), pLogBrush); }

// ---- CFont
CFont* PASCAL CFont::FromHandle(HFONT hFont) { return TypedFromHandle<CFont>(hFont); }
int CFont::GetLogFont(LOGFONT* pLogFont) { return GetObject(sizeof(LOGFONT), pLogFont); }

// ---- CBitmap
CBitmap* PASCAL CBitmap::FromHandle(HBITMAP hBitmap) { return TypedFromHandle<CBitmap>(hBitmap); }

BOOL CBitmap::LoadBitmap(LPCSTR lpszResourceName) {
    HINSTANCE inst = AfxGetResourceHandle();
    HRSRC rsrc = ::FindResource(inst, lpszResourceName, RT_BITMAP);
    if (!rsrc)
        return FALSE;
    DWORD size = ::SizeofResource(inst, rsrc);
    HGLOBAL data = ::LoadResource(inst, rsrc);
    const BYTE* bytes = data ? static_cast<const BYTE*>(::LockResource(data)) : nullptr;
    if (!bytes || size < sizeof(BITMAPINFOHEADER))
        return FALSE;
    // A packed DIB: header, colour table, bits; a damaged header is refused
    // rather than read past the resource's end.
    BITMAPINFOHEADER hdr;
    // Copied out, so the header fields can be read whatever the resource's alignment. Only the
    // first 40 bytes are taken: biSize gives the header's real length, and a longer one is
    // accepted if it fits in the resource.
    std::memcpy(&hdr, bytes, sizeof hdr);
    if (hdr.biSize < sizeof(BITMAPINFOHEADER) || hdr.biSize > size)
        return FALSE;
    size_t colours = hdr.biClrUsed;
    // A zero biClrUsed means a full table at up to 8 bits a pixel. At 4 bits that is 16 entries of
    // 4 bytes, 64 in all, so after a 40-byte header the pixels start at byte 104; at 24 bits there
    // is no table and they start at 40.
    if (colours == 0 && hdr.biBitCount <= 8)
        colours = size_t{1} << hdr.biBitCount;
    size_t table = colours * sizeof(RGBQUAD);
    // Three DWORD masks, 12 bytes, stand here in place of a colour table.
    if (hdr.biCompression == BI_BITFIELDS)
        table = 3 * sizeof(DWORD);
    if (hdr.biSize + table > size)
        return FALSE;
    const auto* info = reinterpret_cast<const BITMAPINFO*>(bytes);
    const BYTE* bits = bytes + hdr.biSize + table;
    HDC screen = ::CreateCompatibleDC(nullptr);
    // CBM_INIT copies the pixels into the new bitmap during the call, so it keeps no pointer into
    // the resource. On failure hbm is null and Attach turns that into FALSE.
    HBITMAP hbm = ::CreateDIBitmap(screen, &hdr, CBM_INIT, bits, info, DIB_RGB_COLORS);
    ::DeleteDC(screen);
    return Attach(hbm);
}
BOOL CBitmap::LoadBitmap(UINT nIDResource) { return LoadBitmap(MAKEINTRESOURCE(nIDResource)); }
BOOL CBitmap::CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitcount, const void* lpBits) {
    return Attach(::CreateBitmap(nWidth, nHeight, nPlanes, nBitcount, lpBits));
}
BOOL CBitmap::CreateBitmapIndirect(LPBITMAP lpBitmap) { return Attach(::CreateBitmapIndirect(lpBitmap)); }
BOOL CBitmap::CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight) {
    return Attach(::CreateCompatibleBitmap(pDC ? pDC->m_hDC : nullptr, nWidth, nHeight));
}
BOOL CBitmap::CreateDiscardableBitmap(CDC* pDC, int nWidth, int nHeight) {
    return CreateCompatibleBitmap(pDC, nWidth, nHeight);
}
int CBitmap::GetBitmap(BITMAP* pBitMap) { return GetObject(sizeof(BITMAP), pBitMap); }
DWORD CBitmap::SetBitmapBits(DWORD dwCount, const void* lpBits) {
    return static_cast<DWORD>(::SetBitmapBits(static_cast<HBITMAP>(m_hObject), dwCount, lpBits));
}
DWORD CBitmap::GetBitmapBits(DWORD dwCount, LPVOID lpBits) const {
    return static_cast<DWORD>(::GetBitmapBits(static_cast<HBITMAP>(m_hObject), static_cast<LONG>(dwCount), lpBits));
}

// ---- CPalette
CPalette* PASCAL CPalette::FromHandle(HPALETTE hPalette) { return TypedFromHandle<CPalette>(hPalette); }
BOOL CPalette::CreatePalette(LPLOGPALETTE lpLogPalette) { return Attach(::CreatePalette(lpLogPalette)); }
int CPalette::GetEntryCount() {
    WORD n = 0;
    // For a palette GetObject stores a single WORD, the entry count.
    if (!GetObject(sizeof n, &n))
        return 0;
    return n;
}
UINT CPalette::GetPaletteEntries(UINT nStartIndex, UINT nNumEntries, LPPALETTEENTRY lpPaletteColors) const {
    return ::GetPaletteEntries(static_cast<HPALETTE>(m_hObject), nStartIndex, nNumEntries, lpPaletteColors);
}
UINT CPalette::SetPaletteEntries(UINT nStartIndex, UINT nNumEntries, LPPALETTEENTRY lpPaletteColors) {
    return ::SetPaletteEntries(static_cast<HPALETTE>(m_hObject), nStartIndex, nNumEntries, lpPaletteColors);
}
void CPalette::AnimatePalette(UINT nStartIndex, UINT nNumEntries, LPPALETTEENTRY lpPaletteColors) {
    ::AnimatePalette(static_cast<HPALETTE>(m_hObject), nStartIndex, nNumEntries, lpPaletteColors);
}
UINT CPalette::GetNearestPaletteIndex(COLORREF crColor) const {
    return ::GetNearestPaletteIndex(static_cast<HPALETTE>(m_hObject), crColor);
}
BOOL CPalette::ResizePalette(UINT nNumEntries) {
    return ::ResizePalette(static_cast<HPALETTE>(m_hObject), nNumEntries);
}

// ---- CRgn
CRgn* PASCAL CRgn::FromHandle(HRGN hRgn) { return TypedFromHandle<CRgn>(hRgn); }
BOOL CRgn::CreateRectRgn(int x1, int y1, int x2, int y2) { return Attach(::CreateRectRgn(x1, y1, x2, y2)); }
BOOL CRgn::CreateRectRgnIndirect(LPCRECT lpRect) { return Attach(::CreateRectRgnIndirect(lpRect)); }
BOOL CRgn::CreateEllipticRgn(int x1, int y1, int x2, int y2) { return Attach(::CreateEllipticRgn(x1, y1, x2, y2)); }
BOOL CRgn::CreateEllipticRgnIndirect(LPCRECT lpRect) { return Attach(::CreateEllipticRgnIndirect(lpRect)); }
BOOL CRgn::CreateRoundRectRgn(int x1, int y1, int x2, int y2, int x3, int y3) {
    return Attach(::CreateRoundRectRgn(x1, y1, x2, y2, x3, y3));
}
BOOL CRgn::CreatePolygonRgn(LPPOINT lpPoints, int nCount, int nMode) {
    return Attach(::CreatePolygonRgn(lpPoints, nCount, nMode));
}
// Rewrites the region already held and creates none, so a Create call must have come first.
void CRgn::SetRectRgn(int x1, int y1, int x2, int y2) { ::SetRectRgn(*this, x1, y1, x2, y2); }
void CRgn::SetRectRgn(LPCRECT r) { ::SetRectRgn(*this, r->left, r->top, r->right, r->bottom); }
int CRgn::CombineRgn(const CRgn* pRgn1, const CRgn* pRgn2, int nCombineMode) {
    // The result replaces this object's region, which must already exist and may itself be one of
    // the sources.
    return ::CombineRgn(*this, pRgn1 ? static_cast<HRGN>(pRgn1->m_hObject) : nullptr,
                        pRgn2 ? static_cast<HRGN>(pRgn2->m_hObject) : nullptr, nCombineMode);
}
int CRgn::CopyRgn(const CRgn* pRgnSrc) {
    // RGN_COPY reads only the first source, hence the null second one. The target must exist
    // beforehand, if only as CreateRectRgn(0, 0, 0, 0), and pRgnSrc must not be null.
    return ::CombineRgn(*this, static_cast<HRGN>(pRgnSrc->m_hObject), nullptr, RGN_COPY);
}
BOOL CRgn::EqualRgn(const CRgn* pRgn) const { return ::EqualRgn(*this, static_cast<HRGN>(pRgn->m_hObject)); }
int CRgn::OffsetRgn(int x, int y) { return ::OffsetRgn(*this, x, y); }
int CRgn::OffsetRgn(POINT point) { return ::OffsetRgn(*this, point.x, point.y); }
int CRgn::GetRgnBox(LPRECT lpRect) const { return ::GetRgnBox(*this, lpRect); }
BOOL CRgn::PtInRegion(int x, int y) const { return ::PtInRegion(*this, x, y); }
BOOL CRgn::PtInRegion(POINT point) const { return ::PtInRegion(*this, point.x, point.y); }
BOOL CRgn::RectInRegion(LPCRECT lpRect) const { return ::RectInRegion(*this, lpRect); }
