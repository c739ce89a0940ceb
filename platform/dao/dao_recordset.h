/*
 * Presents a query's rows as one current record whose columns are copied into members of a derived
 * class. That class names its columns and parameters in DoFieldExchange, which is run again for
 * each purpose: learning names, loading, clearing and storing. Open comes first, and AddNew or
 * Edit must come before Update.
 */
#pragma once
// A dynaset over a table, a join or a query, with filter, sort, named
// parameters, positioning and AddNew/Edit/Update/Delete.
#include "platform/afx/afx.h"
#include "platform/dao/dao_constants.h"
#include "platform/dao/dao_database.h"
#include "platform/dao/dao_field_exchange.h"

#include <memory>

namespace pl::dao {
class RowSet;
}

class CDaoRecordset : public CObject {
    DECLARE_DYNAMIC(CDaoRecordset)
public:
    CDaoRecordset(CDaoDatabase* pDatabase = NULL);
    ~CDaoRecordset() override;

    virtual void Open(int nOpenType = AFX_DAO_USE_DEFAULT_TYPE, LPCTSTR lpszSQL = NULL,
                      int nOptions = 0);
    virtual void Close();
    BOOL IsOpen() const;
    virtual void Requery();

    virtual CString GetDefaultDBName() { return CString(); }
    virtual CString GetDefaultSQL() { return CString(); }
    virtual void DoFieldExchange(CDaoFieldExchange*) {}

    BOOL IsBOF() const;
    BOOL IsEOF() const;
    void MoveNext() { Move(1); }
    void MovePrev() { Move(-1); }
    void MoveFirst();
    void MoveLast();
    virtual void Move(long lRows);
    long GetAbsolutePosition() const;
    void SetAbsolutePosition(long lPosition);
    long GetRecordCount() const;
    short GetFieldCount() const;

    BOOL CanUpdate() const;
    BOOL CanAppend() const { return CanUpdate(); }
    BOOL CanTransact() const { return IsOpen(); }
    void AddNew();
    void Edit();
    void Update();
    void CancelUpdate();
    void Delete();

    // Not owned. The set registers itself there while open, so the database can close it.
    CDaoDatabase* m_pDatabase;
    // Filter and sort are read when the query runs, so a change shows only after Open or Requery.
    CString m_strFilter;
    CString m_strSort;
    int m_nFields = 0;
    // Upper limit on the parameters bound; those named beyond it are dropped.
    int m_nParams = 0;
    int m_nDefaultType = dbOpenDynaset;

private:
    void RunQuery();
    void LoadCurrent();
    void ClearFields();
    void RequireCurrent() const;

    // Non-null exactly while the set is open.
    std::unique_ptr<pl::dao::RowSet> m_pRows;
    CString m_strSQL;
    BOOL m_bReadOnly = FALSE;
    long m_nPos = -1;        // -1 before the first record, count after the last
    BOOL m_bDeleted = FALSE; // the current record was deleted
    int m_nEditMode = 0;     // 0 none, 1 edit, 2 add new
};
