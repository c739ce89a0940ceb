#pragma once
// CArchive: the MFC archive format on a CFile, through a buffer. Numbers are
// little-endian; objects are tagged as MFC tags them (0 for NULL, 0xFFFF and a
// class description for a new class, 0x8000 | index for a class seen before,
// the index alone for an object seen before, 0x7FFF and 32 bits once indexes
// grow large), so files written by the program's earlier versions read back.
// Damaged input throws CArchiveException; nothing is read past the data.
#include "platform/afx/afx_exception.h"
#include "platform/afx/afx_file.h"
#include "platform/afx/afx_geometry.h"
#include "platform/afx/afx_object.h"
#include "platform/afx/afx_string.h"
#include "platform/afx/afx_time.h"

#include <unordered_map>
#include <vector>

class CArchive {
public:
    enum Mode { store = 0, load = 1, bNoFlushOnDelete = 2, bNoByteSwap = 4 };

    CArchive(CFile* pFile, UINT nMode, int nBufSize = 4096, void* lpBuf = nullptr);
    // Flushes what is left unless bNoFlushOnDelete; a failure then goes
    // unreported, so callers that care call Close.
    ~CArchive();
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    BOOL IsLoading() const { return (m_nMode & load) != 0; }
    BOOL IsStoring() const { return (m_nMode & load) == 0; }
    BOOL IsByteSwapping() const { return FALSE; }
    BOOL IsBufferEmpty() const { return m_nCur == m_nMax; }
    CFile* GetFile() const { return m_pFile; }

    // The schema of the object being read (once; then -1).
    UINT GetObjectSchema();
    void SetObjectSchema(UINT nSchema) { m_nObjectSchema = nSchema; }

    // Raw bytes. Read returns fewer bytes only at the end of the data.
    UINT Read(void* lpBuf, UINT nMax);
    void Write(const void* lpBuf, UINT nMax);
    // Text lines: WriteString writes the characters alone; ReadString stops
    // after '\n' and drops the line break ("\r\n" or "\n").
    void WriteString(LPCTSTR lpsz);
    LPTSTR ReadString(LPTSTR lpsz, UINT nMax);
    BOOL ReadString(CString& rString);

    void Flush();
    void Close();
    // Detaches from the file without writing the buffer or throwing.
    void Abort();

    void WriteObject(const CObject* pOb);
    CObject* ReadObject(const CRuntimeClass* pClassRefRequested);
    void WriteClass(const CRuntimeClass* pClassRef);
    // The class of the next object; NULL with *pObTag set when the tag is an
    // object seen before (or 0 for NULL).
    CRuntimeClass* ReadClass(const CRuntimeClass* pClassRefRequested = nullptr,
                             UINT* pSchema = nullptr, DWORD* pObTag = nullptr);
    void SerializeClass(const CRuntimeClass* pClassRef);
    // Counts an object as written or read without archiving it.
    void MapObject(const CObject* pOb);

    void WriteCount(DWORD dwCount);
    DWORD ReadCount();

    void SetStoreParams(UINT nHashSize = 2053, UINT nBlockSize = 128);
    void SetLoadParams(UINT nGrowBy = 1024);

    CArchive& operator<<(BYTE by) { return PutLE(by, 1); }
    CArchive& operator<<(char ch) { return PutLE(static_cast<BYTE>(ch), 1); }
    CArchive& operator<<(WORD w) { return PutLE(w, 2); }
    CArchive& operator<<(short w) { return PutLE(static_cast<WORD>(w), 2); }
    CArchive& operator<<(LONG l) { return PutLE(static_cast<DWORD>(l), 4); }
    CArchive& operator<<(DWORD dw) { return PutLE(dw, 4); }
    // long is 32 bits in the format, as on Windows.
    CArchive& operator<<(long l) { return PutLE(static_cast<DWORD>(l), 4); }
    CArchive& operator<<(unsigned long l) { return PutLE(static_cast<DWORD>(l), 4); }
    CArchive& operator<<(long long ll) { return PutLE(static_cast<ULONGLONG>(ll), 8); }
    CArchive& operator<<(unsigned long long ull) { return PutLE(ull, 8); }
    CArchive& operator<<(float f);
    CArchive& operator<<(double d);

    CArchive& operator>>(BYTE& by) {
        by = static_cast<BYTE>(GetLE(1));
        return *this;
    }
    CArchive& operator>>(char& ch) {
        ch = static_cast<char>(GetLE(1));
        return *this;
    }
    CArchive& operator>>(WORD& w) {
        w = static_cast<WORD>(GetLE(2));
        return *this;
    }
    CArchive& operator>>(short& w) {
        w = static_cast<short>(GetLE(2));
        return *this;
    }
    CArchive& operator>>(LONG& l) {
        l = static_cast<LONG>(GetLE(4));
        return *this;
    }
    CArchive& operator>>(DWORD& dw) {
        dw = static_cast<DWORD>(GetLE(4));
        return *this;
    }
    CArchive& operator>>(long& l) {
        l = static_cast<LONG>(GetLE(4));
        return *this;
    }
    CArchive& operator>>(unsigned long& l) {
        l = static_cast<DWORD>(GetLE(4));
        return *this;
    }
    CArchive& operator>>(long long& ll) {
        ll = static_cast<long long>(GetLE(8));
        return *this;
    }
    CArchive& operator>>(unsigned long long& ull) {
        ull = GetLE(8);
        return *this;
    }
    CArchive& operator>>(float& f);
    CArchive& operator>>(double& d);

    friend CArchive& operator<<(CArchive& ar, const CObject* pOb) {
        ar.WriteObject(pOb);
        return ar;
    }
    friend CArchive& operator>>(CArchive& ar, CObject*& pOb) {
        pOb = ar.ReadObject(nullptr);
        return ar;
    }
    friend CArchive& operator>>(CArchive& ar, const CObject*& pOb) {
        pOb = ar.ReadObject(nullptr);
        return ar;
    }

    CString m_strFileName;

private:
    CArchive& PutLE(ULONGLONG v, int n);
    ULONGLONG GetLE(int n);
    // Makes n bytes ready in the buffer or throws endOfFile.
    void FillBuffer(UINT n);
    void FlushBuffer();
    void CheckCount();
    [[noreturn]] void Fail(int cause) const;

    struct Loaded {
        CRuntimeClass* pClass = nullptr; // a class entry when set
        UINT nSchema = 0;
        CObject* pObject = nullptr;
    };

    CFile* m_pFile;
    UINT m_nMode;
    std::vector<BYTE> m_buf;
    UINT m_nCur = 0; // next byte to read or write
    UINT m_nMax = 0; // end of the bytes read into the buffer
    UINT m_nObjectSchema = static_cast<UINT>(-1);
    DWORD m_nMapCount = 1;
    std::unordered_map<const void*, DWORD> m_storeMap;
    std::vector<Loaded> m_loadArray;
};

// Strings: the length in 1, 3 or 7 bytes (n < 255; 0xFF and 16 bits when
// n < 0xFFFE; 0xFF, 0xFFFF and 32 bits otherwise), then the characters.
// Strings written from a Unicode build (0xFF 0xFFFE marker) read as
// Windows-1252.
CArchive& operator<<(CArchive& ar, const CString& string);
CArchive& operator>>(CArchive& ar, CString& string);

// Times as 32-bit seconds, points, sizes and rectangles as 32-bit members.
CArchive& operator<<(CArchive& ar, CTime time);
CArchive& operator>>(CArchive& ar, CTime& time);
CArchive& operator<<(CArchive& ar, CTimeSpan span);
CArchive& operator>>(CArchive& ar, CTimeSpan& span);
CArchive& operator<<(CArchive& ar, SIZE size);
CArchive& operator>>(CArchive& ar, SIZE& size);
CArchive& operator<<(CArchive& ar, POINT point);
CArchive& operator>>(CArchive& ar, POINT& point);
CArchive& operator<<(CArchive& ar, const RECT& rect);
CArchive& operator>>(CArchive& ar, RECT& rect);
