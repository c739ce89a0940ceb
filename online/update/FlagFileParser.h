#pragma once
// Applies a flag increment file ("flg" + five digits + ".inc") to the main
// database: history topics ("ET"), special reports ("OL") and web sites
// ("WS") added to [Flag File] with their keywords and list numbers, and the
// browse rows of the first two; "-" lines delete every row of one RIT. A
// file is recorded as [System Table] "Last Flag Increment" in the same
// transaction that applies it, so it counts as applied only when it was.
#include "core/data/WanderlaneStatsSet.h"
#include "online/update/OVParser.h"

class CKeywordSet;
class CMtlSet;
class CWlrcSet;

class CFlagFileParser : public COVParser {
public:
    // Shows "Unable to open Wanderlane Stats table." and throws the user
    // exception when the statistics cannot be read.
    explicit CFlagFileParser(CXDatabase* pDatabase);
    ~CFlagFileParser() override;

    BOOL DeleteRecord() override;
    void FillRecord() override;
    BOOL IsAddLine() override { return m_strLine.GetLength() > 1 && m_strLine[0] == '+'; }
    BOOL IsDeleteLine() override { return m_strLine.GetLength() > 1 && m_strLine[0] == '-'; }
    BOOL HandleOtherLine() override { return TRUE; }
    void CreateRecordset() override;
    int GetFieldCount() override { return maxFields; }
    BOOL ReplacesAll() override { return FALSE; }
    void BeginParse() override;
    void EndParse() override;
    void CommitParse() override;

    virtual BOOL IsSpecialLine() { return FALSE; }
    virtual BOOL IsCommentLine() { return m_strLine.GetLength() > 0 && m_strLine[0] == ';'; }

    // The random-order groups a new browse row joins: every row, and the
    // rows of its content ("OnLine" or "Centry"), each also by category.
    struct GroupCounts {
        CString content;
        long all = 0;
        long category[8] = {};
        BOOL present = FALSE; // a [Wanderlane Stats] row exists
        BOOL changed = FALSE;
    };
    const GroupCounts& GetGroup(int i) const { return m_groups[i]; }

private:
    void AddKeywords();
    void AddMtlNumbers();
    void AddBrowseRow(const CString& strType);
    void ReadGroups();
    void WriteGroups();
    void ClearBrowseCounts();
    void RecordFileName();
    // The next number of a group's column, or -1 when the column is full.
    static long Draw(long& count, long limit);

    CWanderlaneStatsSet m_stats;
    CKeyedSet<CKeywordSet>* m_pKeywordSet = nullptr;
    CKeyedSet<CMtlSet>* m_pMtlSet = nullptr;
    CKeyedSet<CWlrcSet>* m_pBrowseSet = nullptr;
    GroupCounts m_groups[3]; // "All", "OnLine", "Centry"
};

// The number of a flag increment file's name (characters 3 to 7; 0 without
// digits) and the name of a number.
long FlagIncrementNumber(const CString& strName);
CString FlagIncrementName(long nNumber);

// Applies the flag increment files of a folder that follow the one the
// database last recorded, up to nNewest, in order and each in its own
// transaction, and stops at the first that is not applied (its refusal in
// pRefusal): the next run starts again with that file. The number applied.
int ApplyFlagIncrements(CXDatabase* pDatabase, const CString& strFolder, long nNewest,
                        IUpdateStopWindow* pStop, CUpdateProcessStatus* pStatus,
                        CString* pRefusal = nullptr);
// The number of the last flag increment file the database records (0 for none).
long LastFlagIncrement(CXDatabase* pDatabase);
