// Throughput of the drawing layer: copies, raster operations, fills, DIBs
// and text, on a desktop-sized surface.
#include "bench/bench_main.h"
#include "platform/font/wintext.h"
#include "platform/gdi/device.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// A desktop-sized surface with a 256 x 256 bitmap in a memory DC as the source of copies. The
// members are initialised in the order of their declaration and each uses earlier ones, so they
// can't be reordered.
struct Desk {
    pl::Surface surface{1024, 768};
    HDC dc = pl::CreateDeviceDC(surface, POINT{0, 0}, pl::Region(surface.Bounds()));
    HDC mem = CreateCompatibleDC(dc);
    HBITMAP bm = CreateCompatibleBitmap(dc, 256, 256);
    HGDIOBJ old = SelectObject(mem, bm);
    // The old bitmap is selected back first, because GDI does not delete a bitmap that is still
    // selected into a DC.
    ~Desk() {
        SelectObject(mem, old);
        DeleteObject(bm);
        DeleteDC(mem);
        pl::DeleteDeviceDC(dc);
    }
};

// Shared body of the three copy benchmarks, which differ only in rop. The target spans 100 to 356
// both ways, inside the surface, so all 65,536 pixels counted per call are drawn.
void BlitRop(benchmark::State& st, DWORD rop) {
    Desk d;
    for (auto _ : st)
        BitBlt(d.dc, 100, 100, 256, 256, d.mem, 0, 0, rop);
    st.SetItemsProcessed(st.iterations() * 256 * 256);
}
void BM_BitBltSrcCopy(benchmark::State& st) {
    BlitRop(st, SRCCOPY);
}
void BM_BitBltSrcInvert(benchmark::State& st) {
    BlitRop(st, SRCINVERT);
}
void BM_BitBltTernary(benchmark::State& st) {
    BlitRop(st, 0x00B8074A);
}
BENCHMARK(BM_BitBltSrcCopy);
BENCHMARK(BM_BitBltSrcInvert);
BENCHMARK(BM_BitBltTernary);

void BM_FillRect(benchmark::State& st) {
    Desk d;
    // Created outside the loop, so only the filling is timed.
    HBRUSH b = CreateSolidBrush(RGB(1, 2, 3));
    RECT r{0, 0, 1024, 768};
    for (auto _ : st)
        FillRect(d.dc, &r, b);
    st.SetItemsProcessed(st.iterations() * 1024 * 768);
    DeleteObject(b);
}
BENCHMARK(BM_FillRect);

void BM_StretchDIBits8(benchmark::State& st) {
    Desk d;
    // Header and colour table lie in one block, as BITMAPINFO expects: 40 bytes, then 256 entries
    // of 4 bytes.
    std::vector<uint8_t> info(sizeof(BITMAPINFOHEADER) + 256 * 4, 0);
    auto* h = reinterpret_cast<BITMAPINFOHEADER*>(info.data());
    *h = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 320, 240, 1, 8, BI_RGB, 0, 0, 0, 256, 0};
    // DIB rows are padded to 4 bytes. 320 is a multiple of 4, so width times height is the exact
    // size.
    std::vector<uint8_t> bits(320 * 240);
    // The cast wraps after 255, so each row starts 64 higher than the one above (320 - 256).
    for (size_t i = 0; i < bits.size(); ++i)
        bits[i] = static_cast<uint8_t>(i);
    for (auto _ : st)
        StretchDIBits(d.dc, 0, 0, 320, 240, 0, 0, 320, 240, bits.data(),
                      reinterpret_cast<BITMAPINFO*>(info.data()), DIB_RGB_COLORS, SRCCOPY);
    st.SetItemsProcessed(st.iterations() * 320 * 240);
}
BENCHMARK(BM_StretchDIBits8);

void BM_DrawTextWordBreak(benchmark::State& st) {
    Desk d;
    // A negative height asks for a character height of 13 rather than a cell height.
    HFONT f = CreateFont(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
    SelectObject(d.dc, f);
    SetBkMode(d.dc, TRANSPARENT);
    const char* text =
        "The encyclopedia's article pane wraps its text at the edge of the pane, line after line, "
        "so a long paragraph of plain words is a fair test of measuring and drawing together.";
    for (auto _ : st) {
        // The 390-pixel width forces the text onto several lines. The -1 makes DrawText find the
        // length from the terminating zero.
        RECT r{10, 10, 400, 400};
        benchmark::DoNotOptimize(DrawText(d.dc, text, -1, &r, DT_WORDBREAK));
    }
    // A font must not be deleted while selected, so a stock font takes its place first.
    SelectObject(d.dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(f);
}
BENCHMARK(BM_DrawTextWordBreak);

} // namespace

int main(int argc, char** argv) {
    return ov::bench::Main(
        argc, argv,
        {.measures = "Throughput of the drawing layer on a desktop-sized surface: copies, raster "
                     "operations, fills, 8-bit DIBs stretched and word-broken text.",
         .peers = "",
         .knobs = {}});
}
