// WriteArticleRecord: header, tables, string area, then the text area with the
// sections, the picture block and the table blocks.
#include "authoring/articles/ArticleRecordWriter.h"

#include <stdexcept>

namespace ov::authoring {
namespace {

// A growing buffer that writes numbers low byte first. The Put methods overwrite bytes already
// there, for fields whose value is known only later; the position must lie inside the data, as
// nothing checks it.
class Bytes {
public:
    std::vector<uint8_t> data;
    size_t Size() const { return data.size(); }
    // Keeps the low eight bits and drops the rest without a word, so counts are checked with
    // MustFit or a limit before they get here.
    void U8(unsigned v) { data.push_back(static_cast<uint8_t>(v)); }
    void U16(unsigned v) {
        U8(v);
        U8(v >> 8);
    }
    void U32(uint32_t v) {
        U16(v & 0xFFFF);
        U16(v >> 16);
    }
    void Zeros(size_t n) { data.insert(data.end(), n, 0); }
    // The record's strings end at their NUL: one inside would cut the string
    // short and shift every string after it.
    void Str(const std::string& s) {
        if (s.find('\0') != std::string::npos)
            throw std::invalid_argument("a text holds a NUL byte: \"" + s.substr(0, s.find('\0')) +
                                        "...\"");
        data.insert(data.end(), s.begin(), s.end());
        U8(0);
    }
    void Raw(const std::vector<uint8_t>& v) { data.insert(data.end(), v.begin(), v.end()); }
    void PutU16(size_t at, unsigned v) {
        data[at] = static_cast<uint8_t>(v);
        data[at + 1] = static_cast<uint8_t>(v >> 8);
    }
    void PutU32(size_t at, uint32_t v) {
        PutU16(at, v & 0xFFFF);
        PutU16(at + 2, v >> 16);
    }
};

// A count or size that the record keeps in `bits` bits.
void MustFit(size_t value, unsigned bits, const char* what) {
    // With 16 bits 65,535 still passes and 65,536 throws.
    if (value >= (size_t{1} << bits))
        throw std::invalid_argument(std::string(what) + " " + std::to_string(value) +
                                    " does not fit the record (at most " +
                                    std::to_string((size_t{1} << bits) - 1) + ")");
}

// A run word holds its length in the upper 15 bits, with the lowest bit clear, so one run covers
// at most 32,767 characters. A text of 40,000 gives runs of 32,767 and 7,233, stored as 65,534 and
// 14,466; an empty text gives none.
std::vector<uint16_t> PlainRuns(size_t length) {
    std::vector<uint16_t> runs;
    while (length > 0) {
        const size_t n = length > 0x7FFF ? 0x7FFF : length;
        runs.push_back(static_cast<uint16_t>(n << 1));
        length -= n;
    }
    return runs;
}

// Lays a section out as header, paragraph entries, style runs, skipped bytes, indents and text.
// The header's counts are what tells these parts from each other, so the order and the counts must
// change together.
void WriteSection(Bytes& out, const SectionSource& section, bool old) {
    std::vector<uint16_t> runs;
    std::string text;
    for (const ParagraphSource& p : section.paragraphs) {
        // A paragraph of type 3 adds neither text nor runs, but it keeps its entry below, with
        // length 0.
        if (p.type == 3)
            continue;
        text += p.text;
        const std::vector<uint16_t> own = p.runs.empty() ? PlainRuns(p.text.size()) : p.runs;
        runs.insert(runs.end(), own.begin(), own.end());
    }
    MustFit(section.paragraphs.size(), 16, "paragraphs in a section:");
    MustFit(text.size(), 16, "characters in a section:");
    MustFit(runs.size(), 16, "style runs in a section:");
    MustFit(section.skipped.size(), 16, "skipped bytes in a section:");
    MustFit(section.indents.size(), 8, "indents in a section:");
    for (const ParagraphSource& p : section.paragraphs) {
        // A negative number is turned into the first value too big for its field (256 or 65,536),
        // so the check refuses it.
        MustFit(static_cast<size_t>(p.itemIndex < 0 ? 256 : p.itemIndex), 8, "item number");
        MustFit(static_cast<size_t>(p.thumbnailCount < 0 ? 65536 : p.thumbnailCount), 16,
                "thumbnail count");
    }
    const size_t header = out.Size();
    // The old header is 22 bytes and the new one 10, with the later counts at other places; bytes
    // not set below stay zero.
    out.Zeros(old ? 22 : 10);
    out.PutU16(header, static_cast<unsigned>(section.paragraphs.size()));
    out.PutU16(header + 2, static_cast<unsigned>(text.size()));
    out.PutU16(header + (old ? 8 : 4), static_cast<unsigned>(runs.size()));
    out.PutU16(header + (old ? 10 : 6), static_cast<unsigned>(section.skipped.size()));
    out.data[header + (old ? 12 : 9)] = static_cast<uint8_t>(section.indents.size());
    for (const ParagraphSource& p : section.paragraphs) {
        const unsigned flags = (p.centred ? 1 : 0) | (p.monospaced ? 2 : 0) | (p.indented ? 4 : 0) |
                               (p.noSpacingAfter ? 8 : 0);
        const uint32_t length = p.type == 3 ? 0 : static_cast<uint32_t>(p.text.size());
        if (old) {
            // The item number fills the high byte and the flags the low one. A centred paragraph
            // of type 2 with item 5 gives 0x05C1: 0x01 centred, 0x40 and 0x80 for the type.
            unsigned word = flags | (p.itemIndex & 0xFF) << 8;
            if (p.type == 3)
                word |= 0x10;
            if (p.linkedPicture)
                word |= 0x20;
            if (p.type == 1 || p.type == 2)
                word |= 0x40 | (p.type == 2 ? 0x80 : 0);
            out.U16(word);
            out.U32(length);
        } else {
            // Here the type sits in the upper four bits: a centred paragraph of type 2 gives 0x21.
            // Either layout makes an entry of 10 bytes with the link number.
            out.U8(flags | (p.type & 0xF) << 4);
            out.U8(p.itemIndex);
            out.U16(p.thumbnailCount);
            out.U16(length);
        }
        out.U32(p.linkNumber);
    }
    for (uint16_t r : runs)
        out.U16(r);
    out.Raw(section.skipped);
    for (const IndentSource& i : section.indents) {
        out.U8(i.firstParagraph);
        out.U8(i.lastParagraph);
        out.U8(i.firstLineIndent);
        out.U8(i.otherIndent);
    }
    // The text goes in without a closing NUL, as the header holds its length.
    out.data.insert(out.data.end(), text.begin(), text.end());
}

} // namespace

// Checks the limits first and then writes front to back, going back into the header and tables
// once sizes and offsets are known. The year picks the layout: before 1998 the old one, from 2001
// on with the id map added.
std::vector<uint8_t> WriteArticleRecord(const ArticleSource& a) {
    const bool old = a.year < 1998, from2001 = a.year >= 2001;
    if (a.sections.size() > 200 || a.tables.size() > 20 || a.popupTitles.size() > 20)
        throw std::invalid_argument(
            "article has more sections, tables or pop-ups than a record holds");
    // The edition is four digits of the header: a fifth is lost and the
    // record read as another edition.
    if (a.year < 1000 || a.year > 9999)
        throw std::invalid_argument("the edition must be a year from 1000 to 9999, not " +
                                    std::to_string(a.year));
    if (a.date.size() > 8)
        throw std::invalid_argument("the date \"" + a.date + "\" is longer than 8 characters");
    MustFit(a.links.size(), 16, "links:");
    MustFit(a.related.size(), 16, "related entries:");
    MustFit(a.media.size(), 16, "media entries:");
    if (a.spareEntries < -128 || a.spareEntries > 127)
        throw std::invalid_argument("spare entries must be from -128 to 127");
    size_t positionCount = 0;
    for (const LinkSource& l : a.links)
        positionCount += l.positions.size();
    MustFit(positionCount, 16, "link positions:");

    Bytes out;
    // The header is 82 bytes, ending with the four-byte picture size at 78. A date shorter than 8
    // characters keeps zeros behind it.
    out.Zeros(82);
    const std::string year = std::to_string(a.year);
    for (size_t i = 0; i < 4 && i < year.size(); ++i)
        out.data[26 + i] = static_cast<uint8_t>(year[i]);
    for (size_t i = 0; i < 8 && i < a.date.size(); ++i)
        out.data[32 + i] = static_cast<uint8_t>(a.date[i]);
    out.data[40] = static_cast<uint8_t>(a.sections.size());
    out.data[41] = static_cast<uint8_t>(a.tables.size());
    out.PutU16(42, static_cast<unsigned>(a.links.size()));
    out.PutU16(44, static_cast<unsigned>(a.related.size()));
    out.PutU16(46, static_cast<unsigned>(positionCount));
    // Stored as a signed byte: -1 becomes 0xFF.
    out.data[55] = static_cast<uint8_t>(static_cast<int8_t>(a.spareEntries));
    out.PutU16(72, static_cast<unsigned>(a.media.size()));
    size_t relatedLinks = 0;
    for (const RelatedSource& r : a.related)
        relatedLinks += r.kind == 0 ? 1 : 0;
    if (!old) {
        // The field holds the number of links less one: 3 links give 2, and none gives 0xFFFF.
        out.PutU16(74, static_cast<unsigned>(relatedLinks - 1) & 0xFFFF);
        out.PutU16(76, static_cast<unsigned>(a.popupTitles.size()));
    }
    out.PutU32(78, static_cast<uint32_t>(a.pictureBlock.size()));

    // Tables; the section and table offsets are filled in once the text is placed.
    const size_t sectionTable = out.Size();
    out.Zeros(8 * a.sections.size());
    const size_t tableList = out.Size();
    for (const TableSource& t : a.tables) {
        // The first four of these six bytes receive the table's offset later.
        out.Zeros(6);
        out.U8(t.number);
        out.U8(t.outlinePosition);
    }
    for (const MediaSource& m : a.media) {
        out.U32(m.rin);
        out.U8(static_cast<uint8_t>(m.kind));
        out.U8(m.outlinePosition);
        out.Zeros(4);
    }
    unsigned firstPosition = 0;
    for (size_t i = 0; i < a.links.size(); ++i) {
        out.U16(static_cast<unsigned>(i));
        out.U16(static_cast<unsigned>(a.links[i].positions.size()));
        // Where the link's positions start in the flat list written below: links with 2, 0 and 3
        // positions get 0, 2 and 2. Both loops must keep the order of a.links.
        out.U16(firstPosition);
        out.Zeros(4);
        firstPosition += static_cast<unsigned>(a.links[i].positions.size());
    }
    for (const RelatedSource& r : a.related) {
        out.U32(0);
        out.U8(r.level);
        out.U8(r.kind);
    }
    for (const LinkSource& l : a.links)
        for (uint32_t p : l.positions)
            out.U32(p);
    // A negative count stands in the header only and adds no bytes here.
    out.Zeros(10 * static_cast<size_t>(a.spareEntries > 0 ? a.spareEntries : 0));

    // String area.
    const size_t strings = out.Size();
    // The strings carry no offsets, so a reader finds each one by counting; the order here is part
    // of the format.
    out.Str(a.title);
    for (const SectionSource& s : a.sections)
        out.Str(s.title);
    for (const TableSource& t : a.tables)
        out.Str(t.title);
    if (from2001)
        out.data.insert(out.data.end(), a.idMap.begin(), a.idMap.end());
    if (!old)
        for (const std::string& t : a.popupTitles)
            out.Str(t);
    for (const std::string& c : a.mediaCaptions)
        out.Str(c);
    for (const LinkSource& l : a.links)
        out.Str(l.target);
    for (const RelatedSource& r : a.related)
        out.Str(r.text);
    for (const RelatedSource& r : a.related)
        if (r.kind == 0)
            out.Str(r.link);
    if (old)
        for (const std::string& s : a.remainingStrings)
            out.Str(s);
    const size_t stringLength = out.Size() - strings;
    if (stringLength > 0xFFFF)
        throw std::invalid_argument("string area longer than 65,535 bytes");
    out.PutU16(48, static_cast<unsigned>(stringLength));
    // These 12 bytes lie between the areas and are not part of the string length.
    out.Zeros(12);

    // Text area.
    const size_t textStart = out.Size();
    for (size_t s = 0; s < a.sections.size(); ++s) {
        // Offsets count from the start of the text area, so the first section is at 0.
        out.PutU32(sectionTable + 8 * s, static_cast<uint32_t>(out.Size() - textStart));
        WriteSection(out, a.sections[s], old);
    }
    out.Raw(a.pictureBlock);
    // Taken after the picture block, so it marks where the tables begin; without tables it is the
    // length of the whole text area.
    out.PutU32(50, static_cast<uint32_t>(out.Size() - textStart));
    for (size_t t = 0; t < a.tables.size(); ++t) {
        out.PutU32(tableList + 8 * t, static_cast<uint32_t>(out.Size() - textStart));
        out.Raw(a.tables[t].data);
    }
    return out.data;
}

} // namespace ov::authoring
