// The Jet-to-SQLite rewriter: a tokenizer and a whitelist, nothing cleverer.
#include "platform/dao/src/jet_sql.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <unordered_map>

namespace pl::dao {
namespace {

enum class Tok { Word, Bracket, Text, Number, Op, End };

// The text is held without delimiters and with doubled quotes resolved, so [Flag File] is kept as
// Flag File and 'it''s' as it's. Only the type still tells a bracketed name or a literal from a
// plain word.
struct Token {
    Tok type;
    std::string text; // the name, the literal's value, the number or the operator
    // Byte offset of the token's first character in the Jet text, used to quote the right place in
    // errors.
    size_t at = 0;
};

bool EqualNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) ==
                      std::toupper(static_cast<unsigned char>(y));
           });
}

std::string Upper(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// 'at' may equal the length of the text, which quotes nothing, but must not exceed it, or substr
// throws out_of_range instead. At most 24 bytes are quoted.
[[noreturn]] void Refuse(std::string_view jet, size_t at, std::string_view why) {
    std::string near(jet.substr(at, 24));
    throw JetSqlError("Unsupported SQL: " + std::string(why) + " near \"" + near + "\"");
}

// Splits the text from left to right and throws at the first character that fits no token. The
// list ends with an End token even for empty input, so a caller may look one token ahead without a
// bounds test.
std::vector<Token> Tokenize(std::string_view s) {
    std::vector<Token> out;
    size_t i = 0;
    while (i < s.size()) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (std::isspace(c)) {
            ++i;
            continue;
        }
        const size_t start = i;
        if (c == '[') {
            // A name runs to the first closing bracket, with no way to escape one inside it. An
            // opening bracket inside is refused, as in [a[b].
            const size_t close = s.find(']', i + 1);
            if (close == std::string_view::npos)
                Refuse(s, start, "unterminated name");
            std::string name(s.substr(i + 1, close - i - 1));
            if (name.empty() || name.find('[') != std::string::npos)
                Refuse(s, start, "bad bracketed name");
            // SQLite's text would end at the NUL, cutting the statement short.
            if (name.find('\0') != std::string::npos)
                Refuse(s, start, "NUL byte in a bracketed name");
            out.push_back({Tok::Bracket, std::move(name), start});
            i = close + 1;
        } else if (c == '\'' || c == '"') {
            std::string value;
            ++i;
            for (;;) {
                if (i >= s.size())
                    Refuse(s, start, "unterminated text");
                if (s[i] == static_cast<char>(c)) {
                    // A doubled quote stands for one quote and the text goes on. Only the quote
                    // that opened the text counts, so "it's" needs no doubling.
                    if (i + 1 < s.size() && s[i + 1] == static_cast<char>(c)) {
                        value += s[i];
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                value += s[i++];
            }
            out.push_back({Tok::Text, std::move(value), start});
        } else if (std::isdigit(c)) {
            while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])))
                ++i;
            // The point belongs to the number only when a digit follows: 12.5 is one token, while
            // in "12." the point becomes an operator of its own.
            if (i + 1 < s.size() && s[i] == '.' &&
                std::isdigit(static_cast<unsigned char>(s[i + 1]))) {
                ++i;
                while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])))
                    ++i;
            }
            // Without this, 12ab would split into a number and a name. It also refuses exponents
            // such as 1e5.
            if (i < s.size() && (std::isalpha(static_cast<unsigned char>(s[i])) || s[i] == '_'))
                Refuse(s, start, "bad number");
            out.push_back({Tok::Number, std::string(s.substr(start, i - start)), start});
        } else if (std::isalpha(c) || c == '_') {
            while (i < s.size() && (std::isalnum(static_cast<unsigned char>(s[i])) || s[i] == '_'))
                ++i;
            out.push_back({Tok::Word, std::string(s.substr(start, i - start)), start});
        } else {
            // Two-character operators are tried first; otherwise <= would become two tokens, which
            // the rewriter would write apart as "< =".
            static constexpr std::array<std::string_view, 3> two = {"<>", "<=", ">="};
            std::string op;
            for (std::string_view t : two)
                if (s.substr(i, 2) == t)
                    op = t;
            if (op.empty()) {
                if (std::string_view("=<>(),.*+-;").find(static_cast<char>(c)) ==
                    std::string_view::npos)
                    Refuse(s, start, "unexpected character");
                op = std::string(1, static_cast<char>(c));
            }
            i += op.size();
            out.push_back({Tok::Op, std::move(op), start});
        }
    }
    out.push_back({Tok::End, "", s.size()});
    return out;
}

// Words the rewriter passes on as SQL keywords; any other plain word is a name.
constexpr std::array<std::string_view, 31> kKeywords = {
    "SELECT",  "DISTINCT", "DISTINCTROW", "FROM",   "WHERE",  "AND",   "OR",   "NOT",
    "BETWEEN", "IN",       "LIKE",        "IS",     "NULL",   "INNER", "LEFT", "RIGHT",
    "OUTER",   "JOIN",     "ON",          "AS",     "ORDER",  "BY",    "ASC",  "DESC",
    "DELETE",  "INSERT",   "INTO",        "VALUES", "UPDATE", "SET",   "TRUE"};

// Jet words this program never uses; refusing them names the problem plainly.
constexpr std::array<std::string_view, 22> kRefused = {
    "TOP",   "UNION", "GROUP",  "HAVING", "PARAMETERS", "TRANSFORM", "PIVOT", "CREATE",
    "DROP",  "ALTER", "ATTACH", "DETACH", "PRAGMA",     "EXISTS",    "ANY",   "SOME",
    "LIMIT", "WITH",  "CASE",   "VACUUM", "REPLACE",    "BEGIN"};

// Keywords that only whole statements may hold (a filter cannot smuggle in a query).
constexpr std::array<std::string_view, 11> kStatementOnly = {
    "SELECT", "DISTINCT", "DISTINCTROW", "FROM",   "WHERE", "DELETE",
    "INSERT", "INTO",     "VALUES",      "UPDATE", "SET"};

template <size_t N>
bool InList(const std::array<std::string_view, N>& list, std::string_view word) {
    // An array declared longer than its list is padded with empty views; skipping them keeps an
    // empty word from matching.
    return std::any_of(list.begin(), list.end(),
                       [&](std::string_view w) { return !w.empty() && EqualNoCase(w, word); });
}

std::string QuoteName(std::string_view name) {
    std::string out = "\"";
    for (char c : name) {
        if (c == '"')
            out += '"';
        out += c;
    }
    return out + "\"";
}

// Jet's * and ? wildcards in SQLite's terms, with SQLite's own wildcards escaped.
std::string LikePattern(std::string_view jet, std::string_view sql, size_t at) {
    // The result relies on the ESCAPE '\' clause that the caller writes next to it. For example,
    // 50%* becomes 50\%%: a literal percent sign, then a wildcard. Jet's # and [ have no
    // counterpart in LIKE, so they are refused.
    std::string out;
    for (char c : jet) {
        switch (c) {
        case '*':
            out += '%';
            break;
        case '?':
            out += '_';
            break;
        case '%':
        case '_':
        case '\\':
            out += '\\';
            out += c;
            break;
        case '#':
        case '[':
            Refuse(sql, at, "unsupported LIKE pattern");
        default:
            out += c;
        }
    }
    return out;
}

} // namespace

// Makes one pass over the tokens, checking each against the word lists and writing its SQLite
// form. Each "?" is written together with its bind slot, so the n-th placeholder belongs to the
// n-th entry of binds. Any refusal throws, and no partial result is returned.
RewrittenSql RewriteJetSql(std::string_view jet, JetSqlKind kind,
                           const std::vector<std::string>& paramNames) {
    const std::vector<Token> toks = Tokenize(jet);
    RewrittenSql out;
    // Filters can name a great many parameters: look them up by hash.
    std::unordered_map<std::string, const std::string*> params;
    // emplace keeps the first of several names that differ only in case, so the slot carries that
    // spelling. The map points into paramNames, which outlives it.
    for (const std::string& p : paramNames)
        params.emplace(Upper(p), &p);
    auto isParam = [&](const std::string& name) -> const std::string* {
        if (params.empty())
            return nullptr;
        const auto it = params.find(Upper(name));
        return it == params.end() ? nullptr : it->second;
    };
    // Puts a space between tokens except before a comma, point or closing parenthesis and after a
    // point or opening parenthesis: [T].[A]=1 becomes "T"."A" = 1.
    auto emit = [&](std::string_view token) {
        if (!out.sql.empty() && token != "," && token != "." && token != ")" &&
            out.sql.back() != '(' && out.sql.back() != '.')
            out.sql += ' ';
        out.sql += token;
    };

    if (kind == JetSqlKind::Statement) {
        // Empty text yields just the End token, so it fails the type test and is refused here too.
        if (toks.front().type != Tok::Word ||
            !(EqualNoCase(toks.front().text, "SELECT") ||
              EqualNoCase(toks.front().text, "DELETE") ||
              EqualNoCase(toks.front().text, "INSERT") || EqualNoCase(toks.front().text, "UPDATE")))
            Refuse(jet, 0, "not a SELECT, INSERT, UPDATE or DELETE statement");
    }

    bool afterLike = false;
    // Stops before the End token, so toks[k + 1] exists on every pass.
    for (size_t k = 0; k + 1 < toks.size(); ++k) {
        const Token& t = toks[k];
        const Token& next = toks[k + 1];
        const Token* prev = k > 0 ? &toks[k - 1] : nullptr;
        // A name beside a point is part of a qualified name and is not looked up as a parameter.
        // With a parameter called Bottom, [Bottom] becomes "?" but [T].[Bottom] stays a column.
        const bool dotted = (prev && prev->type == Tok::Op && prev->text == ".") ||
                            (next.type == Tok::Op && next.text == ".");
        // The flag lasts for one token, so only a literal directly after LIKE is translated as a
        // pattern.
        const bool wasLike = afterLike;
        afterLike = false;
        switch (t.type) {
        case Tok::Word: {
            // Just plain words are tested against the lists; a column called Top can still be
            // written as [Top].
            if (InList(kRefused, t.text))
                Refuse(jet, t.at, "unsupported word");
            if (InList(kKeywords, t.text) || EqualNoCase(t.text, "FALSE")) {
                const std::string up = Upper(t.text);
                if (kind != JetSqlKind::Statement && InList(kStatementOnly, up))
                    Refuse(jet, t.at, "statement keyword in a filter or sort");
                // Only the first token may start a statement, which rules out subqueries and
                // INSERT ... SELECT.
                if (k > 0 && (up == "SELECT" || up == "DELETE" || up == "INSERT" || up == "UPDATE"))
                    Refuse(jet, t.at, "nested statement");
                if (kind == JetSqlKind::OrderList && up != "ASC" && up != "DESC")
                    Refuse(jet, t.at, "keyword in a sort");
                // LEFT and RIGHT are join words as well as Jet functions; an opening parenthesis
                // marks the function.
                if ((up == "LEFT" || up == "RIGHT") && next.type == Tok::Op && next.text == "(")
                    Refuse(jet, t.at, "function call");
                if (up == "DISTINCTROW")
                    emit("DISTINCT");
                else if (up == "TRUE")
                    emit("1");
                else if (up == "FALSE")
                    emit("0");
                else
                    emit(up);
                if (up == "LIKE")
                    afterLike = true;
                // DELETE * FROM is Jet's spelling of DELETE FROM.
                if (up == "DELETE" && next.type == Tok::Op && next.text == "*")
                    ++k;
                break;
            }
            // A name before a parenthesis would be a function call, except after INTO, where the
            // parenthesis opens the column list: INSERT INTO Log (Id).
            if (next.type == Tok::Op && next.text == "(" &&
                !(prev && prev->type == Tok::Word && EqualNoCase(prev->text, "INTO")))
                Refuse(jet, t.at, "function call");
            // A plain word that is no keyword is handled from here on like a bracketed name,
            // including the parameter lookup.
            [[fallthrough]];
        }
        case Tok::Bracket:
            if (!dotted) {
                if (const std::string* p = isParam(t.text)) {
                    emit("?");
                    // A parameter used twice gets two placeholders and two slots, as binding goes
                    // by position and not by name.
                    out.binds.push_back({true, *p, ""});
                    break;
                }
            }
            emit(QuoteName(t.text));
            break;
        case Tok::Text:
            if (kind == JetSqlKind::OrderList)
                Refuse(jet, t.at, "text in a sort");
            if (wasLike) {
                // For Like 'a_b*' the SQL holds LIKE ? ESCAPE '\' and the bound text is a\_b%.
                emit("? ESCAPE '\\'");
                out.binds.push_back({false, "", LikePattern(t.text, jet, t.at)});
            } else {
                emit("?");
                out.binds.push_back({false, "", t.text});
            }
            break;
        case Tok::Number:
            emit(t.text);
            break;
        case Tok::Op:
            if (t.text == ";") {
                // One semicolon at the very end of a statement is accepted and dropped, so the
                // result can still be wrapped in a larger query. Fragments may not hold one at
                // all.
                if (next.type != Tok::End || kind != JetSqlKind::Statement)
                    Refuse(jet, t.at, "more than one statement");
                break;
            }
            emit(t.text);
            break;
        case Tok::End:
            break;
        }
    }
    // Reached by text made of spaces alone, which a caller's empty() test lets through and which
    // would leave WHERE () or a bare ORDER BY.
    if (kind != JetSqlKind::Statement && out.sql.empty())
        Refuse(jet, 0, "empty filter or sort");
    return out;
}

// Text and binds must grow together and in the same order, or later placeholders would take the
// wrong values. No space is added between the two texts; the caller supplies it.
void AppendRewritten(RewrittenSql& to, const RewrittenSql& from) {
    to.sql += from.sql;
    to.binds.insert(to.binds.end(), from.binds.begin(), from.binds.end());
}

// O'Brien becomes 'O''Brien', which Tokenize reads back as O'Brien.
std::string QuoteJetText(std::string_view text) {
    std::string out = "'";
    for (char c : text) {
        if (c == '\'')
            out += '\'';
        out += c;
    }
    return out + "'";
}

// Surrounding spaces are ignored, and a bracketed name is returned without its brackets. Outside
// brackets just letters, digits, underscores and spaces are allowed, so a join or a qualified name
// gives an empty result.
std::string BareTableName(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    if (text.size() >= 2 && text.front() == '[' && text.back() == ']') {
        std::string_view inner = text.substr(1, text.size() - 2);
        // The explicit length of 3 keeps the NUL in the search set; as a plain C string it would
        // end after the two brackets.
        if (inner.empty() ||
            inner.find_first_of(std::string_view("[]\0", 3)) != std::string_view::npos)
            return {};
        return std::string(inner);
    }
    if (text.empty())
        return {};
    for (char c : text)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == ' '))
            return {};
    // "Flag File" is a table; "SELECT x FROM y" is not.
    const std::vector<std::string_view> statement = {"SELECT ", "DELETE ", "INSERT ", "UPDATE "};
    // The space in each entry matters: "Selected Items" is still a table name, while "select x" is
    // taken for a statement.
    for (std::string_view s : statement)
        if (text.size() > s.size() && EqualNoCase(text.substr(0, s.size()), s))
            return {};
    return std::string(text);
}

} // namespace pl::dao
