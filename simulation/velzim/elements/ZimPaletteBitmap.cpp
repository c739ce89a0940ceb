/*
 * Builds a device bitmap from a bitmap resource of up to 8 bits per pixel, with its colour table
 * filled up from the stage palette. The loader checks the resource, makes a new header and table
 * in memory and hands both to GDI with the untouched pixels. ZimPrepareForPalette wraps it and
 * swaps the result into an existing CBitmap.
 */
#include "simulation/velzim/elements/ZimPaletteBitmap.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/res/load_bitmap.h"
#include "platform/res/packed_dib.h"
#include "platform/res/resource.h"

HBITMAP ZimLoadBitmapForPalette(HINSTANCE hModule, int nBitmapId, const LOGPALETTE* pPalette,
                                CDC* pDC, ZimPaletteFit fit) {
    if (!pDC || !pPalette || nBitmapId == 0)
        return nullptr;
    HRSRC res = FindResource(hModule, MAKEINTRESOURCE(nBitmapId), RT_BITMAP);
    const BYTE* data =
        res ? static_cast<const BYTE*>(LockResource(LoadResource(hModule, res))) : nullptr;
    if (!data)
        return nullptr;
    // The layout is checked against the resource's bytes, and the pixels are
    // found after the table the header says it has (not always 2^bits long).
    const auto dib =
        pl::res::CheckPackedDib(std::span<const BYTE>(data, SizeofResource(hModule, res)));
    if (!dib)
        return nullptr;
    const auto* head = reinterpret_cast<const BITMAPINFOHEADER*>(dib->header);
    if (head->biBitCount > 8) // no table to widen: the picture's own colours
        return ::LoadBitmap(hModule, MAKEINTRESOURCE(nBitmapId));
    const UINT paletteCount = std::min<UINT>(pPalette->palNumEntries, 256);
    // A background gets as many entries as the palette, an image at least the full count for its
    // depth. A 4-bit image with a palette of 236 gets 236 entries: with 16 colours of its own, 0
    // to 15 are those and 16 to 235 come from the palette.
    UINT n = fit == ZIM_FIT_BACKGROUND ? paletteCount
                                       : std::max<UINT>(1u << head->biBitCount, paletteCount);
    n = std::clamp<UINT>(n, 1, 256);
    std::vector<BYTE> block(sizeof(BITMAPINFOHEADER) + n * sizeof(RGBQUAD));
    auto* info = reinterpret_cast<BITMAPINFO*>(block.data());
    std::memcpy(&info->bmiHeader, head, sizeof(BITMAPINFOHEADER));
    // The source header may be a longer kind, but just the basic part was copied, so the size must
    // say so. The table in the resource is still found through the original biSize.
    info->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    const auto* own = reinterpret_cast<const RGBQUAD*>(dib->header + head->biSize);
    for (UINT i = 0; i < n; ++i) {
        RGBQUAD& q = info->bmiColors[i];
        // The picture's own colours keep their places because the pixels are indices into this
        // table.
        if (i < dib->colours) {
            q = own[i];
        } else if (i < paletteCount) {
            q.rgbRed = pPalette->palPalEntry[i].peRed;
            q.rgbGreen = pPalette->palPalEntry[i].peGreen;
            q.rgbBlue = pPalette->palPalEntry[i].peBlue;
        } else {
            q = RGBQUAD{0, 0, 0, 0};
        }
        q.rgbReserved = 0;
    }
    info->bmiHeader.biClrUsed = info->bmiHeader.biClrImportant = n;
    return ::CreateDIBitmap(pDC->GetSafeHdc(), &info->bmiHeader, CBM_INIT, dib->bits, info,
                            DIB_RGB_COLORS);
}

BOOL ZimPrepareForPalette(HINSTANCE hModule, int nBitmapId, const LOGPALETTE* pPalette, CDC* pDC,
                          ZimPaletteFit fit, CBitmap* pImage) {
    if (!pPalette)
        return TRUE;
    if (!pDC || !pImage)
        return FALSE;
    HBITMAP h = ZimLoadBitmapForPalette(hModule, nBitmapId, pPalette, pDC, fit);
    if (!h)
        return FALSE;
    // The old image is dropped once the new one exists, so a failed load leaves it usable. Attach
    // hands the new handle to pImage, which then owns it.
    pImage->DeleteObject();
    pImage->Attach(h);
    return TRUE;
}
