#pragma once
// One picture as a packed device-independent bitmap (header, colour table and
// pixel rows in one block), made from a bitmap resource, a BMP file or a GIF
// image in a file or in memory, and drawn into device contexts. Bitmap numbers
// from 7000 up come from the screen-size resource library, lower ones from the
// program's own resources. A picture that cannot be read is empty: its header
// is null and every getter answers 0.
#include "platform/afx/win/afxwin.h"

// The packed DIB of a BMP file (the file less its 14-byte header) with the
// pixels moved up to the colour table when the file header's offset places
// them after a gap, as the packed layout has them; answers its new size.
size_t PackBitmapFileBits(BYTE* pBlock, size_t nSize, DWORD dwOffBits);

class CDib : public CObject {
    DECLARE_DYNAMIC(CDib)
public:
    CDib();
    // The GIF image that starts at lOffset of the file.
    CDib(LPCTSTR lpszFileName, long lOffset);
    // A bitmap resource by number.
    explicit CDib(UINT nResourceId);
    CDib(HINSTANCE hModule, HRSRC hResource);
    // The GIF image held in the buffer, which stays the caller's.
    CDib(const void* pBuffer, UINT nSize);
    ~CDib() override;
    CDib(const CDib&) = delete;
    CDib& operator=(const CDib&) = delete;

    // Loading. A missing resource raises a resource exception.
    void LoadResource(UINT nResourceId);
    BOOL LoadResourceBitmap(UINT nResourceId);
    void AttachResource(HINSTANCE hModule, HRSRC hResource);
    // Takes the packed DIB of nSize bytes when its layout fits them; the
    // picture owns the block (from new BYTE[]) unless it is resource-backed.
    BOOL AttachPackedDib(void* pPackedDib, size_t nSize);
    void LoadBitmapFile(LPCTSTR lpszPath);
    void ReadGifFile(LPCTSTR lpszFileName, long lOffset);
    void ReadGifMemory(const void* pBuffer, UINT nSize);
    // The GIF decoder over the current source: offset -1 is the start of the
    // memory file, any other value a byte offset into the source file.
    BOOL ReadGif(long lOffset);

    // Queries.
    // The size of a bitmap resource, 0 by 0 when it cannot be loaded.
    static CSize GetResourceSize(UINT nResourceId);
    LONG GetWidth() const;
    LONG GetHeight() const;
    UINT GetNumColors() const;
    // The header's count of important colours (0 without a picture).
    DWORD GetImportantColors() const { return m_pHeader ? m_pHeader->biClrImportant : 0; }
    DWORD GetImageSize() const;
    BITMAPINFOHEADER* GetHeader() const { return m_pHeader; }
    BITMAPINFO* GetBitmapInfo() const { return reinterpret_cast<BITMAPINFO*>(m_pPacked); }
    RGBQUAD* GetColorTable() const { return m_pColorTable; }
    BYTE* GetBits() const { return m_pBits; }

    // Palette and colours.
    HPALETTE CreatePalette() const;
    void MakeWritable();
    COLORREF ReplaceColor(COLORREF crOld, COLORREF crNew);

    // Drawing, all SRCCOPY; usage 1 of Draw takes the colour table as indices
    // into the context's palette.
    BOOL Draw(CDC* pDC, int x, int y, int nUsage = 0) const;
    BOOL StretchDraw(CDC* pDC, int x, int y, int cx, int cy) const;
    // The source rectangle is in the picture's own coordinates: for a
    // bottom-up picture its y counts up from the bottom row.
    BOOL DrawPart(CDC* pDC, const RECT* pDest, const RECT* pSource) const;
    // The rectangle's four values as x, y, cx, cy.
    BOOL DrawSized(CDC* pDC, const RECT* pRect) const;
    BOOL DrawInRect(CDC* pDC, const RECT* pRect) const;
    BOOL DrawTransparent(CDC* pDC, int x, int y, COLORREF crTransparent) const;
    // A block of 8-bit pixels from another picture, its top line at sy landing on y.
    void CopyBlock(int x, int y, const CDib* pSource, int sx, int sy, int cx, int cy);

private:
    void Clear();
    void Free();
    void DeleteSources();
    BOOL Stretch(CDC* pDC, int x, int y, int cx, int cy, int sx, int sy, int sw, int sh,
                 UINT nUsage) const;

    BYTE* m_pPacked = nullptr;
    BITMAPINFOHEADER* m_pHeader = nullptr;
    RGBQUAD* m_pColorTable = nullptr;
    BYTE* m_pBits = nullptr;
    HGLOBAL m_hResource = nullptr;
    CFile* m_pFile = nullptr;
    CMemFile* m_pMemFile = nullptr;
    size_t m_nSize = 0; // bytes of the packed block, as checked
};
