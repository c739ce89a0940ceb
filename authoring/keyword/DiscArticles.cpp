/*
 * Turns a disc's article store into documents for the keyword index. The link table is parsed into
 * runs of blocks, each run is read as a record through the store reader, and each record is
 * flattened into numbered sections of paragraphs. The reader takes its folder, message box and log
 * from shared services, so ReadDiscDocuments puts its own in their place for the length of the
 * loop. They refer to its local variables, so the saved ones must be back before it returns, on
 * failure too.
 */
#include "authoring/keyword/DiscArticles.h"

#include <cstdlib>
#include <memory>

#include "articles/data/ArticleSection.h"
#include "articles/data/ArticleServices.h"
#include "articles/data/ArticleStore.h"
#include "authoring/keyword/TableBlockText.h"
#include "core/services/DataFileLocatorService.h"
#include "core/services/MessageBoxService.h"
#include "platform/fs/crt_io.h"

namespace ov::authoring {

namespace {

// One article row of the table: the block range goes to the record reader, the RIN into titles and
// error messages.
struct ArticleRun {
    long rin = 0;
    DWORD first = 0, blocks = 0;
};

// Appends to out without clearing it. The last read tells the outcome: 0 is the end of the file, a
// negative count an error, and then out may hold part of the file.
bool ReadWhole(const std::string& path, std::string& out) {
    int fd = _open(path.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
    if (fd < 0)
        return false;
    char buf[65536];
    int n;
    while ((n = _read(fd, buf, sizeof buf)) > 0)
        out.append(buf, static_cast<size_t>(n));
    _close(fd);
    return n == 0;
}

// A decimal field of the table, whole and within [lo, hi].
bool Field(const std::string& text, long lo, long hi, long& value) {
    // strtol would turn an empty field into 0 without complaint, so it is refused first. Ten
    // characters are enough for the highest limit in use, 2147483647.
    if (text.empty() || text.size() > 10)
        return false;
    char* end = nullptr;
    value = std::strtol(text.c_str(), &end, 10);
    // strtol stops at the first character it cannot use: "12x" leaves end on the x and is refused.
    return *end == '\0' && value >= lo && value <= hi;
}

// The article runs of ROM_LINK.DAT: seven fields a line separated by "|"
// (RIN, disc mask, media type, linked media, disc, first block, block count).
bool ParseRunTable(const std::string& text, std::vector<ArticleRun>& runs, std::string* error) {
    size_t from = 0;
    int line = 0;
    while (from < text.size()) {
        // A last line without a line feed still counts: it ends at the end of the text, and from
        // then lies past it, which ends the loop.
        size_t end = text.find('\n', from);
        if (end == std::string::npos)
            end = text.size();
        std::string row = text.substr(from, end - from);
        from = end + 1;
        ++line;
        if (!row.empty() && row.back() == '\r')
            row.pop_back();
        if (row.empty())
            continue;
        std::vector<std::string> f;
        // Empty fields are kept, so "5||7" gives three, and a bar at the end of a row adds an
        // eighth field that fails the count below.
        for (size_t a = 0;;) {
            size_t bar = row.find('|', a);
            f.push_back(row.substr(a, bar == std::string::npos ? std::string::npos : bar - a));
            if (bar == std::string::npos)
                break;
            a = bar + 1;
        }
        long rin, mask, type, linked, disc, first, blocks;
        // Rows of other media types are checked as strictly as articles: one bad row fails the
        // whole table.
        if (f.size() != 7 || !Field(f[0], 0, 0x7FFFFFFF, rin) || !Field(f[1], 0, 9, mask) ||
            !Field(f[2], 0, 9, type) || !Field(f[3], 0, 9, linked) || !Field(f[4], 0, 9, disc) ||
            !Field(f[5], 0, 0xFFFFFF, first) || !Field(f[6], 0, 255, blocks)) {
            if (error)
                *error = "ROM_LINK.DAT line " + std::to_string(line) + " is not a link record";
            return false;
        }
        // A block count of 0 becomes 255, the largest the field allows.
        if (type == 0) // an article
            runs.push_back(
                {rin, static_cast<DWORD>(first), static_cast<DWORD>(blocks == 0 ? 255 : blocks)});
    }
    return true;
}

} // namespace

KeywordDocument KeywordDocumentFromRecord(ArticleRecord& record, uint16_t number) {
    KeywordDocument doc;
    doc.number = number;
    for (int s = 0; s < record.SectionCount() && s < kMaxSections; ++s) {
        CArticleSection section(record, record.Buffer(), s);
        KeywordSection sec;
        sec.section = s;
        // The paragraphs' texts stand end to end in the section's text.
        const char* text = section.GetText();
        // at is where the next paragraph starts. Lengths are cut to what is left: in a text of 10,
        // paragraphs of 6 and 8 give 6 and 4, and later ones come out empty.
        DWORD at = 0, length = static_cast<DWORD>(section.GetTextLength());
        for (int n = 0; n < section.GetParagraphCount(); ++n) {
            std::unique_ptr<CParagraph> p(section.GetParagraph(n));
            // A picture, or a paragraph that cannot be had, leaves an empty entry and does not
            // move at. The entry keeps the paragraphs after it at their own numbers in the index.
            if (!p || p->IsPicture()) {
                sec.paragraphs.emplace_back();
                continue;
            }
            DWORD len = p->GetTextLength();
            len = at < length ? std::min(len, length - at) : 0;
            sec.paragraphs.emplace_back(text + at, len);
            at += len;
        }
        doc.sections.push_back(std::move(sec));
    }
    // Table blocks stand end to end after the sections' data.
    const BYTE* base = record.Buffer() + record.textStart;
    for (int t = 0; t < record.TableCount() && t < kMaxTables; ++t) {
        // Offsets count from textStart. A table ends where the next one starts, the last at the
        // end of the data: with dataLength 900 and textStart 100 that is 800.
        DWORD from = ov::articles::ReadDword(record.TableEntry(t));
        DWORD to = t + 1 < record.TableCount() ? ov::articles::ReadDword(record.TableEntry(t + 1))
                                               : record.dataLength - record.textStart;
        // A block with its ends reversed or past the data is skipped. The others keep their
        // numbers, since a section is 200 plus the table's own index: without table 1, table 2 is
        // still 202.
        if (to < from || record.textStart + to > record.dataLength)
            continue;
        std::vector<uint8_t> block(base + from, base + to);
        if (auto items = TableBlockText(block))
            doc.sections.push_back(KeywordSection{200 + t, TableBlockItems(*items)});
    }
    return doc;
}

// Appends to docs and titles. When an article cannot be read, those before it stay in both.
bool ReadDiscDocuments(const std::string& infoDat, std::vector<KeywordDocument>& docs,
                       std::string* error, std::vector<DiscArticleTitles>* titles) {
    std::string folder = infoDat;
    if (!folder.empty() && folder.back() != '\\')
        folder += '\\';
    std::string table;
    if (!ReadWhole(folder + "ROM_LINK.DAT", table)) {
        if (error)
            *error = "cannot read " + folder + "ROM_LINK.DAT";
        return false;
    }
    std::vector<ArticleRun> runs;
    if (!ParseRunTable(table, runs, error))
        return false;
    // Document numbers are 16 bits wide and start at 1, so 65,535 articles are the most that can
    // be numbered without wrapping to 0.
    if (runs.size() > 65535) {
        if (error)
            *error = "more than 65,535 articles";
        return false;
    }
    std::string problem;
    // The store reader finds the store in the disc's folder; what it would
    // show the reader becomes the error.
    struct InFolder : IDataFileLocator {
        const std::string& folder;
        explicit InFolder(const std::string& f) : folder(f) {}
        BOOL LocateDataFile(std::string& f, int, int, BOOL) override {
            f = folder;
            return TRUE;
        }
    } locator(folder);
    struct Noted : IMessageBoxService {
        std::string& problem;
        explicit Noted(std::string& p) : problem(p) {}
        // A later message replaces an earlier one, so the error carries the last thing reported.
        // IDOK lets the caller go on as if the box had been closed.
        int ShowMessageBox(LPCTSTR text, LPCTSTR, UINT) override {
            problem = text ? text : "";
            return IDOK;
        }
    } noted(problem);
    IDataFileLocator* savedLocator = SetDataFileLocator(&locator);
    IMessageBoxService* savedBox = SetMessageBoxService(&noted);
    auto& services = ov::articles::Services();
    // A copy of the whole set, since services is a reference and the next line changes the shared
    // object itself.
    ov::articles::ArticleServices saved = services;
    services.log = [&](const std::string& line) { problem = line; };
    bool ok = true;
    for (size_t i = 0; i < runs.size() && ok; ++i) {
        // Anything noted while an earlier article was read successfully must not turn up in this
        // one's error.
        problem.clear();
        auto record = ReadArticleRecord("ov.dat", runs[i].first, runs[i].blocks);
        if (!record) {
            if (error)
                *error = "article " + std::to_string(runs[i].rin) + " cannot be read from " +
                         folder + "OV.DAT" + (problem.empty() ? "" : ": " + problem);
            ok = false;
            break;
        }
        docs.push_back(KeywordDocumentFromRecord(*record, static_cast<uint16_t>(i + 1)));
        // Pushed in step with docs, so both lists grow by one for each article.
        if (titles) {
            DiscArticleTitles t;
            t.rin = runs[i].rin;
            // A std::string must not be built from a null pointer, so a missing title becomes an
            // empty one. A missing table title does too, which keeps the list lined up with the
            // tables.
            t.title = record->title ? record->title : "";
            for (const char* table : record->tableTitles)
                t.tableTitles.emplace_back(table ? table : "");
            titles->push_back(std::move(t));
        }
    }
    // Reached after a failure as well, because the loop is left with break and not with return.
    services = saved;
    SetMessageBoxService(savedBox);
    SetDataFileLocator(savedLocator);
    return ok;
}

} // namespace ov::authoring
