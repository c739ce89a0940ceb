/*
 * Answers a query from the subject index, the title search or both in turn, and merges the hits
 * into the caller's list. Search sets the mode, and DoSearch starts the engine on first use,
 * gathers hits and flattens topics before merging. The engine owns both search parts, which are
 * built on the address of its one link table. SearchTitles and FindInArticle do not start the
 * engine: without a title search they do nothing.
 */
#include "search/engine/SearchEngine.h"

#include <cstring>
#include <memory>

#include "core/data/TPReference.h"
#include "search/subject/SubjectIndex.h"
#include "search/title/TitleLinkSearch.h"

CSearchEngine::CSearchEngine() = default;

CSearchEngine::~CSearchEngine() {
    DeleteParts();
}

// Nulling the pointers lets this run repeatedly, as Initialize does. From the destructor it runs
// while m_table still exists, which the parts were given by address.
void CSearchEngine::DeleteParts() {
    delete m_pSubjectIndex;
    m_pSubjectIndex = nullptr;
    delete m_pTitleSearch;
    m_pTitleSearch = nullptr;
}

BOOL CSearchEngine::Initialize() {
    BOOL result = FALSE;
    // A failed start leaves nothing half made and the engine unstarted, so
    // DoSearch tries again rather than reach for parts that are gone.
    DeleteParts();
    m_bInitialized = FALSE;
    m_pSubjectIndex = new CSubjectIndex(&m_table);
    if (m_pSubjectIndex->Open()) {
        m_pTitleSearch = new CTitleLinkSearch(&m_table);
        if (m_pTitleSearch->Open() && LoadRomLinkTable()) {
            m_bInitialized = TRUE;
            result = TRUE;
        }
    }
    if (!result)
        DeleteParts();
    m_bSearching = FALSE;
    return result;
}

BOOL CSearchEngine::LoadRomLinkTable() {
    return m_table.Load();
}

// Returns the size in bytes, not the number of records; null text or a parse that yields nothing
// gives 0.
DWORD CSearchEngine::ParseRomLinkText(const char* pszText, std::vector<RomLinkRecord>& table) {
    if (!pszText || CRomLinkTable::Parse(pszText, std::strlen(pszText), table) == 0)
        return 0;
    return static_cast<DWORD>(table.size() * sizeof(RomLinkRecord));
}

BOOL CSearchEngine::GetRomLinkRecord(long nRin, RomLinkRecord* pOut) {
    if (!m_table.IsLoaded())
        return FALSE;
    return m_table.Lookup(nRin, pOut);
}

const CRomLinkTable* CSearchEngine::GetRomLinkTable() const {
    return m_table.IsLoaded() ? &m_table : nullptr;
}

// With no table the call still returns TRUE and hands back a default record, whereas
// GetRomLinkRecord returns FALSE when the table isn't loaded.
BOOL CSearchEngine::LookupRomLink(const CRomLinkTable* pTable, long nRin, RomLinkRecord* pOut) {
    if (!pTable) {
        if (pOut)
            *pOut = RomLinkRecord{};
        return TRUE;
    }
    return pTable->Lookup(nRin, pOut);
}

void CSearchEngine::Search(LPCTSTR pszQuery, CReferenceList* pResults, BOOL bTopic) {
    m_bSearching = TRUE;
    m_bTopic = bTopic;
    DoSearch(pszQuery, pResults);
    m_bSearching = FALSE;
}

void CSearchEngine::DoSearch(LPCTSTR pszQuery, CReferenceList* pResults) {
    if (!m_bInitialized)
        Initialize();
    if (!m_bInitialized || !pResults)
        return;
    auto titles = std::make_unique<CReferenceList>();
    auto topics = std::make_unique<CReferenceList>();
    // Topic mode falls back to titles only when the subject index finds nothing, so one of the two
    // lists is always empty at the merge.
    if (m_bTopic) {
        m_pSubjectIndex->Search(pszQuery, topics.get());
        if (topics->IsEmpty())
            m_pTitleSearch->Search(pszQuery, titles.get(), m_bTabSyntax);
    } else {
        m_pTitleSearch->Search(pszQuery, titles.get(), m_bTabSyntax);
    }
    std::unique_ptr<CReferenceList> flat(FlattenSubjectHits(topics.release()));
    MergeResults(pResults, flat.get(), titles.get());
}

// Takes ownership of pTopicHits and returns a new list the caller must delete. Each topic is
// followed by its own sub-references: A with a1 and a2, then B, gives A, a1, a2, B.
CReferenceList* CSearchEngine::FlattenSubjectHits(CReferenceList* pTopicHits) {
    std::unique_ptr<CReferenceList> topics(pTopicHits);
    auto flat = std::make_unique<CReferenceList>();
    while (topics && !topics->IsEmpty()) {
        CReference* topic = topics->RemoveFirst();
        flat->Add(topic);
        if (CReferenceList* subs = topic->GetSubReferences()) {
            while (!subs->IsEmpty())
                flat->Add(subs->RemoveFirst());
            topic->SetSubReferences(nullptr);
        }
    }
    return flat.release();
}

void CSearchEngine::MergeResults(CReferenceList* pResults, CReferenceList* pFlat,
                                 CReferenceList* pTitles) {
    if (pResults)
        pResults->Merge(pFlat, pTitles);
}

void CSearchEngine::SearchTitles(LPCTSTR pszQuery, CObList* pList) {
    if (!m_pTitleSearch)
        return;
    // The flag is off just for this call and TRUE afterwards, because DoSearch passes the same
    // member to its title searches.
    m_bTabSyntax = FALSE;
    m_pTitleSearch->Search(pszQuery, pList, m_bTabSyntax);
    m_bTabSyntax = TRUE;
}

CKWReference* CSearchEngine::FindInArticle(const CString& strText, long nArticleRin) {
    if (!m_pTitleSearch)
        return nullptr;
    m_bTabSyntax = FALSE;
    CKWReference* found = m_pTitleSearch->FindInArticle(strText, nArticleRin);
    m_bTabSyntax = TRUE;
    return found;
}
