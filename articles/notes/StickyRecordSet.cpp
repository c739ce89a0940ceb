/*
 * Archives sticky notes and keeps the array that owns them. Both constructors read the file at
 * once; the destructor writes it back and only then deletes the notes. Loading and saving go
 * through the shared user-data functions, which get this store's path, record class and message
 * texts.
 */
#include "articles/notes/StickyRecordSet.h"

#include <cstring>

#include "articles/notes/UserDataFile.h"

IMPLEMENT_SERIAL(CStickyNote, CObject, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_DYNAMIC(CStickyPosition, CObject)
IMPLEMENT_SERIAL(CStickyRecordSet, CObArray, VERSIONABLE_SCHEMA | 1)

namespace {
const UserDataTexts kTexts{"Unable to open sticky note file.\n Error Number = ",
                           "The Sticky Note file  has become corrupted.\nYou may have lost the "
                           "sticky notes in the file!"};
} // namespace

void CStickyNote::Serialize(CArchive& ar) {
    CObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar << m_strTitle << m_strText << m_strReserved << m_dwRin;
        for (WORD w : m_wPosition)
            ar << w;
    } else {
        // The fields must be read in the order the storing branch writes them, because the archive
        // carries no field names.
        ar >> m_strTitle >> m_strText >> m_strReserved >> m_dwRin;
        for (WORD& w : m_wPosition)
            ar >> w;
        m_dwStored = 1;
    }
}

BOOL CStickyNote::IsBefore(const CStickyNote* pOther) const {
    if (!pOther || m_dwRin != pOther->m_dwRin)
        return FALSE;
    // The first unequal word decides: {4, 9, 0} comes before {5, 2, 0}. Notes that differ only in
    // the fourth word count as equal, and neither is before the other.
    for (size_t i = 0; i < 3; ++i)
        if (m_wPosition[i] != pOther->m_wPosition[i])
            return m_wPosition[i] < pOther->m_wPosition[i];
    return FALSE;
}

void CStickyPosition::SetWords(const WORD* pWords) {
    for (size_t i = 0; i < 4; ++i)
        m_w[i] = pWords[i];
}

WORD* CStickyPosition::GetWords() const {
    auto* words = new WORD[4];
    std::memcpy(words, m_w.data(), sizeof(WORD) * 4);
    return words;
}

CStickyRecordSet::CStickyRecordSet()
    : m_bDefaultPath(TRUE), m_strPath(OVUserDataPath("sticky.nte")) {
    SetSize(0, 10);
    Load();
}

CStickyRecordSet::CStickyRecordSet(const CString& strPath)
    : m_bDefaultPath(FALSE), m_strPath(strPath) {
    SetSize(0, 10);
    Load();
}

CStickyRecordSet::~CStickyRecordSet() {
    // The folder is looked up again at the end. Without the application's services the path comes
    // back empty and Save writes nothing.
    if (m_bDefaultPath)
        m_strPath = OVUserDataPath("sticky.nte");
    // An exception leaving a destructor would end the program, and the notes below would not be
    // freed.
    try {
        Save();
    } catch (CException* e) {
        e->Delete();
    } catch (...) {
    }
    for (INT_PTR i = GetSize() - 1; i >= 0; --i)
        delete GetNote(i);
    RemoveAll();
}

BOOL CStickyRecordSet::Load() {
    return LoadUserDataFile(m_strPath, *this, RUNTIME_CLASS(CStickyNote), kTexts);
}

BOOL CStickyRecordSet::Save() {
    return SaveUserDataFile(m_strPath, *this, kTexts);
}

CStickyNote* CStickyRecordSet::FindNote(DWORD dwRin) {
    // Cleared first, so a search that finds nothing leaves no earlier note as the current one.
    m_pCurrent = nullptr;
    for (INT_PTR i = 0; i < GetSize(); ++i)
        if (GetNote(i)->m_dwRin == dwRin) {
            m_pCurrent = GetNote(i);
            break;
        }
    return m_pCurrent;
}
