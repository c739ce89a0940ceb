/*
 * Ties a CWanderlaneRecSet to the base class's list data and reopens it when the category or
 * content changes. m_pSet owns the set while m_pRecordset points to the same object, so the two
 * have to be set and cleared together.
 */
#include "browse/wanderlane/WanderlaneVirtualData.h"

#include "browse/wanderlane/WanderlaneVocabulary.h"
#include "core/data/DataServices.h"
#include "core/services/MessageBoxService.h"

IMPLEMENT_DYNAMIC(CWanderlaneVirtualData, COVDBVirtualData)

CWanderlaneVirtualData::CWanderlaneVirtualData(CXDatabase* pDb) {
    if (!pDb)
        if (CDataServices* services = GetDataServices())
            pDb = services->GetDatabase();
    if (!pDb) {
        // A record set on no database could only fail later, and worse.
        OVMessageBox("Unable to get Database in CWanderlaneVirtualData\nPlease Reinstall Orvalen",
                     nullptr, MB_OK);
        // m_pSet stays null here, which is what HasDatabase reports and the other methods test.
        return;
    }
    m_pDatabase = pDb;
    m_pSet = std::make_unique<CWanderlaneRecSet>(pDb);
    m_pSet->SetSQL("[Wanderlane Data]");
    m_pRecordset = m_pSet.get();
}

CWanderlaneVirtualData::~CWanderlaneVirtualData() {
    // Cleared first because m_pSet is destroyed before the base destructor runs, which would
    // otherwise find a dangling pointer.
    m_pRecordset = nullptr;
    if (m_pSet && m_pSet->IsOpen())
        m_pSet->Close();
}

BOOL CWanderlaneVirtualData::OpenEmpty() {
    if (!m_pSet || !m_pDatabase || !static_cast<CXDatabase*>(m_pDatabase)->IsOpen())
        return FALSE;
    // 'aaa' is none of the content codes in the vocabulary's conditions.
    m_pSet->m_strFilter = "[content] = 'aaa'";
    try {
        return m_pSet->Open(nullptr, FALSE);
    } catch (CException* e) {
        // Reported by the set already.
        e->Delete();
        return FALSE;
    }
}

long CWanderlaneVirtualData::SetFilter(int nCategory, int nContent) {
    if (!m_pSet)
        return 0;
    const CString previous = m_pSet->m_strFilter;
    m_pSet->SetCategory(nCategory);
    m_pSet->SetContent(nContent);
    m_pSet->m_strFilter =
        wanderlane::BuildItemFilter(nCategory, nContent, m_pSet->GetShowFlag(),
                                    m_pSet->GetWhichCD(), m_pSet->GetExcludeArticles());
    // An unchanged filter on an open set costs no query. A set that is not open is tried again
    // even with the same filter.
    if (m_pSet->m_strFilter != previous || !m_pSet->IsOpen()) {
        if (m_pSet->IsOpen())
            m_pSet->Close();
        m_pSet->Open(nullptr, FALSE);
    }
    return m_pSet->GetRecordCount();
}
