/*
 * Moves binary data between memory and a CFile through one buffer, in one direction per archive,
 * and keeps object graphs intact on the way. Numbers go through PutLE and GetLE, raw bytes and
 * strings through Write and Read. WriteObject and ReadObject give classes and objects numbers from
 * one shared sequence, so a second mention is stored as a number only. The reader must add entries
 * in exactly the order the writer did, or later numbers name the wrong thing. Errors are thrown as
 * archive exceptions carrying the file name, and Close must run while the CFile is still usable.
 */
#include "platform/afx/afx_archive.h"
#include "platform/base/cp1252.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// The first WORD of a stored object tells its kind: 0 is a null pointer, 0xFFFF a class described
// in full, 0x8000 plus an index a known class, 0x7FFF an index in the next DWORD, and a smaller
// value the index of a known object.
constexpr WORD kNullTag = 0;
constexpr WORD kNewClassTag = 0xFFFF;
constexpr WORD kClassTag = 0x8000;
constexpr DWORD kBigClassTag = 0x80000000;
constexpr WORD kBigObjectTag = 0x7FFF;
constexpr DWORD kMaxMapCount = 0x3FFFFFFE;
constexpr UINT kMaxClassName = 64; // names are shorter than this
constexpr UINT kChunk =
    64 * 1024; // long strings are read in steps, so a bad length cannot ask for gigabytes

} // namespace

// The buffer has at least 128 bytes whatever size is asked for, because FillBuffer must be able to
// hold a whole number in one piece.
CArchive::CArchive(CFile* pFile, UINT nMode, int nBufSize, void*)
    : m_pFile(pFile), m_nMode(nMode), m_buf(static_cast<size_t>(std::max(nBufSize, 128))) {
    if (pFile)
        m_strFileName = pFile->GetFilePath();
    m_loadArray.emplace_back(); // index 0 is NULL
}

// Errors from the final flush are swallowed here, since a destructor must not throw. Call Close
// first to learn whether the last bytes were written.
CArchive::~CArchive() {
    if (!m_pFile || (m_nMode & bNoFlushOnDelete))
        return;
    try {
        Close();
    } catch (CException* e) {
        e->Delete();
    }
}

void CArchive::Fail(int cause) const {
    AfxThrowArchiveException(cause, m_strFileName);
}

// Gives the stored version of the object being read, once: the value is reset to -1, so a second
// call in the same Serialize gets -1.
UINT CArchive::GetObjectSchema() {
    const UINT n = m_nObjectSchema;
    m_nObjectSchema = static_cast<UINT>(-1);
    return n;
}

void CArchive::FlushBuffer() {
    if (m_nCur > 0 && m_pFile) {
        const UINT n = m_nCur;
        // Emptied before the write, so that after a failed write a later flush does not send the
        // same bytes again.
        m_nCur = 0;
        m_pFile->Write(m_buf.data(), n);
    }
    m_nCur = 0;
}

// Makes at least n unread bytes stand in one piece at m_nCur, or throws endOfFile. n must not
// exceed the buffer size; GetLE asks for 8 at most.
void CArchive::FillBuffer(UINT n) {
    if (IsStoring())
        Fail(CArchiveException::writeOnly);
    if (m_nMax - m_nCur >= n)
        return;
    // Keep what is unread at the front, then read up to a full buffer.
    const UINT left = m_nMax - m_nCur;
    // Source and target can overlap, hence memmove and not memcpy.
    std::memmove(m_buf.data(), m_buf.data() + m_nCur, left);
    m_nCur = 0;
    m_nMax = left;
    while (m_nMax < n && m_pFile) {
        const UINT got =
            m_pFile->Read(m_buf.data() + m_nMax, static_cast<UINT>(m_buf.size()) - m_nMax);
        if (got == 0)
            break;
        m_nMax += got;
    }
    if (m_nMax < n)
        Fail(CArchiveException::endOfFile);
}

// Stores the low n bytes, lowest first, whatever the byte order of the machine: 0x1234 with n = 2
// becomes 34 12. n must be at most 8.
CArchive& CArchive::PutLE(ULONGLONG v, int n) {
    BYTE bytes[8];
    for (int i = 0; i < n; ++i)
        bytes[i] = static_cast<BYTE>(v >> (8 * i));
    Write(bytes, static_cast<UINT>(n));
    return *this;
}

ULONGLONG CArchive::GetLE(int n) {
    FillBuffer(static_cast<UINT>(n));
    ULONGLONG v = 0;
    for (int i = 0; i < n; ++i)
        v |= static_cast<ULONGLONG>(m_buf[m_nCur + i]) << (8 * i);
    m_nCur += static_cast<UINT>(n);
    return v;
}

CArchive& CArchive::operator<<(float f) {
    DWORD bits;
    // The bit pattern is copied, not the value converted, so the number comes back exactly.
    std::memcpy(&bits, &f, 4);
    return PutLE(bits, 4);
}

CArchive& CArchive::operator<<(double d) {
    ULONGLONG bits;
    std::memcpy(&bits, &d, 8);
    return PutLE(bits, 8);
}

CArchive& CArchive::operator>>(float& f) {
    const DWORD bits = static_cast<DWORD>(GetLE(4));
    std::memcpy(&f, &bits, 4);
    return *this;
}

CArchive& CArchive::operator>>(double& d) {
    const ULONGLONG bits = GetLE(8);
    std::memcpy(&d, &bits, 8);
    return *this;
}

// Returns how many bytes were read; unlike GetLE it reports the end of the data by a short count
// and does not throw. Callers that need every byte must compare the result with nMax.
UINT CArchive::Read(void* lpBuf, UINT nMax) {
    if (IsStoring())
        Fail(CArchiveException::writeOnly);
    auto* out = static_cast<BYTE*>(lpBuf);
    UINT done = std::min(nMax, m_nMax - m_nCur);
    std::memcpy(out, m_buf.data() + m_nCur, done);
    m_nCur += done;
    while (done < nMax && m_pFile) {
        const UINT want = nMax - done;
        // The buffer is used up by now, so bypassing it keeps the order. With a 128-byte buffer
        // holding 20 bytes, a read of 300 takes those 20 and then asks the file for 280 directly.
        if (want >= m_buf.size()) { // large reads go straight to the file
            const UINT got = m_pFile->Read(out + done, want);
            if (got == 0)
                break;
            done += got;
            continue;
        }
        m_nCur = 0;
        m_nMax = m_pFile->Read(m_buf.data(), static_cast<UINT>(m_buf.size()));
        if (m_nMax == 0)
            break;
        const UINT n = std::min(want, m_nMax);
        std::memcpy(out + done, m_buf.data(), n);
        m_nCur = n;
        done += n;
    }
    return done;
}

void CArchive::Write(const void* lpBuf, UINT nMax) {
    if (IsLoading())
        Fail(CArchiveException::readOnly);
    const auto* in = static_cast<const BYTE*>(lpBuf);
    while (nMax > 0) {
        // Flushes only when more bytes are waiting, so a buffer filled exactly to the end stays in
        // memory until the next Write, Flush or Close.
        if (m_nCur == m_buf.size())
            FlushBuffer();
        const UINT n = std::min(nMax, static_cast<UINT>(m_buf.size()) - m_nCur);
        std::memcpy(m_buf.data() + m_nCur, in, n);
        m_nCur += n;
        in += n;
        nMax -= n;
    }
}

// Writes the characters alone, with no length and no terminator, so the text can be read back only
// as lines or by a known size.
void CArchive::WriteString(LPCTSTR lpsz) {
    if (lpsz)
        Write(lpsz, static_cast<UINT>(std::strlen(lpsz)));
}

// Reads one line and keeps its '\n'. nMax counts the terminator: with nMax = 4, "abcd" gives "abc"
// and leaves "d" for the next call. Returns null when no character was stored.
LPTSTR CArchive::ReadString(LPTSTR lpsz, UINT nMax) {
    if (!lpsz || nMax == 0)
        return nullptr;
    UINT n = 0;
    while (n + 1 < nMax) {
        BYTE c;
        if (Read(&c, 1) != 1)
            break;
        lpsz[n++] = static_cast<char>(c);
        if (c == '\n')
            break;
    }
    lpsz[n] = 0;
    return n ? lpsz : nullptr;
}

// Unlike the buffer version, drops the '\n' and one '\r' before it. An empty line returns true
// with an empty string; only the end of the data returns false.
BOOL CArchive::ReadString(CString& rString) {
    std::string line;
    bool any = false;
    BYTE c;
    while (Read(&c, 1) == 1) {
        any = true;
        if (c == '\n')
            break;
        line += static_cast<char>(c);
    }
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    rString = CString(line);
    return any;
}

// When loading, the file is moved back over unread bytes: with 4096 buffered and 100 used it seeks
// by -3996. Code that goes on reading the CFile directly depends on this.
void CArchive::Flush() {
    if (IsStoring()) {
        FlushBuffer();
        return;
    }
    // Give back what was read ahead, so the file stands after the data used.
    if (m_pFile && m_nMax != m_nCur)
        m_pFile->Seek(-static_cast<LONG>(m_nMax - m_nCur), CFile::current);
    m_nCur = m_nMax = 0;
}

// Flushes and lets go of the file without closing it. A second call does nothing.
void CArchive::Close() {
    if (!m_pFile)
        return;
    try {
        Flush();
    } catch (...) {
        // Forgotten on failure too, so the destructor does not try the failed flush again.
        m_pFile = nullptr;
        throw;
    }
    m_pFile = nullptr;
}

// Drops buffered bytes without writing them or moving the file back; the destructor then has
// nothing left to do.
void CArchive::Abort() {
    m_pFile = nullptr;
    m_nCur = m_nMax = 0;
}

// Must run before each new entry, so an index stays clear of the top bit that marks a class in a
// long tag.
void CArchive::CheckCount() {
    if (m_nMapCount >= kMaxMapCount)
        Fail(CArchiveException::badIndex);
}

// Counts below 0xFFFF take two bytes. 0xFFFF is the escape, so 65535 itself is written as 0xFFFF
// followed by the DWORD 65535.
void CArchive::WriteCount(DWORD dwCount) {
    if (dwCount < 0xFFFF) {
        *this << static_cast<WORD>(dwCount);
    } else {
        *this << static_cast<WORD>(0xFFFF);
        *this << dwCount;
    }
}

DWORD CArchive::ReadCount() {
    WORD w;
    *this >> w;
    if (w != 0xFFFF)
        return w;
    DWORD dw;
    *this >> dw;
    return dw;
}

void CArchive::SetStoreParams(UINT nHashSize, UINT) {
    m_storeMap.reserve(nHashSize);
}
void CArchive::SetLoadParams(UINT nGrowBy) {
    m_loadArray.reserve(nGrowBy);
}

// Gives an object a number without storing it, for one that exists on both sides already. Writer
// and reader must call this at the same point of the stream. Mapping an object twice still uses up
// a number on both sides, so the numbering stays in step.
void CArchive::MapObject(const CObject* pOb) {
    if (!pOb)
        return;
    CheckCount();
    if (IsStoring()) {
        m_storeMap.emplace(pOb, m_nMapCount++);
    } else {
        Loaded entry;
        entry.pObject = const_cast<CObject*>(pOb);
        m_loadArray.push_back(entry);
        ++m_nMapCount;
    }
}

void CArchive::WriteClass(const CRuntimeClass* pClassRef) {
    if (IsLoading())
        Fail(CArchiveException::readOnly);
    // A class without a schema cannot be read back.
    if (!pClassRef || pClassRef->m_wSchema == 0xFFFF)
        Fail(CArchiveException::badClass);
    const auto found = m_storeMap.find(pClassRef);
    if (found != m_storeMap.end()) {
        const DWORD index = found->second;
        // Index 0x7FFF must take the long form: combined with 0x8000 it would give 0xFFFF, the tag
        // of a new class. A class with index 1 is written as 0x8001.
        if (index < kBigObjectTag) {
            *this << static_cast<WORD>(kClassTag | index);
        } else {
            *this << kBigObjectTag;
            *this << (kBigClassTag | index);
        }
        return;
    }
    *this << kNewClassTag;
    // The schema and name follow the tag, and only then does the class get its number, the same
    // order in which ReadClass adds its entry.
    pClassRef->Store(*this);
    CheckCount();
    m_storeMap.emplace(pClassRef, m_nMapCount++);
}

// Writes the class first and then the members. The first object of a class carries the class name;
// the next one has only the class index before its members, and a repeated object is a bare index.
void CArchive::WriteObject(const CObject* pOb) {
    if (IsLoading())
        Fail(CArchiveException::readOnly);
    if (!pOb) {
        *this << kNullTag;
        return;
    }
    const auto found = m_storeMap.find(pOb);
    if (found != m_storeMap.end()) {
        const DWORD index = found->second;
        if (index < kBigObjectTag) {
            *this << static_cast<WORD>(index);
        } else {
            *this << kBigObjectTag;
            *this << index;
        }
        return;
    }
    WriteClass(pOb->GetRuntimeClass());
    CheckCount();
    // Numbered before its members are written, so a cycle leading back here ends in an index and
    // not in endless recursion.
    m_storeMap.emplace(pOb, m_nMapCount++);
    const_cast<CObject*>(pOb)->Serialize(*this);
}

// Reads one tag. For a class it returns the class with its stored schema; for null or a known
// object it returns null and leaves the index in pObTag, for ReadObject to look up.
CRuntimeClass* CArchive::ReadClass(const CRuntimeClass* pClassRefRequested, UINT* pSchema,
                                   DWORD* pObTag) {
    if (IsStoring())
        Fail(CArchiveException::writeOnly);
    WORD wTag;
    *this >> wTag;
    DWORD obTag;
    if (wTag == kBigObjectTag)
        *this >> obTag;
    else
        obTag = (static_cast<DWORD>(wTag & kClassTag) << 16) | (wTag & ~kClassTag);

    if (!(obTag & kBigClassTag)) {
        if (!pObTag) // a class was expected, not an object
            Fail(CArchiveException::badIndex);
        *pObTag = obTag;
        return nullptr;
    }

    CRuntimeClass* pClassRef;
    UINT nSchema;
    if (wTag == kNewClassTag) {
        pClassRef = CRuntimeClass::Load(*this, &nSchema);
        if (!pClassRef || pClassRef->m_wSchema == 0xFFFF) // unknown, or not meant for archives
            Fail(CArchiveException::badClass);
        // A stored version that differs from the program's is accepted only for a versionable
        // class, whose Serialize is expected to ask GetObjectSchema which layout to read.
        if ((pClassRef->m_wSchema & ~VERSIONABLE_SCHEMA) != nSchema &&
            !(pClassRef->m_wSchema & VERSIONABLE_SCHEMA))
            Fail(CArchiveException::badSchema);
        CheckCount();
        Loaded entry;
        entry.pClass = pClassRef;
        entry.nSchema = nSchema;
        m_loadArray.push_back(entry);
        ++m_nMapCount;
    } else {
        const DWORD index = obTag & ~kBigClassTag;
        // The index comes from the file: it must lie inside the table and name a class, since
        // objects share the same numbering.
        if (index == 0 || index >= m_loadArray.size() || !m_loadArray[index].pClass)
            Fail(CArchiveException::badIndex);
        pClassRef = m_loadArray[index].pClass;
        nSchema = m_loadArray[index].nSchema;
    }
    if (pClassRefRequested && !pClassRef->IsDerivedFrom(pClassRefRequested))
        Fail(CArchiveException::badClass);
    if (pSchema)
        *pSchema = nSchema;
    if (pObTag)
        *pObTag = obTag;
    return pClassRef;
}

void CArchive::SerializeClass(const CRuntimeClass* pClassRef) {
    if (IsStoring())
        WriteClass(pClassRef);
    else
        ReadClass(pClassRef);
}

// Returns a new object, or the one already loaded when the tag is an index. Several callers can
// thus receive the same pointer, so deleting each result could free an object twice.
CObject* CArchive::ReadObject(const CRuntimeClass* pClassRefRequested) {
    UINT nSchema = 0;
    DWORD obTag = 0;
    CRuntimeClass* pClassRef = ReadClass(pClassRefRequested, &nSchema, &obTag);
    if (!pClassRef) {
        if (obTag == 0)
            return nullptr;
        if (obTag >= m_loadArray.size() || !m_loadArray[obTag].pObject)
            Fail(CArchiveException::badIndex);
        CObject* pOb = m_loadArray[obTag].pObject;
        // A known object was stored with its own class, which need not fit what this caller wants,
        // so the type is checked again.
        if (pClassRefRequested && !pOb->IsKindOf(pClassRefRequested))
            Fail(CArchiveException::badClass);
        return pOb;
    }
    CObject* pOb = pClassRef->CreateObject();
    if (!pOb)
        Fail(CArchiveException::badClass);
    CheckCount();
    // Mapped before its members are read, so they can point back at it.
    const size_t slot = m_loadArray.size();
    Loaded entry;
    entry.pObject = pOb;
    m_loadArray.push_back(entry);
    ++m_nMapCount;
    // Serialize may read further objects, each setting its own schema. Putting the old value back
    // lets the outer object still ask for its version after a nested one.
    const UINT saved = m_nObjectSchema;
    m_nObjectSchema = nSchema;
    try {
        pOb->Serialize(*this);
    } catch (...) {
        // The half-read object is nobody's yet: free it rather than leak it.
        m_loadArray[slot].pObject = nullptr;
        delete pOb;
        throw;
    }
    m_nObjectSchema = saved;
    return pOb;
}

// Writes the low 16 bits of the schema, the length of the name and the name without a terminator.
void CRuntimeClass::Store(CArchive& ar) const {
    const WORD nLen = static_cast<WORD>(std::strlen(m_lpszClassName));
    ar << static_cast<WORD>(m_wSchema) << nLen;
    ar.Write(m_lpszClassName, nLen);
}

// Returns null for a name that is too long, cut short or unknown; ReadClass turns that into
// badClass. The longest accepted name has 63 characters, which leaves room for the terminator.
CRuntimeClass* CRuntimeClass::Load(CArchive& ar, UINT* pwSchemaNum) {
    WORD wSchema, nLen;
    ar >> wSchema >> nLen;
    char name[kMaxClassName];
    if (nLen >= kMaxClassName || ar.Read(name, nLen) != nLen)
        return nullptr;
    name[nLen] = 0;
    if (pwSchemaNum)
        *pwSchemaNum = wSchema;
    return FromName(name);
}

namespace {

// One byte up to 254, then 0xFF and a WORD, then 0xFF, 0xFFFF and a DWORD. The WORD form stops at
// 0xFFFD because 0xFFFE marks a UTF-16 string, so 65534 takes the long form.
void WriteStringLength(CArchive& ar, DWORD n) {
    if (n < 255) {
        ar << static_cast<BYTE>(n);
    } else if (n < 0xFFFE) {
        ar << static_cast<BYTE>(0xFF) << static_cast<WORD>(n);
    } else {
        ar << static_cast<BYTE>(0xFF) << static_cast<WORD>(0xFFFF) << n;
    }
}

// The length, or -1 for the marker of a UTF-16 string.
int64_t ReadStringLength(CArchive& ar) {
    BYTE b;
    ar >> b;
    if (b < 0xFF)
        return b;
    WORD w;
    ar >> w;
    if (w == 0xFFFE)
        return -1;
    if (w < 0xFFFF)
        return w;
    DWORD dw;
    ar >> dw;
    return dw;
}

// Memory grows only as data arrives: 150000 bytes are read as 65536, 65536 and 18928. A length
// beyond the end of the file throws after at most one step too many.
void ReadExactly(CArchive& ar, std::string& out, uint64_t n) {
    out.clear();
    while (n > 0) {
        const UINT step = static_cast<UINT>(std::min<uint64_t>(n, kChunk));
        const size_t at = out.size();
        out.resize(at + step);
        if (ar.Read(out.data() + at, step) != step)
            AfxThrowArchiveException(CArchiveException::endOfFile, ar.m_strFileName);
        n -= step;
    }
}

} // namespace

CArchive& operator<<(CArchive& ar, const CString& string) {
    WriteStringLength(ar, static_cast<DWORD>(string.GetLength()));
    ar.Write(string.GetString(), static_cast<UINT>(string.GetLength()));
    return ar;
}

// Reads both byte strings and UTF-16 strings, although the operator above writes bytes only. After
// the UTF-16 marker comes a second length, counted in 16-bit units, so 5 means 10 bytes.
CArchive& operator>>(CArchive& ar, CString& string) {
    int64_t n = ReadStringLength(ar);
    std::string bytes;
    if (n >= 0) {
        ReadExactly(ar, bytes, static_cast<uint64_t>(n));
        string = CString(bytes);
        return ar;
    }
    n = ReadStringLength(ar);
    // A marker followed by another marker gives no length at all.
    if (n < 0)
        AfxThrowArchiveException(CArchiveException::generic, ar.m_strFileName);
    ReadExactly(ar, bytes, static_cast<uint64_t>(n) * 2);
    std::string text;
    text.reserve(static_cast<size_t>(n));
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        // Units are stored low byte first. A surrogate has no CP1252 character and becomes '?', so
        // a pair gives two of them.
        const char32_t unit = static_cast<BYTE>(bytes[i]) |
                              (static_cast<char32_t>(static_cast<BYTE>(bytes[i + 1])) << 8);
        text +=
            static_cast<char>(pl::UnicodeToCp1252(unit >= 0xD800 && unit <= 0xDFFF ? U'?' : unit));
    }
    string = CString(text);
    return ar;
}

CArchive& operator<<(CArchive& ar, CTime time) {
    return ar << static_cast<DWORD>(time.GetTime());
}
CArchive& operator>>(CArchive& ar, CTime& time) {
    DWORD t;
    ar >> t;
    // Widened from an unsigned DWORD, so a stored time never comes back negative. A span below
    // uses a signed LONG, because it may be.
    time = CTime(static_cast<int64_t>(t));
    return ar;
}
CArchive& operator<<(CArchive& ar, CTimeSpan span) {
    return ar << static_cast<LONG>(span.GetTimeSpan());
}
CArchive& operator>>(CArchive& ar, CTimeSpan& span) {
    LONG t;
    ar >> t;
    span = CTimeSpan(static_cast<int64_t>(t));
    return ar;
}
CArchive& operator<<(CArchive& ar, SIZE size) {
    return ar << size.cx << size.cy;
}
CArchive& operator>>(CArchive& ar, SIZE& size) {
    return ar >> size.cx >> size.cy;
}
CArchive& operator<<(CArchive& ar, POINT point) {
    return ar << point.x << point.y;
}
CArchive& operator>>(CArchive& ar, POINT& point) {
    return ar >> point.x >> point.y;
}
CArchive& operator<<(CArchive& ar, const RECT& rect) {
    return ar << rect.left << rect.top << rect.right << rect.bottom;
}
CArchive& operator>>(CArchive& ar, RECT& rect) {
    return ar >> rect.left >> rect.top >> rect.right >> rect.bottom;
}
