#include "platform/dao/dao_field_exchange.h"

#include "platform/dao/src/field_exchange_state.h"

#include <cstdlib>
#include <string>

using pl::dao::FieldExchangeState;
using pl::dao::Value;

namespace {

std::string AsText(const Value& v) {
    if (auto* s = std::get_if<std::string>(&v)) return *s;
    if (auto* i = std::get_if<int64_t>(&v)) return std::to_string(*i);
    if (auto* d = std::get_if<double>(&v)) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.15g", *d);
        return buf;
    }
    return {};
}

int64_t AsInt(const Value& v) {
    if (auto* i = std::get_if<int64_t>(&v)) return *i;
    if (auto* d = std::get_if<double>(&v)) return static_cast<int64_t>(*d);
    if (auto* s = std::get_if<std::string>(&v)) return std::strtoll(s->c_str(), nullptr, 10);
    return 0;
}

double AsReal(const Value& v) {
    if (auto* d = std::get_if<double>(&v)) return *d;
    if (auto* i = std::get_if<int64_t>(&v)) return static_cast<double>(*i);
    if (auto* s = std::get_if<std::string>(&v)) return std::strtod(s->c_str(), nullptr);
    return 0;
}

// One binding: what the current operation does with this member.
template <class T, class Load, class Store>
void Exchange(CDaoFieldExchange* pFX, LPCTSTR name, T& value, Load load, Store store) {
    FieldExchangeState& st = *pFX->m_pState;
    const bool isParam = pFX->m_nFieldType == CDaoFieldExchange::param;
    const bool isColumn = pFX->m_nFieldType == CDaoFieldExchange::outputColumn;
    switch (st.op) {
    case FieldExchangeState::Op::Names:
        if (isColumn) st.names.push_back(name ? name : "");
        break;
    case FieldExchangeState::Op::Params:
        if (isParam) st.params.emplace_back(name ? name : "", store(value));
        break;
    case FieldExchangeState::Op::Load:
        if (isColumn) load(value, st.cells[st.column++]);
        break;
    case FieldExchangeState::Op::Store:
        if (isColumn) st.values.push_back(store(value));
        break;
    case FieldExchangeState::Op::Clear:
        if (isColumn) load(value, Value{});
        break;
    }
}

} // namespace

void DFX_Text(CDaoFieldExchange* pFX, LPCTSTR lpszName, CString& value, int, DWORD) {
    Exchange(pFX, lpszName, value,
             [](CString& member, const Value& v) {
                 // Into the member's own buffer: moving along a set allocates nothing.
                 if (auto* s = std::get_if<std::string>(&v); s && s->find('\0') == std::string::npos)
                     member = s->c_str();
                 else
                     member = CString(AsText(v));
             },
             [](const CString& s) { return Value(std::string(static_cast<LPCTSTR>(s), s.GetLength())); });
}

void DFX_Long(CDaoFieldExchange* pFX, LPCTSTR lpszName, long& value, DWORD) {
    Exchange(pFX, lpszName, value,
             [](long& member, const Value& v) { member = static_cast<long>(static_cast<int32_t>(AsInt(v))); },
             [](long n) { return Value(static_cast<int64_t>(n)); });
}

void DFX_Short(CDaoFieldExchange* pFX, LPCTSTR lpszName, short& value, DWORD) {
    Exchange(pFX, lpszName, value, [](short& member, const Value& v) { member = static_cast<short>(AsInt(v)); },
             [](short n) { return Value(static_cast<int64_t>(n)); });
}

void DFX_Bool(CDaoFieldExchange* pFX, LPCTSTR lpszName, BOOL& value, DWORD) {
    Exchange(pFX, lpszName, value, [](BOOL& member, const Value& v) { member = AsInt(v) != 0 ? TRUE : FALSE; },
             [](BOOL b) { return Value(static_cast<int64_t>(b ? -1 : 0)); });
}

void DFX_Double(CDaoFieldExchange* pFX, LPCTSTR lpszName, double& value, DWORD) {
    Exchange(pFX, lpszName, value, [](double& member, const Value& v) { member = AsReal(v); },
             [](double d) { return Value(d); });
}
