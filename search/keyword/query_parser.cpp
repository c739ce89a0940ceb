/*
 * Turns a typed query into compact operator text, such as "CAT AND3 DOG" into "CAT&s3(DOG)" under
 * the starting scope. Parse upper-cases and strips the text, then either takes the direct route
 * for plain words or runs three phases: operators become "&" with scope groups, groups and
 * operators are normalised, and groups are folded back into operator symbols. The phases pass
 * plain strings, and each one splits its text again with the splitters near the end. Failure
 * travels through file-level flags rather than return values, so only one parse can run at a time.
 */
#include "search/keyword/query_parser.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <iterator>

#include "search/keyword/kw_message.h"
#include "search/keyword/kw_text.h"

// The index is the scope number used by g_scope, SplitScope and the family tables. It differs from
// the operator codes, which run s, p, w, h, a. The letters are lower case while Parse upper-cases
// the query, so a typed "S[" is not mistaken for a group.
const char* const kQueryScopePrefix[6] = {"n[", "w[", "s[", "p[", "h[", "a["};

namespace {

// Indexed by operator code. The two-character symbols come before their one-character beginnings
// because SplitAtOperator takes the first match: with "&" first, "&s" would never be found.
const char* const kSymbols[14] = {"&s", "&p", "&w", "&h", "&a", "!s", "!p",
                                  "!w", "!h", "!a", "&",  "!",  "|",  "\xED"};

// One spelling the reader may type, with facts derived from it. The two flags differ: "&S" may
// start inside a word but needs white space after it, while "/" must start a word but needs
// nothing after it.
struct UserOperator {
    const char* text; // upper case
    int code;
    size_t length = std::strlen(text);
    bool symbol = text[0] == '&' || text[0] == '!' || text[0] == '|';
    bool endsInSymbol = std::strchr("/&!|", text[std::strlen(text) - 1]) != nullptr;
};

// Tried in this order at each position, so the longer spellings win.
const UserOperator kUserOperators[] = {
    {"ANDW", 2}, {"NEARW", 2}, {"&W", 2},       {"ANDS", 0}, {"NEARS", 0}, {"&S", 0},
    {"ANDP", 1}, {"NEARP", 1}, {"&P", 1},       {"ANDH", 3}, {"NEARH", 3}, {"&H", 3},
    {"ANDA", 4}, {"NEARA", 4}, {"&A", 4},       {"AND", 10}, {"NEAR", 10}, {"&", 10},
    {"OR", 12},  {"|", 12},    {"WITHOUTW", 7}, {"NOTW", 7}, {"!W", 7},    {"WITHOUTS", 5},
    {"NOTS", 5}, {"!S", 5},    {"WITHOUTP", 6}, {"NOTP", 6}, {"!P", 6},    {"WITHOUTH", 8},
    {"NOTH", 8}, {"!H", 8},    {"WITHOUTA", 9}, {"NOTA", 9}, {"!A", 9},    {"WITHOUT", 11},
    {"NOT", 11}, {"!", 11},    {"/", 13},
};

// Scope given to a plain AND or NOT, as an index into kQueryScopePrefix; 2 is "s[".
int g_scope = 2;
bool g_parsing = false; // a parse is running
bool g_reported = true; // the first error of this parse has been shown
bool g_failed = false;  // the running parse has failed

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsSpace(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}
bool IsOperatorChar(char c) {
    return c == '&' || c == '!' || c == '|' || c == '\xEC' || c == '\xED';
}

// Counts read after an operator saturate at the 8-bit limit.
unsigned ReadCount(const std::string& t, size_t& j) {
    // Without digits the result is 0 and j stays put. Digits past the limit are still consumed, so
    // "999" gives 255 and leaves j after the last 9. Clamping on every digit also keeps n from
    // overflowing.
    unsigned n = 0;
    while (j < t.size() && IsDigit(t[j])) {
        n = n * 10 + static_cast<unsigned>(t[j] - '0');
        if (n > 255)
            n = 255;
        ++j;
    }
    return n;
}

// Index just past the parenthesis that closes the one at `open`, honouring
// quotes; npos when it never closes.
size_t CloseOf(const std::string& t, size_t open, size_t end = std::string::npos) {
    // The character at `open` must be "(", otherwise the depth count starts wrong. A parenthesis
    // inside quotes does not count.
    int depth = 0;
    bool quoted = false;
    end = std::min(end, t.size());
    for (size_t i = open; i < end; ++i) {
        char c = t[i];
        if (c == '"')
            quoted = !quoted;
        else if (!quoted && c == '(')
            ++depth;
        else if (!quoted && c == ')' && --depth == 0)
            return i + 1;
    }
    return std::string::npos;
}

bool TooLong(const std::string& s) {
    // Callers ignore the result: the report sets g_failed, and the recursive rewrites test that on
    // entry and unwind.
    if (s.size() <= kMaxRewriteLength)
        return false;
    ReportQueryError("The query is too complex to search. Please shorten it.");
    return true;
}

// The shared backward scan of both splitters. `tryAt` looks for an operator
// at a position outside quotes and parentheses and returns its length, 0 for
// none, or -1 to stop the scan without a split.
// StripQuery of in[b, e).
void StripRange(const std::string& in, size_t b, size_t e, std::string& out) {
    // Each round can uncover new blanks or another pair, as in "( (A) )". In "(A)&(B)" the first
    // parenthesis closes at 3 and not at 7, so that text keeps both pairs.
    for (;;) {
        while (b < e && IsBlank(in[b]))
            ++b;
        while (e > b && IsBlank(in[e - 1]))
            --e;
        // The outer pair goes when the parenthesis at b closes at e.
        if (e - b >= 2 && in[b] == '(' && in[e - 1] == ')' && CloseOf(in, b, e) == e) {
            ++b;
            --e;
            continue;
        }
        break;
    }
    out.assign(in, b, e - b);
}

// A cheap test that spares a copy for most texts. It may say yes where stripping changes nothing,
// as for "(A)&(B)", but it must not say no where stripping would change something.
bool NeedsStrip(const std::string& s) {
    return !s.empty() &&
           (IsBlank(s.front()) || IsBlank(s.back()) || (s.front() == '(' && s.back() == ')'));
}

// Going from the right splits at the last operator outside groups, so "A & B & C" becomes "A & B"
// and "C", and operators group to the left without precedence. FALSE means either no split or an
// error, which during a parse only g_failed tells apart. left and right are written only on
// success; op may already have changed.
template <class TryAt>
BOOL ScanFromRight(const std::string& text, QueryOperator& op, std::string& left,
                   std::string& right, TryAt tryAt) {
    std::string stripped;
    if (NeedsStrip(text))
        StripRange(text, 0, text.size(), stripped);
    const std::string& t = NeedsStrip(text) ? stripped : text;
    int depth = 0;
    bool quoted = false;
    for (size_t k = t.size(); k-- > 0;) {
        char c = t[k];
        if (c == '"') {
            quoted = !quoted;
            continue;
        }
        if (quoted)
            continue;
        // Walking backwards, a ")" opens a group and a "(" closes it. A depth below zero is
        // therefore a "(" whose partner is absent to its right.
        if (c == ')') {
            ++depth;
            continue;
        }
        if (c == '(') {
            if (--depth < 0) {
                ReportQueryError("Missing right parenthesis");
                return FALSE;
            }
            continue;
        }
        if (depth != 0)
            continue;
        size_t used = 0;
        int r = tryAt(t, k, op, used);
        if (r < 0)
            return FALSE;
        if (r == 0)
            continue;
        // An operator at the very start has no left operand, so the text counts as unsplit.
        if (k == 0)
            return FALSE;
        std::string lo, ro; // text may be left or right itself
        StripRange(t, 0, k, lo);
        StripRange(t, std::min(k + used, t.size()), t.size(), ro);
        left = std::move(lo);
        right = std::move(ro);
        return TRUE;
    }
    // Both states can be judged only once the whole text has been walked.
    if (depth > 0)
        ReportQueryError("Missing left parenthesis");
    else if (quoted)
        ReportQueryError("Missing quotation mark");
    return FALSE;
}

std::string Num(unsigned n) {
    return std::to_string(n);
}

// Group("s[", 3, "DOG") gives "s[3](DOG)", the form SplitScope reads back.
std::string Group(const char* prefix, unsigned n, const std::string& content) {
    return std::string(prefix) + Num(n) + "](" + content + ")";
}

// Phase 1 output of one operator: operators become "&" with scope groups.
std::string FormatOperator(const QueryOperator& op, const std::string& l, const std::string& r) {
    // Codes 0 to 4 carry their own level, and 5 to 9 are the same levels inside the negating group
    // n[0]. With scope 2, "CAT AND3 DOG" gives "CAT & s[3](DOG)" and "CAT NOT DOG" gives "CAT &
    // n[0](s[0](DOG))". The blank after "&" matters: "&s[3]" would be read as the operator "&s".
    static const char* const level[5] = {"s[", "p[", "w[", "h[", "a["};
    const char* scope = kQueryScopePrefix[g_scope];
    int c = op.code;
    if (c <= 4)
        return l + " & " + Group(level[c], op.count, r);
    if (c <= 9)
        return l + " & n[0](" + Group(level[c - 5], op.count, r) + ")";
    if (c == QOP_AND)
        return l + " & " + Group(scope, op.count, r);
    if (c == QOP_NOT)
        return l + " & n[0](" + Group(scope, op.count, r) + ")";
    return l + " " + kSymbols[c] + " (" + r + ")";
}

// The left side needs no parentheses because the splitters cut at the last operator; the right
// side does, or its own operators would be found first. The count is written even when 0, which
// also keeps a following letter from joining the symbol.
std::string PlainJoin(const QueryOperator& op, const std::string& l, const std::string& r) {
    if (op.code == QOP_OR || op.code == QOP_SWITCH)
        return l + kSymbols[op.code] + "(" + r + ")";
    return l + kSymbols[op.code] + Num(op.count) + "(" + r + ")";
}

std::string RewriteOperators(const std::string& text) {
    if (g_failed)
        return text;
    int x;
    unsigned n;
    std::string c, l, r;
    QueryOperator op;
    if (SplitScope(text, x, n, c))
        return Group(kQueryScopePrefix[x], n, RewriteOperators(c));
    // A failed first splitter may mean a syntax error rather than no operator, so g_failed is
    // tested before trying the second one on the same text.
    if (SplitAtUserOperator(text, op, l, r) || (!g_failed && SplitAtOperator(text, op, l, r))) {
        std::string lw = RewriteOperators(l);
        std::string rw = RewriteOperators(r);
        std::string out = FormatOperator(op, lw, rw);
        TooLong(out);
        return out;
    }
    return text;
}

std::string NormaliseOnce(const std::string& text);

// Pushes a scope group inwards, onto the operands of the operator inside it.
std::string ApplyScopeRules(int x, unsigned n, const std::string& content) {
    QueryOperator op;
    std::string c1, c2, inner;
    const char* p = kQueryScopePrefix[x];
    if (x == 0) {
        int x2;
        unsigned n2;
        // Two negations cancel: "n[0](n[0](A))" becomes "A", and both counts are dropped.
        if (SplitScope(content, x2, n2, inner) && x2 == 0)
            return inner;
        // Negating a pair swaps its operator: "n[0](A&0(B))" becomes "n[0](A)| n[0](B)", and an OR
        // inside becomes "&". The blank before the second group keeps its letter from being read
        // as part of the symbol.
        if (SplitAtOperator(content, op, c1, c2))
            return Group(p, n, c1) + (op.code == QOP_AND ? "|" : "&") + " " + Group(p, n, c2);
        return Group(p, n, content);
    }
    // Other scopes are copied to both operands and the operator stays: "s[2](A|(B))" becomes
    // "s[2](A)| s[2](B)".
    if (SplitAtOperator(content, op, c1, c2))
        return Group(p, n, c1) + kSymbols[op.code] + " " + Group(p, n, c2);
    return Group(p, n, content);
}

// Lifts OR above AND and flattens chains of the same operator. The operands must already have been
// through NormaliseOnce; the order of the tests decides when both sides are compound.
std::string ApplyOperatorRules(const QueryOperator& op, const std::string& l,
                               const std::string& r) {
    QueryOperator lo, ro;
    std::string l1, l2, r1, r2;
    bool ls = SplitAtOperator(l, lo, l1, l2);
    bool rs = SplitAtOperator(r, ro, r1, r2);
    bool isAnd = op.code == QOP_AND, isOr = op.code == QOP_OR;
    std::string n = Num(op.count);
    // With "A|(B)" on the left and "C" on the right, count 0 gives "(A&0(C))|(B&0(C))". The other
    // operand is duplicated each time, so nested ORs can make the text grow very fast; the length
    // check in NormaliseOnce stops that.
    if (isAnd && ls && lo.code == QOP_OR)
        return "(" + l1 + "&" + n + "(" + r + "))|(" + l2 + "&" + n + "(" + r + "))";
    if (isAnd && rs && ro.code == QOP_OR)
        return "(" + l + "&" + n + "(" + r1 + "))|(" + l + "&" + n + "(" + r2 + "))";
    if (!rs && isAnd && ls && lo.code == QOP_AND)
        return l1 + "&" + Num(lo.count) + "(" + l2 + ")&" + n + "(" + r + ")";
    if (!rs && isOr && ls && lo.code == QOP_OR)
        return l1 + "|(" + l2 + ")|(" + r + ")";
    // A chain on the right loses its nesting while each count stays with its own operand: "A" and
    // "B&2(C)" joined with count 1 become "A&1(B)&2(C)".
    if (rs && isAnd && ro.code == QOP_AND)
        return l + "&" + n + "(" + r1 + ")&" + Num(ro.count) + "(" + r2 + ")";
    if (rs && isOr && ro.code == QOP_OR)
        return l + "|(" + r1 + ")|(" + r2 + ")";
    return PlainJoin(op, l, r);
}

// Works from the inside out: the operands are rewritten first, then the rule for this level is
// applied to the results. Text with neither group nor operator is returned unchanged, which ends
// the recursion.
std::string NormaliseOnce(const std::string& text) {
    if (g_failed)
        return text;
    int x;
    unsigned n;
    std::string c, l, r;
    QueryOperator op;
    std::string out;
    if (SplitScope(text, x, n, c))
        out = ApplyScopeRules(x, n, NormaliseOnce(c));
    else if (SplitAtOperator(text, op, l, r))
        out = ApplyOperatorRules(op, NormaliseOnce(l), NormaliseOnce(r));
    else
        return text;
    TooLong(out);
    return out;
}

// Merges an operator with the scope group on its right. Both tables are indexed by scope; entry 0
// is the negating group, which turns an "&" into "!" and a "!" back into "&".
std::string FoldScopesOnce(const std::string& text) {
    static const char* const andFamily[6] = {"!", "&w", "&s", "&p", "&h", "&a"};
    static const char* const notFamily[6] = {"&", "!w", "!s", "!p", "!h", "!a"};
    if (g_failed)
        return text;
    int x;
    unsigned n;
    std::string c, l, r;
    QueryOperator op;
    if (SplitScope(text, x, n, c))
        return Group(kQueryScopePrefix[x], n, FoldScopesOnce(c));
    if (!SplitAtOperator(text, op, l, r))
        return text;
    l = FoldScopesOnce(l);
    r = FoldScopesOnce(r);
    // The group's count replaces the operator's. A negation takes two passes:
    // "CAT&0(n[0](s[0](DOG)))" becomes "CAT!0(s[0](DOG))" and then "CAT!s0(DOG)". OR and the
    // switch operator have no scoped forms, so groups after them remain.
    if (op.code != QOP_OR && op.code != QOP_SWITCH && SplitScope(r, x, n, c)) {
        bool notFam = (op.code >= QOP_NOT_S && op.code <= QOP_NOT_A) || op.code == QOP_NOT;
        return l + (notFam ? notFamily[x] : andFamily[x]) + Num(n) + "(" + c + ")";
    }
    return PlainJoin(op, l, r);
}

// Applies one rewrite until the text stops changing.
bool Settle(std::string& text, std::string (*once)(const std::string&)) {
    // One pass can expose work for the next, so a pass that changes nothing is the sign of
    // completion. The limit turns a text that keeps changing into a reported error instead of an
    // endless loop.
    for (int round = 0; round < 1000; ++round) {
        std::string next = once(text);
        if (g_failed)
            return false;
        if (next == text)
            return true;
        text = std::move(next);
    }
    ReportQueryError("The query is too complex to search. Please shorten it.");
    return false;
}

// The text's operator word at [b, e) with its count, if the token is one.
bool OperatorWord(const std::string& t, size_t b, size_t e, QueryOperator& op) {
    // The whole token has to be used up by the spelling and its count: "AND3" is an operator, but
    // "ANDY" is a word. Symbols are skipped because ParsePlain has already refused their
    // characters.
    for (const UserOperator& u : kUserOperators) {
        if (u.symbol || u.text[0] != t[b] || e - b < u.length ||
            t.compare(b, u.length, u.text) != 0)
            continue;
        size_t j = b + u.length;
        unsigned count = ReadCount(t, j);
        if (j != e)
            continue;
        op.code = u.code;
        op.count = count;
        return true;
    }
    return false;
}

// A query of plain words with at most one operator word among them, and none
// of the characters that make groups, quotes, symbols or scopes, comes out of
// the three phases as itself, or as the left words, the operator's final
// symbol and count, and the right words in parentheses: written here
// directly, without the rewrites. False for every other query.
bool ParsePlain(const std::string& t, std::string& out) {
    // Tabs and other control characters go to the full rewrites too, since the loop below
    // separates words by spaces only.
    for (char c : t) {
        auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F || u == 0xEC || u == 0xED || std::strchr("()\"&!|/[]", c))
            return false;
    }
    size_t opBegin = 0, opEnd = 0;
    QueryOperator op;
    int found = 0;
    // An operator word stands between blanks, never first or last.
    for (size_t b = t.find(' '); b != std::string::npos;) {
        while (b < t.size() && t[b] == ' ')
            ++b;
        size_t e = t.find(' ', b);
        // The last word has no blank after it and ends the search, just as starting at the first
        // blank passes over the first word. "AND" in either place is therefore an ordinary word.
        if (e == std::string::npos)
            break;
        QueryOperator o;
        if (OperatorWord(t, b, e, o)) {
            // With two operators the grouping matters, so the full rewrites take over.
            if (++found > 1)
                return false;
            op = o;
            opBegin = b;
            opEnd = e;
        }
        b = e;
    }
    if (found == 0) {
        out = t;
        return true;
    }
    // These tables must agree with those in FoldScopesOnce, or the direct route would give a
    // different result from the rewrites.
    static const char* const andFamily[6] = {"!", "&w", "&s", "&p", "&h", "&a"};
    static const char* const notFamily[6] = {"&", "!w", "!s", "!p", "!h", "!a"};
    const char* symbol = kSymbols[op.code];
    if (op.code == QOP_AND)
        symbol = andFamily[g_scope];
    else if (op.code == QOP_NOT)
        symbol = notFamily[g_scope];
    // Neither loop can run off the text: Parse has stripped it, so it begins and ends with a
    // character that is not blank.
    size_t leftEnd = opBegin, rightBegin = opEnd;
    while (t[leftEnd - 1] == ' ')
        --leftEnd;
    while (t[rightBegin] == ' ')
        ++rightBegin;
    out.assign(t, 0, leftEnd);
    out += symbol;
    if (op.code != QOP_OR)
        out += Num(op.count);
    out += '(';
    out.append(t, rightBegin, std::string::npos);
    out += ')';
    return true;
}

// A null query is treated as an empty one, which succeeds with empty output. On failure out stays
// empty. The flags are reset here so that an earlier error cannot affect this parse.
BOOL Parse(const char* query, std::string& out, bool direct) {
    out.clear();
    g_parsing = true;
    g_reported = false;
    g_failed = false;
    std::string text = query ? query : "";
    if (text.size() > kMaxQueryLength) {
        ReportQueryError("The query is too long. Please use at most 2047 characters.");
    } else {
        text = StripQuery(kw_upper(text));
        std::string plain;
        if (direct && ParsePlain(text, plain)) {
            text = std::move(plain);
        } else {
            text = RewriteOperators(text);
            // The second result can be ignored because every way Settle fails also sets g_failed,
            // which is read below. Folding has to wait until normalising has settled, since
            // NormaliseOnce works on the groups that folding removes.
            if (!g_failed && Settle(text, NormaliseOnce))
                Settle(text, FoldScopesOnce);
        }
    }
    bool ok = !g_failed;
    g_parsing = false;
    g_reported = true;
    if (ok)
        out = text;
    return ok ? TRUE : FALSE;
}

} // namespace

const char* QuerySymbol(int code) {
    return (code >= 0 && code < 14) ? kSymbols[code] : "";
}

int QueryOperatorWordCount() {
    return static_cast<int>(std::size(kUserOperators));
}

const char* QueryOperatorWord(int n) {
    return (n >= 0 && n < QueryOperatorWordCount()) ? kUserOperators[n].text : "";
}

// Values outside 1 to 5 are ignored and the old scope stays. 0 is refused because it is the
// negating group, not a scope to search in.
void SetQueryScope(int scope) {
    if (scope >= 1 && scope <= 5)
        g_scope = scope;
}

int GetQueryScope() {
    return g_scope;
}

// Does nothing outside a parse, so the splitters can be called on their own without showing
// messages. Within a parse every error marks it failed, but only the first reaches the reader.
void ReportQueryError(const char* message) {
    if (!g_parsing)
        return;
    g_failed = true;
    if (g_reported)
        return;
    g_reported = true;
    kw_show_error(message);
}

// The result is built in a local string first, so in and out may be the same object.
void StripQuery(const std::string& in, std::string& out) {
    std::string s;
    StripRange(in, 0, in.size(), s);
    out = std::move(s);
}

std::string StripQuery(const std::string& in) {
    std::string out;
    StripQuery(in, out);
    return out;
}

// Finds the operators as the reader types them, in either case, while SplitAtOperator finds the
// symbols the phases write.
BOOL SplitAtUserOperator(const std::string& text, QueryOperator& op, std::string& left,
                         std::string& right) {
    return ScanFromRight(text, op, left, right,
                         [](const std::string& t, size_t k, QueryOperator& o, size_t& used) {
                             // Without this test "FOR EACH" would split at the OR in "FOR". A
                             // closing parenthesis also ends a word, so "(A)OR B" does split.
                             bool wordMayStart = k > 0 && (t[k - 1] == ' ' || t[k - 1] == ')');
                             char first = kw_upper_char(t[k]);
                             if (!wordMayStart && first != '&' && first != '!' && first != '|')
                                 return 0; // only a symbol can stand inside a word
                             for (const UserOperator& u : kUserOperators) {
                                 size_t len = u.length;
                                 if (u.text[0] != first || (!u.symbol && !wordMayStart))
                                     continue;
                                 // Something must follow the operator, so a final "AND" is left as
                                 // a word.
                                 if (t.size() - k <= len)
                                     continue;
                                 bool same = true;
                                 for (size_t i = 0; i < len && same; ++i)
                                     same = kw_upper_char(t[k + i]) == u.text[i];
                                 if (!same)
                                     continue;
                                 size_t j = k + len;
                                 unsigned count = ReadCount(t, j);
                                 // "A&SALT" shows the need: "&S" matches but is followed by "A",
                                 // so it is passed over and the later "&" entry splits before
                                 // "SALT". The test comes after the count, so "AND3 DOG"
                                 // qualifies.
                                 if (!u.endsInSymbol && !(j < t.size() && IsSpace(t[j])))
                                     continue;
                                 o.code = u.code;
                                 o.count = count;
                                 used = j - k;
                                 return 1;
                             }
                             return 0;
                         });
}

BOOL SplitAtOperator(const std::string& text, QueryOperator& op, std::string& left,
                     std::string& right) {
    return ScanFromRight(text, op, left, right,
                         [](const std::string& t, size_t k, QueryOperator& o, size_t& used) {
                             if (!IsOperatorChar(t[k]))
                                 return 0;
                             for (int code = 0; code < 14; ++code) {
                                 size_t len = std::strlen(kSymbols[code]);
                                 if (t.compare(k, len, kSymbols[code]) != 0)
                                     continue;
                                 size_t j = k + len;
                                 o.code = code;
                                 o.count = ReadCount(t, j);
                                 used = j - k;
                                 return 1;
                             }
                             return -1; // 0xEC: an operator character that stands for no operator
                         });
}

// Recognises a text that is one scope group as a whole. The outputs are written only when it
// succeeds.
BOOL SplitScope(const std::string& text, int& index, unsigned& count, std::string& content) {
    // Stripping leaves blanks and parentheses off the front, or leaves a "(":
    // a text whose first other character is no scope letter has no scope.
    size_t f = text.find_first_not_of(" \t(");
    // The test for a zero character is needed because strchr also finds the terminator of its
    // string.
    if (f == std::string::npos || !std::strchr("nwspha", text[f]) || text[f] == '\0')
        return FALSE;
    std::string t = StripQuery(text);
    // The shortest group, "n[]()", has five characters; this also makes the fixed indexes below
    // valid.
    if (t.size() < 5)
        return FALSE;
    int x = -1;
    for (int i = 0; i < 6; ++i)
        if (t[0] == kQueryScopePrefix[i][0] && t[1] == '[')
            x = i;
    if (x < 0)
        return FALSE;
    size_t j = 2;
    unsigned n = ReadCount(t, j);
    if (j + 1 >= t.size() || t[j] != ']' || t[j + 1] != '(')
        return FALSE;
    // The group must reach the end of the text: "s[0](A)&0(B)" starts like a group but is an
    // operator expression.
    if (CloseOf(t, j + 1) != t.size())
        return FALSE;
    index = x;
    count = n;
    // Drops "](" and the final ")". For "s[3](DOG)", j is 3 and the length 9, so three characters
    // are taken from position 5.
    content = StripQuery(t.substr(j + 2, t.size() - j - 3));
    return TRUE;
}

BOOL ParseQuery(const char* query, std::string& out) {
    return Parse(query, out, true);
}

// Skips the direct route, so its result can be compared with that of ParseQuery for the same
// query.
BOOL ParseQueryByRewrites(const char* query, std::string& out) {
    return Parse(query, out, false);
}
