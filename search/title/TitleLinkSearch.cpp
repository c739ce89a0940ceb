#include "search/title/TitleLinkSearch.h"

#include <algorithm>
#include <cstring>

#include "articles/data/RecordBytes.h"
#include "core/data/DataServices.h"
#include "core/data/HitList.h"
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

// Records read this many entries ahead of the reference being made.
constexpr size_t kAhead = 8;
// The gathered locations are compacted from this many on.
constexpr size_t kMinCompact = 4096;

// How many of the next kShortRun records belong to document d, and how many
// of those count; records == kShortRun when the document may go on past them.
constexpr uint32_t kShortRun = 8;
struct ShortRun {
    uint32_t records, hits;
};
ShortRun ScanShortRun(const unsigned char* p, WORD d) {
    uint32_t alive = 1, records = 0, hits = 0;
#pragma GCC unroll 8
    for (uint32_t j = 0; j < kShortRun; ++j, p += 10) {
        alive &= static_cast<uint32_t>(kw_doc(p) == d);
        records += alive;
        hits += alive & static_cast<uint32_t>(Counts(kw_location(p)));
    }
    return {records, hits};
}

// Once the best 100 are full, most documents of a frequent word rank below
// the last of them: an article with no tables after it and no more hits than
// the last ranked article (or as many and a higher number) changes nothing but
// the counts. Walks such documents from p, n records in the window, and
// returns how many records it took; it stops before any other document.
uint32_t SkipUnranked(const unsigned char* p, uint32_t n, DWORD lastTotal, DWORD lastDocument,
                      DWORD& items, DWORD& allHits) {
    uint32_t taken = 0;
    // The first record, the fixed look and the record after the document.
    while (n - taken > kShortRun + 1) {
        const WORD d = kw_doc(p);
        const uint32_t location = kw_location(p);
        if (d == 0 || IsTable(location))
            break;
        const ShortRun run = ScanShortRun(p + 10, d);
        if (run.records == kShortRun)
            break;
        const uint32_t records = 1 + run.records;
        if (IsTable(kw_location(p + 10 * records)))
            break;
        const DWORD hits = (Counts(location) ? 1 : 0) + run.hits;
        if (hits > lastTotal || (hits == lastTotal && d <= lastDocument))
            break;
        ++items;
        allHits += hits;
        taken += records;
        p += 10 * records;
    }
    return taken;
}

CTextLocation Location(uint32_t packed) {
    CTextLocation l;
    l.SetPacked(packed);
    return l;
}

// The records of a result straight from the reader's windows, one by one,
// with the place kept in the walk's own variables.
class RecordCursor {
public:
    explicit RecordCursor(KwReader& r) : m_r(r) { Load(); }
    // The current record; null at the end.
    const unsigned char* At() const { return m_p; }
    DWORD Position() const { return m_r.Position() + (m_count - m_left); }
    // Moves on from a current record.
    const unsigned char* Next() {
        if (--m_left != 0)
            return m_p += 10;
        m_r.Skip(m_count);
        Load();
        return m_p;
    }
    // The records from the current one to the end of its window.
    uint32_t Left() const { return m_left; }
    // Windows loaded so far: records seen since stay where they are while it holds.
    uint32_t Windows() const { return m_windows; }
    // Moves k records on (k <= Left()).
    const unsigned char* Take(uint32_t k) {
        m_p += 10 * k;
        m_left -= k;
        if (m_left == 0) {
            m_r.Skip(m_count);
            Load();
        }
        return m_p;
    }

private:
    void Load() {
        ++m_windows;
        m_p = m_r.Raw();
        m_left = m_count = m_p ? m_r.LeftInWindow() : 0;
        if (m_left == 0)
            m_p = nullptr;
    }

    KwReader& m_r;
    const unsigned char* m_p = nullptr;
    uint32_t m_left = 0, m_count = 0;
    uint32_t m_windows = 0;
};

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
    m_linkPlace.assign(m_titles.size() / 16 + 1, kNoPlace);
    m_bFileOpen = TRUE;
    return TRUE;
}

bool CTitleLinkSearch::ReadRecord(DWORD nDocument, DWORD& key, WORD& parent, std::string* title) {
    const size_t at = static_cast<size_t>(nDocument) * 16;
    if (!m_bFileOpen || at + 6 > m_titles.size()) {
        if (!m_bReadErrorShown)
            DisplayErrorMessage("Cannot read TITLELNK.DAT");
        m_bReadErrorShown = true;
        if (title)
            title->clear();
        return false;
    }
    const auto* p = reinterpret_cast<const unsigned char*>(m_titles.data()) + at;
    key = ov::articles::ReadDword(p);
    parent = ov::articles::ReadWord(p + 4);
    if (title) {
        // The title runs to the end of its line; the line end is not part of it.
        const char* from = m_titles.data() + at + 6;
        size_t n = std::min<size_t>(m_titles.size() - at - 6, 255);
        if (const void* cr = std::memchr(from, '\r', n))
            n = static_cast<size_t>(static_cast<const char*>(cr) - from);
        if (const void* lf = std::memchr(from, '\n', n))
            n = static_cast<size_t>(static_cast<const char*>(lf) - from);
        title->assign(from, n);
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
    m_slots.clear();
    m_order.clear();
    m_keys.clear();
    m_freeSlots.clear();
    m_overflow.clear();
    m_nLocations = 0; // the store itself is kept for the next search
    m_compactAt = kMinCompact;
    m_bReadErrorShown = false;
}

void CTitleLinkSearch::Insert(size_t at, TitleHit&& hit) {
    if (m_order.size() == kRanked) {
        const uint32_t dropped = m_order.back();
        m_order.pop_back();
        m_keys.pop_back();
        m_slots[dropped] = TitleHit();
        m_freeSlots.push_back(dropped);
    }
    // Above another exactly when its key is greater: more hits, then the lower
    // document. A table's entry has no total of its own, so it is above none.
    const uint64_t key = static_cast<uint64_t>(hit.total) << 32 | (0xFFFFFFFFu - hit.document);
    uint32_t slot = static_cast<uint32_t>(m_slots.size());
    if (!m_freeSlots.empty()) {
        slot = m_freeSlots.back();
        m_freeSlots.pop_back();
        m_slots[slot] = std::move(hit);
    } else {
        m_slots.push_back(std::move(hit));
    }
    const auto place = static_cast<long>(std::min(at, m_order.size()));
    m_order.insert(m_order.begin() + place, slot);
    m_keys.insert(m_keys.begin() + place, key);
}

void CTitleLinkSearch::Rank(CObList* pOut) {
    ClearTables();
    if (!m_pResult)
        return;
    DWORD items = 0, allHits = 0;
    std::vector<TitleHit>& pending = m_pending;
    // One pass over the records; each group's locations are gathered on the
    // way, so an entry that is listed never reads its records again.
    size_t lastArticle = 0; // one past the last entry of parent 0 in the ranked table
    DWORD lastTotal = 0, lastDocument = 0; // and that entry's rank
    KwReader reader(m_pResult);
    RecordCursor r(reader);
    const unsigned char* rec = r.At();
    while (rec) {
        if (lastArticle > 0 && m_order.size() >= kRanked) {
            const uint32_t taken =
                SkipUnranked(rec, r.Left(), lastTotal, lastDocument, items, allHits);
            if (taken > 0)
                rec = r.Take(taken); // short of the window's end
        }
        const WORD d = kw_doc(rec);
        if (d == 0)
            break;
        if (m_nLocations >= m_compactAt)
            CompactLocations();
        const size_t base = m_nLocations;
        const DWORD first = r.Position();
        const unsigned char* const groupStart = rec;
        const uint32_t groupWindow = r.Windows();
        DWORD location = kw_location(rec);
        const bool tableGroup = IsTable(location);
        DWORD hits = Counts(location) ? 1 : 0;
        DWORD records = 1;
        ++items;
        // A table document's locations are kept now, as it is listed whatever
        // its rank; an article's are only counted, and gathered once it enters
        // the best 100.
        if (tableGroup) {
            *LocationRoom(1) = location; // the first record's, whether it counts or not
            ++m_nLocations;
        }
        // The document's other records, a window at a time, without a branch
        // on whether a record counts. Most articles hold only a few: those are
        // counted from a fixed look at the next records, so the walk does not
        // mispredict where each document ends.
        rec = r.Take(1);
        bool ended = false;
        if (!tableGroup && rec && r.Left() > kShortRun) {
            const ShortRun run = ScanShortRun(rec, d);
            if (run.records < kShortRun) {
                hits += run.hits;
                records += run.records;
                rec = r.Take(run.records); // leaves records in the window
                ended = true;
            }
        }
        while (rec && !ended) {
            const uint32_t n = r.Left();
            uint32_t k = 0;
            if (tableGroup) {
                DWORD* const out = LocationRoom(n);
                DWORD* o = out;
                for (const unsigned char* p = rec; k < n && kw_doc(p) == d; ++k, p += 10) {
                    *o = kw_location(p);
                    o += Counts(*o) ? 1 : 0;
                }
                const auto kept = static_cast<DWORD>(o - out);
                hits += kept;
                m_nLocations += kept;
            } else {
                for (const unsigned char* p = rec; k < n && kw_doc(p) == d; ++k, p += 10)
                    hits += Counts(kw_location(p)) ? 1 : 0;
            }
            records += k;
            rec = r.Take(k);
            if (k < n)
                break;
        }
        const auto groupLocs = static_cast<DWORD>(m_nLocations - base);
        DWORD total = hits;
        if (!pending.empty())
            pending.clear();
        if (tableGroup) {
            TitleHit t;
            t.first = first;
            t.parent = ReadParentNumber(d);
            t.document = d;
            t.hits = hits;
            t.positionsFrom = 1;
            t.gathered = true;
            t.locFirst = static_cast<DWORD>(base);
            t.locCount = groupLocs;
            pending.push_back(std::move(t));
        }
        // The table documents that follow and belong to the same article.
        while (rec) {
            const WORD doc = kw_doc(rec);
            location = kw_location(rec);
            if (doc == 0 || !IsTable(location))
                break;
            if (pending.empty() || doc != pending.back().document) {
                const DWORD parent = ReadParentNumber(doc);
                if (parent != (tableGroup ? pending[0].parent : d))
                    break;
                TitleHit t;
                t.first = r.Position();
                t.parent = parent;
                t.document = doc;
                t.positionsFrom = 2;
                t.gathered = true;
                t.locFirst = static_cast<DWORD>(m_nLocations);
                pending.push_back(std::move(t));
                ++items;
            }
            // A table document's records count whatever their length.
            ++pending.back().hits;
            ++pending.back().locCount;
            ++total;
            *LocationRoom(1) = location;
            ++m_nLocations;
            rec = r.Next();
        }
        // A table document whose records go on past one outside the tables:
        // its list takes those too, so it is read from the result.
        if (rec && !pending.empty() && kw_doc(rec) == pending.back().document)
            pending.back().gathered = false;
        if (hits == 0) {
            m_nLocations = base;
            continue;
        }
        allHits += hits;
        const DWORD groupDoc = tableGroup ? pending[0].parent : d;
        // After the last article entry that ranks above the group, and its
        // tables; mostly that is the last article entry of the table, whose
        // place is kept, as only tables follow it.
        size_t p = 0;
        if (lastArticle > 0 &&
            (lastTotal > total || (lastTotal == total && lastDocument < groupDoc)))
            p = m_order.size();
        const uint64_t groupKey = static_cast<uint64_t>(total) << 32 | (0xFFFFFFFFu - groupDoc);
        for (size_t e = p ? 0 : lastArticle; e-- > 0;) {
            if (m_keys[e] > groupKey) {
                p = e + 1;
                while (p < m_order.size() && Ranked(p).parent != 0)
                    ++p;
                break;
            }
        }
        if (p >= kRanked) {
            // Out of the best 100: its table documents are listed at the end,
            // the last of them first.
            for (size_t k = pending.size(); k-- > 0;) {
                TitleHit& t = pending[k];
                if (t.gathered)
                    t.positions = Gathered(t);
                t.gathered = false;
                m_overflow.push_back(std::move(t));
            }
            m_nLocations = base;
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
            // Its records are read again from the window they stand in, or
            // from the result when the walk has left that window.
            group.gathered = r.Windows() == groupWindow;
            if (group.gathered) {
                DWORD* const out = LocationRoom(records);
                out[0] = kw_location(groupStart);
                DWORD* o = out + 1;
                for (DWORD j = 1; j < records; ++j) {
                    *o = kw_location(groupStart + 10 * j);
                    o += Counts(*o) ? 1 : 0;
                }
                group.locFirst = static_cast<DWORD>(m_nLocations);
                group.locCount = static_cast<DWORD>(o - out);
                m_nLocations += group.locCount;
            }
        }
        Insert(p, std::move(group));
        for (lastArticle = m_order.size(); lastArticle > 0; --lastArticle)
            if (Ranked(lastArticle - 1).parent == 0)
                break;
        if (lastArticle > 0) {
            lastTotal = Ranked(lastArticle - 1).total;
            lastDocument = Ranked(lastArticle - 1).document;
        }
    }
    for (uint32_t slot : m_order)
        m_ranked.push_back(std::move(m_slots[slot]));
    MakeReferences(m_ranked, pOut, kRanked);
    if (!m_overflow.empty())
        MakeReferences(m_overflow, pOut, m_overflow.size());
    if (!m_ranked.empty()) {
        m_pResult->total1 = allHits;
        m_pResult->total2 = items;
    }
}

void CTitleLinkSearch::GrowLocations(size_t n) {
    m_locations.resize(std::max({kMinCompact, m_nLocations + n, 2 * m_locations.size()}));
}

void CTitleLinkSearch::CompactLocations() {
    std::vector<DWORD> kept;
    for (uint32_t slot : m_order) {
        TitleHit& h = m_slots[slot];
        if (!h.gathered)
            continue;
        const auto from = m_locations.begin() + static_cast<long>(h.locFirst);
        h.locFirst = static_cast<DWORD>(kept.size());
        kept.insert(kept.end(), from, from + static_cast<long>(h.locCount));
    }
    m_nLocations = kept.size();
    m_locations.swap(kept);
    m_compactAt = std::max<size_t>(kMinCompact, 2 * m_nLocations);
}

std::unique_ptr<CHitList> CTitleLinkSearch::Gathered(const TitleHit& entry) const {
    auto list = std::make_unique<CHitList>();
    const DWORD* at = m_locations.data() + entry.locFirst;
    list->SetSize(static_cast<int>(entry.locCount));
    for (DWORD k = 0; k < entry.locCount; ++k)
        list->GetAt(k)->SetPacked(at[k]);
    return list;
}

std::unique_ptr<CHitList> CTitleLinkSearch::Positions(const TitleHit& entry) const {
    auto list = std::make_unique<CHitList>();
    KwReader r(m_pResult);
    r.Skip(entry.first);
    for (bool first = true; !r.AtEnd(); r.Next(), first = false) {
        KwRecord rec = r.Current();
        if (rec.doc != entry.document)
            break;
        if ((first && entry.positionsFrom == 1) || entry.positionsFrom == 2 || Counts(rec.location))
            list->Add(Location(rec.location));
    }
    return list;
}

void CTitleLinkSearch::FillFromRecord(CKWReference& ref, TitleHit& entry, DWORD key,
                                      const std::string& title) {
    if (!entry.positions && entry.gathered)
        entry.positions = Gathered(entry);
    else if (!entry.positions && entry.positionsFrom)
        entry.positions = Positions(entry);
    entry.gathered = false;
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
    // Documents near each other mostly have RINs near each other.
    size_t place = m_pTable ? m_pTable->GetRecords().size() : 0;
    for (size_t i = 0; i < table.size(); ++i) {
        TitleHit& entry = table[i];
        if (entry.document == kNoDocument || taken >= nCount)
            break;
        ++taken;
        // The records of the entries a few on are asked for now: a long
        // list's documents lie far apart in TITLELNK.DAT.
        if (i + kAhead < table.size()) {
            const size_t at = static_cast<size_t>(table[i + kAhead].document) * 16;
            if (at < m_titles.size())
                __builtin_prefetch(m_titles.data() + at);
            if (table[i + kAhead].document < m_linkPlace.size())
                __builtin_prefetch(m_linkPlace.data() + table[i + kAhead].document);
        }
        DWORD key = 0;
        WORD parent = 0;
        ReadRecord(entry.document, key, parent, &m_title);
        entry.articleKey = static_cast<LONG>(key);
        entry.parent = (entry.parent & 0xFFFF0000u) | parent;
        RomLinkRecord link = {};
        if (m_pTable) {
            // Where the document's RIN stood the last time, else near the last one.
            uint32_t* known =
                entry.document < m_linkPlace.size() ? &m_linkPlace[entry.document] : nullptr;
            if (known && *known != kNoPlace)
                place = *known;
            m_pTable->Lookup(static_cast<long>(key & 0xFFFFFF), &link, place);
            if (known)
                *known = static_cast<uint32_t>(place);
        }
        auto ref = std::make_unique<CKWReference>();
        ref->ApplyRomLink(link);
        FillFromRecord(*ref, entry, key, m_title);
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
