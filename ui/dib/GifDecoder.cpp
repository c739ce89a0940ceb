#include "ui/dib/GifDecoder.h"

#include "platform/gdi/wingdi.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

namespace {

constexpr int kMaxCodes = 4096;
constexpr int kMaxCodeSize = 12;
constexpr size_t kInfoSize = sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD);

// The source through a window (kWindowSize bytes for a decode), so a picture inside a
// large file is read with a few large reads. Counts are what was delivered.
class CWindowReader {
public:
    CWindowReader(IGifSource& source, BYTE* pWindow, UINT nWindow)
        : m_source(source), m_pWindow(pWindow), m_nWindow(nWindow) {}

    bool Byte(BYTE& b) {
        if (m_nPos == m_nLength && !Fill())
            return false;
        b = m_pWindow[m_nPos++];
        return true;
    }

    // Copies up to n bytes (pOut null: skips them); answers how many there were.
    size_t Bytes(BYTE* pOut, size_t n) {
        size_t done = 0;
        while (done < n) {
            if (m_nPos == m_nLength && !Fill())
                break;
            const size_t k = std::min(n - done, m_nLength - m_nPos);
            if (pOut)
                std::memcpy(pOut + done, m_pWindow + m_nPos, k);
            m_nPos += k;
            done += k;
        }
        return done;
    }

private:
    bool Fill() {
        if (m_bEnd)
            return false;
        m_nLength = std::min<size_t>(m_source.Read(m_pWindow, m_nWindow), m_nWindow);
        m_nPos = 0;
        m_bEnd = m_nLength == 0;
        return !m_bEnd;
    }

    IGifSource& m_source;
    BYTE* m_pWindow;
    UINT m_nWindow;
    size_t m_nPos = 0;
    size_t m_nLength = 0;
    bool m_bEnd = false;
};

// Data sub-blocks (a length byte, then that many bytes) up to the empty one.
bool SkipSubBlocks(CWindowReader& r) {
    for (;;) {
        BYTE n;
        if (!r.Byte(n))
            return false;
        if (n == 0)
            return true;
        if (r.Bytes(nullptr, n) != n)
            return false;
    }
}

// The row after `row` in the order the lines arrive: top to bottom, or the
// four interlace passes (rows 0, 8, ...; 4, 12, ...; 2, 6, ...; 1, 3, ...). A
// pass that has no rows in a picture this low is passed over.
int NextRow(int row, int& pass, int height) {
    static constexpr int kStep[5] = {1, 8, 8, 4, 2};
    static constexpr int kStart[5] = {0, 0, 4, 2, 1};
    row += kStep[pass];
    while (pass >= 1 && pass < 4 && row >= height)
        row = kStart[++pass];
    return row;
}

} // namespace

UINT CGifBufferSource::Read(void* pBuf, UINT nCount) {
    const size_t n = std::min<size_t>(nCount, m_nSize - m_nPos);
    if (n)
        std::memcpy(pBuf, m_pData + m_nPos, n);
    m_nPos += n;
    return static_cast<UINT>(n);
}

struct CGifDecoder::State {
    BYTE window[kWindowSize];
    // The string table: each code is its prefix code plus one byte.
    uint16_t prefix[kMaxCodes];
    BYTE suffix[kMaxCodes];
    uint16_t length[kMaxCodes];
    std::vector<BYTE> data; // the image's data sub-blocks, joined

    // Expands the codes of `data` into pOut (at most nCapacity pixels).
    // False on a code the table cannot have or on more pixels than fit.
    bool Expand(int nMinCodeSize, BYTE* pOut, size_t nCapacity, size_t& nProduced, bool& bEnded);
};

bool CGifDecoder::State::Expand(int nMinCodeSize, BYTE* pOut, size_t nCapacity, size_t& nProduced,
                                bool& bEnded) {
    const BYTE* in = data.data();
    const size_t inSize = data.size();
    size_t inPos = 0;
    uint32_t bitBuffer = 0;
    int bitCount = 0;

    const int clearCode = 1 << nMinCodeSize;
    const int endCode = clearCode + 1;
    const int firstFree = clearCode + 2;
    int codeSize = nMinCodeSize + 1;
    int codeLimit = 1 << codeSize;
    int nextFree = firstFree;
    int previous = -1; // none: after a clear code and at the start
    for (int i = 0; i < clearCode; ++i) {
        suffix[i] = static_cast<BYTE>(i);
        length[i] = 1;
    }

    size_t pos = 0;
    bEnded = false;
    for (;;) {
        while (bitCount < codeSize) {
            if (inPos == inSize) {
                nProduced = pos;
                return true; // the data ran out; the caller judges what arrived
            }
            bitBuffer |= static_cast<uint32_t>(in[inPos++]) << bitCount;
            bitCount += 8;
        }
        const int code = static_cast<int>(bitBuffer & ((1u << codeSize) - 1));
        bitBuffer >>= codeSize;
        bitCount -= codeSize;

        if (code == clearCode) {
            codeSize = nMinCodeSize + 1;
            codeLimit = 1 << codeSize;
            nextFree = firstFree;
            previous = -1;
            continue;
        }
        if (code == endCode) {
            bEnded = true;
            break;
        }
        if (previous < 0) {
            // The first code of a table is a pixel value.
            if (code >= clearCode || pos >= nCapacity)
                return false;
            pOut[pos++] = static_cast<BYTE>(code);
            previous = code;
            if (nextFree >= codeLimit && codeSize < kMaxCodeSize) {
                ++codeSize;
                codeLimit <<= 1;
            }
            continue;
        }

        // The string is written from its last byte back, following the prefixes.
        size_t n;
        int c;
        if (code < nextFree) {
            n = length[code];
            if (n > nCapacity - pos)
                return false;
            c = code;
        } else if (code == nextFree) {
            // The code being defined: the previous string and its own first byte.
            n = static_cast<size_t>(length[previous]) + 1;
            if (n > nCapacity - pos)
                return false;
            c = previous;
        } else {
            return false;
        }
        BYTE* q = pOut + pos + (code == nextFree ? n - 2 : n - 1);
        while (c >= firstFree) {
            *q-- = suffix[c];
            c = prefix[c];
        }
        *q = static_cast<BYTE>(c);
        const BYTE first = static_cast<BYTE>(c);
        if (code == nextFree)
            pOut[pos + n - 1] = first;

        // A full table takes no more entries until a clear code.
        if (nextFree < codeLimit) {
            prefix[nextFree] = static_cast<uint16_t>(previous);
            suffix[nextFree] = first;
            length[nextFree] = static_cast<uint16_t>(length[previous] + 1);
            ++nextFree;
        }
        if (nextFree >= codeLimit && codeSize < kMaxCodeSize) {
            ++codeSize;
            codeLimit <<= 1;
        }
        previous = code;
        pos += n;
    }
    nProduced = pos;
    return true;
}

CGifDecoder::CGifDecoder() : m_state(std::make_unique<State>()) {}
CGifDecoder::~CGifDecoder() = default;

namespace {

// What comes before an image's data: the screen, the colour tables, the
// image descriptor and the minimum code size, each checked.
struct ImageHeader {
    BYTE global[768];
    BYTE local[768];
    const BYTE* table = nullptr;
    unsigned tableCount = 0;
    int width = 0;
    int height = 0;
    bool interlaced = false;
    BYTE minCodeSize = 0;
};

// Decoded when the header reads and the image's data come next.
GifResult ReadImageHeader(CWindowReader& r, ImageHeader& h) {
    // Signature and version, screen size, flags, background, aspect.
    BYTE head[13];
    const size_t got = r.Bytes(head, sizeof head);
    if (got < 3 || std::memcmp(head, "GIF", 3) != 0)
        return GifResult::NoSignature;
    if (got < sizeof head)
        return GifResult::Corrupt;
    unsigned globalCount = 0;
    if (head[10] & 0x80) {
        globalCount = 2u << (head[10] & 7);
        if (r.Bytes(h.global, 3 * globalCount) != 3 * globalCount)
            return GifResult::Corrupt;
    }

    for (;;) {
        BYTE introducer;
        if (!r.Byte(introducer) || introducer == 0x3B)
            return globalCount ? GifResult::NoImage : GifResult::NoColorMap;
        if (introducer == 0x21) {
            // Extensions are not interpreted: label, then data sub-blocks.
            BYTE label;
            if (!r.Byte(label) || !SkipSubBlocks(r))
                return GifResult::Corrupt;
            continue;
        }
        if (introducer == 0x2C)
            break;
        // Any other byte is passed over.
    }

    // Image descriptor: left, top, width, height, flags.
    BYTE desc[9];
    if (r.Bytes(desc, sizeof desc) != sizeof desc)
        return GifResult::Corrupt;
    h.width = desc[4] | desc[5] << 8;
    h.height = desc[6] | desc[7] << 8;
    const BYTE flags = desc[8];
    h.interlaced = (flags & 0x40) != 0;
    h.table = h.global;
    h.tableCount = globalCount;
    if (flags & 0x80) {
        h.tableCount = 2u << (flags & 7);
        if (r.Bytes(h.local, 3 * h.tableCount) != 3 * h.tableCount)
            return GifResult::Corrupt;
        h.table = h.local;
    } else if (!globalCount) {
        return GifResult::NoColorMap;
    }
    if (h.width == 0 || h.height == 0)
        return GifResult::Corrupt;
    const size_t pixels = static_cast<size_t>(h.width) * static_cast<size_t>(h.height);
    if (pixels > CGifDecoder::kMaxPixels)
        return GifResult::TooLarge;

    if (!r.Byte(h.minCodeSize))
        return GifResult::Corrupt;
    if (h.minCodeSize < 1 || h.minCodeSize > 8)
        return GifResult::Corrupt;
    return GifResult::Decoded;
}

} // namespace

GifResult CGifDecoder::ReadSize(IGifSource& source, SIZE* pSize) {
    // The header is read through a small window: no state, no pixels.
    BYTE window[1024];
    CWindowReader r(source, window, sizeof window);
    ImageHeader h;
    const GifResult result = ReadImageHeader(r, h);
    if (result == GifResult::Decoded && pSize)
        *pSize = SIZE{h.width, h.height};
    return result;
}

GifResult CGifDecoder::Decode(IGifSource& source, GifPicture* pOut) {
    State& s = *m_state;
    CWindowReader r(source, s.window, kWindowSize);
    ImageHeader h;
    if (const GifResult result = ReadImageHeader(r, h); result != GifResult::Decoded)
        return result;
    const int width = h.width;
    const int height = h.height;
    const bool interlaced = h.interlaced;
    const BYTE minCodeSize = h.minCodeSize;
    const BYTE* table = h.table;
    const unsigned tableCount = h.tableCount;
    const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);

    s.data.clear();
    for (;;) {
        BYTE n;
        if (!r.Byte(n) || n == 0)
            break;
        const size_t at = s.data.size();
        s.data.resize(at + n);
        const size_t k = r.Bytes(s.data.data() + at, n);
        if (k < n) {
            s.data.resize(at + k);
            break;
        }
    }

    // No more pixels than a full extra line less one, and no more than the
    // codes there are can make: the n-th code after a clear code stands for
    // at most n pixels.
    const uint64_t codes = s.data.size() * 8 / (minCodeSize + 1u);
    const uint64_t byCodes = std::min<uint64_t>(codes * (codes + 1) / 2, codes * kMaxCodes);
    const size_t capacity =
        static_cast<size_t>(std::min<uint64_t>(pixels + static_cast<size_t>(width) - 1, byCodes));

    try {
        std::unique_ptr<BYTE[]> decoded(new BYTE[capacity ? capacity : 1]);
        size_t produced = 0;
        bool ended = false;
        if (!s.Expand(minCodeSize, decoded.get(), capacity, produced, ended))
            return GifResult::Corrupt;
        // Data that stop short of the picture without an end code were cut off.
        if (!ended && produced < pixels)
            return GifResult::Corrupt;

        const size_t stride = (static_cast<size_t>(width) + 3) & ~size_t{3};
        const size_t size = kInfoSize + stride * static_cast<size_t>(height);
        std::unique_ptr<BYTE[]> block(new BYTE[size]());
        BITMAPINFOHEADER header{};
        header.biSize = sizeof(BITMAPINFOHEADER);
        header.biWidth = width;
        header.biHeight = height;
        header.biPlanes = 1;
        header.biBitCount = 8;
        header.biCompression = BI_RGB;
        header.biSizeImage = static_cast<DWORD>(stride * static_cast<size_t>(height));
        header.biClrUsed = 256;
        header.biClrImportant = tableCount;
        std::memcpy(block.get(), &header, sizeof header);
        BYTE* colours = block.get() + sizeof header;
        for (unsigned i = 0; i < tableCount; ++i) {
            colours[4 * i] = table[3 * i + 2];
            colours[4 * i + 1] = table[3 * i + 1];
            colours[4 * i + 2] = table[3 * i];
        }

        // Line k of the data goes to its row, counted from the bottom.
        BYTE* bits = block.get() + kInfoSize;
        int row = 0;
        int pass = interlaced ? 1 : 0;
        for (int k = 0; k < height; ++k) {
            const size_t at = static_cast<size_t>(k) * static_cast<size_t>(width);
            if (at >= produced)
                break;
            std::memcpy(bits + static_cast<size_t>(height - 1 - row) * stride, decoded.get() + at,
                        std::min<size_t>(static_cast<size_t>(width), produced - at));
            row = NextRow(row, pass, height);
        }
        pOut->block = std::move(block);
        pOut->size = size;
    } catch (const std::bad_alloc&) {
        return GifResult::TooLarge;
    }
    return GifResult::Decoded;
}
