#pragma once
// The program's own GIF decoder: the first image of a GIF stream becomes an
// 8-bit bottom-up packed DIB with a 256-entry colour table. Pictures come from
// discs and downloads, so every count, length and code is checked against the
// bytes the source really delivers; a decode keeps all its state to itself.
#include "platform/base/windef.h"

#include <cstddef>
#include <memory>

// Where the GIF bytes come from.
class IGifSource {
public:
    virtual ~IGifSource() = default;
    // Up to nCount bytes into pBuf; fewer, and at the end 0, when there are no more.
    virtual UINT Read(void* pBuf, UINT nCount) = 0;
};

// A GIF image held in a buffer that stays the caller's.
class CGifBufferSource : public IGifSource {
public:
    CGifBufferSource(const void* pData, size_t nSize)
        : m_pData(static_cast<const BYTE*>(pData)), m_nSize(nSize) {}
    UINT Read(void* pBuf, UINT nCount) override;

private:
    const BYTE* m_pData;
    size_t m_nSize;
    size_t m_nPos = 0;
};

enum class GifResult {
    Decoded,     // the picture is in the result
    NoImage,     // the stream ends without an image descriptor
    NoSignature, // the stream does not start with "GIF"
    NoColorMap,  // neither a global nor the image's own colour table
    Corrupt,     // cut short, a bad code, more lines than the height
    TooLarge,    // the picture cannot be held
};

// The decoded picture: BITMAPINFOHEADER, 256 RGBQUADs and rows padded to 4 bytes.
struct GifPicture {
    std::unique_ptr<BYTE[]> block;
    size_t size = 0;
};

class CGifDecoder {
public:
    // Larger pictures are refused as TooLarge.
    static constexpr size_t kMaxPixels = 64u * 1024 * 1024;
    // Bytes read from the source at a time.
    static constexpr UINT kWindowSize = 30000;

    CGifDecoder();
    ~CGifDecoder();
    CGifDecoder(const CGifDecoder&) = delete;
    CGifDecoder& operator=(const CGifDecoder&) = delete;

    GifResult Decode(IGifSource& source, GifPicture* pOut);
    // The image's size from its header alone, so a layout need not decode:
    // Decoded when the header reads (the data may yet be corrupt), otherwise
    // the result a decode would give.
    static GifResult ReadSize(IGifSource& source, SIZE* pSize);

private:
    struct State;
    std::unique_ptr<State> m_state;
};
