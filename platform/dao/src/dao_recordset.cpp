/*
 * Runs a record set's query and keeps a position in its rows, copying the current row into the
 * derived class's members. Open and Requery both go through RunQuery, which replaces the RowSet,
 * and the moves set m_nPos and then call LoadCurrent. Edits live in the members until Update hands
 * them to the RowSet. Moving, requerying or closing ends a pending edit without writing it. Engine
 * calls are wrapped in Guarded.
 */
#include "platform/dao/dao_recordset.h"

#include "platform/dao/src/engine_guard.h"
#include "platform/dao/src/field_exchange_state.h"
#include "platform/dao/src/row_set.h"

#include <algorithm>

using pl::dao::FieldExchangeState;

IMPLEMENT_DYNAMIC(CDaoRecordset, CObject)

namespace {
[[noreturn]] void NoCurrentRecord() {
    pl::dao::ThrowDao(pl::dao::kErrNoCurrentRecord, "No current record.");
}
} // namespace

CDaoRecordset::CDaoRecordset(CDaoDatabase* pDatabase) : m_pDatabase(pDatabase) {}

// A virtual call in a destructor stays in this class, so an override of Close in a derived class
// is not run here.
CDaoRecordset::~CDaoRecordset() {
    Close();
}

BOOL CDaoRecordset::IsOpen() const {
    return m_pRows != nullptr;
}

void CDaoRecordset::Open(int nOpenType, LPCTSTR lpszSQL, int nOptions) {
    if (IsOpen())
        Close();
    if (!m_pDatabase || !m_pDatabase->IsOpen())
        AfxThrowDaoException(AFX_DAO_ERROR_OBJECT_NOT_OPEN);
    if (nOpenType == AFX_DAO_USE_DEFAULT_TYPE)
        nOpenType = m_nDefaultType;
    m_strSQL = lpszSQL ? CString(lpszSQL) : GetDefaultSQL();
    // Snapshot and forward-only sets are read-only whatever the options say.
    m_bReadOnly =
        (nOptions & dbReadOnly) || nOpenType == dbOpenSnapshot || nOpenType == dbOpenForwardOnly;
    RunQuery();
}

void CDaoRecordset::Close() {
    // Only an open set is registered, so the database is not touched when the set is already
    // closed. That matters when the database was destroyed first: it closed its sets while it
    // went.
    if (m_pRows && m_pDatabase) {
        auto& sets = m_pDatabase->m_openSets;
        sets.erase(std::remove(sets.begin(), sets.end(), this), sets.end());
    }
    m_pRows.reset();
    m_nPos = -1;
    m_bDeleted = FALSE;
    m_nEditMode = 0;
}

void CDaoRecordset::Requery() {
    if (!IsOpen())
        AfxThrowDaoException(AFX_DAO_ERROR_OBJECT_NOT_OPEN);
    RunQuery();
}

// Runs DoFieldExchange twice before the query, once for the column names and once for the
// parameter values, since the request needs both. The position then goes to the first row, which
// is loaded, or to -1 when there is none.
void CDaoRecordset::RunQuery() {
    FieldExchangeState st;
    st.op = FieldExchangeState::Op::Names;
    CDaoFieldExchange names(&st, CDaoFieldExchange::AddToSelectList);
    DoFieldExchange(&names);
    pl::dao::RowSetRequest request;
    request.columns = std::move(st.names);
    st = FieldExchangeState{};
    st.op = FieldExchangeState::Op::Params;
    CDaoFieldExchange params(&st, CDaoFieldExchange::AddToParameterList);
    DoFieldExchange(&params);
    // Parameters past m_nParams are dropped from the end: with three named and m_nParams at 2, the
    // first two are bound.
    if (st.params.size() > static_cast<size_t>(m_nParams))
        st.params.resize(static_cast<size_t>(m_nParams));
    request.params = std::move(st.params);
    request.source = std::string(static_cast<LPCTSTR>(m_strSQL), m_strSQL.GetLength());
    request.filter = std::string(static_cast<LPCTSTR>(m_strFilter), m_strFilter.GetLength());
    request.sort = std::string(static_cast<LPCTSTR>(m_strSort), m_strSort.GetLength());
    request.editable = !m_bReadOnly && m_pDatabase->CanUpdate();

    // Opened in a local first, so if the query throws, the set keeps its former rows and position.
    auto rows = std::make_unique<pl::dao::RowSet>();
    pl::dao::Guarded([&] { rows->Open(*m_pDatabase->engine(), request); });
    // A Requery finds the set already registered; adding it again would leave two entries.
    if (!m_pRows)
        m_pDatabase->m_openSets.push_back(this);
    m_pRows = std::move(rows);
    m_nPos = m_pRows->Count() ? 0 : -1;
    m_bDeleted = FALSE;
    m_nEditMode = 0;
    if (m_nPos >= 0)
        LoadCurrent();
}

// Needs m_nPos on an existing row, so callers rule out both ends first.
void CDaoRecordset::LoadCurrent() {
    FieldExchangeState st;
    st.op = FieldExchangeState::Op::Load;
    st.rows = m_pRows.get();
    st.row = static_cast<size_t>(m_nPos);
    CDaoFieldExchange fx(&st, CDaoFieldExchange::Fixup);
    DoFieldExchange(&fx);
}

void CDaoRecordset::ClearFields() {
    FieldExchangeState st;
    st.op = FieldExchangeState::Op::Clear;
    CDaoFieldExchange fx(&st, CDaoFieldExchange::SetFieldNull);
    DoFieldExchange(&fx);
}

// An empty set is at BOF and EOF at once, so a loop that tests only IsEOF does not start on it.
BOOL CDaoRecordset::IsBOF() const {
    return !m_pRows || m_pRows->Count() == 0 || m_nPos < 0;
}

BOOL CDaoRecordset::IsEOF() const {
    return !m_pRows || m_pRows->Count() == 0 || m_nPos >= static_cast<long>(m_pRows->Count());
}

void CDaoRecordset::RequireCurrent() const {
    if (!IsOpen())
        AfxThrowDaoException(AFX_DAO_ERROR_OBJECT_NOT_OPEN);
    if (IsBOF() || IsEOF() || m_bDeleted)
        NoCurrentRecord();
}

void CDaoRecordset::Move(long lRows) {
    if (!IsOpen())
        AfxThrowDaoException(AFX_DAO_ERROR_OBJECT_NOT_OPEN);
    const long count = static_cast<long>(m_pRows->Count());
    if (count == 0 && !m_bDeleted)
        NoCurrentRecord();
    // One step past either end is allowed, a further one in the same direction is an error.
    // Move(0) reloads the current row and so needs one.
    if (!m_bDeleted && ((lRows > 0 && m_nPos >= count) || (lRows < 0 && m_nPos < 0) ||
                        (lRows == 0 && (IsBOF() || IsEOF()))))
        NoCurrentRecord();
    long target = m_nPos + lRows;
    // The deleted record's place is now taken by the one after it.
    if (m_bDeleted && lRows > 0)
        --target;
    m_bDeleted = FALSE;
    m_nEditMode = 0;
    // Positions are held between -1 and count: with 3 rows, Move(5) from row 1 aims at 6 and stops
    // at 3, which is EOF. No row is loaded there and the members keep their old values.
    if (target < 0)
        target = -1;
    if (target > count)
        target = count;
    m_nPos = target;
    if (!IsBOF() && !IsEOF())
        LoadCurrent();
}

void CDaoRecordset::MoveFirst() {
    if (!IsOpen())
        AfxThrowDaoException(AFX_DAO_ERROR_OBJECT_NOT_OPEN);
    if (m_pRows->Count() == 0)
        NoCurrentRecord();
    m_nPos = 0;
    m_bDeleted = FALSE;
    m_nEditMode = 0;
    LoadCurrent();
}

void CDaoRecordset::MoveLast() {
    if (!IsOpen())
        AfxThrowDaoException(AFX_DAO_ERROR_OBJECT_NOT_OPEN);
    if (m_pRows->Count() == 0)
        NoCurrentRecord();
    m_nPos = static_cast<long>(m_pRows->Count()) - 1;
    m_bDeleted = FALSE;
    m_nEditMode = 0;
    LoadCurrent();
}

long CDaoRecordset::GetAbsolutePosition() const {
    // After Delete the index already belongs to another row, so there is no position to report
    // until the next move.
    if (!IsOpen() || IsBOF() || IsEOF() || m_bDeleted)
        return -1;
    return m_nPos;
}

void CDaoRecordset::SetAbsolutePosition(long lPosition) {
    if (!IsOpen())
        AfxThrowDaoException(AFX_DAO_ERROR_OBJECT_NOT_OPEN);
    if (lPosition < 0 || lPosition >= static_cast<long>(m_pRows->Count()))
        NoCurrentRecord();
    m_nPos = lPosition;
    m_bDeleted = FALSE;
    m_nEditMode = 0;
    LoadCurrent();
}

long CDaoRecordset::GetRecordCount() const {
    return m_pRows ? static_cast<long>(m_pRows->Count()) : 0;
}

short CDaoRecordset::GetFieldCount() const {
    return m_pRows ? static_cast<short>(m_pRows->ColumnCount()) : 0;
}

BOOL CDaoRecordset::CanUpdate() const {
    return IsOpen() && !m_bReadOnly && m_pRows->Updatable() && m_pDatabase->CanUpdate();
}

void CDaoRecordset::AddNew() {
    if (!CanUpdate())
        pl::dao::ThrowDao(pl::dao::kErrNotUpdatable,
                          "Operation is not supported for this type of object.");
    // The members are blanked but m_nPos stays, which lets Update and CancelUpdate return to the
    // record that was current.
    ClearFields();
    m_nEditMode = 2;
}

void CDaoRecordset::Edit() {
    if (!CanUpdate())
        pl::dao::ThrowDao(pl::dao::kErrNotUpdatable,
                          "Operation is not supported for this type of object.");
    // Unlike AddNew, editing needs a record to work on, so an empty set or a deleted record is
    // refused.
    RequireCurrent();
    m_nEditMode = 1;
}

void CDaoRecordset::Update() {
    // The mode is the only sign that the members hold an edit; without one there is nothing to
    // write.
    if (m_nEditMode == 0)
        pl::dao::ThrowDao(pl::dao::kErrEngine, "Update or CancelUpdate without AddNew or Edit.");
    FieldExchangeState st;
    st.op = FieldExchangeState::Op::Store;
    st.values.reserve(static_cast<size_t>(std::max(m_nFields, 0)));
    CDaoFieldExchange fx(&st, CDaoFieldExchange::StoreField);
    DoFieldExchange(&fx);
    const int mode = m_nEditMode;
    pl::dao::Guarded([&] {
        if (mode == 2)
            m_pRows->InsertRow(st.values);
        else
            m_pRows->UpdateRow(static_cast<size_t>(m_nPos), st.values);
    });
    // Reached only when the write succeeded. If the engine throws, the mode stays set, so the
    // caller can correct the members and call Update again, or call CancelUpdate.
    m_nEditMode = 0;
    // Back on the record that was current before, as it now stands.
    if (!IsBOF() && !IsEOF() && !m_bDeleted)
        LoadCurrent();
}

void CDaoRecordset::CancelUpdate() {
    m_nEditMode = 0;
    // Reloading overwrites what was typed into the members. With no current record they are left
    // as they are.
    if (IsOpen() && !IsBOF() && !IsEOF() && !m_bDeleted)
        LoadCurrent();
}

void CDaoRecordset::Delete() {
    if (!CanUpdate())
        pl::dao::ThrowDao(pl::dao::kErrNotUpdatable,
                          "Operation is not supported for this type of object.");
    RequireCurrent();
    pl::dao::Guarded([&] { m_pRows->DeleteRow(static_cast<size_t>(m_nPos)); });
    // The members still hold the deleted row and m_nPos is unchanged. The flag makes
    // RequireCurrent refuse a further Edit or Delete and tells Move to correct its step.
    m_bDeleted = TRUE;
}
