#pragma once
// All-round pictures: an equirectangular picture (longitude across, latitude
// down, the whole sphere) seen through a flat view turned by pan and tilt and
// widened or narrowed by its field of view. Pictures are 4 bytes a pixel, top
// row first.
#include <cstdint>

namespace pl::movie {

struct PanoramaView {
    double pan = 0;  // degrees, growing to the right; any value
    double tilt = 0; // degrees, growing upwards; kept within +-89
    double fov = 75; // degrees across the view; kept within 10..120
};

// Keeps the view within its limits and the pan within 0..360.
PanoramaView Normalised(PanoramaView v);

// Draws the view into dst (dw x dh). Nothing is drawn for empty pictures.
void RenderPanorama(const uint8_t* src, int sw, int sh, const PanoramaView& view, uint8_t* dst,
                    int dw, int dh);

// The point of the picture (in its pixels) seen at (x, y) of the view: for
// hit tests against places marked on the picture.
void PanoramaPoint(int sw, int sh, const PanoramaView& view, int dw, int dh, int x, int y,
                   double* u, double* v);

} // namespace pl::movie
