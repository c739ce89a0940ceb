#include "platform/dao/src/row_set.h"

#include "platform/dao/src/jet_sql.h"

#include <cctype>
#include <unordered_map>

namespace pl::dao {
namespace {

bool EqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::string QuotedName(std::string_view name) {
    std::string out = "\"";
    for (char c : name) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

bool StartsWithSelect(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    return s.size() > 6 && EqualNoCase(s.substr(0, 6), "SELECT") &&
           std::isspace(static_cast<unsigned char>(s[6]));
}

std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

void BindAll(Statement& stmt, const RewrittenSql& sql, const RowSetRequest& request) {
    std::unordered_map<std::string, const Value*> values;
    for (const auto& [name, v] : request.params) values[Upper(name)] = &v;
    int index = 1;
    for (const BindSlot& slot : sql.binds) {
        if (!slot.isParam) {
            stmt.Bind(index++, slot.text);
            continue;
        }
        const auto it = values.find(Upper(slot.name));
        stmt.Bind(index++, it != values.end() ? *it->second : Value{});
    }
}

} // namespace

std::string PlainColumnName(std::string_view name) {
    const size_t dot = name.rfind("].");
    if (dot != std::string_view::npos) name.remove_prefix(dot + 2);
    else if (name.find('[') == std::string_view::npos && name.find('.') != std::string_view::npos)
        name.remove_prefix(name.rfind('.') + 1);
    if (name.size() >= 2 && name.front() == '[' && name.back() == ']') name = name.substr(1, name.size() - 2);
    return std::string(name);
}

void RowSet::Open(SqliteDb& db, const RowSetRequest& request) {
    Close();
    std::vector<std::string> paramNames;
    for (const auto& p : request.params) paramNames.push_back(p.first);

    std::string table = BareTableName(request.source);
    const bool query = StartsWithSelect(request.source);
    RewrittenSql sql;
    std::vector<std::string> names;
    for (const std::string& c : request.columns) names.push_back(PlainColumnName(c));

    if (query) {
        // The program's own query, wrapped so filter and sort apply to its result.
        RewrittenSql inner = RewriteJetSql(request.source, JetSqlKind::Statement, paramNames);
        // Wrapped only when a filter or sort applies to its result, so its own
        // ORDER BY stands otherwise.
        const bool wrap = !request.filter.empty() || !request.sort.empty();
        sql.sql = wrap ? "SELECT * FROM (" + inner.sql + ")" : inner.sql;
        sql.binds = inner.binds;
        table.clear();
    } else {
        if (request.columns.empty()) throw JetSqlError("A record set binds no columns.");
        std::string jet = "SELECT ";
        for (size_t i = 0; i < request.columns.size(); ++i) jet += (i ? ", " : "") + request.columns[i];
        jet += " FROM " + (table.empty() ? request.source : "[" + table + "]");
        sql = RewriteJetSql(jet, JetSqlKind::Statement, paramNames);
        if (!table.empty()) sql.sql.insert(7, "rowid, ");
    }
    if (!request.filter.empty()) {
        sql.sql += " WHERE (";
        AppendRewritten(sql, RewriteJetSql(request.filter, JetSqlKind::Expression, paramNames));
        sql.sql += ")";
    }
    if (!request.sort.empty()) {
        sql.sql += " ORDER BY ";
        AppendRewritten(sql, RewriteJetSql(request.sort, JetSqlKind::OrderList, paramNames));
    }

    auto stmt = db.Prepare(sql.sql);
    BindAll(*stmt, sql, request);

    // Where each bound column stands in the result.
    std::vector<int> at;
    const int offset = table.empty() ? 0 : 1;
    if (query) {
        for (const std::string& n : names) {
            int found = -1;
            for (int i = 0; i < stmt->ColumnCount() && found < 0; ++i)
                if (EqualNoCase(stmt->ColumnName(i), n)) found = i;
            if (found < 0) throw JetSqlError("Item not found in this collection: " + n);
            at.push_back(found);
        }
    } else {
        for (size_t i = 0; i < names.size(); ++i) at.push_back(static_cast<int>(i) + offset);
    }

    m_cells.reserve(256 * at.size());
    m_rowids.reserve(256);
    try {
        while (stmt->Step()) {
            m_rowids.push_back(table.empty() ? 0 : stmt->ColumnInt(0));
            for (int i : at) {
                StoredCell c;
                switch (stmt->ColumnType(i)) {
                case 1: c.kind = CellView::Kind::Int; c.i = stmt->ColumnInt(i); break;
                case 2: c.kind = CellView::Kind::Real; c.d = stmt->ColumnReal(i); break;
                case 5: break;
                default: StoreText(c, stmt->ColumnText(i)); break;
                }
                m_cells.push_back(c);
            }
        }
    } catch (...) {
        stmt->Reset();
        Close();
        throw;
    }
    stmt->Reset();
    m_db = &db;
    m_table = table;
    m_names = std::move(names);
    m_columns = m_names.size();
}

void RowSet::StoreText(StoredCell& c, std::string_view text) {
    c.kind = CellView::Kind::Text;
    c.off = m_text.size();
    c.len = static_cast<uint32_t>(text.size());
    m_text.append(text.data(), text.size());
    m_text.push_back('\0');
}

RowSet::StoredCell RowSet::Store(const Value& v) {
    StoredCell c;
    if (auto* i = std::get_if<int64_t>(&v)) {
        c.kind = CellView::Kind::Int;
        c.i = *i;
    } else if (auto* d = std::get_if<double>(&v)) {
        c.kind = CellView::Kind::Real;
        c.d = *d;
    } else if (auto* t = std::get_if<std::string>(&v)) {
        StoreText(c, *t);
    }
    return c;
}

CellView RowSet::Cell(size_t row, size_t column) const {
    const StoredCell& c = m_cells[row * m_columns + column];
    CellView v;
    v.kind = c.kind;
    switch (c.kind) {
    case CellView::Kind::Int: v.i = c.i; break;
    case CellView::Kind::Real: v.d = c.d; break;
    case CellView::Kind::Text:
        v.text = m_text.data() + c.off;
        v.len = c.len;
        break;
    case CellView::Kind::Null: break;
    }
    return v;
}

void RowSet::Close() {
    m_db = nullptr;
    m_text.clear();
    m_table.clear();
    m_names.clear();
    m_columns = 0;
    m_cells.clear();
    m_rowids.clear();
}

void RowSet::UpdateRow(size_t row, const std::vector<Value>& values) {
    if (!Updatable()) throw JetSqlError("Cannot update. Database or object is read-only.");
    std::string sql = "UPDATE " + QuotedName(m_table) + " SET ";
    for (size_t i = 0; i < m_names.size(); ++i) sql += (i ? ", " : "") + QuotedName(m_names[i]) + " = ?";
    sql += " WHERE rowid = ?";
    auto stmt = m_db->Prepare(sql);
    for (size_t i = 0; i < values.size(); ++i) stmt->Bind(static_cast<int>(i) + 1, values[i]);
    stmt->Bind(static_cast<int>(values.size()) + 1, m_rowids[row]);
    stmt->Step();
    stmt->Reset();
    for (size_t i = 0; i < m_columns; ++i) m_cells[row * m_columns + i] = Store(values[i]);
}

void RowSet::InsertRow(const std::vector<Value>& values) {
    if (!Updatable()) throw JetSqlError("Cannot update. Database or object is read-only.");
    std::string sql = "INSERT INTO " + QuotedName(m_table) + " (";
    for (size_t i = 0; i < m_names.size(); ++i) sql += (i ? ", " : "") + QuotedName(m_names[i]);
    sql += ") VALUES (";
    for (size_t i = 0; i < m_names.size(); ++i) sql += i ? ", ?" : "?";
    sql += ")";
    auto stmt = m_db->Prepare(sql);
    for (size_t i = 0; i < values.size(); ++i) stmt->Bind(static_cast<int>(i) + 1, values[i]);
    stmt->Step();
    stmt->Reset();
    m_rowids.push_back(m_db->LastInsertRowid());
    for (const Value& v : values) m_cells.push_back(Store(v));
}

void RowSet::DeleteRow(size_t row) {
    if (!Updatable()) throw JetSqlError("Cannot update. Database or object is read-only.");
    auto stmt = m_db->Prepare("DELETE FROM " + QuotedName(m_table) + " WHERE rowid = ?");
    stmt->Bind(1, m_rowids[row]);
    stmt->Step();
    stmt->Reset();
    m_rowids.erase(m_rowids.begin() + static_cast<std::ptrdiff_t>(row));
    const auto first = m_cells.begin() + static_cast<std::ptrdiff_t>(row * m_columns);
    m_cells.erase(first, first + static_cast<std::ptrdiff_t>(m_columns));
}

} // namespace pl::dao
