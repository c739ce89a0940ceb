#pragma once
// A turning globe: a flat world map (longitude -180 to 180 from left to
// right, latitude 90 to -90 from top to bottom) wrapped round a sphere seen
// from outside, with a chosen latitude and longitude facing the viewer, drawn
// into a bitmap in the display's own format with integer arithmetic and
// tables; and the conversions between points of the drawn disc and places.
//
// Points of the view are given relative to its centre ((width - 1) / 2,
// (height - 1) / 2); the disc's radius is the smaller of the two, at most 255,
// and nothing is drawn or converted below 2.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/afx/win/afxwin.h"

class CGlbeDIB;

class CGlobe : public CObject {
    DECLARE_DYNCREATE(CGlobe)
public:
    enum { kMaxRadius = 255 };
    CGlobe();
    ~CGlobe() override;
    CGlobe(const CGlobe&) = delete;
    CGlobe& operator=(const CGlobe&) = delete;

    // Loads the map from the program's bitmap resource and fills the tables.
    // A missing resource raises the picture's resource exception.
    void LoadMap(UINT nResourceId);
    // A view of the rectangle's size, compatible with the DC, filled with the background.
    void CreateViewBitmap(CDC* pDC, const RECT* pRect, COLORREF crBackground);
    // Degrees: the latitude and longitude at the view's centre.
    void SetViewAngles(int nLatitude, int nLongitude);
    // Draws the globe into the view (the background outside the disc stays).
    void RenderView();
    // Copies the view to its rectangle's top-left corner.
    void Draw(CDC* pDC);

    // The place (degrees, north and east positive) at a point of the view;
    // a point off the disc answers for the nearest point of its edge.
    double GetLongitudeAt(POINT pt) const;
    double GetLatitudeAt(POINT pt) const;
    // Where a place is drawn, to the nearest pixel; FALSE on the far side.
    BOOL GeoToView(int nLatitude, int nLongitude, POINT* pPoint) const;

    // The atlas window's palette, which its map windows draw with.
    static CPalette* GetPalette();

    int GetRadius() const;
    CSize GetMapSize() const { return CSize(m_nMapWidth, m_nMapHeight); }
    const CRect& GetViewRect() const { return m_rectView; }
    CBitmap& GetViewBitmap() { return mViewBitmap; }
    const CGlbeDIB* GetMapPicture() const { return mMapDibPtr; }

private:
    void FillTables();
    // A point of the view clamped onto the disc: across, down, its depth
    // towards the viewer and the depth once tilted by the latitude.
    struct DiscPoint {
        double x, y, z, u;
    };
    DiscPoint OnDisc(POINT pt, int R) const;

    CGlbeDIB* mMapDibPtr = nullptr;
    int m_nMapWidth = 0;
    int m_nMapHeight = 0;
    BYTE* mMapDataPtr = nullptr;
    int m_nMapRowBytes = 0;
    WORD m_nMapBitsPixel = 0;
    CBitmap mViewBitmap;
    // The view's pixels: the bitmap's own when it is a section the renderer
    // may write straight into, else a copy handed to the bitmap each frame.
    BYTE* mViewDataPtr = nullptr;
    std::unique_ptr<BYTE[]> m_viewCopy;
    CRect m_rectView;
    int m_nViewWidth = 0;
    int m_nViewHeight = 0;
    int m_nViewRowBytes = 0;
    int m_nViewDataSize = 0;
    WORD m_nViewBitsPixel = 0;
    COLORREF m_crBackground = 0;
    double m_dLongitude = 0;
    double m_dLatitude = 0;
    // The tables, indexed from -256 so that the floor of a shift of a
    // negative number never falls before them: the square root less a half,
    // the map column by horizontal position and the map row by height and
    // horizontal distance.
    std::unique_ptr<unsigned short[]> m_pSqrt;
    std::unique_ptr<unsigned short[]> m_pLongitude;
    std::unique_ptr<unsigned short[]> m_pLatitude;
    // What a turn leaves alone, kept while the tilt stays: each disc pixel's
    // tilted depth and its map row's offset, in drawing order.
    struct TiltKey {
        int cp = 0, sp = 0, radius = 0, width = 0, height = 0, mapRowBytes = 0, mapHeight = 0;
        bool operator==(const TiltKey&) const = default;
    };
    TiltKey m_lastTilt, m_cachedTilt;
    std::vector<int16_t> m_tiltDepth;
    std::vector<int32_t> m_tiltRowOffset;
    // The map as a byte a pixel and its colours, when it has at most 256.
    std::unique_ptr<uint8_t[]> m_mapIndex;
    std::vector<uint32_t> m_mapColours;
    void IndexMap();
    // A map row's offset in what the renderer reads: indices or pixels.
    int MapStride() const { return m_mapIndex ? m_nMapWidth : m_nMapRowBytes; }
    // A turn at a steady tilt, and every pixel worked out, reading the map through Map.
    template <class Map> void Turn(const Map& map, int Cl, int Sl) const;
    template <class Map> void Project(const Map& map, int Cl, int Sl, int Cp, int Sp) const;
};
