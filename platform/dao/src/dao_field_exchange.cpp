/*
 * Moves values between a record set's members and its rows. The DFX_ functions supply a load and a
 * store conversion for their type, and Exchange picks what to do from the operation in the shared
 * FieldExchangeState. Columns are matched by position and not by name, so DoFieldExchange must
 * make its column calls in the same order in every pass.
 */
#include "platform/dao/dao_field_exchange.h"

#include "platform/dao/src/field_exchange_state.h"

#include <cstdlib>
#include <string>

using pl::dao::CellView;
using pl::dao::FieldExchangeState;
using pl::dao::Value;

namespace {

// Fifteen significant digits hide binary rounding, so 0.1 reads "0.1" and 2.0 reads "2". Null
// becomes an empty string.
std::string AsText(const CellView& v) {
    switch (v.kind) {
    case CellView::Kind::Text:
        return std::string(v.text, v.len);
    case CellView::Kind::Int:
        return std::to_string(v.i);
    case CellView::Kind::Real: {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.15g", v.d);
        return buf;
    }
    case CellView::Kind::Null:
        break;
    }
    return {};
}

// Reals lose their fraction toward zero (2.9 gives 2, -2.9 gives -2). Text is read up to the first
// character that is not a digit, so "12abc" gives 12 and "abc" gives 0. Null gives 0 too.
int64_t AsInt(const CellView& v) {
    switch (v.kind) {
    case CellView::Kind::Int:
        return v.i;
    case CellView::Kind::Real:
        return static_cast<int64_t>(v.d);
    case CellView::Kind::Text:
        return std::strtoll(v.text, nullptr, 10);
    case CellView::Kind::Null:
        break;
    }
    return 0;
}

double AsReal(const CellView& v) {
    switch (v.kind) {
    case CellView::Kind::Real:
        return v.d;
    case CellView::Kind::Int:
        return static_cast<double>(v.i);
    case CellView::Kind::Text:
        // strtod stops at a NUL or at the first character that does not fit, not at v.len.
        return std::strtod(v.text, nullptr);
    case CellView::Kind::Null:
        break;
    }
    return 0;
}

// One binding: what the current operation does with this member.
template <class T, class Load, class Store>
void Exchange(CDaoFieldExchange* pFX, LPCTSTR name, T& value, Load load, Store store) {
    FieldExchangeState& st = *pFX->m_pState;
    const bool isParam = pFX->m_nFieldType == CDaoFieldExchange::param;
    const bool isColumn = pFX->m_nFieldType == CDaoFieldExchange::outputColumn;
    // Loading a row comes first: it runs at every move.
    if (st.op == FieldExchangeState::Op::Load) {
        // The column counter advances for output columns only, so parameters named in between do
        // not shift the cells that follow.
        if (isColumn)
            load(value, st.rows->Cell(st.row, st.column++));
        return;
    }
    switch (st.op) {
    case FieldExchangeState::Op::Names:
        if (isColumn)
            st.names.push_back(name ? name : "");
        break;
    case FieldExchangeState::Op::Params:
        // A parameter's value is taken from the member now, so it must be set before Open or
        // Requery.
        if (isParam)
            st.params.emplace_back(name ? name : "", store(value));
        break;
    case FieldExchangeState::Op::Load:
        break;
    case FieldExchangeState::Op::Store:
        if (isColumn)
            st.values.push_back(store(value));
        break;
    case FieldExchangeState::Op::Clear:
        // An empty cell goes through the same conversion as a loaded one, so clearing needs no
        // code per type.
        if (isColumn)
            load(value, CellView{});
        break;
    }
}

} // namespace

void DFX_Text(CDaoFieldExchange* pFX, LPCTSTR lpszName, CString& value, int, DWORD) {
    Exchange(
        pFX, lpszName, value,
        [](CString& member, const CellView& v) {
            // Into the member's own buffer, whole (a NUL inside included):
            // moving along a set allocates nothing.
            if (v.kind == CellView::Kind::Text) {
                member.SetString(v.text, static_cast<int>(v.len));
                return;
            }
            member = CString(AsText(v));
        },
        [](const CString& s) {
            // Built with the explicit length, so a NUL inside the text is stored as well.
            return Value(std::string(static_cast<LPCTSTR>(s), s.GetLength()));
        });
}

void DFX_Long(CDaoFieldExchange* pFX, LPCTSTR lpszName, long& value, DWORD) {
    Exchange(
        pFX, lpszName, value,
        [](long& member, const CellView& v) {
            // long may have 64 bits on the host while Jet's Long has 32, so the value is cut to 32
            // bits and widened again: 4294967295 loads as -1.
            member = static_cast<long>(static_cast<int32_t>(AsInt(v)));
        },
        [](long n) { return Value(static_cast<int64_t>(n)); });
}

void DFX_Short(CDaoFieldExchange* pFX, LPCTSTR lpszName, short& value, DWORD) {
    Exchange(
        pFX, lpszName, value,
        [](short& member, const CellView& v) { member = static_cast<short>(AsInt(v)); },
        [](short n) { return Value(static_cast<int64_t>(n)); });
}

// Any non-zero cell loads as TRUE, which is 1, but TRUE is stored as -1, Jet's own value for True.
void DFX_Bool(CDaoFieldExchange* pFX, LPCTSTR lpszName, BOOL& value, DWORD) {
    Exchange(
        pFX, lpszName, value,
        [](BOOL& member, const CellView& v) { member = AsInt(v) != 0 ? TRUE : FALSE; },
        [](BOOL b) { return Value(static_cast<int64_t>(b ? -1 : 0)); });
}

void DFX_Double(CDaoFieldExchange* pFX, LPCTSTR lpszName, double& value, DWORD) {
    Exchange(
        pFX, lpszName, value, [](double& member, const CellView& v) { member = AsReal(v); },
        [](double d) { return Value(d); });
}
