// Filters and statements in Jet's dialect reach the engine only through the
// rewriter; the filter of a keyword search carries the reader's own words.
// Any text must be rewritten or refused (JetSqlError), and what comes out is
// one statement whose every literal is a bound value: outside the engine's
// quoted names there is no quote (but LIKE's ESCAPE '\') and no semicolon.
#include "platform/dao/src/jet_sql.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

bool OnlyBoundLiterals(std::string_view sql) {
    constexpr std::string_view kEscape = "ESCAPE '\\'";
    size_t i = 0;
    while (i < sql.size()) {
        if (sql[i] == '"') {
            // A quoted name, "" standing for a quote inside it; it must end.
            size_t j = i + 1;
            for (;; ++j) {
                if (j >= sql.size())
                    return false;
                if (sql[j] == '"') {
                    if (j + 1 < sql.size() && sql[j + 1] == '"') {
                        ++j;
                        continue;
                    }
                    break;
                }
            }
            i = j + 1;
        } else if (sql.substr(i).starts_with(kEscape)) {
            i += kEscape.size();
        } else if (sql[i] == '\'' || sql[i] == ';') {
            return false;
        } else {
            ++i;
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view jet(reinterpret_cast<const char*>(data), size);
    static const std::vector<std::string> params = {"Bottom", "Top", "KeywordParam",
                                                    "ContentParam"};
    for (auto kind : {pl::dao::JetSqlKind::Statement, pl::dao::JetSqlKind::Expression,
                      pl::dao::JetSqlKind::OrderList}) {
        try {
            const pl::dao::RewrittenSql out = pl::dao::RewriteJetSql(jet, kind, params);
            if (!OnlyBoundLiterals(out.sql))
                std::abort();
        } catch (const pl::dao::JetSqlError&) {
        }
    }
    return 0;
}
