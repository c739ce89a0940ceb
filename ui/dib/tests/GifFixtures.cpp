/*
 * Makes GIF byte strings from pixels and colour maps, or from bare LZW codes, and decodes GIFs
 * through giflib for comparison. A GifImageShape goes through one of two encoders, which share
 * LineOrder for the order of rows; CodeWriter packs the codes where giflib is not the writer.
 * GeneratedGifs runs both encoders over a named list of shapes. The photograph functions instead
 * build shell pipelines of netpbm tools and leave their results on disk. Colours and patterns
 * follow from their arguments alone, so they repeat from run to run.
 */
#include "ui/dib/tests/GifFixtures.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace ovdib {

namespace {

// One xorshift step on the caller's state. Zero would stay zero, so the callers add 1 or 7 to the
// scrambled seed, which covers seed 0.
uint32_t Next(uint32_t& s) {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return s;
}

// The order the lines are sent in: top to bottom, or the four passes.
std::vector<int> LineOrder(int height, bool interlace) {
    std::vector<int> rows;
    if (!interlace) {
        for (int y = 0; y < height; ++y)
            rows.push_back(y);
        return rows;
    }
    // Height 5 gives rows 0, 4, 2, 1, 3; a pass starting below the picture adds nothing.
    static constexpr int kStart[4] = {0, 4, 2, 1}, kStep[4] = {8, 8, 4, 2};
    for (int p = 0; p < 4; ++p)
        for (int y = kStart[p]; y < height; y += kStep[p])
            rows.push_back(y);
    return rows;
}

// The smallest b of at least 1 with 2^b >= n: 2 gives 1, 5 gives 3, 256 gives 8.
int BitsFor(size_t n) {
    int b = 1;
    while ((1u << b) < n)
        ++b;
    return b;
}

// Null stands for no map. The result is the caller's to free with GifFreeMapObject.
ColorMapObject* MakeMap(const std::vector<Rgb>& map) {
    if (map.empty())
        return nullptr;
    std::vector<GifColorType> c(map.size());
    for (size_t i = 0; i < map.size(); ++i)
        c[i] = GifColorType{map[i][0], map[i][1], map[i][2]};
    return GifMakeMapObject(static_cast<int>(map.size()), c.data());
}

// giflib's output callback; a return below n would count as a failure.
int Write(GifFileType* gif, const GifByteType* data, int n) {
    static_cast<std::string*>(gif->UserData)->append(reinterpret_cast<const char*>(data), n);
    return n;
}

struct Input {
    const std::string* bytes;
    size_t pos;
};

// giflib's input callback. Past the end it returns fewer bytes than asked, which giflib takes as a
// read error; pos never exceeds the size, so the subtraction cannot wrap.
int Read(GifFileType* gif, GifByteType* out, int n) {
    auto* in = static_cast<Input*>(gif->UserData);
    const size_t k = std::min<size_t>(static_cast<size_t>(n), in->bytes->size() - in->pos);
    std::memcpy(out, in->bytes->data() + in->pos, k);
    in->pos += k;
    return static_cast<int>(k);
}

void PutMap(std::string& out, const std::vector<Rgb>& map) {
    for (const Rgb& c : map)
        out.append(reinterpret_cast<const char*>(c.data()), 3);
}

void PutWord(std::string& out, int v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}

// Codes, least significant bit first, cut into data sub-blocks.
class CodeWriter {
public:
    // At most 7 bits wait after the loop. Codes 4, 1, 2, 5 at 3 bits each make 0xA8C, written as
    // 8C 0A. Nothing is masked, so a code must fit in size bits or it spills into the next.
    void Put(int code, int size) {
        m_acc |= static_cast<uint64_t>(code) << m_bits;
        m_bits += size;
        while (m_bits >= 8) {
            m_bytes += static_cast<char>(m_acc & 0xFF);
            m_acc >>= 8;
            m_bits -= 8;
        }
    }
    // Call once, after the last code: m_bits is not cleared, so a second call would add the part
    // byte again. 300 bytes become blocks of 255 and 45, then the zero length that ends the data.
    std::string Blocks() {
        if (m_bits > 0)
            m_bytes += static_cast<char>(m_acc & 0xFF);
        std::string out;
        for (size_t i = 0; i < m_bytes.size(); i += 255) {
            const size_t n = std::min<size_t>(255, m_bytes.size() - i);
            out += static_cast<char>(n);
            out.append(m_bytes, i, n);
        }
        out += '\0';
        return out;
    }

private:
    uint64_t m_acc = 0;
    int m_bits = 0;
    std::string m_bytes;
};

// The command that writes the picture as a PNM: a JPEG photograph, or a PNM already.
std::string Source(const std::string& picture) {
    const bool jpeg = picture.size() > 4 && picture.compare(picture.size() - 4, 4, ".jpg") == 0;
    return (jpeg ? "jpegtopnm '" : "cat '") + picture + "' 2>/dev/null";
}

// Success is exit status 0, which for a pipeline is that of its last stage.
bool Run(const std::string& command, std::string* pError) {
    if (std::system(command.c_str()) == 0)
        return true;
    if (pError)
        *pError = "failed: " + command;
    return false;
}

} // namespace

std::vector<Rgb> ColourMap(int n, uint32_t seed) {
    std::vector<Rgb> map(static_cast<size_t>(n));
    uint32_t s = seed * 2654435761u + 1;
    for (Rgb& c : map) {
        const uint32_t v = Next(s);
        c = Rgb{static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8),
                static_cast<uint8_t>(v >> 16)};
    }
    return map;
}

std::vector<uint8_t> Pattern(int width, int height, int colours, uint32_t seed) {
    std::vector<uint8_t> px(static_cast<size_t>(width) * height);
    uint32_t s = seed * 2246822519u + 7;
    for (int y = 0; y < height; ++y) {
        uint8_t* row = px.data() + static_cast<size_t>(y) * width;
        // Three rows of one kind at a time, the seed picking the first: seed 5 starts with a
        // gradient, then noise from row 3, the motif from row 6 and runs from row 9.
        switch ((y / 3 + seed) % 4) {
        case 0: // runs
            for (int x = 0; x < width;) {
                const int n = 1 + static_cast<int>(Next(s) % 40);
                const uint8_t v = static_cast<uint8_t>(Next(s) % colours);
                for (int k = 0; k < n && x < width; ++k)
                    row[x++] = v;
            }
            break;
        case 1: // a gradient
            for (int x = 0; x < width; ++x)
                row[x] = static_cast<uint8_t>((x + y) % colours);
            break;
        case 2: // noise
            for (int x = 0; x < width; ++x)
                row[x] = static_cast<uint8_t>(Next(s) % colours);
            break;
        default: // a repeating motif, good for long strings
            for (int x = 0; x < width; ++x)
                row[x] = static_cast<uint8_t>((x % 7 == 0 ? x / 7 : 3) % colours);
            break;
        }
    }
    return px;
}

// `ok` carries the first failure: later writes are skipped, but the close and both frees still
// run, and the result is an empty string.
std::string EncodeWithGiflib(const GifImageShape& shape) {
    std::string out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, Write, &error);
    if (!gif)
        return {};
    // Before the screen descriptor, because giflib writes the signature along with that.
    EGifSetGifVersion(gif, true);
    ColorMapObject* global = MakeMap(shape.globalMap);
    ColorMapObject* local = MakeMap(shape.localMap);
    bool ok = EGifPutScreenDesc(gif, shape.width, shape.height, 8, 0, global) == GIF_OK;
    if (ok && shape.extensions) {
        GraphicsControlBlock gcb{};
        gcb.DisposalMode = DISPOSE_DO_NOT;
        gcb.DelayTime = 10;
        gcb.TransparentColor = 1;
        GifByteType ext[4];
        const size_t n = EGifGCBToExtension(&gcb, ext);
        ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(n), ext) == GIF_OK;
        const char comment[] = "made for the decoder's tests";
        ok = ok &&
             EGifPutExtension(gif, COMMENT_EXT_FUNC_CODE, sizeof comment - 1, comment) == GIF_OK;
        const char loop[] = "NETSCAPE2.0";
        const GifByteType count[3] = {1, 0, 0};
        ok = ok && EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
             EGifPutExtensionBlock(gif, 11, loop) == GIF_OK &&
             EGifPutExtensionBlock(gif, 3, count) == GIF_OK &&
             EGifPutExtensionTrailer(gif) == GIF_OK;
    }
    ok = ok &&
         EGifPutImageDesc(gif, 0, 0, shape.width, shape.height, shape.interlace, local) == GIF_OK;
    std::vector<GifPixelType> line(static_cast<size_t>(shape.width));
    // giflib records the interlace flag but writes lines in the order it gets them, so the passes
    // are laid out here.
    for (int y : LineOrder(shape.height, shape.interlace)) {
        if (!ok)
            break;
        std::copy_n(shape.pixels.begin() + static_cast<ptrdiff_t>(y) * shape.width, shape.width,
                    line.begin());
        ok = EGifPutLine(gif, line.data(), shape.width) == GIF_OK;
    }
    // The close writes the trailer, so `out` is complete only after it.
    EGifCloseFile(gif, &error);
    GifFreeMapObject(global);
    GifFreeMapObject(local);
    return ok ? out : std::string();
}

std::string EncodeWithOwnWriter(const GifImageShape& shape, ClearPolicy policy) {
    const std::vector<Rgb>& map = shape.localMap.empty() ? shape.globalMap : shape.localMap;
    // GIF codes start from at least 2 bits even for two colours, so a two-colour map gives clear
    // code 4, not 2.
    const int minSize = std::max(2, BitsFor(map.size()));
    std::string out = "GIF89a";
    PutWord(out, shape.width);
    PutWord(out, shape.height);
    const int globalBits = shape.globalMap.empty() ? 0 : BitsFor(shape.globalMap.size());
    // A table is present (0x80), 8 bits of colour depth (0x70), and the table's bits less one: 256
    // colours give 0xF7.
    out += static_cast<char>(shape.globalMap.empty() ? 0 : 0x80 | 0x70 | (globalBits - 1));
    out += '\0';
    out += '\0';
    PutMap(out, shape.globalMap);
    out += ',';
    PutWord(out, 0);
    PutWord(out, 0);
    PutWord(out, shape.width);
    PutWord(out, shape.height);
    int flags = shape.interlace ? 0x40 : 0;
    if (!shape.localMap.empty())
        flags |= 0x80 | (BitsFor(shape.localMap.size()) - 1);
    out += static_cast<char>(flags);
    PutMap(out, shape.localMap);
    out += static_cast<char>(minSize);

    std::vector<uint8_t> order;
    for (int y : LineOrder(shape.height, shape.interlace))
        order.insert(order.end(), shape.pixels.begin() + static_cast<ptrdiff_t>(y) * shape.width,
                     shape.pixels.begin() + static_cast<ptrdiff_t>(y + 1) * shape.width);

    const int clear = 1 << minSize, end = clear + 1;
    // A direct lookup with room for each 12-bit prefix and byte. Zero can mean none because new
    // codes start at clear + 2, at least 6.
    std::vector<uint16_t> table(4096 * 256, 0); // (prefix, byte) -> code, 0 for none
    int next = clear + 2, size = minSize + 1, sinceClear = 0;
    CodeWriter w;
    // The decoder reads each code at the size its own table has reached,
    // which is one entry behind ours.
    auto emit = [&](int code) {
        // With minSize 2 the width goes from 3 to 4 bits once next is 9, when the decoder's next
        // code is 8.
        while (next - 1 >= (1 << size) && size < 12)
            ++size;
        w.Put(code, size);
        ++sinceClear;
    };
    // The clear goes out first, while the old width still holds, since the decoder reads it at
    // that width.
    auto reset = [&] {
        emit(clear);
        std::fill(table.begin(), table.end(), 0);
        next = clear + 2;
        size = minSize + 1;
        sinceClear = 0;
    };
    // Without a clear, the starting values above already equal those after one.
    if (policy != ClearPolicy::NoLeadingClear)
        reset();
    int prefix = order.empty() ? -1 : order[0];
    for (size_t i = 1; i < order.size(); ++i) {
        const uint8_t c = order[i];
        uint16_t& slot = table[static_cast<size_t>(prefix) * 256 + c];
        if (slot) {
            prefix = slot;
            continue;
        }
        // Emitted before next moves on: the entry added below must not count towards this code's
        // width.
        emit(prefix);
        // At 4096 the table is full: next stops, no new strings are kept and codes stay 12 bits
        // wide until a clear.
        if (next < 4096)
            slot = static_cast<uint16_t>(next++);
        prefix = c;
        // prefix already holds the pending pixel, a plain colour code, so it survives the clear.
        if (policy == ClearPolicy::Frequent && sinceClear >= 300)
            reset();
    }
    if (prefix >= 0)
        emit(prefix);
    emit(end);
    out += w.Blocks();
    out += ';';
    return out;
}

std::string GifFromCodes(int width, int height, int minCodeSize, const std::vector<int>& codes) {
    const std::vector<Rgb> map = ColourMap(1 << minCodeSize, 3);
    std::string out = "GIF89a";
    PutWord(out, width);
    PutWord(out, height);
    out += static_cast<char>(0xF0 | (minCodeSize - 1));
    out += '\0';
    out += '\0';
    PutMap(out, map);
    out += ',';
    PutWord(out, 0);
    PutWord(out, 0);
    PutWord(out, width);
    PutWord(out, height);
    out += '\0';
    out += static_cast<char>(minCodeSize);
    const int clear = 1 << minCodeSize, end = clear + 1;
    // next, size and limit imitate the decoder's table. With minCodeSize 2 the third code after a
    // clear brings next to 8, so the fourth is written with 4 bits.
    int next = clear + 2, size = minCodeSize + 1, limit = 1 << size;
    bool first = true;
    CodeWriter w;
    for (int code : codes) {
        w.Put(code, size);
        if (code == clear) {
            next = clear + 2;
            size = minCodeSize + 1;
            limit = 1 << size;
            first = true;
            continue;
        }
        if (code == end)
            continue;
        // The first code after a clear has no predecessor to extend, so the decoder adds no entry
        // for it.
        if (!first && next < limit)
            ++next;
        first = false;
        if (next >= limit && size < 12) {
            ++size;
            limit <<= 1;
        }
    }
    out += w.Blocks();
    out += ';';
    return out;
}

PeerPicture DecodeWithGiflib(const std::string& bytes) {
    PeerPicture p;
    Input in{&bytes, 0};
    int error = 0;
    GifFileType* gif = DGifOpen(&in, Read, &error);
    if (!gif)
        return p;
    // Slurp reads every image and puts interlaced rows back in picture order. Any error leaves ok
    // false, though only the first image is used.
    if (DGifSlurp(gif) == GIF_OK && gif->ImageCount > 0) {
        const SavedImage& image = gif->SavedImages[0];
        const ColorMapObject* map =
            image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : gif->SColorMap;
        p.width = image.ImageDesc.Width;
        p.height = image.ImageDesc.Height;
        // Copied out, as closing the file frees the raster and the maps.
        p.pixels.assign(image.RasterBits,
                        image.RasterBits + static_cast<size_t>(p.width) * p.height);
        if (map)
            for (int i = 0; i < map->ColorCount; ++i)
                p.map.push_back(Rgb{map->Colors[i].Red, map->Colors[i].Green, map->Colors[i].Blue});
        p.ok = true;
    }
    DGifCloseFile(gif, &error);
    return p;
}

std::vector<NamedGif> GeneratedGifs() {
    std::vector<NamedGif> cases;
    auto add = [&](const std::string& name, const std::string& bytes) {
        cases.push_back({name, bytes});
    };
    // A picture of `colours` colours from a global map, both from the seed.
    auto shape = [](int w, int h, int colours, uint32_t seed) {
        GifImageShape s;
        s.width = w;
        s.height = h;
        s.globalMap = ColourMap(colours, seed);
        s.pixels = Pattern(w, h, colours, seed);
        return s;
    };
    // Every code size: maps of 2 to 256 colours.
    for (int bits = 1; bits <= 8; ++bits)
        add("colours" + std::to_string(1 << bits),
            EncodeWithGiflib(shape(61 + bits, 40, 1 << bits, bits)));
    // Interlace at heights where passes are empty or short.
    for (int h : {1, 2, 3, 4, 5, 7, 8, 9, 16, 17, 33}) {
        // Height 4 leaves the second pass empty, height 5 gives it one row.
        GifImageShape s = shape(13, h, 16, 100 + h);
        s.interlace = true;
        add("interlaced_h" + std::to_string(h), EncodeWithGiflib(s));
    }
    // A local table beside a global one, and alone.
    {
        // Pixels range over 64 values while the global map has 4 colours, so using the wrong map
        // shows.
        GifImageShape s = shape(50, 30, 64, 3);
        s.localMap = s.globalMap;
        s.globalMap = ColourMap(4, 1);
        add("local_and_global", EncodeWithGiflib(s));
        s.globalMap.clear();
        s.interlace = true;
        add("local_only_interlaced", EncodeWithGiflib(s));
    }
    // Transparency, comment and loop blocks before the image.
    {
        GifImageShape s = shape(33, 21, 8, 9);
        s.extensions = true;
        add("extensions", EncodeWithGiflib(s));
    }
    // Odd widths, and one wider than a 2048-byte line.
    for (int w : {1, 5, 7, 333, 3001})
        add("width" + std::to_string(w), EncodeWithGiflib(shape(w, 9, 32, w)));
    // Noise large enough to fill the table many times over.
    {
        // 256 colours leave 3838 free codes, while the picture has 76800 pixels.
        GifImageShape s = shape(320, 240, 256, 77);
        add("resets", EncodeWithGiflib(s));
        add("deferred_clear", EncodeWithOwnWriter(s, ClearPolicy::Deferred));
        add("no_leading_clear", EncodeWithOwnWriter(s, ClearPolicy::NoLeadingClear));
        add("frequent_clears", EncodeWithOwnWriter(s, ClearPolicy::Frequent));
        s.interlace = true;
        add("deferred_clear_interlaced", EncodeWithOwnWriter(s, ClearPolicy::Deferred));
    }
    for (int bits : {2, 5})
        add("deferred_clear_colours" + std::to_string(1 << bits),
            EncodeWithOwnWriter(shape(200, 150, 1 << bits, 500 + bits), ClearPolicy::Deferred));
    return cases;
}

std::vector<std::string> Photographs() {
    std::vector<std::string> found;
    for (const char* name : {"Kleiber_by_Lukas_Baubkus.jpg", "Infinite-Sea_by_Aury88.jpg"}) {
        const std::string path = std::string("/usr/share/backgrounds/") + name;
        struct stat st;
        if (::stat(path.c_str(), &st) == 0)
            found.push_back(path);
    }
    return found;
}

bool PhotoToGif(const std::string& photo, int maxW, int maxH, int colours, bool interlace,
                const std::string& outPath, std::string* pError) {
    const std::string tmp = outPath + ".part";
    std::ostringstream cmd;
    // Written under a temporary name and moved when the pipeline succeeds, so outPath does not
    // hold a half-written file. -xyfit keeps the proportions, so one side may come out smaller
    // than asked.
    cmd << Source(photo) << " | pamscale -xyfit " << maxW << ' ' << maxH << " | pnmquant "
        << colours << " 2>/dev/null | pamtogif" << (interlace ? " -interlace" : "")
        << " 2>/dev/null > '" << tmp << "' && mv '" << tmp << "' '" << outPath << "'";
    return Run(cmd.str(), pError);
}

bool PhotoToBmp(const std::string& photo, int maxW, int maxH, int bits, const std::string& outPath,
                std::string* pError) {
    const std::string ppm = outPath + ".ppm";
    std::ostringstream cmd;
    cmd << Source(photo) << " | pamscale -xyfit " << maxW << ' ' << maxH;
    if (bits <= 8)
        cmd << " | pnmquant " << (1 << bits) << " 2>/dev/null";
    // The BMP is made from the saved PPM, so the two hold the same pixels.
    cmd << " > '" << ppm << "' && ppmtobmp -bpp " << bits << " '" << ppm << "' 2>/dev/null > '"
        << outPath << ".part' && mv '" << outPath << ".part' '" << outPath << "'";
    return Run(cmd.str(), pError);
}

bool PhotoToPnm(const std::string& photo, int maxW, int maxH, const std::string& outPath,
                std::string* pError) {
    std::ostringstream cmd;
    cmd << Source(photo) << " | pamscale -xyfit " << maxW << ' ' << maxH << " > '" << outPath
        << ".part' && mv '" << outPath << ".part' '" << outPath << "'";
    return Run(cmd.str(), pError);
}

// A file that cannot be opened gives an empty string.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace ovdib
