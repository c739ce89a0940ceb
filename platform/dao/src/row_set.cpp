/*
 * Runs a request as an SQLite query, copies the whole result into memory, and writes edits back by
 * rowid. Open closes the old set, gets the compiled SQL from a per-thread cache, binds the
 * parameters and steps through all rows. Cells lie row after row in m_cells, m_columns to a row,
 * with one entry in m_rowids for each row; every edit must keep the two in step. The edit methods
 * change the database first and the stored rows only after SQLite has accepted the statement.
 */
#include "platform/dao/src/row_set.h"

#include "platform/dao/src/jet_sql.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>
#include <unordered_map>

namespace pl::dao {
namespace {

bool EqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) !=
            std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::string QuotedName(std::string_view name) {
    std::string out = "\"";
    for (char c : name) {
        if (c == '"')
            out += '"';
        out += c;
    }
    return out + "\"";
}

// White space must follow the word, so a table named Selections is not taken for a query. The
// length test comes first and makes reading s[6] valid.
bool StartsWithSelect(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
        s.remove_prefix(1);
    return s.size() > 6 && EqualNoCase(s.substr(0, 6), "SELECT") &&
           std::isspace(static_cast<unsigned char>(s[6]));
}

std::string Upper(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// A request turned into SQLite's terms: the rewritten text and, for each
// "?", which parameter of the request it takes (-1 for a text literal).
struct CompiledQuery {
    RewrittenSql sql;
    // Runs parallel to sql.binds. A value of -2 marks a name without a parameter in the request,
    // which BindAll binds as Null.
    std::vector<int> paramOf;
    // Filled only for an editable set on a single table; then rowid is the first column of the
    // result.
    std::string table;
    bool query = false;
    std::vector<std::string> names;
};

// Reads the parameters' names but not their values, so one result can serve later requests that
// differ only in values.
std::shared_ptr<const CompiledQuery> Compile(const RowSetRequest& request) {
    auto q = std::make_shared<CompiledQuery>();
    std::vector<std::string> paramNames;
    paramNames.reserve(request.params.size());
    for (const auto& p : request.params)
        paramNames.push_back(p.first);

    std::string table = BareTableName(request.source);
    const bool query = StartsWithSelect(request.source);
    RewrittenSql& sql = q->sql;
    for (const std::string& c : request.columns)
        q->names.push_back(PlainColumnName(c));

    if (query) {
        // The program's own query, wrapped so filter and sort apply to its result.
        RewrittenSql inner = RewriteJetSql(request.source, JetSqlKind::Statement, paramNames);
        // Wrapped only when a filter or sort applies to its result, so its own
        // ORDER BY stands otherwise.
        const bool wrap = !request.filter.empty() || !request.sort.empty();
        // With the source SELECT A FROM T and the filter A > 1, the final text is SELECT * FROM
        // (SELECT "A" FROM "T") WHERE ("A" > 1).
        sql.sql = wrap ? "SELECT * FROM (" + inner.sql + ")" : inner.sql;
        // The inner query's binds come first, then the filter's, then the sort's, matching the
        // order of the placeholders in the text.
        sql.binds = inner.binds;
        table.clear();
    } else {
        if (request.columns.empty())
            throw JetSqlError("A record set binds no columns.");
        std::string jet = "SELECT ";
        for (size_t i = 0; i < request.columns.size(); ++i)
            jet += (i ? ", " : "") + request.columns[i];
        // Brackets keep a table such as Flag File together as one name. A source that is not a
        // bare name, such as a join, goes in as written. Either way the rewriter checks the
        // assembled statement.
        jet += " FROM " + (table.empty() ? request.source : "[" + table + "]");
        sql = RewriteJetSql(jet, JetSqlKind::Statement, paramNames);
        if (!request.editable)
            table.clear();
        // 7 is the length of "SELECT ", so SELECT "A" FROM "T" becomes SELECT rowid, "A" FROM "T".
        // This must happen after the rewrite and before a filter or sort is appended.
        if (!table.empty())
            sql.sql.insert(7, "rowid, ");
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

    // A name given twice takes its last value; a name never given binds Null.
    std::unordered_map<std::string, int> index;
    for (size_t i = 0; i < request.params.size(); ++i)
        index[Upper(request.params[i].first)] = static_cast<int>(i);
    for (const BindSlot& slot : sql.binds) {
        if (!slot.isParam) {
            q->paramOf.push_back(-1);
            continue;
        }
        const auto it = index.find(Upper(slot.name));
        q->paramOf.push_back(it != index.end() ? it->second : -2);
    }
    q->table = std::move(table);
    q->query = query;
    return q;
}

// The same request comes again and again (a requery, a set reopened for each
// query of the reader's): its rewrite is looked up rather than redone.
std::shared_ptr<const CompiledQuery> CompileCached(const RowSetRequest& request) {
    std::string key;
    key.reserve(request.source.size() + request.filter.size() + request.sort.size() +
                16 * request.params.size() + 64);
    auto add = [&](std::string_view part) {
        // The length before each part keeps different requests apart: "ab" and "c" give 2:ab1:c,
        // while "a" and "bc" give 1:a2:bc.
        key += std::to_string(part.size());
        key += ':';
        key += part;
    };
    add(request.source);
    add(request.filter);
    add(request.sort);
    key += '|';
    for (const std::string& c : request.columns)
        add(c);
    key += '|';
    // Values stay out of the key, so a requery with new values finds the same entry; BindAll takes
    // them from the current request.
    for (const auto& p : request.params)
        add(p.first);
    // Editable sets also select rowid, so the two forms need separate entries.
    key += request.editable ? 'e' : 'r';

    // One cache per thread, so no lock is needed.
    thread_local std::unordered_map<std::string, std::shared_ptr<const CompiledQuery>> cache;
    if (const auto it = cache.find(key); it != cache.end())
        return it->second;
    // A request that is refused throws here and leaves nothing in the cache.
    auto q = Compile(request);
    // The cache is emptied as a whole at 64 entries. A query still in use survives this, because
    // its user holds a shared_ptr.
    if (cache.size() >= 64)
        cache.clear();
    cache.emplace(std::move(key), q);
    return q;
}

void BindAll(Statement& stmt, const CompiledQuery& q, const RowSetRequest& request) {
    // Static, so that it outlives this call as the other values bound without ownership do.
    static const Value kNull;
    for (size_t i = 0; i < q.paramOf.size(); ++i) {
        // SQLite numbers its placeholders from 1, while paramOf counts from 0.
        const int at = static_cast<int>(i) + 1;
        const int from = q.paramOf[i];
        if (from == -1)
            stmt.BindUnowned(at, std::string_view(q.sql.binds[i].text));
        else
            stmt.BindUnowned(at,
                             from >= 0 ? request.params[static_cast<size_t>(from)].second : kNull);
    }
}

} // namespace

std::string PlainColumnName(std::string_view name) {
    const size_t dot = name.rfind("].");
    if (dot != std::string_view::npos)
        name.remove_prefix(dot + 2);
    else if (name.find('[') == std::string_view::npos && name.find('.') != std::string_view::npos)
        name.remove_prefix(name.rfind('.') + 1);
    if (name.size() >= 2 && name.front() == '[' && name.back() == ']')
        name = name.substr(1, name.size() - 2);
    return std::string(name);
}

void RowSet::Open(SqliteDb& db, const RowSetRequest& request) {
    Close();
    // This pointer must live until the end of Open: q, and the literal texts bound from it, belong
    // to the shared query.
    const std::shared_ptr<const CompiledQuery> compiled = CompileCached(request);
    const CompiledQuery& q = *compiled;
    const std::string& table = q.table;
    const bool query = q.query;
    const std::vector<std::string>& names = q.names;

    auto stmt = db.Prepare(q.sql.sql);
    // The request outlives the stepping below and every exit resets the
    // statement, so its texts are bound where they stand.
    BindAll(*stmt, q, request);

    // Where each bound column stands in the result.
    std::vector<int> at;
    // Skips the rowid column that Compile puts first when there is a table.
    const int offset = table.empty() ? 0 : 1;
    if (query) {
        // The program's own query may return its columns in another order or return extra ones, so
        // each is found by name without regard to case. The first match wins.
        for (const std::string& n : names) {
            int found = -1;
            for (int i = 0; i < stmt->ColumnCount() && found < 0; ++i)
                if (EqualNoCase(stmt->ColumnName(i), n))
                    found = i;
            if (found < 0)
                throw JetSqlError("Item not found in this collection: " + n);
            at.push_back(found);
        }
    } else {
        for (size_t i = 0; i < names.size(); ++i)
            at.push_back(static_cast<int>(i) + offset);
    }

    m_cells.reserve(256 * at.size());
    m_rowids.reserve(256);
    try {
        ColumnView v;
        while (stmt->Step()) {
            if (table.empty()) {
                // A row without a usable rowid still gets an entry, which keeps m_rowids aligned
                // with the rows of cells.
                m_rowids.push_back(0);
            } else {
                stmt->ReadColumn(0, v);
                m_rowids.push_back(v.type == 1 ? v.i : 0);
            }
            for (int i : at) {
                StoredCell& c = m_cells.emplace_back();
                stmt->ReadColumn(i, v);
                switch (v.type) {
                case 1:
                    c.kind = CellView::Kind::Int;
                    c.i = v.i;
                    break;
                case 2:
                    c.kind = CellView::Kind::Real;
                    c.d = v.d;
                    break;
                // The cell stays as constructed, the same form Store gives a value that is neither
                // a number nor text.
                case 5:
                    break;
                default:
                    StoreText(c, std::string_view(v.text ? v.text : "", v.len));
                    break;
                }
            }
        }
    } catch (...) {
        // A failure midway drops the rows already read, so the set ends up closed and not partly
        // filled.
        stmt->Reset();
        Close();
        throw;
    }
    stmt->Reset();
    // Set only once all rows are in. The set keeps a plain pointer, so the database must outlive
    // its use for edits.
    m_db = &db;
    m_table = table;
    m_names = names;
    m_columns = m_names.size();
}

void RowSet::StoreText(StoredCell& c, std::string_view text) {
    c.kind = CellView::Kind::Text;
    c.len = static_cast<uint32_t>(text.size());
    // Texts go end to end into blocks that never move, so a growing set
    // copies no text twice and a cell's pointer holds while the set is open.
    const size_t need = text.size() + 1;
    // A text that does not fit starts a new block and the rest of the old one stays unused. A text
    // longer than kTextBlock gets a block of its own size.
    if (m_blockLeft < need) {
        const size_t size = std::max(kTextBlock, need);
        m_blocks.emplace_back(new char[size]);
        m_blockNext = m_blocks.back().get();
        m_blockLeft = size;
    }
    char* p = m_blockNext;
    if (!text.empty())
        std::memcpy(p, text.data(), text.size());
    // The closing NUL lets the pointer serve as a C string; c.len does not count it.
    p[text.size()] = '\0';
    m_blockNext += need;
    m_blockLeft -= need;
    c.p = p;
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

// Frees the text blocks, so text pointers taken from cells are invalid afterwards. The statement
// texts go too, because they name the old table and columns.
void RowSet::Close() {
    m_db = nullptr;
    m_blocks.clear();
    m_blockNext = nullptr;
    m_blockLeft = 0;
    m_table.clear();
    m_names.clear();
    m_insertSql.clear();
    m_deleteSql.clear();
    m_columns = 0;
    m_cells.clear();
    m_rowids.clear();
}

// Expects one value per bound column, in the order of m_names, and writes all of them whether
// changed or not.
void RowSet::UpdateRow(size_t row, const std::vector<Value>& values) {
    if (!Updatable())
        throw JetSqlError("Cannot update. Database or object is read-only.");
    std::string sql = "UPDATE " + QuotedName(m_table) + " SET ";
    for (size_t i = 0; i < m_names.size(); ++i)
        sql += (i ? ", " : "") + QuotedName(m_names[i]) + " = ?";
    sql += " WHERE rowid = ?";
    auto stmt = m_db->Prepare(sql);
    for (size_t i = 0; i < values.size(); ++i)
        stmt->Bind(static_cast<int>(i) + 1, values[i]);
    // The rowid takes the last placeholder: with three columns it is number 4.
    stmt->Bind(static_cast<int>(values.size()) + 1, m_rowids[row]);
    stmt->Step();
    stmt->Reset();
    // New texts go into fresh block space; the replaced ones keep theirs until Close, so repeated
    // updates make an open set grow.
    for (size_t i = 0; i < m_columns; ++i)
        m_cells[row * m_columns + i] = Store(values[i]);
}

void RowSet::InsertRow(const std::vector<Value>& values) {
    if (!Updatable())
        throw JetSqlError("Cannot update. Database or object is read-only.");
    // A set that is added to row after row builds its statement's text once.
    if (m_insertSql.empty()) {
        std::string sql = "INSERT INTO " + QuotedName(m_table) + " (";
        for (size_t i = 0; i < m_names.size(); ++i)
            sql += (i ? ", " : "") + QuotedName(m_names[i]);
        sql += ") VALUES (";
        for (size_t i = 0; i < m_names.size(); ++i)
            sql += i ? ", ?" : "?";
        m_insertSql = sql + ")";
    }
    auto stmt = m_db->Prepare(m_insertSql);
    // The values outlive the step; a refused row leaves nothing bound to them.
    for (size_t i = 0; i < values.size(); ++i)
        stmt->BindUnowned(static_cast<int>(i) + 1, values[i]);
    try {
        stmt->Step();
    } catch (...) {
        // Resetting before the rethrow ends the statement's use of the caller's values, which may
        // be gone once the exception has left.
        stmt->Reset();
        throw;
    }
    stmt->Reset();
    // Must be read before anything else is inserted on this connection. The new row goes to the
    // end of the set, whatever the filter or sort says.
    m_rowids.push_back(m_db->LastInsertRowid());
    for (const Value& v : values)
        m_cells.push_back(Store(v));
}

void RowSet::DeleteRow(size_t row) {
    if (!Updatable())
        throw JetSqlError("Cannot update. Database or object is read-only.");
    if (m_deleteSql.empty())
        m_deleteSql = "DELETE FROM " + QuotedName(m_table) + " WHERE rowid = ?";
    auto stmt = m_db->Prepare(m_deleteSql);
    stmt->Bind(1, m_rowids[row]);
    stmt->Step();
    stmt->Reset();
    m_rowids.erase(m_rowids.begin() + static_cast<std::ptrdiff_t>(row));
    // With three columns, deleting row 2 removes cells 6 to 8. Later rows move down by one, so row
    // numbers past it that a caller still holds are out of date.
    const auto first = m_cells.begin() + static_cast<std::ptrdiff_t>(row * m_columns);
    m_cells.erase(first, first + static_cast<std::ptrdiff_t>(m_columns));
}

} // namespace pl::dao
