/*
 * Makes a 32-bit bitmap from a bitmap resource. The resource's bytes are found and their layout
 * checked before a bitmap is created, then the pixels are converted into it through SetDIBits with
 * an adjusted copy of the header. A failed lookup, check or conversion sets the last error and
 * returns null.
 */
#include "platform/res/load_bitmap.h"

#include <cstring>
#include <vector>

#include "platform/gdi/wingdi.h"
#include "platform/res/module_table.h"
#include "platform/res/packed_dib.h"
#include "platform/res/resource.h"

HBITMAP LoadBitmap(HINSTANCE hInstance, LPCSTR lpBitmapName) {
    const auto bytes = pl::res::ResourceBytes(hInstance, lpBitmapName, RT_BITMAP);
    if (bytes.empty()) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    const auto dib = pl::res::CheckPackedDib(bytes);
    if (!dib) {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    // A copy of the header and colour table whose image size is what the
    // resource really holds, so the decoder stops at its end.
    const size_t infoSize = static_cast<size_t>(dib->bits - dib->header);
    // Never smaller than a BITMAPINFO, since the buffer is passed on as one; what the resource
    // does not fill stays zero.
    std::vector<BYTE> info(infoSize < sizeof(BITMAPINFO) ? sizeof(BITMAPINFO) : infoSize, 0);
    std::memcpy(info.data(), dib->header, infoSize);
    auto* header = reinterpret_cast<BITMAPINFOHEADER*>(info.data());
    header->biSizeImage = static_cast<DWORD>(dib->bitsSize);
    // A negative height marks top-down rows. The bitmap needs the plain count, while the header
    // copy keeps the sign so that the rows are read in the right order.
    const int height = dib->height < 0 ? -dib->height : dib->height;
    HBITMAP hbm = CreateBitmap(dib->width, height, 1, 32, nullptr);
    if (!hbm)
        return nullptr;
    if (!SetDIBits(nullptr, hbm, 0, static_cast<UINT>(height), dib->bits,
                   reinterpret_cast<const BITMAPINFO*>(info.data()), DIB_RGB_COLORS)) {
        DeleteObject(hbm);
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    return hbm;
}
