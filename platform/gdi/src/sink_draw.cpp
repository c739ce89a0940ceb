// Pictures for sink DCs: blits and brush fills become pictures that the sink
// keeps. A raster operation that reads the page combines with the picture
// drawn just before onto the same place (the mask-then-image way of drawing
// transparent pictures); elsewhere it sees white paper and leaves alone the
// pixels it would leave unchanged.
#include "platform/gdi/dc_state.h"

namespace pl::gdi {

namespace {

constexpr uint32_t kOpaque = 0xFF000000;
constexpr uint32_t kWhite = 0xFFFFFF;

bool ReadsPage(BYTE op) {
    return (((op >> 1) ^ op) & 0x55) != 0;
}

// The result of op where the page underneath is not known.
uint32_t OnUnknownPage(BYTE op, uint32_t p, uint32_t s) {
    uint32_t onBlack = Rop3(op, p, s, 0), onWhite = Rop3(op, p, s, kWhite);
    if (!ReadsPage(op))
        return kOpaque | onBlack;
    if (onBlack == 0 && onWhite == kWhite)
        return 0; // the page stays as it is
    return kOpaque | onWhite;
}

} // namespace

BOOL SinkBlit(Dc& dst, int dx, int dy, int dw, int dh, const BlitSource* src, int sx, int sy,
              int sw, int sh, DWORD rop, bool mirrorX, bool mirrorY) {
    const BYTE op = static_cast<BYTE>((rop >> 16) & 0xFF);
    const RECT rect{dx, dy, dx + dw, dy + dh};
    const Region& clip = dst.Clip();
    if (!clip.Intersects(rect))
        return TRUE;
    bool solidP = false;
    uint32_t solid = 0;
    if (Brush* b = Find<Brush>(dst.st.brush); b && (b->style == BS_SOLID || b->style == BS_NULL)) {
        solidP = true;
        solid = b->style == BS_SOLID ? Resolve(dst, b->color) : 0;
    }
    if (!src && solidP) {
        uint32_t r = OnUnknownPage(op, solid, 0);
        if (r)
            dst.sink->Fill(Region(rect).Intersect(clip), r & kWhite);
        return TRUE;
    }
    const int w = src ? sw : dw, h = src ? sh : dh;
    SinkPicture* under = ReadsPage(op) ? dst.sink->PictureAt(rect, w, h) : nullptr;
    SinkPicture pic;
    pic.width = w;
    pic.height = h;
    pic.argb.assign(static_cast<size_t>(w) * h, 0);
    const uint32_t fg = Resolve(dst, dst.st.textColor), bg = Resolve(dst, dst.st.bkColor);
    for (int j = 0; j < h; ++j) {
        for (int i = 0; i < w; ++i) {
            const size_t k = static_cast<size_t>(j) * w + i;
            uint32_t s = 0;
            if (src) {
                int sxx = sx + (mirrorX ? w - 1 - i : i), syy = sy + (mirrorY ? h - 1 - j : j);
                if (sxx < 0 || syy < 0 || sxx >= src->pixels->Width() ||
                    syy >= src->pixels->Height())
                    continue;
                if (src->mask &&
                    !(*src->mask)[static_cast<size_t>(syy) * src->pixels->Width() + sxx])
                    continue;
                s = src->pixels->Row(syy)[sxx];
                if (src->mono)
                    s = s ? bg : fg; // 0 bits take the text colour, 1 bits the background
            }
            uint32_t p = solid;
            if (!solidP) {
                bool ok;
                p = PatternAt(dst, dst.st.brush, dx + i * dw / w, dy + j * dh / h, ok);
                if (!ok)
                    continue;
            }
            if (under && (under->argb[k] >> 24) == 0xFF)
                under->argb[k] = kOpaque | Rop3(op, p, s, under->argb[k] & kWhite);
            else if (under)
                under->argb[k] = OnUnknownPage(op, p, s);
            else
                pic.argb[k] = OnUnknownPage(op, p, s);
        }
    }
    if (!under)
        dst.sink->Picture(rect, std::move(pic), clip);
    return TRUE;
}

void SinkBrushFill(Dc& dc, const Region& area, HGDIOBJ brush, int rop2) {
    Region r = area.Intersect(dc.Clip());
    if (r.Empty())
        return;
    RECT b = r.Bounds();
    SinkPicture pic;
    pic.width = b.right - b.left;
    pic.height = b.bottom - b.top;
    pic.argb.assign(static_cast<size_t>(pic.width) * pic.height, 0);
    for (const RECT& rc : r.Rects())
        for (int y = rc.top; y < rc.bottom; ++y)
            for (int x = rc.left; x < rc.right; ++x) {
                bool ok;
                uint32_t c = PatternAt(dc, brush, x, y, ok);
                if (!ok)
                    continue;
                if (auto paper = OnPaper(rop2, c))
                    pic.argb[static_cast<size_t>(y - b.top) * pic.width + (x - b.left)] =
                        kOpaque | *paper;
            }
    dc.sink->Picture(b, std::move(pic), r);
}

} // namespace pl::gdi
