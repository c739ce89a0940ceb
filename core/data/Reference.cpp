/*
 * Fills, copies and locates references. LoadRomLink looks a RIN up through the data services, and
 * ApplyRomLink decodes the record's digits and packed location into fields. The media type found
 * there selects a table row, which gives the data kind used to locate the folder and the pattern
 * of the file name. A reference owns its position list, so copying duplicates the list and
 * SetPositionList takes ownership of the one passed.
 */
#include "core/data/Reference.h"

#include "core/data/DataServices.h"
#include "core/data/HitList.h"
#include "core/data/RomLinkRecord.h"
#include "core/services/DataFileLocatorService.h"

#include <cstring>
#include <memory>

IMPLEMENT_DYNAMIC(CReference, CObject)

namespace {

struct MediaTypeRow {
    DWORD dwType;
    int nKind;
    const char* pszFile; // NULL: no file
};

// A name with a % pattern is filled in from the RIN; the others name one shared file. Type 0, a
// heading, has no row, so asking for its data kind throws.
const MediaTypeRow kMediaTypes[] = {
    {OV_MEDIA_ARTICLE, 11, "ov.dat"},
    {OV_MEDIA_ANIMATION, 4, "AM%06ld.mov"},
    {OV_MEDIA_VIDEO, 3, "VD%06ld.mov"},
    {OV_MEDIA_PICTURE, 11, "ov.dat"},
    {OV_MEDIA_PICTURE_SOUND, 6, "AU%06ld.mov"},
    {OV_MEDIA_SIMULATION, 10, "si%06ld.dll"},
    {OV_MEDIA_MAP, 11, "ov.dat"},
    {OV_MEDIA_VR, 3, "QR%06ld.mov"},
    {OV_MEDIA_SOUND, 6, "AU%06ld.mov"},
    {OV_MEDIA_TABLE, 11, "ov.dat"},
    {OV_MEDIA_FURTHER, 15, NULL},
    {OV_MEDIA_MINI_ARTICLE, 15, NULL},
    {OV_MEDIA_BUBBLE, 5, "Bu%06ld.bub"},
    {OV_MEDIA_POPUP, 15, NULL},
};

const MediaTypeRow* FindMediaType(DWORD dwType) {
    for (const MediaTypeRow& row : kMediaTypes)
        if (row.dwType == dwType)
            return &row;
    return NULL;
}

// A copy of a position list, made whole before anything else changes.
std::unique_ptr<CHitList> CopyPositions(const CHitList* pSource) {
    if (!pSource)
        return nullptr;
    auto copy = std::make_unique<CHitList>();
    pSource->CopyTo(copy.get());
    return copy;
}

} // namespace

CReference::CReference() {}

CReference::CReference(long nRin, LPCTSTR pszTitle) {
    // A failed lookup changes no field, so the RIN stays 0 here; CMediaDisplayRef tests for that.
    LoadRomLink(nRin);
    SetTitle(pszTitle);
}

CReference::CReference(const CReference& other) : CObject() {
    // If a later step throws, the destructor does not run for a half-built object, so the local
    // pointer holds the list until the end.
    std::unique_ptr<CHitList> positions = CopyPositions(other.m_pPositions);
    CopyFields(other);
    m_pPositions = positions.release();
}

CReference::~CReference() {
    delete m_pPositions;
}

void CReference::Reset() {
    m_strTitle.Empty();
    m_strLink.Empty();
    m_nKind = kindPlain;
    m_nOutlineLevel = 0;
    m_dwDiscMask = m_dwMediaType = 0;
    m_nRin = 0;
    m_dwRomLocation = m_dwBlockCount = 0;
    m_nDiscNumber = 0;
    m_dwLinkedMedia = 0;
    m_nUpdateRin = 0;
    delete m_pPositions;
    m_pPositions = NULL;
}

// The update RIN is left out: a copy target keeps its own and a clone starts with 0.
void CReference::CopyFields(const CReference& other) {
    m_strTitle = other.m_strTitle;
    m_strLink = other.m_strLink;
    m_nKind = other.m_nKind;
    m_nOutlineLevel = other.m_nOutlineLevel;
    m_dwDiscMask = other.m_dwDiscMask;
    m_dwMediaType = other.m_dwMediaType;
    m_nRin = other.m_nRin;
    m_dwRomLocation = other.m_dwRomLocation;
    m_dwBlockCount = other.m_dwBlockCount;
    m_nDiscNumber = other.m_nDiscNumber;
    m_dwLinkedMedia = other.m_dwLinkedMedia;
}

CReference& CReference::CopyFrom(const CReference& other) {
    if (&other == this)
        return *this;
    // The target's own list is refilled, not replaced: a walker may hold it.
    // The positions come first, so a failed copy leaves the other fields.
    if (other.m_pPositions) {
        if (!m_pPositions)
            m_pPositions = new CHitList;
        other.m_pPositions->CopyTo(m_pPositions);
    } else {
        delete m_pPositions;
        m_pPositions = NULL;
    }
    CopyFields(other);
    return *this;
}

CReference* CReference::Clone() const {
    // Makes a plain CReference, so a derived class must override Clone to keep its own type.
    auto clone = std::make_unique<CReference>();
    clone->CopyFrom(*this);
    return clone.release();
}

BOOL CReference::IsSameItem(const CReference* pOther) const {
    // Titles and types do not count, and two references with RIN 0 are the same item.
    return pOther && pOther->m_nRin == m_nRin ? TRUE : FALSE;
}

void CReference::LoadRomLink(long nRin) {
    CDataServices* services = GetDataServices();
    RomLinkRecord rec = {};
    if (!services || !services->GetRomLinkRecord(nRin, &rec))
        return;
    ApplyRomLink(rec);
}

void CReference::ApplyRomLink(const RomLinkRecord& rec) {
    // A digit outside the tables (disc 9, or no digit at all) gives mask or type 0.
    static const DWORD kDiscMasks[] = {0, 1, 2, 4, 8, 16, 32, 64, 128};
    static const DWORD kMediaTypesByDigit[] = {
        OV_MEDIA_ARTICLE,       OV_MEDIA_ANIMATION,  OV_MEDIA_VIDEO, OV_MEDIA_PICTURE,
        OV_MEDIA_PICTURE_SOUND, OV_MEDIA_SIMULATION, OV_MEDIA_MAP,   OV_MEDIA_VR,
        OV_MEDIA_FURTHER,       OV_MEDIA_BUBBLE};
    const int disc = rec.chDisc - '0';
    const int media = rec.chMediaType - '0';
    // Disc digit "3" gives mask 4, one bit per disc; digit "0" gives no bit.
    m_dwDiscMask = disc >= 0 && disc < 9 ? kDiscMasks[disc] : 0;
    m_dwMediaType = media >= 0 && media < 10 ? kMediaTypesByDigit[media] : 0;
    m_nRin = rec.nRin;
    // The low 24 bits are the location and the high 8 the block count: 0x05001234 gives location
    // 0x1234 and 5 blocks.
    m_dwRomLocation = rec.dwLocation & 0xFFFFFF;
    m_dwBlockCount = rec.dwLocation >> 24;
    m_nDiscNumber = rec.chDiscNumber >= '0' && rec.chDiscNumber <= '9' ? rec.chDiscNumber - '0' : 0;
    // The record only tells that a link exists. All bits set marks a link whose RIN is still
    // unknown, until SetLinkedMedia stores the real one.
    m_dwLinkedMedia = rec.chLinked != '0' ? 0xFFFFFFFFu : 0;
}

void CReference::GetTitle(char* pBuffer, int nSize) const {
    if (!pBuffer || nSize <= 0)
        return;
    std::memset(pBuffer, 0, static_cast<size_t>(nSize));
    // A title that does not fit with its closing zero is left out whole, not cut: a buffer of 10
    // takes 9 characters, and a longer title gives an empty string.
    if (m_strTitle.GetLength() < nSize)
        std::memcpy(pBuffer, static_cast<LPCTSTR>(m_strTitle),
                    static_cast<size_t>(m_strTitle.GetLength()));
}

void CReference::SetRomLocation(long nRin, DWORD dwLocation, DWORD dwBlockCount) {
    m_nRin = nRin;
    m_dwRomLocation = dwLocation & 0xFFFFFF;
    m_dwBlockCount = dwBlockCount & 0xFF;
}

void CReference::SetPositionList(CHitList* pList) {
    // Without this test, passing the list already held would delete it and keep a dangling
    // pointer.
    if (pList == m_pPositions)
        return;
    delete m_pPositions;
    m_pPositions = pList;
}

long CReference::GetLinkedMediaRin() const {
    return m_dwLinkedMedia != 0 && m_dwLinkedMedia != 0xFFFFFFFFu
               ? static_cast<long>(m_dwLinkedMedia)
               : 0;
}

int CReference::GetDataKind() const {
    const MediaTypeRow* row = FindMediaType(m_dwMediaType);
    if (!row)
        AfxThrowNotSupportedException();
    return row->nKind;
}

BOOL CReference::GetDataFolder(CString& strFolder, BOOL bPrompt) {
    std::string folder;
    const BOOL found = OVLocateDataFile(folder, GetDataKind(), GetDiscNumber(), bPrompt);
    strFolder = folder.c_str();
    return found;
}

CString CReference::GetFileName() {
    CString folder;
    // A folder the locator could not finish is no file name.
    if (!GetDataFolder(folder, TRUE))
        return CString();
    const MediaTypeRow* row = FindMediaType(m_dwMediaType);
    // Types without a file throw here, after their folder was found.
    if (!row || !row->pszFile)
        AfxThrowNotSupportedException();
    CString name;
    if (std::strchr(row->pszFile, '%'))
        name.Format(row->pszFile, m_nRin % 10000);
    else
        name = row->pszFile;
    // No separator is put between them, so the folder must already end in one.
    return folder + name;
}

void CReference::MakeLink() {
    m_strLink.Format("ov:%ld", m_nRin);
}
