#pragma once
// The browse list's rows of [Wanderlane Data] for one filter, sorted by
// title. Opening a filter also learns its row count, counted once per filter
// and kept in [Table Data] for every later run.
#include "core/data/OVRecordset.h"

class CWanderlaneRecSet : public COVRecordset {
    DECLARE_DYNAMIC(CWanderlaneRecSet)
public:
    explicit CWanderlaneRecSet(CXDatabase* pDb);

    void DoFieldExchange(CDaoFieldExchange* pFX) override;
    // Opens through the base (which reports a database error and throws it
    // on); the row count is 0 for an empty set or a failure.
    BOOL Open(LPCTSTR lpszSQL, BOOL bReadOnly) override;

    void SetCategory(int nIndex) { m_nCategory = nIndex; }
    void SetContent(int nIndex) { m_nContent = nIndex; }
    int GetCategory() const { return m_nCategory; }
    int GetContent() const { return m_nContent; }
    char GetWhichCD() const { return m_cWhichCD; }
    char GetShowFlag() const { return m_cShow; }
    char GetExcludeArticles() const { return m_cExcludeArticles; }

    // The list's row operations: the title, a copy of another set's row, the
    // RIN and the row count.
    CString GetKeyText() override { return m_Title; }
    BOOL CopyFields(COVRecordset* pOther) override;
    long GetRin() override;
    long GetRecordCount() override { return m_nRecordCount; }

    CString m_Title, m_RinCode, m_Category, m_Content, m_WhichCD, m_ShowInWanderlane;

private:
    // The cached count of the open filter, counted and cached when missing.
    long CountRows();

    int m_nCategory = 0;
    int m_nContent = 0;
    const char m_cWhichCD = 0;
    const char m_cShow = 'Y';
    const char m_cExcludeArticles = 0;
};
