/*
 * Turns a binned netCDF line file into longitude and latitude polylines, and draws such lines onto
 * an equirectangular picture. ReadGeoLines loads whole variables through NcFile, checks their
 * counts against each other, then walks from bins to segments to points, each list giving the
 * range to use in the next. The lines carry a level and bounds, by which DrawGeoLines passes over
 * pieces before it touches a pixel. A file that does not add up ends in an exception that starts
 * with its path, while drawing just clips at the picture's edge.
 */
#include "authoring/atlas/GeoLines.h"

#include <netcdf.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace ov::authoring {
namespace {

// Owns one open netCDF handle and closes it on destruction. Apart from Has, its methods turn a
// failed library call into an exception, so callers need no status checks.
class NcFile {
public:
    explicit NcFile(const std::string& path) : m_path(path) {
        Check(nc_open(path.c_str(), NC_NOWRITE, &m_id));
        m_open = true;
    }
    ~NcFile() {
        if (m_open)
            nc_close(m_id);
    }
    // A copy would hold the same handle and close it a second time.
    NcFile(const NcFile&) = delete;
    NcFile& operator=(const NcFile&) = delete;

    bool Has(const char* name) const {
        int var = 0;
        return nc_inq_varid(m_id, name, &var) == NC_NOERR;
    }
    // A whole variable as ints, which must hold `expected` values (-1: any count).
    std::vector<int> Ints(const char* name, long expected = -1) const {
        int var = 0, dims = 0;
        Check(nc_inq_varid(m_id, name, &var), name);
        Check(nc_inq_varndims(m_id, var, &dims), name);
        if (dims > 1)
            Fail(std::string(name) + " is not a list");
        // A variable without dimensions is a single value and keeps this count of 1, which lets
        // Scalar read through Ints.
        size_t count = 1;
        if (dims == 1) {
            int dim = 0;
            Check(nc_inq_vardimid(m_id, var, &dim), name);
            Check(nc_inq_dimlen(m_id, dim, &count), name);
        }
        if (expected >= 0 && count != static_cast<size_t>(expected))
            Fail(std::string(name) + " holds " + std::to_string(count) + " values, not " +
                 std::to_string(expected));
        std::vector<int> values(count);
        if (count)
            Check(nc_get_var_int(m_id, var, values.data()), name);
        return values;
    }
    int Scalar(const char* name) const {
        const std::vector<int> v = Ints(name);
        if (v.size() != 1)
            Fail(std::string(name) + " is not one value");
        return v[0];
    }
    [[noreturn]] void Fail(const std::string& what) const {
        throw std::runtime_error(m_path + ": " + what);
    }

private:
    void Check(int status, const char* what = nullptr) const {
        if (status != NC_NOERR)
            Fail(std::string(what ? std::string(what) + ": " : "") + nc_strerror(status));
    }
    std::string m_path;
    int m_id = 0;
    bool m_open = false;
};

} // namespace

std::vector<GeoLine> ReadGeoLines(const std::string& path) {
    const NcFile f(path);
    const int binMinutes = f.Scalar("Bin_size_in_minutes");
    const int across = f.Scalar("N_bins_in_360_longitude_range");
    const int down = f.Scalar("N_bins_in_180_degree_latitude_range");
    // Bins of 1200 minutes, for example, need 18 across and 9 down: 18 * 1200 = 21600 and 9 * 1200
    // = 10800. The row and column arithmetic below relies on this.
    if (binMinutes <= 0 || across <= 0 || down <= 0 || across * binMinutes != 360 * 60 ||
        down * binMinutes != 180 * 60)
        f.Fail("the bins do not tile the globe");
    const long bins = static_cast<long>(across) * down;
    const long segments = f.Scalar("N_segments_in_file");
    const long points = f.Scalar("N_points_in_file");
    if (f.Scalar("N_bins_in_file") != bins || segments < 0 || points < 0)
        f.Fail("wrong counts");

    const std::vector<int> firstSegment = f.Ints("Id_of_first_segment_in_a_bin", bins);
    const std::vector<int> segmentsInBin = f.Ints("N_segments_in_a_bin", bins);
    const std::vector<int> firstPoint = f.Ints("Id_of_first_point_in_a_segment", segments);
    // Shores pack the point count and level into one number; the others keep two lists.
    std::vector<int> pointCount, level;
    if (f.Has("Embedded_npts_levels_exit_entry_for_a_segment")) {
        pointCount = f.Ints("Embedded_npts_levels_exit_entry_for_a_segment", segments);
        level.resize(pointCount.size());
        for (size_t i = 0; i < pointCount.size(); ++i) {
            // The level sits in bits 6 to 8 and the count in the bits from 9 up: 1089 = 2 * 512 +
            // 1 * 64 + 1 gives level 1 and 2 points. The level must be taken first, because the
            // next line overwrites the packed number.
            level[i] = (pointCount[i] >> 6) & 7;
            pointCount[i] = pointCount[i] >> 9;
        }
    } else {
        pointCount = f.Ints("N_points_for_a_segment", segments);
        level = f.Ints("Hierarchial_level_of_a_segment", segments);
    }
    const std::vector<int> dx = f.Ints("Relative_longitude_from_SW_corner_of_bin", points);
    const std::vector<int> dy = f.Ints("Relative_latitude_from_SW_corner_of_bin", points);

    const double binDegrees = binMinutes / 60.0;
    // The offsets are unsigned 16-bit steps of the bin's side, stored as signed shorts.
    const double step = binDegrees / 65535.0;
    // A stored -1 becomes 65535, the far side of the bin, and -32768 becomes 32768, just past its
    // middle.
    auto offset = [](int v) { return static_cast<double>(static_cast<uint16_t>(v)); };
    std::vector<GeoLine> lines;
    for (long bin = 0; bin < bins; ++bin) {
        const long first = firstSegment[static_cast<size_t>(bin)];
        const long count = segmentsInBin[static_cast<size_t>(bin)];
        if (count == 0)
            continue;
        if (first < 0 || count < 0 || first + count > segments)
            f.Fail("bin " + std::to_string(bin) + " names segments past the end");
        // Rows run from the north; a bin east of 180 is shown west of it.
        double west = static_cast<double>(bin % across) * binDegrees;
        // With 20-degree bins, 18 across, bin 28 is column 10 of row 1: its west edge 200 becomes
        // -160, and its south edge is 90 - 2 * 20 = 50.
        if (west >= 180)
            west -= 360;
        const double south = 90 - static_cast<double>(bin / across + 1) * binDegrees;
        for (long s = first; s < first + count; ++s) {
            const long p0 = firstPoint[static_cast<size_t>(s)];
            const long n = pointCount[static_cast<size_t>(s)];
            if (p0 < 0 || n < 0 || p0 + n > points)
                f.Fail("segment " + std::to_string(s) + " names points past the end");
            if (n < 2)
                continue;
            GeoLine line;
            line.level = level[static_cast<size_t>(s)];
            line.points.reserve(static_cast<size_t>(n));
            // The bounds start inverted, so that the first point sets all four.
            line.west = line.south = 1e9;
            line.east = line.north = -1e9;
            for (long p = p0; p < p0 + n; ++p) {
                const double lon = west + offset(dx[static_cast<size_t>(p)]) * step;
                const double lat = south + offset(dy[static_cast<size_t>(p)]) * step;
                line.points.emplace_back(lon, lat);
                line.west = std::min(line.west, lon), line.east = std::max(line.east, lon);
                line.south = std::min(line.south, lat), line.north = std::max(line.north, lat);
            }
            lines.push_back(std::move(line));
        }
    }
    return lines;
}

// Later lines overwrite earlier ones without blending. The box must have a width and a height
// above zero, since the scales divide by them.
void DrawGeoLines(ovart::RgbImage& picture, const GeoBox& box, const std::vector<GeoLine>& lines,
                  const LineStyle& style) {
    const double sx = picture.width / (box.east - box.west);
    const double sy = picture.height / (box.north - box.south);
    // Paints a square of style.width pixels with x, y as its top left corner, so a 2-pixel line
    // grows right and down. Each pixel is clipped by itself, so a line may start or end off the
    // picture.
    auto put = [&](int x, int y) {
        for (int dy = 0; dy < style.width; ++dy)
            for (int dx = 0; dx < style.width; ++dx) {
                const int px = x + dx, py = y + dy;
                if (px < 0 || py < 0 || px >= picture.width || py >= picture.height)
                    continue;
                uint8_t* p = &picture.rgb[(static_cast<size_t>(py) * picture.width + px) * 3];
                p[0] = style.r, p[1] = style.g, p[2] = style.b;
            }
    };
    for (const GeoLine& line : lines) {
        // The level limits are inclusive, and a piece whose bounds merely touch the box is kept.
        if (line.level < style.minLevel || line.level > style.maxLevel || line.east < box.west ||
            line.west > box.east || line.north < box.south || line.south > box.north)
            continue;
        int px = 0, py = 0;
        for (size_t i = 0; i < line.points.size(); ++i) {
            // floor and not a plain cast: -0.4 must become -1 and be clipped, where a cast would
            // give 0 and paint it onto the first column.
            const int x = static_cast<int>(std::floor((line.points[i].first - box.west) * sx));
            const int y = static_cast<int>(std::floor((box.north - line.points[i].second) * sy));
            if (i == 0) {
                put(x, y);
            } else {
                // Bresenham from the previous point; both lie near the box.
                int cx = px, cy = py;
                const int ax = std::abs(x - cx), ay = -std::abs(y - cy);
                const int stepX = cx < x ? 1 : -1, stepY = cy < y ? 1 : -1;
                // err weighs the steps still due in x against those in y. From 0,0 to 3,1 it
                // starts at 3 - 1 = 2, and the pixels are (0,0), (1,0), (2,1) and (3,1).
                int err = ax + ay;
                for (;;) {
                    put(cx, cy);
                    if (cx == x && cy == y)
                        break;
                    // Both tests use the error from before either step, so one turn can move
                    // diagonally.
                    const int e2 = 2 * err;
                    if (e2 >= ay)
                        err += ay, cx += stepX;
                    if (e2 <= ax)
                        err += ax, cy += stepY;
                }
            }
            px = x, py = y;
        }
    }
}

} // namespace ov::authoring
