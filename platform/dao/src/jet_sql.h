#pragma once
// The Jet SQL the program speaks, rewritten for SQLite.
//
// Only the shapes the program uses get through: SELECT [DISTINCT|DISTINCTROW]
// ... FROM ... [INNER JOIN ... ON ...] [WHERE ...] [ORDER BY ...], DELETE FROM,
// INSERT INTO ... VALUES, UPDATE ... SET, and filter or sort fragments made of
// bracketed or plain names, text and number literals, comparisons, And/Or/Not,
// Between, In, Like and Is Null. Everything else is refused with a JetSqlError
// rather than passed on to do something nobody meant.
//
// Text literals never reach SQLite as text: each becomes a bound value, as do
// the named parameters ([Bottom], [ContentParam]) the record set declares.
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace pl::dao {

class JetSqlError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What one "?" of the rewritten text is bound to, in order.
struct BindSlot {
    bool isParam = false; // a named parameter ...
    std::string name;     // ... of this name (as the caller spelled it)
    std::string text;     // otherwise this text literal
};

struct RewrittenSql {
    std::string sql;
    std::vector<BindSlot> binds;
};

enum class JetSqlKind {
    Statement,  // a whole statement
    Expression, // a filter (WHERE without the keyword)
    OrderList,  // a sort (ORDER BY without the keywords)
};

// Names in paramNames compare without regard to case, as Jet's do.
RewrittenSql RewriteJetSql(std::string_view jet, JetSqlKind kind,
                           const std::vector<std::string>& paramNames = {});

// Appends a rewritten fragment's text and binds to another.
void AppendRewritten(RewrittenSql& to, const RewrittenSql& from);

// 'text' with every quote doubled: how the program writes a literal.
std::string QuoteJetText(std::string_view text);

// A table name as the program gives it ("Flag File" or "[Flag File]") when the
// text is a bare name rather than a statement; empty otherwise.
std::string BareTableName(std::string_view text);

} // namespace pl::dao
