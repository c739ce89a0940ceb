#pragma once
// The browse-at-random data of a disc: the rows of [Wanderlane Data] with
// their random orders, the pool sizes of [Wanderlane Stats], and the title
// list Wlshow.dat, all from one list of items.
#include <string>
#include <vector>

#include "authoring/articles/ArticleSource.h"
#include "authoring/dbwriter/MainDatabaseWriter.h"
#include "authoring/listdata/ListDataWriter.h"

namespace ov::authoring {

struct BrowseItem {
    std::string title;
    long rin = 0;
    std::string category; // GEO .. SOC
    std::string content;  // Artcl, Pict, Map, PicSnd, Animt, Video, VirRel, Simul, ...
    std::string whichCd = "1";
};

// The rows of both tables. Every group (all rows, a category, a content, a
// category and content, the media rows, the media rows of a category) gets
// its numbers 0 .. size - 1 in an order shuffled with the seed; -1 outside.
// Throws std::invalid_argument for an item without a title, with a category
// outside GEO .. SOC, or a content code the browse tables do not know.
void BuildBrowseTables(const std::vector<BrowseItem>& items, unsigned seed, DbRows* pData,
                       DbRows* pStats);

// The title list's records: a short kind code, the RIN, the category, the title.
std::vector<ListRecord> BrowseListRecords(const std::vector<BrowseItem>& items);

// The article's [First Line]: the first sentence of its first text paragraph
// (at most 255 characters), passing over a heading at the top of the text
// (the title again, or a centred line in one bold run), which a card already
// shows as its title. Empty when the article has no such paragraph.
std::string ArticleFirstLine(const ArticleSource& a);

// A table's rows as a tab-separated file that ReadCorpusFolder reads back.
std::string TsvText(const DbRows& rows);

} // namespace ov::authoring
