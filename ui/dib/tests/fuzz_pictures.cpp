// Pictures come from discs and downloads: any bytes, as a GIF stream or as a
// BMP file, are decoded or refused without reading or writing outside them,
// and a picture that is taken is drawn, measured and changed safely.
#include "ui/dib/Dib.h"
#include "ui/dib/GifDecoder.h"

#include <cstring>
#include <memory>

namespace {

// Larger pictures are only measured: drawing decodes the whole picture.
constexpr long long kDrawnPixels = 1 << 20;

void Exercise(CDib& dib) {
    volatile UINT sink = dib.GetNumColors() + dib.GetImageSize();
    (void)sink;
    HPALETTE pal = dib.CreatePalette();
    ::DeleteObject(pal);
    const long long w = dib.GetWidth(), h = dib.GetHeight();
    if (w * (h < 0 ? -h : h) <= kDrawnPixels) {
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        CBitmap bm;
        bm.CreateBitmap(32, 32, 1, 32, nullptr);
        CBitmap* old = dc.SelectObject(&bm);
        dib.Draw(&dc, -3, -2, 0);
        dib.Draw(&dc, 0, 0, 1);
        dib.StretchDraw(&dc, 1, 1, 30, 29);
        const RECT dest{0, 0, 16, 16}, source{1, 1, 9, 7};
        dib.DrawPart(&dc, &dest, &source);
        dc.SelectObject(old);
        CGdiObject::DeleteTempMap(); // the program's idle time does this
    }
    dib.ReplaceColor(RGB(0, 0, 0), PALETTEINDEX(1));
    dib.CopyBlock(2, 3, &dib, 1, 0, 40, 40);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size >= 2 && data[0] == 'B' && data[1] == 'M') {
        if (size < 14)
            return 0;
        // Exactly the file's bytes, so a read past them is caught.
        const size_t n = size - 14;
        std::unique_ptr<BYTE[]> block(new BYTE[n ? n : 1]);
        std::memcpy(block.get(), data + 14, n);
        DWORD offBits;
        std::memcpy(&offBits, data + 10, 4);
        const size_t packed = PackBitmapFileBits(block.get(), n, offBits);
        CDib dib;
        if (dib.AttachPackedDib(block.get(), packed)) {
            block.release();
            Exercise(dib);
        }
        return 0;
    }
    CGifBufferSource source(data, size);
    CGifDecoder decoder;
    GifPicture picture;
    if (decoder.Decode(source, &picture) == GifResult::Decoded) {
        CDib dib;
        if (dib.AttachPackedDib(picture.block.get(), picture.size)) {
            picture.block.release();
            Exercise(dib);
        }
    }
    return 0;
}
