// ov_contactsheet LIBRARY OUT.png
// Lays out every bitmap of a resource library (or of a resource image) on one
// sheet with its number and size, the way a reviewer would want to see them.
// The pictures are loaded as the program loads them, through LoadBitmap.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "platform/dll/dll.h"
#include "platform/font/wintext.h"
#include "platform/res/load_bitmap.h"
#include "platform/res/module_table.h"
#include "platform/res/pe_image.h"
#include "platform/res/resource.h"
#include "platform/screen/png.h"
#include "resources/art/Canvas.h"
#include "resources/art/ToolArgs.h"

namespace {

// Every exit of main returns through this text's handler, Fail or the final 0.
const char kUsage[] = "usage: ov_contactsheet LIBRARY OUT.png\n"
                      "Draws every bitmap of the resource library (or resource image) LIBRARY,\n"
                      "loaded as the program loads it, on one sheet labelled with its number and\n"
                      "size, and writes the sheet to OUT.png (replaced whole or not at all).\n";

struct Pic {
    int id;
    HBITMAP bitmap;
    int width, height;
};

// Returns the exit code 1 so that a caller can report and leave in one statement.
int Fail(const std::string& why) {
    std::fprintf(stderr, "ov_contactsheet: %s\n", why.c_str());
    return 1;
}

// A memory DC over a new 32-bit bitmap, both freed at the end.
class Sheet {
public:
    Sheet(int w, int h)
        : m_dc(CreateCompatibleDC(nullptr)), m_bm(CreateBitmap(w, h, 1, 32, nullptr)) {
        // Selecting waits until both handles exist, so m_old becomes non-null only when creation
        // and selection have all worked; Ok relies on that.
        if (m_dc && m_bm)
            m_old = SelectObject(m_dc, m_bm);
    }
    ~Sheet() {
        // GDI will not delete a bitmap that is still selected into a DC, so the old one goes back
        // first, then the DC goes, then the bitmap.
        if (m_dc) {
            SelectObject(m_dc, m_old);
            DeleteDC(m_dc);
        }
        if (m_bm)
            DeleteObject(m_bm);
    }
    Sheet(const Sheet&) = delete;
    Sheet& operator=(const Sheet&) = delete;
    bool Ok() const { return m_old != nullptr; }
    HDC Dc() const { return m_dc; }
    HBITMAP Bitmap() const { return m_bm; }

private:
    HDC m_dc;
    HBITMAP m_bm;
    HGDIOBJ m_old = nullptr;
};

// The sheet's pixels as a surface for the PNG writer.
bool SheetSurface(const Sheet& s, int w, int h, pl::Surface* out) {
    const std::vector<uint32_t> px = ovart::ReadPixels(s.Bitmap(), w, h);
    // An empty result means the read failed, and *out is left as it was.
    if (px.empty())
        return false;
    *out = pl::Surface(w, h);
    // Row y starts at element y * w of the flat vector; the widening cast keeps that product out
    // of int arithmetic.
    for (int y = 0; y < h; ++y)
        std::copy_n(px.begin() + static_cast<ptrdiff_t>(y) * w, w, out->Row(y));
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (const auto exit = ovart::UsageExit(argc, argv, 2, kUsage))
        return *exit;
    namespace fs = std::filesystem;
    // Made absolute so that a bare file name still has a parent folder, the current one, for the
    // check below and for the temporary file.
    const fs::path target = fs::absolute(argv[2]);
    std::error_code ec;
    if (!fs::is_directory(target.parent_path(), ec))
        return Fail(target.parent_path().string() + " is not a folder");
    HINSTANCE lib = pl::dll::LoadLibraryFromHostPath(argv[1]);
    const pl::PeImage* image = lib ? pl::res::ImageOf(lib) : nullptr;
    if (!image)
        return Fail(std::string(argv[1]) + " is no resource library");
    std::vector<Pic> pics;
    for (const pl::PeResource& r : image->Resources()) {
        // Type 2 is RT_BITMAP. Bitmaps named by a string are passed over, as Pic and the labels
        // need a number.
        if (!r.type.isId || r.type.id != 2 || !r.name.isId)
            continue;
        HBITMAP bm = LoadBitmap(lib, MAKEINTRESOURCE(r.name.id));
        BITMAP info{};
        // One bitmap that fails to load ends the run, so a finished sheet never lacks a picture
        // without notice.
        if (!bm || !GetObject(bm, sizeof info, &info))
            return Fail("bitmap " + std::to_string(r.name.id) + " does not load");
        pics.push_back({r.name.id, bm, info.bmWidth, info.bmHeight});
    }
    if (pics.empty())
        return Fail(std::string(argv[1]) + " holds no bitmaps");
    // The largest picture first, the rest by number in rows.
    std::sort(pics.begin(), pics.end(), [](const Pic& a, const Pic& b) {
        // Above 100000 pixels on either side the area decides, otherwise the number does. A
        // 400x300 picture (120000) thus comes before every 100x100 one, whatever their numbers.
        const long sa = long(a.width) * a.height, sb = long(b.width) * b.height;
        return sa > 100000 || sb > 100000 ? sa > sb : a.id < b.id;
    });
    HFONT font = pl::CreatePointFont(80, "MS Sans Serif");
    // Labels must be measured before the sheet exists, because its size depends on them; this DC
    // serves only for that.
    HDC probe = CreateCompatibleDC(nullptr);
    HGDIOBJ oldFont = SelectObject(probe, font);
    auto labelOf = [](const Pic& p) {
        return std::to_string(p.id) + "  " + std::to_string(p.width) + "\xD7" +
               std::to_string(p.height);
    };
    auto widthOf = [probe](const std::string& s) {
        SIZE size{};
        GetTextExtentPoint32(probe, s.c_str(), static_cast<int>(s.size()), &size);
        return static_cast<int>(size.cx);
    };
    // At least 900 wide, and wider when a picture with 8 pixels of margin on both sides needs it.
    int sheetW = 900;
    for (const Pic& p : pics)
        sheetW = std::max(sheetW, p.width + 16);
    // Fills rows from left to right. With a sheet 900 wide, a 500x300 picture with a short label
    // takes x 8 to 520; a 400 wide one needs 412 more, passes 900 and starts a new row at y = 8 +
    // 316 + 8 = 332.
    int x = 8, y = 8, rowH = 0;
    std::vector<POINT> at;
    for (const Pic& p : pics) {
        const int cellW = std::max(p.width, widthOf(labelOf(p))) + 12;
        if (x + cellW > sheetW) {
            x = 8;
            y += rowH + 8;
            rowH = 0;
        }
        // Runs parallel to pics, so pics must keep its order from here on.
        at.push_back(POINT{x, y});
        x += cellW;
        // The 16 extra pixels hold the label under the picture.
        rowH = std::max(rowH, p.height + 16);
    }
    SelectObject(probe, oldFont);
    DeleteDC(probe);
    // y is still the top of the last row, so that row's height is added here.
    const int sheetH = y + rowH + 8;
    Sheet sheet(sheetW, sheetH);
    if (!sheet.Ok())
        return Fail("cannot make a sheet of " + std::to_string(sheetW) + "x" +
                    std::to_string(sheetH));
    const RECT all{0, 0, sheetW, sheetH};
    HBRUSH paper = CreateSolidBrush(RGB(236, 236, 236));
    FillRect(sheet.Dc(), &all, paper);
    DeleteObject(paper);
    SelectObject(sheet.Dc(), font);
    SetBkMode(sheet.Dc(), TRANSPARENT);
    SetTextColor(sheet.Dc(), RGB(30, 30, 30));
    HDC src = CreateCompatibleDC(sheet.Dc());
    for (size_t k = 0; k < pics.size(); ++k) {
        // A bitmap fits into one DC at a time and cannot be deleted while selected, hence the swap
        // back before the label and the DeleteObject.
        HGDIOBJ old = SelectObject(src, pics[k].bitmap);
        BitBlt(sheet.Dc(), at[k].x, at[k].y, pics[k].width, pics[k].height, src, 0, 0, SRCCOPY);
        SelectObject(src, old);
        const std::string label = labelOf(pics[k]);
        TextOut(sheet.Dc(), at[k].x, at[k].y + pics[k].height + 2, label.c_str(),
                static_cast<int>(label.size()));
        DeleteObject(pics[k].bitmap);
    }
    DeleteDC(src);
    pl::Surface pixels;
    if (!SheetSurface(sheet, sheetW, sheetH, &pixels))
        return Fail("cannot read the sheet back");
    // The stock font takes the label font's place so that the latter can be deleted while the
    // sheet's DC lives on.
    SelectObject(sheet.Dc(), GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
    FreeLibrary(lib);
    // The temporary file sits in the target's own folder, so the rename stays within one file
    // system and an existing target is untouched until the picture is complete.
    const fs::path temp = target.parent_path() / ("." + target.filename().string() + ".tmp");
    if (!pl::SavePng(pixels, pixels.Bounds(), temp.string())) {
        fs::remove(temp, ec);
        return Fail("cannot write " + target.string());
    }
    fs::rename(temp, target, ec);
    if (ec) {
        fs::remove(temp, ec);
        return Fail("cannot replace " + target.string() + ": " + ec.message());
    }
    return 0;
}
