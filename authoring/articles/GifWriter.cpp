// WriteGif: the header, the global colour table, one image descriptor and
// its LZW data in sub-blocks, as GIF readers expect them.
#include "authoring/articles/GifWriter.h"

#include <stdexcept>
#include <unordered_map>

namespace ov::authoring {
namespace {

class CodeWriter {
public:
    explicit CodeWriter(std::vector<uint8_t>& out) : m_out(out) {}
    void Put(int code, int bits) {
        m_acc |= static_cast<uint32_t>(code) << m_bits;
        m_bits += bits;
        while (m_bits >= 8) {
            Byte(static_cast<uint8_t>(m_acc));
            m_acc >>= 8;
            m_bits -= 8;
        }
    }
    void Finish() {
        if (m_bits > 0)
            Byte(static_cast<uint8_t>(m_acc));
        Flush();
        m_out.push_back(0); // the block terminator
    }

private:
    void Byte(uint8_t b) {
        m_block.push_back(b);
        if (m_block.size() == 255)
            Flush();
    }
    void Flush() {
        if (m_block.empty())
            return;
        m_out.push_back(static_cast<uint8_t>(m_block.size()));
        m_out.insert(m_out.end(), m_block.begin(), m_block.end());
        m_block.clear();
    }
    std::vector<uint8_t>& m_out;
    std::vector<uint8_t> m_block;
    uint32_t m_acc = 0;
    int m_bits = 0;
};

void Put16(std::vector<uint8_t>& out, int v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

} // namespace

std::vector<uint8_t> WriteGif(const IndexedPicture& picture) {
    const int w = picture.width, h = picture.height;
    if (w <= 0 || h <= 0 || w > 0xFFFF || h > 0xFFFF ||
        picture.pixels.size() != static_cast<size_t>(w) * static_cast<size_t>(h))
        throw std::runtime_error("a picture needs width by height pixels");
    const size_t colours = picture.colours.size();
    if (colours == 0 || colours > 256)
        throw std::runtime_error("a picture has from 1 to 256 colours");
    for (uint8_t p : picture.pixels)
        if (p >= colours)
            throw std::runtime_error("a pixel names a colour the picture does not have");
    int depth = 1; // bits per pixel of the colour table
    while ((1u << depth) < colours)
        ++depth;

    std::vector<uint8_t> out = {'G', 'I', 'F', '8', '9', 'a'};
    Put16(out, w);
    Put16(out, h);
    out.push_back(static_cast<uint8_t>(0x80 | ((depth - 1) << 4) | (depth - 1)));
    out.push_back(0); // background colour
    out.push_back(0); // no aspect ratio
    for (size_t i = 0; i < (1u << depth); ++i)
        for (int c = 0; c < 3; ++c)
            out.push_back(i < colours ? picture.colours[i][static_cast<size_t>(c)] : 0);
    out.push_back(',');
    Put16(out, 0);
    Put16(out, 0);
    Put16(out, w);
    Put16(out, h);
    out.push_back(0); // no local table, not interlaced

    const int minCode = std::max(2, depth);
    out.push_back(static_cast<uint8_t>(minCode));
    const int clear = 1 << minCode, end = clear + 1;
    int next = end + 1, bits = minCode + 1, limit = 1 << bits;
    std::unordered_map<uint32_t, int> table;
    CodeWriter codes(out);
    // A code is written at the size the table has when it goes out, and the
    // size grows once the next code no longer fits, as readers count it.
    auto emit = [&](int code) {
        codes.Put(code, bits);
        if (next >= limit && code <= 4095 && bits < 12)
            limit = 1 << ++bits;
    };
    emit(clear);
    int current = picture.pixels[0];
    for (size_t i = 1; i < picture.pixels.size(); ++i) {
        const uint8_t p = picture.pixels[i];
        const uint32_t key = static_cast<uint32_t>(current) << 8 | p;
        if (auto it = table.find(key); it != table.end()) {
            current = it->second;
            continue;
        }
        emit(current);
        current = p;
        if (next >= 4095) {
            emit(clear);
            table.clear();
            next = end + 1;
            bits = minCode + 1;
            limit = 1 << bits;
        } else {
            table.emplace(key, next++);
        }
    }
    emit(current);
    emit(end);
    codes.Finish();
    out.push_back(';');
    return out;
}

} // namespace ov::authoring
