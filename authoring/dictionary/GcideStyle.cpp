/*
 * Turns one dictd definition into a styled entry. The text is cleaned first, while a markup byte
 * in it can only be the source's own, then cut into paragraphs line by line, with source notes
 * dropped and blanks collapsed. The first paragraph gives the headword and the rest of the header;
 * each later one becomes a single line. Letter codes are replaced once the paragraphs are joined,
 * and braces become reference codes last, after the text has been cut. The helpers share no state
 * but a constant table of codes, so definitions can be styled in any order.
 */
#include "authoring/dictionary/GcideStyle.h"

#include <cctype>
#include <map>
#include <vector>

#include "authoring/dictionary/DictionaryWriter.h"
#include "dictionary/engine/DictionaryMarkup.h"

namespace ov::authoring {

namespace {

const char kBoldOn = static_cast<char>(dict::kBold2);
const char kNormalOn = static_cast<char>(dict::kNormal);
const char kItalicOn = static_cast<char>(dict::kItalic);
const char kRefOn = static_cast<char>(dict::kItalic3);
const char kRefOff = static_cast<char>(dict::kNormal2);

// Bytes the file reserves for its markup, and controls, never come through.
std::string Clean(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        const unsigned char c = static_cast<unsigned char>(ch);
        // A carriage return is below 32 as well, so it has to go before the test further down,
        // which would leave a '?' at the end of each CRLF line.
        if (c == '\r' || c == dict::kEndOfFile)
            continue;
        // Tabs must not survive: the styled text uses a leading tab as its own indent. One tab
        // counts as one blank in Indent.
        if (c == '\t')
            out.push_back(' ');
        else if (dict::IsMarkup(c) || c == dict::kHardBlank || (c < 32 && c != '\n'))
            out.push_back('?');
        else
            out.push_back(ch);
    }
    return out;
}

// Without blanks at the ends, and runs of blanks (the source's columns) as one.
std::string Trim(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (char c : s) {
        // An empty result counts as ending in a blank, which is what drops the leading ones. Only
        // spaces are looked at, since Clean has already turned tabs into them.
        if (c == ' ' && (out.empty() || out.back() == ' '))
            continue;
        out.push_back(c);
    }
    if (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

// The source writes letters outside ASCII as bracketed codes ("['e]",
// "[oe]", "[sect]"). Those with a Windows-1252 letter the file can hold
// become it; the capitals with accents fall on the file's markup bytes and
// keep their base letter; marks without a letter of their own ("[=a]",
// "[a^]") stay as the source writes them.
std::string Letters(const std::string& s) {
    // Built once, on the first call. The transparent std::less<> lets find take a string_view, so
    // a look-up makes no string.
    static const std::map<std::string, std::string, std::less<>> kCodes = [] {
        std::map<std::string, std::string, std::less<>> m;
        const struct {
            char mark;
            const char* lower; // a e i o u y n c
            const char* bytes; // their accented forms, 0 where there is none
        } rows[] = {
            {'\'', "aeiouy", "\xE1\xE9\xED\xF3\xFA\xFD"},
            {'`', "aeiou", "\xE0\xE8\xEC\xF2\xF9"},
            {'"', "aeiou", "\xE4\xEB\xEF\xF6\xFC"},
            {'^', "aeiou", "\xE2\xEA\xEE\xF4\xFB"},
            {'~', "ano", "\xE3\xF1\xF5"},
            {',', "c", "\xE7"},
        };
        for (const auto& r : rows)
            for (size_t i = 0; r.lower[i]; ++i) {
                const char letter = r.lower[i];
                const char upper =
                    static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
                // The byte string runs parallel to the letters, so both must keep the same order
                // and length: in the first row i = 1 gives "['e]" as \xE9 and "['E]" as plain "E".
                m[std::string("[") + r.mark + letter + "]"] = std::string(1, r.bytes[i]);
                m[std::string("[") + r.mark + upper + "]"] = std::string(1, upper);
            }
        m["[aum]"] = "\xE4";
        m["[ae]"] = "\xE6";
        m["[AE]"] = "AE";
        m["[oe]"] = "\x9C";
        m["[OE]"] = "\x8C";
        m["[eth]"] = "\xF0";
        m["[thorn]"] = "\xFE";
        m["[sect]"] = "\xA7";
        m["[deg]"] = "\xB0";
        m["[pounds]"] = "\xA3";
        m["[divby]"] = "\xF7";
        m["[ldqo]"] = "\x93";
        m["[rdqo]"] = "\x94";
        m["[rsquo]"] = "\x92";
        return m;
    }();
    std::string out;
    out.reserve(s.size());
    for (size_t at = 0; at < s.size();) {
        if (s[at] == '[') {
            const size_t close = s.find(']', at + 1);
            // The longest code, "[pounds]", has its closing bracket 7 places after the opening
            // one, so a limit of 8 covers the table and spares look-ups for long brackets.
            if (close != std::string::npos && close - at <= 8) {
                const auto it = kCodes.find(std::string_view(s).substr(at, close - at + 1));
                if (it != kCodes.end()) {
                    out += it->second;
                    at = close + 1;
                    continue;
                }
            }
        }
        // After a miss only the '[' itself is copied, so a code inside a longer bracket is still
        // found: in "[F. caf['e].]" the first bracket fails and the inner "['e]" becomes \xE9.
        out.push_back(s[at++]);
    }
    return out;
}

bool IsSourceNote(std::string_view inside) {
    // One of these anywhere inside the brackets is enough, and case counts.
    for (const char* source :
         {"Webster", "WordNet", "PJC", "Century Dict", "Chambers", "RHUD", "Vocab.", "1913"})
        if (inside.find(source) != std::string_view::npos)
            return true;
    return false;
}

// Drops the bracketed source notes ("[1913 Webster]", "[WordNet 1.5 +PJC]").
std::string DropSourceNotes(const std::string& s) {
    std::string out;
    size_t at = 0;
    while (at < s.size()) {
        const size_t open = s.find('[', at);
        if (open == std::string::npos) {
            out += s.substr(at);
            break;
        }
        const size_t close = s.find(']', open);
        const size_t nested = s.find('[', open + 1);
        // Only a bracket with no other '[' before its ']' can be a note. Otherwise the scan goes
        // on just behind the '[', so a note nested in a longer bracket is still met.
        if (close != std::string::npos && (nested == std::string::npos || nested > close) &&
            IsSourceNote(std::string_view(s).substr(open + 1, close - open - 1))) {
            out += s.substr(at, open - at);
            at = close + 1;
        } else {
            out += s.substr(at, open + 1 - at);
            at = open + 1;
        }
    }
    return out;
}

size_t Indent(const std::string& line) {
    size_t n = 0;
    while (n < line.size() && line[n] == ' ')
        ++n;
    return n;
}

// The marker that opens a sense or note ("12.", "(b)", "Note:", "Syn:"), or 0.
size_t SenseMarker(const std::string& t) {
    size_t n = 0;
    while (n < t.size() && std::isdigit(static_cast<unsigned char>(t[n])))
        ++n;
    // One to three digits, a dot and a blank with text behind it: "12. x" gives 3, the blank not
    // counted, while "1913. x" and "3.5" are no markers.
    if (n > 0 && n < 4 && n + 1 < t.size() && t[n] == '.' && t[n + 1] == ' ')
        return n + 1;
    if (t.size() > 4 && t[0] == '(' && std::islower(static_cast<unsigned char>(t[1])) &&
        t[2] == ')' && t[3] == ' ')
        return 3;
    for (const char* word : {"Note:", "Syn:"})
        if (t.rfind(word, 0) == 0)
            return std::char_traits<char>::length(word);
    return 0;
}

// Braces mark cross-references.
std::string References(const std::string& s) {
    std::string out;
    out.reserve(s.size() + 8);
    for (char c : s) {
        if (c == '{')
            out.push_back(kRefOn);
        else if (c == '}')
            out.push_back(kRefOff);
        else
            out.push_back(c);
    }
    return out;
}

bool HeaderIsClosed(const std::string& head) {
    int brackets = 0, parens = 0, slashes = 0;
    for (char c : head) {
        brackets += c == '[' ? 1 : c == ']' ? -1 : 0;
        parens += c == '(' ? 1 : c == ')' ? -1 : 0;
        slashes += c == '\\';
    }
    return brackets <= 0 && parens <= 0 && slashes % 2 == 0 && !head.empty() && head.back() != ',';
}

// The joined text, trimmed line by line, and the indent of its first line only, which later tells
// a quotation from running text.
struct Paragraph {
    std::string text;
    size_t indent = 0;
};

std::string StyleHeaderRest(const std::string& rest) {
    // " \pro*nun"ci*a*tion\ (respelling), pos. [etymology]"
    std::string out;
    size_t at = 0;
    if (rest.rfind(" \\", 0) == 0) {
        const size_t close = rest.find('\\', 2);
        at = close == std::string::npos ? rest.size() : close + 1;
        // The respelling is stepped over whole, because a mark kept in it, as in "(k[a^]t)", would
        // otherwise be taken for the start of the etymology. With no closing backslash, at equals
        // the length, where compare is still allowed.
        if (rest.compare(at, 2, " (") == 0) {
            const size_t paren = rest.find(')', at);
            if (paren != std::string::npos)
                at = paren + 1;
        }
        out += rest.substr(0, at);
    }
    const size_t etymology = rest.find('[', at);
    const std::string pos =
        rest.substr(at, etymology == std::string::npos ? std::string::npos : etymology - at);
    // Nothing but blanks or a lone comma between pronunciation and etymology gets no italic codes,
    // which would enclose no word.
    if (!Trim(pos).empty() && Trim(pos) != ",") {
        out.push_back(kItalicOn);
        out += pos;
        out.push_back(kNormalOn);
    } else {
        out += pos;
    }
    if (etymology != std::string::npos)
        out += rest.substr(etymology);
    return References(out);
}

} // namespace

// Works in two passes: the first gathers paragraphs, where open says whether the next line still
// belongs to the last one; the second styles them.
StyledEntry StyleDictdDefinition(std::string_view definition, std::string_view fallback) {
    const std::string text = Clean(definition);
    std::vector<Paragraph> paragraphs;
    bool open = false;
    size_t at = 0;
    // The bound includes the length itself, so a last line without a line feed is read too. After
    // a final line feed this gives one more empty line, which only closes the paragraph.
    while (at <= text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        const std::string raw = text.substr(at, end - at);
        at = end + 1;
        const std::string line = DropSourceNotes(raw);
        const std::string t = Trim(line);
        if (t.empty()) {
            // A line that only held a source note does not end a paragraph.
            if (Trim(raw).empty())
                open = false;
            continue;
        }
        // A sense marker starts a paragraph even without a blank line before it, and so also ends
        // a header whose brackets never closed.
        if (!open || SenseMarker(t) != 0) {
            paragraphs.push_back({t, Indent(line)});
            open = true;
        } else {
            paragraphs.back().text += ' ';
            paragraphs.back().text += t;
        }
        // The headword's paragraph ends with its line once the pronunciation
        // and the etymology are closed: the definition starts below it.
        if (paragraphs.size() == 1 && HeaderIsClosed(paragraphs[0].text))
            open = false;
    }
    StyledEntry entry;
    std::string rest;
    if (!paragraphs.empty()) {
        const std::string& head = paragraphs[0].text;
        // The pronunciation is looked for before the comma, so a headword with a comma of its own
        // stays whole when a pronunciation follows. "ab, prep. [L.] From." has none and is cut at
        // 2.
        size_t cut = head.find(" \\");
        if (cut == std::string::npos)
            cut = head.find(',');
        if (cut == std::string::npos)
            cut = head.size();
        entry.headword = Trim(head.substr(0, cut));
        rest = head.substr(cut);
    }
    // Reached when there is no paragraph, or when the first begins with a comma. That whole
    // paragraph then follows the fallback, set off by a blank.
    if (entry.headword.empty()) {
        entry.headword = Clean(fallback);
        rest = paragraphs.empty() ? std::string() : paragraphs[0].text;
        if (!rest.empty())
            rest.insert(rest.begin(), ' ');
    }
    // The headword must not hold what ends it.
    for (char& c : entry.headword)
        if (c == ',')
            c = ';';
    // Letters runs before the header is divided, so that the '[' of a code it knows is gone when
    // the etymology's bracket is looked for.
    entry.text = EntryFirstLine(entry.headword, StyleHeaderRest(Letters(rest)));
    for (size_t i = 1; i < paragraphs.size(); ++i) {
        Paragraph p = paragraphs[i];
        p.text = Letters(p.text);
        std::string line;
        // Measured again on the converted text, since the cuts below use this length.
        const size_t marker = SenseMarker(p.text);
        // A number such as "12." also has length 3, hence the test for '('. Sub-senses are
        // indented, and so is unmarked text set in by 9 blanks or more: a quotation at 12 gets the
        // tab, plain text at 3 does not.
        if ((marker == 3 && p.text[0] == '(') || (marker == 0 && p.indent >= 9))
            line.push_back('\t');
        if (marker) {
            line.push_back(kBoldOn);
            line += p.text.substr(0, marker);
            line.push_back(kNormalOn);
            line += References(p.text.substr(marker));
        } else {
            line += References(p.text);
        }
        // The line feed goes before each line, so the text ends without one, as
        // BuildDictionaryFiles expects.
        entry.text.push_back('\n');
        entry.text += line;
    }
    return entry;
}

} // namespace ov::authoring
