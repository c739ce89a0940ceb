#pragma once
// Field exchange: a record set's DoFieldExchange names its columns and
// parameters with DFX_ calls; the record set runs it to learn them, to load a
// row into the members and to take the members back for an update.
#include "platform/afx/afx.h"
#include "platform/dao/dao_constants.h"

namespace pl::dao {
struct FieldExchangeState;
}

class CDaoFieldExchange {
public:
    enum FieldType { none = 0, outputColumn = 1, param = 2 };
    // What this pass of DoFieldExchange does; a record set with many
    // parameters may bind them only when the pass collects them.
    enum DFX_Operation { AddToSelectList, AddToParameterList, Fixup, StoreField, SetFieldNull };

    CDaoFieldExchange(pl::dao::FieldExchangeState* pState, UINT nOperation)
        : m_nOperation(nOperation), m_pState(pState) {}
    void SetFieldType(UINT nFieldType) { m_nFieldType = nFieldType; }
    UINT m_nFieldType = none;
    UINT m_nOperation;

    pl::dao::FieldExchangeState* m_pState;
};

void DFX_Text(CDaoFieldExchange* pFX, LPCTSTR lpszName, CString& value,
              int nPreAllocSize = AFX_DAO_TEXT_DEFAULT_SIZE,
              DWORD dwBindOptions = AFX_DAO_ENABLE_FIELD_CACHE);
void DFX_Long(CDaoFieldExchange* pFX, LPCTSTR lpszName, long& value,
              DWORD dwBindOptions = AFX_DAO_ENABLE_FIELD_CACHE);
void DFX_Short(CDaoFieldExchange* pFX, LPCTSTR lpszName, short& value,
               DWORD dwBindOptions = AFX_DAO_ENABLE_FIELD_CACHE);
void DFX_Bool(CDaoFieldExchange* pFX, LPCTSTR lpszName, BOOL& value,
              DWORD dwBindOptions = AFX_DAO_ENABLE_FIELD_CACHE);
void DFX_Double(CDaoFieldExchange* pFX, LPCTSTR lpszName, double& value,
                DWORD dwBindOptions = AFX_DAO_ENABLE_FIELD_CACHE);
