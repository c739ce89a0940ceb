/*
 * Turns gzipped manual pages into numbered documents of plain paragraphs. ReadManPageCorpus
 * collects and sorts the page paths, unpacks each page with ReadGzip and hands the source to
 * ManPageParagraphs. That walks the source line by line, sorting text from requests; Arguments
 * splits what follows a request and Plain resolves the escapes in the pieces. The paragraphs then
 * fill documents in turn, so one document can run across several pages.
 */
#include "authoring/keyword/ManPageText.h"

#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <set>

namespace ov::authoring {

namespace {

// Requests that end a paragraph (man and mdoc).
const std::set<std::string> kBreaks = {"PP", "P",  "LP", "TP", "IP", "HP", "SH", "SS", "sp",
                                       "Pp", "Sh", "Ss", "It", "Bl", "El", "Bd", "Ed", "TQ"};
// Requests whose arguments are text: set together, or one word each.
const std::set<std::string> kJoined = {"BR", "BI", "IB", "IR", "RB", "RI"};
const std::set<std::string> kSpaced = {"B", "I", "R", "SM", "SB"};
// Blocks whose lines are not text, with the request that ends each.
const std::pair<const char*, const char*> kSkipped[] = {
    {"de", ".."}, {"am", ".."}, {"ig", ".."}, {"TS", ".TE"}, {"EQ", ".EN"}, {"PS", ".PE"}};

// The argument of an escape such as \f(XX, \f[name] or \fB: how many
// characters it takes after the escape's letter.
size_t NameLength(const std::string& s, size_t at) {
    if (at >= s.size())
        return 0;
    if (s[at] == '(')
        return std::min<size_t>(3, s.size() - at);
    // For [CW] the closing bracket is 3 characters on, which gives 4; without one the rest of the
    // line is taken.
    if (s[at] == '[') {
        const size_t end = s.find(']', at);
        return end == std::string::npos ? s.size() - at : end - at + 1;
    }
    return 1;
}

// A quoted argument, as \w'text' has.
size_t QuotedLength(const std::string& s, size_t at) {
    if (at >= s.size())
        return 0;
    // The first character, whatever it is, serves as the delimiter: 'text' gives 6, both quotes
    // counted. Unclosed, it takes the rest of the line.
    const size_t end = s.find(s[at], at + 1);
    return end == std::string::npos ? s.size() - at : end - at + 1;
}

// Plain ASCII for a named character; a name not listed here gives nothing and so vanishes from the
// text.
std::string Special(const std::string& name) {
    if (name == "em" || name == "en" || name == "hy" || name == "mi")
        return "-";
    if (name == "aq" || name == "oq" || name == "cq")
        return "'";
    if (name == "dq" || name == "lq" || name == "rq")
        return "\"";
    return "";
}

// A line of text with its escapes resolved; UTF-8 beyond ASCII reads as a blank.
std::string Plain(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c >= 0x80) {
            // Continuation bytes have the top bits 10; passing over them makes one blank of a
            // whole character, so C3 A9 gives one space and not two.
            while (i + 1 < s.size() && (static_cast<unsigned char>(s[i + 1]) & 0xC0) == 0x80)
                ++i;
            out += ' ';
            continue;
        }
        if (c != '\\') {
            out += static_cast<char>(c);
            continue;
        }
        // A backslash that ends the line has no letter after it and is dropped.
        if (++i >= s.size())
            break;
        const char e = s[i];
        switch (e) {
        case '"':
            return out; // the rest is a comment
        case '-':
        case 'e':
        case '\\':
        case '.':
        case '\'':
        case '`':
            out += e == 'e' ? '\\' : e;
            break;
        case ' ':
        case '~':
        case '0':
            out += ' ';
            break;
        case 'f':
        case 'F':
        case 'n':
        case 'g':
        case 'k':
        case '$':
        case 'm':
        case 'M':
        case 'Y':
            // Here i stands on the escape's letter and must end on the last character of the
            // argument, since the loop steps once more: \fB adds 1, \f(CW adds 3.
            i += NameLength(s, i + 1);
            break;
        case '*': {
            const size_t n = NameLength(s, i + 1);
            std::string name = s.substr(i + 1, n);
            // The two-letter form still carries its parenthesis: "(em" becomes "em", which Special
            // reads as a dash.
            if (name.size() == 3 && name[0] == '(')
                name = name.substr(1);
            out += Special(name);
            i += n;
            break;
        }
        case '(':
            out += Special(s.substr(i + 1, 2));
            i += 2;
            break;
        case '[': {
            const size_t end = s.find(']', i);
            // Without a closing bracket the name is empty and the rest of the line is dropped.
            const std::string name = s.substr(i + 1, end == std::string::npos ? 0 : end - i - 1);
            out += Special(name);
            i = end == std::string::npos ? s.size() : end;
            break;
        }
        case 's':
            // Steps onto the size itself, then over a sign. For \s12 i goes to the 1 and the loop
            // below takes it to the 2; for \s+2 it ends on the 2.
            ++i;
            if (i < s.size() && (s[i] == '+' || s[i] == '-'))
                ++i;
            if (i < s.size() && (s[i] == '(' || s[i] == '['))
                i += NameLength(s, i) - 1;
            else
                while (i + 1 < s.size() && std::isdigit(static_cast<unsigned char>(s[i + 1])))
                    ++i;
            break;
        case 'w':
        case 'h':
        case 'v':
        case 'l':
        case 'L':
        case 'o':
        case 'X':
        case 'Z':
        case 'D':
        case 'x':
        case 'b':
        case 'N':
        case 'A':
        case 'B':
        case 'R':
            i += QuotedLength(s, i + 1);
            break;
        case '&':
        case 'c':
        case '%':
        case '|':
        case '^':
        case ':':
        case '/':
        case ',':
        case ')':
        case 'd':
        case 'u':
        case 'p':
        case 'r':
        case 't':
        case 'a':
            // These give no text and take nothing after them, so foo\&bar reads foobar.
            break;
        default:
            out += e;
        }
    }
    return out;
}

// A request's arguments, quotes taken off.
std::vector<std::string> Arguments(const std::string& s) {
    std::vector<std::string> args;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t'))
            ++i;
        if (i >= s.size())
            break;
        std::string a;
        if (s[i] == '"') {
            for (++i; i < s.size(); ++i) {
                if (s[i] == '"') {
                    // A doubled quote inside quotes is one literal quote: "a ""b""" gives a "b". A
                    // single one closes the argument.
                    if (i + 1 < s.size() && s[i + 1] == '"') {
                        a += '"';
                        ++i;
                        continue;
                    }
                    ++i;
                    break;
                }
                a += s[i];
            }
        } else {
            while (i < s.size() && s[i] != ' ' && s[i] != '\t')
                a += s[i++];
        }
        args.push_back(a);
    }
    return args;
}

// mdoc requests name further requests among their arguments ("Fl a Ar file").
bool LooksLikeRequest(const std::string& a) {
    // Fl and Ar pass; ls, SH and file do not.
    return a.size() == 2 && std::isupper(static_cast<unsigned char>(a[0])) &&
           std::islower(static_cast<unsigned char>(a[1]));
}

void Collapse(std::string& p) {
    std::string out;
    for (char c : p) {
        if (c == '\t' || c == '\n' || c == '\r')
            c = ' ';
        // Blanks at the start and after another blank are dropped, so at most one is left at the
        // end for the loop below to take off.
        if (c == ' ' && (out.empty() || out.back() == ' '))
            continue;
        out += c;
    }
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    p = std::move(out);
}

std::string ReadGzip(const std::string& path) {
    std::string out;
    gzFile f = gzopen(path.c_str(), "rb");
    if (!f)
        return out;
    char buffer[65536];
    int n;
    while ((n = gzread(f, buffer, sizeof buffer)) > 0)
        out.append(buffer, static_cast<size_t>(n));
    gzclose(f);
    // A read error throws away what was unpacked before it; the page then yields no paragraphs,
    // just like one that cannot be opened.
    if (n < 0)
        out.clear();
    return out;
}

} // namespace

std::vector<std::string> ManPageParagraphs(const std::string& source) {
    std::vector<std::string> paragraphs;
    std::string current;
    // Ends the paragraph being gathered. After Collapse the blanks number one less than the words,
    // so "see also ls" with 2 is dropped and a text of four words with 3 is kept.
    auto close = [&]() {
        Collapse(current);
        // A paragraph is prose: a few words at least.
        if (std::count(current.begin(), current.end(), ' ') >= 3)
            paragraphs.push_back(current);
        current.clear();
    };
    // Puts a blank between pieces, since each source line or request adds its text separately.
    auto add = [&](const std::string& text) {
        if (!current.empty())
            current += ' ';
        current += text;
    };
    const char* skipUntil = nullptr;
    size_t at = 0;
    while (at < source.size()) {
        size_t end = source.find('\n', at);
        if (end == std::string::npos)
            end = source.size();
        std::string line = source.substr(at, end - at);
        at = end + 1;
        // An escaped line end joins the next line.
        while (!line.empty() && line.back() == '\\' &&
               (line.size() < 2 || line[line.size() - 2] != '\\') && at < source.size()) {
            line.pop_back();
            size_t next = source.find('\n', at);
            if (next == std::string::npos)
                next = source.size();
            line += source.substr(at, next - at);
            at = next + 1;
        }
        const bool request = !line.empty() && (line[0] == '.' || line[0] == '\'');
        // Inside a skipped block each line is dropped, requests included, until one begins with
        // the closing request. This test comes before the others so that nothing in the block can
        // start or end a paragraph.
        if (skipUntil) {
            if (line.compare(0, std::strlen(skipUntil), skipUntil) == 0)
                skipUntil = nullptr;
            continue;
        }
        if (!request) {
            // A blank line ends a paragraph just as a request from kBreaks does.
            if (line.find_first_not_of(" \t") == std::string::npos)
                close();
            else
                add(Plain(line));
            continue;
        }
        size_t n = 1;
        // Blanks may stand between the dot and the request's name.
        while (n < line.size() && (line[n] == ' ' || line[n] == '\t'))
            ++n;
        size_t nameEnd = n;
        while (nameEnd < line.size() && line[nameEnd] != ' ' && line[nameEnd] != '\t')
            ++nameEnd;
        const std::string name = line.substr(n, nameEnd - n);
        if (name.empty() || name[0] == '\\')
            continue; // a comment or an empty request
        if (name == "so")
            return {}; // a page that only names another
        bool skipped = false;
        for (auto [from, until] : kSkipped)
            if (name == from) {
                skipUntil = until;
                skipped = true;
            }
        if (skipped)
            continue;
        // The arguments are not read, so the words of a .SH heading do not get into the text.
        if (kBreaks.count(name)) {
            close();
            continue;
        }
        const std::string rest = nameEnd < line.size() ? line.substr(nameEnd) : "";
        if (kJoined.count(name) || kSpaced.count(name)) {
            std::string text;
            for (const std::string& a : Arguments(rest)) {
                // Only the kSpaced requests set blanks between arguments: .B ls file gives "ls
                // file", while .BR ls (1) gives "ls(1)".
                if (!text.empty() && kSpaced.count(name))
                    text += ' ';
                text += Plain(a);
            }
            add(text);
        } else if (LooksLikeRequest(name) && name != "Dd" && name != "Dt" && name != "Os") {
            std::string text;
            for (const std::string& a : Arguments(rest)) {
                // Names of further requests are left out and their arguments kept: .Fl a Ar file
                // adds "a file".
                if (LooksLikeRequest(a))
                    continue;
                if (!text.empty())
                    text += ' ';
                text += Plain(a);
            }
            add(text);
        }
    }
    // The last paragraph has no break after it and is closed here.
    close();
    return paragraphs;
}

bool ReadManPageCorpus(const std::string& root, int count, int perDocument,
                       std::vector<KeywordDocument>& docs, std::string* error) {
    namespace fs = std::filesystem;
    docs.clear();
    std::vector<fs::path> pages;
    std::error_code ec;
    for (int section = 1; section <= 8; ++section) {
        const fs::path folder = fs::path(root) / ("man" + std::to_string(section));
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
            if (it->path().extension() == ".gz" && it->is_regular_file(ec))
                pages.push_back(it->path());
    }
    // A directory lists its entries in no fixed order.
    std::sort(pages.begin(), pages.end());
    if (pages.empty()) {
        if (error)
            *error = "no manual pages under " + root;
        return false;
    }
    // The document number has 16 bits, so 65535 is the highest that fits.
    count = std::clamp(count, 0, 65535);
    perDocument = std::max(perDocument, 1);
    KeywordDocument doc;
    for (const fs::path& page : pages) {
        for (std::string& p : ManPageParagraphs(ReadGzip(page.string()))) {
            // The section is made with the first paragraph, so a fresh document stays without one
            // until there is text for it.
            if (doc.sections.empty())
                doc.sections.push_back({0, {}});
            doc.sections[0].paragraphs.push_back(std::move(p));
            if (static_cast<int>(doc.sections[0].paragraphs.size()) < perDocument)
                continue;
            // Taken before the document is added, so the first gets number 1.
            doc.number = static_cast<uint16_t>(docs.size() + 1);
            docs.push_back(std::move(doc));
            // The moved-from document is set anew before it is filled again.
            doc = KeywordDocument{};
            if (static_cast<int>(docs.size()) >= count)
                return true;
        }
    }
    // Paragraphs too few to fill a document are left out: with 3 to a document, 7 paragraphs give
    // two documents and the seventh is not used.
    return true;
}

} // namespace ov::authoring
