/*
 * Paints a fixed picture through GDI calls alone, so the same scene can go to any DC. Helpers
 * build the sprite bitmap and draw wrapped text, and DrawScene lays out the panel, the figures and
 * two kinds of transparent blit. Later steps rely on DC state set just before them, such as the
 * background mode and colours, so their order matters.
 */
#include "platform/gdi/tests/scene.h"

#include "platform/font/wintext.h"

namespace {

// A red disc with a yellow ring on magenta, the transparent colour.
HBITMAP MakeSprite(HDC ref, int size) {
    HDC m = CreateCompatibleDC(ref);
    // Made from ref and not from m: a new memory DC holds a monochrome bitmap, and a bitmap
    // compatible with it would lose the colours.
    HBITMAP bm = CreateCompatibleBitmap(ref, size, size);
    HGDIOBJ old = SelectObject(m, bm);
    HBRUSH magenta = CreateSolidBrush(RGB(255, 0, 255));
    RECT all{0, 0, size, size};
    FillRect(m, &all, magenta);
    HBRUSH red = CreateSolidBrush(RGB(200, 0, 0));
    HPEN ring = CreatePen(PS_SOLID, 2, RGB(255, 220, 0));
    SelectObject(m, red);
    SelectObject(m, ring);
    Ellipse(m, 2, 2, size - 2, size - 2);
    // Stock objects take the place of the pen and brush so that neither is still selected when it
    // is deleted.
    SelectObject(m, GetStockObject(BLACK_PEN));
    SelectObject(m, GetStockObject(WHITE_BRUSH));
    DeleteObject(ring);
    DeleteObject(red);
    DeleteObject(magenta);
    // Taking the bitmap out of m lets the caller select it, since a bitmap can be in one DC at a
    // time. The caller must delete it.
    SelectObject(m, old);
    DeleteDC(m);
    return bm;
}

void Text(HDC dc, const char* face, int height, RECT r, const char* s) {
    // A negative height asks for the character height without internal leading; a positive one
    // would mean the whole cell.
    HFONT f = CreateFont(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_TT_PRECIS,
                         CLIP_DEFAULT_PRECIS, PROOF_QUALITY, 0, face);
    HGDIOBJ old = SelectObject(dc, f);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    DrawText(dc, s, -1, &r, DT_WORDBREAK | DT_NOPREFIX);
    SelectObject(dc, old);
    DeleteObject(f);
}

} // namespace

// Puts the caller's pen and brush back, but leaves the text colour, background colour and
// background mode as last set here.
void DrawScene(HDC dc) {
    RECT all{0, 0, kSceneWidth, kSceneHeight};
    FillRect(dc, &all, GetSysColorBrush(COLOR_BTNFACE));
    RECT frame = all;
    DrawEdge(dc, &frame, EDGE_RAISED, BF_RECT | BF_ADJUST);
    RECT well{6, 6, 150, 144};
    DrawEdge(dc, &well, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    // BF_ADJUST has shrunk the well by its two-pixel edge to 8,8,148,142, so the white does not
    // cover the edge.
    FillRect(dc, &well, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));

    Text(dc, "Arial", -12, RECT{10, 10, 146, 70},
         "Orvalen 2001 puts a whole library of articles, pictures and sounds on one disc.");
    Text(dc, "Times New Roman", -13, RECT{10, 74, 146, 140},
         "Each article opens with its title, then the text wraps at the edge of its pane.");

    // Figures.
    HPEN blue = CreatePen(PS_SOLID, 1, RGB(0, 0, 160));
    HGDIOBJ oldPen = SelectObject(dc, blue);
    HBRUSH hatch = CreateHatchBrush(HS_DIAGCROSS, RGB(0, 128, 0));
    HGDIOBJ oldBrush = SelectObject(dc, hatch);
    // Text left the mode TRANSPARENT. OPAQUE makes the gaps between the hatch lines white.
    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, RGB(255, 255, 255));
    RoundRect(dc, 158, 10, 230, 50, 12, 12);
    SelectObject(dc, oldBrush);
    MoveToEx(dc, 158, 56, nullptr);
    LineTo(dc, 230, 66);
    LineTo(dc, 158, 76);
    SelectObject(dc, oldPen);
    DeleteObject(blue);
    DeleteObject(hatch);

    // Masked blits: the mask from the sprite's transparent colour, then
    // SRCINVERT, SRCAND, SRCINVERT; and mask SRCAND with the image SRCPAINT.
    const int size = 28;
    HBITMAP sprite = MakeSprite(dc, size);
    HDC img = CreateCompatibleDC(dc);
    HGDIOBJ oldImg = SelectObject(img, sprite);
    HDC msk = CreateCompatibleDC(dc);
    HBITMAP maskBm = CreateBitmap(size, size, 1, 1, nullptr);
    HGDIOBJ oldMsk = SelectObject(msk, maskBm);
    // In a colour to monochrome blit, pixels equal to the source's background colour become 1 and
    // the others 0. The mask is therefore white where the sprite is magenta.
    SetBkColor(img, RGB(255, 0, 255));
    BitBlt(msk, 0, 0, size, size, img, 0, 0, SRCCOPY);
    // A monochrome source expands 0 bits to the text colour and 1 bits to the background colour,
    // so black and white keep the mask exact.
    SetTextColor(dc, RGB(0, 0, 0));
    SetBkColor(dc, RGB(255, 255, 255));
    RECT back{158, 84, 230, 140};
    HBRUSH teal = CreateSolidBrush(RGB(0, 128, 128));
    FillRect(dc, &back, teal);
    DeleteObject(teal);
    // Where the mask is white, the two XORs cancel and the teal returns. Where it is black, the
    // AND clears the pixel and the second XOR leaves the sprite's colour.
    BitBlt(dc, 162, 88, size, size, img, 0, 0, SRCINVERT);
    BitBlt(dc, 162, 88, size, size, msk, 0, 0, SRCAND);
    BitBlt(dc, 162, 88, size, size, img, 0, 0, SRCINVERT);
    // The image on black for the second way.
    SetBkColor(img, RGB(255, 255, 255));
    SetTextColor(img, RGB(0, 0, 0));
    // Turns the magenta surround black, so that the SRCPAINT below adds nothing there. It changes
    // img, so it must follow the XOR blits that need the magenta.
    BitBlt(img, 0, 0, size, size, msk, 0, 0, 0x00220326); // DSna: clears where the mask is white
    // Blackens the sprite's shape in the target, so that the OR puts its colours on zeros.
    BitBlt(dc, 196, 108, size, size, msk, 0, 0, SRCAND);
    BitBlt(dc, 196, 108, size, size, img, 0, 0, SRCPAINT);
    // The bitmaps leave their DCs before they are deleted, and the DCs go last.
    SelectObject(msk, oldMsk);
    SelectObject(img, oldImg);
    DeleteObject(maskBm);
    DeleteObject(sprite);
    DeleteDC(msk);
    DeleteDC(img);
}
