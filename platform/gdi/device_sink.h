#pragma once
// Devices that keep what is drawn instead of pixels (printer DCs). The
// drawing code hands them fills, lines, text runs and pictures in device
// units, already clipped to the DC's clip region, with the same positions
// and measurements a raster DC would use.
#include "platform/gdi/region.h"
#include "platform/gdi/wingdi.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pl::gdi {

// The face file a run was measured with, so that an output draws the very
// glyphs that were measured.
struct RunFace {
    std::string file;
    int index = 0;
    int pixelSize = 0; // the em, in device pixels
    bool emboldened = false;
    bool slanted = false;
};

struct RunGlyph {
    unsigned index = 0; // in the face
    char32_t ch = 0;    // the character it shows
    int x = 0;          // pen position on the baseline
};

struct TextRun {
    LOGFONT font{}; // as selected
    RunFace face;
    int x = 0, baseline = 0, width = 0;
    int ascent = 0, descent = 0;
    std::string text; // Windows-1252, as given
    std::vector<RunGlyph> glyphs;
    uint32_t color = 0; // XRGB
};

// A picture of width x height pixels, 0xAARRGGBB not premultiplied, drawn
// stretched onto a device rectangle; alpha 0 leaves the page as it is.
struct SinkPicture {
    int width = 0, height = 0;
    std::vector<uint32_t> argb;
};

class DeviceSink {
public:
    virtual ~DeviceSink() = default;
    // The device's drawing area (device units from 0, 0).
    virtual SIZE Size() const = 0;
    // GetDeviceCaps for this device; nothing where the screen's answer holds.
    virtual std::optional<int> Caps(int index) const = 0;
    virtual void Fill(const Region& area, uint32_t xrgb) = 0;
    virtual void Line(POINT from, POINT to, int width, int style, uint32_t xrgb,
                      const Region& clip) = 0;
    virtual void Text(TextRun run, const Region& clip) = 0;
    virtual void Picture(const RECT& dst, SinkPicture picture, const Region& clip) = 0;
    // The picture last drawn onto exactly dst, when it is width x height:
    // raster operations that read the page combine with it.
    virtual SinkPicture* PictureAt(const RECT& dst, int width, int height) = 0;
};

} // namespace pl::gdi

namespace pl {
// A DC drawing into a sink; the DC keeps the sink until it is deleted.
HDC CreateSinkDC(std::shared_ptr<gdi::DeviceSink> sink);
// The sink behind a DC; null for raster DCs and unknown handles.
gdi::DeviceSink* SinkOf(HDC hdc);
} // namespace pl
