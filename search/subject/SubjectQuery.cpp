#include "search/subject/SubjectQuery.h"

#include <cstring>
#include <vector>

#include "search/keyword/kw_text.h"

bool IsSubjectLetter(unsigned char c) {
    return kw_is_letter(c);
}

char SubjectUpper(char c) {
    return kw_upper_char(c);
}

namespace {

bool IsDigit(unsigned char c) {
    return c >= '0' && c <= '9';
}

// What ends a word for the plural and possessive rules: a blank, a comma or the end.
bool EndsWord(const std::string& s, size_t i) {
    return i >= s.size() || s[i] == ' ' || s[i] == ',';
}

bool WordStart(const std::string& s, size_t i) {
    return i == 0 || s[i - 1] == ' ' || s[i - 1] == ',';
}

} // namespace

SubjectQueryForm NormaliseSubjectQuery(const std::string& query) {
    SubjectQueryForm form;
    std::string q = query.substr(0, query.find('['));
    for (char& c : q)
        c = SubjectUpper(c);

    // Plural "IES" ending a word becomes "Y", a possessive "'S" goes, and so
    // does any other apostrophe after the first character.
    std::string s;
    s.reserve(q.size());
    for (size_t i = 0; i < q.size();) {
        if (i > 0 && !WordStart(q, i) && q.compare(i, 3, "IES") == 0 && EndsWord(q, i + 3)) {
            s += 'Y';
            i += 3;
        } else if (i > 0 && q.compare(i, 2, "'S") == 0 && EndsWord(q, i + 2)) {
            i += 2;
        } else if (i > 0 && q[i] == '\'') {
            ++i;
        } else {
            s += q[i++];
        }
    }

    // A JR or SR after the first word goes with the blanks and commas before it.
    for (size_t i = 1; i < s.size(); ++i) {
        if (!WordStart(s, i))
            continue;
        const bool jr = s.compare(i, 2, "JR") == 0, sr = s.compare(i, 2, "SR") == 0;
        if ((jr || sr) && (i + 2 >= s.size() || s[i + 2] == ' ' || s[i + 2] == '.')) {
            size_t from = i;
            while (from > 0 && (s[from - 1] == ' ' || s[from - 1] == ','))
                --from;
            s.erase(from, i + 2 - from);
            form.suffix = jr ? kSuffixJr : kSuffixSr;
            break;
        }
    }

    // Punctuation: the first comma that is not last stays (with one blank
    // after it), "U.S.A." closes up, a final "." goes, the rest are blanks.
    std::string p;
    p.reserve(s.size() + 1);
    const auto at = [&s](size_t i) -> unsigned char {
        return i < s.size() ? static_cast<unsigned char>(s[i]) : 0;
    };
    for (size_t i = 0; i < s.size(); ++i) {
        const unsigned char c = at(i);
        if (c == ',') {
            if (!form.comma && i + 1 < s.size()) {
                form.comma = true;
                p += ',';
                if (at(i + 1) != ' ')
                    p += ' ';
            } else {
                p += ' ';
            }
        } else if (c == '.') {
            if (IsSubjectLetter(at(i + 1)) && !IsSubjectLetter(at(i + 2)))
                continue;
            if (i + 1 == s.size())
                continue;
            p += ' ';
        } else if (c == '-' || IsSubjectLetter(c) || IsDigit(c)) {
            p += static_cast<char>(c);
        } else {
            p += ' ';
        }
    }

    // One blank between words, none around them.
    std::string t;
    t.reserve(p.size());
    for (char c : p) {
        if (c == ' ' && (t.empty() || t.back() == ' '))
            continue;
        t += c;
    }
    while (!t.empty() && t.back() == ' ')
        t.pop_back();

    for (const char* article : {"A ", "AN ", "THE "})
        if (t.compare(0, std::strlen(article), article) == 0) {
            t.erase(0, std::strlen(article));
            break;
        }
    // The comma may have gone with a cut word ("A, B" keeps it; nothing else removes it).
    form.comma = t.find(',') != std::string::npos;
    form.text = t;
    return form;
}

namespace {

bool IsParticle(const std::string& w) {
    return w == "OF" || w == "ON" || w == "THE" || w == "FOR" || w == "DE";
}

bool IsRoman(const std::string& w) {
    return !w.empty() && w.find_first_not_of("IVXLCDM") == std::string::npos;
}

} // namespace

bool MakeInvertedForm(const std::string& q, std::string& inverted) {
    inverted.clear();
    // Words and the blank before each (the first has none).
    std::vector<size_t> starts;
    for (size_t i = 0; i < q.size(); ++i)
        if (q[i] != ' ' && (i == 0 || q[i - 1] == ' '))
            starts.push_back(i);
    if (starts.size() < 2)
        return false;
    auto word = [&](size_t n) {
        size_t end = q.find(' ', starts[n]);
        return q.substr(starts[n], end == std::string::npos ? std::string::npos : end - starts[n]);
    };
    // A particle that ends the query leaves nothing to put first.
    if (IsParticle(word(starts.size() - 1)))
        return false;
    // The split falls after the last particle that is not the first word,
    // or else before the last word: the index of the first word after it.
    size_t after = starts.size() - 1;
    for (size_t n = starts.size() - 1; n-- > 1;)
        if (IsParticle(word(n))) {
            after = n + 1;
            break;
        }
    // A numeral alone after the split stays with the name before it.
    if (IsRoman(q.substr(starts[after]))) {
        if (after == 1)
            return false;
        --after;
    }
    inverted = q.substr(starts[after]) + ", " + q.substr(0, starts[after] - 1);
    return true;
}

std::string SubjectBracketText(const std::string& query) {
    const size_t open = query.find('[');
    if (open == std::string::npos)
        return std::string();
    const size_t close = query.find(']', open + 1);
    std::string b =
        query.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
    for (char& c : b)
        c = SubjectUpper(c);
    return b;
}
