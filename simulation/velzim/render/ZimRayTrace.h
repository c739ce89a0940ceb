#pragma once
// What an eye sees of a picture in a curved mirror of up to four circular
// arcs: each pixel of the target picture is a ray from the eye, reflected by
// the mirror back onto the image plane where the source picture stands.
#include <functional>
#include <memory>
#include <vector>

#include "simulation/velzim/ZimTypes.h"

enum { ZIM_MIRROR_MAX_ARCS = 4, ZIM_MIRROR_MAX_TRACKED = 5 };

struct tagZIM_RAYTRACE_ARC {
    double dCentreX, dCentreZ;
    double dStartAngle, dEndAngle;
};

struct tagZIM_RAYTRACE_INFO {
    CBitmap* pTarget;
    CBitmap* pSource;
    CDC* pTargetDC;
    CDC* pSourceDC;
    int nSourceWidth;
    int nSourceHeight;
    double dImagePlaneHeight;
    double dImagePlaneWidth;
    double dMirrorDistance;
    double dMirrorWidth;
    double dMirrorHeight;
    int nArcs;
    double dRadius[ZIM_MIRROR_MAX_ARCS];
    int nTargetWidth;
    int nTargetHeight;
    double dEyeZ;
    tagZIM_RAYTRACE_ARC arcs[ZIM_MIRROR_MAX_ARCS];
    BYTE bConcave[ZIM_MIRROR_MAX_ARCS];
    COLORREF crBackground;
    COLORREF crBelowHorizon;
    CPalette* pPalette;
    int bChordWidths;
    double dChordWidth[ZIM_MIRROR_MAX_ARCS];
    int nTracked;
    int nTrackedX[ZIM_MIRROR_MAX_TRACKED];
    int nTrackedY[ZIM_MIRROR_MAX_TRACKED];
    double* pTrackedMirrorX;
    double* pTrackedMirrorZ;
    double* pTrackedMirrorY;
};

// How the tracer reaches the two pictures' pixels.
class IZimTracePixels {
public:
    virtual ~IZimTracePixels() = default;
    // FALSE where the source has no pixel.
    virtual BOOL Source(int u, int v, COLORREF* pColour) = 0;
    virtual void SetTarget(int i, int j, COLORREF c) = 0;
    // Fills columns 0 to width - 2 of rows top to height - 2.
    virtual void FillTarget(int top, COLORREF c) = 0;
};

// Works out the arcs' centres and angles into the record's arc room; FALSE
// (and nothing drawn) when an arc's radius is below half its chord.
BOOL ZimLayOutMirror(tagZIM_RAYTRACE_INFO& info);

// The trace itself over the given pixels. The palette's colours (when the
// record gives a palette) are looked up through a cache.
void ZimTraceMirror(tagZIM_RAYTRACE_INFO& info, IZimTracePixels& pixels);

// The trace over the bits of the record's two pictures, each source pixel
// mapped to the palette once.
void ZimTraceMirrorBitmaps(tagZIM_RAYTRACE_INFO& info);

// The palette's colour nearest to c (c itself without a palette), by the
// palette's own rule, with a small cache in front.
class ZimNearestColour {
public:
    explicit ZimNearestColour(CPalette* pPalette);
    BOOL HasPalette() const { return !m_entries.empty(); }
    COLORREF Map(COLORREF c);
    // Without the cache, for a caller that keeps what it mapped.
    COLORREF MapUncached(COLORREF c);
    int Lookups() const { return m_nLookups; }
    // The same for every look-up object of the same palette's colours (and
    // never the same for other colours while it is held).
    std::shared_ptr<const void> Identity() const { return m_cells; }

private:
    static constexpr int kCellSize = 16, kCells = 256 / kCellSize;
    struct Cell {
        bool made = false;
        std::vector<int> index, r, g, b; // the candidates, in the palette's order
    };
    using Cells = std::vector<Cell>;
    const Cell& CellOf(int r, int g, int b);
    void MakeCell(Cell& cell, int r0, int g0, int b0) const;

    std::vector<PALETTEENTRY> m_entries;
    // The colour cube in cells, each made when first asked; the cells of the
    // last palette seen are kept for the next look-up object of the same
    // palette (a simulation traces with its stage palette every time).
    std::shared_ptr<Cells> m_cells;
    struct Slot {
        COLORREF key = 0xFFFFFFFF, value = 0;
    };
    std::vector<Slot> m_cache;
    int m_nLookups = 0;
};
