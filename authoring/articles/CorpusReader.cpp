/*
 * Turns articles written as plain text with light markup into ArticleSource values for the record
 * writer. ParseCorpusArticle reads a text line by line and keeps its state in a Builder: keyed
 * lines fill fields or open a block, other lines gather into a pending paragraph, and a table
 * takes over the lines until its "end". AddText converts markup into stored bytes, style runs and
 * link positions together, so the three must stay in step. After the last line come the identifier
 * map, the outline and, for editions before 1998, a reshaping to the old layout. ReadCorpus does
 * this for a folder and returns the articles in rin order.
 */
#include "authoring/articles/CorpusReader.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

#include "authoring/articles/PictureDrawing.h"
#include "authoring/articles/TableBlockWriter.h"
#include "platform/base/cp1252.h"
#include "platform/font/math_encoding.h"

namespace ov::authoring {
namespace {

// Carriage returns count as blanks here, so files with CRLF line ends read the same as others. A
// string of blanks alone gives an empty one.
std::string Trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r"), b = s.find_last_not_of(" \t\r");
    return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

// State that lasts from line to line while one article is parsed. Text collects in pending and
// reaches the section through EndParagraph, so whatever starts a new block must call that first.
struct Builder {
    ArticleSource a;
    std::string name;
    int line = 0;
    // Link address to its index in a.links, so a second link to the same place adds a position to
    // the existing entry instead of a new entry.
    std::map<std::string, size_t> linkIndex;
    ParagraphSource pending; // the paragraph being gathered
    bool gathering = false;
    // The layout the next paragraph takes ("paragraph:"), and its indents.
    ParagraphSource layout;
    // Read by EndParagraph for an indented paragraph that is not hidden; "paragraph: indent F O"
    // sets both together with the indented flag.
    int firstIndent = -1, otherIndent = 0;
    PictureLoader pictures;

    // A new paragraph in the layout asked for.
    void Begin() {
        pending = layout;
        // A layout holds for one paragraph; without this reset the following ones would inherit
        // it.
        layout = {};
        gathering = true;
    }

    // Throws with the file name and current line in front, as in "birds.art:12: empty paragraph".
    // It never returns, so callers go on as if their check had passed.
    [[noreturn]] void Fail(const std::string& why) const {
        throw std::runtime_error(name + ":" + std::to_string(line) + ": " + why);
    }

    // The section now being filled. The reference goes stale once another section is added, so
    // fetch it anew rather than keep it.
    SectionSource& Section() {
        if (a.sections.empty())
            Fail("text before the first section");
        return a.sections.back();
    }

    // Markup to plain text, style runs and link positions.
    void AddText(const std::string& raw) {
        // This is -1 when there is no section yet, but the Section() call in the loop below fails
        // before the value is used.
        const int sectionIndex = static_cast<int>(a.sections.size()) - 1;
        size_t sectionOffset = 0;
        // Link positions count stored bytes from the start of the section. Picture paragraphs add
        // nothing to the count, and the pending paragraph is not in the list yet, so stored() adds
        // it.
        for (const ParagraphSource& p : Section().paragraphs)
            sectionOffset += p.type == 3 ? 0 : p.text.size();
        std::vector<std::pair<int, std::string>> pieces; // style (-1 plain), stored bytes
        // Where the next piece will start in the section: with 100 bytes in finished paragraphs,
        // 20 in the pending one and 5 in pieces so far, it gives 125.
        auto stored = [&] {
            size_t n = sectionOffset + pending.text.size();
            for (auto& piece : pieces)
                n += piece.second.size();
            return n;
        };
        // Each branch moves i past its own closing mark. Marks do not nest: what stands inside one
        // pair is taken as it is. As text comes in a line at a time, a pair must also close on the
        // line where it opens.
        for (size_t i = 0; i < raw.size();) {
            if (raw.compare(i, 2, "[[") == 0) {
                size_t bar = raw.find('|', i), end = raw.find("]]", i);
                if (bar == std::string::npos || end == std::string::npos || bar > end)
                    Fail("unclosed link");
                std::string target = raw.substr(i + 2, bar - i - 2),
                            shown = pl::Utf8ToCp1252(raw.substr(bar + 1, end - bar - 1));
                size_t digits = target.find_first_not_of("0123456789");
                std::string number = target.substr(0, digits),
                            suffix = digits == std::string::npos ? "" : target.substr(digits);
                std::string link;
                if (target.size() >= 3 &&
                    std::tolower(static_cast<unsigned char>(target[0])) == 'e' &&
                    std::tolower(static_cast<unsigned char>(target[1])) == 's' &&
                    target[2] == ':') {
                    link = target; // a timeline item: the key from its sixth character on
                } else {
                    // The upper limit also keeps the padding count below, 6 minus the length, from
                    // wrapping round.
                    if (number.empty() || number.size() > 6)
                        Fail("link target needs a RIN of up to six digits");
                    link = "ov://" + std::string(6 - number.size(), '0') + number + suffix;
                }
                // Taken before the shown text joins the pieces, so it is the place of the link's
                // first character.
                const size_t at = stored();
                // A position keeps 17 bits of the link's place in its section.
                if (at > 0x1FFFF)
                    Fail("a link lies past the first 131,071 characters of its section");
                // The section index has the low 8 bits of the packed position, so 255 is the last
                // that fits.
                if (sectionIndex > 255)
                    Fail("a link lies past the 256th section");
                auto [it, added] = linkIndex.emplace(link, a.links.size());
                if (added)
                    a.links.push_back({link, {}});
                // The length has 7 bits. A longer link text is still stored whole, but its
                // position records 127.
                const uint32_t length = static_cast<uint32_t>(std::min<size_t>(shown.size(), 127));
                // Section in bits 0 to 7, place in bits 8 to 24, length in bits 25 to 31. Section
                // 2, place 100 and length 5 give 0x0A006402.
                a.links[it->second].positions.push_back(static_cast<uint32_t>(sectionIndex) |
                                                        (static_cast<uint32_t>(at) & 0x1FFFF) << 8 |
                                                        length << 25);
                pieces.push_back({-1, shown});
                i = end + 2;
            } else if (raw.compare(i, 2, "{{") == 0) {
                const size_t end = raw.find("}}", i + 2);
                if (end == std::string::npos)
                    Fail("unclosed formula");
                // Formulas go through the math face's own encoding, not code page 1252, and style
                // 7 marks the bytes as such.
                pieces.push_back({7, MathBytes(raw.substr(i + 2, end - i - 2))});
                i = end + 2;
            } else if (raw.compare(i, 2, "{^") == 0 || raw.compare(i, 2, "{_") == 0) {
                const size_t end = raw.find('}', i + 2);
                if (end == std::string::npos)
                    Fail("unclosed raised or lowered text");
                pieces.push_back(
                    {raw[i + 1] == '^' ? 4 : 5, pl::Utf8ToCp1252(raw.substr(i + 2, end - i - 2))});
                i = end + 1;
            } else if (raw[i] == '*' || raw[i] == '_') {
                // A star or underscore in running text always opens a style, so a lone one is an
                // error rather than a literal sign.
                size_t end = raw.find(raw[i], i + 1);
                if (end == std::string::npos)
                    Fail(std::string("unclosed ") + raw[i]);
                pieces.push_back(
                    {raw[i] == '*' ? 0 : 2, pl::Utf8ToCp1252(raw.substr(i + 1, end - i - 1))});
                i = end + 1;
            } else {
                // No mark matched at i, so that character is plain text. Starting the search one
                // further on also makes sure the loop advances.
                size_t next = i + 1;
                while (next < raw.size() &&
                       !(raw.compare(next, 2, "[[") == 0 || raw.compare(next, 2, "{{") == 0 ||
                         raw.compare(next, 2, "{^") == 0 || raw.compare(next, 2, "{_") == 0 ||
                         raw[next] == '*' || raw[next] == '_'))
                    ++next;
                pieces.push_back({-1, pl::Utf8ToCp1252(raw.substr(i, next - i))});
                i = next;
            }
        }
        // Text and runs are added in the same pass so that the run lengths sum to the text length.
        // An empty piece, such as "**", leaves no run.
        for (auto& [style, text] : pieces) {
            if (text.empty())
                continue;
            for (size_t done = 0; done < text.size();) {
                // A plain run holds 15 bits of length, a styled one 11, so longer pieces are
                // split: 3,000 styled characters become runs of 2,047 and 953.
                size_t n = std::min<size_t>(text.size() - done, style < 0 ? 0x7FFF : 0x7FF);
                // The low bit tells the two forms apart. Ten plain characters give 10 << 1 = 20;
                // three in style 2 give 3 << 5 | 2 << 1 | 1 = 101.
                pending.runs.push_back(style < 0 ? static_cast<uint16_t>(n << 1)
                                                 : static_cast<uint16_t>(n << 5 | style << 1 | 1));
                done += n;
            }
            pending.text += text;
        }
    }

    // A formula's UTF-8 signs as bytes of the math face.
    std::string MathBytes(const std::string& utf8) {
        std::string out;
        for (size_t i = 0; i < utf8.size();) {
            const unsigned char b = static_cast<unsigned char>(utf8[i]);
            // The lead byte gives the sequence length. A continuation byte, 0x80 to 0xBF, cannot
            // start a sign and gives 0, which is refused below along with a sequence cut off by
            // the end.
            const int n = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 0;
            if (n == 0 || i + static_cast<size_t>(n) > utf8.size())
                Fail("a formula is not UTF-8");
            // The mask keeps the payload of the lead byte: 0x1F for two bytes, 0x0F for three,
            // 0x07 for four. C3 97 becomes 3 << 6 | 0x17 = 0xD7.
            char32_t cp = n == 1 ? b : static_cast<char32_t>(b & (0x7F >> n));
            for (int k = 1; k < n; ++k)
                cp = cp << 6 | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
            const int byte = pl::OrvalenMathByteOf(cp);
            if (byte < 0)
                Fail("the math face has no sign U+" + Hex(cp) + " in a formula");
            out += static_cast<char>(byte);
            i += static_cast<size_t>(n);
        }
        return out;
    }

    static std::string Hex(char32_t cp) {
        static const char digits[] = "0123456789ABCDEF";
        std::string s;
        for (int shift = 12; shift >= 0; shift -= 4)
            s += digits[(cp >> shift) & 0xF];
        return s;
    }

    // Does nothing when no paragraph is open, so callers may use it freely before starting a
    // block.
    void EndParagraph() {
        if (!gathering)
            return;
        // A thumbnail paragraph may go without text; a text paragraph may not.
        if (pending.text.empty() && pending.type == 0)
            Fail("empty paragraph");
        // All four flags together mean a hidden paragraph. It gets no indent entry, as "hidden"
        // sets the indented flag without giving any indents.
        const bool hidden =
            pending.centred && pending.monospaced && pending.indented && pending.noSpacingAfter;
        if (pending.indented && !hidden) {
            // The index this paragraph is about to take, so the indent entry must be made before
            // the push below. The entry covers just this one paragraph, and its indexes are single
            // bytes.
            const size_t n = Section().paragraphs.size();
            if (n > 255)
                Fail("an indented paragraph past the 256th of its section");
            Section().indents.push_back({static_cast<uint8_t>(n), static_cast<uint8_t>(n),
                                         static_cast<uint8_t>(firstIndent),
                                         static_cast<uint8_t>(otherIndent)});
        }
        Section().paragraphs.push_back(pending);
        pending = {};
        gathering = false;
    }

    // Adds a paragraph that holds an item and no text. It leaves a layout asked for earlier in
    // place for the next paragraph that takes one.
    void Item(int type, int index) {
        EndParagraph();
        ParagraphSource p;
        p.type = type;
        p.itemIndex = index;
        Section().paragraphs.push_back(p);
    }
};

// A whole number from lo to hi; `what` names it in the message.
long long Number(Builder& b, const std::string& s, long long lo, long long hi, const char* what) {
    long long v = 0;
    try {
        // stoll stops quietly at the first odd character and skips leading blanks, so both are
        // checked: "12a" uses 2 of 3 characters and fails. An empty string throws before s[0] is
        // read.
        size_t used = 0;
        v = std::stoll(s, &used);
        if (used != s.size() || std::isspace(static_cast<unsigned char>(s[0])))
            b.Fail(std::string(what) + " is not a number: \"" + s + "\"");
    } catch (const std::logic_error&) {
        b.Fail(std::string(what) + " is not a number: \"" + s + "\"");
    }
    // Callers choose ranges that fit the type they cast the result to, so widening a range means
    // checking the cast as well.
    if (v < lo || v > hi)
        b.Fail(std::string(what) + " must be from " + std::to_string(lo) + " to " +
               std::to_string(hi) + ", not " + s);
    return v;
}

// Article numbers are below 1,000,000 (the others name media and topics);
// media numbers are 32-bit.
constexpr long long kMaxArticleRin = 999999, kMaxMediaRin = 2147483647;

// The outline lists each medium and table after the heading of the section
// that first shows it, in the order shown; media shown nowhere come last.
void PlaceInOutline(ArticleSource& a) {
    // Marks what has been placed, so a medium or table shown again keeps the position of its first
    // showing.
    std::vector<bool> media(a.media.size()), tables(a.tables.size());
    // Headings, media and tables share this one count from 0. A section with one medium followed
    // by a section with one table gives heading 0, medium 1, heading 2, table 3.
    int line = 0;
    auto placeMedium = [&](int i) {
        if (i >= 0 && static_cast<size_t>(i) < media.size() && !media[static_cast<size_t>(i)]) {
            media[static_cast<size_t>(i)] = true;
            // The position is one byte, so entries beyond the limit all get 255 while the count
            // itself goes on.
            a.media[static_cast<size_t>(i)].outlinePosition =
                static_cast<uint8_t>(std::min(line++, 255));
        }
    };
    for (const SectionSource& section : a.sections) {
        ++line; // the heading
        for (const ParagraphSource& p : section.paragraphs) {
            if (p.type == 1 || p.type == 2) {
                for (int k = 0; k < std::max(p.thumbnailCount, 1); ++k)
                    placeMedium(p.itemIndex + k);
            } else if (p.type == 4) {
                placeMedium(p.itemIndex);
            } else if (p.type == 5 && p.itemIndex >= 0 &&
                       static_cast<size_t>(p.itemIndex) < tables.size() &&
                       !tables[static_cast<size_t>(p.itemIndex)]) {
                tables[static_cast<size_t>(p.itemIndex)] = true;
                a.tables[static_cast<size_t>(p.itemIndex)].outlinePosition =
                    static_cast<uint8_t>(std::min(line++, 255));
            }
        }
    }
    // Media already placed are passed over, so this reaches just those no paragraph showed.
    for (size_t i = 0; i < a.media.size(); ++i)
        placeMedium(static_cast<int>(i));
}

} // namespace

// An empty picture loader will do as long as the article has no "picture:" line.
ArticleSource ParseCorpusArticle(const std::string& text, const std::string& name,
                                 const PictureLoader& pictures) {
    Builder b;
    b.name = name;
    b.pictures = pictures;
    b.a.year = 2001;
    std::istringstream in(text);
    std::string raw;
    bool inTable = false;
    TableBlockSource table;
    std::vector<std::string> notes;
    int lastHeading = -1;
    while (std::getline(in, raw)) {
        ++b.line;
        // Record strings end at a NUL: one inside would cut a title or text short.
        if (raw.find('\0') != std::string::npos)
            b.Fail("the line holds a NUL byte");
        // Lines starting with # are dropped in tables too, and do not end a paragraph, unlike
        // blank lines.
        std::string line = Trim(raw);
        if (!line.empty() && line[0] == '#')
            continue;
        // Tested before keys and blank lines, so a row such as "section: x" stays table content.
        if (inTable) {
            if (line == "end") {
                TableLayoutSource full = PlainTableLayout(table);
                for (size_t n = 0; n < notes.size(); ++n) {
                    TableRowSource row;
                    // Notes become rows of kind 6 after the table's own rows, wherever they stood
                    // among them. Their numbers count from 1 and keep the low four bits.
                    row.kind = 6;
                    row.cells.push_back({});
                    row.cells[0].items.push_back(
                        {notes[n], 0, {static_cast<uint8_t>((n + 1) & 15)}, false});
                    full.rows.push_back(row);
                }
                b.a.tables.back().data = WriteTableBlock(full);
                inTable = false;
                continue;
            }
            if (line.rfind("note:", 0) == 0) {
                notes.push_back(pl::Utf8ToCp1252(Trim(line.substr(5))));
                continue;
            }
            std::vector<std::string> cells;
            std::stringstream row(line);
            std::string cell;
            // An empty cell between two bars is kept, but a bar at the end of the line adds none:
            // "a||b|" gives three cells.
            while (std::getline(row, cell, '|')) {
                cell = Trim(cell);
                // A cell "[[rin]] text" links to that article.
                if (cell.rfind("[[", 0) == 0 && cell.find("]]") != std::string::npos) {
                    const size_t close = cell.find("]]");
                    // A link names its cell by counting cells in reading order from 0. In the
                    // second row of a table three wide, the second cell is 3 + 1 = 4, so the link
                    // must be added before the cell itself.
                    size_t items = 0;
                    for (const auto& r : table.rows)
                        items += r.size();
                    table.links.push_back(
                        {static_cast<uint16_t>(items + cells.size()), 1,
                         static_cast<uint32_t>(Number(b, cell.substr(2, close - 2), 1,
                                                      kMaxArticleRin, "a table link")),
                         0});
                    cell = Trim(cell.substr(close + 2));
                }
                cells.push_back(pl::Utf8ToCp1252(cell));
            }
            // The first row fixes the number of columns and is left out of the number test, so a
            // heading of digits does not make its column numeric.
            if (table.rows.empty())
                table.numericColumns.assign(cells.size(), false);
            // One later cell made of digits, points, commas and minus signs marks the column, and
            // a text cell afterwards does not undo it.
            if (!table.rows.empty())
                for (size_t c = 0; c < cells.size() && c < table.numericColumns.size(); ++c)
                    if (!cells[c].empty() &&
                        cells[c].find_first_not_of("0123456789.,-") == std::string::npos)
                        table.numericColumns[c] = true;
            table.rows.push_back(cells);
            continue;
        }
        if (line.empty()) {
            b.EndParagraph();
            continue;
        }
        const size_t colon = line.find(':');
        const std::string key = colon == std::string::npos ? "" : line.substr(0, colon);
        const std::string value = colon == std::string::npos ? "" : Trim(line.substr(colon + 1));
        // Before the first section any word with a colon is a key. After it just the block keys
        // count, so a sentence starting "Note: " stays text, and so does a line starting "rin:".
        const bool keyed =
            !key.empty() && key.find(' ') == std::string::npos &&
            (b.a.sections.empty() || key == "section" || key == "sound" || key == "thumbs" ||
             key == "popup-item" || key == "table" || key == "picture" || key == "paragraph");
        if (!keyed) {
            if (b.a.sections.empty())
                b.Fail("expected \"key: value\" before the first section");
            if (!b.gathering)
                b.Begin();
            // Lines of one paragraph are joined by a blank, which goes through AddText so that it
            // gets its run and counts in later link positions.
            if (!b.pending.text.empty())
                b.AddText(" ");
            b.gathering = true;
            b.AddText(line);
            continue;
        }
        if (key == "rin") {
            b.a.rin = static_cast<uint32_t>(Number(b, value, 1, kMaxArticleRin, "the rin"));
        } else if (key == "edition") {
            b.a.year = static_cast<int>(Number(b, value, 1000, 9999, "the edition"));
        } else if (key == "date") {
            if (value.size() > 8)
                b.Fail("the date has at most 8 characters (NN-NN-NN), not \"" + value + "\"");
            b.a.date = value;
        } else if (key == "title") {
            b.a.title = pl::Utf8ToCp1252(value);
        } else if (key == "category") {
            b.a.category = static_cast<int>(Number(b, value, 0, 8, "the category"));
        } else if (key == "media") {
            std::istringstream f(value);
            std::string kind, rin;
            f >> kind >> rin;
            std::string caption;
            std::getline(f, caption);
            if (kind.size() != 1)
                b.Fail("media needs a kind letter");
            b.a.media.push_back(
                {static_cast<uint32_t>(Number(b, rin, 1, kMaxMediaRin, "a media rin")), kind[0],
                 0});
            // Added for each medium, even when empty, so that captions and media share an index at
            // this stage.
            b.a.mediaCaptions.push_back(pl::Utf8ToCp1252(Trim(caption)));
        } else if (key == "related") {
            std::istringstream f(value);
            std::string kind;
            f >> kind;
            std::string rest;
            std::getline(f, rest);
            rest = pl::Utf8ToCp1252(Trim(rest));
            if (kind == "heading") {
                lastHeading = static_cast<int>(b.a.related.size());
                b.a.related.push_back({0, 1, rest, ""});
            } else if (kind == "link") {
                size_t space = rest.find(' ');
                if (space == std::string::npos)
                    b.Fail("related link needs a RIN and a text");
                std::string number = rest.substr(0, space);
                // Called for its check alone; the link is built from the digits as written.
                Number(b, number, 1, kMaxArticleRin, "a related link's rin");
                b.a.related.push_back(
                    {static_cast<uint8_t>(lastHeading >= 0 ? 1 : 0), 0, Trim(rest.substr(space)),
                     "ov://" + std::string(6 - std::min<size_t>(6, number.size()), '0') + number});
            } else {
                b.Fail("related is a heading or a link");
            }
        } else if (key == "popup") {
            b.a.popupTitles.push_back(pl::Utf8ToCp1252(value));
        } else if (key == "section") {
            // Must come before the new section is added, or the last paragraph would land in the
            // wrong one.
            b.EndParagraph();
            // Blanks after the first make a sub-heading: two a level down, four two.
            std::string title = line.substr(colon + 1);
            if (!title.empty() && title[0] == ' ')
                title.erase(0, 1);
            // Taken from the line, not from value, whose blanks are already trimmed. With three
            // blanks after the colon the first is dropped and two remain, which makes a
            // sub-heading one level down.
            const size_t blanks = std::min(title.find_first_not_of(' '), title.size());
            title = std::string(blanks >= 4 ? 4 : blanks >= 2 ? 2 : 0, ' ') + Trim(title);
            b.a.sections.push_back({pl::Utf8ToCp1252(title), {}, {}, {}});
        } else if (key == "sound") {
            b.Item(4, static_cast<int>(Number(b, value, 0, 255, "a sound's media entry")));
        } else if (key == "popup-item") {
            b.Item(6, static_cast<int>(Number(b, value, 0, 19, "a pop-up item")));
        } else if (key == "thumbs") {
            b.EndParagraph();
            std::istringstream f(value);
            std::string first, count, side;
            f >> first >> count >> side;
            // The paragraph stays open, so text lines that follow become the text beside the
            // thumbnails. A side other than "left", or none, means right.
            b.Begin();
            b.pending.type = side == "left" ? 1 : 2;
            b.pending.itemIndex =
                static_cast<int>(Number(b, first, 0, 255, "the first thumbnail's media entry"));
            b.pending.thumbnailCount =
                static_cast<int>(Number(b, count, 1, 65535, "the number of thumbnails"));
            b.gathering = true;
        } else if (key == "paragraph") {
            // Closes the open paragraph before the indents change, since EndParagraph still reads
            // them for it.
            b.EndParagraph();
            std::istringstream f(value);
            std::string word;
            while (f >> word) {
                if (word == "centred") {
                    b.layout.centred = true;
                } else if (word == "mono") {
                    b.layout.monospaced = true;
                } else if (word == "nospace") {
                    b.layout.noSpacingAfter = true;
                } else if (word == "hidden") {
                    b.layout.centred = b.layout.monospaced = b.layout.indented =
                        b.layout.noSpacingAfter = true;
                } else if (word == "indent") {
                    // The two numbers come from the same stream, so more words may follow, as in
                    // "indent 2 4 nospace". A missing number reaches Number as an empty string and
                    // fails.
                    std::string first, other;
                    f >> first >> other;
                    b.layout.indented = true;
                    b.firstIndent = static_cast<int>(Number(b, first, 0, 255, "the first indent"));
                    b.otherIndent = static_cast<int>(Number(b, other, 0, 255, "the other indent"));
                } else {
                    b.Fail("a paragraph is centred, mono, indent F O, nospace or hidden, not \"" +
                           word + "\"");
                }
            }
        } else if (key == "picture") {
            b.EndParagraph();
            std::istringstream f(value);
            std::string name, link, rin;
            f >> name >> link >> rin;
            if (!b.pictures)
                b.Fail("a picture, and no pictures to take it from");
            ParagraphSource p = b.layout;
            b.layout = {};
            p.type = 3;
            if (link == "link")
                p.linkNumber =
                    static_cast<uint32_t>(Number(b, rin, 1, kMaxMediaRin, "a lead picture's rin"));
            else if (!link.empty())
                b.Fail("a picture is NAME or NAME link RIN");
            std::vector<uint8_t> gif;
            try {
                gif = b.pictures(name);
            } catch (const std::runtime_error& e) {
                // Raised again through Fail so that the message names the article and line that
                // asked for the picture.
                b.Fail(e.what());
            }
            // The reader finds pictures by the letters GIF; none may stand inside one.
            for (size_t i = 1; i + 3 <= gif.size(); ++i)
                if ((gif[i] | 0x20) == 'g' && (gif[i + 1] | 0x20) == 'i' &&
                    (gif[i + 2] | 0x20) == 'f')
                    b.Fail("picture " + name +
                           " holds the letters GIF inside, where a reader would take them for "
                           "the start of another picture; change the drawing a little");
            // The bytes and the paragraph are added in the same step, so the order of pictures in
            // the block matches the order of picture paragraphs.
            b.a.pictureBlock.insert(b.a.pictureBlock.end(), gif.begin(), gif.end());
            b.Section().paragraphs.push_back(p);
        } else if (key == "table") {
            b.EndParagraph();
            const uint8_t index = static_cast<uint8_t>(b.a.tables.size());
            // The outline position here is provisional; PlaceInOutline sets it once the whole
            // article is known.
            b.a.tables.push_back({pl::Utf8ToCp1252(value),
                                  static_cast<uint8_t>(index + 1),
                                  static_cast<uint8_t>(b.a.sections.size()),
                                  {}});
            b.Item(5, index);
            table = {};
            notes.clear();
            inTable = true;
        } else {
            // Reached before the first section only, as later an unlisted key is read as text.
            b.Fail("unknown key \"" + key + "\"");
        }
    }
    if (inTable)
        b.Fail("table without \"end\"");
    // The last paragraph may have no blank line after it.
    b.EndParagraph();
    // A rin of 0 means none was given, since the "rin" key accepts nothing below 1.
    if (b.a.rin == 0 || b.a.title.empty())
        b.Fail("an article needs a rin and a title");
    ArticleSource& a = b.a;
    // The map gives its first 200 entries to sections and the 20 after them to tables; these
    // bounds keep the two apart and inside the array.
    for (size_t s = 0; s < a.sections.size() && s < 200; ++s)
        a.idMap[s] = static_cast<uint8_t>(s);
    // A table's identifier is its index, as its item paragraph names it.
    for (size_t t = 0; t < a.tables.size() && t < 20; ++t)
        a.idMap[200 + t] = static_cast<uint8_t>(t);
    // Must run before the old layout is made: it needs the item paragraphs removed there, and item
    // numbers that match the media list before it is doubled.
    PlaceInOutline(a);
    if (a.year < 1998) {
        // The old layout: no items or pop-ups, and two media entries per item.
        for (SectionSource& s : a.sections)
            s.paragraphs.erase(std::remove_if(s.paragraphs.begin(), s.paragraphs.end(),
                                              [](const ParagraphSource& p) { return p.type >= 4; }),
                               s.paragraphs.end());
        // Medium i moves to entry 2i, with a blank entry after it. The captions stay one per
        // medium.
        std::vector<MediaSource> doubled;
        for (const MediaSource& m : a.media) {
            doubled.push_back(m);
            doubled.push_back({});
        }
        a.media = doubled;
        a.popupTitles.clear();
        // The lead picture's number stands in the first remaining string, from its sixth
        // character on.
        for (SectionSource& s : a.sections)
            for (ParagraphSource& p : s.paragraphs)
                if (p.type == 3 && p.linkNumber != 0 && a.remainingStrings.empty()) {
                    p.linkedPicture = true;
                    a.remainingStrings.push_back("LEAD " + std::to_string(p.linkNumber) +
                                                 std::string(6, ' '));
                }
    }
    return a;
}

// The loader keeps its own copy of the folder name, so it may outlive the argument. It reads and
// draws the file again at each call.
PictureLoader CorpusPictures(const std::string& hostFolder) {
    return [hostFolder](const std::string& name) {
        // The folder and the .pic ending are added below, so the name may carry no slash,
        // backslash or dot of its own.
        if (name.empty() || name.find_first_of("/\\.") != std::string::npos)
            throw std::runtime_error("a picture is named by letters, digits and dashes");
        const std::filesystem::path file =
            std::filesystem::path(hostFolder) / "pictures" / (name + ".pic");
        std::ifstream in(file, std::ios::binary);
        if (!in)
            throw std::runtime_error("no picture " + file.string());
        std::stringstream text;
        text << in.rdbuf();
        return WriteGif(DrawPicture(text.str(), file.filename().string()));
    };
}

std::vector<ArticleSource> ReadCorpus(const std::string& hostFolder) {
    std::vector<ArticleSource> articles;
    std::vector<std::filesystem::path> files;
    // Looks at the folder itself, not at folders inside it.
    for (const auto& entry : std::filesystem::directory_iterator(hostFolder))
        if (entry.path().extension() == ".art")
            files.push_back(entry.path());
    // Directory order is unspecified; sorting makes the files parse in the same order each run, so
    // the first error reported is the same too.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        articles.push_back(
            ParseCorpusArticle(text.str(), file.filename().string(), CorpusPictures(hostFolder)));
    }
    std::sort(articles.begin(), articles.end(),
              [](const ArticleSource& x, const ArticleSource& y) { return x.rin < y.rin; });
    // After the sort equal rins stand side by side, so comparing neighbours finds any duplicate.
    for (size_t i = 1; i < articles.size(); ++i)
        if (articles[i].rin == articles[i - 1].rin)
            throw std::runtime_error(
                "two articles have the rin " + std::to_string(articles[i].rin) + ": \"" +
                articles[i - 1].title + "\" and \"" + articles[i].title + "\"");
    return articles;
}

} // namespace ov::authoring
