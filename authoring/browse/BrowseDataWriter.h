#pragma once
// The browse-at-random data of a disc: the rows of [Wanderlane Data] with
// their random orders, the pool sizes of [Wanderlane Stats], and the title
// list Wlshow.dat, all from one list of items.
#include <string>
#include <vector>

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

// A table's rows as a tab-separated file that ReadCorpusFolder reads back.
std::string TsvText(const DbRows& rows);

} // namespace ov::authoring
