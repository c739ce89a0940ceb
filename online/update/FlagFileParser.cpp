/*
 * Applies numbered increment files to the database, one parser per file and in rising order.
 * Beginning a parse opens the side tables and loads the group counts; each added record then
 * spreads its fields over the flag, keyword, MTL and browse tables and raises the counts in
 * memory. Committing writes the counts back, drops cached browse counts and stores the file's
 * name. That stored name is what the next run reads to know where to go on, so the commit links
 * one run to the next.
 */
#include "online/update/FlagFileParser.h"

#include "core/data/FlagSet.h"
#include "core/data/KeywordSet.h"
#include "core/data/MtlSet.h"
#include "core/data/OVAppRecords.h"
#include "core/data/SystemSet.h"
#include "core/data/WanderlaneUpdateRow.h"
#include "core/data/WlrcSet.h"
#include "core/services/MessageBoxService.h"

#include <climits>
#include <cstdlib>

namespace {

// [Wanderlane Stats] rows by content index: the groups a new row joins.
constexpr int kGroupContent[3] = {0, 9, 10}; // "All", "OnLine", "Centry"
// Category counts are 16-bit columns, the [ALL] counts 32-bit.
constexpr long kShortLimit = SHRT_MAX;
// Draw hands out numbers below the limit only, so a count can reach the limit but never pass what
// its column holds.
constexpr long kLongLimit = LONG_MAX;

// Compares without regard to case and returns -1 for an unknown code. The index also selects the
// count column, so the order of the codes has to match the column list in WriteGroups.
int CategoryIndex(const CString& code) {
    for (int i = 0; i < 8; ++i)
        if (code.CompareNoCase(OvCategoryCodes[i]) == 0)
            return i;
    return -1;
}

// Field 1 as the browse rows store it: trimmed, its class letters as digits.
CString BrowseRinCode(CString code) {
    code.TrimLeft(' ');
    code.TrimRight(' ');
    return WanderlaneRinCode(code);
}

// Splits at ";" (a run counts as one), keeping each piece as it stands.
template <class F> void ForEachPiece(const CString& text, F f) {
    // The text ";;one; two;" gives "one" and " two": empty pieces are skipped, blanks inside a
    // piece stay. Empty text gives no call at all.
    const char* p = text;
    const char* const end = p + text.GetLength();
    while (p < end) {
        while (p < end && *p == ';')
            ++p;
        const char* start = p;
        while (p < end && *p != ';')
            ++p;
        if (p > start)
            f(CString(start, static_cast<int>(p - start)));
    }
}

CString WithoutLeadingBlanks(CString text) {
    text.TrimLeft(' ');
    return text;
}

// The caller owns the set returned. When Open throws, the set is deleted before the exception goes
// on, so nothing is left behind.
template <class TSet> TSet* OpenAddSet(CXDatabase* db) {
    auto* set = new TSet(db);
    try {
        set->Open(NULL, FALSE);
    } catch (...) {
        delete set;
        throw;
    }
    return set;
}

// Takes the pointer by reference and clears it, so a repeated call does nothing. EndParse relies
// on this, as the destructor calls it again.
template <class TSet> void CloseAndDelete(TSet*& set) {
    if (!set)
        return;
    if (set->IsOpen())
        set->Close();
    delete set;
    set = nullptr;
}

// Column 0 holds the count of the whole group, so the categories start at 1.
long StatsCount(const CWanderlaneStatsSet& set, int category) {
    return set.GetCount(category + 1);
}

} // namespace

// "flg00012.inc" gives 12. Base 10 is named so that leading zeros are not read as octal, and an
// empty name gives 0.
long FlagIncrementNumber(const CString& strName) {
    const CString digits = strName.Mid(3, 5);
    return std::strtol(digits, nullptr, 10);
}

CString FlagIncrementName(long nNumber) {
    CString name;
    name.Format("flg%05ld.inc", nNumber);
    return name;
}

// The reader is told here and a user exception replaces the database one, so a parser without its
// stats table never comes into being.
CFlagFileParser::CFlagFileParser(CXDatabase* pDatabase) : COVParser(pDatabase), m_stats(pDatabase) {
    try {
        m_stats.Open(NULL, FALSE);
    } catch (CException* e) {
        e->Delete();
        OVMessageBox("Unable to open Wanderlane Stats table.", nullptr, MB_OK);
        AfxThrowUserException();
    }
}

CFlagFileParser::~CFlagFileParser() {
    EndParse();
    if (m_stats.IsOpen())
        m_stats.Close();
}

void CFlagFileParser::CreateRecordset() {
    m_pRecordset = new CKeyedSet<CFlagSet>(GetDatabase());
}

void CFlagFileParser::BeginParse() {
    m_pKeywordSet = OpenAddSet<CKeyedSet<CKeywordSet>>(GetDatabase());
    m_pMtlSet = OpenAddSet<CKeyedSet<CMtlSet>>(GetDatabase());
    m_pBrowseSet = OpenAddSet<CKeyedSet<CWlrcSet>>(GetDatabase());
    ReadGroups();
}

void CFlagFileParser::EndParse() {
    CloseAndDelete(m_pKeywordSet);
    CloseAndDelete(m_pMtlSet);
    CloseAndDelete(m_pBrowseSet);
}

// The name goes last: if an earlier step throws, the old name stays and the same increment is the
// next one tried.
void CFlagFileParser::CommitParse() {
    WriteGroups();
    ClearBrowseCounts();
    RecordFileName();
}

BOOL CFlagFileParser::DeleteRecord() {
    COVParser::DeleteRecord();
    DeleteKeyedRows(*m_pKeywordSet, *m_pKeywordSet, "[RIT]", m_strRitFilter);
    DeleteKeyedRows(*m_pMtlSet, *m_pMtlSet, "[RIT]", m_strRitFilter);
    // The same code the add stored, so the browse row goes with its item.
    m_strRinCodeFilter = BrowseRinCode(m_fields[1]);
    DeleteKeyedRows(*m_pBrowseSet, *m_pBrowseSet, "[Rin Code]", m_strRinCodeFilter);
    return TRUE;
}

void CFlagFileParser::FillRecord() {
    // The cast holds because CreateRecordset makes exactly this type.
    auto* flags = static_cast<CKeyedSet<CFlagSet>*>(m_pRecordset);
    const CString& type = m_fields[5];
    if (type == "ET" || type == "OL") {
        flags->m_RIT = m_fields[1];
        flags->m_Title = m_fields[2];
        flags->m_Year = static_cast<double>(std::strtol(m_fields[3], nullptr, 10));
        flags->m_ArticleTimeStamp = m_fields[4];
        flags->m_Type = type;
        flags->m_Category = m_fields[6];
        flags->m_Description = m_fields[7];
    } else if (type == "WS") {
        // In a "WS" record field 3 is the address instead of the year, and the texts are cut to
        // fixed lengths before they are stored.
        flags->m_RIT = m_fields[1].Left(14);
        flags->m_Title = m_fields[2].Left(100);
        flags->m_URL = m_fields[3].Left(150);
        flags->m_ArticleTimeStamp = m_fields[4].Left(14);
        flags->m_Type = type.Left(2);
        flags->m_Category = m_fields[6].Left(3);
        flags->m_Description = m_fields[7].Left(255);
        AddKeywords();
    }
    // Has to run before AddBrowseRow, which overwrites field 1 with its converted code; the MTL
    // rows need the field as it came.
    AddMtlNumbers();
    if (type.CompareNoCase("ET") == 0 || type.CompareNoCase("OL") == 0)
        AddBrowseRow(type);
}

void CFlagFileParser::AddKeywords() {
    const CString keywords = WithoutLeadingBlanks(m_fields[8]);
    ForEachPiece(keywords, [&](const CString& piece) {
        try {
            m_pKeywordSet->AddNew();
            m_pKeywordSet->m_RIT = m_fields[1];
            m_pKeywordSet->m_Keyword = piece;
            m_pKeywordSet->Update();
        } catch (CException* e) {
            // One more try on a fresh set; a second refusal fails the file.
            e->Delete();
            // The refused set still has an unfinished AddNew, so it is replaced as a whole instead
            // of being used again.
            CloseAndDelete(m_pKeywordSet);
            m_pKeywordSet = OpenAddSet<CKeyedSet<CKeywordSet>>(GetDatabase());
            if (m_pKeywordSet->CanAppend()) {
                m_pKeywordSet->AddNew();
                m_pKeywordSet->m_RIT = m_fields[1];
                m_pKeywordSet->m_Keyword = piece;
                m_pKeywordSet->Update();
            }
        }
    });
}

void CFlagFileParser::AddMtlNumbers() {
    const CString numbers = WithoutLeadingBlanks(m_fields[9]);
    ForEachPiece(numbers, [&](const CString& piece) {
        m_pMtlSet->AddNew();
        m_pMtlSet->m_MTLNumber = piece;
        m_pMtlSet->m_RIT = m_fields[1];
        m_pMtlSet->Update();
    });
}

// Returns the count as the new number and raises it: 120 gives 120 and leaves 121. A negative or
// full count gives -1 and stays unchanged.
long CFlagFileParser::Draw(long& count, long limit) {
    if (count < 0 || count >= limit)
        return -1;
    return count++;
}

void CFlagFileParser::AddBrowseRow(const CString& strType) {
    const bool history = strType.CompareNoCase("ET") == 0;
    // The indexes follow kGroupContent: 0 for all rows, 1 for "OnLine", 2 for "Centry". A row is
    // counted in the first and in one of the others.
    GroupCounts& all = m_groups[0];
    GroupCounts& content = m_groups[history ? 2 : 1];
    const int category = CategoryIndex(m_fields[6]);

    CWlrcSet& row = *m_pBrowseSet;
    row.AddNew();
    row.m_Content = history ? "Centry" : "OnLine";
    row.m_Title = m_fields[2];
    m_fields[1] = BrowseRinCode(m_fields[1]);
    row.m_RinCode = m_fields[1];
    row.m_Category = m_fields[6];
    row.m_WhichCD = "0";
    row.m_ShowInWanderlane = "Y";
    // The next free number of each group it belongs to: every row of a group
    // keeps a number of its own, and the new one is inside the group's range.
    row.m_Random = Draw(all.all, kLongLimit);
    // An unknown category gets -1 and touches no category count. The cast loses nothing, since
    // Draw stays below the 16-bit limit.
    row.m_RandomCategory =
        static_cast<short>(category < 0 ? -1 : Draw(all.category[category], kShortLimit));
    row.m_RandomContent = Draw(content.all, kLongLimit);
    row.m_RandomCategoryContent =
        static_cast<short>(category < 0 ? -1 : Draw(content.category[category], kShortLimit));
    row.m_RandomMedia = row.m_RandomCategoryMedia = -1;
    row.Update();
    // Set only after Update has stored the row, so a refused row does not by itself mark its
    // groups for writing.
    all.changed = content.changed = TRUE;
}

void CFlagFileParser::ReadGroups() {
    for (int g = 0; g < 3; ++g) {
        GroupCounts& group = m_groups[g];
        // Cleared first so that counts from an earlier parse cannot carry over. A group without a
        // stats row keeps these defaults, and WriteGroups adds its row if a record joins it.
        group = GroupCounts{};
        m_stats.SetContent(kGroupContent[g]);
        group.content = m_stats.m_ContentParam;
        m_stats.Requery();
        if (m_stats.IsEOF())
            continue;
        group.present = TRUE;
        group.all = m_stats.GetCount(0);
        for (int c = 0; c < 8; ++c)
            group.category[c] = StatsCount(m_stats, c);
    }
}

void CFlagFileParser::WriteGroups() {
    for (GroupCounts& group : m_groups) {
        if (!group.changed)
            continue;
        // Each group is looked up again by the name ReadGroups saved, as the set has moved to
        // other groups since then.
        m_stats.m_ContentParam = group.content;
        m_stats.Requery();
        if (m_stats.IsEOF()) {
            m_stats.AddNew();
            m_stats.m_Content = group.content;
        } else {
            m_stats.Edit();
        }
        m_stats.m_ALL = group.all;
        // The order must match the category indexes used for reading; a swapped pair would store
        // one category's count under another.
        short* columns[8] = {&m_stats.m_GEO, &m_stats.m_HIS, &m_stats.m_HUM, &m_stats.m_IND,
                             &m_stats.m_LIF, &m_stats.m_PHY, &m_stats.m_REC, &m_stats.m_SOC};
        for (int c = 0; c < 8; ++c)
            *columns[c] = static_cast<short>(group.category[c]);
        m_stats.Update();
        group.present = TRUE;
        group.changed = FALSE;
    }
    // Leaves the set on the "All" group instead of the last one written.
    m_stats.SetContent(0);
    m_stats.Requery();
}

void CFlagFileParser::ClearBrowseCounts() {
    // Only the browse list's cached counts go stale; the table's other keys stay.
    COVAppRecords cache(GetDatabase());
    cache.m_strFilter = "[Key Value] Like 'Wanderlane Records-*'";
    cache.Open(NULL, FALSE);
    while (!cache.IsEOF()) {
        // Deleting leaves no usable current record, so the move has to follow before the end is
        // tested again.
        cache.Delete();
        cache.MoveNext();
    }
    cache.Close();
}

void CFlagFileParser::RecordFileName() {
    CSystemSet system(GetDatabase());
    system.Open(NULL, FALSE);
    // One row is kept: it is added when the table is empty and edited from then on.
    if (system.IsEOF())
        system.AddNew();
    else
        system.Edit();
    system.m_LastFlagIncrement = m_strFileName;
    system.Update();
    system.Close();
}

long LastFlagIncrement(CXDatabase* pDatabase) {
    CSystemSet system(pDatabase);
    system.Open(NULL, TRUE);
    // An empty table counts as 0, which makes flg00001.inc the first file applied.
    const long last = system.IsEOF() ? 0 : FlagIncrementNumber(system.m_LastFlagIncrement);
    system.Close();
    return last;
}

int ApplyFlagIncrements(CXDatabase* pDatabase, const CString& strFolder, long nNewest,
                        IUpdateStopWindow* pStop, CUpdateProcessStatus* pStatus,
                        CString* pRefusal) {
    int applied = 0;
    // With 12 recorded and 15 as the newest, files 13, 14 and 15 are tried. When nNewest is not
    // above the recorded number the loop does not run and the result is 0.
    for (long n = LastFlagIncrement(pDatabase) + 1; n <= nNewest; ++n) {
        CFlagFileParser parser(pDatabase);
        // The folder is joined to the name as it stands, so it must end with its separator. A
        // failed file ends the loop, because applying a later one would record a name beyond the
        // gap. pRefusal is written only in that case.
        if (!parser.ParseFile(strFolder + FlagIncrementName(n), pStop, pStatus)) {
            if (pRefusal)
                *pRefusal = parser.GetRefusal();
            break;
        }
        ++applied;
    }
    return applied;
}
