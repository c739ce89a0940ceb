/*
 * Turns a typed topic into ranked heading references by scanning stretches of a sorted record file
 * and comparing the records there with the query. Opening decodes the master keys into memory and
 * leaves the record file open. A lookup asks the master which blocks to read for each form of the
 * query, puts the matches into an ordered hit table and then adjusts that order. Hits own copies
 * of their records and references point into those copies, so a reference's entries have to be
 * built before the next lookup or close drops them.
 */
#include "search/subject/SubjectIndex.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "articles/data/RecordBytes.h"
#include "core/app/DataFileKind.h"
#include "core/data/ReferenceList.h"
#include "core/data/TPReference.h"
#include "core/data/TextLocation.h"
#include "core/services/DataFileLocatorService.h"
#include "search/common/DisplayErrorMessage.h"
#include "search/keyword/kw_staged_set.h"
#include "search/romlink/RomLinkTable.h"
#include "search/subject/SubjectMatch.h"
#include "search/subject/SubjectQuery.h"

namespace {

std::string InFolder(std::string folder, const char* name) {
    if (!folder.empty() && folder.back() != '\\')
        folder += '\\';
    return folder + name;
}

// Letters of the display heading's bracket text that agree with b from its start.
size_t SharedBracket(const char* display, const std::string& b) {
    // Only the display side goes through SubjectUpper, so b has to arrive already in that form. No
    // bracket, or a first letter that differs, gives 0.
    const char* open = std::strchr(display, '[');
    if (!open)
        return 0;
    size_t n = 0;
    for (const char* p = open + 1; *p && *p != ']' && n < b.size(); ++p, ++n)
        if (SubjectUpper(*p) != b[n])
            break;
    return n;
}

} // namespace

CSubjectIndex::CSubjectIndex(const CRomLinkTable* pTable) : m_pTable(pTable) {}

CSubjectIndex::~CSubjectIndex() {
    if (m_bOpened)
        CloseSubjectIndex();
}

BOOL CSubjectIndex::Open() {
    if (!m_bOpened) {
        // An exception from OpenSubjectIndex leaves m_bOpened FALSE, so a later call tries again;
        // a FALSE result is remembered and not retried.
        m_bOpenResult = OpenSubjectIndex();
        m_bOpened = TRUE;
    }
    return m_bOpenResult;
}

BOOL CSubjectIndex::OpenSubjectIndex() {
    std::string masters, records;
    if (!OVLocateDataFile(masters, kindArticleStore, 1, TRUE))
        AfxThrowUserException();
    // A set the writer was stopped moving in is finished first.
    kw_finish_staged_set(masters);
    CFile master;
    if (!master.Open(InFolder(masters, "MASTER.NDX").c_str(),
                     CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary)) {
        DisplayErrorMessage(">>> Error opening master index file");
        return FALSE;
    }
    if (!OVLocateDataFile(records, kindIndexFolder, 1, TRUE))
        AfxThrowUserException();
    if (records != masters)
        kw_finish_staged_set(records);
    if (!m_file.Open(InFolder(records, "SSUBJECT.NDX").c_str(),
                     CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary)) {
        DisplayErrorMessage(">>> Error opening sorted subject index file");
        return FALSE;
    }
    std::vector<unsigned char> bytes;
    try {
        const DWORD length = master.GetLength();
        try {
            bytes.resize(length);
        } catch (const std::bad_alloc&) {
            DisplayErrorMessage(">>> Insufficient memory for master index");
            // m_bFilesOpen is still FALSE here, so CloseSubjectIndex would not close m_file; this
            // path has to.
            m_file.Close();
            return FALSE;
        }
        // A short read is turned into a file exception, so a partly filled buffer never reaches
        // Decode.
        if (master.Read(bytes.data(), length) != length)
            AfxThrowFileException(CFileException::endOfFile);
    } catch (CFileException* e) {
        e->Delete();
        DisplayErrorMessage(">>> Error reading master index file");
        m_file.Close();
        return FALSE;
    }
    master.Close();
    m_master.Decode(bytes.data(), bytes.size());
    m_hits.clear();
    m_bFilesOpen = TRUE;
    return TRUE;
}

void CSubjectIndex::CloseSubjectIndex() {
    if (m_bFilesOpen)
        m_file.Close();
    m_bFilesOpen = FALSE;
    m_hits.clear();
    m_master = CSubjectMaster();
}

void CSubjectIndex::Search(LPCTSTR pszQuery, CObList* pResults) {
    if (!Open() || !pResults)
        return;
    LookupSubject(pszQuery);
    for (int i = 0; i < GetSubjectHitCount(); ++i) {
        auto heading = std::make_unique<CTPReference>();
        heading->SetOutlineLevel(0);
        GetSubjectHit(i, heading.get());
        heading->SetTitle(heading->GetHeading());
        auto entries = std::make_unique<CReferenceList>();
        BuildSubjectReferences(heading.get(), entries.get());
        heading->SetSubReferences(entries.release());
        // The unique_ptr keeps ownership until AddTail has returned, so the heading is still freed
        // if adding it throws.
        pResults->AddTail(heading.get());
        heading.release();
    }
}

void CSubjectIndex::LookupSubject(LPCTSTR pszQuery) {
    m_hits.clear();
    m_query.clear();
    m_inverted.clear();
    m_bResort = true;
    if (!m_bFilesOpen)
        return;
    const std::string raw = pszQuery ? pszQuery : "";
    m_bracket = SubjectBracketText(raw);
    const SubjectQueryForm form = NormaliseSubjectQuery(raw);
    m_query = form.text;
    m_nSuffix = form.suffix;
    if (m_query.empty())
        return;
    // A typed comma means the query already is in inverted form: it is used as it stands and the
    // direct pass is left out.
    bool inverted = true;
    if (form.comma)
        m_inverted = m_query;
    else
        inverted = MakeInvertedForm(m_query, m_inverted);
    if (!form.comma)
        RunPass(m_query, Pass::Direct);
    // The region is chosen by the text up to and including the comma, while the comparison uses
    // the whole form: "HASTINGS, BATTLE" reads the blocks for "HASTINGS,". This must follow the
    // direct pass, as IsDuplicate looks for repeats among the hits already stored.
    if (inverted)
        RunPass(m_inverted.substr(0, m_inverted.find(',')) + ",", Pass::Inverted);
    Rank();
}

void CSubjectIndex::RunPass(const std::string& regionKey, Pass pass) {
    long first = 0, last = 0;
    if (!m_master.BlockRange(regionKey, first, last))
        return;
    // Both ends are included: blocks 4 to 6 make 3 blocks, read from 4 * kSubjectBlock. A longer
    // range is cut at kSubjectRegionMax, and records past the cut are not compared.
    const size_t size =
        std::min(static_cast<size_t>(last - first + 1) * kSubjectBlock, kSubjectRegionMax);
    std::vector<unsigned char> region;
    try {
        region.resize(size);
    } catch (const std::bad_alloc&) {
        DisplayErrorMessage(">>> Insufficient memory for subject index buffer");
        return;
    }
    size_t got = 0;
    try {
        m_file.Seek(static_cast<LONG>(static_cast<size_t>(first) * kSubjectBlock), CFile::begin);
        got = m_file.Read(region.data(), static_cast<UINT>(size));
    } catch (CFileException* e) {
        e->Delete();
        DisplayErrorMessage(">>> Error reading subject index file");
        return;
    }
    const unsigned char* begin = region.data();
    // A block can begin in the middle of a record, so the walk starts right after the first
    // marker, where a record begins.
    const unsigned char* mark =
        std::search(begin, begin + got, kSubjectMarker, kSubjectMarker + kSubjectMarkerLength);
    if (mark == begin + got) {
        DisplayErrorMessage(">>> First record indicator not found in subject index");
        return;
    }
    // Records follow each other; one that starts in the last 10 bytes read,
    // or would end past them, ends the pass, and so does a length of 0.
    for (size_t at = static_cast<size_t>(mark - begin) + kSubjectMarkerLength;;) {
        if (at + kSubjectHeader >= got)
            break;
        // The length counts from the record's own first byte, header included. It is read as
        // signed, so 0xFFFF becomes -1 and stops the walk instead of jumping ahead.
        const int length = static_cast<int16_t>(ov::articles::ReadWord(begin + at));
        if (length <= 0 || at + static_cast<size_t>(length) > got)
            break;
        SubjectRecord rec;
        if (ParseSubjectRecord(begin + at, static_cast<size_t>(length), rec) &&
            !(pass == Pass::Inverted && IsDuplicate(rec))) {
            const SubjectMatch m = pass == Pass::Direct
                                       ? CompareDirect(m_query, rec.key, rec.flags)
                                       : CompareInverted(m_inverted, rec.key, rec.flags);
            if (m.matched) {
                int category = m.category;
                if ((m_nSuffix == kSuffixJr && (rec.flags & kSubjectJuniorOnly)) ||
                    (m_nSuffix == kSuffixSr && (rec.flags & kSubjectSeniorOnly)))
                    category = std::max(category, 3);
                Insert(rec, category, m.subcategory, m.inexact, m.hyphen);
            }
        }
        at += static_cast<size_t>(length);
    }
}

// Two records count as the same when their counts and their entries' keys and locations agree in
// order. The heading text is not compared, so one set of articles filed under a direct and an
// inverted heading is listed once. Only the first five hits, the best so far, are looked at.
bool CSubjectIndex::IsDuplicate(const SubjectRecord& rec) const {
    const size_t n = std::min<size_t>(m_hits.size(), 5);
    for (size_t h = 0; h < n; ++h) {
        const SubjectRecord& o = m_hits[h].record;
        if (o.count != rec.count || o.subs.size() != rec.subs.size())
            continue;
        bool same = true;
        for (size_t s = 0; s < rec.subs.size() && same; ++s)
            same = o.SubKey(s) == rec.SubKey(s) && o.SubLocation(s) == rec.SubLocation(s);
        if (same)
            return true;
    }
    return false;
}

void CSubjectIndex::Insert(const SubjectRecord& rec, int category, int subcategory, bool inexact,
                           bool hyphen) {
    // Each step truncates, so their order affects the result. A count of 12 with boost, bonus,
    // inexact and hyphen goes 120, 132, 158, 110, 77. With the bonus alone a count of 170 scores
    // 2040, while 171 gives 2052 and is held to 2047.
    long score = 10L * rec.count;
    if (rec.flags & kSubjectBoost)
        score = score * 110 / 100;
    if (!(rec.flags & kSubjectNoBonus))
        score = score * 120 / 100;
    if (inexact)
        score = score * 70 / 100;
    if (hyphen)
        score = score * 70 / 100;
    // The rank's score field has 11 bits.
    score = std::clamp(score, 0L, 2047L);

    Hit hit;
    // rec points into RunPass's region buffer, which is gone when the pass ends. The bytes are
    // copied and parsed again so that the fields point into the hit's own block, which stays put
    // when the vector moves its hits.
    hit.bytes.reset(new unsigned char[rec.length]);
    std::memcpy(hit.bytes.get(), rec.base, rec.length);
    ParseSubjectRecord(hit.bytes.get(), rec.length, hit.record);
    hit.category = category;
    hit.subcategory = subcategory;
    hit.score = static_cast<int>(score);
    // After every better hit: category, then subcategory, then score, then key.
    auto before = [&hit](const Hit& h) {
        if (h.category != hit.category)
            return h.category < hit.category;
        if (h.subcategory != hit.subcategory)
            return h.subcategory < hit.subcategory;
        if (h.score != hit.score)
            return h.score > hit.score;
        return std::strcmp(h.record.key, hit.record.key) < 0;
    };
    // The binary search needs m_hits already in this order, which holds because Rank rearranges it
    // only after both passes. On a full tie the newer hit goes in front.
    auto at = std::partition_point(m_hits.begin(), m_hits.end(), before);
    if (category == 1 && !(rec.flags & kSubjectNoBonus))
        m_bResort = false;
    m_hits.insert(at, std::move(hit));
}

void CSubjectIndex::Rank() {
    // With no category 1 hit that lacks kSubjectNoBonus, categories 1 and 2 are merged and ordered
    // by score alone: a 1 scoring 50 then falls behind a 2 scoring 90. The stable sort keeps the
    // earlier order among equal scores, and no leading run is left for the promotions below.
    if (m_bResort) {
        for (Hit& h : m_hits)
            if (h.category == 1)
                h.category = 2;
        std::stable_sort(m_hits.begin(), m_hits.end(), [](const Hit& a, const Hit& b) {
            return a.category != b.category ? a.category < b.category : a.score > b.score;
        });
    }
    size_t leading = 0;
    while (leading < m_hits.size() && m_hits[leading].category == 1)
        ++leading;
    // The preferred heading of the query's own text comes first.
    for (size_t i = 0; i < leading; ++i) {
        const SubjectRecord& r = m_hits[i].record;
        if ((r.flags & kSubjectPreferred) && (m_query == r.key || (r.flags & kSubjectNoPlural))) {
            std::rotate(m_hits.begin(), m_hits.begin() + static_cast<long>(i),
                        m_hits.begin() + static_cast<long>(i) + 1);
            break;
        }
    }
    // Then the heading whose bracket text the reader typed best.
    if (!m_bracket.empty()) {
        size_t best = 0, bestShared = 0;
        for (size_t i = 0; i < leading; ++i) {
            const size_t shared = SharedBracket(m_hits[i].record.Display(), m_bracket);
            // Strictly greater, so among equal matches the better ranked heading wins.
            if (shared > bestShared) {
                best = i;
                bestShared = shared;
            }
        }
        // Runs after the preferred heading was moved, so a bracket match takes first place from
        // it; with nothing shared the order stays.
        if (bestShared > 0)
            std::rotate(m_hits.begin(), m_hits.begin() + static_cast<long>(best),
                        m_hits.begin() + static_cast<long>(best) + 1);
    }
    // Trimmed after the promotions, so a heading moved up from beyond place 100 survives.
    if (m_hits.size() > kMaxHits)
        m_hits.resize(kMaxHits);
    // Works because the hits are still grouped by rising category: the rotations stayed inside the
    // category 1 run.
    auto worse =
        std::find_if(m_hits.begin(), m_hits.end(), [](const Hit& h) { return h.category >= 3; });
    m_hits.erase(worse, m_hits.end());
}

void CSubjectIndex::GetSubjectHit(int nHit, CTPReference* pRef) const {
    if (!pRef || nHit < 0 || nHit >= GetSubjectHitCount())
        return;
    const SubjectRecord& r = m_hits[static_cast<size_t>(nHit)].record;
    pRef->SetEntryCount(static_cast<int>(std::min<size_t>(r.count, r.subs.size())));
    pRef->SetHeading(r.Display());
    // This pointer into the hit's copy is also the identity by which BuildSubjectReferences finds
    // the record again, so it has to be set first.
    pRef->SetEntry(const_cast<unsigned char*>(r.base), static_cast<int>(r.displayOffset));
}

void CSubjectIndex::BuildSubjectReferences(CTPReference* pHeading, CObList* pList) const {
    if (!pHeading || !pList)
        return;
    // Only a record of this lookup is read: a reference from an earlier one
    // points at a copy that is gone.
    const SubjectRecord* rec = nullptr;
    for (const Hit& h : m_hits)
        if (h.record.base == pHeading->GetEntry())
            rec = &h.record;
    if (!rec)
        return;
    // A negative count turns into a huge unsigned value here and is then held to the number of
    // entries.
    const size_t n =
        std::min<size_t>(static_cast<size_t>(pHeading->GetEntryCount()), rec->subs.size());
    for (size_t s = 0; s < n; ++s) {
        auto r = std::make_unique<CTPReference>();
        r->SetMediaType(OV_MEDIA_ARTICLE);
        r->SetOutlineLevel(3);
        r->SetEntry(const_cast<unsigned char*>(rec->base), static_cast<int>(rec->subs[s]));
        const uint32_t key = rec->SubKey(s);
        const char* prefix = "";
        if (key == kSubjectSubHeading) {
            r->SetRomLocation(0, 0, 0);
            r->SetOutlineLevel(2);
        } else if (key >= kSubjectCrossPlain) {
            r->SetRomLocation(0, 0, 0);
            prefix = key == kSubjectSee ? "See " : key == kSubjectSeeAlso ? "See also " : "";
        } else if (m_pTable) {
            // link starts as zeros, so a field that Lookup does not fill reaches ApplyRomLink as
            // 0.
            RomLinkRecord link = {};
            m_pTable->Lookup(static_cast<long>(key & 0xFFFFFF), &link);
            r->ApplyRomLink(link);
        }
        CTextLocation location;
        location.SetPacked(rec->SubLocation(s));
        r->AddPosition(&location);
        r->SetMediaDescriptionIndex(rec->SubNote(s));
        r->SetSubEntry(1);
        std::string title = std::string(prefix) + rec->SubText(s);
        // The limit includes the prefix: after "See also " 246 characters of the entry's text
        // remain.
        if (title.size() > 255)
            title.resize(255);
        r->SetTitle(title.c_str());
        pList->AddTail(r.get());
        r.release();
    }
}
