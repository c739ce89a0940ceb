/*
 * Keeps highlighter marks grouped by article number and carries them between memory and a file.
 * Both constructors load at once; the destructor saves and then frees the records. The set holds
 * plain pointers in a CObArray, so the code here deletes a record itself when it gives up the
 * slot, and each record in turn owns its list. A record comes from loading or from GetHilites;
 * AddHilite and RemoveHilite work only on one that already exists.
 */
#include "articles/notes/HiliteRecordSet.h"

#include "articles/notes/UserDataFile.h"

IMPLEMENT_DYNAMIC(CStoredHilite, CObject)
IMPLEMENT_SERIAL(CHiliteRecord, CObject, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CHiliteRecordSet, CObArray, VERSIONABLE_SCHEMA | 1)

namespace {
const UserDataTexts kTexts{"Unable to open hilite file.\n Error Number = ",
                           "The Hilite file has become corrupted.\nYou may have lost the "
                           "highlighter marks data in the file!"};
} // namespace

CStoredHilite& CStoredHilite::operator=(const CStoredHilite& other) {
    if (this != &other) {
        m_dwSection = other.m_dwSection;
        m_dwStart = other.m_dwStart;
        m_dwLength = other.m_dwLength;
        m_dwDate = other.m_dwDate;
    }
    return *this;
}

BOOL CStoredHilite::operator==(const CStoredHilite& other) const {
    return m_dwSection == other.m_dwSection && m_dwStart == other.m_dwStart &&
           m_dwLength == other.m_dwLength && m_dwDate == other.m_dwDate;
}

void CHiliteList::Add(const CStoredHilite& mark) {
    m_marks.push_back(mark);
}

// The pointer leads into the vector, so it holds only until the next Add or removal; past the end
// it is null.
CStoredHilite* CHiliteList::GetAt(unsigned nIndex) {
    return nIndex < m_marks.size() ? &m_marks[nIndex] : nullptr;
}

void CHiliteList::RemoveAt(unsigned nIndex) {
    if (nIndex < m_marks.size())
        m_marks.erase(m_marks.begin() + nIndex);
}

CHiliteRecord::~CHiliteRecord() {
    delete m_pList;
}

void CHiliteRecord::Serialize(CArchive& ar) {
    CObject::Serialize(ar);
    if (ar.IsStoring()) {
        m_wCount = static_cast<WORD>(m_pList->GetCount());
        ar << m_dwRin << m_wCount;
        for (unsigned i = 0; i < m_wCount; ++i) {
            const CStoredHilite* m = m_pList->GetAt(i);
            ar << m->m_dwSection << m->m_dwStart << m->m_dwLength << m->m_dwDate;
        }
    } else {
        // Reads in the order of writing: number, count, then four DWORDs a mark. Two marks take 4
        // + 2 + 2 * 16 = 38 bytes.
        ar >> m_dwRin >> m_wCount;
        m_pList->RemoveAll();
        for (unsigned i = 0; i < m_wCount; ++i) {
            CStoredHilite m;
            ar >> m.m_dwSection >> m.m_dwStart >> m.m_dwLength >> m.m_dwDate;
            m_pList->Add(m);
        }
    }
}

CHiliteRecordSet::CHiliteRecordSet()
    : m_bDefaultPath(TRUE), m_strPath(OVUserDataPath("hilite.dat")) {
    Load();
}

CHiliteRecordSet::CHiliteRecordSet(const CString& strPath)
    : m_bDefaultPath(FALSE), m_strPath(strPath) {
    Load();
}

CHiliteRecordSet::~CHiliteRecordSet() {
    // The setting may have moved the folder while the program ran.
    if (m_bDefaultPath)
        m_strPath = OVUserDataPath("hilite.dat");
    // An exception must not leave a destructor, so a failed save is swallowed and the records are
    // still freed below.
    try {
        Save();
    } catch (CException* e) {
        e->Delete();
    } catch (...) {
    }
    RemoveAllRecords();
}

BOOL CHiliteRecordSet::Load() {
    return LoadUserDataFile(m_strPath, *this, RUNTIME_CLASS(CHiliteRecord), kTexts);
}

BOOL CHiliteRecordSet::Save() {
    // Runs from the end because RemoveAt moves the later records down; going forward would skip
    // one. A list got from GetHilites and still empty is deleted here, so fetch it again after a
    // save.
    for (INT_PTR i = GetSize() - 1; i >= 0; --i)
        if (GetRecord(i)->GetList()->GetCount() == 0) {
            delete GetRecord(i);
            RemoveAt(i);
        }
    return SaveUserDataFile(m_strPath, *this, kTexts);
}

CHiliteRecord* CHiliteRecordSet::FindRecord(DWORD dwRin) const {
    for (INT_PTR i = 0; i < GetSize(); ++i)
        if (GetRecord(i)->GetRin() == dwRin)
            return GetRecord(i);
    return nullptr;
}

// Makes an empty record for an unknown number, so the result is never null. The list stays the
// record's property.
CHiliteList* CHiliteRecordSet::GetHilites(DWORD dwRin) {
    if (CHiliteRecord* r = FindRecord(dwRin))
        return r->GetList();
    auto* r = new CHiliteRecord(dwRin);
    Add(r);
    return r->GetList();
}

void CHiliteRecordSet::AddHilite(DWORD dwRin, WORD wSection, WORD wStart, WORD wLength,
                                 DWORD dwDate) {
    // Without a record the mark is dropped: call GetHilites for the article first.
    if (CHiliteRecord* r = FindRecord(dwRin))
        r->GetList()->Add(CStoredHilite(wSection, wStart, wLength, dwDate));
}

void CHiliteRecordSet::RemoveHilite(DWORD dwRin, const CStoredHilite* pMark) {
    CHiliteRecord* r = FindRecord(dwRin);
    if (!r || !pMark)
        return;
    const CStoredHilite mark = *pMark; // the pointer may be into the list itself
    CHiliteList* list = r->GetList();
    // Of several equal marks only the first goes.
    for (unsigned i = 0; i < list->GetCount(); ++i)
        if (*list->GetAt(i) == mark) {
            list->RemoveAt(i);
            return;
        }
}

void CHiliteRecordSet::RemoveRecord(DWORD dwRin) {
    for (INT_PTR i = 0; i < GetSize(); ++i)
        if (GetRecord(i)->GetRin() == dwRin) {
            delete GetRecord(i);
            RemoveAt(i);
            return;
        }
}

void CHiliteRecordSet::RemoveAllRecords() {
    for (INT_PTR i = GetSize() - 1; i >= 0; --i)
        delete GetRecord(i);
    RemoveAll();
}
