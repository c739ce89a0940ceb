/*
 * Lays out the title table and numbers the documents in one pass. Each record starts on a 16-byte
 * unit, and the index of that unit is its document's number, so the size of the table so far
 * decides the next number. An article's record is written first, then one for each of its tables
 * with the article's number as parent, while the sections are split among the same documents.
 */
#include "authoring/title/TitleLinkWriter.h"

#include "authoring/common/PutBytes.h"

namespace ov::authoring {

namespace {

// One record from the unit it starts at: key, parent, title, CR LF, padding.
void PutRecord(std::string& out, uint32_t key, uint16_t parent, std::string title) {
    // The limit counts bytes and applies before the line end is added.
    if (title.size() > 255)
        title.resize(255);
    // CR LF ends the title in the record, so a line break or zero byte within it becomes a space.
    for (char& c : title)
        if (c == '\r' || c == '\n' || c == '\0')
            c = ' ';
    PutU32(out, key);
    PutU16(out, parent);
    out += title;
    out += "\r\n";
    // The table was already a multiple of 16 bytes long, so rounding its size up pads just this
    // record: "Basalt" takes 6 + 6 + 2 = 14 bytes, padded to 16; a title of 25 takes 33, padded to
    // 48.
    out.resize((out.size() + 15) / 16 * 16, '\0');
}

} // namespace

bool LayOutTitleLinks(const std::vector<TitledDocument>& in, TitleLinkLayout& out,
                      std::string* error) {
    out = TitleLinkLayout{};
    out.bytes.assign(16, '\0'); // document 0 is none
    // Takes the number before the record is written. The check against the highest number also
    // keeps the later casts to 16 bits from losing anything; on failure the caller gets an empty
    // layout, not half of one.
    auto next = [&](uint32_t& n) {
        n = static_cast<uint32_t>(out.bytes.size() / 16);
        if (n <= kMaxTitleDocument)
            return true;
        if (error)
            *error = "the documents need more than " + std::to_string(kMaxTitleDocument) +
                     " title records of 16 bytes (long titles take several)";
        out = TitleLinkLayout{};
        return false;
    };
    for (const TitledDocument& d : in) {
        uint32_t n = 0;
        if (!next(n))
            return false;
        PutRecord(out.bytes, d.rin, 0, d.title);
        KeywordDocument article{static_cast<uint16_t>(n), {}};
        // The pointers stay valid because the input's sections are not changed while they are
        // used.
        std::vector<const KeywordSection*> tables;
        for (const KeywordSection& s : d.document.sections)
            if (s.section >= 200)
                tables.push_back(&s);
            else
                article.sections.push_back(s);
        out.documents.push_back(std::move(article));
        for (const KeywordSection* t : tables) {
            uint32_t m = 0;
            if (!next(m))
                return false;
            // Section 201 takes the second table title; a missing or empty one falls back to the
            // article's title.
            const size_t index = static_cast<size_t>(t->section - 200);
            PutRecord(out.bytes, d.rin, static_cast<uint16_t>(n),
                      index < d.tableTitles.size() && !d.tableTitles[index].empty()
                          ? d.tableTitles[index]
                          : d.title);
            out.documents.push_back(KeywordDocument{static_cast<uint16_t>(m), {*t}});
        }
    }
    return true;
}

} // namespace ov::authoring
