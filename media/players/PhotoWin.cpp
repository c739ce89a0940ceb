/*
 * Shows a bubble view by attaching the kit to a plain window and putting PhotoProc in front of the
 * window's procedure. Create attaches, loads the file and then swaps the procedure, keeping the
 * old one for the messages PhotoProc passes on. The kit handle, the old procedure and the latest
 * window are static, so a second view at the same time would overwrite the first one's.
 */
#include "media/players/PhotoWin.h"

#include <cstring>
#include <vector>

HIPX CPhotoWin::s_hView = nullptr;
WNDPROC CPhotoWin::s_pfnKitProc = nullptr;
CPhotoWin* CPhotoWin::s_pLast = nullptr;
CString CPhotoWin::s_strClass;

BEGIN_MESSAGE_MAP(CPhotoWin, CWnd)
ON_WM_CREATE()
END_MESSAGE_MAP()

CPhotoWin::CPhotoWin() {
    // The owner destroys an old view's window (which lets the kit go) first.
    s_hView = nullptr;
}

CPhotoWin::~CPhotoWin() {
    delete m_pAux;
    // The handle is cleared before the window goes, so that PhotoProc finds none on WM_DESTROY and
    // does not detach a second time.
    if (s_hView) {
        ipxDetachIPIX(s_hView);
        s_hView = nullptr;
    }
    if (s_pLast == this)
        s_pLast = nullptr;
    if (m_hWnd)
        DestroyWindow();
}

BOOL CPhotoWin::Create(CWnd* pParent, const CString& strFile, const RECT& rect) {
    // Registered once and shared by later windows. Without CS_DBLCLKS the window would get no
    // double clicks, and the reset in PhotoProc would not work.
    if (s_strClass.IsEmpty())
        s_strClass =
            AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS, nullptr, nullptr, nullptr);
    if (!m_hWnd && !CWnd::Create(s_strClass, "Photobubble", WS_CHILD | WS_CLIPSIBLINGS | WS_BORDER,
                                 rect, pParent, 0))
        return FALSE;
    if (s_hView) {
        ipxDetachIPIX(s_hView);
        s_hView = nullptr;
    }
    if (ipxAttachIPIX(m_hWnd, 1, 1, 1, &s_hView) != IPX_OK)
        return FALSE;
    // The path goes over as it stands; the kit refuses one past its limit.
    if (ipxLoad(s_hView, strFile, 0) != IPX_OK)
        return FALSE;
    s_pfnKitProc = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtr(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&PhotoProc)));
    return TRUE;
}

int CPhotoWin::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    // PhotoProc is static and reaches the object through this pointer.
    s_pLast = this;
    return 0;
}

BOOL CPhotoWin::GetScriptState() {
    long state = 0;
    ipxGetScriptState(s_hView, &state);
    return TRUE;
}

void CPhotoWin::RealizePalette() {
    ipxRealizePal(s_hView);
}

// The caller owns the palette returned. The kit's picture must carry a full table of 256 colours
// right after its header.
HPALETTE CPhotoWin::CreatePalette() {
    if (ipxGetDestDibAddr(s_hView, &m_pDib) != IPX_OK || !m_pDib)
        return nullptr;
    const auto* table = reinterpret_cast<const RGBQUAD*>(reinterpret_cast<const BYTE*>(m_pDib) +
                                                         m_pDib->bmiHeader.biSize);
    m_nColours = 256;
    std::vector<BYTE> buf(sizeof(LOGPALETTE) + m_nColours * sizeof(PALETTEENTRY));
    auto* lp = reinterpret_cast<LOGPALETTE*>(buf.data());
    lp->palVersion = 0x300;
    lp->palNumEntries = static_cast<WORD>(m_nColours);
    // Copied field by field because RGBQUAD starts with blue and PALETTEENTRY with red.
    for (int i = 0; i < m_nColours; ++i)
        lp->palPalEntry[i] = PALETTEENTRY{table[i].rgbRed, table[i].rgbGreen, table[i].rgbBlue, 0};
    return ::CreatePalette(lp);
}

LRESULT CALLBACK CPhotoWin::PhotoProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_DESTROY:
    case WM_CLOSE:
        if (s_hView) {
            ipxDetachIPIX(s_hView);
            s_hView = nullptr;
        }
        return 0;
    case WM_LBUTTONDBLCLK: {
        IPXHITINFO info;
        std::memset(&info, 0, sizeof info);
        int hit = 0;
        // The casts to short keep negative coordinates negative.
        ipxHitTest(s_hView, static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)),
                   &hit, &info);
        if (hit && std::strcmp(info.szName, "RESET") == 0) {
            ipxResetPTRZ(s_hView);
            return 0;
        }
        break;
    }
    case IPXN_MEDIALOADED:
        if (s_pLast) {
            HPALETTE pal = s_pLast->CreatePalette();
            if (pal) {
                // The old palette is freed before Attach takes the new handle, and stays in use if
                // no new one could be built.
                s_pLast->m_palette.DeleteObject();
                s_pLast->m_palette.Attach(pal);
            }
        }
        return 0;
    default:
        break;
    }
    return ::CallWindowProc(s_pfnKitProc, hwnd, message, wParam, lParam);
}
