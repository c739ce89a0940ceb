/*
 * Holds one bitmap as a packed block, with header, colour table and pixels in a row, and draws it.
 * Resources, bitmap files and GIF data all end in AttachPackedDib, which checks the block against
 * its size and points the members into it. m_hResource decides who owns the block: when set, the
 * memory belongs to a resource; when null, it is an array that Free deletes. Code that changes
 * colours or pixels calls MakeWritable first, which swaps resource memory for a copy. Drawing goes
 * through Stretch, also for the transparent case, which composes off screen.
 */
#include "ui/dib/Dib.h"

#include "core/mainwin/FeatureHost.h"
#include "core/mainwin/PaletteSelector.h"
#include "platform/res/packed_dib.h"
#include "platform/res/resource.h"
#include "ui/dib/GifDecoder.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

IMPLEMENT_DYNAMIC(CDib, CObject)

namespace {

constexpr UINT kLibraryBitmaps = 7000;
// The size of the BITMAPFILEHEADER in front of the packed block. Offsets in a file count from its
// start, so 14 is taken off to get an offset in the block.
constexpr size_t kFileHeaderSize = 14;

// The GIF source over a CFile; a read that fails ends the data.
class CFileGifSource : public IGifSource {
public:
    explicit CFileGifSource(CFile& file) : m_file(file) {}
    UINT Read(void* pBuf, UINT nCount) override {
        try {
            return m_file.Read(pBuf, nCount);
        } catch (CException* e) {
            e->Delete();
            return 0;
        }
    }

private:
    CFile& m_file;
};

// Put together byte by byte, low byte first, because the field sits at offset 10 of the file
// header, which is not aligned for a DWORD.
DWORD ReadDword(const BYTE* p) {
    return static_cast<DWORD>(p[0]) | static_cast<DWORD>(p[1]) << 8 |
           static_cast<DWORD>(p[2]) << 16 | static_cast<DWORD>(p[3]) << 24;
}

} // namespace

// Closes a gap between the colour table and the pixels, since a packed block has none, and returns
// the new size. With a 40-byte header and 256 colours the pixels belong at 1064; a file offset of
// 1100 puts them at 1086, so they move down by 22 bytes and the size shrinks by 22. A block that
// fails the check, an offset that leaves no gap, or one past the end changes nothing.
size_t PackBitmapFileBits(BYTE* pBlock, size_t nSize, DWORD dwOffBits) {
    const auto dib = pl::res::CheckPackedDib({pBlock, nSize});
    if (!dib)
        return nSize;
    const size_t bitsAt = static_cast<size_t>(dib->bits - dib->header);
    if (dwOffBits <= kFileHeaderSize + bitsAt || dwOffBits - kFileHeaderSize >= nSize)
        return nSize;
    const size_t from = dwOffBits - kFileHeaderSize;
    std::memmove(pBlock + bitsAt, pBlock + from, nSize - from);
    return bitsAt + (nSize - from);
}

CDib::CDib() = default;

CDib::CDib(LPCTSTR lpszFileName, long lOffset) {
    ReadGifFile(lpszFileName, lOffset);
}

CDib::CDib(UINT nResourceId) {
    LoadResource(nResourceId);
}

CDib::CDib(HINSTANCE hModule, HRSRC hResource) {
    AttachResource(hModule, hResource);
}

CDib::CDib(const void* pBuffer, UINT nSize) {
    ReadGifMemory(pBuffer, nSize);
}

CDib::~CDib() {
    Free();
    DeleteSources();
}

// Forgets the block without releasing it; the caller has done that already or uses Free.
void CDib::Clear() {
    m_pPacked = nullptr;
    m_pHeader = nullptr;
    m_pColorTable = nullptr;
    m_pBits = nullptr;
    m_hResource = nullptr;
    m_nSize = 0;
}

void CDib::Free() {
    if (m_hResource)
        ::FreeResource(m_hResource);
    else
        delete[] m_pPacked;
    Clear();
}

// Works with either source missing, so it serves before a read, after it and on the way out of an
// error.
void CDib::DeleteSources() {
    if (m_pMemFile) {
        m_pMemFile->Detach(); // the buffer is the caller's
        delete m_pMemFile;
        m_pMemFile = nullptr;
    }
    delete m_pFile;
    m_pFile = nullptr;
}

// Numbers from 7000 on come from the resolution library, lower ones from the program. A number
// that is not found throws before AttachResource runs, so the present picture is kept.
void CDib::LoadResource(UINT nResourceId) {
    HINSTANCE hModule =
        nResourceId >= kLibraryBitmaps ? OVGetResolutionLibrary() : AfxGetResourceHandle();
    // Without a library a null module would mean the program's own resources.
    HRSRC hResource = nResourceId < kLibraryBitmaps || hModule
                          ? ::FindResource(hModule, MAKEINTRESOURCE(nResourceId), RT_BITMAP)
                          : nullptr;
    if (!hResource)
        AfxThrowResourceException();
    AttachResource(hModule, hResource);
}

// The result is TRUE whenever it returns; a failure arrives as an exception.
BOOL CDib::LoadResourceBitmap(UINT nResourceId) {
    LoadResource(nResourceId);
    return TRUE;
}

void CDib::AttachResource(HINSTANCE hModule, HRSRC hResource) {
    Free();
    HGLOBAL hData = ::LoadResource(hModule, hResource);
    if (!hData)
        AfxThrowResourceException();
    void* pData = ::LockResource(hData);
    if (!pData) {
        ::FreeResource(hData);
        AfxThrowResourceException();
    }
    // Set before AttachPackedDib, because MakeWritable, which that may call, goes by this handle
    // to tell resource memory from its own. A refused block changes none of the other members, so
    // the handle is all there is to undo.
    m_hResource = hData;
    // A resource whose picture does not fit its bytes is no picture.
    if (!AttachPackedDib(pData, ::SizeofResource(hModule, hResource))) {
        ::FreeResource(hData);
        // Clear and not Free: the handle has just been released and must not be released twice.
        Clear();
        AfxThrowResourceException();
    }
}

// On TRUE the object has taken over the block; on FALSE nothing has changed and the caller still
// owns it. A block held before is not released here, so callers run Free first.
BOOL CDib::AttachPackedDib(void* pPackedDib, size_t nSize) {
    if (!pPackedDib)
        return FALSE;
    BYTE* pBlock = static_cast<BYTE*>(pPackedDib);
    const auto dib = pl::res::CheckPackedDib({pBlock, nSize});
    if (!dib)
        return FALSE;
    m_pPacked = pBlock;
    m_pHeader = reinterpret_cast<BITMAPINFOHEADER*>(pBlock);
    m_pColorTable = reinterpret_cast<RGBQUAD*>(pBlock + m_pHeader->biSize);
    // Bit-field pictures keep their three masks between header and pixels.
    m_pBits = const_cast<BYTE*>(dib->bits);
    // The size ends with the last pixel byte, so anything after that in the block is left out when
    // MakeWritable copies it.
    m_nSize = static_cast<size_t>(dib->bits - dib->header) + dib->bitsSize;
    const DWORD compression = m_pHeader->biCompression;
    if ((compression == BI_RLE8 || compression == BI_RLE4) &&
        m_pHeader->biSizeImage != dib->bitsSize) {
        // Drawing decodes run-length data up to biSizeImage: never past the block.
        MakeWritable();
        // This has to follow MakeWritable, which moves m_pHeader to the copy; resource memory is
        // not for writing.
        m_pHeader->biSizeImage = static_cast<DWORD>(dib->bitsSize);
    }
    return TRUE;
}

// Trouble in opening or reading, an empty file included, is thrown and leaves the present picture
// alone. A file that is no bitmap brings a message box and leaves the object empty, without an
// exception.
void CDib::LoadBitmapFile(LPCTSTR lpszPath) {
    CFile file;
    CFileException error;
    if (!file.Open(lpszPath, CFile::modeRead | CFile::shareDenyWrite | CFile::typeBinary, &error))
        AfxThrowFileException(error.m_cause, error.m_lOsError, lpszPath);
    BYTE head[kFileHeaderSize];
    const UINT got = file.Read(head, sizeof head);
    if (got == 0)
        AfxThrowFileException(CFileException::endOfFile, -1, lpszPath);
    auto refuse = [this] {
        AfxMessageBox("Not a bitmap file", MB_OK);
        Free();
    };
    if (got < sizeof head || head[0] != 'B' || head[1] != 'M') {
        refuse();
        return;
    }
    const size_t length = file.GetLength();
    if (length <= kFileHeaderSize)
        AfxThrowFileException(CFileException::endOfFile, -1, lpszPath);
    std::unique_ptr<BYTE[]> block(new BYTE[length - kFileHeaderSize]);
    size_t size = file.Read(block.get(), static_cast<UINT>(length - kFileHeaderSize));
    if (size == 0)
        AfxThrowFileException(CFileException::endOfFile, -1, lpszPath);
    file.Close();

    size = PackBitmapFileBits(block.get(), size, ReadDword(head + 10));
    Free();
    if (!AttachPackedDib(block.get(), size)) {
        refuse();
        return;
    }
    // Until here the unique_ptr frees the block on each way out; from now on Free does, with the
    // matching delete[].
    block.release();
}

void CDib::ReadGifFile(LPCTSTR lpszFileName, long lOffset) {
    DeleteSources();
    m_pFile = new CFile;
    CFileException error;
    if (!m_pFile->Open(lpszFileName, CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary,
                       &error)) {
        DeleteSources();
        AfxThrowFileException(error.m_cause, error.m_lOsError, lpszFileName);
    }
    // The constructor calls this too, and a constructor that throws gets no destructor call, so
    // the file has to be closed here before the exception goes on.
    try {
        ReadGif(lOffset);
    } catch (...) {
        DeleteSources();
        throw;
    }
    DeleteSources();
}

void CDib::ReadGifMemory(const void* pBuffer, UINT nSize) {
    DeleteSources();
    // The cast is there because CMemFile wants a pointer it may write through; the buffer is just
    // read. A null buffer becomes an empty file.
    m_pMemFile = new CMemFile(static_cast<BYTE*>(const_cast<void*>(pBuffer)), pBuffer ? nSize : 0);
    BOOL bRead;
    try {
        bRead = ReadGif(-1);
    } catch (...) {
        DeleteSources();
        throw;
    }
    DeleteSources();
    if (!bRead)
        Free();
}

// An offset of -1 chooses the memory file, others the disk file. A missing signature or colour map
// shows a message and throws a user exception; a corrupt picture shows a message and returns
// FALSE; no image or one too large returns FALSE in silence. Each of these results empties the
// object, while a bad offset is turned down before the old picture is touched.
BOOL CDib::ReadGif(long lOffset) {
    CFile* pSource = lOffset == -1 ? m_pMemFile : m_pFile;
    if (!pSource)
        return FALSE;
    try {
        if (lOffset == -1) {
            pSource->SeekToBegin();
        } else {
            if (lOffset < 0 || static_cast<DWORD>(lOffset) > pSource->GetLength())
                return FALSE;
            pSource->Seek(lOffset, CFile::begin);
        }
    } catch (CException* e) {
        e->Delete();
        return FALSE;
    }

    CFileGifSource source(*pSource);
    CGifDecoder decoder;
    GifPicture picture;
    switch (decoder.Decode(source, &picture)) {
    case GifResult::Decoded:
        Free();
        if (!AttachPackedDib(picture.block.get(), picture.size))
            return FALSE;
        // Released after the attach has succeeded: on a refusal the picture still owns the block
        // and frees it.
        picture.block.release();
        return TRUE;
    case GifResult::NoSignature:
        AfxMessageBox("GIF Signature not found", MB_OK);
        Free();
        // The sources go before the throw and their pointers become null, so the callers' own
        // clean-up finds nothing left to do. AfxThrowUserException does not return, so control
        // cannot run into the next case.
        DeleteSources();
        AfxThrowUserException();
    case GifResult::NoColorMap:
        AfxMessageBox("I could not find a color map.", MB_OK);
        Free();
        DeleteSources();
        AfxThrowUserException();
    case GifResult::Corrupt:
        AfxMessageBox(
            "A corrupt image was found.\nThis may affect the display in some sections of the "
            "program.",
            MB_OK);
        Free();
        return FALSE;
    case GifResult::NoImage:
    case GifResult::TooLarge:
        break;
    }
    Free();
    return FALSE;
}

// Loads the whole picture to read its size. A missing or refused resource gives (0, 0).
CSize CDib::GetResourceSize(UINT nResourceId) {
    try {
        CDib dib(nResourceId);
        return CSize(dib.GetWidth(), dib.GetHeight());
    } catch (CException* e) {
        e->Delete();
        return CSize(0, 0);
    }
}

LONG CDib::GetWidth() const {
    return m_pHeader ? m_pHeader->biWidth : 0;
}

// Negative for a picture stored top row first; the drawing methods take the absolute value.
LONG CDib::GetHeight() const {
    return m_pHeader ? m_pHeader->biHeight : 0;
}

// A biClrUsed of 0 stands for a full table: 16 entries at 4 bits, 256 at 8. Above 8 bits it means
// no table.
UINT CDib::GetNumColors() const {
    if (!m_pHeader)
        return 0;
    if (m_pHeader->biClrUsed)
        return m_pHeader->biClrUsed;
    return m_pHeader->biBitCount <= 8 ? 1u << m_pHeader->biBitCount : 0;
}

DWORD CDib::GetImageSize() const {
    if (!m_pHeader)
        return 0;
    if (m_pHeader->biSizeImage)
        return m_pHeader->biSizeImage;
    // Rows are padded to 4 bytes: 5 pixels of 8 bits are 40 bits, rounded up to 64, which is 8
    // bytes.
    const DWORD stride =
        ((static_cast<DWORD>(m_pHeader->biWidth) * m_pHeader->biBitCount + 31) & ~31u) / 8;
    const LONG h = m_pHeader->biHeight;
    return stride * static_cast<DWORD>(h < 0 ? -h : h);
}

// The palette has 256 entries, with black after the picture's own colours. The caller owns the
// handle and deletes it.
HPALETTE CDib::CreatePalette() const {
    // LOGPALETTE already contains one entry, so 255 more make 256.
    std::vector<BYTE> storage(sizeof(LOGPALETTE) + 255 * sizeof(PALETTEENTRY), 0);
    auto* lp = reinterpret_cast<LOGPALETTE*>(storage.data());
    lp->palVersion = 0x300;
    lp->palNumEntries = 256;
    const UINT n = std::min<UINT>(GetNumColors(), 256);
    for (UINT i = 0; i < n; ++i)
        lp->palPalEntry[i] = PALETTEENTRY{m_pColorTable[i].rgbRed, m_pColorTable[i].rgbGreen,
                                          m_pColorTable[i].rgbBlue, 0};
    return ::CreatePalette(lp);
}

void CDib::MakeWritable() {
    if (!m_hResource)
        return;
    // The checked size: a header's own figures may claim more than the resource holds.
    BYTE* pCopy = new BYTE[m_nSize];
    std::memcpy(pCopy, m_pPacked, m_nSize);
    // The positions are kept as offsets, since the addresses change with the copy. Pointers into
    // the old block that a caller has kept are no longer valid after this.
    const size_t tableAt = reinterpret_cast<BYTE*>(m_pColorTable) - m_pPacked;
    const size_t bitsAt = m_pBits - m_pPacked;
    ::FreeResource(m_hResource);
    m_hResource = nullptr;
    m_pPacked = pCopy;
    m_pHeader = reinterpret_cast<BITMAPINFOHEADER*>(pCopy);
    m_pColorTable = reinterpret_cast<RGBQUAD*>(pCopy + tableAt);
    m_pBits = pCopy + bitsAt;
}

// Changes each table entry that equals crOld; the pixels stay as they are. A picture without a
// colour table is left unchanged. The result is crOld, whether or not an entry matched.
COLORREF CDib::ReplaceColor(COLORREF crOld, COLORREF crNew) {
    MakeWritable();
    const UINT n = GetNumColors();
    // A high byte of 1 marks a PALETTEINDEX value: 0x01000005 means entry 5, which is looked up in
    // this picture's own table.
    if ((crNew >> 24) == 0x01) {
        const UINT index = crNew & 0xFFFF;
        if (index >= n)
            return crOld;
        crNew = RGB(m_pColorTable[index].rgbRed, m_pColorTable[index].rgbGreen,
                    m_pColorTable[index].rgbBlue);
    }
    for (UINT i = 0; i < n; ++i) {
        RGBQUAD& q = m_pColorTable[i];
        if (q.rgbRed == GetRValue(crOld) && q.rgbGreen == GetGValue(crOld) &&
            q.rgbBlue == GetBValue(crOld)) {
            q.rgbRed = GetRValue(crNew);
            q.rgbGreen = GetGValue(crNew);
            q.rgbBlue = GetBValue(crNew);
        }
    }
    return crOld;
}

BOOL CDib::Stretch(CDC* pDC, int x, int y, int cx, int cy, int sx, int sy, int sw, int sh,
                   UINT nUsage) const {
    if (!m_pHeader || !pDC || !pDC->GetSafeHdc())
        return FALSE;
    return ::StretchDIBits(pDC->GetSafeHdc(), x, y, cx, cy, sx, sy, sw, sh, m_pBits,
                           GetBitmapInfo(), nUsage, SRCCOPY) != 0;
}

// With nUsage 1 the colour table is read as indexes into the palette selected in the device
// context, otherwise as RGB values.
BOOL CDib::Draw(CDC* pDC, int x, int y, int nUsage) const {
    const int w = GetWidth(), h = std::abs(GetHeight());
    return Stretch(pDC, x, y, w, h, 0, 0, w, h, nUsage == 1 ? DIB_PAL_COLORS : DIB_RGB_COLORS);
}

BOOL CDib::StretchDraw(CDC* pDC, int x, int y, int cx, int cy) const {
    const int w = GetWidth(), h = std::abs(GetHeight());
    return Stretch(pDC, x, y, cx, cy, 0, 0, w, h, DIB_RGB_COLORS);
}

BOOL CDib::DrawPart(CDC* pDC, const RECT* pDest, const RECT* pSource) const {
    if (!pDest || !pSource)
        return FALSE;
    return Stretch(pDC, pDest->left, pDest->top, pDest->right - pDest->left,
                   pDest->bottom - pDest->top, pSource->left, pSource->top,
                   pSource->right - pSource->left, pSource->bottom - pSource->top, DIB_RGB_COLORS);
}

// Takes right and bottom as a width and a height: (10, 20, 110, 70) draws 110 by 70 pixels at (10,
// 20). DrawInRect takes the same numbers as edges and draws 100 by 50.
BOOL CDib::DrawSized(CDC* pDC, const RECT* pRect) const {
    if (!pRect)
        return FALSE;
    return StretchDraw(pDC, pRect->left, pRect->top, pRect->right, pRect->bottom);
}

BOOL CDib::DrawInRect(CDC* pDC, const RECT* pRect) const {
    if (!pRect)
        return FALSE;
    return StretchDraw(pDC, pRect->left, pRect->top, pRect->right - pRect->left,
                       pRect->bottom - pRect->top);
}

BOOL CDib::DrawTransparent(CDC* pDC, int x, int y, COLORREF crTransparent) const {
    if (!m_pHeader || !pDC || !pDC->GetSafeHdc())
        return FALSE;
    const int w = GetWidth(), h = std::abs(GetHeight());
    CBitmap mask, image, composition;
    CDC imageDC, maskDC, compositionDC;
    if (!mask.CreateBitmap(w, h, 1, 1, nullptr) || !imageDC.CreateCompatibleDC(pDC) ||
        !image.CreateCompatibleBitmap(pDC, w, h) || !maskDC.CreateCompatibleDC(pDC) ||
        !compositionDC.CreateCompatibleDC(pDC) || !composition.CreateCompatibleBitmap(pDC, w, h))
        return FALSE;

    CBitmap* pOldImage = imageDC.SelectObject(&image);
    BOOL bDrawn;
    {
        CFullPaletteSelector palette(&imageDC, FALSE);
        Draw(&imageDC, 0, 0, 0);

        // Transparent pixels become white in the mask, all others black.
        CBitmap* pOldMask = maskDC.SelectObject(&mask);
        // A copy from a colour to a monochrome bitmap turns pixels of the source's background
        // colour white, so this must be set before the copy.
        imageDC.SetBkColor(crTransparent);
        maskDC.BitBlt(0, 0, w, h, &imageDC, 0, 0, SRCCOPY);

        // The screen once: background, XOR picture, AND mask, XOR picture again.
        CBitmap* pOldComposition = compositionDC.SelectObject(&composition);
        compositionDC.BitBlt(0, 0, w, h, pDC, x, y, SRCCOPY);
        compositionDC.BitBlt(0, 0, w, h, &imageDC, 0, 0, SRCINVERT);
        // For a background of 0x5A and a picture of 0x0F the first XOR gives 0x55. Where the mask
        // is white this stays, and the second XOR brings back 0x5A. Where it is black the value
        // becomes 0, and the second XOR gives 0x0F.
        compositionDC.BitBlt(0, 0, w, h, &maskDC, 0, 0, SRCAND);
        compositionDC.BitBlt(0, 0, w, h, &imageDC, 0, 0, SRCINVERT);
        bDrawn = pDC->BitBlt(x, y, w, h, &compositionDC, 0, 0, SRCCOPY);

        compositionDC.SelectObject(pOldComposition);
        maskDC.SelectObject(pOldMask);
    }
    imageDC.SelectObject(pOldImage);
    return bDrawn;
}

// Copies colour indexes, not colours, so the block looks right when both pictures share a colour
// table. Unless both are uncompressed 8-bit pictures stored bottom row first, nothing happens.
void CDib::CopyBlock(int x, int y, const CDib* pSource, int sx, int sy, int cx, int cy) {
    auto plain8 = [](const CDib* p) {
        return p && p->m_pHeader && p->m_pHeader->biBitCount == 8 &&
               p->m_pHeader->biCompression == BI_RGB && p->m_pHeader->biHeight > 0;
    };
    if (!plain8(this) || !plain8(pSource))
        return;
    const int dw = GetWidth(), dh = GetHeight();
    const int sw = pSource->GetWidth(), sh = pSource->GetHeight();
    // The block is cut to both pictures.
    auto clip = [](int& d, int& s, int& n, int dLimit, int sLimit) {
        // A start before the edge moves the other start along and shortens the block: a target of
        // -5 with source 0 and length 20 becomes target 0, source 5, length 15.
        if (d < 0) {
            s -= d;
            n += d;
            d = 0;
        }
        if (s < 0) {
            d -= s;
            n += s;
            s = 0;
        }
        n = std::min({n, dLimit - d, sLimit - s});
    };
    clip(x, sx, cx, dw, sw);
    clip(y, sy, cy, dh, sh);
    if (cx <= 0 || cy <= 0)
        return;
    // This comes before the loop reads m_pBits, which it may replace, and after the clipping, so
    // an empty block costs no copy.
    MakeWritable();
    const size_t dStride = (static_cast<size_t>(dw) + 3) & ~size_t{3};
    const size_t sStride = (static_cast<size_t>(sw) + 3) & ~size_t{3};
    for (int i = 0; i < cy; ++i) {
        const size_t sRow = static_cast<size_t>(sh - cy - sy + i);
        const size_t dRow = static_cast<size_t>(dh - cy - y + i);
        std::memmove(m_pBits + dRow * dStride + x, pSource->m_pBits + sRow * sStride + sx,
                     static_cast<size_t>(cx));
    }
}
