// BitBlt, StretchBlt and PatBlt through one ternary raster-operation loop.
#include "platform/gdi/dc_state.h"

#include <algorithm>

namespace pl::gdi {

// Combines a source, a brush and the destination's own pixels by a ternary raster operation.
// BitBlt, StretchBlt and PatBlt go through DcBlit, which turns logical origins into surface
// coordinates and describes the source DC as a BlitSource. Blit then makes negative sizes
// positive, hands sink DCs to SinkBlit, and otherwise takes the cheapest path that fits: row
// copies, a constant fill, or the loop that works pixel by pixel. Drawing on a surface stays
// inside the DC's clip.
BOOL Blit(Dc& dst, int dx, int dy, int dw, int dh, const BlitSource* src, int sx, int sy, int sw,
          int sh, DWORD rop) {
    BYTE op = static_cast<BYTE>((rop >> 16) & 0xFF);
    // The operation byte is a truth table indexed by pattern, source and destination bits. An
    // input matters only if flipping its bit changes some entry, which the shift and exclusive-or
    // test. For SRCCOPY, 0xCC, the source test gives 0x33 while the pattern and destination tests
    // give 0.
    bool needS = (((op >> 2) ^ op) & 0x33) != 0;
    bool needP = (((op >> 4) ^ op) & 0x0F) != 0;
    bool needD = (((op >> 1) ^ op) & 0x55) != 0;
    if (needS && (!src || !src->pixels))
        return FALSE;
    Surface* target = dst.Target();
    if (!target && !dst.sink)
        return FALSE;
    bool mirrorX = false, mirrorY = false;
    // A negative width extends to the left of dx: dx 10 with dw -4 becomes 6 with width 4,
    // mirrored. A negative source width toggles the flag again, so two negative widths cancel out
    // and BitBlt never mirrors.
    if (dw < 0) {
        dx += dw;
        dw = -dw;
        mirrorX = !mirrorX;
    }
    if (dh < 0) {
        dy += dh;
        dh = -dh;
        mirrorY = !mirrorY;
    }
    if (needS) {
        if (sw < 0) {
            sx += sw;
            sw = -sw;
            mirrorX = !mirrorX;
        }
        if (sh < 0) {
            sy += sh;
            sh = -sh;
            mirrorY = !mirrorY;
        }
        if (sw == 0 || sh == 0)
            return FALSE;
    }
    // Besides having nothing to draw, a zero size must not get past here, because the stretching
    // below divides by dw and dh.
    if (dw == 0 || dh == 0)
        return TRUE;
    if (dst.sink)
        return SinkBlit(dst, dx, dy, dw, dh, needS ? src : nullptr, sx, sy, sw, sh, rop, mirrorX,
                        mirrorY);

    // A source on the destination's own surface is read from a copy, so
    // overlapping copies see the picture as it was.
    Surface copy;
    const Surface* sp = needS ? src->pixels : nullptr;
    if (sp == target) {
        copy = Surface(sw, sh);
        copy.Copy(0, 0, *sp, RECT{sx, sy, sx + sw, sy + sh});
        sp = &copy;
        sx = sy = 0;
    }
    const int spw = sp ? sp->Width() : 0, sph = sp ? sp->Height() : 0;
    // The mask is laid out over the whole source picture, so its row length is the picture's width
    // and not that of the part being copied.
    const int maskW = needS && src->mask ? src->pixels->Width() : 0;
    const std::vector<uint8_t>* mask = needS ? src->mask : nullptr;
    if (sp == &copy && mask)
        mask = nullptr; // run-length pictures never live on a DC surface

    const bool dstMono = dst.Mono();
    const uint32_t fg = Resolve(dst, dst.st.textColor), bg = Resolve(dst, dst.st.bkColor);
    const bool stretch = needS && (sw != dw || sh != dh);
    Region area = dst.Clip().Intersect(Region(RECT{dx, dy, dx + dw, dy + dh}));
    // Plain copies of like pixels go row by row.
    if (op == 0xCC && !stretch && !mirrorX && !mirrorY && !mask && src->mono == dstMono) {
        // Each clipped rectangle is moved back by the same offset into the source. With dx 10 and
        // sx 3, a piece starting at 12 reads from 5.
        for (const RECT& rc : area.Rects())
            target->Copy(
                rc.left, rc.top, *sp,
                RECT{sx + rc.left - dx, sy + rc.top - dy, sx + rc.right - dx, sy + rc.bottom - dy});
        return TRUE;
    }
    // A solid brush is one colour for the whole operation.
    bool solidP = false;
    uint32_t solid = 0;
    if (needP)
        if (Brush* b = Find<Brush>(dst.st.brush);
            b && (b->style == BS_SOLID || b->style == BS_NULL)) {
            solidP = true;
            solid = b->style == BS_SOLID ? Resolve(dst, b->color) : 0;
        }
    // With neither source nor destination read, every pixel gets one value.
    if (!needS && !needD && (solidP || !needP)) {
        // The zeros for source and destination are arbitrary, since the operation has just been
        // shown not to depend on them.
        const uint32_t v = Rop3(op, solid, 0, 0);
        for (const RECT& rc : area.Rects())
            target->Fill(rc, v);
        return TRUE;
    }
    for (const RECT& rc : area.Rects()) {
        for (int y = rc.top; y < rc.bottom; ++y) {
            uint32_t* row = target->Row(y);
            int iy = y - dy;
            int syy = 0;
            if (needS) {
                // Samples at the middle of each destination row, in 64 bits so that the products
                // cannot overflow. Shrinking 4 rows to 2 reads rows 1 and 3; enlarging 2 to 4
                // reads 0, 0, 1, 1.
                int off = stretch ? static_cast<int>(((2LL * iy + 1) * sh) / (2LL * dh)) : iy;
                syy = sy + (mirrorY ? sh - 1 - off : off);
                // Rows and pixels that fall outside the source picture leave the destination as it
                // was.
                if (syy < 0 || syy >= sph)
                    continue;
            }
            for (int x = rc.left; x < rc.right; ++x) {
                uint32_t s = 0, p = 0, d = needD ? row[x] : 0;
                if (needS) {
                    int ix = x - dx;
                    int off = stretch ? static_cast<int>(((2LL * ix + 1) * sw) / (2LL * dw)) : ix;
                    int sxx = sx + (mirrorX ? sw - 1 - off : off);
                    if (sxx < 0 || sxx >= spw)
                        continue;
                    // A zero in the mask marks a pixel the picture skips, so the destination shows
                    // through there.
                    if (mask && !(*mask)[static_cast<size_t>(syy) * maskW + sxx])
                        continue;
                    s = sp->Row(syy)[sxx];
                    if (src->mono && !dstMono)
                        s = s ? bg : fg; // 0 bits take the text colour, 1 bits the background
                    else if (!src->mono && dstMono)
                        s = s == src->background ? 0xFFFFFF
                                                 : 0; // the background colour becomes white
                }
                if (solidP) {
                    p = solid;
                } else if (needP) {
                    bool ok;
                    p = PatternAt(dst, dst.st.brush, x, y, ok);
                }
                row[x] = Rop3(op, p, s, d);
            }
        }
    }
    return TRUE;
}

static BOOL DcBlit(HDC hdst, int x, int y, int w, int h, HDC hsrc, int sx, int sy, int sw, int sh,
                   DWORD rop) {
    Dc* dst = FindDc(hdst);
    if (!dst)
        return FALSE;
    POINT d = dst->ToSurface(x, y);
    BYTE op = static_cast<BYTE>((rop >> 16) & 0xFF);
    bool needS = (((op >> 2) ^ op) & 0x33) != 0;
    // The source handle is not looked up when the operation ignores it, so a null one is fine
    // here.
    if (!needS)
        return Blit(*dst, d.x, d.y, w, h, nullptr, 0, 0, 0, 0, rop);
    Dc* src = FindDc(hsrc);
    if (!src || !src->Target())
        return FALSE;
    POINT s = src->ToSurface(sx, sy);
    BlitSource bs;
    bs.pixels = src->Target();
    bs.mono = src->Mono();
    // Taken without the reduction to black or white, because Blit compares it with the source's
    // full-colour pixels when drawing onto a monochrome DC.
    bs.background = ResolveRgb(src, src->st.bkColor);
    return Blit(*dst, d.x, d.y, w, h, &bs, s.x, s.y, sw, sh, rop);
}

} // namespace pl::gdi

using namespace pl::gdi;

BOOL BitBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, DWORD rop) {
    // Passing the same size for both sides is what keeps Blit from stretching.
    return DcBlit(dst, x, y, w, h, src, sx, sy, w, h, rop);
}

BOOL StretchBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh,
                DWORD rop) {
    return DcBlit(dst, x, y, w, h, src, sx, sy, sw, sh, rop);
}

BOOL PatBlt(HDC hdc, int x, int y, int w, int h, DWORD rop) {
    BYTE op = static_cast<BYTE>((rop >> 16) & 0xFF);
    // PATCOPY, 0xF0, passes this test since it reads only the brush; SRCCOPY, 0xCC, is refused
    // before the DC is looked up.
    if ((((op >> 2) ^ op) & 0x33) != 0)
        return FALSE; // PatBlt takes no source
    return DcBlit(hdc, x, y, w, h, nullptr, 0, 0, 0, 0, rop);
}
