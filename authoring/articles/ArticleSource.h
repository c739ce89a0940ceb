#pragma once
// What an article is made of, before it is written as a record. Fields follow
// the record format; the writer works out counts and offsets.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace ov::authoring {

struct ParagraphSource {
    bool centred = false, monospaced = false, indented = false, noSpacingAfter = false;
    // 0 text, 1/2 thumbnails left/right, 3 picture, 4 sound item, 5 table item, 6 pop-up item.
    int type = 0;
    int itemIndex = 0;      // first media entry of a thumbnail paragraph, or the item number
    int thumbnailCount = 0; // from 1998
    uint32_t linkNumber = 0;
    bool linkedPicture = false; // before 1998 only; later editions use linkNumber != 0
    std::string text;           // empty for pictures
    // Style runs over the text; empty means one plain run per 32,767 characters.
    std::vector<uint16_t> runs;
};

struct IndentSource {
    uint8_t firstParagraph = 0, lastParagraph = 0, firstLineIndent = 0, otherIndent = 0;
};

struct SectionSource {
    std::string title;
    std::vector<ParagraphSource> paragraphs;
    std::vector<IndentSource> indents;
    std::vector<uint8_t> skipped; // the block between runs and indents
};

struct TableSource {
    std::string title;
    uint8_t number = 0;
    uint8_t outlinePosition = 0;
    std::vector<uint8_t> data; // the table block
};

struct MediaSource {
    uint32_t rin = 0;
    char kind = 'P';
    uint8_t outlinePosition = 0;
};

struct LinkSource {
    std::string target;              // "ov://NNNNNN" and its forms
    std::vector<uint32_t> positions; // packed text locations of its occurrences
};

struct RelatedSource {
    uint8_t level = 0;
    uint8_t kind = 0; // 0 a link to an article, otherwise a heading
    std::string text;
    std::string link; // for kind 0
};

struct ArticleSource {
    uint32_t rin = 0;
    int year = 2001;               // edition: <1998, 1998-2000, >=2001
    std::string date = "01-01-01"; // "NN?NN?NN"
    std::string title;
    int category = 1; // the link table's first digit: the subject category (0 none, 1..8)
    std::vector<SectionSource> sections;
    std::vector<TableSource> tables;
    std::vector<MediaSource> media;         // the media table as stored (before 1998 two per item)
    std::vector<std::string> mediaCaptions; // as stored
    std::vector<LinkSource> links;
    std::vector<RelatedSource> related;
    std::vector<std::string> popupTitles;      // from 1998
    std::array<uint8_t, 220> idMap{};          // from 2001
    std::vector<std::string> remainingStrings; // before 1998
    std::vector<uint8_t> pictureBlock;         // GIFs end to end
    int spareEntries = 0;
};

} // namespace ov::authoring
