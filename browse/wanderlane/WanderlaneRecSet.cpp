/*
 * Reads title-sorted rows and gives their count without walking the set on each open. Open runs
 * the base query first and then CountRows, which looks the count up under a key built from the
 * filter and visits the last row only on a miss. Set category and content before Open, because the
 * key comes from them and not from the SQL passed in.
 */
#include "browse/wanderlane/WanderlaneRecSet.h"

#include "browse/wanderlane/WanderlaneVocabulary.h"
#include "core/data/OVAppRecords.h"

#include <cstdlib>
#include <memory>

IMPLEMENT_DYNAMIC(CWanderlaneRecSet, COVRecordset)

CWanderlaneRecSet::CWanderlaneRecSet(CXDatabase* pDb) : COVRecordset(pDb) {
    // Must equal the number of DFX_ calls in DoFieldExchange; change both together.
    m_nFields = 6;
    m_strSort = "[Title]";
}

void CWanderlaneRecSet::DoFieldExchange(CDaoFieldExchange* pFX) {
    pFX->SetFieldType(CDaoFieldExchange::outputColumn);
    DFX_Text(pFX, "[Title]", m_Title, 255);
    DFX_Text(pFX, "[Rin Code]", m_RinCode, 255);
    DFX_Text(pFX, "[Category]", m_Category, 255);
    DFX_Text(pFX, "[Content]", m_Content, 255);
    DFX_Text(pFX, "[Which CD]", m_WhichCD, 255);
    DFX_Text(pFX, "[Show In Wanderlane]", m_ShowInWanderlane, 255);
}

BOOL CWanderlaneRecSet::Open(LPCTSTR lpszSQL, BOOL bReadOnly) {
    m_nRecordCount = 0;
    if (!COVRecordset::Open(lpszSQL, bReadOnly))
        return FALSE;
    if (!IsEOF())
        m_nRecordCount = CountRows();
    return TRUE;
}

long CWanderlaneRecSet::CountRows() {
    const CString key = wanderlane::CountCacheKey(m_nCategory, m_nContent, m_cWhichCD, m_cShow);
    auto* db = static_cast<CXDatabase*>(m_pDatabase);
    COVAppRecords cache(db);
    // The key is ours, made of hexadecimal digits: nothing of the reader's
    // goes into the filter.
    cache.m_strFilter = "[Key Value] = '" + key + "'";
    cache.Open(nullptr, FALSE);
    if (!cache.IsEOF())
        return cache.m_NumberKey;
    // DAO counts only the rows visited so far, hence the trip to the last row. MoveFirst then puts
    // the cursor back where a caller expects it after Open.
    MoveLast();
    const long count = CDaoRecordset::GetRecordCount();
    MoveFirst();
    if (cache.CanAppend()) {
        cache.AddNew();
        cache.m_KeyValue = key;
        cache.m_StringKey = "";
        cache.m_NumberKey = count;
        cache.Update();
    }
    return count;
}

BOOL CWanderlaneRecSet::CopyFields(COVRecordset* pOther) {
    auto* other = dynamic_cast<CWanderlaneRecSet*>(pOther);
    if (!other)
        return FALSE;
    m_Title = other->m_Title;
    m_RinCode = other->m_RinCode;
    m_Category = other->m_Category;
    m_Content = other->m_Content;
    return TRUE;
}

long CWanderlaneRecSet::GetRin() {
    // Gives 0 when the code does not start with a number.
    return std::atol(m_RinCode);
}
