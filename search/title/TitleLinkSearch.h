#pragma once
// The title search: runs the keyword engine on a query and turns its result,
// sorted by document, into ranked references: one per document that holds
// hits (the hits become its position list), the best 100 by number of hits,
// each article followed by its table documents. TITLELNK.DAT gives every
// document's article, parent and title: document n's record at n × 16.
#include <memory>
#include <string>
#include <vector>

#include "platform/afx/afx.h"
#include "search/title/KWReference.h"

class CHitList;
class CRomLinkTable;
struct KwTerm;

class CTitleLinkSearch {
public:
    enum { kRanked = 100, kNoDocument = 65535 };

    // A ranked document, or a table document of a group.
    struct TitleHit {
        DWORD first = 0, hits = 0, total = 0;
        DWORD word1 = 0, word2 = 0;
        WORD swap = 0;
        LONG articleKey = -1;
        DWORD parent = 0;
        DWORD document = kNoDocument;
        std::unique_ptr<CHitList> positions;
        // Where its position list comes from, made only when it is listed:
        // 0 none, 1 the first record and the counted ones after it, 2 all of them.
        BYTE positionsFrom = 0;
        // Those locations as the ranking gathered them (locCount from locFirst
        // in the ranking's store), or read again from the result when false.
        bool gathered = false;
        DWORD locFirst = 0, locCount = 0;
    };

    // References are completed from pTable (owned by the search engine).
    explicit CTitleLinkSearch(const CRomLinkTable* pTable = nullptr);
    ~CTitleLinkSearch();
    CTitleLinkSearch(const CTitleLinkSearch&) = delete;
    CTitleLinkSearch& operator=(const CTitleLinkSearch&) = delete;

    // Starts the keyword engine and reads TITLELNK.DAT from the program
    // folder; once (FALSE when already opened).
    BOOL Open();
    BOOL IsOpen() const { return m_bOpened; }
    // Appends the ranked references of a query: in the search tab's syntax
    // (each wildcard's words chosen first) or the plain one.
    void Search(LPCTSTR pszQuery, CObList* pOut, BOOL bTabSyntax);
    // A new reference to the article with the positions of the text in it
    // (the caller owns it), or NULL when the text does not occur there.
    CKWReference* FindInArticle(const CString& strText, long nArticleRin);

    // The ranking of the last result into pOut.
    void Rank(CObList* pOut);
    void MakeReferences(std::vector<TitleHit>& table, CObList* pOut, size_t nCount);
    BOOL FillReference(TitleHit& entry, CKWReference* pRef, long nRin);
    void ClearTables();
    WORD ReadParentNumber(DWORD nDocument);

    // The last result term and the ranked and overflow tables (tests).
    KwTerm* GetResult() const { return m_pResult; }
    void SetResult(KwTerm* pTerm) { m_pResult = pTerm; }

private:
    // Document n's record: article key, parent and title; false (after the
    // message, once a search) when it lies outside the file.
    bool ReadRecord(DWORD nDocument, DWORD& key, WORD& parent, std::string* title);
    // Enters an entry into the ranked order at place `at`, the 100th
    // dropping out when the order is full.
    void Insert(size_t at, TitleHit&& hit);
    TitleHit& Ranked(size_t at) { return m_slots[m_order[at]]; }
    // The position list of an entry, read again from the result.
    std::unique_ptr<CHitList> Positions(const TitleHit& entry) const;
    // The position list of locations the ranking gathered.
    std::unique_ptr<CHitList> Gathered(const TitleHit& entry) const;
    // Keeps the gathered locations of the ranked entries only.
    void CompactLocations();
    // Room for n more locations after the first m_nLocations.
    DWORD* LocationRoom(size_t n) {
        if (m_nLocations + n > m_locations.size())
            GrowLocations(n);
        return m_locations.data() + m_nLocations;
    }
    void GrowLocations(size_t n);
    void FillFromRecord(CKWReference& ref, TitleHit& entry, DWORD key, const std::string& title);

    const CRomLinkTable* m_pTable;
    BOOL m_bOpened = FALSE;
    BOOL m_bFileOpen = FALSE;
    bool m_bReadErrorShown = false;
    KwTerm* m_pResult = nullptr;
    std::string m_titles; // TITLELNK.DAT
    std::vector<TitleHit> m_ranked, m_overflow;
    // While ranking: the entries in slots and their order, so that entering
    // one moves numbers, not entries.
    std::vector<TitleHit> m_slots;
    std::vector<uint32_t> m_order, m_freeSlots;
    std::vector<uint64_t> m_keys;    // the rank of each entry in m_order, as one number
    std::vector<TitleHit> m_pending; // the table documents of the group under way
    // The locations of the ranked entries and of the group under way; those of
    // entries pushed out stay until the store has doubled since it was compacted.
    // The first m_nLocations are in use; the rest is room, kept between searches.
    std::vector<DWORD> m_locations;
    size_t m_nLocations = 0;
    size_t m_compactAt = 0;
    std::string m_title; // the title of the reference being made
    // For each document, where its RIN stood in the link table when last looked
    // up: lists of frequent words share most of their documents, and a search
    // from the right place is a single comparison. Only ever a hint.
    static constexpr uint32_t kNoPlace = 0xFFFFFFFFu;
    std::vector<uint32_t> m_linkPlace;
};
