/*
 * Builds a 256-entry palette for one window and keeps it realised as the system palette changes.
 * LoadPalette merges the application's full palette with colours from other palettes or a file and
 * replaces m_pPalette. The two palette message handlers both go through RealizePalette, which
 * falls back on the application palette while m_pPalette is null.
 */
#include "ui/palette/PaletteMainWin.h"

#include "core/mainwin/FeatureHost.h"

#include <algorithm>
#include <cstring>
#include <vector>

IMPLEMENT_DYNAMIC(CPaletteMainWin, COVMainWin)

BEGIN_MESSAGE_MAP(CPaletteMainWin, COVMainWin)
ON_WM_QUERYNEWPALETTE()
ON_WM_PALETTECHANGED()
END_MESSAGE_MAP()

namespace {

constexpr UINT kEntries = 256;
constexpr UINT kPictureFirst = 64; // entries 64 to 245 hold the picture's colours
constexpr UINT kPictureEntries = 182;
// A movie palette file: its colours from byte 212 up to 4 bytes before its end.
constexpr DWORD kFileColoursAt = 212;
constexpr DWORD kFileTail = 4;
constexpr UINT kFileFirstEntry = 63;

// A null palette, or one without a GDI handle, counts as having no colours.
UINT EntryCount(CPalette* p) {
    return p && p->GetSafeHandle() ? static_cast<UINT>(p->GetEntryCount()) : 0;
}

} // namespace

CPaletteMainWin::~CPaletteMainWin() {
    delete m_pPalette;
    DestroyWindow();
}

void CPaletteMainWin::LoadPalette(CPalette* pFirst, CPalette* pSecond, CString strPaletteFile,
                                  BOOL bFromEntry54) {
    // LOGPALETTE already contains one entry, hence one less here. The zero fill leaves entries
    // black if there is no full palette to copy.
    std::vector<BYTE> storage(sizeof(LOGPALETTE) + (kEntries - 1) * sizeof(PALETTEENTRY), 0);
    auto* lp = reinterpret_cast<LOGPALETTE*>(storage.data());
    PALETTEENTRY* e = lp->palPalEntry;
    if (CPalette* full = OVGetFullPalette())
        full->GetPaletteEntries(0, kEntries, e);

    if (pFirst) {
        // A second palette larger than the picture's share is cut to it.
        const UINT m = std::min(EntryCount(pSecond), kPictureEntries);
        if (m)
            pSecond->GetPaletteEntries(0, m, e + kPictureFirst);
        const UINT firstCount = EntryCount(pFirst);
        const UINT from = bFromEntry54 ? 54 : 0;
        // The first palette gets what the second left of the 182 entries. With 100 colours in the
        // second and 236 in the first read from 54, m is 100 and k is min(182, 82) = 82, filling
        // entries 164 to 245. A first palette with 54 colours or fewer gives 0 instead of wrapping
        // below zero.
        const UINT k = std::min(firstCount > from ? firstCount - from : 0, kPictureEntries - m);
        if (k)
            pFirst->GetPaletteEntries(from, k, e + kPictureFirst + m);
        for (UINT i = kPictureFirst + m + k; i < kPictureFirst + kPictureEntries; ++i)
            e[i] = PALETTEENTRY{0, 0, 0, PC_NOCOLLAPSE};
    } else {
        CFile file;
        // Nothing has touched m_pPalette yet, so each early return in this branch keeps the old
        // palette.
        if (!file.Open(strPaletteFile, CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary))
            return;
        const DWORD length = file.GetLength();
        if (length < kFileColoursAt + kFileTail)
            return; // too short to hold a colour: not a palette file
        const size_t room = (kEntries - kFileFirstEntry) * sizeof(PALETTEENTRY);
        // Limits the copy to the 193 entries from 63 to the end, 772 bytes. A 1000-byte file
        // offers 784 bytes and is cut to 772. The length check above keeps this unsigned
        // subtraction from wrapping.
        const size_t bytes = std::min<size_t>(length - kFileColoursAt - kFileTail, room);
        std::vector<BYTE> colours(bytes);
        try {
            file.Seek(static_cast<LONG>(kFileColoursAt), CFile::begin);
            if (bytes && file.Read(colours.data(), static_cast<UINT>(bytes)) != bytes)
                return;
        } catch (CException* ex) {
            ex->Delete();
            return;
        }
        std::memcpy(e + kFileFirstEntry, colours.data(), bytes);
    }

    lp->palVersion = 0x300;
    lp->palNumEntries = kEntries;
    // Sets the flags of all entries last, replacing whatever the palettes or the file brought in.
    // PC_NOCOLLAPSE asks for a separate system entry instead of a match with an existing colour;
    // the static colours at both ends are left free to match.
    for (UINT i = 0; i < kEntries; ++i)
        e[i].peFlags = (i < 10 || i >= 246) ? 0 : PC_NOCOLLAPSE;
    // If creation fails the window ends up with no palette of its own, and RealizePalette then
    // uses the application's.
    delete m_pPalette;
    m_pPalette = new CPalette;
    if (!m_pPalette->CreatePalette(lp)) {
        delete m_pPalette;
        m_pPalette = nullptr;
    }
}

UINT CPaletteMainWin::RealizePalette(CDC* pDC, BOOL bForceBackground, BOOL bNotify) {
    CDC* dc = pDC;
    if (!dc) {
        if (!m_hWnd)
            return 0;
        dc = GetDC();
        if (!dc)
            return 0;
    }
    UINT changed = 0;
    if (m_pPalette) {
        dc->SelectPalette(m_pPalette, bForceBackground);
        changed = dc->RealizePalette();
        // GDI_ERROR is a large nonzero value and would otherwise pass for a count of changed
        // colours.
        if (changed == GDI_ERROR)
            changed = 0;
        if ((changed && !bForceBackground) || bNotify) {
            CWnd* top = GetTopLevelParent();
            (top ? top : this)
                ->RedrawWindow(nullptr, nullptr,
                               RDW_INVALIDATE | RDW_NOERASE | RDW_ALLCHILDREN | RDW_FRAME);
        }
    } else if (CPalette* app = OVGetAppPalette()) {
        dc->SelectPalette(app, TRUE);
    }
    // Only a DC obtained here is released; one passed in stays with the caller.
    if (!pDC)
        ReleaseDC(dc);
    return changed;
}

BOOL CPaletteMainWin::OnQueryNewPalette() {
    CClientDC dc(this);
    RealizePalette(&dc, TRUE, FALSE);
    return TRUE;
}

void CPaletteMainWin::OnPaletteChanged(CWnd* pFocusWnd) {
    // A change made by this window's own top-level window or one of its
    // descendants is one this window took part in.
    CWnd* top = GetTopLevelParent();
    HWND hTop = top ? top->m_hWnd : m_hWnd;
    HWND hFocus = pFocusWnd ? pFocusWnd->m_hWnd : nullptr;
    // Realising again in answer to a change from this window's own tree could set off further
    // palette messages without end.
    if (hFocus && (hFocus == hTop || ::IsChild(hTop, hFocus)))
        return;
    CClientDC dc(this);
    // With bNotify set the windows are redrawn even if no entry changed here, since the other
    // window may have altered colours already on the screen.
    RealizePalette(&dc, FALSE, TRUE);
}
