// The kit keeps, for each window it subclassed, the procedure it replaced:
// a window detached while someone else subclassed it on top still has its
// messages passed on, until it goes.
#include "platform/bubble/ipx.h"

#include "platform/bubble/bub_format.h"
#include "platform/fs/path.h"
#include "platform/mm/media_reader.h"
#include "platform/movie/panorama.h"
#include "platform/user/winuser.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <vector>

// One attached view, owned by the caller through its HIPX until ipxDetachIPIX deletes it. It can
// outlive its window: hwnd is then null, and the calls still accept the handle.
struct IpxViewObject {
    HWND hwnd = nullptr;
    pl::mm::VideoFrame picture;
    std::vector<pl::bubble::BubHotSpot> spots;
    pl::movie::PanoramaView start, view;
    std::vector<uint8_t> dib; // header, 256 colours, then the pixels
    bool loaded = false;
    bool dragging = false;
    POINT from{};
    // The view when the drag began; moves are worked out from here, not from the last move.
    pl::movie::PanoramaView fromView;
};

namespace {

constexpr size_t kMaxFileBytes = 64u << 20;
constexpr size_t kColours = 256;

// A null view means that the window is still subclassed but has no view attached, so messages
// merely pass through to prev.
struct Hook {
    WNDPROC prev = nullptr;
    IpxViewObject* view = nullptr;
};
// Calls and KitProc share these two containers without a lock, so they belong on one thread.
std::map<HWND, Hook> g_hooks;
std::set<IpxViewObject*> g_views;

// Looks the pointer up without dereferencing it, so a handle already detached is answered with an
// error.
bool Valid(HIPX v) {
    return v && g_views.count(v);
}

BITMAPINFOHEADER* Header(IpxViewObject& v) {
    return reinterpret_cast<BITMAPINFOHEADER*>(v.dib.data());
}

// The pixels start after a 40-byte header and 256 four-byte colours, at byte 1064.
uint8_t* Pixels(IpxViewObject& v) {
    return v.dib.data() + sizeof(BITMAPINFOHEADER) + kColours * sizeof(RGBQUAD);
}

// A colour cube of 6 by 7 by 6 with four greys: enough for a true-colour
// picture on a palette screen.
void FillColourTable(RGBQUAD* t) {
    // Blue runs fastest, then green, then red: one step of red moves the index by 42. The cube
    // fills 252 entries and the greys the last four, with levels 64, 106, 148 and 190.
    size_t i = 0;
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 7; ++g)
            for (int b = 0; b < 6; ++b, ++i)
                t[i] = RGBQUAD{static_cast<BYTE>(b * 51), static_cast<BYTE>(g * 42),
                               static_cast<BYTE>(r * 51), 0};
    for (int k = 0; i < kColours; ++i, ++k) {
        const auto grey = static_cast<BYTE>(64 + k * 42);
        t[i] = RGBQUAD{grey, grey, grey, 0};
    }
}

// The destination picture at the window's size.
void SizeDib(IpxViewObject& v) {
    RECT r{};
    GetClientRect(v.hwnd, &r);
    // A minimised window has an empty client area; one pixel each way keeps the picture valid and
    // later divisions defined.
    const int w = std::max<int>(1, r.right - r.left), h = std::max<int>(1, r.bottom - r.top);
    // At an unchanged size the buffer stays where it is, along with any pointer ipxGetDestDibAddr
    // gave out.
    if (!v.dib.empty() && Header(v)->biWidth == w && -Header(v)->biHeight == h)
        return;
    // Rows need no padding, since 32-bit pixels already end on a DWORD boundary.
    v.dib.assign(
        sizeof(BITMAPINFOHEADER) + kColours * sizeof(RGBQUAD) + static_cast<size_t>(w) * h * 4, 0);
    BITMAPINFOHEADER* hd = Header(v);
    hd->biSize = sizeof(BITMAPINFOHEADER);
    hd->biWidth = w;
    // A negative height means that the top row comes first; readers of biHeight here negate it
    // again.
    hd->biHeight = -h;
    hd->biPlanes = 1;
    hd->biBitCount = 32;
    hd->biCompression = BI_RGB;
    hd->biClrUsed = kColours;
    FillColourTable(reinterpret_cast<RGBQUAD*>(v.dib.data() + sizeof(BITMAPINFOHEADER)));
}

void Paint(IpxViewObject& v) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(v.hwnd, &ps);
    if (!dc)
        return;
    // Brings the buffer to the current client size before its width and height are read, as
    // WM_SIZE itself only asks for a repaint.
    SizeDib(v);
    const int w = Header(v)->biWidth, h = -Header(v)->biHeight;
    if (v.loaded)
        pl::movie::RenderPanorama(v.picture.bgra.data(), v.picture.width, v.picture.height, v.view,
                                  Pixels(v), w, h);
    else
        std::fill(Pixels(v), Pixels(v) + static_cast<size_t>(w) * h * 4, uint8_t{0x80});
    SetDIBitsToDevice(dc, 0, 0, static_cast<DWORD>(w), static_cast<DWORD>(h), 0, 0, 0,
                      static_cast<UINT>(h), Pixels(v), reinterpret_cast<BITMAPINFO*>(v.dib.data()),
                      DIB_RGB_COLORS);
    EndPaint(v.hwnd, &ps);
}

// Only marks the window, so several changes before the next WM_PAINT cost one rendering. A view
// that has lost its window is left alone.
void Redraw(IpxViewObject& v) {
    if (v.hwnd)
        InvalidateRect(v.hwnd, nullptr, FALSE);
}

// The casts to short keep coordinates left of or above the window negative, which occur while the
// mouse is captured.
POINT At(LPARAM l) {
    return POINT{static_cast<short>(LOWORD(l)), static_cast<short>(HIWORD(l))};
}

// The messages the kit answers itself while a view is attached.
bool KitMessage(IpxViewObject& v, UINT m, WPARAM w, LPARAM l) {
    switch (m) {
    case WM_PAINT:
        Paint(v);
        return true;
    // Claimed without erasing, because Paint covers the whole client area and a background drawn
    // first would flicker.
    case WM_ERASEBKGND:
        return true;
    case WM_SIZE:
        Redraw(v);
        // The window's own procedure still has to lay itself out for the new size.
        return false;
    case WM_LBUTTONDOWN:
        if (!v.loaded)
            return false;
        v.dragging = true;
        v.from = At(l);
        v.fromView = v.view;
        // Keeps moves and the button's release coming here when the pointer leaves the window.
        SetCapture(v.hwnd);
        return true;
    case WM_MOUSEMOVE:
        if (!v.dragging)
            return false;
        {
            RECT r{};
            GetClientRect(v.hwnd, &r);
            const POINT p = At(l);
            // A drag across the whole window turns the view by its width.
            const double perPixel = v.view.fov / std::max<LONG>(1, r.right - r.left);
            // With a field of 75 degrees in a window 750 pixels wide, a pixel is 0.1 degree:
            // dragging 100 to the right lowers pan by 10, and dragging down raises tilt. Counting
            // from the start of the drag keeps rounding from adding up.
            v.view =
                pl::movie::Normalised({v.fromView.pan - (p.x - v.from.x) * perPixel,
                                       v.fromView.tilt + (p.y - v.from.y) * perPixel, v.view.fov});
        }
        Redraw(v);
        return true;
    case WM_LBUTTONUP:
        if (!v.dragging)
            return false;
        v.dragging = false;
        ReleaseCapture();
        return true;
    case WM_LBUTTONDBLCLK:
        if (!v.loaded)
            return false;
        // The factors undo each other, 0.8 * 1.25 = 1: a field of 75 degrees goes to 60 and, with
        // Shift, back to 75, unless Normalised alters it.
        v.view = pl::movie::Normalised(
            {v.view.pan, v.view.tilt, v.view.fov * ((w & MK_SHIFT) ? 1.25 : 0.8)});
        Redraw(v);
        return true;
    default:
        return false;
    }
}

// Stands in for the window procedure of each hooked window: the attached view is asked first, and
// what it does not answer goes to the procedure found at attach time.
LRESULT CALLBACK KitProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    auto it = g_hooks.find(h);
    if (it == g_hooks.end())
        return DefWindowProc(h, m, w, l);
    // Copied out because erasing the hook below makes the iterator invalid.
    const WNDPROC prev = it->second.prev;
    // The last message a window gets. The view is cut loose but not deleted, as its owner still
    // holds the handle, and the hook goes so that a reused HWND starts fresh.
    if (m == WM_NCDESTROY) {
        if (IpxViewObject* v = it->second.view)
            v->hwnd = nullptr;
        g_hooks.erase(it);
        return CallWindowProc(prev, h, m, w, l);
    }
    if (IpxViewObject* v = it->second.view; v && KitMessage(*v, m, w, l))
        return 0;
    return CallWindowProc(prev, h, m, w, l);
}

bool ReadHostFile(const std::string& path, std::vector<uint8_t>* out) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    // A failed tellg gives -1 and ends here; the size limit is tested before any memory is taken
    // for the file.
    if (size < 0 || static_cast<uint64_t>(size) > kMaxFileBytes)
        return false;
    in.seekg(0);
    out->resize(static_cast<size_t>(size));
    return static_cast<bool>(in.read(reinterpret_cast<char*>(out->data()), size));
}

} // namespace

int ipxAttachIPIX(HWND hwnd, int, int, int, HIPX* phView) {
    if (!phView)
        return IPX_ERR_BADARG;
    *phView = nullptr;
    if (!IsWindow(hwnd))
        return IPX_ERR_BADWINDOW;
    auto* v = new IpxViewObject;
    v->hwnd = hwnd;
    g_views.insert(v);
    auto it = g_hooks.find(hwnd);
    // A hook left by an earlier view is used again. Subclassing a second time would store KitProc
    // as its own prev and make it call itself without end.
    if (it == g_hooks.end()) {
        Hook hook;
        hook.prev = reinterpret_cast<WNDPROC>(
            SetWindowLongPtr(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&KitProc)));
        it = g_hooks.emplace(hwnd, hook).first;
    } else if (it->second.view) {
        // That view stays a valid handle for its owner to detach, only without a window.
        it->second.view->hwnd = nullptr; // an earlier view of this window lets go
    }
    it->second.view = v;
    *phView = v;
    return IPX_OK;
}

int ipxDetachIPIX(HIPX v) {
    if (!Valid(v))
        return IPX_ERR_BADHANDLE;
    if (v->hwnd) {
        auto it = g_hooks.find(v->hwnd);
        // Only the view now attached may undo the hook.
        if (it != g_hooks.end() && it->second.view == v) {
            it->second.view = nullptr;
            // The old procedure is put back only while KitProc is on top. If another subclass sits
            // above, that one still calls KitProc, so the hook stays with a null view to pass
            // messages on.
            if (GetWindowLongPtr(v->hwnd, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&KitProc)) {
                SetWindowLongPtr(v->hwnd, GWLP_WNDPROC,
                                 reinterpret_cast<LONG_PTR>(it->second.prev));
                g_hooks.erase(it);
            }
        }
        // Asks who holds the capture first, so as not to take it from another window.
        if (v->dragging && GetCapture() == v->hwnd)
            ReleaseCapture();
    }
    g_views.erase(v);
    delete v;
    return IPX_OK;
}

int ipxLoad(HIPX v, LPCSTR pszPath, int) {
    if (!Valid(v))
        return IPX_ERR_BADHANDLE;
    if (!pszPath)
        return IPX_ERR_BADARG;
    if (std::strlen(pszPath) > IPX_MAX_PATH)
        return IPX_ERR_PATHTOOLONG;
    const auto host = pl::ToHostPath(pszPath);
    std::vector<uint8_t> bytes;
    if (!host || !ReadHostFile(*host, &bytes))
        return IPX_ERR_NOFILE;
    auto file = pl::bubble::ParseBub(bytes);
    if (!file)
        return IPX_ERR_BADFILE;
    auto picture = pl::mm::DecodePicture(file->picture);
    if (!picture)
        return IPX_ERR_BADFILE;
    // Can be checked only once the picture is decoded, as the file does not state its size. An
    // edge equal to the width or height is allowed, since right and bottom are exclusive.
    for (const auto& s : file->hotSpots)
        if (s.right > picture->width || s.bottom > picture->height)
            return IPX_ERR_BADFILE;
    // Nothing in the view changes before this point, so a failed load leaves the earlier picture
    // and hot spots in use.
    v->picture = std::move(*picture);
    v->spots = std::move(file->hotSpots);
    v->start = pl::movie::Normalised({file->pan, file->tilt, file->fov});
    v->view = v->start;
    v->loaded = true;
    if (v->hwnd) {
        // Makes the destination picture exist as soon as the load returns; its pixels are drawn at
        // the next WM_PAINT.
        SizeDib(*v);
        Redraw(*v);
        // Posted rather than sent, so the notice comes through the message queue and not from
        // within this call.
        PostMessage(v->hwnd, IPXN_MEDIALOADED, 0, 0);
    }
    return IPX_OK;
}

int ipxResetPTRZ(HIPX v) {
    if (!Valid(v))
        return IPX_ERR_BADHANDLE;
    v->view = v->start;
    Redraw(*v);
    return IPX_OK;
}

// The pointer leads into the view's own buffer, which SizeDib may move when the window changes
// size; fetch it again after a resize and do not free it.
int ipxGetDestDibAddr(HIPX v, BITMAPINFO** ppDib) {
    if (!Valid(v) || !ppDib)
        return Valid(v) ? IPX_ERR_BADARG : IPX_ERR_BADHANDLE;
    *ppDib = v->dib.empty() ? nullptr : reinterpret_cast<BITMAPINFO*>(v->dib.data());
    return *ppDib ? IPX_OK : IPX_ERR_NOFILE;
}

int ipxRealizePal(HIPX v) {
    if (!Valid(v))
        return IPX_ERR_BADHANDLE;
    if (!v->hwnd || v->dib.empty())
        return IPX_OK;
    const auto* table = reinterpret_cast<const RGBQUAD*>(v->dib.data() + sizeof(BITMAPINFOHEADER));
    std::vector<BYTE> buf(sizeof(LOGPALETTE) + kColours * sizeof(PALETTEENTRY));
    auto* lp = reinterpret_cast<LOGPALETTE*>(buf.data());
    lp->palVersion = 0x300;
    lp->palNumEntries = kColours;
    // Copied by member name, as RGBQUAD stores blue first and PALETTEENTRY red first.
    for (size_t i = 0; i < kColours; ++i)
        lp->palPalEntry[i] = PALETTEENTRY{table[i].rgbRed, table[i].rgbGreen, table[i].rgbBlue, 0};
    HPALETTE pal = CreatePalette(lp);
    HDC dc = GetDC(v->hwnd);
    HPALETTE old = SelectPalette(dc, pal, FALSE);
    RealizePalette(dc);
    // The old palette goes back before DeleteObject, since a palette must not be deleted while a
    // device context has it selected.
    SelectPalette(dc, old, FALSE);
    ReleaseDC(v->hwnd, dc);
    DeleteObject(pal);
    return IPX_OK;
}

int ipxGetScriptState(HIPX v, long* pState) {
    if (!Valid(v))
        return IPX_ERR_BADHANDLE;
    if (pState)
        *pState = 0; // no script runs in these views
    return IPX_OK;
}

int ipxHitTest(HIPX v, int x, int y, int* pHit, void* pInfo) {
    if (!Valid(v))
        return IPX_ERR_BADHANDLE;
    if (!pHit || !pInfo)
        return IPX_ERR_BADARG;
    *pHit = 0;
    // Having no picture or no window counts as a miss, not an error.
    if (!v->loaded || !v->hwnd)
        return IPX_OK;
    RECT r{};
    GetClientRect(v->hwnd, &r);
    double u = 0, t = 0;
    // Turns the window point into picture pixels for the current view, so hot spots follow the
    // picture as it turns and zooms.
    pl::movie::PanoramaPoint(v->picture.width, v->picture.height, v->view, r.right - r.left,
                             r.bottom - r.top, x, y, &u, &t);
    for (const auto& s : v->spots) {
        // Left and top belong to the spot, right and bottom do not, so touching spots share no
        // point. Where spots overlap, the first in file order wins.
        if (u >= s.left && u < s.right && t >= s.top && t < s.bottom) {
            IPXHITINFO info{};
            // At most 31 bytes are copied into a zeroed record, so the name keeps its NUL.
            std::memcpy(info.szName, s.name.data(),
                        std::min(s.name.size(), sizeof info.szName - 1));
            info.left = s.left;
            info.top = s.top;
            info.right = s.right;
            info.bottom = s.bottom;
            // The caller's buffer is written only on a hit, and a byte copy asks no alignment of
            // it.
            std::memcpy(pInfo, &info, sizeof info);
            *pHit = 1;
            break;
        }
    }
    return IPX_OK;
}

int ipxGetPTRZ(HIPX v, double* pPan, double* pTilt, double* pFov) {
    if (!Valid(v))
        return IPX_ERR_BADHANDLE;
    // Each output may be null when the caller does not want that value.
    if (pPan)
        *pPan = v->view.pan;
    if (pTilt)
        *pTilt = v->view.tilt;
    if (pFov)
        *pFov = v->view.fov;
    return IPX_OK;
}
