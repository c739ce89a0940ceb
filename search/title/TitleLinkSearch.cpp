#include "search/title/TitleLinkSearch.h"

#include <algorithm>
#include <cstring>

#include "articles/data/HitList.h"
#include "core/data/DataServices.h"
#include "search/common/DisplayErrorMessage.h"
#include "search/keyword/keyword.h"
#include "search/keyword/kw_list.h"
#include "search/keyword/kw_wild.h"
#include "search/romlink/RomLinkTable.h"

namespace {

// A record counts when its marked length is not 0.
bool Counts(uint32_t location) {
    return (location >> 25) != 0;
}
// Tables are sections 200 and up (200 + the table's index), as the article
// record addresses them and the index builder stores them.
bool IsTable(uint32_t location) {
    return (location & 0xFF) >= 200;
}

CTextLocation Location(uint32_t packed) {
    CTextLocation l;
    l.SetPacked(packed);
    return l;
}

} // namespace

CTitleLinkSearch::CTitleLinkSearch(const CRomLinkTable* pTable) : m_pTable(pTable) {}

CTitleLinkSearch::~CTitleLinkSearch() {
    if (m_bOpened)
        kw_end();
}

BOOL CTitleLinkSearch::Open() {
    if (m_bOpened)
        return FALSE;
    if (!kw_init())
        return FALSE;
    m_bOpened = TRUE;
    CDataServices* services = GetDataServices();
    CString folder = services ? services->GetProgramFolder() : CString();
    if (!folder.IsEmpty() && folder[folder.GetLength() - 1] != '\\')
        folder += '\\';
    CFile file;
    if (folder.IsEmpty() ||
        !file.Open(folder + "TITLELNK.DAT", CFile::modeRead | CFile::shareDenyWrite)) {
        DisplayErrorMessage("Cannot open TITLELNK.DAT");
        return FALSE;
    }
    // Held whole: 16 bytes a document, at most about a megabyte, read
    // record by record for every search otherwise.
    try {
        const DWORD length = file.GetLength();
        m_titles.resize(length);
        if (file.Read(m_titles.data(), length) != length)
            AfxThrowFileException(CFileException::endOfFile);
    } catch (CFileException* e) {
        e->Delete();
        m_titles.clear();
        DisplayErrorMessage("Cannot open TITLELNK.DAT");
        return FALSE;
    }
    m_bFileOpen = TRUE;
    return TRUE;
}

bool CTitleLinkSearch::ReadRecord(DWORD nDocument, DWORD& key, WORD& parent, std::string* title) {
    const size_t at = static_cast<size_t>(nDocument) * 16;
    if (!m_bFileOpen || at + 6 > m_titles.size()) {
        if (!m_bReadErrorShown)
            DisplayErrorMessage("Cannot read TITLELNK.DAT");
        m_bReadErrorShown = true;
        return false;
    }
    const auto* p = reinterpret_cast<const unsigned char*>(m_titles.data()) + at;
    key = static_cast<DWORD>(p[0]) | static_cast<DWORD>(p[1]) << 8 |
          static_cast<DWORD>(p[2]) << 16 | static_cast<DWORD>(p[3]) << 24;
    parent = static_cast<WORD>(p[4] | p[5] << 8);
    if (title) {
        // The title runs to the end of its line; the line end is not part of it.
        const size_t from = at + 6;
        size_t end = m_titles.find_first_of("\r\n", from);
        if (end == std::string::npos)
            end = m_titles.size();
        *title = m_titles.substr(from, std::min<size_t>(end - from, 255));
    }
    return true;
}

WORD CTitleLinkSearch::ReadParentNumber(DWORD nDocument) {
    DWORD key = 0;
    WORD parent = 0;
    return ReadRecord(nDocument, key, parent, nullptr) ? parent : 0;
}

void CTitleLinkSearch::Search(LPCTSTR pszQuery, CObList* pOut, BOOL bTabSyntax) {
    if (!m_bOpened)
        Open();
    if (!m_bOpened)
        return;
    // The tab's syntax lets the reader choose the words of each wildcard first.
    m_pResult =
        bTabSyntax ? kw_search_wild(pszQuery ? pszQuery : "") : kw_search(pszQuery ? pszQuery : "");
    if (!m_pResult)
        return;
    m_overflow.clear();
    Rank(pOut);
}

void CTitleLinkSearch::ClearTables() {
    m_ranked.clear();
    m_overflow.clear();
    m_bReadErrorShown = false;
}

void CTitleLinkSearch::Insert(size_t at, TitleHit&& hit) {
    if (m_ranked.size() == kRanked)
        m_ranked.pop_back();
    m_ranked.insert(m_ranked.begin() + static_cast<long>(std::min(at, m_ranked.size())),
                    std::move(hit));
}

void CTitleLinkSearch::Rank(CObList* pOut) {
    ClearTables();
    if (!m_pResult)
        return;
    DWORD items = 0, allHits = 0;
    std::vector<TitleHit> pending; // the table documents of the group under way
    KwReader r(m_pResult);
    while (!r.AtEnd()) {
        KwRecord rec = r.Current();
        if (rec.doc == 0)
            break;
        const DWORD d = rec.doc;
        const DWORD first = r.Position();
        const bool tableGroup = IsTable(rec.location);
        // Position lists are made for the entries listed only (MakeReferences):
        // a frequent word has thousands of documents and lists 100.
        DWORD hits = Counts(rec.location) ? 1 : 0;
        ++items;
        for (r.Next(); !r.AtEnd(); r.Next()) {
            rec = r.Current();
            if (rec.doc != d)
                break;
            if (Counts(rec.location))
                ++hits;
        }
        DWORD total = hits;
        pending.clear();
        if (tableGroup) {
            TitleHit t;
            t.first = first;
            t.parent = ReadParentNumber(d);
            t.document = d;
            t.hits = hits;
            t.positionsFrom = 1;
            pending.push_back(std::move(t));
        }
        // The table documents that follow and belong to the same article.
        while (!r.AtEnd()) {
            rec = r.Current();
            if (rec.doc == 0 || !IsTable(rec.location))
                break;
            if (pending.empty() || rec.doc != pending.back().document) {
                const DWORD parent = ReadParentNumber(rec.doc);
                if (parent != (tableGroup ? pending[0].parent : d))
                    break;
                TitleHit t;
                t.first = r.Position();
                t.parent = parent;
                t.document = rec.doc;
                t.positionsFrom = 2;
                pending.push_back(std::move(t));
                ++items;
            }
            if (Counts(rec.location)) {
                ++pending.back().hits;
                ++total;
            }
            r.Next();
        }
        if (hits == 0)
            continue;
        allHits += hits;
        const DWORD groupDoc = tableGroup ? pending[0].parent : d;
        // After the last article entry that ranks above the group, and its tables.
        size_t p = 0;
        for (size_t e = m_ranked.size(); e-- > 0;) {
            const TitleHit& h = m_ranked[e];
            if (h.parent != 0)
                continue;
            if (h.total > total || (h.total == total && h.document < groupDoc)) {
                p = e + 1;
                while (p < m_ranked.size() && m_ranked[p].parent != 0)
                    ++p;
                break;
            }
        }
        if (p >= kRanked) {
            // Out of the best 100: its table documents are listed at the end.
            for (TitleHit& t : pending)
                m_overflow.push_back(std::move(t));
            continue;
        }
        for (size_t k = pending.size(); k-- > 0;)
            Insert(p, std::move(pending[k]));
        TitleHit group;
        group.first = first;
        group.total = total;
        group.document = groupDoc;
        if (!tableGroup) {
            group.hits = hits;
            group.positionsFrom = 1;
        }
        Insert(p, std::move(group));
    }
    MakeReferences(m_ranked, pOut, kRanked);
    if (!m_overflow.empty())
        MakeReferences(m_overflow, pOut, m_overflow.size());
    if (!m_ranked.empty()) {
        m_pResult->total1 = allHits;
        m_pResult->total2 = items;
    }
}

std::unique_ptr<CHitList> CTitleLinkSearch::Positions(const TitleHit& entry) const {
    auto list = std::make_unique<CHitList>();
    KwReader r(m_pResult);
    r.Skip(entry.first);
    for (bool first = true; !r.AtEnd(); r.Next(), first = false) {
        KwRecord rec = r.Current();
        if (rec.doc != entry.document)
            break;
        if ((first && entry.positionsFrom == 1) || Counts(rec.location))
            list->Add(Location(rec.location));
    }
    return list;
}

void CTitleLinkSearch::FillFromRecord(CKWReference& ref, TitleHit& entry, DWORD key,
                                      const std::string& title) {
    if (!entry.positions && entry.positionsFrom)
        entry.positions = Positions(entry);
    ref.SetPositionList(entry.positions.release());
    ref.SetOutlineLevel(3);
    ref.SetTitle(title.c_str());
    ref.m_nArticleKey = key;
    ref.m_nHits = entry.hits;
    ref.m_nDocument = entry.document;
    ref.m_nParent = entry.parent;
    ref.m_nFirst = entry.first;
    ref.m_nTotal = entry.total;
    ref.m_dwWord1 = entry.word1;
    ref.m_dwWord2 = entry.word2;
    ref.m_wWord = entry.swap;
}

void CTitleLinkSearch::MakeReferences(std::vector<TitleHit>& table, CObList* pOut, size_t nCount) {
    if (!pOut)
        return;
    size_t taken = 0;
    for (TitleHit& entry : table) {
        if (entry.document == kNoDocument || taken >= nCount)
            break;
        ++taken;
        DWORD key = 0;
        WORD parent = 0;
        std::string title;
        ReadRecord(entry.document, key, parent, &title);
        entry.articleKey = static_cast<LONG>(key);
        entry.parent = (entry.parent & 0xFFFF0000u) | parent;
        RomLinkRecord link = {};
        if (m_pTable)
            m_pTable->Lookup(static_cast<long>(key & 0xFFFFFF), &link);
        auto ref = std::make_unique<CKWReference>();
        ref->ApplyRomLink(link);
        FillFromRecord(*ref, entry, key, title);
        pOut->AddTail(ref.get());
        ref.release();
    }
}

BOOL CTitleLinkSearch::FillReference(TitleHit& entry, CKWReference* pRef, long nRin) {
    if (entry.document == kNoDocument)
        return FALSE;
    DWORD key = 0;
    WORD parent = 0;
    std::string title;
    if (!ReadRecord(entry.document, key, parent, &title) || !pRef)
        return FALSE;
    RomLinkRecord link = {};
    if (m_pTable)
        m_pTable->Lookup(static_cast<long>(key & 0xFFFFFF), &link);
    pRef->m_nArticleKey = key;
    pRef->SetRomLocation(link.nRin, link.dwLocation & 0xFFFFFF, link.dwLocation >> 24);
    if (pRef->GetRin() != nRin)
        return FALSE;
    pRef->ApplyRomLink(link);
    FillFromRecord(*pRef, entry, key, title);
    return TRUE;
}

CKWReference* CTitleLinkSearch::FindInArticle(const CString& strText, long nArticleRin) {
    if (!m_bOpened)
        Open();
    if (!m_bOpened)
        return nullptr;
    m_pResult = kw_search(strText);
    if (!m_pResult)
        return nullptr;
    m_bReadErrorShown = false;
    std::unique_ptr<CKWReference> found;
    KwReader r(m_pResult);
    while (!r.AtEnd()) {
        KwRecord rec = r.Current();
        if (rec.doc == 0)
            break;
        TitleHit entry;
        entry.document = rec.doc;
        entry.first = r.Position();
        const bool table = IsTable(rec.location);
        entry.positions = std::make_unique<CHitList>();
        entry.positions->Add(Location(rec.location));
        entry.hits = Counts(rec.location) ? 1 : 0;
        for (r.Next(); !r.AtEnd(); r.Next()) {
            rec = r.Current();
            if (rec.doc != entry.document)
                break;
            if (Counts(rec.location)) {
                ++entry.hits;
                entry.positions->Add(Location(rec.location));
            }
        }
        if (table || entry.hits == 0)
            continue;
        entry.total = entry.hits;
        CKWReference local;
        if (FillReference(entry, &local, nArticleRin))
            found.reset(local.Clone());
    }
    return found.release();
}
