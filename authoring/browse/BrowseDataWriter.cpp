/*
 * Turns one list of items into the two browse tables and the title list records, finds an
 * article's opening sentence, and prints tables as tab-separated text. BuildBrowseTables goes
 * through the items twice: the first pass checks them and counts them into groups, then the groups
 * shuffle their numbers, and the second pass hands the numbers out. Both passes must put an item
 * into the same groups, or a group runs out of numbers. The other functions share no state with it
 * and can be called in any order.
 */
#include "authoring/browse/BrowseDataWriter.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <random>
#include <stdexcept>

namespace ov::authoring {

namespace {

// The position in this table is the index of the category groups and the order of the stats
// columns, so the column names in BuildBrowseTables must follow it.
const std::array<const char*, 8> kCategories = {"GEO", "HIS", "HUM", "IND",
                                                "LIF", "PHY", "REC", "SOC"};
// The order here is the order of the stats rows; a new code also needs the group arrays of 11
// enlarged and a decision in IsMedia.
const std::array<const char*, 11> kContents = {"Artcl",  "Animt",  "Video",   "Pict",
                                               "PicSnd", "Simul",  "VirRel",  "Map",
                                               "OnLine", "Centry", "TimeLine"};

bool IsMedia(const std::string& content) {
    for (const char* m : {"Animt", "Map", "PicSnd", "Pict", "Simul", "Video", "VirRel"})
        if (content == m)
            return true;
    return false;
}

// Compares exactly, case included, and gives -1 for an unknown code.
int IndexOf(const auto& table, const std::string& code) {
    for (size_t i = 0; i < table.size(); ++i)
        if (code == table[i])
            return static_cast<int>(i);
    return -1;
}

// Numbers 0 .. n - 1 of one group, shuffled, handed out to its rows in turn.
class Group {
public:
    // Counting has to be finished before Shuffle, which fixes how many numbers there are.
    void Count() { ++m_size; }
    void Shuffle(std::mt19937& rng) {
        m_order.resize(static_cast<size_t>(m_size));
        for (int i = 0; i < m_size; ++i)
            m_order[static_cast<size_t>(i)] = i;
        std::shuffle(m_order.begin(), m_order.end(), rng);
    }
    // Has no bounds check: it may be called at most once for each Count, and only after Shuffle.
    int Next() { return m_order[m_next++]; }
    int Size() const { return m_size; }

private:
    int m_size = 0;
    std::vector<int> m_order;
    size_t m_next = 0;
};

// A raw tab or newline in a cell would start a new cell or row; the backslash is doubled so that a
// literal \t in a title differs from an escaped tab.
std::string Escape(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '\t')
            out += "\\t";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\\')
            out += "\\\\";
        else
            out += c;
    }
    return out;
}

} // namespace

void BuildBrowseTables(const std::vector<BrowseItem>& items, unsigned seed, DbRows* pData,
                       DbRows* pStats) {
    Group all, media;
    std::array<Group, 8> perCategory, perCategoryMedia;
    std::array<Group, 11> perContent;
    std::array<std::array<Group, 11>, 8> perBoth;
    // All checks happen in this pass, before the output tables are touched, so a refused item
    // leaves both as they were.
    for (const BrowseItem& item : items) {
        const int cat = IndexOf(kCategories, item.category);
        const int content = IndexOf(kContents, item.content);
        if (item.title.empty())
            throw std::invalid_argument("a browse item of RIN " + std::to_string(item.rin) +
                                        " has no title");
        if (cat < 0)
            throw std::invalid_argument(item.title + ": category \"" + item.category +
                                        "\" is not one of GEO .. SOC");
        if (content < 0)
            throw std::invalid_argument(item.title + ": content \"" + item.content +
                                        "\" is not a browse content code");
        all.Count();
        perCategory[static_cast<size_t>(cat)].Count();
        perContent[static_cast<size_t>(content)].Count();
        perBoth[static_cast<size_t>(cat)][static_cast<size_t>(content)].Count();
        if (IsMedia(item.content)) {
            media.Count();
            perCategoryMedia[static_cast<size_t>(cat)].Count();
        }
    }
    // One generator serves the groups in turn, so reordering the shuffles, or adding one in
    // between, changes the later orders for the same seed.
    std::mt19937 rng(seed);
    all.Shuffle(rng);
    media.Shuffle(rng);
    for (auto* g : {&perCategory, &perCategoryMedia})
        for (Group& x : *g)
            x.Shuffle(rng);
    for (Group& x : perContent)
        x.Shuffle(rng);
    for (auto& row : perBoth)
        for (Group& x : row)
            x.Shuffle(rng);

    DbRows& data = *pData;
    data = DbRows();
    data.columns = {"Title",         "Rin Code",
                    "Category",      "Content",
                    "Which CD",      "Show In Wanderlane",
                    "Random",        "RandomCategory",
                    "RandomContent", "RandomCategoryContent",
                    "RandomMedia",   "RandomCategoryMedia"};
    for (const BrowseItem& item : items) {
        // Cannot be -1 here, as the first pass has thrown for unknown codes.
        const auto cat = static_cast<size_t>(IndexOf(kCategories, item.category));
        const auto content = static_cast<size_t>(IndexOf(kContents, item.content));
        const bool isMedia = IsMedia(item.content);
        // Cells in braces are evaluated left to right, one number from each group. For a GEO
        // Artcl, a GEO Pict and a HIS Pict, the first column shuffles 0..2, the GEO and Pict
        // groups 0..1, and the article gets -1 in both media columns.
        data.rows.push_back({item.title, std::to_string(item.rin), item.category, item.content,
                             item.whichCd, "Y", std::to_string(all.Next()),
                             std::to_string(perCategory[cat].Next()),
                             std::to_string(perContent[content].Next()),
                             std::to_string(perBoth[cat][content].Next()),
                             isMedia ? std::to_string(media.Next()) : "-1",
                             isMedia ? std::to_string(perCategoryMedia[cat].Next()) : "-1"});
    }

    DbRows& stats = *pStats;
    stats = DbRows();
    stats.columns = {"Content", "ALL", "GEO", "HIS", "HUM", "IND", "LIF", "PHY", "REC", "SOC"};
    // The table has 13 rows: All, the 11 contents, then Media.
    std::vector<std::string> row = {"All", std::to_string(all.Size())};
    for (const Group& g : perCategory)
        row.push_back(std::to_string(g.Size()));
    stats.rows.push_back(row);
    for (size_t k = 0; k < kContents.size(); ++k) {
        row = {kContents[k], std::to_string(perContent[k].Size())};
        for (size_t c = 0; c < kCategories.size(); ++c)
            row.push_back(std::to_string(perBoth[c][k].Size()));
        stats.rows.push_back(row);
    }
    row = {"Media", std::to_string(media.Size())};
    for (const Group& g : perCategoryMedia)
        row.push_back(std::to_string(g.Size()));
    stats.rows.push_back(row);
}

std::vector<ListRecord> BrowseListRecords(const std::vector<BrowseItem>& items) {
    std::vector<ListRecord> records;
    for (const BrowseItem& item : items) {
        ListRecord r;
        // Three letters do not tell all contents apart: Pict and PicSnd both become Pic. Nothing
        // is checked here, unlike in BuildBrowseTables.
        r.code = item.content.substr(0, 3);
        r.value = item.rin;
        r.code2 = item.category.empty() ? "ALL" : item.category;
        r.title = item.title.substr(0, kMaxListTitle);
        records.push_back(r);
    }
    return records;
}

namespace {

// The visible characters of a paragraph, without its style codes.
std::string VisibleText(const std::string& text) {
    std::string out;
    // The cast matters where char is signed: accented bytes from 0x80 up would be negative and be
    // dropped with the codes.
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x20)
            out += c;
    return out;
}

std::string Folded(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return std::string();
    std::string out = text.substr(first, text.find_last_not_of(' ') - first + 1);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// One run of style 0 (bold) over the whole text.
bool IsAllBold(const ParagraphSource& p) {
    if (p.runs.size() != 1)
        return false;
    // Bit 0 must be set, bits 1 to 4 hold the style and the upper 11 bits the length; a text of 10
    // bytes needs 10 << 5 | 1 = 321. The length is compared with the raw text, style codes
    // included.
    const uint16_t run = p.runs[0];
    return (run & 1) != 0 && ((run >> 1) & 0xF) == 0 && (run >> 5) == p.text.size();
}

} // namespace

std::string ArticleFirstLine(const ArticleSource& a) {
    const std::string title = Folded(a.title);
    bool atTop = true;
    for (const SectionSource& section : a.sections)
        for (const ParagraphSource& p : section.paragraphs) {
            // Skipped paragraphs leave atTop alone, so a heading after them still counts as the
            // opening one.
            if (p.type != 0 || p.text.empty())
                continue;
            std::string text = VisibleText(p.text);
            // Only the heading the text opens with is passed over: a later
            // bold line is a part of the article's prose.
            const bool heading = Folded(text) == title || (p.centred && IsAllBold(p));
            // Only one heading is passed over: after a title paragraph, a centred bold line is
            // returned as the text.
            if (atTop && heading) {
                atTop = false;
                continue;
            }
            // Keeps the full stop and drops the space: "Rome fell. Then" gives "Rome fell."
            // Without such an end the whole paragraph is used, up to the limit.
            const size_t end = text.find(". ");
            if (end != std::string::npos)
                text.resize(end + 1);
            return text.substr(0, 255);
        }
    return std::string();
}

std::string TsvText(const DbRows& rows) {
    std::string out;
    auto line = [&out](const std::vector<std::string>& cells) {
        for (size_t i = 0; i < cells.size(); ++i)
            out += (i ? "\t" : "") + Escape(cells[i]);
        out += "\n";
    };
    line(rows.columns);
    for (const auto& r : rows.rows)
        line(r);
    return out;
}

} // namespace ov::authoring
