#pragma once
// The search engine: the one entry through which the program searches and
// learns where an item is stored. It owns the subject index, the title
// search and the resource link table. A topic search runs the subject index
// and, when that finds no heading, the title search; a word search runs the
// title search alone; the hits come back as one merged reference list.
#include "core/data/ReferenceList.h"
#include "core/data/RomLinkRecord.h"
#include "platform/afx/afx.h"
#include "search/romlink/RomLinkTable.h"

class CKWReference;
class CSubjectIndex;
class CTitleLinkSearch;

class CSearchEngine {
public:
    CSearchEngine();
    ~CSearchEngine();
    CSearchEngine(const CSearchEngine&) = delete;
    CSearchEngine& operator=(const CSearchEngine&) = delete;

    // Opens the subject index and the title search (which starts the keyword
    // engine) and loads the resource link table; FALSE when a part cannot be
    // had (the reader has been told). The user exception when disc 1 cannot
    // be found or the table is too long.
    BOOL Initialize();
    BOOL LoadRomLinkTable();
    // Bytes used by the records of a text (12 a record); the user exception
    // after its message past 30,000 records.
    static DWORD ParseRomLinkText(const char* pszText, std::vector<RomLinkRecord>& table);

    // FALSE when the table is not loaded; otherwise the record of nRin or of
    // the default item of its range.
    BOOL GetRomLinkRecord(long nRin, RomLinkRecord* pOut);
    // The table, for a batch of look-ups (null before it is loaded).
    const CRomLinkTable* GetRomLinkTable() const;
    static BOOL LookupRomLink(const CRomLinkTable* pTable, long nRin, RomLinkRecord* pOut);

    // The search tab's search: topic (the subject index first) or word.
    void Search(LPCTSTR pszQuery, CReferenceList* pResults, BOOL bTopic);
    void DoSearch(LPCTSTR pszQuery, CReferenceList* pResults);
    // Each topic with its entries right after it, as one list (topic hits
    // is deleted).
    CReferenceList* FlattenSubjectHits(CReferenceList* pTopicHits);
    void MergeResults(CReferenceList* pResults, CReferenceList* pFlat, CReferenceList* pTitles);
    // A title search in the plain syntax (no wildcard choice), for the timeline.
    void SearchTitles(LPCTSTR pszQuery, CObList* pList);
    // The positions of a text in one article, as a new reference the caller
    // owns; NULL when the text does not occur there ("Text not found.").
    CKWReference* FindInArticle(const CString& strText, long nArticleRin);

    BOOL IsInitialized() const { return m_bInitialized; }
    BOOL IsSearching() const { return m_bSearching; }
    BOOL IsTopicMode() const { return m_bTopic; }
    BOOL GetTabSyntax() const { return m_bTabSyntax; }
    CSubjectIndex* GetSubjectIndex() const { return m_pSubjectIndex; }
    CTitleLinkSearch* GetTitleSearch() const { return m_pTitleSearch; }

private:
    void DeleteParts();

    BOOL m_bInitialized = FALSE;
    BOOL m_bSearching = FALSE;
    BOOL m_bTopic = TRUE;
    CSubjectIndex* m_pSubjectIndex = nullptr;
    CTitleLinkSearch* m_pTitleSearch = nullptr;
    CRomLinkTable m_table;
    BOOL m_bTabSyntax = TRUE;
};
