#pragma once
// The subject index: topic headings looked up in MASTER.NDX (the first key
// of every block, in memory) and SSUBJECT.NDX (the heading records, read a
// region at a time). A lookup normalises the query, compares it with the
// headings as typed and in inverted form, scores and ranks what it finds and
// keeps the best 100; each becomes a heading reference whose sub-references
// are the articles and cross-references filed under it.
#include <memory>
#include <string>
#include <vector>

#include "core/app/DiscFile.h"
#include "platform/afx/afx.h"
#include "search/subject/SubjectMaster.h"
#include "search/subject/SubjectRecord.h"

class CRomLinkTable;
class CTPReference;

class CSubjectIndex {
public:
    enum { kMaxHits = 100 };

    // The entries' references are completed from pTable (which the search
    // engine owns; null: they keep RIN 0).
    explicit CSubjectIndex(const CRomLinkTable* pTable = nullptr);
    ~CSubjectIndex();
    CSubjectIndex(const CSubjectIndex&) = delete;
    CSubjectIndex& operator=(const CSubjectIndex&) = delete;

    // Opens the files the first time; every call answers as the first did.
    BOOL Open();
    // Appends one heading reference per heading found, best first.
    void Search(LPCTSTR pszQuery, CObList* pResults);

    BOOL OpenSubjectIndex();
    void CloseSubjectIndex();
    // Fills the hit table with the ranked headings of a query.
    void LookupSubject(LPCTSTR pszQuery);
    int GetSubjectHitCount() const { return static_cast<int>(m_hits.size()); }
    // The hit's entry count, display heading and record into the reference.
    void GetSubjectHit(int nHit, CTPReference* pRef) const;
    // Appends one reference per entry of the heading reference's record.
    void BuildSubjectReferences(CTPReference* pHeading, CObList* pList) const;

    // A heading found, with the rank it holds.
    struct Hit {
        std::unique_ptr<unsigned char[]> bytes; // the record's copy
        SubjectRecord record;                   // its fields, inside the copy
        int category = 1, subcategory = 0, score = 0;
    };
    const std::vector<Hit>& GetHits() const { return m_hits; }
    // The forms of the last query.
    const std::string& GetNormalisedQuery() const { return m_query; }
    const std::string& GetInvertedQuery() const { return m_inverted; }

private:
    enum class Pass { Direct, Inverted };
    void RunPass(const std::string& regionKey, Pass pass);
    bool IsDuplicate(const SubjectRecord& rec) const;
    void Insert(const SubjectRecord& rec, int category, int subcategory, bool inexact, bool hyphen);
    void Rank();

    const CRomLinkTable* m_pTable;
    BOOL m_bOpened = FALSE;
    BOOL m_bOpenResult = FALSE;
    BOOL m_bFilesOpen = FALSE;
    CSubjectMaster m_master;
    CDiscFile m_file; // SSUBJECT.NDX
    std::vector<Hit> m_hits;
    std::string m_query, m_inverted, m_bracket;
    int m_nSuffix = 2;
    bool m_bResort = true;
};
